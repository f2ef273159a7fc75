#pragma once
// The contents directory and chunk heads of the chunked family (code 9). The directory is
// kept in up to four "HM" header blocks: 20 entries of 24 bytes follow each block's 12-byte
// tag field, so entry n lies at byte 12 + 24 * (n mod 20) of page n / 20. An entry holds an
// 8-character chunk name and four groups of hexadecimal digits (index, sub-index, a number
// and the chunk's file offset). Sections inside the chunks are walked by
// header/LwbbSections.h, which the header record's accessors use as well.
#include <cstdint>

#include "platform/base/Types.h"

constexpr int kLwbbDirectoryEntries = 80;

// Reads directory entry `entry` from the pages (each 512 bytes, null when absent). The name
// buffer is cleared to its size and receives at most 8 characters. False for a missing
// page, an entry number outside 0..79 or an empty name (which ends the directory).
bool ParseSectionDirectory(const BYTE* const pages[4], int entry, char* name, int nameSize,
                           int& index, int& subIndex, int& number, std::uint32_t& fileOffset);

// Reads a chunk head (long form: 32-bit length at 12 and payload offset at 16) or a short
// section head (16-bit values at 12 and 14). The length is rounded up to a multiple of 16,
// the payload offset is not. False for a null head, an empty tag or a first byte of 128
// and above. The tag buffer receives at most 8 characters and a NUL.
bool Retrieve5813ChunkInfo(bool longHead, const BYTE* head, char* tag, int tagSize, int& index,
                           int& subIndex, int& status, std::uint32_t& length,
                           std::uint32_t& payloadOffset);
