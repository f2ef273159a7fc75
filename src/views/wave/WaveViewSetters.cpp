// CWaveView: the channel display setters that tool dialogs, the frame and the commands call:
// visibility, colour, byte option, ratio and offset, logic position and scale mode.
#include <algorithm>

#include "document/ui/ToolDialogBroadcast.h"
#include "platform/base/Document.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"

namespace {
// The logic channels of probe p: 4p .. 4p + 3; on a code-14 file from probe 4 on the 16
// channels of its word (as SetLogicGraph moves them).
std::pair<int, int> ProbeRange(int dataFormat, int probe) {
    // Example: on a code-14 file probe 5 gives (5 / 4) x 16 = 16, so channels 16..31. Probes 4 to
    // 7 all share that word, and probe 8 gives 32..47.
    if (dataFormat == 14 && probe >= 4) return {(probe / 4) * 16, 16};
    // Example: probe 2 gives channels 8..11.
    return {4 * probe, 4};
}
}  // namespace

// Fails when the index is outside the current sheet's items or has no item, so a -1 from FindItem
// gives false. With redraw, logic items repaint a different part set from analog and pulse items,
// and the tool dialogs are refreshed.
bool CWaveView::ShowChannelAt(int kind, int index, bool shown, bool redraw) {
    DisplayItem* it = GetItem(kind, GetCurrentSheet(), index);
    if (!it || index < 0 || index >= GetItemCount(kind, GetCurrentSheet())) return false;
    it->shown = shown ? 1 : 0;
    if (redraw) {
        if (kind == kLogKind) DrawParts(0x606, 0x406);
        else DrawParts(0x626, 0x426);
        UpdateToolDialogs(1);
    }
    return true;
}

bool CWaveView::ShowChannel(int kind, int unit, int ch, bool shown, bool redraw) {
    return ShowChannelAt(kind, FindItem(kind, unit, ch), shown, redraw);
}

// Sync sends the colour to each sibling pane by unit and channel key, with sync off so the
// siblings do not send it on again.
void CWaveView::SetChannelColorAt(int kind, int index, COLORREF colour, bool sync) {
    if (index < 0 || index >= GetItemCount(kind, GetCurrentSheet())) return;
    DisplayItem* it = GetItem(kind, GetCurrentSheet(), index);
    if (!it) return;
    it->colour = colour;
    if (!sync) return;
    for (CWaveView* v : SiblingPanes()) v->SetChannelColor(kind, static_cast<int>(it->unit), static_cast<int>(it->channel), colour, false);
}

// When the key is not on this sheet, the siblings still get the colour if sync is set.
void CWaveView::SetChannelColor(int kind, int unit, int ch, COLORREF colour, bool sync) {
    const int n = FindItem(kind, unit, ch);
    if (n >= 0) {
        SetChannelColorAt(kind, n, colour, false);
    }
    if (sync)
        for (CWaveView* v : SiblingPanes()) v->SetChannelColor(kind, unit, ch, colour, false);
}

// An index out of range, or a missing item, reads as 1.
int CWaveView::GetAnalogItemFlag(int i) const {
    const DisplayItem* it = i >= 0 && i < GetAnaItemCount() ? GetItem(kAnaKind, GetCurrentSheet(), i) : nullptr;
    return it ? it->flag2 : 1;
}

// The flag is stored as a BYTE, so only its low byte is kept.
void CWaveView::SetAnalogItemFlag(int i, int flag) {
    if (i < 0 || i >= GetAnaItemCount()) return;
    if (DisplayItem* it = GetItem(kAnaKind, GetCurrentSheet(), i)) it->flag2 = static_cast<BYTE>(flag);
}

int CWaveView::GetPulseItemFlag(int i) const {
    const DisplayItem* it = i >= 0 && i < GetPlsItemCount() ? GetItem(kPlsKind, GetCurrentSheet(), i) : nullptr;
    return it ? it->flag2 : 1;
}

