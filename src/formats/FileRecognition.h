#pragma once
// Recognition of a waveform file by its first 512-byte block: which family's reader
// takes it, or that it is refused. The answer depends on the leading identifier only;
// the model text of a block-header file decides its DataFormatCode later.
#include <cstddef>

#include "platform/base/Types.h"

enum class FileFamily {
    Unknown,      // refused
    BlockHeader,  // "HW"/"HF": the instruments' block-header families
    Header2048,   // "TAVRO5286": one 2048-byte header
    Combined,     // "TPW" and a NUL: the system's own combined file
    Sibling,      // "TLW"/"TLS": the sibling application's files, refused with code 5
};

FileFamily RecognizeFirstBlock(const BYTE* block, std::size_t size);

// The block's tag: the text of field 0 up to its NUL (at most 12 characters).
bool TagEquals(const BYTE* block, const char* tag);
bool TagStartsWith(const BYTE* block, const char* prefix);
