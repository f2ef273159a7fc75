/*
 * Shows the active time-axis view's calculation results from CCalcModel in an owner-drawn list: a
 * "CH" column, then one column per item the model picks for the document, and one row per channel.
 * The dialog keeps its range choice, value format, column widths and list font in the "CalcDlg"
 * profile section. UpdateFromActiveView runs whenever the active view matters and calls
 * FillResultList, which rebuilds columns and rows and then writes the cells. OnCalc runs the
 * model's calculation behind the wait box with the other windows inert, then refills the list.
 * m_columns and m_rows map list columns and rows back to items and channel records, which
 * double-click jumps, sorting and width saving rely on.
 */
#include "analysis/ui/CalcDlg.h"

#include <algorithm>

#include "analysis/AnalysisView.h"
#include "analysis/ui/AnalysisUi.h"
#include "analysis/ui/CalcSetDlg.h"
#include "common/ProfileValues.h"
#include "common/controls/CColorListCtrl.h"
#include "common/controls/ShellFunctions.h"
#include "common/controls/ValueColumns.h"
#include "common/controls/WindowFunctions.h"
#include "document/LmtrDoc.h"
#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/ui/ButtonIcon.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/Messages.h"

namespace {
// CCalcSetDlg writes "AreaIntegral" into this same section directly, and ReadProfile reads it back
// from here.
constexpr const char* kSection = "CalcDlg";
constexpr UINT kIdsCh = 15049, kIdsCalculating = 15127, kIdsNoResults = 15224;
constexpr int kDefaultWidth = 70;
constexpr UINT kIconCalc = 252, kIconSet = 217;  // the pictures of Calc and Set

// The items in the order of the list's columns; the column widths follow it.
constexpr int kColumnOrder[] = {
    kItemAverage,  kItemRms,      kItemPeakToPeak, kItemMaximum,   kItemMaxTime,    kItemMinimum,     kItemMinTime,
    kItemStdDeviation, kItemLevelTime, kItemArea,  kItemAreaPlus,  kItemAreaMinus,  kItemIntegral,    kItemSum,
    kItemRiseTime, kItemFallTime, kItemPeriod,     kItemFrequency, kItemPulseWidth, kItemDutyRatio,   kItemOnCount,
    kItemOffCount, kItemOnTime,   kItemOffTime,    kItemOperatingRate,
};

// The width slot of an item (slot 0 is the channel column).
int WidthSlot(int item) {
    // List column order decides the slot: the item at index i uses slot i + 1, so kItemAverage
    // (index 0) maps to slot 1 and kItemRms to slot 2.
    for (int i = 0; i < kItemCount; ++i)
        if (kColumnOrder[i] == item)
            return i + 1;
    // An item missing from the order falls back to slot 0 and so shares the channel column's
    // width.
    return 0;
}

} // namespace

// Every width starts at the default, and every item of every range slot starts enabled (1), until
// the profile and the view's settings say otherwise.
CCalcDlg::CCalcDlg() : CToolDlgBase(IDD, nullptr), m_pList(std::make_unique<CColorListCtrl>()) {
    m_widths.fill(kDefaultWidth);
    m_model.areaIntegral = static_cast<int>(GetProfileInt(kSection, "AreaIntegral", 0));
    for (auto& slot : m_model.rangeSlots) slot.settings.items.fill(1);
}

// Destroying a live window here still runs OnDestroy, so the widths and profile values are written
// even when the dialog object goes first.
CCalcDlg::~CCalcDlg() {
    if (IsWindow())
        DestroyWindow();
}

// The view is queried from the host on each call rather than stored, so every step works on
// whichever time-axis view is active at that moment.
IAnalysisView* CCalcDlg::View() const { return analysisui::ActiveWaveView(); }

// Returns FALSE while the window exists, so a second request never opens a second window.
BOOL CCalcDlg::Create(CWnd* parent) {
    if (IsWindow())
        return FALSE;
    return CDialog::Create(IDD, parent);
}

