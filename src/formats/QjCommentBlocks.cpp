#include "formats/QjCommentBlocks.h"

namespace qjcomments {
namespace {
constexpr int kColumns = 15;
constexpr int kRows = 32;

bool Slot(int row, int column, int& slot) {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return false;
    slot = row * kColumns + column;
    return true;
}
} // namespace

bool AnalogCommentBlock(int ch, int& slot, const char*& tag, int& offset) {
    if (ch >= 0 && ch < 240) {
        // "HOVA5915_01" of unit ch / 15, channel ch % 15: row = channel, column = unit.
        tag = "HOVA5915_01";
        offset = 32;
        return Slot(ch % 15, ch / 15, slot);
    }
    if (ch >= 256 && ch < 264) {
        // "HOVW5915_01" of waveform-calculation pair (ch - 256) / 2, item (ch - 256) % 2.
        tag = "HOVW5915_01";
        offset = 32;
        return Slot(ch - 256, 10, slot);
    }
    if (ch >= 264 && ch < 272) {
        tag = "HOVW5915_03";
        offset = 128;
        return Slot(ch - 264, 11, slot);
    }
    return false;
}

bool LogicCommentBlock(int bit, int& slot, const char*& tag, int& offset) {
    if (bit < 0 || bit >= 16)
        return false;
    // "HOVL5915_02" of logic channel bit / 4 and bit bit % 4: row 16 + bit, column 5.
    tag = "HOVL5915_02";
    offset = 32;
    return Slot(16 + bit, 5, slot);
}

} // namespace qjcomments
