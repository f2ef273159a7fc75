/*
 * Runs the logging view: a tab row fills the view, and the owner-data list is its child, so the
 * list's notices reach the tab row and are passed on to the view through the maps set up in
 * OnCreate. OnInitialUpdate connects the document to the row model, adds the paired tabs, loads
 * the settings and font, builds the columns and sets the row count. Column widths are kept per
 * kind by running index: WidthSlot maps a column to its slot, BuildColumns reads widths from the
 * slots and ReadWidthsBack writes the list's widths back to them. ReadWidthsBack must run before
 * any rebuild, or the user's sizing is lost. OnGetDispInfo answers each visible cell from the
 * model.
 */
#include "views/logging/LoggingView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include <QImage>

#include "common/FontColorFunctions.h"
#include "common/ProfileValues.h"
#include "common/controls/CInputNumberDlg.h"
#include "common/controls/TextFit.h"
#include "common/controls/ValueColumns.h"
#include "common/controls/WindowFunctions.h"
#include "document/LmtrDoc.h"
#include "document/ui/DocViewHints.h"
#include "header/WaveHeadInfo.h"
#include "host/AppHost.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/gdi/CImageList.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/Styles.h"
#include "views/base/WaveBaseView.h"
#include "views/logging/LoggingChildFrame.h"
#include "views/logging/LoggingModes.h"
#include "views/logging/LoggingReference.h"
#include "views/logging/LoggingSettings.h"

IMPLEMENT_DYNCREATE(CLoggingView, CView)

using namespace logging;

namespace {
// The small icons of the rows, in the order of the row-icon indexes.
constexpr UINT kRowIconIds[9] = {132, 133, 232, 134, 135, 162, 163, 400, 447};
// String ids of the two tab captions of a paired-sample document, inserted in this order, so tab 0
// is max/min and tab 1 average; the tab index becomes pairedChoice.
constexpr UINT kTabMaxMin = 15133;
constexpr UINT kTabAverage = 15132;
// Posted to the tab row when a search row outlived its hit: the list drops its rows after
// the paint that found it.
constexpr UINT kMsgDropRows = 0x601;

// The largest magnitude a value column can read: the channel's scaling at the ends of the
// stored counts (16-bit analog samples, 16-bit pulse counts).
double LargestReading(const CLmtrDoc* doc, const LoggingColumn& col) {
    // Without a document the largest reading is 0.
    if (!doc)
        return 0.0;
    double a = 0.0, b = 0.0;
    // Analog samples are signed 16-bit and pulse counts unsigned 16-bit, so those are the ends
    // that get scaled.
    if (col.kind == kColAnalog) {
        const CWaveHeadInfo& h = doc->GetHead(0);
        a = h.ToPhysical(0, col.channel, -32768.0);
        b = h.ToPhysical(0, col.channel, 32767.0);
    } else {
        a = doc->PulseToPhysical(0, col.channel, 0.0, 0);
        b = doc->PulseToPhysical(0, col.channel, 65535.0, 0);
    }
    // The scaling may carry an offset or a sign, so either end can be the larger magnitude: for
    // example a = -10.5 and b = 10.2 give 10.5.
    return std::max(std::fabs(a), std::fabs(b));
}

// The width a column of the kind has when the user never sized it (and is stored with).
int DefaultColumnWidth(int kind) {
    // The time column and any other kind fall back to the time default.
    return kind == kColAnalog  ? kDefaultAnalogWidth
           : kind == kColPulse ? kDefaultPulseWidth
           : kind == kColLogic ? kDefaultLogicWidth
                               : kDefaultTimeWidth;
}
} // namespace

void CLoggingView::CLoggingTabs::OnTabSelChange() {
    // m_view is set by the view's constructor, before any tab exists.
    if (m_view)
        m_view->OnTabChanged();
}

// Every width starts at 50 until LoadSettings replaces it.
CLoggingView::CLoggingView()
    : m_analogWidths(2 * kAnalogChannels, 50), m_pulseWidths(2 * kPulseChannels, 50),
      m_logicWidths(2 * kLogicBits, 50) {
    m_tabs.m_view = this;
    InitLogFont(&m_logFont, -12, 400);
    // The command maps are registered once, at construction.
    MapCommands();
    MapPrintCommands();
}

CLoggingView::~CLoggingView() = default;

CLmtrDoc* CLoggingView::GetLmtrDoc() const { return dynamic_cast<CLmtrDoc*>(GetDocument()); }

