/*
 * Shows, in a modeless tool dialog with four tab pages, the header of the document behind the
 * active wave, XY or logging view: a status page of recording settings, and one list each for the
 * stored analog channels, the stored pulse channels and the enabled logic bits.
 * UpdateFromActiveView finds the view and links to it. It rebuilds every list from the document's
 * first head when the view changed, the call is forced or the display was cleared; with no view it
 * falls back to a disabled status page. Placement, column widths, font and the selected page are
 * read from the "InfoDlg" profile section in OnInitDialog and written back on close and destroy.
 */
#include "tooldialogs/InfoDlg.h"

#include <algorithm>
#include <sstream>

#include "common/ProfileValues.h"
#include "common/controls/CColorListCtrl.h"
#include "common/controls/ShellFunctions.h"
#include "common/controls/ValueColumns.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "host/AppHost.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/CView.h"
#include "platform/ui/Messages.h"
#include "tooldialogs/MeasureViews.h"
#include "views/base/WaveBaseView.h"

namespace {
constexpr const char* kSection = "InfoDlg";
// Every per-page array below is indexed by page number and keeps this order: status, analog,
// pulse, logic.
constexpr int kListIds[CInfoDlg::kPages] = {CInfoDlg::IDC_STATUS, CInfoDlg::IDC_ANALOG, CInfoDlg::IDC_PULSE,
                                            CInfoDlg::IDC_LOGIC};
constexpr UINT kIdsTabs[CInfoDlg::kPages] = {15180, 15181, 15253, 15182};
constexpr const char* kWidthKeys[CInfoDlg::kPages] = {"WaveWidth", "AnalogWidth", "PulseWidth", "LogicWidth"};
// Column 0 of each page holds the row label, and the other ids title the cell columns. Their count
// must match the texts the fill code writes: 11 for analog, 6 for pulse, 1 for logic and 1 for
// status.
const std::vector<UINT> kColumnIds[CInfoDlg::kPages] = {
    {15178, 15179},
    {15049, 15050, 15051, 15053, 15054, 15056, 15057, 15278, 15058, 15247, 15246, 15248},
    {15049, 15050, 15053, 15054, 15056, 17000, 17001},
    {15049, 15050},
};
constexpr UINT kIdsCaption = 15240;

// These defaults also decide which widths count as the user's when storing and restoring. For
// example, the pulse page gets {80, 120, 100, 100, 100, 100, 100}.
std::vector<int> DefaultWidths(int page) {
    switch (page) {
    case CInfoDlg::kPageStatus: return {110, 130};
    case CInfoDlg::kPageLogic: return {60, 120};
    default: {
        std::vector<int> w(kColumnIds[page].size(), 100);
        w[0] = 80, w[1] = 120;
        return w;
    }
    }
}

// Writes only a text that differs, so a refill with unchanged values changes no cell.
void SetCell(CColorListCtrl& list, int row, int column, const CString& text) {
    if (list.GetItemText(row, column) != text)
        list.SetSubItemText(row, column, text);
}
}  // namespace

// The list objects exist before the window so that DoDataExchange can bind them. Widths start at
// the defaults until ReadWidths replaces them.
CInfoDlg::CInfoDlg() : CToolDlgBase(IDD, nullptr) {
    for (auto& l : m_lists) l = std::make_unique<CColorListCtrl>();
    for (int p = 0; p < kPages; ++p) m_widths[p] = DefaultWidths(p);
    m_fileWidths = {30, 150, 120};
}

CInfoDlg::~CInfoDlg() {
    if (IsWindow())
        DestroyWindow();
}

// Placement saving is the only work done by Enter and Esc, which go through SavePlacement below;
// neither calls the base handler.
BOOL CInfoDlg::Create(CWnd* parent) { return measure::CreateOnce(*this, IDD, parent); }

void CInfoDlg::SavePlacement() { measure::CloseSavingPlacement(*this, kSection, "Placement"); }

void CInfoDlg::OnOK() { SavePlacement(); }
void CInfoDlg::OnCancel() { SavePlacement(); }

void CInfoDlg::DoDataExchange(CDataExchange* pDX) {
    CToolDlgBase::DoDataExchange(pDX);
    for (int p = 0; p < kPages; ++p) DDX_Control(pDX, kListIds[p], *m_lists[p]);
}

