#include "tooldialogs/channel/ChSetLogicPage.h"

#include <algorithm>

#include "platform/ui/CComboBox.h"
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

void CChSetLogicPage::Load(int channel) {
    m_nChannel = channel;
    CWaveView* view = m_pOwner ? m_pOwner->GetWaveView() : nullptr;
    if (!IsWindow())
        return;
    EnableControls(view != nullptr);
    if (!view)
        return;
    m_bLoading = true;
    if (auto* graph = static_cast<CComboBox*>(GetDlgItem(IDC_GRAPH))) {
        graph->ResetContent();
        for (int g = 0; g < view->GetGraphCount(); ++g) {
            CString s;
            s.Format("G%d", g + 1);
            graph->AddString(s);
        }
        graph->SetCurSel(view->GetLogicGraph(0, channel / 4));
    }
    const int n = std::max(1, view->GetLogicPositionCount());
    if (auto* pos = static_cast<CComboBox*>(GetDlgItem(IDC_POSITION))) {
        pos->ResetContent();
        for (int i = 0; i < n; ++i) {
            CString s;
            s.Format("Posn%d", i + 1);
            pos->AddString(s);
        }
        const int item = view->FindLogItem(0, channel);
        const int at = item < 0 ? 0 : view->GetItem(kLogKind, view->GetCurrentSheet(), item)->position;
        if (pos->SetCurSel(at) < 0)
            pos->SetCurSel(n - 1);
    }
    // The view offers no choice of trace height: the width row stays hidden.
    for (int id : {IDC_WIDTH_LABEL, IDC_WIDTH})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    m_bLoading = false;
}

BOOL CChSetLogicPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == CBN_SELCHANGE && !m_bLoading && m_pOwner) {
        auto* box = static_cast<CComboBox*>(GetDlgItem(id));
        const int sel = box ? box->GetCurSel() : -1;
        if (id == IDC_GRAPH) {
            m_pOwner->SetLogicGraph(m_nChannel, sel);
            return TRUE;
        }
        if (id == IDC_POSITION) {
            m_pOwner->SetLogicPosByIndex(m_nChannel, sel);
            return TRUE;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}