CLoggingChildFrame* CLoggingView::GetLoggingFrame() const {
    return dynamic_cast<CLoggingChildFrame*>(GetParentFrame());
}

// --- creation and layout -------------------------------------------------------------

int CLoggingView::OnCreate() {
    if (CView::OnCreate() == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    if (!m_tabs.Create(this, client, 1))
        return -1;
    // Tabs sit along the bottom, so the display area that FitList gives the list starts at the
    // top.
    m_tabs.ModifyStyle(0, TCS_BOTTOM);
    // The list is a child of the tab row: its notices arrive there and come on to the view.
    m_tabs.MapNotify(LVN_GETDISPINFO, kLoggingListId, [this](NMHDR* hdr, LRESULT*) { OnGetDispInfo(hdr); });
    m_tabs.MapNotify(NM_DBLCLK, kLoggingListId, [this](NMHDR* hdr, LRESULT*) {
        OnRowDoubleClick(reinterpret_cast<NMITEMACTIVATE*>(hdr)->iItem);
    });
    m_tabs.MapMessage(WM_LOGGING_SCROLLED, [this](WPARAM, LPARAM) { return OnLoggingScrolled(); });
    // Clearing the pending flag lets a later miss post again. NOINVALIDATEALL keeps the count
    // change from repainting, so the list is invalidated explicitly.
    m_tabs.MapMessage(kMsgDropRows, [this](WPARAM, LPARAM) -> LRESULT {
        m_itemCountPending = false;
        m_list.SetItemCountEx(0, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
        m_list.Invalidate();
        return 0;
    });
    // The maps are installed before the list is created, so notices the list sends from its start
    // already reach the view.
    if (!m_list.CreateList(&m_tabs, client))
        return -1;
    m_rowIcons.Create(16, 16, ILC_COLOR32, 9, 0);
    for (UINT id : kRowIconIds) {
        const CIcon* icon = LoadSmallIcon(id);
        // A missing or rejected icon is replaced by a transparent blank, so every later icon keeps
        // its index in the order of kRowIconIds.
        if (!icon || m_rowIcons.Add(const_cast<CIcon*>(icon)) < 0) {
            QImage blank(16, 16, QImage::Format_ARGB32);
            blank.fill(Qt::transparent);
            m_rowIcons.Add(blank);
        }
    }
    m_list.SetImageList(&m_rowIcons, LVSIL_SMALL);
    return 0;
}

void CLoggingView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    if (m_tabs.IsWindow())
        m_tabs.MoveWindow(0, 0, cx, cy);
    FitList();
}

void CLoggingView::FitList() {
    if (!m_tabs.IsWindow() || !m_list.IsWindow())
        return;
    CRect area;
    m_tabs.GetClientRect(&area);
    // With tabs, AdjustRect(FALSE) shrinks the area to the tab display area; without tabs the list
    // takes the whole client area.
    if (m_tabs.GetItemCount() > 0)
        m_tabs.AdjustRect(FALSE, &area);
    m_list.MoveWindow(area);
}

void CLoggingView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    CLmtrDoc* doc = GetLmtrDoc();
    m_model.SetDocument(doc);
    // The tab count check keeps a repeated initial update from inserting the tabs twice.
    if (doc && doc->HasPairedSamples() && m_tabs.GetItemCount() == 0) {
        m_tabs.InsertItem(0, LoadStringResource(kTabMaxMin));
        m_tabs.InsertItem(1, LoadStringResource(kTabAverage));
    }
    FitList();
    SetReferenceView(GetAppHost().GetActiveWaveView());
    LoadSettings();
    // A notation backed up in the profile is restored as the user's notation before the
    // external-sampling check can override it again.
    if (m_timeNotationBackup != -1) {
        m_model.timeNotation = m_timeNotationBackup;
        m_timeNotationBackup = -1;
    }
    ReadProfileLogFont(kLoggingSection, kKeyFont, m_logFont);
    m_list.SetOwnerDraw(false);
    SetListFont();
    m_list.SetOwnerDraw(true);
    // External sampling forces time notation 3 and keeps the user's notation in the backup.
    if (doc && doc->GetHead().IsExternalSampling()) {
        m_timeNotationBackup = m_model.timeNotation;
        m_model.timeNotation = 3;
    }
    CLoggingChildFrame* frame = GetLoggingFrame();
    if (frame && doc)
        frame->UpdateStatusBar(&doc->GetHead(), true);
    // Without a reference frame the pane shows string 15216.
    SetReferencePaneText(m_refFrame ? ReferenceCaption() : LoadStringResource(15216));
    m_model.dataKind = doc ? DataKindOfSamplesPerDiv(doc->GetHead().GetSamplesPerDiv()) : 0;
    if (frame) {
        std::vector<CString> labels;
        for (int mode = 0; mode < kModeCount; ++mode)
            labels.push_back(ModeLabel(m_model.dataKind, mode, false));
        frame->SetModeLabels(labels);
    }
    // BuildColumns calls FitTimeColumn, which does nothing while the list has no rows. It is
    // called again once UpdateRowCount has set the count.
    BuildColumns();
    UpdateRowCount();
    FitTimeColumn();
    SyncIntervalList();
    m_list.SetIconShow(m_model.iconShow);
    // A stored paired choice is clamped to the tabs that exist, for example 5 with two tabs
    // becomes 1.
    if (m_tabs.GetItemCount() > 0)
        m_tabs.SetCurSel(std::clamp(m_model.pairedChoice, 0, m_tabs.GetItemCount() - 1));
    // The reference's current cursor and section positions are recorded as the last seen ones.
    if (ILoggingReference* ref = GetReference()) {
        m_lastCursorRow[0] = ref->GetTimeCursor(0);
        m_lastCursorRow[1] = ref->GetTimeCursor(1);
        m_lastSectionRow[0] = ref->GetSectionStart();
        m_lastSectionRow[1] = ref->GetSectionEnd();
    }
}