// Does nothing without a window. The placement is written before destruction, and the radio group
// is read into the model's range so that WriteProfile, which runs from OnDestroy, stores the
// current choice.
void CCalcDlg::Close() {
    if (!IsWindow())
        return;
    CRect rc;
    GetWindowRect(&rc);
    WriteProfileRect(kSection, "Placement", rc);
    UpdateData(TRUE);
    m_model.range = m_nRange;
    DestroyWindow();
}

// Enter and Esc both close the same way Close does, keeping the placement and range.
void CCalcDlg::OnOK() { Close(); }
void CCalcDlg::OnCancel() { Close(); }

void CCalcDlg::DoDataExchange(CDataExchange* pDX) {
    CToolDlgBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, (*m_pList));
    // The radio group starting at IDC_ALL gives m_nRange the index of the checked button;
    // ReadProfile keeps it within 0 to 2.
    DDX_Radio(pDX, IDC_ALL, m_nRange);
}

void CCalcDlg::ReadProfile() {
    // A stored range outside 0 to 2 falls back to 0, and so does a value format outside 0 to 2
    // below.
    m_nRange = static_cast<int>(GetProfileInt(kSection, "Range", 0));
    if (m_nRange < 0 || m_nRange > 2)
        m_nRange = 0;
    m_model.range = m_nRange;
    const int val = static_cast<int>(GetProfileInt(kSection, "Val", 0));
    m_model.valueFormat = val >= 0 && val <= 2 ? val : 0;
    // A stored width other than the default is the user's; the other columns are fitted to
    // their titles and values (the default width cuts titles such as "LEVEL TIME[Sec]").
    ReadProfileColumnWidths(kSection, "ColWidth", m_widths.data(), kWidthCount, kDefaultWidth);
    // The columns added last may hold anything in profiles written before they existed.
    for (int item : {kItemOffCount, kItemAreaPlus, kItemAreaMinus, kItemIntegral, kItemSum, kItemOperatingRate}) {
        // For example, a profile holding -1 or 500 for kItemSum's slot resets that column to the
        // default width of 70.
        int& w = m_widths[static_cast<std::size_t>(WidthSlot(item))];
        if (w < 0 || w > 400)
            w = kDefaultWidth;
    }
    // Read into a copy, so a missing or failed font entry leaves the current font in place.
    LOGFONT lf = m_logFont;
    if (ReadProfileLogFont(kSection, "Font", lf))
        m_logFont = lf;
    // Read again here because CCalcSetDlg's area and integral commands change this value in the
    // profile while the dialog runs.
    m_model.areaIntegral = static_cast<int>(GetProfileInt(kSection, "AreaIntegral", 0));
}

// AreaIntegral is not written here; only CCalcSetDlg's commands write it.
void CCalcDlg::WriteProfile() {
    WriteProfileInt(kSection, "Range", m_model.range);
    WriteProfileInt(kSection, "Val", m_model.valueFormat);
    WriteProfileIntList(kSection, "ColWidth", m_widths.data(), kWidthCount);
    WriteProfileLogFont(kSection, "Font", m_logFont);
}

// The old font object is deleted first so the same CFont can take the new description; the list is
// then handed the new font.
void CCalcDlg::SetListFont() {
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_logFont);
    m_pList->SetListFont(&m_font);
}

