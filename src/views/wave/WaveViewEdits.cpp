// CWaveView: the view's own in-place edits. The title edit (double click on the title), the
// time-axis label edit (double click on the label) and the scale value edit of a gauge end
// (double click in a gauge's top or bottom division) are confirmed by Enter, by a press
// anywhere in the view or by a resize, and dropped by Esc.
#include <algorithm>
#include <cmath>

#include "common/NumberFormat.h"
#include "document/LmtrDoc.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/CEdit.h"
#include "views/wave/WaveView.h"

namespace {
// Control id of the time-axis label edit child; kLabelLimit is the character limit passed to
// SetLimitText.
constexpr UINT kLabelEditId = 20006;
constexpr int kLabelLimit = 20;
}  // namespace

// Lets a unique_ptr own an edit before it is handed to m_labelEdit, so an early return in
// BeginTimeAxisLabelEdit still frees it.
void CWaveView::EditDeleter::operator()(CEdit* edit) const { delete edit; }

// Acts only on Enter or Esc key-downs and returns true when it used the key. Only the first open
// edit is served, in the order title, label, then scale value.
bool CWaveView::PreTranslateInPlaceEdit(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return false;
    if (GetCommentEdit() && GetSelectedComment()) return false;  // the comment edit comes first
    const bool enter = msg->wParam == VK_RETURN, esc = msg->wParam == VK_ESCAPE;
    if (!enter && !esc) return false;
    if (GetTitleEdit()) {
        if (enter) CommitTitleEdit();
        else CancelTitleEdit();
        return true;
    }
    if (m_labelEdit) {
        if (enter) CommitTimeAxisLabelEdit();
        else EndInPlaceEdit(false);
        return true;
    }
    if (GetValueEdit()) {
        if (enter) {
            CommitScaleValueEdit();
        } else {
            CancelValueEdit();
            // Cancelling also forgets the gauge end recorded by OnGaugeDblClick, so no later
            // commit can apply to it.
            m_scaleEdit = ScaleEdit{};
        }
        return true;
    }
    return false;
}

void CWaveView::CommitTitleEdit() {
    if (!GetTitleEdit()) return;
    CString text;
    // The text is read before CancelTitleEdit closes the edit, and it is applied only after the
    // edit is gone.
    ApplyTitleEdit(text);
    CancelTitleEdit();
    ApplyTitleText(text);
}

// ---- time-axis label ----------------------------------------------------------------------

bool CWaveView::BeginTimeAxisLabelEdit() {
    CLmtrDoc* doc = GetLmtrDoc();
    // Starts only for time type 2, with no label edit already open, the view not busy, and both a
    // document and a window present.
    if (m_labelEdit || m_style.timeType != 2 || IsBusy() || !doc || !GetSafeHwnd()) return false;
    if (m_timeLabelHit.IsRectEmpty()) return false;
    // If Create fails, the return deletes the CEdit through EditDeleter.
    std::unique_ptr<CEdit, EditDeleter> edit(new CEdit);
    if (!edit->Create(WS_CHILD | WS_VISIBLE | ES_CENTER | ES_AUTOHSCROLL, m_timeLabelHit, this, kLabelEditId))
        return false;
    edit->SetWindowText(doc->GetHead(0).GetTimeAxisLabel());
    edit->SetLimitText(kLabelLimit);
    // The previous font is deleted first so the object can be created again. If creation fails,
    // the edit keeps its default font.
    m_labelFont.DeleteObject();
    if (m_labelFont.CreateFontIndirect(&m_style.timeFont)) edit->SetFont(&m_labelFont);
    edit->SetFocus();
    // Ownership moves only after setup has succeeded. A non-null m_labelEdit is what the other
    // methods test for an open label edit.
    m_labelEdit = std::move(edit);
    return true;
}

void CWaveView::CommitTimeAxisLabelEdit() {
    if (!m_labelEdit) return;
    // The label lives in head 0 of the document, so every pane shows it and every pane is redrawn.
    if (CLmtrDoc* doc = GetLmtrDoc()) doc->GetHead(0).SetTimeAxisLabel(m_labelEdit->GetWindowText());
    EndInPlaceEdit(true);
}

void CWaveView::EndInPlaceEdit(bool redraw) {
    if (m_labelEdit) {
        // The window is destroyed before the object is released.
        m_labelEdit->DestroyWindow();
        m_labelEdit.reset();
    }
    if (!redraw) return;
    DrawParts(kPartTimeAxis, kPartTimeAxis);
    for (CWaveView* v : SiblingPanes()) v->DrawParts(kPartTimeAxis, kPartTimeAxis);
}

// ---- scale value of a gauge end --------------------------------------------------------------

