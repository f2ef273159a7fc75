// CLoggingView: the commands of its menus and tool bar, the context menu, the reference
// window and the operations through which other windows make the list follow them.
#include <algorithm>

#include "host/AppHost.h"
#include "common/ProfileValues.h"
#include "common/controls/ShellFunctions.h"
#include "document/LmtrDoc.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/CmdUI.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/Messages.h"
#include "views/logging/ChSelectDlg.h"
#include "views/logging/LoggingChildFrame.h"
#include "views/logging/LoggingIds.h"
#include "views/logging/LoggingModes.h"
#include "views/logging/LoggingReference.h"
#include "views/logging/LoggingSettings.h"
#include "views/logging/LoggingView.h"
#include "views/logging/WaveViewReference.h"
#include "views/wave/WaveView.h"

using namespace logging;

namespace {
// Pane text loaded whenever no reference window is in use: the reference pane shows it, and
// GetRefWaveView and ChooseReference reset to it.
constexpr UINT kNoReferenceText = 15216;
// The position of "&Move Cursor" in the popup once "&Show Cursors" is gone.
constexpr UINT kMoveCursorPosition = 8;

// Scans only the top-level items and compares their whole text, so a popup of the loaded menu
// resource is found by name rather than by position; returns the first match, or nullptr when no
// item has that text.
CMenu* FindPopup(CMenu& menu, const char* name) {
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        if (text == name)
            return menu.GetSubMenu(static_cast<int>(i));
    }
    return nullptr;
}

} // namespace

// A view that implements ILoggingReference itself is returned as it is. A CWaveView gets a
// CWaveViewReference wrapper, made on its first request and kept in m_waveReferences, so later
// calls return the same pointer. LetGoOfView relies on that pointer staying the same when it
// compares it with the model's reference. Any other view, or null, gives nullptr.
ILoggingReference* CLoggingView::AsReference(CView* view) {
    if (!view)
        return nullptr;
    if (auto* ref = dynamic_cast<ILoggingReference*>(view))
        return ref;
    auto* wave = dynamic_cast<CWaveView*>(view);
    if (!wave)
        return nullptr;
    // operator[] inserts an empty slot on the first lookup of a view; the wrapper is created only
    // while the slot is empty.
    std::unique_ptr<ILoggingReference>& slot = m_waveReferences[view];
    if (!slot)
        slot = std::make_unique<CWaveViewReference>(wave);
    return slot.get();
}