// The placement is restored before the profile is read, and the font is set before the columns are
// built so their widths fit the list's text.
BOOL CCalcDlg::OnInitDialog() {
    CToolDlgBase::OnInitDialog();
    // A fresh window starts uncleared so that ClearDisplay can act once again.
    m_bCleared = false;
    CRect rc;
    if (RestoreProfileRect(kSection, "Placement", rc))
        MoveWindow(rc, FALSE);
    ReadProfile();
    UpdateData(FALSE);
    m_pList->SetOwnerDraw(true);
    m_pList->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    SetListFont();
    BuildColumns();
    SetButtonIcon(GetDlgItem(IDC_CALC), LoadSmallIcon(kIconCalc));
    SetButtonIcon(GetDlgItem(IDC_SET), LoadSmallIcon(kIconSet));
    const std::pair<int, UINT> tips[] = {{IDC_CALC, 16002}, {IDC_SET, 16004}, {IDC_ALL, 16010},
                                         {IDC_SELECTION, 16011}, {IDC_AB_CURSOR, 16012}};
    for (const auto& [id, text] : tips) analysisui::SetControlTip(this, id, text);
    // The label starts as the no-results text with a leading space; UpdateFromActiveView compares
    // against that same string to tell a placeholder from real results.
    SetDlgItemText(IDC_LABEL, " " + LoadStringResource(kIdsNoResults));
    FillResultList(true);
    UpdateFromActiveView();
    return TRUE;
}

// Widths are gathered only while the list still has a window; the column and row maps are emptied
// so a later Create starts without stale records.
void CCalcDlg::OnDestroy() {
    if (m_pList->IsWindow()) {
        GatherColumnWidths();
        WriteProfile();
    }
    m_columns.clear();
    m_rows.clear();
    CToolDlgBase::OnDestroy();
}

void CCalcDlg::OnSize(UINT type, int cx, int cy) {
    // The grid layout stretches the list; nothing to place by hand.
    CToolDlgBase::OnSize(type, cx, cy);
}

// Column 0 goes to slot 0, and list column c + 1 goes to the slot of item m_columns[c]. The
// column-count check skips items whose column the list no longer has.
void CCalcDlg::GatherColumnWidths() {
    if (!m_pList->IsWindow())
        return;
    if (m_pList->GetColumnCount() > 0)
        m_widths[0] = ColumnWidthToStore(*m_pList, 0, kDefaultWidth);
    for (std::size_t c = 0; c < m_columns.size(); ++c)
        if (static_cast<int>(c) + 1 < m_pList->GetColumnCount())
            m_widths[static_cast<std::size_t>(WidthSlot(m_columns[c]))] =
                ColumnWidthToStore(*m_pList, static_cast<int>(c) + 1, kDefaultWidth);
}

// The list first grows its columns to their texts, then each item column is widened to the widest
// text its item's current value format can produce.
void CCalcDlg::FitColumns() {
    m_pList->GrowColumnsToTexts();
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        const int item = m_columns[c];
        WidenColumnToTexts(*m_pList, static_cast<int>(c) + 1, WidestReadingTexts([&](double v) {
            return m_model.FormatItemValue(item, v);
        }));
    }
}

// Widths are gathered before the columns are deleted so sizes the user set survive the rebuild.
// The "CH" column is always inserted; without a document the list has only that column.
void CCalcDlg::BuildColumns() {
    GatherColumnWidths();
    while (m_pList->GetColumnCount() > 0) m_pList->DeleteColumn(0);
    m_columns.clear();
    m_pList->InsertColumn(LoadStringResource(kIdsCh), 0, m_widths[0]);
    RestoreColumnWidth(*m_pList, 0, m_widths[0], kDefaultWidth);
    IAnalysisView* view = View();
    CLmtrDoc* doc = view ? view->GetAnalysisDocument() : nullptr;
    if (!doc)
        return;
    m_columns = m_model.Columns(*doc);
    // Item captions differ when the file counts its positions in points.
    const bool points = analysisui::DocCountsPoints(doc);
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        const int width = m_widths[static_cast<std::size_t>(WidthSlot(m_columns[c]))];
        m_pList->InsertColumn(CalcItemCaption(m_columns[c], points), static_cast<int>(c) + 1, width,
                              LVCFMT_RIGHT);
        RestoreColumnWidth(*m_pList, static_cast<int>(c) + 1, width, kDefaultWidth);
    }
}

