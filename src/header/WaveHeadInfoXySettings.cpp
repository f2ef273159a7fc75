// The X-Y view's values in the settings record (the wave-view block of a settings file or
// template). Where they lie:
//   screens[1]: flag 1 when the gauges are stored; sub[0] the Y gauge, sub[1] the X gauge,
//   sub[2] the second Y gauge, each flags[0] shown, words[0..3] type, count, width, height;
//   w0 the number style, b0 the unit flag, w1 the text colour, w2 the line colour.
//   viewValues[0]: the cursor mode + 1 (0: no X-Y cursors stored).
//   viewValues[2]: bit 31 set when the marker flags are stored, bits 0 to 2 the flags.
//   cursors[8 + axis x 6 + mode x 2 + cursor]: flag shown, a position, b trace.
// The time-axis view keeps its own values in screens[0] and cursors 0 to 4.
#include <algorithm>
#include <memory>

#include "header/WaveHeadInfo.h"

namespace {

constexpr int kXyScreen = 1;
constexpr int kXyCursorBase = 8;

int CursorIndex(int axis, int mode, int cursor) {
    return kXyCursorBase + std::clamp(axis, 0, 1) * 6 + std::clamp(mode, 0, 2) * 2 + std::clamp(cursor, 0, 1);
}

WaveViewSettings& Record(CWaveHeadInfo& head) {
    if (!head.m_pSettings) head.m_pSettings = std::make_unique<WaveSettingValues>();
    return head.m_pSettings->view;
}

}  // namespace

bool CWaveHeadInfo::GetXyGaugeSettings(XyGaugeRecord& out) const {
    if (!m_pSettings || !m_pSettings->view.screens[kXyScreen].flag) return false;
    const WaveViewScreenValues& s = m_pSettings->view.screens[kXyScreen];
    for (int k = 0; k < 3; ++k) {
        const auto& sub = s.sub[k];
        XyGaugeRecord::Gauge& g = out.gauges[k];
        g.shown = sub.flags[0] != 0;
        // Stored words are unsigned: anything past the int range reads as out of range.
        auto word = [&](int i) { return static_cast<int>(std::min<DWORD>(sub.words[i], 0x7FFFFFFFu)); };
        g.type = word(0);
        g.count = word(1);
        g.width = word(2);
        g.height = word(3);
    }
    out.numStyle = static_cast<int>(std::min<DWORD>(s.w0, 0x7FFFFFFFu));
    out.numUnit = s.b0 != 0;
    out.textColour = s.w1 & 0xFFFFFF;
    out.lineColour = s.w2 & 0xFFFFFF;
    return true;
}

void CWaveHeadInfo::SetXyGaugeSettings(const XyGaugeRecord& in) {
    WaveViewScreenValues& s = Record(*this).screens[kXyScreen];
    s.flag = 1;
    for (int k = 0; k < 3; ++k) {
        const XyGaugeRecord::Gauge& g = in.gauges[k];
        auto& sub = s.sub[k];
        sub.flags[0] = g.shown ? 1 : 0;
        sub.words[0] = static_cast<DWORD>(std::max(0, g.type));
        sub.words[1] = static_cast<DWORD>(std::max(0, g.count));
        sub.words[2] = static_cast<DWORD>(std::max(0, g.width));
        sub.words[3] = static_cast<DWORD>(std::max(0, g.height));
    }
    s.w0 = static_cast<DWORD>(std::max(0, in.numStyle));
    s.b0 = in.numUnit ? 1 : 0;
    s.w1 = in.textColour & 0xFFFFFF;
    s.w2 = in.lineColour & 0xFFFFFF;
}

int CWaveHeadInfo::GetXyCursorMode() const {
    if (!m_pSettings) return -1;
    const DWORD v = m_pSettings->view.viewValues[0];
    return v == 0 || v > 0x7FFFFFFFu ? -1 : static_cast<int>(v - 1);
}

void CWaveHeadInfo::SetXyCursorMode(int mode) {
    Record(*this).viewValues[0] = static_cast<DWORD>(std::clamp(mode, 0, 0x7FFFFFFE)) + 1;
}