// Binds command IDs to handlers and to update-UI handlers. Range handlers get their index by
// subtracting the range's first ID: for example ID_TIME_DATE + 2 sets timeNotation to 2, and
// ID_MODE_FIRST + 3 asks for mode 3.
void CLoggingView::MapCommands() {
    MapCommand(ID_COPY, [this] { CopyRows(); });
    MapUpdateUI(ID_COPY, [](CCmdUI*) {});
    MapCommand(ID_FILE_PRINT, [] {});
    MapCommand(ID_FILE_PRINT_PREVIEW, [] {});
    MapCommand(ID_SEARCH_REDRAW, [this] { RedrawAllRows(); });
    // Flips the cursor-icon flag, passes it to the list, then rebuilds the columns so the new
    // setting takes effect.
    MapCommand(ID_SHOW_CURSORS, [this] {
        m_model.iconShow = !m_model.iconShow;
        m_list.SetIconShow(m_model.iconShow);
        BuildColumns();
    });
    MapUpdateUI(ID_SHOW_CURSORS, [this](CCmdUI* ui) { ui->SetCheck(m_model.iconShow ? 1 : 0); });
    // SteppedMode moves one mode down from the current one. fromList is false, so if the step
    // gives back the current mode, StepInterval does nothing.
    MapCommand(ID_REDUCE_INTERVAL, [this] { StepInterval(SteppedMode(m_model.displayMode, -1), false); });
    // Reducing the interval is allowed only while at least two samples go to a row; increasing is
    // allowed only while the thin factor is below 1000.
    MapUpdateUI(ID_REDUCE_INTERVAL, [this](CCmdUI* ui) { ui->Enable(m_model.thinFactor >= 2); });
    MapCommand(ID_INCREASE_INTERVAL, [this] { StepInterval(SteppedMode(m_model.displayMode, +1), false); });
    MapUpdateUI(ID_INCREASE_INTERVAL, [this](CCmdUI* ui) { ui->Enable(m_model.thinFactor < 1000); });
    MapCommand(ID_INTERVAL_LIST, [this] {
        CLoggingChildFrame* frame = GetLoggingFrame();
        // The tool bar keeps the user's pick from the interval list; -1 means nothing is pending
        // or there is no logging frame.
        const int choice = frame ? frame->GetToolBar().TakeChosenMode() : -1;
        if (choice < 0)
            return;
        StepInterval(choice, true);
        // After the change, the other windows are moved to the sample of the new top row.
        GetAppHost().SyncViews(RowToSample(m_list.GetTopIndex()), -1, -1);
    });
    // This update pass keeps the interval list's selection in line with the current display mode.
    MapUpdateUI(ID_INTERVAL_LIST, [this](CCmdUI*) { SyncIntervalList(); });
    MapCommand(ID_CHANNEL_SELECT, [this] { SelectChannels(); });
    // The flags are analog, pulse, logic, then shown or hidden; this one shows every channel of
    // all three kinds.
    MapCommand(ID_SHOW_ALL, [this] { SetAllShown(true, true, true, true); });
    MapCommand(ID_HIDE_ALL, [this] { SetAllShown(true, true, true, false); });
    MapCommand(ID_SHOW_ALL_ANALOG, [this] { SetAllShown(true, false, false, true); });
    MapCommand(ID_HIDE_ALL_ANALOG, [this] { SetAllShown(true, false, false, false); });
    MapCommand(ID_SHOW_ALL_PULSE, [this] { SetAllShown(false, true, false, true); });
    MapCommand(ID_HIDE_ALL_PULSE, [this] { SetAllShown(false, true, false, false); });
    MapCommand(ID_SHOW_ALL_LOGIC, [this] { SetAllShown(false, false, true, true); });
    MapCommand(ID_HIDE_ALL_LOGIC, [this] { SetAllShown(false, false, true, false); });
    // The mean-value flag changes only how rows are drawn, so a repaint is enough and the row
    // count stays the same.
    MapCommand(ID_MEAN_VALUE, [this] {
        m_model.meanValue = !m_model.meanValue;
        m_list.Invalidate();
        m_list.UpdateWindow();
    });
    MapUpdateUI(ID_MEAN_VALUE, [this](CCmdUI* ui) { ui->SetCheck(m_model.meanValue ? 1 : 0); });
    // m_trace decides whether FollowCursor and FollowSectionCursors scroll the followed rows into
    // view.
    MapCommand(ID_CURSOR_TRACE, [this] { m_trace = !m_trace; });
    MapCommand(ID_TRACE_ONOFF, [] {});
    MapCommand(ID_REFERENCE_WINDOW, [this] { ShowReferencePopup(); });
    MapCommand(ID_COPY_CELL, [this] {
        // m_hitCell is set by the hit test in ShowContextMenu as (column, row); -1 in either part
        // means no cell was under the pointer.
        if (m_hitCell.x != -1 && m_hitCell.y != -1)
            CopyTextToClipboard(m_list.GetItemText(m_hitCell.y, m_hitCell.x), this);
    });
    MapCommand(ID_FONT, [this] { ChooseFont(); });
    MapCommand(ID_COLUMN_WIDTH, [this] { EqualColumnWidths(); });
    // The logging print comes with the print engine; until then these do nothing.
    MapCommand(ID_LOGGING_PRINT, [] {});
    MapCommand(ID_LOGGING_PREVIEW, [] {});
    MapUpdateUI(ID_LOGGING_PRINT, [this](CCmdUI* ui) { ui->Enable(GetDocument() != nullptr); });
    MapUpdateUI(ID_LOGGING_PREVIEW, [this](CCmdUI* ui) { ui->Enable(GetDocument() != nullptr); });
    MapCommand(ID_LOGGING_PRINT_SETTINGS, [] {});
    MapCommandRange(ID_TIME_DATE, ID_TIME_DATANUMBER, [this](UINT id) {
        // The current column widths are read back before BuildColumns replaces the columns for the
        // new notation.
        ReadWidthsBack();
        m_model.timeNotation = static_cast<int>(id - ID_TIME_DATE);
        BuildColumns();
    });
    MapUpdateUIRange(ID_TIME_DATE, ID_TIME_DATANUMBER, [this](CCmdUI* ui) {
        ui->SetCheck(static_cast<int>(ui->m_nID - ID_TIME_DATE) == m_model.timeNotation ? 1 : 0);
        const CLmtrDoc* doc = GetLmtrDoc();
        // With external sampling, only the data-number notation stays enabled.
        if (doc && doc->GetHead().IsExternalSampling() && ui->m_nID != ID_TIME_DATANUMBER)
            ui->Enable(FALSE);
    });
    MapCommandRange(ID_MODE_FIRST, ID_MODE_LAST, [this](UINT id) {
        const int mode = static_cast<int>(id - ID_MODE_FIRST);
        // fromList is true, so choosing kModeSpecify again still runs StepInterval.
        StepInterval(mode, true);
    });
    MapUpdateUIRange(ID_MODE_FIRST, ID_MODE_LAST, [this](CCmdUI* ui) {
        ui->SetCheck(static_cast<int>(ui->m_nID - ID_MODE_FIRST) == m_model.displayMode ? 1 : 0);
    });
    MapCommandRange(ID_FORMAT_FIRST, ID_FORMAT_LAST, [this](UINT id) {
        m_model.valueFormat = static_cast<int>(id - ID_FORMAT_FIRST);
        // The new value format is followed by a relayout of the column widths.
        ReadColumnWidths();
    });
    MapCommandRange(ID_SEARCH_CURSOR_A, ID_SEARCH_MARK, [this](UINT id) { SearchCursor(id); });
    MapUpdateUIRange(ID_SEARCH_CURSOR_A, ID_SEARCH_MARK, [this](CCmdUI* ui) { ui->Enable(CanSearchCursor(ui->m_nID)); });
    MapCommandRange(ID_TO_START_TRIGGER, ID_TO_POST_TRIGGER, [this](UINT id) { TriggerJump(id); });
    MapUpdateUIRange(ID_TO_START_TRIGGER, ID_TO_POST_TRIGGER,
                     [this](CCmdUI* ui) { ui->Enable(TriggerInRange(ui->m_nID, nullptr)); });
    MapCommandRange(ID_MOVE_CURSOR_A, ID_MOVE_SECTION_END, [this](UINT id) { MoveCursor(id); });
    MapCommandRange(ID_REF_NONE, ID_REF_LAST, [this](UINT id) { ChooseReference(id); });
    MapUpdateUI(kLoggingPanes[kReferencePane], [this](CCmdUI* ui) {
        // GetRefWaveView may clear the reference as a side effect, so the pane falls back to the
        // no-reference text as soon as the reference frame is gone. A space is always appended.
        ui->SetText((m_refFrame && GetRefWaveView() ? ReferenceCaption() : LoadStringResource(kNoReferenceText)) + " ");
    });
}