void CCalcDlg::UpdateRangeLabel() {
    IAnalysisView* view = View();
    CLmtrDoc* doc = view ? view->GetAnalysisDocument() : nullptr;
    SetDlgItemText(IDC_LABEL, m_model.RangeLabel(analysisui::DocPathName(doc)));
}

// With rebuild set, the range label, columns and rows are built again; without it, only the cell
// texts change, as after a value-format switch. Rows and cells appear only when the model's
// results belong to this document's path. Redraw is held off for the whole update.
void CCalcDlg::FillResultList(bool rebuild) {
    if (!m_pList->IsWindow())
        return;
    IAnalysisView* view = View();
    CLmtrDoc* doc = view ? view->GetAnalysisDocument() : nullptr;
    const bool valid = doc && m_model.ResultsValid(analysisui::DocPathName(doc));
    m_pList->SetRedraw(FALSE);
    if (rebuild) {
        UpdateRangeLabel();
        m_pList->DeleteAllItems();
        m_rows.clear();
        BuildColumns();
        if (valid) {
            m_rows = m_model.Rows(*doc);
            for (std::size_t r = 0; r < m_rows.size(); ++r) {
                const CalcRow& row = m_rows[r];
                // Maps the model's kind to the list's kind (analog 0, pulse 2, logic 1), which
                // also picks the view's colour for the row; OnNotify maps it back.
                const int kind = row.kind == kCalcAnalog ? 0 : row.kind == kCalcPulse ? 2 : 1;
                m_pList->InsertChannelItem(static_cast<int>(r), row.label, row.channel,
                                         view->GetItemColor(kind, row.channel), kind, 0);
            }
        }
    }
    if (valid) {
        for (std::size_t r = 0; r < m_rows.size(); ++r)
            for (std::size_t c = 0; c < m_columns.size(); ++c) {
                const CString text = m_model.CellText(m_rows[r], m_columns[c]);
                // Only cells whose text differs are written, so an unchanged refresh leaves the
                // list as it is.
                if (m_pList->GetItemText(static_cast<int>(r), static_cast<int>(c) + 1) != text)
                    m_pList->SetSubItemText(static_cast<int>(r), static_cast<int>(c) + 1, text);
            }
    }
    FitColumns();
    m_pList->SetRedraw(TRUE);
}

// Links the dialog to the active view and sets it up for that view. With no active child window,
// the rows are dropped, the caption is switched off and the label is emptied. Otherwise an empty
// label gets the no-results placeholder back. The buttons and radios need a time-axis view, and
// the list is refilled when there is one or when the label still shows real results.
void CCalcDlg::UpdateFromActiveView() {
    if (!IsWindow())
        return;
    IAppHost& host = GetAppHost();
    IAnalysisView* view = View();
    SetLinkedView(analysisui::AsView(view));
    const CString noResults = " " + LoadStringResource(kIdsNoResults);
    CString label;
    GetDlgItemText(IDC_LABEL, label);
    if (!host.HasActiveChild()) {
        m_pList->DeleteAllItems();
        m_rows.clear();
        UpdateCaption(false);
        SetDlgItemText(IDC_LABEL, "");
        label.Empty();
    } else {
        // An active child makes ClearDisplay act again the next time it is called.
        m_bCleared = false;
        UpdateCaption(true);
        if (label.IsEmpty()) {
            SetDlgItemText(IDC_LABEL, noResults);
            label = noResults;
        }
    }
    const bool on = view != nullptr;
    for (int id : {IDC_CALC, IDC_SET, IDC_ALL, IDC_SELECTION, IDC_AB_CURSOR})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on);
    // The list stays enabled while it still holds rows, even without a time-axis view.
    m_pList->EnableWindow(on || m_pList->GetItemCount() > 0);
    CWnd* lbl = GetDlgItem(IDC_LABEL);
    // A label that is neither empty nor the placeholder means results are shown, so they are
    // refilled even with no time-axis view.
    if (on || (!label.IsEmpty() && label != noResults)) {
        if (lbl)
            lbl->EnableWindow(TRUE);
        FillResultList(true);
    } else if (lbl) {
        lbl->EnableWindow(FALSE);
    }
}

