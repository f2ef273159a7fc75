// CWaveView: the commands that reach outside the view: display-condition templates (TPT),
// the template auto-load switch, the two colour schemes of the profile, capture of the view
// as a metafile or a bitmap, the level search at a volt cursor, and copying the file name
// or path.

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "common/controls/ShellFunctions.h"
#include "document/LmtrDoc.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/CmdUI.h"
#include "platform/base/StringTable.h"
#include "views/wave/WaveView.h"

namespace {
constexpr int kSearchDlgSlot = 4;
}  // namespace

bool CWaveView::LoadTemplate(const CString& path) {
    CLmtrDoc* doc = GetLmtrDoc();
    if (!doc || path.IsEmpty()) return false;
    CWaveHeadInfo& head = doc->GetHead(0);
    // The present state first, so that the blocks a template lacks stay as they are.
    StoreTemplateState(head);
    const bool ok = ReadTemplateFile(head, path);
    ApplyHeaderChange(0, true, false);
    // As after a settings file's load: the tool dialogs show the template's settings, the
    // Waveform Control page of the selected channel too (not only its row).
    UpdateToolDialogs(kToolUpdateAll);
    return ok;
}

bool CWaveView::SaveTemplate(const CString& path) {
    CLmtrDoc* doc = GetLmtrDoc();
    if (!doc || path.IsEmpty()) return false;
    CWaveHeadInfo& head = doc->GetHead(0);
    StoreTemplateState(head);
    return WriteTemplateFile(head, path);
}

void CWaveView::StoreTemplateState(CWaveHeadInfo& head) {
    StoreSettings(&head);
    StoreCursorSettings(&head);
    FeedbackWaveCommentInfoToHead(&head);
    StoreDisplayRange(&head);
}

void CWaveView::ApplyColourScheme(int scheme) {
    if (LoadColourScheme(scheme)) DrawParts(514, 514);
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

    // Copy File Path and Copy File Name (33590, 33591): the view base's, on its file text.
}
