// CWaveView: the wheel and the keys. Scrolling input that would pass an end is clamped;
// without an active time scroll bar the keys and the plain wheel do nothing.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/controls/CColorMenu.h"
#include "common/controls/CTabCtrlEx.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/MouseCursor.h"
#include "views/base/WaveComment.h"
#include "views/base/ColourMenuTable.h"
#include "views/wave/WaveView.h"

using namespace lm::wave;

namespace {
// Id of the timer that the left-button wheel starts at 100 ms.
constexpr UINT_PTR kAutoScrollTimer = 1005;
// One line step is this many pixels, turned into samples by the zoom step.
constexpr int kLinePixels = 100;
}  // namespace

// With zoom step n = 3, d = 2, a line moves 100 * 3 / 2 = 150 samples; a page moves one screen
// width in samples. Codes other than the six handled return without moving.
void CWaveView::ScrollLines(int code) {
    if (!IsTimeScrollActive()) return;
    const ZoomStep z = m_zoom.At(m_timeMag);
    // Both parts are kept at least 1, so a line step never divides by zero.
    const std::int64_t n = std::max(1, z.n), d = std::max(1, z.d);
    const std::int64_t page = ScreenWidthInSamples();
    std::int64_t pos = m_scroll;
    switch (code) {
    case SB_LINELEFT: pos -= kLinePixels * n / d; break;
    case SB_LINERIGHT: pos += kLinePixels * n / d; break;
    case SB_PAGELEFT: pos -= page; break;
    case SB_PAGERIGHT: pos += page; break;
    case SB_LEFT: pos = 0; break;
    case SB_RIGHT: pos = GetDisplayCount() - 1; break;
    default: return;
    }
    // The display range bounds the move (SetTimeScrollPos clamps and rounds to the zoom step).
    const std::int64_t old = m_scroll;
    SetTimeScrollPos(pos, -1, 0);
    // FollowScroll runs only when the clamped position really moved, so a press at an end does
    // nothing more.
    if (m_scroll != old) FollowScroll();
}