int CWaveHeadInfo::GetXyMarkerFlags() const {
    if (!m_pSettings || !(m_pSettings->view.viewValues[2] & 0x80000000u)) return -1;
    return static_cast<int>(m_pSettings->view.viewValues[2] & 7u);
}

void CWaveHeadInfo::SetXyMarkerFlags(int flags) {
    Record(*this).viewValues[2] = 0x80000000u | (static_cast<DWORD>(flags) & 7u);
}

CWaveHeadInfo::XyCursorRecord CWaveHeadInfo::GetXyCursor(int axis, int mode, int cursor) const {
    XyCursorRecord c;
    if (!m_pSettings) return c;
    const auto& e = m_pSettings->view.cursors[CursorIndex(axis, mode, cursor)];
    c.shown = e.flag != 0;
    c.position = static_cast<std::int32_t>(e.a);
    c.trace = static_cast<std::int32_t>(e.b);
    return c;
}

void CWaveHeadInfo::SetXyCursor(int axis, int mode, int cursor, const XyCursorRecord& c) {
    auto& e = Record(*this).cursors[CursorIndex(axis, mode, cursor)];
    e.flag = c.shown ? 1 : 0;
    e.a = static_cast<DWORD>(c.position);
    e.b = static_cast<DWORD>(c.trace);
}

// The graph part: graphs[i] b0 shown, w[0] X kind, w[1] Y kind, w[2] style, w[3] X unit,
// w[4] Y unit, w[5] X channel, w[6] Y channel, bytes the panel per division, w7 the sheet,
// b1 the line width, w8 the colour; viewValues[1] the count + 1 (0: no X-Y graphs stored).
int CWaveHeadInfo::GetXyGraphRecordCount() const {
    if (!m_pSettings) return -1;
    const DWORD v = m_pSettings->view.viewValues[1];
    return v == 0 ? -1 : static_cast<int>(std::min<DWORD>(v - 1, 16));
}

bool CWaveHeadInfo::GetXyGraphRecord(int i, XyGraphRecord& out) const {
    if (i < 0 || i >= GetXyGraphRecordCount()) return false;
    const WaveViewGraphValues& g = m_pSettings->view.graphs[i];
    auto word = [](DWORD w) { return static_cast<int>(std::min<DWORD>(w, 0x7FFFFFFFu)); };
    out.shown = g.b0 != 0;
    out.xKind = g.w[0] ? 1 : 0;
    out.yKind = g.w[1] ? 1 : 0;
    out.style = word(g.w[2]);
    out.xChannel = word(g.w[5]);
    out.yChannel = word(g.w[6]);
    std::copy(std::begin(g.bytes), std::end(g.bytes), out.panels);
    out.sheet = word(g.w7);
    out.width = g.b1;
    out.colour = g.w8 & 0xFFFFFF;
    return true;
}

void CWaveHeadInfo::SetXyGraphRecords(const XyGraphRecord* records, int count) {
    WaveViewSettings& v = Record(*this);
    count = records ? std::clamp(count, 0, 16) : 0;
    for (int i = 0; i < 16; ++i) {
        WaveViewGraphValues& g = v.graphs[i];
        g = WaveViewGraphValues{};
        if (i >= count) continue;
        const XyGraphRecord& r = records[i];
        g.b0 = r.shown ? 1 : 0;
        g.w[0] = r.xKind ? 1 : 0;
        g.w[1] = r.yKind ? 1 : 0;
        g.w[2] = static_cast<DWORD>(std::max(0, r.style));
        g.w[5] = static_cast<DWORD>(std::max(0, r.xChannel));
        g.w[6] = static_cast<DWORD>(std::max(0, r.yChannel));
        std::copy(std::begin(r.panels), std::end(r.panels), g.bytes);
        g.w7 = static_cast<DWORD>(std::max(0, r.sheet));
        g.b1 = static_cast<BYTE>(std::clamp(r.width, 0, 255));
        g.w8 = r.colour & 0xFFFFFF;
    }
    v.viewValues[1] = static_cast<DWORD>(count) + 1;
}