// --- reference window ----------------------------------------------------------------------

CView* CLoggingView::GetRefWaveView() {
    // The reference is stored as a frame. Any view of this document inside that frame that can act
    // as a reference will serve, and the first one found is returned.
    if (!m_refFrame)
        return nullptr;
    if (CDocument* doc = GetDocument()) {
        for (CDocViewLink* link : doc->GetViewLinks()) {
            CView* view = link->GetViewObject();
            if (view && AsReference(view) && view->GetParentFrame() == m_refFrame)
                return view;
        }
    }
    // The reference window closed.
    SetReferencePaneText(LoadStringResource(kNoReferenceText));
    RedrawAllRows();
    m_refFrame = nullptr;
    m_model.SetReference(nullptr);
    return nullptr;
}

// Resolves the reference again on every call and hands the result to the model, so the model
// always holds either the current reference or nullptr.
ILoggingReference* CLoggingView::GetReference() {
    ILoggingReference* ref = AsReference(GetRefWaveView());
    m_model.SetReference(ref);
    return ref;
}

void CLoggingView::LetGoOfView(CView* view) {
    if (!view || view == this)
        return;
    // The model's reference is compared before the wrapper is erased, because erasing the entry
    // destroys the very object being compared.
    const auto wrapper = m_waveReferences.find(view);
    const ILoggingReference* ref = wrapper != m_waveReferences.end()
                                       ? wrapper->second.get()
                                       : dynamic_cast<ILoggingReference*>(view);
    if (ref && m_model.GetReference() == ref)
        m_model.SetReference(nullptr);
    if (wrapper != m_waveReferences.end())
        m_waveReferences.erase(wrapper);
    // The view is also removed from the popup candidates, so ChooseReference never reads a pointer
    // to a view that is gone.
    m_refCandidates.erase(std::remove(m_refCandidates.begin(), m_refCandidates.end(), view),
                          m_refCandidates.end());
    // The view has left the document: another pane of the reference frame takes over, or the
    // reference is gone.
    if (!m_refFrame)
        return;
    // Resolving again lets another pane of the same frame take over. This happens only while this
    // window and its document still exist; otherwise only the frame is forgotten.
    if (IsWindow() && GetDocument())
        GetReference();
    else
        m_refFrame = nullptr;
}

void CLoggingView::SetReferenceView(CView* view) {
    // Only views of this same document that can act as a reference are accepted. Anything else
    // clears both the frame and the model's reference.
    const bool ours = view && AsReference(view) && view->GetDocument() == GetDocument();
    m_refFrame = ours ? view->GetParentFrame() : nullptr;
    m_model.SetReference(ours ? AsReference(view) : nullptr);
}

CString CLoggingView::ReferenceCaption() const {
    return m_refFrame ? m_refFrame->GetWindowText() : CString();
}

void CLoggingView::SetReferencePaneText(const CString& text) {
    if (CLoggingChildFrame* frame = GetLoggingFrame())
        frame->SetReferenceText(text);
}

// GetRefWaveView already resets the pane when the frame disappears. This method also covers the
// case where no frame was set at all.
void CLoggingView::CheckReference() {
    if (!m_refFrame || !GetRefWaveView()) {
        SetReferencePaneText(LoadStringResource(kNoReferenceText));
        RedrawAllRows();
    }
}