// Example: analog text "80 150" fills columns 0 and 1. Once the stream fails, every later
// extraction also fails, so columns 2..11 get 100. An empty or missing entry keeps the defaults.
void CInfoDlg::ReadWidths() {
    for (int p = 0; p < kPages; ++p) {
        std::vector<int> w = DefaultWidths(p);
        // A stored list gives its values in order; the columns it does not reach get 100.
        // A stored width other than the column's default is the user's; the other columns
        // are fitted to their texts.
        const CString text = GetProfileString(kSection, kWidthKeys[p], "");
        if (!text.IsEmpty()) {
            std::istringstream in(text.GetString());
            for (int& v : w)
                if (!(in >> v))
                    v = 100;
        }
        m_widths[p] = w;
    }
    ReadProfileIntList(kSection, "FileWidth", m_fileWidths.data(), 3, 0);
}

// Live lists give their current widths, measured against the defaults. A page whose list window is
// gone writes the widths last read. The loop stops at the smaller of the column count and the
// stored vector.
void CInfoDlg::WriteWidths() {
    for (int p = 0; p < kPages; ++p) {
        if (m_lists[p]->IsWindow())
            for (int c = 0; c < m_lists[p]->GetColumnCount() && c < static_cast<int>(m_widths[p].size()); ++c)
                m_widths[p][c] = ColumnWidthToStore(*m_lists[p], c,
                                                    DefaultWidths(p)[static_cast<std::size_t>(c)]);
        WriteProfileIntList(kSection, kWidthKeys[p], m_widths[p].data(), static_cast<int>(m_widths[p].size()));
    }
    WriteProfileIntList(kSection, "FileWidth", m_fileWidths.data(), 3);
}

// Old columns are deleted first, so this can run again on existing lists. A stored width outside
// 0..1000, for example 5000 from a damaged profile, becomes 100 before the user-or-default check.
void CInfoDlg::MakeColumns() {
    for (int p = 0; p < kPages; ++p) {
        CColorListCtrl& list = *m_lists[p];
        while (list.GetColumnCount() > 0) list.DeleteColumn(0);
        for (std::size_t c = 0; c < kColumnIds[p].size(); ++c) {
            int w = m_widths[p][c];
            if (w > 1000 || w < 0)
                w = 100;
            list.InsertColumn(LoadStringResource(kColumnIds[p][c]), static_cast<int>(c), w);
            RestoreColumnWidth(list, static_cast<int>(c), w, DefaultWidths(p)[c]);
        }
    }
}

// The old font is deleted and rebuilt from m_logFont, and all four lists then get the same font
// object.
void CInfoDlg::SetListFont() {
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_logFont);
    for (auto& l : m_lists) l->SetListFont(&m_font);
}

// Order matters here. Widths are read and the font is made before MakeColumns builds the columns.
// The tabs exist before SelectPage syncs them. A stored page outside 0..kPages-1 falls back to 0.
BOOL CInfoDlg::OnInitDialog() {
    CToolDlgBase::OnInitDialog();
    CRect rc;
    if (RestoreProfileRect(kSection, "Placement", rc))
        MoveWindow(rc, FALSE);
    ReadWidths();
    auto* tab = static_cast<CTabCtrl*>(GetDlgItem(IDC_TAB));
    for (int p = 0; p < kPages; ++p) tab->InsertItem(p, LoadStringResource(kIdsTabs[p]));
    LOGFONT lf = m_logFont;
    if (ReadProfileLogFont(kSection, "Font", lf))
        m_logFont = lf;
    for (auto& l : m_lists) {
        l->SetOwnerDraw(true);
        l->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    }
    SetListFont();
    MakeColumns();
    const int page = static_cast<int>(GetProfileInt(kSection, "SelectPage", 0));
    SelectPage(page >= 0 && page < kPages ? page : 0);
    MapMessage(WM_INITMENUPOPUP, [](WPARAM, LPARAM) -> LRESULT { return 1; });
    m_bCleared = false;
    return TRUE;
}

// The dialog may be at least 150 by 150 pixels; a larger minimum from the base stays.
void CInfoDlg::OnGetMinMaxInfo(MINMAXINFO* mmi) {
    CToolDlgBase::OnGetMinMaxInfo(mmi);
    if (!mmi)
        return;
    mmi->ptMinTrackSize.x = std::max<LONG>(mmi->ptMinTrackSize.x, 150);
    mmi->ptMinTrackSize.y = std::max<LONG>(mmi->ptMinTrackSize.y, 150);
}

