/*
 * Fills the logic page from the owner's wave view and sends each choice back to the owner dialog.
 * Load must run whenever the selected logic channel changes: it remembers the channel and rebuilds
 * the graph, position and height combos and the percent edit. m_bLoading keeps the notifications
 * raised by that filling from being forwarded as edits. OnCommand then forwards graph, position,
 * height and percent changes for the remembered channel.
 */
#include "tooldialogs/channel/ChSetLogicPage.h"

#include <algorithm>

#include "platform/base/StringTable.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/Messages.h"
#include "tooldialogs/channel/ChSetDlg.h"
#include "views/wave/WaveView.h"

CChSetLogicPage::CChSetLogicPage(CChSetDlg* owner) : CPropertyPage(IDD), m_pOwner(owner) {}

void CChSetLogicPage::EnableControls(bool on) {
    if (!IsWindow())
        return;
    for (int id : {IDC_GRAPH, IDC_POSITION, IDC_PERCENT, IDC_PERCENT_SPIN, IDC_WIDTH})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

// The channel is stored even before the window exists, so a later command still targets the right
// bit.
void CChSetLogicPage::Load(int channel) {
    m_nChannel = channel;
    CWaveView* view = m_pOwner ? m_pOwner->GetWaveView() : nullptr;
    if (!IsWindow())
        return;
    EnableControls(view != nullptr);
    if (!view)
        return;
    // SetCurSel and SetDlgItemInt below raise change notifications; while this flag is set
    // OnCommand ignores them.
    m_bLoading = true;
    if (auto* graph = static_cast<CComboBox*>(GetDlgItem(IDC_GRAPH))) {
        graph->ResetContent();
        for (int g = 0; g < view->GetGraphCount(); ++g) {
            CString s;
            s.Format("G%d", g + 1);
            graph->AddString(s);
        }
        // The graph shown is the view's entry for channel / 4, so channel 9 reads entry 2.
        graph->SetCurSel(view->GetLogicGraph(0, channel / 4));
    }
    const int n = std::max(1, view->GetLogicPositionCount());
    const int item = view->FindLogItem(0, channel);
    // A channel with no logic item on the current sheet shows position 0.
    const int at = item < 0 ? 0 : view->GetItem(kLogKind, view->GetCurrentSheet(), item)->position;
    const bool percent = view->IsLogicPercentLayout();
    if (auto* pos = static_cast<CComboBox*>(GetDlgItem(IDC_POSITION))) {
        pos->ResetContent();
        for (int i = 0; i < n; ++i) {
            CString s;
            s.Format("Posn%d", i + 1);
            pos->AddString(s);
        }
        // A stored position past the list (SetCurSel fails) falls back to the last entry.
        if (pos->SetCurSel(at) < 0)
            pos->SetCurSel(n - 1);
        // Percent layout hides the position combo and shows the percent edit, spin and label, and
        // the other way round otherwise.
        pos->ShowWindow(percent ? SW_HIDE : SW_SHOW);
    }
    for (int id : {IDC_PERCENT, IDC_PERCENT_SPIN, IDC_PERCENT_LABEL})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(percent ? SW_SHOW : SW_HIDE);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_PERCENT_SPIN))) {
        spin->SetRange32(0, 95);
        spin->SetPos32(std::clamp(at, 0, 95));
    }
    SetDlgItemInt(IDC_PERCENT, static_cast<UINT>(std::clamp(at, 0, 95)), FALSE);
    // Trace heights: "Normal", "Wide" for files with two, else "Narrow", "Normal", "Wide"
    // and "Narrow Narrow" as far as the file offers them.
    if (auto* width = static_cast<CComboBox*>(GetDlgItem(IDC_WIDTH))) {
        width->ResetContent();
        const int count = view->GetLogicHeightCount();
        static constexpr UINT kTwo[] = {29032, 29033};
        static constexpr UINT kMore[] = {29031, 29032, 29033, 29034};
        // Files with fewer than three heights take the two-entry string set, others the four-entry
        // set; at most four entries are added.
        for (int i = 0; i < count && i < 4; ++i) width->AddString(LoadStringResource(count < 3 ? kTwo[i] : kMore[i]));
        width->SetCurSel(view->GetLogicHeight());
    }
    for (int id : {IDC_WIDTH_LABEL, IDC_WIDTH})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(view->GetLogicHeightCount() > 1 ? SW_SHOW : SW_HIDE);
    m_bLoading = false;
}

BOOL CChSetLogicPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == CBN_SELCHANGE && !m_bLoading && m_pOwner) {
        auto* box = static_cast<CComboBox*>(GetDlgItem(id));
        // A missing combo forwards -1 as the selection.
        const int sel = box ? box->GetCurSel() : -1;
        if (id == IDC_GRAPH) {
            m_pOwner->SetLogicGraph(m_nChannel, sel);
            return TRUE;
        }
        if (id == IDC_POSITION) {
            m_pOwner->SetLogicPosByIndex(m_nChannel, sel);
            return TRUE;
        }
        if (id == IDC_WIDTH) {
            m_pOwner->SetLogicHeight(sel);
            // Reloads the page from the view after the owner has applied the new height.
            Load(m_nChannel);
            return TRUE;
        }
    }
    // Text that does not parse is ignored but still counts as handled; parsed values are capped at
    // 1000, not at the spin's 95.
    if (id == IDC_PERCENT && code == EN_CHANGE && !m_bLoading && m_pOwner) {
        BOOL ok = FALSE;
        const UINT v = GetDlgItemInt(IDC_PERCENT, &ok, FALSE);
        if (ok)
            m_pOwner->SetLogicPercent(m_nChannel, static_cast<int>(std::min<UINT>(v, 1000)));
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}