// Builds the popup from the document's current views. Each candidate gets ID_REF_FIRST plus its
// index in m_refCandidates, which is the index ChooseReference reads back. Candidates stop at
// kMaxRefCandidates. A caption that is already listed is skipped, so only the first view of each
// caption is added.
void CLoggingView::ShowReferencePopup() {
    CMenu menu;
    if (!menu.LoadMenu(IDR_LOGGING_MENU))
        return;
    CMenu* popup = FindPopup(menu, "_LOGGING_REF_VIEW");
    if (!popup)
        return;
    m_refCandidates.clear();
    m_refPopupTexts.clear();
    // Called first so that a closed reference frame is dropped before items are checked against
    // m_refFrame.
    GetRefWaveView();
    bool checked = false;
    if (CDocument* doc = GetDocument()) {
        for (CDocViewLink* link : doc->GetViewLinks()) {
            CView* view = link->GetViewObject();
            if (!view || !AsReference(view) || static_cast<int>(m_refCandidates.size()) >= kMaxRefCandidates)
                continue;
            CFrameWnd* frame = view->GetParentFrame();
            const CString caption = frame ? frame->GetWindowText() : CString();
            if (std::find(m_refPopupTexts.begin(), m_refPopupTexts.end(), caption) != m_refPopupTexts.end())
                continue;
            const UINT id = ID_REF_FIRST + static_cast<UINT>(m_refCandidates.size());
            popup->AppendMenu(MF_STRING, id, caption);
            m_refCandidates.push_back(view);
            m_refPopupTexts.push_back(caption);
            if (frame && frame == m_refFrame) {
                popup->CheckMenuItem(id, MF_BYCOMMAND | MF_CHECKED);
                checked = true;
            }
        }
    }
    // If no candidate belongs to the reference frame, the "none" item is checked instead.
    if (!checked)
        popup->CheckMenuItem(ID_REF_NONE, MF_BYCOMMAND | MF_CHECKED);
    CRect button;
    if (CLoggingChildFrame* frame = GetLoggingFrame())
        button = frame->GetToolButtonRect(4);
    // The popup opens below tool button 4. With TPM_RETURNCMD the chosen ID is returned rather
    // than posted, and 0 means the menu was dismissed. A chosen ID is sent as WM_COMMAND so that
    // it goes through the ID_REF range mapping.
    const UINT chosen =
        static_cast<UINT>(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, button.left,
                                                button.bottom, nullptr));
    if (chosen)
        SendMessage(WM_COMMAND, chosen, 0);
}

void CLoggingView::ChooseReference(UINT id) {
    // The reference is cleared first. ID_REF_NONE, or any index outside the candidates, therefore
    // leaves no reference.
    m_refFrame = nullptr;
    m_model.SetReference(nullptr);
    CString text = LoadStringResource(kNoReferenceText);
    const int k = static_cast<int>(id) - static_cast<int>(ID_REF_FIRST);
    if (k >= 0 && k < static_cast<int>(m_refCandidates.size())) {
        CView* candidate = m_refCandidates[static_cast<size_t>(k)];
        // Still one of the document's time-axis views?
        bool alive = false;
        // The stored pointer is used only if it is still among the document's views and can still
        // act as a reference.
        if (CDocument* doc = GetDocument())
            for (CDocViewLink* link : doc->GetViewLinks())
                alive = alive || (link->GetViewObject() == candidate && AsReference(candidate));
        if (alive) {
            SetReferenceView(candidate);
            text = ReferenceCaption();
        }
    }
    SetReferencePaneText(text);
    // After any choice, including none, the rows are recounted and redrawn, and the cursor and
    // range tool dialogs refresh from the view.
    UpdateRowCount();
    RedrawAllRows();
    GetAppHost().RefreshToolDialog(ToolDlgRefresh::CsrUpdateFromActiveView, false);
    GetAppHost().RefreshToolDialog(ToolDlgRefresh::RngUpdateFromView, false);
}

// --- following ------------------------------------------------------------------------------

void CLoggingView::RedrawAllRows() {
    if (m_list.IsWindow())
        m_list.RedrawItems(0, m_list.GetItemCount() - 1);
}