void CLoggingView::OnUpdate(CView*, LPARAM hint, CObject*) {
    // Each hint range spans 16 values. For cursors the offset is the cursor index, so
    // kHintFollowCursor + 1 follows cursor 1; for the A/B range the offset is ignored.
    if (hint >= kHintFollowCursor && hint < kHintFollowCursor + 16) {
        FollowCursor(static_cast<int>(hint - kHintFollowCursor));
        return;
    }
    if (hint >= kHintFollowCursorsAB && hint < kHintFollowCursorsAB + 16) {
        FollowSectionCursors();
        return;
    }
    switch (hint) {
    case kHintRedrawAll:
        UpdateColumnTitles();
        RedrawAllRows();
        break;
    case kHintLoggingBroadcast:
    case kHintApplySettings:
    case kHintSamplesWithdrawn:
        m_list.Invalidate();
        // UpdateWindow paints at once rather than at the next idle paint.
        m_list.UpdateWindow();
        break;
    case kHintRebuildLogging:
        RebuildAll();
        break;
    default:
        // The list paints itself; nothing else changes with the document.
        break;
    }
}

void CLoggingView::OnDestroy() {
    // Settings are saved first, while the list and its columns still exist.
    SaveSettings();
    LetGoOfPrintLink();
    CView::OnDestroy();
}

void CLoggingView::SetListFont() {
    // The old font object goes before the new one is made. The list draws with m_font, so it must
    // live as long as the list.
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_logFont);
    m_list.SetFont(&m_font, TRUE);
}

// --- rows and columns ------------------------------------------------------------------

int CLoggingView::ApplyDisplayMode(UINT command) {
    // The mode is the command's offset from the first mode command, clamped. It is set before the
    // dialog, so Specify stays the mode even when the dialog is cancelled.
    const int mode = static_cast<int>(command) - static_cast<int>(kFirstModeCommand);
    m_model.displayMode = std::clamp(mode, 0, kModeCount - 1);
    if (m_model.displayMode != kModeSpecify)
        return ThinFactorOf(m_model.dataKind, m_model.displayMode);
    CInputNumberDlg dlg(this);
    dlg.m_strCaption = LoadStringResource(15403);
    dlg.m_nValue = m_model.thinFactor;
    dlg.m_nMin = 1;
    dlg.m_nMax = kMaxSpecifiedFactor;
    return dlg.DoModal() == IDOK ? dlg.m_nValue : m_model.thinFactor;
}

