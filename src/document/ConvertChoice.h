#pragma once
// The decisions of the conversion commands and dialogs that need no window: which file
// types the save dialog offers for a record, which writer a chosen type runs, what the
// options dialog enables for a type, how many rows a request writes, the name of a batch
// output and of a binary extract. The commands (application) and the dialogs
// (document/ui) ask these; UI thread.
#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CWaveHeadInfo;

// What a record can be converted to, and the filter list (string id) that offers it.
struct ConvertOffer {
    UINT filterId = 20402;   // 20402, 20403, 20413, 20414 or 20420
    bool comtrade = false;   // codes 9 and 15
    bool binary = false;     // Convert Between Cursors of codes 1, 2 and 11
    bool gps = false;        // code 14 with GPS data
};
ConvertOffer MakeConvertOffer(int dataFormatCode, bool hasGpsData, bool betweenCursors);
// The offer of the three flags that the options dialog carries, with the list they choose.
ConvertOffer ConvertOfferOf(bool comtrade, bool binary, bool gps);

// The writers, by the index c of the command's writer choice.
enum class ConvertWriter { Text, Comtrade, Binary, Nmea, Kml, None };
// The writer of the 1-based filter index chosen in the dialog. Text serves indices 1..3
// (comma, blank, tab: `separatorIndex` gets 0..2).
ConvertWriter ConvertWriterOf(const ConvertOffer& offer, int filterIndex, int* separatorIndex = nullptr);

// Which controls of the options dialog are enabled for the 1-based file type index, and
// how its row count reads the thin-out.
struct ConvertDialogEnabling {
    bool thinOutAndChannels = true; // thin-out label, edit, up-down, the tab and the lists
    bool timeNotation = true;
    bool openAfter = true;
    // The binary extract copies every sample whatever its greyed thin-out holds: the count
    // takes thin-out 1, wherever the type stands in the list.
    bool everySample = false;
};
ConvertDialogEnabling ConvertDialogEnablingOf(const ConvertOffer& offer, int filterIndex);

// The rows a request writes: span / thinOut + 1, span = end - start when a range is set
// (end not -1, or start differs from end), else recordLength - 1; 0 for a record of no
// samples (no range).
std::uint64_t ConvertRowCount(std::int64_t start, std::int64_t end, std::int64_t recordLength,
                              std::uint32_t thinOut);

// A batch output: folder (with its trailing '/') + title + ext, or title + "-%03d" + ext
// with the first number from 0 whose file does not exist. Empty when even 10000 exists.
CString MakeBatchOutputName(const CString& folder, const CString& title, const CString& ext);

// The output of a binary extract: a chosen extension "$_$" (any case) or none becomes the
// extension of the source's family by its file-type index ("MEM", "REC", "RMS", "XYC",
// "HAR", "R_M", "FFT", "POW"; "MEM" outside them).
CString BinaryExtractPath(const CString& chosen, int fileTypeIndex);

// The extension of the file name of `path` (after its last '.'), "" without one.
CString PathExtension(const CString& path);
// The file title of a path: its file name without the extension.
CString PathFileTitle(const CString& path);
