/*
 * Section (range-cursor) tool dialog. It shows the start, end, length and sample count of the
 * section in the time-axis view the cursor dialogs target, and moves the section with three spin
 * buttons or moves one end via a context menu. UpdateFromView picks the view and enables and
 * refreshes the fields, or disables and clears them. Every change goes through SetSection, which
 * sets the view's range and then calls UpdateFromView again. m_pView is reset on destroy and when
 * LetGoOfView names it. m_nTarget is set by the context menu before its commands arrive.
 */
#include "tooldialogs/RngCsrDlg.h"

#include <algorithm>

#include <QImage>
#include <QPainter>

#include "common/ProfileValues.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StateBackground.h"
#include "tooldialogs/MeasureViews.h"
#include "views/wave/WaveView.h"

namespace {
// String resource ids: the text shown in each field when no view is targeted, and the count format
// that RefreshValues widens.
constexpr UINT kIdsNone = 15072, kIdsCount = 15332;
// The controls EnableControls switches on or off together.
constexpr int kControls[] = {CRngCsrDlg::IDC_COUNT,      CRngCsrDlg::IDC_START,     CRngCsrDlg::IDC_END,
                             CRngCsrDlg::IDC_DIFF,       CRngCsrDlg::IDC_SPIN_START, CRngCsrDlg::IDC_SPIN_END,
                             CRngCsrDlg::IDC_SPIN_BOTH,  CRngCsrDlg::IDC_START_ICON, CRngCsrDlg::IDC_END_ICON,
                             CRngCsrDlg::IDC_DIFF_LABEL};

// Icons 134 and 135: a bracket opening (start) or closing (end) the section, 16 x 16.
QImage SectionIcon(bool end) {
    // The image is filled transparent so that only the bracket and the dotted line draw. The start
    // bracket stands at x 4 with arms toward x 10, and the end bracket at x 11 with arms toward x
    // 5.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(QColor(0, 96, 192), 2));
    const int x = end ? 11 : 4;
    const int tip = end ? 5 : 10;
    p.drawLine(x, 2, x, 13);
    p.drawLine(x, 2, tip, 2);
    p.drawLine(x, 13, tip, 13);
    p.setPen(QPen(QColor(0, 96, 192), 1, Qt::DotLine));
    p.drawLine(end ? 1 : 6, 8, end ? 9 : 14, 8);
    return image;
}

}  // namespace

// No parent here; Create supplies it when the window is made.
CRngCsrDlg::CRngCsrDlg() : CToolDlgBase(IDD, nullptr) {}

CRngCsrDlg::~CRngCsrDlg() {
    if (IsWindow())
        DestroyWindow();
}

BOOL CRngCsrDlg::Create(CWnd* parent) { return measure::CreateOnce(*this, IDD, parent); }

// The window rectangle lives under its own key in the section "Placement", where the main
// frame's Reset Location clears it too (MainFrameToolDlgs.cpp): keep them in step.
void CRngCsrDlg::SavePlacement() { measure::CloseSavingPlacement(*this, "Placement", "RngCsrDlg"); }

// Closing by Enter or Escape saves the placement and destroys the modeless window.
void CRngCsrDlg::OnOK() { SavePlacement(); }
void CRngCsrDlg::OnCancel() { SavePlacement(); }

void CRngCsrDlg::DoDataExchange(CDataExchange* pDX) {
    CToolDlgBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_START_ICON, m_startIcon);
    DDX_Control(pDX, IDC_END_ICON, m_endIcon);
}

BOOL CRngCsrDlg::OnInitDialog() {
    CToolDlgBase::OnInitDialog();
    measure::RestorePosition(*this, "Placement", "RngCsrDlg");
    m_startIcon.SetPicture(SectionIcon(false));
    m_endIcon.SetPicture(SectionIcon(true));
    // A downward range: the up arrow proposes -1, so "position - delta" moves later.
    for (int id : {IDC_SPIN_START, IDC_SPIN_END, IDC_SPIN_BOTH})
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            spin->SetRange32(100, 0);
    // The position fields' background follows their enabled state.
    for (int id : {IDC_START, IDC_END, IDC_DIFF})
        if (CWnd* field = GetDlgItem(id))
            SetEditStateBackground(field);
    // A right click on an end's field is the dialog's section menu, as on its icon.
    for (int id : {IDC_START, IDC_END})
        if (CWnd* field = GetDlgItem(id))
            field->PassContextMenuToParent();
    MapMessage(WM_INITMENUPOPUP, [](WPARAM, LPARAM) -> LRESULT { return 1; });
    m_bCleared = false;
    return TRUE;
}

// The view pointers are dropped so that nothing uses them after the window is gone.
void CRngCsrDlg::OnDestroy() {
    m_pView = nullptr;
    m_pLinkedView = nullptr;
    CToolDlgBase::OnDestroy();
}

