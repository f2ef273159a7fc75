/*
 * Sorts a first block into a family by its leading bytes, refusing a null block or one under 512
 * bytes; it also compares block tags either exactly up to a NUL or by prefix.
 */
#include "formats/FileRecognition.h"

#include <cstring>

FileFamily RecognizeFirstBlock(const BYTE* b, std::size_t size) {
    if (!b || size < 512) return FileFamily::Unknown;
    if ((b[0] == 'H' && b[1] == 'W') || (b[0] == 'H' && b[1] == 'F')) return FileFamily::BlockHeader;
    if (std::memcmp(b, "TAVRO5286", 9) == 0) return FileFamily::Header2048;
    if (std::memcmp(b, "TPW", 4) == 0) return FileFamily::Combined;  // the NUL included
    if (std::memcmp(b, "TLW", 3) == 0 || std::memcmp(b, "TLS", 3) == 0) return FileFamily::Sibling;
    return FileFamily::Unknown;
}

bool TagEquals(const BYTE* block, const char* tag) {
    const std::size_t n = std::strlen(tag);
    // A tag of 12 or more characters fills the whole field, so no NUL after it is checked.
    if (n >= 12) return std::memcmp(block, tag, n) == 0;
    return std::memcmp(block, tag, n) == 0 && block[n] == 0;
}

bool TagStartsWith(const BYTE* block, const char* prefix) {
    return std::memcmp(block, prefix, std::strlen(prefix)) == 0;
}