// Only the channel labels in column 0 are refreshed, matched by row position up to the shorter of
// the two row lists; cells and columns stay as they are. Nothing happens unless the model holds
// results for the active document.
void CCalcDlg::RefreshItems() {
    if (!IsWindow())
        return;
    IAnalysisView* view = View();
    CLmtrDoc* doc = view ? view->GetAnalysisDocument() : nullptr;
    if (!doc || !m_model.ResultsValid(analysisui::DocPathName(doc)))
        return;
    const std::vector<CalcRow> fresh = m_model.Rows(*doc);
    for (std::size_t r = 0; r < m_rows.size() && r < fresh.size(); ++r) {
        m_rows[r].label = fresh[r].label;
        if (m_pList->GetItemText(static_cast<int>(r), 0) != fresh[r].label)
            m_pList->SetItemText(static_cast<int>(r), 0, fresh[r].label);
    }
}

// Repeated calls do nothing until UpdateFromActiveView finds an active child or the window is
// created again, either of which resets the flag.
void CCalcDlg::ClearDisplay() {
    if (m_bCleared)
        return;
    m_bCleared = true;
    UpdateFromActiveView();
    CToolDlgBase::ClearDisplay();
}

// The range is read from the radios before anything else, so the run uses the range on screen.
void CCalcDlg::OnCalc() {
    UpdateData(TRUE);
    m_model.range = m_nRange;
    IAnalysisView* view = View();
    if (!view)
        return;
    // A file changed on disk gives no results that could pass for the recording's.
    if (CLmtrDoc* doc = view->GetAnalysisDocument(); doc && doc->RefuseIfFileChanged())
        return;
    {
        // The block decides the order of teardown: the box and the view watch go first, then the
        // wait box is destroyed, and the windows are re-enabled only when this block ends.
        analysisui::CInertWindows inert(this);
        // Positions beyond int are clamped, for example a total of 3,000,000,000 becomes INT_MAX
        // as the bar's upper end.
        m_wait.SetRange(0, static_cast<int>(std::min<std::int64_t>(m_model.ProgressTotal(*view), INT_MAX)));
        m_wait.Create(this);
        m_wait.SetStatusId(kIdsCalculating);
        // The run lets the program go on: a close of the view ends it as Cancel, a close of
        // the document stops its worker first (the model then touches neither again).
        const analysisui::CViewWatch viewWatch(view);
        analysisui::CWaitBox box(m_wait, &viewWatch);
        m_model.Calculate(*view, box);
        m_wait.Destroy();
    }
    // The list follows whichever view is active now.
    if (IsWindow())
        FillResultList(true);
}

// The current range slot takes the view's settings, and the settings dialog edits a copy of them.
// A settings file the user loaded is remembered as the auto-load file even when the dialog is
// cancelled. On OK the slot always takes the result, but the view's own settings are written only
// if the same view is still active.
void CCalcDlg::OnSet() {
    UpdateData(TRUE);
    m_model.range = m_nRange;
    IAnalysisView* view = View();
    if (!view)
        return;
    CCalcModel::Slot& slot = m_model.Current();
    slot.settings = view->GetCalcSettings();
    CCalcSetDlg dlg(this);
    dlg.m_settings = slot.settings;
    dlg.m_pDoc = view->GetAnalysisDocument();
    dlg.m_strFolder = DefaultCalcSetFolder();
    const INT_PTR answer = dlg.DoModal();
    if (!dlg.m_strLoadedPath.IsEmpty())
        GetAppHost().Settings().strAutoLoadCalcFile = dlg.m_strLoadedPath;
    if (answer != IDOK)
        return;
    slot.settings = dlg.m_settings;
    // The view may have gone while the settings dialog ran.
    if (IAnalysisView* now = View(); now == view)
        view->GetCalcSettings() = dlg.m_settings;
}