// delta <= 0 counts as down. Only the Ctrl, Shift and mouse-button bits are compared, and only
// three cases act: none of them, Ctrl alone, and the left button alone. The base handler always
// runs afterwards.
BOOL CWaveView::OnMouseWheel(UINT flags, short delta, CPoint pt) {
    const bool down = delta <= 0;
    const UINT keys = flags & (MK_CONTROL | MK_SHIFT | MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
    if (keys == 0) {
        if (!m_autoScroll) ScrollLines(down ? SB_LINERIGHT : SB_LINELEFT);
        else if (IsTimeScrollActive()) m_autoSpeed = std::clamp(m_autoSpeed + (down ? 1 : -1), 0, 13);
    } else if (keys == MK_CONTROL) {
        if (!m_autoScroll) {
            // The sample under the first graph's centre, relative to dataStart, is passed as the
            // point to keep while zooming.
            const std::int64_t keep = PointToSample(m_layout.graph[0].CenterPoint().x) - m_marks.dataStart;
            StepTimeZoom(!down, keep, true);
        }
    } else if (keys == MK_LBUTTON) {
        if (IsTimeScrollActive()) {
            m_autoScroll = true;
            // The left button starts auto-scroll at speed 9 when turned down and 4 when turned up.
            m_autoSpeed = down ? 9 : 4;
            if (GetSafeHwnd()) SetTimer(kAutoScrollTimer, 100);
        }
    }
    return CWaveBaseView::OnMouseWheel(flags, delta, pt);
}

void CWaveView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    switch (nChar) {
    case VK_ESCAPE:
        // The first shown resize tracker goes; with none the operation mode ends.
        for (int i = 0; i < 5; ++i)
            if (m_resize[i].shown) {
                HideResizeTracker(i);
                // Returns after the base call, so the base sees the key once and the operation
                // mode stays.
                return CWaveBaseView::OnKeyDown(nChar, nRepCnt, nFlags);
            }
        if (m_operationMode == 5) {
            if (GetSelectedComment() && GetCommentEdit()) ApplyEditText(GetSelectedComment());
            DestroyInPlaceEdit();
            // The comment tracker goes with the mode.
            CRect tracker;
            m_commentTracker.GetTrueRect(&tracker);
            if (GetSafeHwnd()) InvalidateRect(&tracker, TRUE);
        }
        // Every Escape that hides no tracker ends here in mode 16, in comment mode or not.
        m_operationMode = 16;
        m_commentSubKind = 0;
        break;
    case VK_PRIOR: ScrollLines(SB_PAGELEFT); break;
    case VK_NEXT: ScrollLines(SB_PAGERIGHT); break;
    case VK_END: ScrollLines(SB_RIGHT); break;
    case VK_HOME: ScrollLines(SB_LEFT); break;
    case VK_LEFT: ScrollLines(SB_LINELEFT); break;
    case VK_RIGHT: ScrollLines(SB_LINERIGHT); break;
    case VK_DELETE:
        // Delete acts only in comment mode with a selected comment, and the selection is cleared
        // after the delete.
        if (m_operationMode == 5 && GetSelectedComment()) {
            DeleteComment(GetSelectedComment());
            SelectComment(nullptr);
        }
        break;
    default: break;
    }
    CWaveBaseView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CWaveView::OnContextMenu(CWnd* pWnd, CPoint screenPt) {
    CPoint client = screenPt;
    // A menu key sends (-1, -1); the menu then opens at client point (5, 5).
    if (screenPt.x == -1 && screenPt.y == -1) {
        // From the keyboard: at the top-left corner of the client area.
        client = CPoint(5, 5);
        screenPt = client;
        ClientToScreen(&screenPt);
    } else {
        ScreenToClient(&client);
    }
    HitInfo hit;
    HitTestPart(client, &hit);
    // The hit part and the client point are kept for the menu's commands.
    m_contextPart = hit.kind;
    m_contextPoint = client;
    // A negative key state is taken as held.
    const bool ctrl = s_keyState(VK_CONTROL) < 0, shift = s_keyState(VK_SHIFT) < 0;
    const bool left = s_keyState(VK_LBUTTON) < 0;
    UINT menuId = 62;
    std::vector<int> path;
    // Ctrl and Shift together open a menu only away from every part (kind -1), at submenu 17.
    if (ctrl && shift) {
        if (hit.kind == -1) path = {17};
    } else if (!ctrl && !shift && !left) {
        // The first step is the hit kind plus 1; kind 2, sub 6, index 1 gives the path {3, 8}.
        path = {hit.kind + 1};
        switch (hit.kind) {
        case 2:
            switch (hit.sub) {
            case 1:
            case 9: path.push_back(1); break;
            case 2:
            case 3: path.push_back(2); break;
            case 4: path.push_back(4), m_contextMarker[0] = 4, m_contextMarker[1] = 0; break;
            case 5: path.push_back(5), m_contextMarker[0] = 5, m_contextMarker[1] = 0; break;
            case 6: path.push_back(hit.index ? 8 : 7); break;
            case 10: path.push_back(6), m_contextMarker[0] = 10, m_contextMarker[1] = hit.index; break;
            case 40:
                path.push_back(3);
                m_contextMarker[0] = 40, m_contextMarker[1] = hit.index;
                m_marks.selectedEvent = hit.index;
                break;
            default: path.push_back(0); break;
            }
            break;
        case 3: path.push_back(hit.sub == 7 ? (hit.index ? 2 : 1) : (hit.sub == 8 ? 3 : 0)); break;
        // A gauge (kind 5) only records the gauge index, clamped to 0..graphs - 1; the path stays
        // {6}.
        case 5: m_contextGauge = std::clamp(hit.index, 0, std::max(0, GetGraphCount() - 1)); break;
        case 6: path.push_back(0); break;
        case 8:
            // Kind 8 gives {9, hit.graph == 1, hit.index != 0}.
            path.push_back(hit.graph == 1 ? 1 : 0);
            path.push_back(hit.index ? 1 : 0);
            break;
        case 11:
            // The comment under the pointer becomes the selected one.
            if (WaveComment* c = GetComment(hit.index); c && c != GetSelectedComment()) {
                if (GetSelectedComment() && GetCommentEdit()) ApplyEditText(GetSelectedComment());
                DestroyInPlaceEdit();
                CRect old;
                m_commentTracker.GetTrueRect(&old);
                if (GetSafeHwnd()) InvalidateRect(&old, TRUE);
                SelectComment(c);
            }
            break;
        case 12: path.push_back(1); break;
        default: break;
        }
    } else {
        // Here at least one of Ctrl, Shift or the left button is held, but not Ctrl and Shift
        // together.
        if (hit.kind == 0 && shift) path = {19};
        else if (hit.kind == 4 && shift) path = {20};
        else if (hit.kind == 1 || hit.kind == 5 || hit.kind == 9) {
            int kind = -1, index = -1;
            if (hit.kind == 1 && hit.index >= 0) {
                kind = hit.sub == 0 ? kAnaKind : (hit.sub == 2 ? kPlsKind : kLogKind);
                index = hit.index;
            } else if (hit.kind == 5 && m_style.gageType != 0 && hit.index >= 0 && hit.index < kMaxGraphs &&
                       hit.graph >= 0 && hit.graph < 16) {
                const int key = m_gaugeKeys[hit.index][hit.graph];
                // A gauge key of -1 means no channel; a non-zero high half means a pulse item, and
                // the low half is the item index.
                if (key >= 0) kind = (key >> 16) & 0xFFFF ? kPlsKind : kAnaKind, index = key & 0xFFFF;
            } else if (hit.kind == 9 && hit.sub == 0) {
                RemarkRowChannel(hit.index, &kind, &index);
            }
            // An unusable channel clears the context channel and shows no menu.
            if (kind < 0 || index < 0 || index >= GetItemCount(kind, GetCurrentSheet())) {
                m_contextChannel[0] = m_contextChannel[1] = -1;
                return;
            }
            m_contextChannel[0] = kind;
            m_contextChannel[1] = index;
            if (ctrl) {
                // Ctrl: the colour swatches; a choice sends 33519 + its index.
                CColorMenu colours(kColourMenuFirstId, kColourMenuTable, kColourMenuCount);
                CWnd* target = AfxGetMainWnd() ? AfxGetMainWnd() : this;
                colours.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPt.x, screenPt.y, target);
                return;
            }
            menuId = 276;
            // Menu 276 has submenu 0 for analog, 1 for pulse and 2 for logic items.
            path = {kind == kAnaKind ? 0 : (kind == kPlsKind ? 1 : 2)};
        }
    }
    if (path.empty()) return;
    CMenu menu;
    if (!menu.LoadMenu(menuId)) return;
    CMenu* popup = &menu;
    // Each step takes a submenu; any missing step shows nothing.
    for (int i : path) {
        popup = popup->GetSubMenu(i);
        if (!popup) return;
    }
    // Commands go to the main window when there is one, else to this view.
    CWnd* target = AfxGetMainWnd() ? AfxGetMainWnd() : this;
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPt.x, screenPt.y, target);
    (void)pWnd;
}