// Widths are taken from the lists here, while they still exist. Both pointers are dropped so that
// nothing refers to the old document after the window is gone.
void CInfoDlg::OnDestroy() {
    WriteWidths();
    WriteProfileInt(kSection, "SelectPage", m_nPage);
    m_pDoc = nullptr;
    m_pLinkedView = nullptr;
    CToolDlgBase::OnDestroy();
}

// Only the chosen page's list is shown, and lists without a window are skipped. The caller must
// pass 0..kPages-1; nothing here checks the range.
void CInfoDlg::SelectPage(int page) {
    m_nPage = page;
    if (auto* tab = static_cast<CTabCtrl*>(GetDlgItem(IDC_TAB)); tab && tab->GetCurSel() != page)
        tab->SetCurSel(page);
    for (int p = 0; p < kPages; ++p)
        if (m_lists[p]->IsWindow())
            m_lists[p]->ShowWindow(p == page ? SW_SHOW : SW_HIDE);
}

// Going backward adds kPages-1 before the modulo, so from page 0 it lands on page 3, and going
// forward from page 3 it lands on page 0. While cleared, the page stays on status.
void CInfoDlg::StepPage(bool forward) {
    if (m_bCleared)
        return;
    SelectPage((m_nPage + (forward ? 1 : kPages - 1)) % kPages);
}

// GetKeyState is negative while a key is down. Ctrl+Tab steps forward, Ctrl+Shift+Tab steps back,
// and the key is consumed either way.
BOOL CInfoDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
        StepPage(GetKeyState(VK_SHIFT) >= 0);
        return TRUE;
    }
    return CToolDlgBase::PreTranslateMessage(pMsg);
}

// --- re-targeting -----------------------------------------------------------------------------

CView* CInfoDlg::FindView(CLmtrDoc** doc, int* kind) const {
    // Frame kinds 0, 1 and 2 map to the wave, XY and logging views. Any other kind gives no view,
    // but *kind is still set.
    IAppHost& host = GetAppHost();
    CView* view = nullptr;
    *kind = host.GetActiveFrameKind();
    switch (*kind) {
    case 0: view = host.GetActiveWaveView(); break;
    case 1: view = host.GetActiveXyView(); break;
    case 2: view = host.GetActiveLoggingView(); break;
    default: break;
    }
    *doc = view ? dynamic_cast<CLmtrDoc*>(view->GetDocument()) : nullptr;
    // A view whose document is not a CLmtrDoc counts as no view.
    return *doc ? view : nullptr;
}

// The caption is the resource text, plus " <title>" when a document is given. It is set only when
// it differs from the current text.
void CInfoDlg::UpdateInfoCaption(const CLmtrDoc* doc) {
    CString caption = LoadStringResource(kIdsCaption);
    if (doc)
        caption += " <" + doc->GetTitle() + ">";
    if (GetWindowText() != caption)
        SetWindowText(caption);
}

void CInfoDlg::UpdateFromActiveView(bool force) {
    if (!IsWindow())
        return;
    CLmtrDoc* doc = nullptr;
    int kind = -1;
    CView* view = FindView(&doc, &kind);
    // With no view, the link, document and caption are all reset, and the display clears once.
    if (!view) {
        SetLinkedView(nullptr);
        m_pDoc = nullptr;
        UpdateInfoCaption(nullptr);
        ClearDisplay();
        return;
    }
    // The result of SetLinkedView is taken to mean "the same view as before". m_pDoc is updated
    // even when the rebuild below is skipped.
    const bool same = SetLinkedView(view);
    m_pDoc = doc;
    // Lists are rebuilt only for a new view, a forced call or a cleared display.
    if (same && !force && !m_bCleared)
        return;
    m_bCleared = false;
    if (CWnd* tab = GetDlgItem(IDC_TAB))
        tab->EnableWindow(TRUE);
    // These undo what ClearDisplay disabled.
    m_lists[kPageStatus]->EnableWindow(TRUE);
    UpdateInfoCaption(doc);
    FillChannels(*doc, view, kind);
    FillStatus(*doc);
}