void CLoggingView::FollowCursor(int which) {
    // Only cursors 0 and 1 exist: for example, 3 becomes 1.
    which &= 1;
    ILoggingReference* ref = GetReference();
    if (!ref)
        return;
    CView* active = GetAppHost().GetActiveWaveView();
    // When another wave view is active, its cursor is not this list's reference, so the list does
    // not follow it.
    if (active && active != GetRefWaveView())
        return;
    // This equals the row index only when thinFactor is 0, that is, one row per sample. For
    // example, cursor sample 1050 with first sample 1000 gives row 50.
    const std::int64_t row = ref->GetTimeCursor(which) - m_model.GetFirstSample();
    const int n = m_model.thinFactor;
    if (m_trace && n == 0 && ref->IsTimeCursorShown(which) && row >= 0 && row < m_list.GetItemCount())
        m_list.EnsureVisible(static_cast<int>(row), FALSE);
    if (m_model.iconShow) {
        if (n == 0) {
            // Rows two above and two below the cursor are repainted (row 50 repaints rows 48 to
            // 52), clamped to the int range. The previous cursor row is repainted too, so its old
            // icon is erased.
            m_list.RedrawItems(static_cast<int>(std::max<std::int64_t>(row - 2, 0)),
                               static_cast<int>(std::min<std::int64_t>(row + 2, INT32_MAX)));
            const std::int64_t last = m_lastCursorRow[which];
            // The last row is stored without clamping, so it may be negative or larger than an int
            // can hold; such rows are skipped.
            if (last >= 0 && last <= INT32_MAX)
                m_list.RedrawItems(static_cast<int>(last), static_cast<int>(last));
        } else {
            RedrawAllRows();
        }
    }
    // The row is stored even when nothing was drawn, so the next call knows which old row to
    // erase.
    m_lastCursorRow[which] = row;
}

void CLoggingView::FollowSectionCursors() {
    ILoggingReference* ref = GetReference();
    if (!ref)
        return;
    // The section rows are updated before the new start and end rows are worked out and drawn.
    UpdateSectionRows();
    const std::int64_t start = ref->GetSectionStart() - m_model.GetFirstSample();
    const std::int64_t end = ref->GetSectionEnd() - m_model.GetFirstSample();
    const int n = m_model.thinFactor;
    if (m_trace && n == 0) {
        // The list scrolls only to an end of the section that moved since the last call and lies
        // within the list.
        if (start != m_lastSectionRow[0] && start >= 0 && start < m_list.GetItemCount())
            m_list.EnsureVisible(static_cast<int>(start), FALSE);
        if (end != m_lastSectionRow[1] && end >= 0 && end < m_list.GetItemCount())
            m_list.EnsureVisible(static_cast<int>(end), FALSE);
    }
    if (n == 0 && m_model.iconShow) {
        // Puts the pair in order, then clips it to the rows on screen. For example, top row 100
        // with 20 rows per page gives 100 to 121, so the section 50 to 110 repaints rows 100 to
        // 110, and a range wholly off screen repaints nothing.
        auto redraw = [this](std::int64_t a, std::int64_t b) {
            if (a > b)
                std::swap(a, b);
            // Only the rows on screen can change there.
            const std::int64_t top = m_list.GetTopIndex(), bottom = top + m_list.GetCountPerPage() + 1;
            a = std::max(a, top);
            b = std::min(b, bottom);
            if (a <= b)
                m_list.RedrawItems(static_cast<int>(a), static_cast<int>(b));
        };
        redraw(start, end);
        // The old section range is repainted as well, so that marks left over from it are erased.
        redraw(m_lastSectionRow[0], m_lastSectionRow[1]);
    } else {
        RedrawAllRows();
    }
    m_lastSectionRow[0] = start;
    m_lastSectionRow[1] = end;
}

std::int64_t CLoggingView::GetSectionStartSample() {
    ILoggingReference* ref = GetReference();
    return ref ? ref->GetSectionStart() : 0;
}

std::int64_t CLoggingView::GetSectionEndSample() {
    ILoggingReference* ref = GetReference();
    const CLmtrDoc* doc = GetLmtrDoc();
    // Without a reference, the section ends at the file's last sample index (sample count minus
    // one), or at -1 when there is no document either.
    return ref ? ref->GetSectionEnd() : (doc ? static_cast<std::int64_t>(doc->GetHead().m_nSampleCount) - 1 : -1);
}

void CLoggingView::ScrollToRow(std::int64_t row) {
    // The list has no rows, so there is nothing to scroll to.
    if (m_list.GetItemCount() <= 0)
        return;
    // The row is clamped into the list. The scroll distance is the number of rows from the top row
    // times the pixel height of the top item, with 1 used when no height can be read. For example,
    // top row 10, target row 40 and height 18 scroll by 540 pixels.
    row = std::clamp<std::int64_t>(row, 0, m_list.GetItemCount() - 1);
    CRect r;
    const int top = m_list.GetTopIndex();
    int height = 1;
    if (m_list.GetItemRect(top, &r, LVIR_BOUNDS) && r.Height() > 0)
        height = r.Height();
    m_list.Scroll(CSize(0, static_cast<int>((row - top) * height)));
}

void CLoggingView::ScrollToSample(std::int64_t position) {
    // The model turns the sample into a row, so thinning and search or event modes are taken into
    // account.
    ScrollToRow(m_model.SampleToRow(position));
}

LRESULT CLoggingView::OnLoggingScrolled() {
    // The other windows follow the sample of the top row, not the row number.
    if (m_list.GetItemCount() > 0)
        GetAppHost().SyncViews(RowToSample(m_list.GetTopIndex()), -1, -1);
    return 0;
}