void CWaveView::SetPulseItemFlag(int i, int flag) {
    if (i < 0 || i >= GetPlsItemCount()) return;
    if (DisplayItem* it = GetItem(kPlsKind, GetCurrentSheet(), i)) it->flag2 = static_cast<BYTE>(flag);
}

// Both panes look up the same unit and channel on their own current sheet. Nothing happens when
// either side lacks the key or both resolve to the same item.
void CWaveView::CopyChannelStyleToPane(CWaveView* pane, int kind, int unit, int ch) const {
    const int from = FindItem(kind, unit, ch), to = pane ? pane->FindItem(kind, unit, ch) : -1;
    if (from < 0 || to < 0) return;
    const DisplayItem* s = GetItem(kind, GetCurrentSheet(), from);
    DisplayItem* d = pane->GetItem(kind, pane->GetCurrentSheet(), to);
    if (!s || !d || s == d) return;
    d->shown = s->shown;
    d->flag2 = s->flag2;
    d->colour = s->colour;
    d->width = s->width;
    d->graph = s->graph;
    std::copy(std::begin(s->layoutGraphs), std::end(s->layoutGraphs), std::begin(d->layoutGraphs));
    d->magnification = s->magnification;
    d->offset = s->offset;
    d->invert = s->invert;
    d->scaleMode = s->scaleMode;
    d->upper = s->upper;
    d->lower = s->lower;
    d->magDerived = s->magDerived;
    d->offsetDerived = s->offsetDerived;
    d->magIndex = s->magIndex;
    d->position = s->position;
}

namespace {
// Ratio (offset false) or offset of an analog or pulse item; true when the key is on the sheet.
bool StoreScale(CWaveView& v, int kind, int unit, int ch, double value, bool offset) {
    // Any kind other than analog is looked up as pulse.
    const int n = kind == kAnaKind ? v.FindAnaItem(unit, ch) : v.FindPlsItem(unit, ch);
    DisplayItem* it = n >= 0 ? v.GetItem(kind, v.GetCurrentSheet(), n) : nullptr;
    if (!it) return false;
    (offset ? it->offset : it->magnification) = value;
    return true;
}
}  // namespace

// Only the ratio is written here, but with sync each sibling gets the channel's whole style
// copied. Nothing reaches the siblings when the key is not on this sheet.
void CWaveView::SetAnalogStyle(int unit, int ch, double ratio, bool sync) {
    if (!StoreScale(*this, kAnaKind, unit, ch, ratio, false) || !sync) return;
    for (CWaveView* v : SiblingPanes()) CopyChannelStyleToPane(v, kAnaKind, unit, ch);
}

void CWaveView::SetPulseStyle(int unit, int ch, double ratio, bool sync) {
    if (!StoreScale(*this, kPlsKind, unit, ch, ratio, false) || !sync) return;
    for (CWaveView* v : SiblingPanes()) CopyChannelStyleToPane(v, kPlsKind, unit, ch);
}

// Same as SetAnalogStyle, but writes the offset.
void CWaveView::SetAnalogStyle2(int unit, int ch, double offset, bool sync) {
    if (!StoreScale(*this, kAnaKind, unit, ch, offset, true) || !sync) return;
    for (CWaveView* v : SiblingPanes()) CopyChannelStyleToPane(v, kAnaKind, unit, ch);
}

void CWaveView::SetPulseStyle2(int unit, int ch, double offset, bool sync) {
    if (!StoreScale(*this, kPlsKind, unit, ch, offset, true) || !sync) return;
    for (CWaveView* v : SiblingPanes()) CopyChannelStyleToPane(v, kPlsKind, unit, ch);
}

// An index out of range, or a missing item, reads as 0.
int CWaveView::GetLogicGraphAt(int index) const {
    if (index < 0 || index >= GetLogItemCount()) return 0;
    const DisplayItem* it = GetItem(kLogKind, GetCurrentSheet(), index);
    return it ? it->graph : 0;
}