void CInfoDlg::FillChannels(const CLmtrDoc& doc, CView* view, int kind) {
    const CWaveHeadInfo& h = doc.GetHead(0);
    // Row colours come from the view only for a wave frame (kind 0); otherwise each row takes the
    // list's background colour.
    auto* wave = kind == 0 ? dynamic_cast<CWaveBaseView*>(view) : nullptr;
    auto colourOf = [&](int page, int ch) -> COLORREF {
        if (!wave)
            return m_lists[page]->GetBkColor();
        return page == kPageAnalog ? wave->GetAnaItemColor(0, ch)
               : page == kPagePulse ? wave->GetPlsItemColor(0, ch)
                                    : wave->GetLogItemColor(0, ch);
    };
    // The scroll position is kept across the rebuild. Redraw is off while rows are deleted and
    // re-inserted. Cell texts start at column 1 because the label fills column 0.
    auto fill = [&](int page, int rowKind, const std::vector<int>& channels, auto&& label, auto&& cells) {
        CColorListCtrl& list = *m_lists[page];
        const CPoint scroll = list.GetScrollPosition();
        list.SetRedraw(FALSE);
        list.DeleteAllItems();
        int row = 0;
        for (int ch : channels) {
            list.InsertChannelItem(row, label(ch), ch, colourOf(page, ch), rowKind, 0);
            const std::vector<CString> texts = cells(ch);
            for (std::size_t c = 0; c < texts.size(); ++c) SetCell(list, row, static_cast<int>(c) + 1, texts[c]);
            ++row;
        }
        list.GrowColumnsToTexts();
        list.SetScrollPosition(scroll);
        list.SetRedraw(TRUE);
    };
    std::vector<int> analog, pulse, logic;
    // An analog channel is listed only when it is both stored and m_bUsed2 is set.
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
        if (h.m_AnalogCh[ch].m_bStored && h.m_AnalogCh[ch].m_bUsed2)
            analog.push_back(ch);
    for (int ch = 0; ch < lm::header::kPulseSlots; ++ch)
        if (h.m_PulseCh[ch].m_bStored)
            pulse.push_back(ch);
    // Each logic slot has 4 bits, and the row channel is slot*4+bit. For example, b = 9 is slot 2,
    // bit 1.
    for (int b = 0; b < lm::header::kLogicSlots * 4; ++b)
        if (h.m_LogicCh[b / 4].m_bStored && h.m_LogicCh[b / 4].m_Bits[b % 4].m_bEnabled)
            logic.push_back(b);
    fill(kPageAnalog, 0, analog,
         [&](int ch) { return h.GetChannelName(0, ch, 0) + "[" + h.m_AnalogCh[ch].m_strName2 + "]"; },
         [&](int ch) {
             // These 11 texts fill columns 1..11 of the analog page's 12 columns.
             return std::vector<CString>{h.GetChannelComment(0, ch, true), h.GetCalcOrInputText(0, ch, true),
                                         h.GetInputModeText(0, ch, false), h.GetRangeText(0, ch, false),
                                         h.GetFilterText(0, ch), h.GetSettingText7(0, ch), h.GetSettingText8(0, ch),
                                         h.GetClampText(0, ch), h.GetRatioText(0, ch), h.GetPercentText(0, ch),
                                         h.GetOnOffText(0, ch)};
         });
    fill(kPagePulse, 2, pulse, [&](int ch) { return h.GetPulseChannelName(0, ch, 0); },
         [&](int ch) {
             return std::vector<CString>{h.GetPulseComment(0, ch), h.GetPulseSettingText(0, ch, false),
                                         h.GetCouplingText(ch), h.GetSettingText1(0, ch), h.GetSettingText2(0, ch),
                                         h.GetSettingText3(0, ch)};
         });
    fill(kPageLogic, 1, logic, [&](int b) { return h.GetLogicBitName(0, b / 4, b % 4, 0); },
         [&](int b) { return std::vector<CString>{h.GetLogicBitComment(0, b / 4, b % 4)}; });
}