void CRngCsrDlg::EnableControls(bool on) {
    for (int id : kControls)
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on);
}

void CRngCsrDlg::UpdateFromView() {
    if (!IsWindow())
        return;
    CWaveView* view = measure::CursorTargetView();
    // A view without an LmtrDoc counts as no view; SetLinkedView gets the same value, null
    // included.
    if (view && !view->GetLmtrDoc())
        view = nullptr;
    m_pView = view;
    SetLinkedView(view);
    if (!view) {
        UpdateCaption(false);
        EnableControls(false);
        ClearDisplay();
        return;
    }
    UpdateCaption(true);
    EnableControls(true);
    // Resetting the flag lets the next ClearDisplay write the empty texts again.
    m_bCleared = false;
    RefreshValues();
}

void CRngCsrDlg::RefreshValues() {
    // Needs m_pView with a document, which UpdateFromView checked just before.
    const CLmtrDoc* doc = m_pView->GetLmtrDoc();
    const int t = m_pView->m_style.timeNotation;
    const std::int64_t s = m_pView->Marks().sectionStart, e = m_pView->Marks().sectionEnd;
    auto position = [&](std::int64_t p) {
        // Notation 0 shows positions as elapsed time, and the length then uses notation 1.
        return t != 0 ? doc->FormatTimeAxisValue(p, t, false, false, 0, false) : doc->FormatElapsedTime(p, 0);
    };
    measure::SetTextIfChanged(this, IDC_START, position(s));
    measure::SetTextIfChanged(this, IDC_END, position(e));
    measure::SetTextIfChanged(this, IDC_DIFF, doc->FormatTimeAxisValue(e - s, t == 0 ? 1 : t, true, false, 0, false));
    CString count;
    // Sections pass 2^31 samples in large files: the count goes in as a 64-bit number.
    CString format = LoadStringResource(kIdsCount);
    format.Replace("%d", "%lld");
    // Both ends count: s = 10, e = 19 shows 10 samples, while the length field formats 9.
    count.Format(format, static_cast<long long>(e - s + 1));
    measure::SetTextIfChanged(this, IDC_COUNT, count);
}

void CRngCsrDlg::LetGoOfView(CView* view) {
    // Only a match clears m_pView; the base class is told in every case.
    if (view && static_cast<CView*>(m_pView) == view)
        m_pView = nullptr;
    CToolDlgBase::LetGoOfView(view);
}

void CRngCsrDlg::ClearDisplay() {
    // Repeated clears while no view is targeted write nothing.
    if (m_bCleared)
        return;
    m_bCleared = true;
    const CString none = LoadStringResource(kIdsNone);
    for (int id : {IDC_START, IDC_END, IDC_DIFF, IDC_COUNT}) SetDlgItemText(id, none);
    CToolDlgBase::ClearDisplay();
}

void CRngCsrDlg::SetSection(std::int64_t start, std::int64_t end) {
    // Callers check m_pView first; UpdateFromView then re-targets and rewrites the fields.
    m_pView->SetSectionRange(start, end, true, false);
    UpdateFromView();
}

void CRngCsrDlg::OnSpin(int id, int delta) {
    // The dialog acts only while its view is still the target view.
    if (!m_pView || measure::CursorTargetView() != m_pView)
        return;
    CWaveView& v = *m_pView;
    const std::int64_t s = v.Marks().sectionStart, e = v.Marks().sectionEnd;
    if (id == IDC_SPIN_START || id == IDC_SPIN_END) {
        const std::int64_t last = std::max<std::int64_t>(0, v.GetSampleCount() - 1);
        const bool end = id == IDC_SPIN_END;
        // The position is clamped to the record (last is 0 for an empty one). With the up arrow's
        // delta of -1, an end at 5 goes to 6.
        const std::int64_t pos = std::clamp<std::int64_t>((end ? e : s) - delta, 0, last);
        // The view is held across SetSection, whose UpdateFromView may store another view or null
        // in m_pView.
        CWaveView& view = v;
        SetSection(end ? s : pos, end ? pos : e);
        // With section true, FollowLoggingViews does not use the cursor argument.
        measure::FollowLoggingViews(view, end ? 1 : 0, true);
        return;
    }
    if (id != IDC_SPIN_BOTH)
        return;
    // The whole section stays in the displayed range with its span.
    const std::int64_t first = v.GetFirstVisibleSample(), lastShown = v.GetLastVisibleSample();
    std::int64_t ns = s - delta, ne = e - delta;
    // Only one edge is corrected. With samples 100 to 200 shown, 105..150 and delta 10 give
    // 95..140, shifted by 5 to 100..145.
    if (std::min(ns, ne) < first) {
        const std::int64_t shift = first - std::min(ns, ne);
        ns += shift, ne += shift;
    } else if (std::max(ns, ne) > lastShown) {
        const std::int64_t shift = std::max(ns, ne) - lastShown;
        ns -= shift, ne -= shift;
    }
    CWaveView& view = v;
    SetSection(ns, ne);
    measure::FollowLoggingViews(view, 0, true);
}

