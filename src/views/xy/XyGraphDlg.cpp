/*
 * Edits an X-Y view's graph layout in a modal dialog. OnInitDialog fills every drop-down list with
 * its choices and with item data that encodes each choice. LoadFromView selects the view's current
 * settings by that data, and ApplyToView writes the selections back to the view. The division,
 * gauge types, counts and dual flag are written on every apply. Each of the 16 graph rows is
 * written only when MarkRow has flagged it. m_ready keeps the count and dual notifications that
 * arrive during loading from enabling Apply.
 */
#include "views/xy/XyGraphDlg.h"

#include "common/ProfileValues.h"
#include "document/LmtrDoc.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/Messages.h"
#include "views/xy/XyView.h"

namespace {
// A type list's item data is this index, so 3 is the type whose count boxes EnableCounts enables.
constexpr UINT kTypeStrings[4] = {15163, 15165, 15164, 15177};  // None, Upper/Lower, Detail, Multiple
}

// The view may be null. LoadFromView and ApplyToView then do nothing.
CXyGraphDlg::CXyGraphDlg(CXyView* view, CWnd* parent) : CDialog(IDD, parent), m_view(view) {}

void CXyGraphDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_XCOUNT, m_xCount);
    // Both counts are checked against 2 to 16 on every UpdateData(TRUE), even while their boxes
    // are disabled. A value outside that range makes ApplyToView fail.
    DDV_MinMaxInt(pDX, m_xCount, 2, 16);
    DDX_Text(pDX, IDC_YCOUNT, m_yCount);
    DDV_MinMaxInt(pDX, m_yCount, 2, 16);
}

int CXyGraphDlg::SelectedData(UINT id, DWORD_PTR* data) const {
    auto* combo = Combo((id));
    // Returns -1 when the list is missing or nothing is selected, and then leaves *data unchanged.
    // That is why callers set it to 0 first.
    const int sel = combo ? combo->GetCurSel() : -1;
    if (sel >= 0 && data) *data = combo->GetItemData(sel);
    return sel;
}

void CXyGraphDlg::SelectData(UINT id, DWORD_PTR data) {
    auto* combo = Combo((id));
    if (!combo) return;
    // The selection is cleared first, so data that no item carries leaves the list without a
    // selection. The first matching item wins.
    combo->SetCurSel(-1);
    for (int i = 0; i < combo->GetCount(); ++i)
        if (combo->GetItemData(i) == data) {
            combo->SetCurSel(i);
            return;
        }
}

void CXyGraphDlg::EnableApply(bool on) {
    if (CWnd* w = GetDlgItem(IDC_APPLY)) w->EnableWindow(on);
}

BOOL CXyGraphDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Apply starts disabled and is enabled only by edits that come after loading.
    EnableApply(false);
    auto* division = Combo((IDC_DIVISION));
    // Columns first in the texts and the order: 1 x 1, 1 x 2 .. 4 x 4.
    for (int c = 1; c <= 4 && division; ++c)
        for (int r = 1; r <= 4; ++r) {
            CString t;
            t.Format(LoadStringResource(15176).GetString(), c, r);
            // Example: 2 columns and 3 rows give the text formatted with (2, 3) and the data 3 *
            // 65536 + 2 = 196610, which ApplyToView splits back into rows and columns.
            division->SetItemData(division->AddString(t), static_cast<DWORD_PTR>(r * 65536 + c));
        }
    for (UINT id : {IDC_XTYPE, IDC_YTYPE})
        if (auto* combo = Combo((id)))
            for (int t = 0; t < 4; ++t) combo->SetItemData(combo->AddString(LoadStringResource(kTypeStrings[t])), t);
    for (UINT id : {IDC_XSPIN, IDC_YSPIN})
        if (m_spins[id == IDC_XSPIN ? 0 : 1].SubclassDlgItem(id, this)) m_spins[id == IDC_XSPIN ? 0 : 1].SetRange32(2, 16);
    const CLmtrDoc* doc = m_view ? m_view->GetLmtrDoc() : nullptr;
    for (int g = 0; g < 16; ++g) {
        m_swatches[g].SubclassDlgItem(IDC_COLOUR0 + g, this);
        for (UINT id : {IDC_XCH0 + g, IDC_YCH0 + g}) {
            auto* combo = Combo((id));
            if (!combo || !doc) continue;
            const CWaveHeadInfo& head = doc->GetHead(0);
            // Only stored channels are listed, so an item's index is not its channel number, and
            // selection goes by item data instead. Analog items carry ch and pulse items carry
            // 65536 + ch, all taken from the first header and its unit 0.
            for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
                if (head.AnalogCh(0, ch).m_bStored)
                    combo->SetItemData(combo->AddString(head.GetChannelName(0, ch, 0)), static_cast<DWORD_PTR>(ch));
            for (int ch = 0; ch < lm::header::kPulseSlots; ++ch)
                if (head.PulseCh(0, ch).m_bStored) {
                    CString t;
                    t.Format("P%d", ch + 1);
                    combo->SetItemData(combo->AddString(t), static_cast<DWORD_PTR>(65536 + ch));
                }
        }
        if (auto* style = Combo((IDC_STYLE0 + g))) {
            // The selected index is the style value itself: two fixed entries first, then eight
            // numbered ones.
            style->AddString(LoadStringResource(15174));
            style->AddString(LoadStringResource(15173));
            for (int m = 1; m <= 8; ++m) {
                CString t;
                t.Format(LoadStringResource(15175).GetString(), m);
                style->AddString(t);
            }
        }
        if (auto* width = Combo((IDC_WIDTH0 + g)))
            for (int w = 1; w <= 5; ++w) {
                CString t;
                t.Format("%d", w);
                width->AddString(t);
            }
    }
    LoadFromView();
    m_ready = true;
    return TRUE;
}