// Copy Cell uses the row and column found by the last Ctrl context menu; when no row was hit
// there, -1 gives an empty text. Copy All puts the range label and a CRLF before the list's text.
CString CCalcDlg::CopyText(UINT command) const {
    switch (command) {
    case ID_COPY: return m_pList->GetText(1, 0);
    case ID_COPY_ALL: {
        CString label;
        GetDlgItemText(IDC_LABEL, label);
        return label + "\r\n" + m_pList->GetText(0, 0);
    }
    case ID_COPY_CELL:
        return m_cellRow >= 0 && m_cellColumn >= 0 ? m_pList->GetItemText(m_cellRow, m_cellColumn) : CString();
    case ID_COPY_LABEL: {
        CString label;
        GetDlgItemText(IDC_LABEL, label);
        return label;
    }
    default: return CString();
    }
}

// Every command handled here returns TRUE, even for notification codes it ignores. A range radio
// re-reads the group and rebuilds. A value-format command only rewrites the cells. A font change
// is fitted and saved at once rather than waiting for WriteProfile.
BOOL CCalcDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id) {
    case IDC_CALC:
        if (code == BN_CLICKED)
            OnCalc();
        return TRUE;
    case IDC_SET:
        if (code == BN_CLICKED)
            OnSet();
        return TRUE;
    case IDC_ALL:
    case IDC_SELECTION:
    case IDC_AB_CURSOR:
        if (code == BN_CLICKED) {
            UpdateData(TRUE);
            m_model.range = m_nRange;
            FillResultList(true);
        }
        return TRUE;
    case ID_COPY:
    case ID_COPY_ALL:
    case ID_COPY_CELL:
    case ID_COPY_LABEL:
        CopyTextToClipboard(CopyText(id), this);
        return TRUE;
    case ID_FLOATING:
    case ID_EXPONENTIAL:
    case ID_AUX_UNIT:
        m_model.valueFormat = id == ID_FLOATING ? CCalcModel::kFloating
                              : id == ID_EXPONENTIAL ? CCalcModel::kExponential
                                                     : CCalcModel::kSiPrefix;
        FillResultList(false);
        return TRUE;
    case ID_FONT: {
        LOGFONT lf = m_logFont;
        if (ChooseFontDlg(lf, this, 0)) {
            m_logFont = lf;
            SetListFont();
            FitColumns();
            WriteProfileLogFont(kSection, "Font", m_logFont);
        }
        return TRUE;
    }
    case ID_COLUMN_WIDTH:
        // Copies column 1's width to every later column, but only when there are more than two
        // columns and column 1 is wider than 30. The copied columns are marked as sized by the
        // user, so FitColumns leaves them alone.
        if (m_pList->GetColumnCount() > 2 && m_pList->GetColumnWidth(1) > 30) {
            const int w = m_pList->GetColumnWidth(1);
            // The widths the user asked for are theirs.
            for (int c = 2; c < m_pList->GetColumnCount(); ++c) {
                m_pList->SetColumnWidth(c, w);
                m_pList->SetColumnSizedByUser(c);
            }
        }
        return TRUE;
    default: break;
    }
    return CToolDlgBase::OnCommand(wParam, lParam);
}

// List column c shows item m_columns[c - 1], and the "CH" column and any cell outside the maps are
// ignored. A negative target from the model means the cell has no position to jump to.
void CCalcDlg::OnDoubleClick(int row, int column) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 1 ||
        column > static_cast<int>(m_columns.size()))
        return;
    const std::int64_t target = m_model.JumpTarget(m_rows[static_cast<std::size_t>(row)],
                                                   m_columns[static_cast<std::size_t>(column - 1)]);
    IAnalysisView* view = View();
    if (target >= 0 && view)
        view->JumpTo(target, 2);
}