void CRngCsrDlg::MoveTargetTo(UINT command) {
    if (!m_pView || measure::CursorTargetView() != m_pView)
        return;
    CWaveView& v = *m_pView;
    const CWaveHeadInfo& h = v.GetLmtrDoc()->GetHead(0);
    // For an empty record last is -1, so the range check below rejects every target.
    const std::int64_t last = v.GetSampleCount() - 1;
    std::int64_t pos = -1;
    switch (command) {
    case ID_TO_CURSOR_A:
    case ID_TO_CURSOR_B: {
        const int ab = command == ID_TO_CURSOR_B ? 1 : 0;
        if (!measure::IsTimeCursorShown(v, ab))
            return;
        pos = v.GetTimeCursor(ab);
        break;
    }
    case ID_TO_START: pos = 0; break;
    case ID_TO_END: pos = last; break;
    case ID_TO_TRIGGER: pos = h.m_nTriggerSample; break;
    case ID_TO_POST_TRIGGER: pos = h.GetPostTriggerSample(); break;
    case ID_TO_SEARCH:
        if (!measure::IsSearchMarkShown(v))
            return;
        pos = v.GetSearchMark();
        break;
    default: return;
    }
    // A trigger before the record or past its end (or none) gives no place to go.
    if (pos < 0 || pos > last)
        return;
    const std::int64_t s = v.Marks().sectionStart, e = v.Marks().sectionEnd;
    // m_nTarget 0 moves the start, otherwise the end; the other end stays where it is.
    SetSection(m_nTarget == 0 ? pos : s, m_nTarget == 0 ? e : pos);
}

BOOL CRngCsrDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // The menu commands form one contiguous id range; any id in it that MoveTargetTo does not know
    // is ignored there.
    if (id >= ID_TO_CURSOR_A && id <= ID_TO_SEARCH) {
        MoveTargetTo(id);
        return TRUE;
    }
    return CToolDlgBase::OnCommand(wParam, lParam);
}

BOOL CRngCsrDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    const int id = hdr ? static_cast<int>(hdr->idFrom) : 0;
    if (hdr && hdr->code == UDN_DELTAPOS && (id == IDC_SPIN_START || id == IDC_SPIN_END || id == IDC_SPIN_BOTH)) {
        OnSpin(id, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
        *result = 1;
        return TRUE;
    }
    return CToolDlgBase::OnNotify(wParam, lParam, result);
}

void CRngCsrDlg::OnContextMenu(CWnd* pWnd, CPoint screenPt) {
    // Only over an end's field or icon: that end is the target.
    int target = -1;
    for (int id : {IDC_START, IDC_START_ICON, IDC_END, IDC_END_ICON}) {
        CWnd* w = GetDlgItem(id);
        CRect rc;
        // Each field's and icon's screen rectangle is tested, and a later hit overrides an earlier
        // one.
        if (w && (w->GetWindowRect(&rc), rc.PtInRect(screenPt)))
            target = id == IDC_START || id == IDC_START_ICON ? 0 : 1;
    }
    if (target < 0 || !m_pView) {
        CToolDlgBase::OnContextMenu(pWnd, screenPt);
        return;
    }
    // Stored now because the chosen command arrives afterwards through OnCommand and MoveTargetTo.
    m_nTarget = target;
    CMenu menu;
    // If the menu or its popup cannot be found, no menu is shown.
    if (!menu.LoadMenu(IDR_MENU))
        return;
    CMenu* popup = measure::FindPopup(menu, "_RNG_CSR");
    if (!popup)
        return;
    CWaveView& v = *m_pView;
    // The graying follows the tests MoveTargetTo makes, and MoveTargetTo checks the cursors and
    // the search mark again when the command arrives.
    if (!measure::IsSearchMarkShown(v))
        popup->EnableMenuItem(ID_TO_SEARCH, MF_BYCOMMAND | MF_GRAYED);
    if (!measure::IsTimeCursorShown(v, 0))
        popup->EnableMenuItem(ID_TO_CURSOR_A, MF_BYCOMMAND | MF_GRAYED);
    if (!measure::IsTimeCursorShown(v, 1))
        popup->EnableMenuItem(ID_TO_CURSOR_B, MF_BYCOMMAND | MF_GRAYED);
    if (!v.GetLmtrDoc()->GetHead(0).IsHeaderSwitchOn())
        popup->EnableMenuItem(ID_TO_POST_TRIGGER, MF_BYCOMMAND | MF_GRAYED);
    // The dialog owns the menu, so the chosen command comes to its OnCommand.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPt.x, screenPt.y, this);
}