void CXyGraphDlg::FillPanelLists(int rows, int columns) {
    for (int g = 0; g < 16; ++g) {
        auto* combo = Combo((IDC_PANEL0 + g));
        if (!combo) continue;
        combo->ResetContent();
        // The index is the panel position, from 0 to rows * columns - 1. Refilling clears the
        // selection.
        for (int p = 1; p <= rows * columns; ++p) {
            CString t;
            t.Format("%d", p);
            combo->AddString(t);
        }
    }
}

void CXyGraphDlg::EnableCounts() {
    DWORD_PTR xt = 0, yt = 0;
    SelectedData(IDC_XTYPE, &xt);
    SelectedData(IDC_YTYPE, &yt);
    for (UINT id : {IDC_XCOUNT, IDC_XSPIN})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(xt == 3);
    for (UINT id : {IDC_YCOUNT, IDC_YSPIN})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(yt == 3);
}

void CXyGraphDlg::LoadFromView() {
    if (!m_view) return;
    SelectData(IDC_DIVISION, static_cast<DWORD_PTR>(m_view->GetRows() * 65536 + m_view->GetColumns()));
    // The panel lists must match the view's division before LoadRow selects each graph's panel.
    FillPanelLists(m_view->GetRows(), m_view->GetColumns());
    SelectData(IDC_XTYPE, static_cast<DWORD_PTR>(m_view->GetGaugeType(0)));
    SelectData(IDC_YTYPE, static_cast<DWORD_PTR>(m_view->GetGaugeType(1)));
    EnableCounts();
    if (CWnd* w = GetDlgItem(IDC_DUAL)) w->EnableWindow(TRUE);
    m_xCount = m_view->GetGaugeCount(0);
    m_yCount = m_view->GetGaugeCount(1);
    CString t;
    // The count texts are set directly. The EN_CHANGE this sends is why the count handler waits
    // for m_ready.
    t.Format("%d", m_xCount);
    GetDlgItem(IDC_XCOUNT)->SetWindowText(t);
    t.Format("%d", m_yCount);
    GetDlgItem(IDC_YCOUNT)->SetWindowText(t);
    CheckDlgButton(IDC_DUAL, m_view->GetGaugeDual() ? BST_CHECKED : BST_UNCHECKED);
    bool all = true;
    for (int g = 0; g < 16; ++g) {
        LoadRow(g);
        all = all && IsDlgButtonChecked(IDC_SHOW0 + g) == BST_CHECKED;
    }
    // All is checked only when every one of the 16 show boxes is checked.
    CheckDlgButton(IDC_ALL, all ? BST_CHECKED : BST_UNCHECKED);
}