void CLoggingView::OnSetFocus(CWnd* pOldWnd) {
    CView::OnSetFocus(pOldWnd);
    CheckReference();
    // Gaining focus checks the reference again, refreshes every tool dialog, then passes keyboard
    // focus on to the list.
    UpdateToolDialogs(kToolUpdateAll);
    if (m_list.IsWindow())
        m_list.SetFocus();
}

// --- commands -----------------------------------------------------------------------------

void CLoggingView::CopyRows() { CopyTextToClipboard(m_list.GetText(1, 0), this); }

void CLoggingView::StepInterval(int newMode, bool fromList) {
    // Choosing the current mode again does nothing, except kModeSpecify chosen from the list or
    // the menu, which runs again.
    if (newMode == m_model.displayMode && !(fromList && newMode == kModeSpecify))
        return;
    // ApplyDisplayMode takes the mode's command ID and gives back the new thin factor. The row
    // count, the column widths and the interval list are then brought in line with it, in that
    // order.
    m_model.thinFactor = ApplyDisplayMode(kFirstModeCommand + static_cast<UINT>(newMode));
    UpdateRowCount();
    ReadColumnWidths();
    SyncIntervalList();
}

void CLoggingView::SyncIntervalList() {
    // The list is no button: the bar's update pass does not reach it, the mode's changes do.
    CLoggingChildFrame* frame = GetLoggingFrame();
    if (!frame)
        return;
    CComboBox& list = frame->GetToolBar().GetIntervalList();
    // The selection is left alone while the list is dropped down or a pick is still pending, so
    // the user's choice is not overwritten. The mode index must also be lower than the list's item
    // count.
    if (list.IsWindow() && !list.GetDroppedState() && !frame->GetToolBar().HasChosenMode() && m_model.displayMode < list.GetCount())
        list.SetCurSel(m_model.displayMode);
}

void CLoggingView::SelectChannels() {
    CChSelectDlg dlg(this);
    // The dialog gets the three shown-flag arrays. If SetChannelFlags fails, no dialog is shown.
    if (!dlg.SetChannelFlags(GetLmtrDoc(), m_model.analogShown.data(), m_model.pulseShown.data(),
                             m_model.logicShown.data()))
        return;
    if (CLoggingChildFrame* frame = GetLoggingFrame()) {
        // The dialog opens below tool button 0. Only OK leads to a relayout of the columns.
        const CRect button = frame->GetToolButtonRect(0);
        dlg.SetPosition(button.left, button.bottom);
    }
    if (dlg.DoModal() == IDOK)
        ReadColumnWidths();
}

void CLoggingView::SetAllShown(bool analog, bool pulse, bool logic, bool shown) {
    // Shown flags are stored as the bytes 1 and 0. Each kind whose argument is true has all of its
    // channels set.
    const BYTE v = shown ? 1 : 0;
    if (analog)
        std::fill(m_model.analogShown.begin(), m_model.analogShown.end(), v);
    if (pulse)
        std::fill(m_model.pulseShown.begin(), m_model.pulseShown.end(), v);
    if (logic)
        std::fill(m_model.logicShown.begin(), m_model.logicShown.end(), v);
    ReadColumnWidths();
}

bool CLoggingView::CanSearchCursor(UINT id) {
    ILoggingReference* ref = GetReference();
    // Searching needs a reference and visible cursor icons, and is off in the search and
    // event-mark modes. In the switch, offsets 0 and 1 (cursors A and B) need that cursor shown,
    // offset 4 needs the search mark shown, and every other offset, including the two section
    // ends, is allowed.
    if (!ref || !m_model.iconShow || m_model.displayMode == kModeSearch || m_model.displayMode == kModeEventMark)
        return false;
    switch (id - ID_SEARCH_CURSOR_A) {
    case 0: return ref->IsTimeCursorShown(0);
    case 1: return ref->IsTimeCursorShown(1);
    case 4: return ref->IsSearchMarkShown();
    default: return true;
    }
}