bool CLoggingView::UpdateRowCount() {
    // The call drops a reference whose window closed before the model counts rows against its data
    // range.
    GetReference();
    const std::int64_t rows = m_model.UpdateRowCount();
    // When rows exceed INT_MAX, the frame close is posted so that it happens after this call
    // returns.
    if (rows > INT_MAX) {
        // The list counts its rows in 32 bits.
        m_list.SetItemCountEx(0, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
        AfxMessageBox(LoadStringResource(15231), MB_OK | MB_ICONEXCLAMATION);
        if (CFrameWnd* frame = GetParentFrame())
            frame->PostMessage(WM_CLOSE);
        return false;
    }
    m_list.SetItemCountEx(static_cast<int>(rows), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    UpdateSectionRows();
    return true;
}

void CLoggingView::UpdateSectionRows() {
    m_model.UpdateSectionRows();
    m_list.SetSectionRows(m_model.GetSectionStartRow(), m_model.GetSectionEndRow());
}

// Time and unknown kinds share m_timeWidth. A running index outside the vector gets no slot and
// width 50, so ReadWidthsBack skips that column.
int CLoggingView::WidthSlot(int kind, int running, int** slot) {
    std::vector<int>* widths = kind == kColAnalog ? &m_analogWidths : kind == kColPulse ? &m_pulseWidths
                               : kind == kColLogic                  ? &m_logicWidths
                                                                    : nullptr;
    if (!widths) {
        *slot = &m_timeWidth;
        return m_timeWidth;
    }
    if (running < 0 || running >= static_cast<int>(widths->size())) {
        *slot = nullptr;
        return 50;
    }
    *slot = &(*widths)[static_cast<size_t>(running)];
    return **slot;
}

BOOL CLoggingView::BuildColumns() {
    CLmtrDoc* doc = GetLmtrDoc();
    // Shown flags come from the active wave view, then are overwritten by another active logging
    // view's flags, so the second source wins where both exist.
    if (m_firstUse && doc) {
        m_firstUse = false;
        IAppHost& host = GetAppHost();
        if (auto* wave = dynamic_cast<CWaveBaseView*>(host.GetActiveWaveView())) {
            m_model.InitShownFlags([wave](int ch) { return wave->IsAnaItemShown(0, ch); },
                                   [wave](int ch) { return wave->IsPlsItemShown(0, ch); },
                                   [wave](int bit) { return wave->IsLogItemShown(0, bit); });
        }
        if (auto* other = dynamic_cast<CLoggingView*>(host.GetActiveLoggingView()); other && other != this) {
            const CLoggingRowModel& o = other->Model();
            std::copy_n(o.analogShown.begin(), m_model.AnalogCount(), m_model.analogShown.begin());
            std::copy_n(o.pulseShown.begin(), m_model.PulseCount(), m_model.pulseShown.begin());
            std::copy_n(o.logicShown.begin(), m_model.LogicBitCount(), m_model.logicShown.begin());
        }
    }
    m_model.BuildColumnPlan();
    m_list.SetRedraw(FALSE);
    // Columns are deleted from the front until none is left.
    while (m_list.DeleteColumn(0)) {
    }
    // There is one counter per kind, so with columns time, analog, logic, analog the two analog
    // columns take analog widths 0 and 1.
    int running[4] = {0, 0, 0, 0};
    for (int c = 0; c < m_model.GetColumnCount(); ++c) {
        const LoggingColumn& col = m_model.GetColumns()[static_cast<size_t>(c)];
        int* slot = nullptr;
        const int width = WidthSlot(col.kind, running[col.kind]++, &slot);
        const CString title = m_model.GetColumnTitle(c);
        m_list.InsertColumn(c, title, LVCFMT_RIGHT, width);
        RestoreColumnWidth(m_list, c, width, DefaultColumnWidth(col.kind));
        // The time column is fitted to its texts by FitTimeColumn instead.
        if (col.kind == kColTime)
            continue;
        // A column the user did not size shows its whole title (the header's own padding
        // included) and every reading of the value format whole.
        WidenColumnToTexts(m_list, c, {title}, ColumnWidthForTitle(0));
        // Logic columns widen only to their title. Analog and pulse columns also widen to the
        // widest text the value format can give for the largest reading.
        if (col.kind == kColAnalog || col.kind == kColPulse)
            WidenColumnToTexts(
                m_list, c,
                WidestReadingTexts([this](double v) { return m_model.FormatValue(v); },
                                   LargestReading(doc, col)));
    }
    FitTimeColumn();
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
    return TRUE;
}

void CLoggingView::FitTimeColumn() {
    const int rows = m_list.GetItemCount();
    // The column is never fitted without rows or columns, or once the user has sized it.
    if (rows <= 0 || !m_list.IsWindow() || m_list.GetColumnCount() <= 0 ||
        m_list.IsColumnSizedByUser(0))
        return;
    CClientDC dc(&m_list);
    if (CFont* font = m_list.GetFont())
        dc.SelectObject(font);
    // The first and last rows carry the longest texts of a notation (the last the most
    // digits of an elapsed time); the row painting keeps 4 pixels free after the label.
    int text = 0;
    for (const int row : {0, rows - 1})
        if (m_model.IsRowSampleValid(row))
            text = std::max(text, static_cast<int>(dc.GetTextExtent(m_model.GetCellText(row, 0)).cx));
    if (text == 0)
        return;
    CRect bounds, label;
    m_list.GetItemRect(0, &bounds, LVIR_BOUNDS);
    m_list.GetItemRect(0, &label, LVIR_LABEL);
    const CImageList* states = m_list.GetImageList(LVSIL_STATE);
    const int stateWidth = states ? states->GetIconSize().cx : 0;
    // The 4 matches the margin PaintLoggingRow keeps after the first text, and the state width
    // matches what it takes off the label. For example, a label offset of 20, no state images and
    // text of 90 give 20 + 90 + 12 = 122.
    const int need = label.left - bounds.left + stateWidth + text + 4 + 8;
    // The column only ever grows here.
    if (need > m_list.GetColumnWidth(0))
        m_list.SetColumnWidth(0, ClampColumnWidth(need));
}

void CLoggingView::UpdateColumnTitles() {
    const int n = std::min(m_model.GetColumnCount(), m_list.GetColumnCount());
    // Column 0, the time column, keeps its title; the loop starts at 1.
    for (int c = 1; c < n; ++c) {
        const CString title = m_model.GetColumnTitle(c);
        LVCOLUMN col;
        col.mask = LVCF_TEXT;
        col.pszText = const_cast<char*>(title.GetString());
        m_list.SetColumn(c, &col);
    }
}

void CLoggingView::ReadWidthsBack() {
    const int n = std::min(m_model.GetColumnCount(), m_list.GetColumnCount());
    int running[4] = {0, 0, 0, 0};
    for (int c = 0; c < n; ++c) {
        const LoggingColumn& col = m_model.GetColumns()[static_cast<size_t>(c)];
        int* slot = nullptr;
        // This is the same running-index walk as BuildColumns, so each width goes back to the slot
        // it was read from.
        WidthSlot(col.kind, running[col.kind]++, &slot);
        if (slot)
            *slot = ClampColumnWidth(ColumnWidthToStore(m_list, c, DefaultColumnWidth(col.kind)));
    }
}

void CLoggingView::ReadColumnWidths() {
    ReadWidthsBack();
    BuildColumns();
}

void CLoggingView::Rebuild() {
    // Widths are read back from the current columns before BuildColumns replaces them.
    UpdateRowCount();
    ReadWidthsBack();
    BuildColumns();
}

void CLoggingView::OnTabChanged() {
    // GetCurSel gives -1 with no selection, which becomes choice 0.
    m_model.pairedChoice = std::max(m_tabs.GetCurSel(), 0);
    ReadColumnWidths();
}

void CLoggingView::OnGetDispInfo(NMHDR* hdr) {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(hdr);
    LVITEM& item = info->item;
    // A reference whose window closed is never read: the walk over the document's few
    // views drops it first.
    if (m_refFrame)
        GetReference();
    // Many cells of one paint can miss, so m_itemCountPending lets only the first of them post the
    // drop.
    if (m_model.displayMode == kModeSearch && !m_model.IsRowSampleValid(item.iItem)) {
        // The hits went: the count drops to 0 after this paint, never inside it.
        if (!m_itemCountPending) {
            m_itemCountPending = true;
            m_tabs.PostMessage(kMsgDropRows);
        }
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0)
            item.pszText[0] = '\0';
        return;
    }
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const CString text = m_model.GetCellText(item.iItem, item.iSubItem);
        // snprintf cuts the text to fit cchTextMax with its terminator. The "%s" format keeps any
        // percent sign in the cell text from being read as a format.
        std::snprintf(item.pszText, static_cast<size_t>(item.cchTextMax), "%s", text.GetString());
    }
    // Only column 0 carries a row icon.
    if ((item.mask & LVIF_IMAGE) && item.iSubItem == 0)
        item.iImage = m_model.GetRowIcon(item.iItem);
}
