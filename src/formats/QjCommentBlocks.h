#pragma once
// Where the QJ families keep the comments a user edited on the instrument. Code 14 writes
// them into blocks of their own beside the plain text fields: the title into
// "HOF5915_03", channel comments into the "HOVA"/"HOVW" settings blocks, the comments of
// the bits of logic channels 0 to 3 into "HOVL5915_02". Code 15 writes UTF-16 texts into
// the second channel and logic blocks. The block placement marks which of them a file
// carries and the comment readers read them; both use these positions, so they agree.
#include "platform/base/Types.h"

namespace qjcomments {

// Code 14 title: "F" slot and byte offset of the text.
constexpr const char* kTitleTag = "HOF5915_03";
constexpr int kTitleSlot = 2;
constexpr int kTitleOffset = 16;
// Width of the code-14 comment texts (the instrument's one-byte codes, NUL-terminated).
constexpr int kTextWidth = 40;

// Code 14: the "V" slot, exact tag and text offset of analog channel ch's own comment
// block. False for channels that have none (GPS channels, channels past the slot table).
bool AnalogCommentBlock(int ch, int& slot, const char*& tag, int& offset);
// Code 14: the same for logic bit b (4 x logic channel + bit; logic channels 0 to 3).
bool LogicCommentBlock(int bit, int& slot, const char*& tag, int& offset);

// Code 15: byte offsets of the UTF-16 texts in the second channel block and, per bit,
// in the second logic block (four texts of 96 bytes after the block's three leading fields).
constexpr int kWideChannelOffset = 36;
constexpr int kWideChannelEnd = 156; // the UTF-16 scaling unit follows
constexpr int kWideLogicOffset = 36;
constexpr int kWideLogicStride = 96;
// Longest converted text.
constexpr int kWideMaxBytes = 159;

} // namespace qjcomments
