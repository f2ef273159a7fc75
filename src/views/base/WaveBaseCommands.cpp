// Commands the time-axis and X-Y views share: the two colour schemes, the capture command,
// the template files with their messages, the tool-tip hook and the header's polarity flags.
#include <cstdio>

#include <QEvent>
#include <QHelpEvent>
#include <QObject>
#include <QWidget>

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "common/ProfileValues.h"
#include "common/controls/PathFunctions.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/NestedLoop.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CWaitCursor.h"
#include "platform/base/MessageBox.h"
#include "views/base/WaveBaseView.h"

namespace {

constexpr UINT kIdsFileOpenFailed = 20100;  // "Failed to open the file."
constexpr UINT kIdsSaveFailed = 20120;      // "Failed to save."
constexpr UINT kIdsCaptureFailed = 20116;   // "Failed to produce a hard copy."

void ShowFailure(UINT id, const CString& path) {
    CString text = LoadStringResource(id);
    text += "\n\n";
    text += path;
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// Hands the view the tool-tip request of its window.
// The filter sits on the view's widget, which outlives the view object until its deferred
// delete: it lets go of the view as the view goes.
class ViewToolTipFilter : public QObject {
public:
    ViewToolTipFilter(CWaveBaseView* view, QObject* parent) : QObject(parent), m_view(view), m_alive(view) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !m_alive.Lives() || watched != m_view->GetWidget()) return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        m_view->ShowToolTipAt(CPoint(help->pos().x(), help->pos().y()),
                              CPoint(help->globalPos().x(), help->globalPos().y()));
        return true;
    }

private:
    CWaveBaseView* m_view;
    CWndWatch m_alive;
};

}  // namespace

bool CWaveBaseView::LoadColourScheme(int scheme) {
    if (scheme != 1 && scheme != 2) return false;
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
    return true;
}

bool CWaveBaseView::CaptureAsMetafile(const CString& path, int colourMode) {
    SetColourMode(colourMode);
    CreatePens();
    CreateBkBrush();
    const bool ok = CopyAsMetafile(path);
    SetColourMode(kColourModeColour);
    CreatePens();
    CreateBkBrush();
    return ok;
}

void CWaveBaseView::CaptureScreen() {
    // A file changed on disk is not captured as the recording that was opened.
    if (CLmtrDoc* changed = GetLmtrDoc(); changed && changed->RefuseIfFileChanged()) return;
    const CAppSettings& app = GetAppHost().Settings();
    const bool toFile = app.nCaptureDevice != 0;
    const bool bitmap = app.nCaptureMethod != 0;
    CString path;
    if (toFile) {
        const CLmtrDoc* doc = GetLmtrDoc();
        path = GetAppHost().AskCaptureFile(bitmap, doc ? GetFileTitlePart(doc->GetPathName()) : CString());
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

bool CWaveBaseView::ReadTemplateFile(CWaveHeadInfo& head, const CString& path) {
    CWaitCursor wait;
    // The reader reports a file it cannot open; an empty or damaged one it passes over
    // silently, so that one is reported here.
    std::FILE* f = std::fopen(path.GetString(), "rb");
    const bool openable = f != nullptr;
    if (f) std::fclose(f);
    const bool ok = head.ReadWaveSettingFile(path.GetString(), true);
    if (!ok && openable) ShowFailure(kIdsFileOpenFailed, path);
    return ok;
}

bool CWaveBaseView::WriteTemplateFile(CWaveHeadInfo& head, const CString& path) {
    CWaitCursor wait;
    // The writer reports a file it cannot create (an unwritable folder); an image too large
    // for its buffer or a write that fails later it passes over silently, so those are
    // reported here.
    bool told = false;
    const bool ok = head.WriteWaveSettingFile(path.GetString(), true, &told);
    if (!ok && !told) ShowFailure(kIdsSaveFailed, path);
    return ok;
}

void CWaveBaseView::InstallToolTipFilter() {
    if (QWidget* w = GetWidget()) w->installEventFilter(new ViewToolTipFilter(this, w));
}

void CWaveBaseView::TakeInvertFlagsFromHeader() {
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return;
    const CWaveHeadInfo& head = doc->GetHead(0);
    for (int sheet = 0; sheet < kSheetCount; ++sheet)
        for (int i = 0; i < GetItemCount(kAnaKind, sheet); ++i) {
            DisplayItem* it = GetItem(kAnaKind, sheet, i);
            if (it && it->channel < static_cast<UINT>(lm::header::kAnalogSlots))
                it->invert = head.AnalogCh(0, static_cast<int>(it->channel)).m_bInverted ? 1 : 0;
        }
}