void CLoggingView::SelectRow(std::int64_t row) {
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    // Index -1 applies the state to every item, so any old selection is cleared before one row is
    // selected and focused.
    m_list.SetItemState(-1, 0, LVIS_SELECTED);
    m_list.SetItemState(static_cast<int>(row), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CLoggingView::SearchCursor(UINT id) {
    // CanSearchCursor has already made sure that a reference exists, so ref below is never null.
    if (!CanSearchCursor(id))
        return;
    ILoggingReference* ref = GetReference();
    std::int64_t target = 0;
    switch (id - ID_SEARCH_CURSOR_A) {
    case 0: target = ref->GetTimeCursor(0); break;
    case 1: target = ref->GetTimeCursor(1); break;
    case 2: target = ref->GetSectionStart(); break;
    case 3: target = ref->GetSectionEnd(); break;
    default: target = ref->GetSearchMark(); break;
    }
    std::int64_t row = 0;
    // The sample becomes a row by its distance from the first sample, divided by the thin factor
    // when rows are thinned. For example, first sample 1000, target 1530 and thin factor 10 give
    // row 53. A target before the first sample goes to row 0.
    if (target >= m_model.GetFirstSample()) {
        row = target - m_model.GetFirstSample();
        if (m_model.thinFactor != 0)
            row /= m_model.thinFactor;
    }
    // With an empty list the row becomes -1, and ScrollToRow and SelectRow then do nothing.
    row = std::min<std::int64_t>(row, m_list.GetItemCount() - 1);
    ScrollToRow(row);
    SelectRow(row);
}

bool CLoggingView::TriggerInRange(UINT id, std::int64_t* position) const {
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!doc)
        return false;
    const CWaveHeadInfo& h = doc->GetHead();
    std::int64_t pos = -1;
    // The start trigger needs a loadable size and the post trigger needs the header switch on;
    // without these, the method returns false and position is left unwritten.
    if (id == ID_TO_START_TRIGGER) {
        if (!h.IsSizeLoadable())
            return false;
        pos = h.m_nTriggerSample;
    } else {
        if (!h.IsHeaderSwitchOn())
            return false;
        pos = CLoggingRowModel::PostTriggerSample(h);
    }
    // The position is written even when it lies outside the list. The result is true only for
    // samples from the model's first sample through its last.
    if (position)
        *position = pos;
    return pos >= m_model.GetFirstSample() && pos <= m_model.GetLastSample();
}

void CLoggingView::TriggerJump(UINT id) {
    std::int64_t pos = 0;
    if (!TriggerInRange(id, &pos))
        return;
    // Same sample-to-row mapping as in SearchCursor. Here only ScrollToRow's own clamping limits
    // the row.
    std::int64_t row = pos - m_model.GetFirstSample();
    if (m_model.thinFactor != 0)
        row /= m_model.thinFactor;
    ScrollToRow(row);
}

int CLoggingView::SelectedSingleRow() const {
    // -1 unless exactly one row is selected; commands that act on a single row use this.
    if (m_list.GetSelectedCount() != 1)
        return -1;
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

void CLoggingView::RefreshCursorDialogs() {
    GetAppHost().RefreshToolDialog(ToolDlgRefresh::CsrRefresh, false);
    GetAppHost().RefreshToolDialog(ToolDlgRefresh::RngUpdateFromView, false);
}

void CLoggingView::MoveCursor(UINT id) {
    ILoggingReference* ref = GetReference();
    const int row = SelectedSingleRow();
    // Moving a cursor needs a reference and exactly one selected row whose sample is valid.
    if (!ref || row < 0 || !m_model.IsRowSampleValid(row))
        return;
    const std::int64_t sample = RowToSample(row);
    // Offsets 0 and 1 move cursor A or B and show it first if it was hidden. Offset 2 moves the
    // section start and keeps the end. Any higher offset moves the section end and keeps the
    // start.
    switch (id - ID_MOVE_CURSOR_A) {
    case 0:
    case 1: {
        const int which = static_cast<int>(id - ID_MOVE_CURSOR_A);
        if (!ref->IsTimeCursorShown(which))
            ref->ShowTimeCursor(which, true);
        ref->SetTimeCursor(which, sample);
        break;
    }
    case 2: ref->SetSectionRange(sample, ref->GetSectionEnd()); break;
    default: ref->SetSectionRange(ref->GetSectionStart(), sample); break;
    }
    // The reference window then jumps to the sample, and the list and the cursor dialogs are
    // refreshed to match.
    ref->JumpTo(sample, 0);
    UpdateSectionRows();
    RedrawAllRows();
    RefreshCursorDialogs();
}

void CLoggingView::OnRowDoubleClick(int row) {
    ILoggingReference* ref = GetReference();
    if (!ref || row < 0 || !m_model.IsRowSampleValid(row))
        return;
    // A double click on a valid row makes the reference window jump to that row's sample.
    ref->JumpTo(RowToSample(row), 2);
}

void CLoggingView::ChooseFont() {
    if (!ChooseFontDlg(m_logFont, this, 0))
        return;
    // Owner drawing is turned off while the new font is set, then back on. The font is saved to
    // the profile only when the dialog was confirmed.
    m_list.SetOwnerDraw(false);
    SetListFont();
    m_list.SetOwnerDraw(true);
    WriteProfileLogFont(kLoggingSection, kKeyFont, m_logFont);
}

void CLoggingView::EqualColumnWidths() {
    const int n = m_list.GetColumnCount();
    // Needs at least three columns and a column 1 wider than 30 pixels. Column 1's width is then
    // copied to every later column, with redrawing suspended during the loop.
    if (n <= 2 || m_list.GetColumnWidth(1) <= 30)
        return;
    const int width = m_list.GetColumnWidth(1);
    m_list.SetRedraw(FALSE);
    for (int c = 2; c < n; ++c)
        m_list.SetColumnWidth(c, width);
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
}

// --- context menu ---------------------------------------------------------------------------

void CLoggingView::OnContextMenu(CWnd*, CPoint screenPt) {
    // (-1, -1) is the point Windows passes when the menu is opened from the keyboard.
    if (screenPt.x == -1 && screenPt.y == -1) {
        // From the keyboard: just inside the view.
        screenPt = CPoint(5, 5);
        ClientToScreen(&screenPt);
    }
    // The high bit of GetKeyState means the key is down. Ctrl without Shift opens the cell-copy
    // menu instead of the main one.
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_SHIFT) & 0x8000);
    ShowContextMenu(screenPt, ctrl);
}

