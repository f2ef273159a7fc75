/*
 * Shortens a label to a cell by measuring growing prefixes with the given width function and
 * appending "..." to the longest prefix that fits.
 */
#include "common/controls/TextFit.h"

#include <string>

CString FitTextToWidth(const TextWidthFunc& measure, const char* text, int width, int margin) {
    std::string_view t = text ? std::string_view(text) : std::string_view();
    if (measure(t) + margin <= width)
        return CString(t);
    static constexpr std::string_view kEllipsis = "...";
    // avail can be negative when the cell is narrower than "..." itself.
    const int avail = width - margin - measure(kEllipsis);

    // Character boundaries, so a double-byte pair is kept or dropped whole.
    size_t keep = 0;
    size_t i = 0;
    bool first = true;
    while (i < t.size()) {
        size_t len = IsSjisLeadByte(static_cast<unsigned char>(t[i])) && i + 1 < t.size() ? 2 : 1;
        // A single-byte first character is kept without measuring; with 10 pixels per byte, width
        // 60 and margin 0, "abcdefgh" gives "abc...".
        if (first) {
            first = false;
            if (len == 2 && measure(t.substr(0, 2)) > avail)
                break; // a wide first character that does not fit: "..." alone
            keep = i + len;
            i += len;
            continue;
        }
        // Each prefix is measured whole rather than summed by character, so kerning and pair
        // widths count as they are drawn.
        if (measure(t.substr(0, i + len)) > avail)
            break;
        keep = i + len;
        i += len;
    }
    std::string out(t.substr(0, keep));
    out += kEllipsis;
    return CString(std::move(out));
}