int CWaveView::GetLogicPosAt(int index) const {
    if (index < 0 || index >= GetLogItemCount()) return 0;
    const DisplayItem* it = GetItem(kLogKind, GetCurrentSheet(), index);
    return it ? it->position : 0;
}

// A probe reads the position of its first channel. Example: probe 2 reads channel 8.
int CWaveView::GetLogicPos(int unit, int probe) const {
    if (probe < 0) return 0;
    return GetLogicPosAt(FindLogItem(unit, ProbeRange(m_dataFormat, probe).first));
}

// Every channel of the probe's range that has an item on the current sheet gets the value, and
// absent channels are skipped. Example: code-14 probe 4 sets up to 16 items.
void CWaveView::SetLogicPos(int unit, int probe, int value) {
    if (probe < 0) return;
    const auto [first, count] = ProbeRange(m_dataFormat, probe);
    for (int ch = first; ch < first + count; ++ch) {
        const int n = FindLogItem(unit, ch);
        if (n < 0) continue;
        if (DisplayItem* it = GetItem(kLogKind, GetCurrentSheet(), n)) it->position = value;
    }
}

// Only modes 0 and 1 are taken. The same mode is ignored unless forced. The mode goes to every
// analog and pulse item of the current sheet only; logic items keep theirs.
void CWaveView::SetScaleMode(int mode, bool redraw, bool force) {
    if (mode < 0 || mode >= 2 || (mode == m_scaleMode && !force)) return;
    m_scaleMode = mode;
    for (int kind : {kAnaKind, kPlsKind})
        for (int i = 0; i < GetItemCount(kind, GetCurrentSheet()); ++i)
            if (DisplayItem* it = GetItem(kind, GetCurrentSheet(), i)) it->scaleMode = mode;
    if (redraw) DrawParts(0x202, 0x002);
}

namespace {
// The view's marks again from the header; the selection survives unless `clear`.
void ReloadMarks(CWaveView& v, bool clear, bool redraw) {
    // The selection is read before LoadEventMarks rebuilds the list. It falls to -1 when cleared
    // or when it no longer fits; example: selection 5 with 3 marks left becomes -1.
    const int selected = v.Marks().selectedEvent;
    v.LoadEventMarks();
    const int count = static_cast<int>(v.Marks().eventMarks.size());
    v.Marks().selectedEvent = clear || selected >= count ? -1 : selected;
    if (redraw) v.DrawParts(kPartUpperMarkers, kPartUpperMarkers);
}
}  // namespace

// This view, and on request the frame's other pane, drop their selection only on a redraw that is
// not an insertion. With allViews, every other wave view of the document reloads and redraws. It
// loses its selection only on a non-insertion where its selected index equals id.
void CWaveView::UpdateEventMarks(bool inserted, int id, bool redraw, bool otherPane, bool allViews) {
    ReloadMarks(*this, redraw && !inserted, redraw);
    CWaveView* other = nullptr;
    if (otherPane)
        if (auto* frame = dynamic_cast<CWaveChildFrame*>(GetParentFrame()))
            if ((other = frame->GetOtherWaveView(this))) ReloadMarks(*other, redraw && !inserted, redraw);
    if (!allViews || !GetDocument()) return;
    CDocument* doc = GetDocument();
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
        auto* v = dynamic_cast<CWaveView*>(doc->GetNextView(pos));
        if (!v || v == this || v == other) continue;
        ReloadMarks(*v, !inserted && v->Marks().selectedEvent == id, true);
    }
}

// Siblings get sync false, so the type is not passed on again.
void CWaveView::SetRemarkType(int type, bool redraw, bool sync) {
    m_style.remarkType = type;
    if (redraw) DrawParts(kPartRemark, kPartRemark);
    if (sync)
        for (CWaveView* v : SiblingPanes()) v->SetRemarkType(type, redraw, false);
}
