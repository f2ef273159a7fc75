/*
 * Helpers the analysis dialogs share: finding the active wave or XY view and its CView, a wait box
 * that also cancels once its view has gone, a list of windows to disable, placing a window beside
 * a rectangle, and the channel rows and number text the condition pages show. The document and
 * view helpers answer an empty or null result for a null argument.
 */
#include "analysis/ui/AnalysisUi.h"

#include "analysis/ui/WaveViewAnalysis.h"

#include <algorithm>
#include <climits>

#include <QWidget>

#include "host/AppHost.h"
#include "host/ToolDlgBase.h"
#include "common/LocaleFormats.h"
#include "common/NumberFormat.h"
#include "common/controls/CWaitProgressDlg.h"
#include "document/LmtrDoc.h"
#include "document/ui/DocViewHints.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CView.h"
#include "platform/ui/UiText.h"

namespace analysisui {

// Falls back to the adapter for a wave view that does not implement the interface itself. A view
// without a document counts as none.
IAnalysisView* ActiveWaveView() {
    CView* view = GetAppHost().GetActiveWaveView();
    IAnalysisView* v = dynamic_cast<IAnalysisView*>(view);
    if (!v)
        v = AnalysisOfWaveView(view);
    return v && v->GetAnalysisDocument() ? v : nullptr;
}

// Returns null while a wave view is active, so a wave view always wins over an XY view.
IXySearchView* ActiveXyView() {
    if (GetAppHost().GetActiveWaveView())
        return nullptr;
    auto* v = dynamic_cast<IXySearchView*>(GetAppHost().GetActiveXyView());
    return v && v->GetAnalysisDocument() ? v : nullptr;
}

CView* AsView(IAnalysisView* v) {
    if (CView* view = dynamic_cast<CView*>(v))
        return view;
    // An adapter stands for the active view.
    CView* active = GetAppHost().GetActiveWaveView();
    return v && AnalysisOfWaveView(active) == v ? active : nullptr;
}
CView* AsView(IXySearchView* v) { return dynamic_cast<CView*>(v); }

void CWaitBox::SetPos(std::int64_t pos) {
    // Clamped because the dialog takes an int position.
    m_dlg.SetPos(pos > INT_MAX ? INT_MAX : pos < INT_MIN ? INT_MIN : static_cast<int>(pos));
}

bool CWaitBox::CheckCancelButton() {
    const bool cancel = m_dlg.CheckCancelButton();
    // A view that has gone answers Cancel on every call, not just once.
    return cancel || (m_view && !m_view->Lives());
}

CViewWatch::CViewWatch(IAnalysisView* view) {
    const CView* v = view ? AsView(view) : nullptr;
    m_watching = v != nullptr;
    m_watch = CWndWatch(v);
    m_hadWindow = v && v->IsWindow();
}

bool CViewWatch::Lives() const {
    // When nothing is watched the view counts as alive. A view that had a window must still have
    // one, while one without a window only needs its watch alive.
    return !m_watching || (m_watch.Lives() && (!m_hadWindow || m_watch.Get()));
}

// Collects the main window and every tool dialog slot, skipping nulls and keep.
CInertWindows::CInertWindows(CWnd* keep) {
    auto inert = [&](CWnd* w) {
        if (w && w != keep)
            m_disabled.emplace_back(w);
    };
    inert(AfxGetMainWnd());
    for (int slot = 0; slot < kToolDialogSlots; ++slot)
        inert(GetAppHost().GetToolDlg(slot));
}

CString DocPathName(const CLmtrDoc* doc) { return doc ? doc->GetPathName() : CString(); }

bool DocCountsPoints(const CLmtrDoc* doc) { return doc && doc->GetHead(0).m_bLengthInSamples != 0; }

double DocSamplesPerDiv(const CLmtrDoc* doc) { return doc ? doc->GetHead(0).GetSamplesPerDiv() : 0.0; }

CRect PlaceClearOf(const CRect& moving, const CRect& keep, const CRect& area) {
    const int w = moving.Width(), h = moving.Height();
    // Tried in this order: right of keep, left, below, above. Each candidate keeps moving's other
    // coordinate.
    const CRect candidates[] = {
        CRect(keep.right, moving.top, keep.right + w, moving.top + h),
        CRect(keep.left - w, moving.top, keep.left, moving.top + h),
        CRect(moving.left, keep.bottom, moving.left + w, keep.bottom + h),
        CRect(moving.left, keep.top - h, moving.left + w, keep.top),
    };
    for (CRect r : candidates) {
        // Slid along the side it keeps into the area; it must not cross keep afterwards.
        r.OffsetRect(std::max(0, area.left - r.left) - std::max(0, r.right - area.right),
                     std::max(0, area.top - r.top) - std::max(0, r.bottom - area.bottom));
        CRect overlap;
        // Example: the area is 0 to 100 wide, keep's right edge is at 90 and moving is 20 wide.
        // The right candidate, 90 to 110, slides to 80 to 100, overlaps keep and is rejected, so
        // the left one is tried. If no candidate fits, moving comes back unchanged.
        if (r.left >= area.left && r.right <= area.right && r.top >= area.top &&
            r.bottom <= area.bottom && !overlap.IntersectRect(r, keep))
            return r;
    }
    return moving;
}

void RebuildLoggingViews(CLmtrDoc* doc) {
    if (doc)
        doc->UpdateAllViews(nullptr, kHintRebuildLogging);
}

// Rows come in kind order: analog (0), pulse (2), logic (1). An analog channel needs both stored
// and m_bUsed2. Labels read name[unit]:comment, and logic rows read name:comment.
std::vector<ChannelRowInfo> ConditionRows(const CLmtrDoc* doc) {
    std::vector<ChannelRowInfo> rows;
    if (!doc)
        return rows;
    const CWaveHeadInfo& h = doc->GetHead(0);
    auto label = [](const CString& a, const CString& b, const CString& c) {
        CString t;
        t.Format("%s[%s]:%s", a.GetString(), b.GetString(), c.GetString());
        return t;
    };
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
        if (h.m_AnalogCh[ch].m_bStored && h.m_AnalogCh[ch].m_bUsed2) {
            const CString name = h.GetChannelName(0, ch, 0), unit = h.GetChannelUnit(0, ch);
            rows.push_back({0, ch, label(name, unit, h.GetChannelComment(0, ch, false)), name, unit});
        }
    for (int ch = 0; ch < lm::header::kPulseSlots; ++ch)
        if (h.m_PulseCh[ch].m_bStored) {
            const CString name = h.m_PulseCh[ch].m_strName, unit = h.GetPulseUnit(0, ch);
            rows.push_back({2, ch, label(name, unit, h.m_PulseCh[ch].m_strComment), name, unit});
        }
    // b walks every bit of every logic slot, with slot b / 4 and bit b % 4, and the row keeps b
    // itself as its index.
    for (int b = 0; b < lm::header::kLogicSlots * 4; ++b) {
        const LogicChannelRecord& l = h.m_LogicCh[b / 4];
        if (!l.m_bStored || !l.m_Bits[b % 4].m_bEnabled)
            continue;
        const CString name = h.GetLogicBitName(0, b / 4, b % 4, 0);
        CString t;
        t.Format("%s:%s", name.GetString(), h.GetLogicBitComment(0, b / 4, b % 4).GetString());
        rows.push_back({1, b, t, name, CString()});
    }
    return rows;
}

void SetControlTip(CWnd* dlg, int id, unsigned stringId) {
    CWnd* ctrl = dlg ? dlg->GetDlgItem(id) : nullptr;
    if (ctrl && ctrl->GetWidget())
        ctrl->GetWidget()->setToolTip(ToQString(LoadStringResource(stringId)));
}

// Example: 2.5 prints as 2.500000 and trims to 2.5 before the locale's decimal character is
// applied.
CString FormatTrimmed(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%f", v);
    return ApplyDecimalChar(StripTrailingZeros(b));
}

} // namespace analysisui
