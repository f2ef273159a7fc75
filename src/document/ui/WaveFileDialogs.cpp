#include "document/ui/WaveFileDialogs.h"

#include "platform/base/FileDialog.h"
#include "platform/base/StringTable.h"

namespace {
constexpr UINT kIdsWaveFilter = 20409;   // the open dialog's filter
constexpr UINT kIdsBatchTitle = 20210;   // "Batch conversion"
constexpr UINT kIdsBatchOk = 20211;      // "Convert..."
constexpr DWORD kFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
} // namespace

bool RunWaveFileLoadDlg(LoadDialogSettings& s, CString& path, CWnd* owner) {
    (void)owner;
    FileDialogRequest req;
    req.open = true;
    req.filter = LoadStringResource(kIdsWaveFilter);
    req.filterIndex = s.filterIndex;
    req.initialFolder = s.folder;
    req.flags = kFlags;
    if (!RunFileDialog(req) || req.fileName.IsEmpty())
        return false;
    s.filterIndex = req.filterIndex;
    s.folder = FolderOfPath(req.fileName);
    path = req.fileName;
    return true;
}

bool RunWaveFileSaveDlg(ConvertOptions& o, const ConvertOffer& offer, bool& openAfter, int& filterIndex,
                        CString& folder, CWnd* owner) {
    (void)owner, (void)openAfter;
    FileDialogRequest req;
    req.open = false;
    req.filter = LoadStringResource(offer.filterId);
    req.filterIndex = filterIndex;
    req.initialFolder = folder;
    req.fileName = o.outputPath;
    req.defaultExtension = "CSV";
    req.flags = kFlags;
    if (!RunFileDialog(req) || req.fileName.IsEmpty())
        return false;
    o.outputPath = req.fileName;
    filterIndex = req.filterIndex;
    folder = FolderOfPath(req.fileName);
    return true;
}

bool RunWaveBatchConvertDlg(BatchDialogSettings& s, std::vector<CString>& files, CWnd* owner) {
    (void)owner;
    FileDialogRequest req;
    req.open = true;
    req.title = LoadStringResource(kIdsBatchTitle);
    req.okText = LoadStringResource(kIdsBatchOk);
    req.filter = LoadStringResource(kIdsWaveFilter);
    req.filterIndex = s.filterIndex;
    req.initialFolder = s.loadFolder;
    req.flags = kFlags | OFN_ALLOWMULTISELECT;
    if (!RunFileDialog(req))
        return false;
    files = req.fileNames;
    if (files.empty() && !req.fileName.IsEmpty())
        files.push_back(req.fileName);
    if (files.empty())
        return false;
    s.filterIndex = req.filterIndex;
    s.loadFolder = FolderOfPath(files.front());
    return true;
}