BOOL CCalcDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && static_cast<int>(hdr->idFrom) == IDC_LIST) {
        if (hdr->code == NM_DBLCLK) {
            const auto* nm = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            OnDoubleClick(nm->iItem, nm->iSubItem);
            return TRUE;
        }
        if (hdr->code == LVN_COLUMNCLICK) {
            const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
            // Sorting reorders only the list, so m_rows must be rebuilt in the new order or
            // double-clicks and refreshes would reach the wrong channel.
            m_pList->SortByColumn(nm->iSubItem == 0 ? 0 : 1, nm->iSubItem);
            // The rows moved: follow them by their records.
            std::vector<CalcRow> sorted;
            for (int r = 0; r < m_pList->GetItemCount(); ++r) {
                const int kind = m_pList->GetItemKind(r), ch = m_pList->GetItemChannel(r);
                // The inverse of the mapping in FillResultList: list kind 0 is analog, 2 is pulse,
                // anything else is logic.
                const int calcKind = kind == 0 ? kCalcAnalog : kind == 2 ? kCalcPulse : kCalcLogic;
                for (const CalcRow& row : m_rows)
                    if (row.kind == calcKind && row.channel == ch)
                        sorted.push_back(row);
            }
            // The new order is taken only when every list row matched a record, so a partial match
            // leaves m_rows unchanged.
            if (sorted.size() == m_rows.size())
                m_rows = sorted;
            return TRUE;
        }
    }
    return CToolDlgBase::OnNotify(wParam, lParam, result);
}

// A keyboard-invoked menu arrives at (-1, -1); it is placed at the client point (5, 5) and treated
// as over the list. A point counts as over the label only when it is not over the list. Ctrl
// without Shift over the list opens submenu 1 for one cell, a plain click over the list opens
// submenu 0 with the current format checked, and the label opens submenu 2.
void CCalcDlg::OnContextMenu(CWnd*, CPoint screenPt) {
    CPoint pt = screenPt;
    bool overList = false, overLabel = false;
    if (pt.x == -1 && pt.y == -1) {
        pt = CPoint(5, 5);
        ClientToScreen(&pt);
        overList = true;
    } else {
        CRect rc;
        m_pList->GetWindowRect(&rc);
        overList = rc.PtInRect(pt) != 0;
        if (CWnd* lbl = GetDlgItem(IDC_LABEL)) {
            lbl->GetWindowRect(&rc);
            overLabel = !overList && rc.PtInRect(pt);
        }
    }
    if (!overList && !overLabel)
        return;
    CMenu menu;
    if (!menu.LoadMenu(IDR_MENU))
        return;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    CMenu* popup = nullptr;
    if (overList && ctrl && !shift) {
        popup = menu.GetSubMenu(1);
        LVHITTESTINFO hit;
        hit.pt = pt;
        m_pList->ScreenToClient(&hit.pt);
        m_pList->SubItemHitTest(&hit);
        m_cellRow = hit.iItem;
        // The column is kept only when a row was hit, so Copy Cell never reads a column without a
        // row.
        m_cellColumn = hit.iItem >= 0 ? hit.iSubItem : -1;
        if (popup && m_cellRow < 0)
            popup->EnableMenuItem(ID_COPY_CELL, MF_BYCOMMAND | MF_GRAYED);
    } else if (overList) {
        popup = menu.GetSubMenu(0);
        if (popup) {
            const UINT checked = m_model.valueFormat == CCalcModel::kFloating     ? ID_FLOATING
                                 : m_model.valueFormat == CCalcModel::kExponential ? ID_EXPONENTIAL
                                                                                   : ID_AUX_UNIT;
            popup->CheckMenuItem(checked, MF_BYCOMMAND | MF_CHECKED);
        }
    } else {
        popup = menu.GetSubMenu(2);
    }
    if (popup)
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}