// Checks the current notation, mode and format, relabels every mode item for the data kind, and
// grays the commands that cannot run now. All these states belong to the loaded menu itself.
void CLoggingView::PrepareContextMenu(CMenu* popup) {
    ILoggingReference* ref = GetReference();
    popup->CheckMenuItem(ID_TIME_DATE + static_cast<UINT>(m_model.timeNotation), MF_BYCOMMAND | MF_CHECKED);
    popup->CheckMenuItem(ID_MODE_FIRST + static_cast<UINT>(m_model.displayMode), MF_BYCOMMAND | MF_CHECKED);
    for (int mode = 0; mode < kModeCount; ++mode)
        popup->ModifyMenu(ID_MODE_FIRST + static_cast<UINT>(mode), MF_BYCOMMAND | MF_STRING,
                          ID_MODE_FIRST + static_cast<UINT>(mode), ModeLabel(m_model.dataKind, mode, true));
    // Deleting this item shifts the positions of the items after it. kMoveCursorPosition counts
    // positions after the deletion, so this must come before the graying by position below.
    popup->DeleteMenu(ID_SHOW_CURSORS, MF_BYCOMMAND);
    popup->CheckMenuItem(ID_FORMAT_FIRST + static_cast<UINT>(m_model.valueFormat), MF_BYCOMMAND | MF_CHECKED);
    if (!ref || SelectedSingleRow() < 0)
        popup->EnableMenuItem(kMoveCursorPosition, MF_BYPOSITION | MF_GRAYED);
    // The four items from cursor A through the section end need a reference, unthinned rows and
    // shown icons. Cursors A and B additionally need that cursor shown.
    for (UINT id = ID_SEARCH_CURSOR_A; id <= ID_SEARCH_CURSOR_A + 3; ++id) {
        bool on = ref && m_model.thinFactor == 0 && m_model.iconShow;
        if (on && id - ID_SEARCH_CURSOR_A < 2)
            on = ref->IsTimeCursorShown(static_cast<int>(id - ID_SEARCH_CURSOR_A));
        if (!on)
            popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    }
    if (!CanSearchCursor(ID_SEARCH_MARK))
        popup->EnableMenuItem(ID_SEARCH_MARK, MF_BYCOMMAND | MF_GRAYED);
    for (UINT id : {ID_TO_START_TRIGGER, ID_TO_POST_TRIGGER})
        if (!TriggerInRange(id, nullptr))
            popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
}

void CLoggingView::ShowContextMenu(CPoint screenPt, bool ctrl) {
    CMenu menu;
    if (!menu.LoadMenu(IDR_LOGGING_MENU))
        return;
    CMenu* popup = nullptr;
    if (ctrl) {
        popup = FindPopup(menu, "_INFO_CELL_COPY");
        LVHITTESTINFO hit;
        hit.pt = screenPt;
        m_list.ScreenToClient(&hit.pt);
        // m_hitCell is reset on every Ctrl menu, so ID_COPY_CELL never copies a cell from an
        // earlier click. A hit stores (column, row).
        m_hitCell = CPoint(-1, -1);
        if (m_list.SubItemHitTest(&hit) >= 0 && hit.iItem >= 0)
            m_hitCell = CPoint(hit.iSubItem, hit.iItem);
        if (popup && (m_hitCell.x == -1 || m_hitCell.y == -1))
            popup->EnableMenuItem(ID_COPY_CELL, MF_BYCOMMAND | MF_GRAYED);
    } else {
        popup = FindPopup(menu, "_LOGGING_");
        if (popup)
            PrepareContextMenu(popup);
    }
    if (!popup)
        return;
    // The states set above are the menu's; no update handler runs over them.
    const UINT chosen = static_cast<UINT>(
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screenPt.x, screenPt.y, nullptr));
    // The chosen ID is sent as WM_COMMAND, so it reaches the handlers mapped in MapCommands. 0
    // means the menu was dismissed.
    if (chosen)
        SendMessage(WM_COMMAND, chosen, 0);
}