// ---- messages the view maps itself ---------------------------------------------------------

namespace {
// The view's pointers: while a drag runs, the drag's own (by drag mode; 0 none) ...
constexpr UINT kDragPointer[12] = {386, 239, 240, 387, 0, 0, 0, 243, 0, 391, 392, 393};
// ... else by the part under the pointer and the operation mode.
constexpr UINT kPointerCursorA = 237, kPointerCursorAShift = 241;
constexpr UINT kPointerCursorB = 239, kPointerCursorBShift = 242;
constexpr UINT kPointerSectionStart = 240, kPointerSectionEnd = 387, kPointerEventMark = 388;
constexpr UINT kPointerZoom = 396, kPointerPan = 243;
constexpr UINT kPointerComment = 235, kPointerArrowComment = 236;
constexpr UINT kPointerVerticalLine = 394, kPointerHorizontalLine = 395;
}  // namespace

// A running drag with a shape of its own wins, then the comment mode; otherwise part 8 picks a
// line pointer by hit.graph, and part 0 picks one by operation mode, with Shift forms for cursors
// A and B. 0 leaves the class pointer.
UINT CWaveView::PointerShapeAt(CPoint pt) const {
    if (m_dragMode >= 0 && m_dragMode < 12 && kDragPointer[m_dragMode]) return kDragPointer[m_dragMode];
    if (m_operationMode == 5) return m_commentSubKind == 0x10000 ? kPointerArrowComment : kPointerComment;
    HitInfo hit;
    switch (HitTestPart(pt, &hit)) {
    case 8: return hit.graph == 0 ? kPointerVerticalLine : kPointerHorizontalLine;
    case 0: {
        const bool shift = s_keyState(VK_SHIFT) < 0;
        switch (m_operationMode) {
        case 0: return shift ? kPointerCursorAShift : kPointerCursorA;
        case 1: return shift ? kPointerCursorBShift : kPointerCursorB;
        case 2: return kPointerSectionStart;
        case 3: return kPointerSectionEnd;
        case 4: return kPointerEventMark;
        case 6: return kPointerZoom;
        case 7: return kPointerPan;
        default: return 0;
        }
    }
    default: return 0;
    }
}

// ---- the sheet tab ----------------------------------------------------------------------------

