#pragma once
// The three waveform file dialogs as the commands run them: the open dialog with its
// information panel (template 140), the conversion options dialog of Convert All and
// Convert Between Cursors (template 141) and the batch conversion dialog (template 129).
// Each passes through the file-dialog hook, so tests answer it as a user would. UI thread.
#include <vector>

#include "document/ConvertChoice.h"
#include "document/ConvertOptions.h"
#include "platform/base/CString.h"

class CWnd;

// The Open command's dialog: filter (string 20409), index and folder in and out; the chosen
// path. False on Cancel (nothing changed).
struct LoadDialogSettings {
    int filterIndex = 1;
    CString folder;
};
bool RunWaveFileLoadDlg(LoadDialogSettings& s, CString& path, CWnd* owner);

// The conversion options dialog over the command's request: the offer's filter list,
// `filterIndex` and `folder` to start from; on OK the request's output path, the chosen
// index and folder are set and the dialog's options written into the request. False on
// Cancel, and for a thin-out count outside 1..10000 at OK (message 20111).
bool RunWaveFileSaveDlg(ConvertOptions& o, const ConvertOffer& offer, bool& openAfter, int& filterIndex,
                        CString& folder, CWnd* owner);

// The batch dialog: the open dialog's filter (20409) with many files, and the batch
// options. On OK `s` holds the dialog's values and `files` the selection in its order.
struct BatchDialogSettings {
    int filterIndex = 1;
    CString loadFolder;
    int thinOut = 1;
    CString outputFolder;
    int format = 0; // 0 CSV, 1 blank-separated, 2 tab-separated
    int timeNotation = 0;
};
bool RunWaveBatchConvertDlg(BatchDialogSettings& s, std::vector<CString>& files, CWnd* owner);
