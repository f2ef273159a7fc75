#pragma once
// The tagged sections inside the information chunks of the chunked family (code 9). A
// section head is 16 bytes when its tag begins with 'S' (16-bit length and payload offset
// at 12 and 14) and 32 bytes otherwise (32-bit length and payload offset at 12 and 16).
// Lengths include the head and any children; steps round them up to 16. All numbers are
// little-endian.
//
// Every function here is bounded by the area it is given: a walk stops at the end of its
// area or parent, never loops on a zero length, and a payload field is returned only when
// it lies wholly inside its section.
#include <cstddef>
#include <cstdint>

#include "platform/base/Types.h"

// Rounded step from a section to the next one; 0 when the head does not fit in the area.
std::uint64_t LwbbSectionStep(const BYTE* section, const BYTE* areaEnd);
// The section's own length as its head states it (not rounded).
std::uint32_t LwbbSectionLength(const BYTE* section);

// Walks the chain that starts at first (the first section of a chunk, chunk + 32, or the
// first child of a section). The chain's limit is the 32-bit value at byte 12 of first,
// cut to the area. A tag shorter than 8 characters matches its prefix, so "SX__SYS" finds
// the blank-padded "SX__SYS ". Null when absent.
const BYTE* FindLwbbSection(const BYTE* first, const BYTE* areaEnd, const char* tag, int index,
                            int subIndex);
// The same among the children of parent, bounded by the parent's own extent.
const BYTE* FindLwbbChild(const BYTE* parent, const BYTE* areaEnd, const char* tag, int index,
                          int subIndex);
// The first child of a section: byte 16 of a short head, byte 32 of a long one.
const BYTE* LwbbFirstChild(const BYTE* section);

// Pointer to n bytes at payload offset `offset` of the section, or null when they do not
// lie inside the section and the area.
const BYTE* LwbbPayloadField(const BYTE* section, const BYTE* areaEnd, std::uint32_t offset,
                             std::uint32_t n);

// A value written as a signed 32-bit mantissa and a signed 8-bit power of ten at payload
// offset `offset`; `fallback` when the field is outside the section.
double LwbbScaledValue(const BYTE* section, const BYTE* areaEnd, std::uint32_t offset,
                       double fallback);

// The data block chain of a data chunk: blocks headed "LXIIWBLK" with an "SX__BLKP" child at
// byte 32. Returns the block whose 16-bit id (bytes 8-9) equals blockId once the counter
// (starting at startCount) is above 0; null at a missing head, a zero step or the area end.
const BYTE* FindLwbbDataBlock(const BYTE* first, std::uint16_t blockId, const BYTE* areaStart,
                              std::size_t areaSize, int startCount);