namespace {
constexpr UINT kSheetTabId = 20002;
constexpr UINT kFirstSheetCommand = 32893;  // "Waveform Group > S1"
}  // namespace

void CWaveView::TabDeleter::operator()(CTabCtrlEx* tab) const { delete tab; }

// The tab is made on the first call once the window exists, labelled S1 to S<kSheetCount>. A
// failed Create frees it and returns null, so the next call tries again.
CTabCtrlEx* CWaveView::EnsureSheetTab() {
    if (!m_sheetTab && GetSafeHwnd()) {
        std::unique_ptr<CTabCtrlEx, TabDeleter> tab(new CTabCtrlEx);
        if (!tab->Create(WS_CHILD | WS_VISIBLE | TCS_BOTTOM, CRect(0, 0, 0, 0), this, kSheetTabId))
            return nullptr;
        for (int i = 0; i < kSheetCount; ++i) {
            CString text;
            text.Format("S%d", i + 1);
            tab->InsertItem(i, text);
        }
        m_sheetTab = std::move(tab);
    }
    return m_sheetTab.get();
}

int CWaveView::SheetTabHeight() {
    CTabCtrlEx* tab = EnsureSheetTab();
    CRect item;
    // The height of the first tab; 0 with no tab or no item rectangle.
    return tab && tab->GetItemRect(0, &item) ? std::max(0, item.Height()) : 0;
}

void CWaveView::PlaceSheetTab() {
    CTabCtrlEx* tab = EnsureSheetTab();
    if (!tab)
        return;
    // A row of its own along the bottom, as wide as the view: the room left of the graphs
    // holds one tab. The corner stays free for the splitter's column box.
    CRect client;
    GetClientRect(&client);
    const int h = SheetTabHeight();
    // A 800-pixel-wide client with a 17-pixel bar gives 800 - 2 - 17 = 781 pixels, placed from x =
    // 1 and one pixel above the bottom.
    const int width = client.Width() - 2 - CScrollBar::HorzBarHeight();
    // Placed without a repaint; the selection is then matched to the current sheet.
    tab->MoveWindow(1, client.bottom - 1 - h, std::max(0, width), h, FALSE);
    SyncSheetTab();
}

void CWaveView::SyncSheetTab() {
    // Set only when it differs, so no needless change is made.
    if (m_sheetTab && m_sheetTab->GetCurSel() != GetCurrentSheet()) m_sheetTab->SetCurSel(GetCurrentSheet());
}

void CWaveView::MapViewMessages() {
    // The view base's Resize commands of the remark list and the title show this view's
    // trackers, which a press on their part then drags (the base's own are not used here).
    MapCommand(33078, [this] { ShowResizeTracker(0); });
    MapCommand(33716, [this] { ShowResizeTracker(4); });
    MapNotify(TCN_SELCHANGE, kSheetTabId, [this](NMHDR*, LRESULT* result) {
        // An out-of-range sheet or the current one sends no command.
        const int sheet = m_sheetTab ? m_sheetTab->GetCurSel() : -1;
        if (sheet >= 0 && sheet < kSheetCount && sheet != GetCurrentSheet())
            OnCmdMsg(kFirstSheetCommand + static_cast<UINT>(sheet), CN_COMMAND, nullptr);
        SyncSheetTab();  // a switch that did not happen puts the tab back
        if (result) *result = 0;
    });
    MapMessage(WM_SETCURSOR, [this](WPARAM, LPARAM lParam) -> LRESULT {
        const DWORD at = GetMessagePos();
        // The packed screen point is split into halves and read as signed shorts, so negative
        // coordinates stay negative.
        CPoint pt(static_cast<short>(at & 0xFFFF), static_cast<short>((at >> 16) & 0xFFFF));
        ScreenToClient(&pt);
        // Trackers first: the selected comment's in the comment mode, then the shown resize
        // trackers in their order.
        if (m_dragMode == 16) {
            if (m_operationMode == 5 && GetSelectedComment() && SetTrackerCursor(m_commentTracker, pt)) return TRUE;
            for (const ResizeTracker& r : m_resize)
                if (r.shown && SetTrackerCursor(r.tracker, pt)) return TRUE;
        }
        // Outside the client area the message is left to default handling.
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) != HTCLIENT) return FALSE;
        const UINT id = PointerShapeAt(pt);
        HCURSOR shape = id ? LoadCursorResource(id) : nullptr;
        if (!shape) return FALSE;  // the class's arrow
        SetCursor(shape);
        return TRUE;
    });
}