void CWaveView::OnGaugeDblClick(const HitInfo& hit) {
    // A negative key state means the key is held, so the double click is ignored when Shift and
    // Ctrl are both down.
    if (s_keyState(VK_SHIFT) < 0 && s_keyState(VK_CONTROL) < 0) return;
    if (hit.zone != 1 && hit.zone != 2) return;
    if (hit.index < 0 || hit.index >= kMaxGraphs || hit.graph < 0 || hit.graph >= 16) return;
    // DrawGauges fills these slots with -1 for none, or the channel in the low 16 bits plus
    // 0x20000 for pulse. For example, pulse channel 5 is stored as 0x20005, and key & 0xFFFF gives
    // 5.
    const int key = m_gaugeKeys[hit.index][hit.graph];
    if (key < 0) return;
    const int kind = key >= 0x20000 ? kPlsKind : kAnaKind;
    const int index = kind == kPlsKind ? FindPlsItem(0, key & 0xFFFF) : FindAnaItem(0, key & 0xFFFF);
    const DisplayItem* it = index >= 0 ? GetItem(kind, GetCurrentSheet(), index) : nullptr;
    if (!it || it->scaleMode == 0) return;
    const CRect gauge = m_layout.gauge[static_cast<std::size_t>(hit.index)];
    const CRect graph = m_layout.graph[static_cast<std::size_t>(hit.index)];
    const bool multi = m_style.gageType == 3 || m_style.gageType == 4;
    const int column = multi ? std::max(1, m_style.gageMultiWidth) : std::max(1, gauge.Width());
    // With lfHeight -12 the edit is 12 + 4 = 16 high; it is never less than 8.
    const int textHeight = std::max(8, static_cast<int>(std::abs(m_style.gageFont.lfHeight)) + 4);
    const int left = gauge.left + 5 - (multi ? column * hit.graph : 0);
    const int top = hit.zone == 1 ? graph.top : graph.bottom - textHeight;
    const CString text = FormatSiFixed(hit.zone == 1 ? it->upper : it->lower, false, true, 6);
    // The edit is at least 60 wide, and the target is recorded only once the edit exists.
    if (!BeginValueEdit(left, top, left + std::max(60, column - 5), top + textHeight, text)) return;
    m_scaleEdit = ScaleEdit{kind, index, hit.zone};
}

void CWaveView::CommitScaleValueEdit() {
    double value = 0.0;
    // The edit is closed and the target cleared whether or not a number was read.
    const bool read = ApplyValueEdit(&value);
    CancelValueEdit();
    if (read) ApplyScaleValueEdit(value);
    m_scaleEdit = ScaleEdit{};
}

bool CWaveView::ApplyScaleValueEdit(double value) {
    const int kind = m_scaleEdit.kind, index = m_scaleEdit.index, sheet = GetCurrentSheet();
    // Kind and index come from stored state, so they are checked again against the current sheet.
    if ((kind != kAnaKind && kind != kPlsKind) || index < 0 || index >= GetItemCount(kind, sheet)) return false;
    DisplayItem* it = GetItem(kind, sheet, index);
    // A text that is no number leaves the scale as it was.
    if (!it || it->scaleMode == 0 || !std::isfinite(value)) return false;
    double upper = it->upper, lower = it->lower;
    (m_scaleEdit.zone == 1 ? upper : lower) = value;
    // With upper 10, lower 0 and the bottom set to 15, the ends become 15 and 10.
    if (upper < lower) std::swap(upper, lower);
    // Equal ends would give the channel no span to draw in.
    if ((upper == it->upper && lower == it->lower) || upper == lower) return false;
    it->upper = upper;
    it->lower = lower;
    CalcItemMagPos(index, kind);
    BuildTraceScales();
    DrawParts(0x236, 0x236);
    UpdateToolDialogs(0);
    const int unit = static_cast<int>(it->unit), ch = static_cast<int>(it->channel);
    for (CWaveView* v : SiblingPanes()) {
        // Sibling panes get the style by unit and channel, not by this pane's index, then rebuild
        // and redraw the same parts.
        CopyChannelStyleToPane(v, kind, unit, ch);
        v->BuildTraceScales();
        v->DrawParts(0x236, 0x236);
    }
    return true;
}

// ---- a resize closes what is open -------------------------------------------------------------

void CWaveView::CloseInPlaceEditsOnSize() {
    // The commits return at once when their edit is closed. The value edit is tested here because
    // CommitScaleValueEdit has no such guard.
    CommitTitleEdit();
    CommitTimeAxisLabelEdit();
    if (GetValueEdit()) CommitScaleValueEdit();
    if (GetCommentEdit()) {
        // The comment text goes to the selected comment before the edit is destroyed.
        if (GetSelectedComment()) ApplyEditText(GetSelectedComment());
        DestroyInPlaceEdit();
    }
    for (int i = 0; i < 5; ++i) HideResizeTracker(i);
}

// On destroy every edit is dropped, never committed, before the base class runs.
void CWaveView::OnDestroy() {
    DeleteOffscreen();
    CancelTitleEdit();
    EndInPlaceEdit(false);
    CancelValueEdit();
    m_scaleEdit = ScaleEdit{};
    DestroyInPlaceEdit();
    SelectComment(nullptr);
    DeleteAllComments();
    CWaveBaseView::OnDestroy();
}
