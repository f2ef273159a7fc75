// CWaveView: the commands that reach outside the view: display-condition templates (TPT),
// the template auto-load switch, the two colour schemes of the profile, capture of the view
// as a metafile or a bitmap, the level search at a volt cursor, and copying the file name
// or path.
#include <cstdio>
#include <unistd.h>

#include "app/tooldlg/AppHost.h"
#include "app/tooldlg/AppSettings.h"
#include "common/ProfileValues.h"
#include "common/controls/ShellFunctions.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/CmdUI.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CWaitCursor.h"
#include "views/wave/WaveView.h"

namespace {

constexpr UINT kIdsFileOpenFailed = 20100;  // "Failed to open the file."
constexpr UINT kIdsSaveFailed = 20120;      // "Failed to save."
constexpr UINT kIdsCaptureFailed = 20116;   // "Failed to produce a hard copy."
constexpr int kSearchDlgSlot = 4;

void ShowFailure(UINT id, const CString& path) {
    CString text = LoadStringResource(id);
    text += "\n\n";
    text += path;
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

bool CanOpenForReading(const CString& path) {
    std::FILE* f = std::fopen(path.GetString(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// The folder of a path ("." for a bare name).
CString FolderOf(const CString& path) {
    const int slash = path.ReverseFind('/');
    return slash < 0 ? CString(".") : (slash == 0 ? CString("/") : path.Left(slash));
}

// The file name without folder and extension: the default name of a capture file.
CString BaseNameOf(const CString& path) {
    const int slash = path.ReverseFind('/');
    CString name = slash < 0 ? path : path.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    if (dot > 0) name = name.Left(dot);
    return name;
}

}  // namespace

bool CWaveView::LoadTemplate(const CString& path) {
    CLmtrDoc* doc = GetLmtrDoc();
    if (!doc || path.IsEmpty()) return false;
    CWaveHeadInfo& head = doc->GetHead(0);
    // The present state first, so that the blocks a template lacks stay as they are.
    StoreSettings(&head);
    StoreCursorSettings(&head);
    FeedbackWaveCommentInfoToHead(&head);
    StoreDisplayRange(&head);
    CWaitCursor wait;
    // The reader reports a file it cannot open; an empty or damaged one it passes over
    // silently, so that one is reported here.
    const bool openable = CanOpenForReading(path);
    const bool ok = head.ReadWaveSettingFile(path.GetString(), true);
    if (!ok && openable) ShowFailure(kIdsFileOpenFailed, path);
    ApplyHeaderChange(0, true, false);
    return ok;
}

bool CWaveView::SaveTemplate(const CString& path) {
    CLmtrDoc* doc = GetLmtrDoc();
    if (!doc || path.IsEmpty()) return false;
    CWaveHeadInfo& head = doc->GetHead(0);
    CWaitCursor wait;
    StoreSettings(&head);
    StoreCursorSettings(&head);
    FeedbackWaveCommentInfoToHead(&head);
    StoreDisplayRange(&head);
    // The writer reports a file it cannot create (an unwritable folder); a write that
    // fails later it passes over silently, so that one is reported here.
    const bool creatable = access(FolderOf(path).GetString(), W_OK) == 0;
    const bool ok = head.WriteWaveSettingFile(path.GetString(), true);
    if (!ok && creatable) ShowFailure(kIdsSaveFailed, path);
    return ok;
}

void CWaveView::ApplyColourScheme(int scheme) {
    if (scheme != 1 && scheme != 2) return;
    const bool black = scheme == 1;
    const COLORREF line = black ? RGB(192, 192, 192) : RGB(0, 0, 0);
    CString key;
    key.Format("Bkg%d", scheme);
    m_style.waveBkgColor = ReadProfileColor("Scheme", key, black ? RGB(0, 0, 0) : RGB(255, 255, 255));
    key.Format("GridEmp%d", scheme);
    m_style.gridEmpLineColor = ReadProfileColor("Scheme", key, line);
    key.Format("GridAux%d", scheme);
    m_style.gridAuxLineColor = ReadProfileColor("Scheme", key, line);
    key.Format("GridDot%d", scheme);
    m_style.gridDotColor = ReadProfileColor("Scheme", key, line);
    CreateBkBrush();
    CreatePens();
    DrawParts(514, 514);
}

void CWaveView::CaptureScreen() {
    const CAppSettings& app = GetAppHost().Settings();
    const bool toFile = app.nCaptureDevice != 0;
    const bool bitmap = app.nCaptureMethod != 0;
    CString path;
    if (toFile) {
        const CLmtrDoc* doc = GetLmtrDoc();
        path = GetAppHost().AskCaptureFile(bitmap, doc ? BaseNameOf(doc->GetPathName()) : CString());
        if (path.IsEmpty()) return;  // cancelled: no message
    }
    bool ok;
    if (bitmap) {
        UpdateWindow();
        ok = CaptureToBitmap(path);
    } else {
        ok = CaptureAsMetafile(path, app.nCaptureMetaColor);
    }
    if (!ok) AfxMessageBox(LoadStringResource(kIdsCaptureFailed), MB_OK | MB_ICONEXCLAMATION);
}

bool CWaveView::StartLevelSearch(int ab) {
    ab = ab ? 1 : 0;
    if (!GetAppHost().GetToolDlg(kSearchDlgSlot) || !m_marks.voltShown[m_marks.voltSet][ab]) return false;
    const std::uint32_t key = GetVoltCursorCh(ab) & 0x00FFFFFF;  // unit 0: pulse << 16 | channel
    const double level = GetVoltCursorValue(ab);
    GetAppHost().ShowToolDlg(kSearchDlgSlot, true);
    ClearSearchMarks(true, true);
    return GetAppHost().RunLevelSearch(key, level);
}

void CWaveView::MapTemplateCommands() {
    // Templates.
    MapCommand(33704, [this] {
        const CString path = GetAppHost().AskTemplateFile(false, CString());
        if (!path.IsEmpty()) LoadTemplate(path);
    });
    MapCommand(33705, [this] {
        const CString path = GetAppHost().AskTemplateFile(true, CString());
        if (!path.IsEmpty()) SaveTemplate(path);
    });
    MapCommand(33754, [] {
        CAppSettings& app = GetAppHost().Settings();
        app.bAutoLoadWaveTemplateFile = !app.bAutoLoadWaveTemplateFile;
    });
    MapUpdateUI(33754, [](CCmdUI* ui) {
        const CAppSettings& app = GetAppHost().Settings();
        ui->Enable(!app.strWaveTemplateFile.IsEmpty());
        ui->SetCheck(app.bAutoLoadWaveTemplateFile);
    });

    // Colour schemes: not written to the profile here (the view writes its colours when
    // it is destroyed).
    MapCommand(33808, [this] { ApplyColourScheme(1); });
    MapCommand(33809, [this] { ApplyColourScheme(2); });

    // Capture.
    MapCommand(32959, [this] { CaptureScreen(); });

    // Level search at a volt cursor.
    MapCommand(33980, [this] { StartLevelSearch(0); });
    MapCommand(33981, [this] { StartLevelSearch(1); });

    // The corner box's file text: the file name, or a combined document's numbered list.
    MapCommand(33591, [this] { CopyTextToClipboard(GetFileListText(false).GetString(), this); });
    MapCommand(33590, [this] { CopyTextToClipboard(GetFileListText(true).GetString(), this); });
}
