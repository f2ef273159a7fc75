#include "header/UnitEscapes.h"

#include <algorithm>
#include <climits>

#include "platform/base/MbcsText.h"

namespace lm::header {

const UnitEscape* FindUnitEscape(unsigned lead, unsigned mark) {
    for (const UnitEscape& e : kUnitEscapes)
        if (lead == static_cast<unsigned char>(e.lead) &&
            mark == static_cast<unsigned char>(e.mark))
            return &e;
    return nullptr;
}

const UnitEscape* FindUnitEscapeOfSymbol(unsigned wide) {
    for (const UnitEscape& e : kUnitEscapes)
        if (wide == e.wide)
            return &e;
    return nullptr;
}

const UnitEscape* FindUnitEscapeOfCode(unsigned code) {
    if (code == 20)
        code = 21;
    for (const UnitEscape& e : kUnitEscapes)
        if (e.code >= 0 && code == static_cast<unsigned>(e.code))
            return &e;
    return nullptr;
}

CString Utf16LeUnitToMbcs(const BYTE* bytes, std::size_t byteCount, int maxBytes) {
    if (!bytes || maxBytes <= 0)
        return CString();
    const auto limit = static_cast<std::size_t>(maxBytes);
    // Every character gives at least one byte and takes at most two units, so units past
    // twice the limit cannot show.
    const std::size_t units = std::min(byteCount / 2, 2 * limit + 2);
    CString out;
    std::size_t runStart = 0;
    // Converts the units [runStart, end) that hold no symbol; false when they did not
    // fit whole, which ends the text.
    const auto flushRun = [&](std::size_t end) {
        if (end == runStart)
            return true;
        const BYTE* p = bytes + 2 * runStart;
        const std::size_t n = 2 * (end - runStart);
        const int room = maxBytes - out.GetLength();
        // Each unit gives at most two bytes: this limit never cuts.
        const CString whole =
            Utf16LeToMbcs(p, n, static_cast<int>(std::min<std::size_t>(n + 1, INT_MAX)));
        if (whole.GetLength() <= room) {
            out += whole;
            return true;
        }
        out += Utf16LeToMbcs(p, n, room);
        return false;
    };
    std::size_t i = 0;
    for (; i < units; ++i) {
        const unsigned u = bytes[2 * i] | static_cast<unsigned>(bytes[2 * i + 1]) << 8;
        if (u == 0)
            break;
        const UnitEscape* e = FindUnitEscapeOfSymbol(u);
        if (!e)
            continue;
        if (!flushRun(i) || out.GetLength() + 2 > maxBytes)
            return out;
        out += e->lead;
        out += e->mark;
        runStart = i + 1;
    }
    flushRun(i);
    return out;
}

} // namespace lm::header