// Rows are gathered as (label string id, value text) pairs. Some labels depend on header fields,
// and the optional rows depend on the data format code: 14 adds the pulse, wave-calc and GPS rows,
// 9, 11 and 14 add the calc row, and 15 adds wave-calc and calc.
void CInfoDlg::FillStatus(const CLmtrDoc& doc) {
    const CWaveHeadInfo& h = doc.GetHead(0);
    std::vector<std::pair<UINT, CString>> rows;
    const int code = static_cast<int>(h.m_nDataFormat);
    rows.push_back({15183, h.GetModelName(true)});
    rows.push_back({15184, h.GetRomVersionText()});
    rows.push_back({15185, h.GetFunctionText(true)});
    rows.push_back({15186, h.GetShotText(true, true, false)});
    rows.push_back({15187, h.GetTriggerDateText() + " " + h.GetTriggerDateText2()});
    rows.push_back({h.m_nModelFamily == 15 && h.GetFunctionCode() == 2 ? 15264u : 15188u, h.GetTimePerDivText()});
    rows.push_back({15189, h.GetTriggerModeText()});
    rows.push_back({15190, h.GetTriggerSourceText()});
    rows.push_back({h.m_nFunction == 0 ? 15230u : 15191u, h.GetPreTriggerValueText()});
    rows.push_back({15192, h.GetTimerTriggerText()});
    rows.push_back({15193, h.GetTimerStartText()});
    rows.push_back({15194, h.GetTimerStopText()});
    rows.push_back({15195, h.GetTimerIntervalText()});
    rows.push_back({15196, h.GetManualTriggerText()});
    rows.push_back({15197, h.GetExternalTriggerText(true)});
    rows.push_back({15198, h.GetUseChannelText()});
    rows.push_back({15199, h.GetTitleComment()});
    // The two saved-analog texts are joined and trimmed. When both are blank, "-" is shown
    // instead.
    CString saved = h.GetSavedAnalogText(0) + " " + h.GetSavedAnalogText(1);
    saved.Trim();
    rows.push_back({15200, saved.IsEmpty() ? CString("-") : saved});
    if (code == 14)
        rows.push_back({15252, h.GetSavedPulseText()});
    rows.push_back({15201, h.GetSavedLogicText()});
    if (code == 14)
        rows.push_back({15258, h.GetSavedWaveCalcText()});
    if (code == 9 || code == 11 || code == 14)
        rows.push_back({15229, h.GetSavedCalcText()});
    if (code == 14)
        rows.push_back({15259, h.GetSavedGpsText()});
    if (code == 15) {
        rows.push_back({15277, h.GetSavedWaveCalcText()});
        rows.push_back({15229, h.GetSavedCalcText()});
    }
    CColorListCtrl& list = *m_lists[kPageStatus];
    const CPoint scroll = list.GetScrollPosition();
    list.SetRedraw(FALSE);
    list.DeleteAllItems();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Status rows use channel -1 and kind -1 and take the list's background colour.
        list.InsertChannelItem(static_cast<int>(r), LoadStringResource(rows[r].first), -1, list.GetBkColor(), -1, 0);
        SetCell(list, static_cast<int>(r), 1, rows[r].second);
    }
    list.GrowColumnsToTexts();
    list.SetScrollPosition(scroll);
    list.SetRedraw(TRUE);
}

// Only the comment column of the analog and logic rows is refreshed, using the channel stored in
// each row. The rows themselves and the pulse page are not rebuilt, and nothing happens without a
// document.
void CInfoDlg::FillList() {
    if (!IsWindow() || !m_pDoc)
        return;
    const CWaveHeadInfo& h = m_pDoc->GetHead(0);
    CColorListCtrl& analog = *m_lists[kPageAnalog];
    CColorListCtrl& logic = *m_lists[kPageLogic];
    analog.SetRedraw(FALSE);
    for (int r = 0; r < analog.GetItemCount(); ++r)
        SetCell(analog, r, 1, h.GetChannelComment(0, analog.GetItemChannel(r), true));
    analog.GrowColumnsToTexts();
    analog.SetRedraw(TRUE);
    logic.SetRedraw(FALSE);
    for (int r = 0; r < logic.GetItemCount(); ++r) {
        const int b = logic.GetItemChannel(r);
        SetCell(logic, r, 1, h.GetLogicBitComment(0, b / 4, b % 4));
    }
    logic.GrowColumnsToTexts();
    logic.SetRedraw(TRUE);
}

// The m_bCleared guard makes repeated calls do nothing. The other pages keep their rows but stay
// hidden behind the disabled tab until UpdateFromActiveView re-enables it.
void CInfoDlg::ClearDisplay() {
    if (m_bCleared)
        return;
    m_bCleared = true;
    SelectPage(kPageStatus);
    if (CWnd* tab = GetDlgItem(IDC_TAB))
        tab->EnableWindow(FALSE);
    m_lists[kPageStatus]->DeleteAllItems();
    m_lists[kPageStatus]->EnableWindow(FALSE);
    CToolDlgBase::ClearDisplay();
}