void CXyGraphDlg::LoadRow(int g) {
    // Called only from LoadFromView, after it has checked that m_view is not null.
    CheckDlgButton(IDC_SHOW0 + g, m_view->GetGraphChEnable(g) ? BST_CHECKED : BST_UNCHECKED);
    m_colours[g] = m_view->GetGraphColor(g);
    m_swatches[g].m_crColor = m_colours[g];
    if (m_swatches[g].GetSafeHwnd()) m_swatches[g].Invalidate();
    for (int axis = 0; axis < 2; ++axis) {
        const XyChannelId id = m_view->GetGraphChannel(g, axis);
        // List data: channel in the low 16 bits, kind in the high ones (the unit is 0).
        const DWORD_PTR data = ((id >> 16) & 0xFF) * 65536 + (id & 0xFFFF);
        // A graph out of range, or one whose channel the list lacks, shows no selection.
        SelectData(axis ? IDC_YCH0 + g : IDC_XCH0 + g, g < m_view->GetXyGraphCount() ? data : ~DWORD_PTR{0});
        CheckDlgButton((axis ? IDC_YGAUGE0 : IDC_XGAUGE0) + g, m_view->GetGraphGaugeShow(g, axis) ? BST_CHECKED : BST_UNCHECKED);
    }
    if (auto* c = Combo((IDC_PANEL0 + g))) c->SetCurSel(m_view->GetGraphPosition(g));
    if (auto* c = Combo((IDC_STYLE0 + g))) c->SetCurSel(m_view->GetGraphStyle(g));
    if (auto* c = Combo((IDC_WIDTH0 + g))) c->SetCurSel(m_view->GetGraphLineWidth(g) - 1);
}

void CXyGraphDlg::MarkRow(int g) {
    // An index outside 0 to 15 marks no row but still enables Apply.
    if (g >= 0 && g < 16) m_changed[g] = true;
    EnableApply(true);
}

bool CXyGraphDlg::ApplyToView() {
    if (!m_view) return false;
    // A failed validation disables Apply and returns false, so OnOK keeps the dialog open.
    if (!UpdateData(TRUE)) {
        EnableApply(false);
        return false;
    }
    DWORD_PTR d = 0;
    if (SelectedData(IDC_DIVISION, &d) >= 0) {
        const int rows = static_cast<int>(d >> 16), columns = static_cast<int>(d & 0xFFFF);
        if (rows != m_view->GetRows() || columns != m_view->GetColumns()) m_view->SetGraphDivision(rows, columns, false);
    }
    for (int axis = 0; axis < 2; ++axis) {
        DWORD_PTR type = 0;
        if (SelectedData(axis ? IDC_YTYPE : IDC_XTYPE, &type) < 0) continue;
        if (static_cast<int>(type) != m_view->GetGaugeType(axis)) m_view->SetGaugeType(axis, static_cast<int>(type), false);
        const int count = axis ? m_yCount : m_xCount;
        // The count is written only for type 3, the only type whose count boxes are enabled.
        if (type == 3 && count != m_view->GetGaugeCount(axis)) m_view->SetGaugeCount(axis, count, true);
    }
    m_view->SetGaugeDual(IsDlgButtonChecked(IDC_DUAL) == BST_CHECKED, false);
    for (int g = 0; g < 16; ++g) {
        // Rows that were never marked keep the view's settings, whatever their controls show.
        if (!m_changed[g]) continue;
        m_view->SetGraphChEnable(g, IsDlgButtonChecked(IDC_SHOW0 + g) == BST_CHECKED);
        m_view->SetGraphColor(g, m_colours[g]);
        for (int axis = 0; axis < 2; ++axis) {
            DWORD_PTR ch = 0;
            // An axis without a selection keeps its channel.
            if (SelectedData(axis ? IDC_YCH0 + g : IDC_XCH0 + g, &ch) >= 0)
                m_view->SetGraphChannel(g, axis, 0, static_cast<int>(ch & 0xFFFF), static_cast<int>(ch >> 16));
            m_view->SetGraphGaugeShow(g, axis, IsDlgButtonChecked((axis ? IDC_YGAUGE0 : IDC_XGAUGE0) + g) == BST_CHECKED);
        }
        // For these lists only the selected index matters, so their data is discarded.
        DWORD_PTR unused = 0;
        const int style = SelectedData(IDC_STYLE0 + g, &unused);
        if (style >= 0) m_view->SetGraphStyle(g, style);
        const int panel = SelectedData(IDC_PANEL0 + g, &unused);
        if (panel >= 0) m_view->SetGraphPosition(g, panel);
        const int width = SelectedData(IDC_WIDTH0 + g, &unused);
        // The width is written only when it changes, and index 0 stands for width 1.
        if (width >= 0 && width + 1 != m_view->GetGraphLineWidth(g)) m_view->SetGraphLineWidth(g, width + 1);
    }
    m_view->UpdateView(1);
    UpdateToolDialogs(kToolUpdateAll);
    // The focus goes to OK before Apply is disabled, so it is not left on the button being
    // disabled.
    if (CWnd* ok = GetDlgItem(IDOK)) ok->SetFocus();
    EnableApply(false);
    return true;
}

