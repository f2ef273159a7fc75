#pragma once
// The conversion commands of the application: Convert All and Convert Between Cursors of
// the active waveform (the request filled from the document and its view, the settings
// taken back after the options dialog, the writer chosen by the file type, the overwrite
// questions, the "$_$" extension, opening the result), and Batch Conversion of many
// files. The dialogs themselves (CWaveFileSaveDlg, CWaveBatchConvertDlg) are run by the
// command handlers; these functions hold everything around them. UI thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "document/ConvertChoice.h"
#include "document/ConvertOptions.h"
#include "platform/base/CString.h"

class CLmtrDoc;
class CWaveHeadInfo;
struct CAppSettings;

inline constexpr UINT ID_CONVERT_ALL = 32951;
inline constexpr UINT ID_CONVERT_BETWEEN_CURSORS = 32952;
inline constexpr UINT ID_BATCH_CONVERSION = 33306;

// What the active view gives a conversion: its range (-1, -1: the whole record) and which
// items it shows. Without a wave view the header's own display flags stand in.
struct ConvertViewSource {
    std::int64_t start = -1, end = -1;
    std::function<bool(int ch)> analogShown;
    std::function<bool(int p)> pulseShown;
    std::function<bool(int entry)> logicShown; // entry = logic unit x 4 + bit
};
// The header's own display flags as a view source with the whole record.
ConvertViewSource HeaderViewSource(const CWaveHeadInfo& head);

// What the record can be converted to; false with message 20160 when no text writer can
// convert it (nothing is asked then).
bool CheckConvertible(const CLmtrDoc& doc, bool betweenCursors, ConvertOffer& offer);

// Fills the request before the options dialog opens: paths, thin-out and time notation
// from the settings, the range and the channel entries from the view.
void FillConvertOptions(ConvertOptions& o, const CLmtrDoc& doc, const ConvertViewSource& view,
                        const CAppSettings& settings, const ConvertOffer& offer, bool& openAfter);
// After OK of the options dialog: the settings the dialog changed.
void StoreConvertSettings(CAppSettings& s, const ConvertOptions& o, int filterIndex, const CString& folder,
                          bool openAfter, bool fixedNotation);
// Runs the writer of the chosen file type (the family's extension for "$_$", the result
// opened when asked). o.outputPath is the name chosen in the options dialog, which asked
// before it let an existing file be chosen; a file the writer makes beside it (the COMTRADE
// data file) or instead of it (the binary extract's family extension) is asked about here.
// True when a file was written.
bool RunConvertWriter(CLmtrDoc& doc, ConvertOptions& o, const ConvertOffer& offer, int filterIndex,
                      bool openAfter);

// The whole of Convert All (betweenCursors false) or Convert Between Cursors: the refusal
// of a record without a text writer, the request, the options dialog (`dialog` runs it:
// it gets the request, the offer, the open-after flag, the filter index and folder to
// start from, and on OK sets the output path, the chosen index and folder; like a file
// dialog it asks before it accepts the name of an existing file), the settings
// taken back and the writer. True when a file was written.
using ConvertDialogRunner =
    std::function<bool(ConvertOptions& o, const ConvertOffer& offer, bool& openAfter, int& filterIndex, CString& folder)>;
bool RunConvertCommand(CLmtrDoc& doc, bool betweenCursors, const ConvertViewSource& view, CAppSettings& settings,
                       const ConvertDialogRunner& dialog);

// Batch conversion of `files` into `folder` (a trailing '/' added when missing): text
// with the separator of `format` (0 CSV, 1 blank, 2 tab), every stored channel, each
// output name made unique with "-%03d". 20112 at the end when any file failed.
struct BatchRequest {
    std::vector<CString> files;
    CString folder;
    int format = 0;
    int thinOut = 1;
    int timeNotation = 0;
};
bool RunBatchConversion(const BatchRequest& request);