// --- commands ---------------------------------------------------------------------------------

CString CInfoDlg::CopyText(UINT command) const {
    // Copies come from the list of the selected page. A cell copy uses the cell recorded by the
    // last Ctrl context menu, and gives "" when none was hit.
    const CColorListCtrl& list = *m_lists[static_cast<std::size_t>(m_nPage)];
    switch (command) {
    case ID_COPY: return list.GetText(1, 0);
    case ID_COPY_ALL: return list.GetText(0, 0);
    case ID_COPY_CELL: return m_cellRow >= 0 && m_cellColumn >= 0 ? list.GetItemText(m_cellRow, m_cellColumn) : CString();
    default: return CString();
    }
}

BOOL CInfoDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    switch (id) {
    case ID_COPY:
    case ID_COPY_ALL:
    case ID_COPY_CELL:
        // A cell copy is dropped when the last hit test found no row.
        if (id != ID_COPY_CELL || m_cellRow >= 0)
            CopyTextToClipboard(CopyText(id), this);
        return TRUE;
    case ID_FONT: {
        LOGFONT lf = m_logFont;
        // The font changes and is saved only when the chooser is confirmed.
        if (ChooseFontDlg(lf, this, 0)) {
            m_logFont = lf;
            SetListFont();
            WriteProfileLogFont(kSection, "Font", m_logFont);
        }
        return TRUE;
    }
    case ID_COLUMN_WIDTH: {
        // Only the analog and pulse pages have the wide setting columns this acts on.
        if (m_nPage != kPageAnalog && m_nPage != kPagePulse)
            return TRUE;
        CColorListCtrl& list = *m_lists[m_nPage];
        // Column 1's width is copied to column 2 and every column after it. For example, with
        // column 1 at 150, all of those become 150. The copy needs at least 3 columns and a width
        // of at least 31.
        if (list.GetColumnCount() >= 3 && list.GetColumnWidth(1) >= 31) {
            const int w = list.GetColumnWidth(1);
            // The widths the user asked for are theirs.
            for (int c = 2; c < list.GetColumnCount(); ++c) {
                list.SetColumnWidth(c, w);
                list.SetColumnSizedByUser(c);
            }
        }
        return TRUE;
    }
    default: break;
    }
    return CToolDlgBase::OnCommand(wParam, lParam);
}

BOOL CInfoDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // The list is switched to match the tab the user picked.
    if (hdr && static_cast<int>(hdr->idFrom) == IDC_TAB && hdr->code == TCN_SELCHANGE) {
        if (auto* tab = static_cast<CTabCtrl*>(GetDlgItem(IDC_TAB)))
            SelectPage(tab->GetCurSel());
        return TRUE;
    }
    return CToolDlgBase::OnNotify(wParam, lParam, result);
}

void CInfoDlg::OnContextMenu(CWnd*, CPoint screenPt) {
    // Ctrl without Shift gives the cell menu, and the point is hit-tested in the list's client
    // coordinates to record the cell. A miss stores row -1 and column -1 and greys the cell item.
    // Any other key state gives the plain list menu and leaves the recorded cell as it was.
    const CPoint pt = measure::ContextMenuPoint(*this, screenPt);
    CMenu menu;
    if (!menu.LoadMenu(IDR_MENU))
        return;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    CMenu* popup = nullptr;
    if (ctrl && !shift) {
        popup = measure::FindPopup(menu, "_INFO_CELL_COPY");
        CColorListCtrl& list = *m_lists[m_nPage];
        LVHITTESTINFO hit;
        hit.pt = pt;
        list.ScreenToClient(&hit.pt);
        list.SubItemHitTest(&hit);
        m_cellRow = hit.iItem;
        m_cellColumn = hit.iItem >= 0 ? hit.iSubItem : -1;
        if (popup && m_cellRow < 0)
            popup->EnableMenuItem(ID_COPY_CELL, MF_BYCOMMAND | MF_GRAYED);
    } else {
        popup = measure::FindPopup(menu, "_INFO_COLOR_LIST");
    }
    if (popup)
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}