void CXyGraphDlg::OnOK() {
    // The dialog closes only when the apply succeeded.
    if (ApplyToView()) EndDialog(IDOK);
}

BOOL CXyGraphDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_APPLY && code == BN_CLICKED) {
        ApplyToView();
        return TRUE;
    }
    if (id == IDC_ALL && code == BN_CLICKED) {
        // Every show box follows All, and every row is marked so that the change is written.
        const bool on = IsDlgButtonChecked(IDC_ALL) == BST_CHECKED;
        for (int g = 0; g < 16; ++g) {
            CheckDlgButton(IDC_SHOW0 + g, on ? BST_CHECKED : BST_UNCHECKED);
            MarkRow(g);
        }
        return TRUE;
    }
    if (id == IDC_DIVISION && code == CBN_SELCHANGE) {
        DWORD_PTR d = 0;
        if (SelectedData(IDC_DIVISION, &d) >= 0) {
            const int rows = static_cast<int>(d >> 16), columns = static_cast<int>(d & 0xFFFF);
            FillPanelLists(rows, columns);
            // Each graph goes back to the panel it had in that division.
            for (int g = 0; g < 16; ++g) {
                if (auto* c = Combo((IDC_PANEL0 + g)))
                    c->SetCurSel(m_view ? m_view->GetGraphPositionFor(g, rows, columns) : 0);
                MarkRow(g);
            }
        }
        return TRUE;
    }
    if ((id == IDC_XTYPE || id == IDC_YTYPE) && code == CBN_SELCHANGE) {
        EnableCounts();
        if (id == IDC_YTYPE) {
            DWORD_PTR yt = 0;
            SelectedData(IDC_YTYPE, &yt);
            // Only the Y type decides the dual box: type 0 disables it.
            if (CWnd* w = GetDlgItem(IDC_DUAL)) w->EnableWindow(yt != 0);
        }
        EnableApply(true);
        return TRUE;
    }
    if ((id == IDC_XCOUNT || id == IDC_YCOUNT) && code == EN_CHANGE) {
        // Before m_ready is set, these notifications come from LoadFromView's own text changes.
        if (m_ready) EnableApply(true);
        return TRUE;
    }
    if (id == IDC_DUAL && code == BN_CLICKED) {
        if (m_ready) EnableApply(true);
        return TRUE;
    }
    for (int g = 0; g < 16; ++g) {
        if (id == IDC_COLOUR0 + static_cast<UINT>(g) && code == BN_CLICKED) {
            COLORREF c = m_colours[g];
            // The colour is kept only when the chooser returns true, and only then is the row
            // marked.
            if (ChooseColorDlg(c, 0, this, nullptr)) {
                m_colours[g] = c;
                m_swatches[g].m_crColor = c;
                m_swatches[g].Invalidate();
                MarkRow(g);
            }
            return TRUE;
        }
        const bool check = id == IDC_SHOW0 + static_cast<UINT>(g) || id == IDC_XGAUGE0 + static_cast<UINT>(g) ||
                           id == IDC_YGAUGE0 + static_cast<UINT>(g);
        const bool list = id == IDC_XCH0 + static_cast<UINT>(g) || id == IDC_YCH0 + static_cast<UINT>(g) ||
                          id == IDC_STYLE0 + static_cast<UINT>(g) || id == IDC_WIDTH0 + static_cast<UINT>(g) ||
                          id == IDC_PANEL0 + static_cast<UINT>(g);
        if ((check && code == BN_CLICKED) || (list && code == CBN_SELCHANGE)) {
            MarkRow(g);
            if (id == IDC_SHOW0 + static_cast<UINT>(g)) {
                bool all = true;
                // The All box is checked again only when all 16 show boxes are checked.
                for (int k = 0; k < 16; ++k) all = all && IsDlgButtonChecked(IDC_SHOW0 + k) == BST_CHECKED;
                CheckDlgButton(IDC_ALL, all ? BST_CHECKED : BST_UNCHECKED);
            }
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

CComboBox* CXyGraphDlg::Combo(UINT id) const {
    // The map slot is created on first lookup. When subclassing fails, the slot stays empty and
    // the next call tries again.
    auto& slot = m_combos[id];
    if (!slot) {
        // The template's control becomes a combo box object the first time it is used.
        auto combo = std::make_unique<CComboBox>();
        if (!combo->SubclassDlgItem(id, const_cast<CXyGraphDlg*>(this))) return nullptr;
        slot = std::move(combo);
    }
    return slot.get();
}
