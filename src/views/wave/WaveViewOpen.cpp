// What a time-axis view does once when it opens besides applying the header: the display
// template and the calculation settings loaded automatically (Shift held at open skips the
// template and forgets its name), the position of views that scroll in step, the caption
// strip, the tool tips, and the grid subdivisions per graph count.
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/NonClientMetrics.h"
#include "platform/ui/UiText.h"
#include "views/base/CalcSettingsLoader.h"
#include "views/wave/WaveView.h"

namespace {

// The views that share the document's header record as a template target.
bool IsTemplateSharingView(const CDocViewLink* link) {
    const CRuntimeClass* rc = link ? link->GetRuntimeClass() : nullptr;
    if (!rc || !rc->m_lpszClassName) return false;
    for (const char* name : {"CWaveView", "CLoggingView", "CXyView"})
        if (std::strcmp(rc->m_lpszClassName, name) == 0) return true;
    return false;
}

}  // namespace

void CWaveView::AutoLoadOnOpen() {
    CAppSettings& app = GetAppHost().Settings();
    CLmtrDoc* doc = GetLmtrDoc();
    // Shift at open: no template this time, and none the next time either.
    if (s_keyState(VK_SHIFT) < 0) {
        app.strWaveTemplateFile.Empty();
    } else if (doc && app.bAutoLoadWaveTemplateFile && !app.strWaveTemplateFile.IsEmpty()) {
        const auto& links = doc->GetViewLinks();
        const auto sharing = std::count_if(links.begin(), links.end(), IsTemplateSharingView);
        if (sharing <= 1 && !doc->GetHead(0).ReadWaveSettingFile(app.strWaveTemplateFile.GetString(), true))
            app.strWaveTemplateFile.Empty();
    }
    if (app.bAutoLoadCalcSetting && !app.strAutoLoadCalcFile.IsEmpty()) {
        if (LoadCalcSettings(app.strAutoLoadCalcFile.GetString(), m_calcSettings)) m_calcLoaded = true;
        else app.strAutoLoadCalcFile.Empty();
    }
}

void CWaveView::JoinSyncedViews() {
    IAppHost& host = GetAppHost();
    if (!host.Settings().bScrollSyncMode) return;
    const std::array<std::int64_t, 3> sync = host.GetLastSyncPosition();
    if (std::any_of(sync.begin(), sync.end(), [](std::int64_t v) { return v == -1; })) return;
    const auto asInt = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
    };
    // The scroll limits need this view's own width.
    RecalcLayout(true, false);
    SetTimeScrollPos(sync[0], asInt(sync[1]), asInt(sync[2]));
}

void CWaveView::EnableCaptionStrip(bool on) {
    if (on) {
        LOGFONT lf;
        m_captionHeight = GetCaptionLogFont(lf) ? std::abs(static_cast<int>(lf.lfHeight)) + 4 : 15;
    } else {
        m_captionHeight = 1;
    }
    m_showText = on;
    // Same place and size, new frame.
    if (IsWindow()) RecalcNonClient();
}

int CWaveView::GetGridSubdivision(int graphCount, int k) const {
    if (graphCount < 1 || graphCount > kMaxGraphs || k < 0 || k > 2) return 1;
    return std::max(1, m_gridSub[graphCount][k]);
}

bool CWaveView::ShowToolTipAt(CPoint pt, CPoint global) {
    QWidget* w = GetWidget();
    HitInfo hit;
    const CString text = HitTestPart(pt, &hit) < 0 ? CString() : GetToolTipText(hit);
    if (!w || text.IsEmpty()) {
        QToolTip::hideText();
        return false;
    }
    // The tip follows the pointer: its tool is the pixel under it.
    QToolTip::showText(QPoint(global.x, global.y), ToQString(text), w, QRect(pt.x - 1, pt.y - 1, 2, 2));
    return true;
}
