#pragma once
// The texts of the open dialog's information panel: what a waveform file holds, read from
// its first 1024 bytes alone (the file is not opened as a document). Each instrument
// family lays its header out differently; the model name at offset 24 (or the leading
// "TAVRO5286") picks the family. Every text stops at the end of the 1024 bytes.
#include <cstddef>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

struct FileInfoTexts {
    static constexpr std::size_t kBytes = 1024;
    CString title, machine, function, shot, dataNum, timeDiv, sampling, triggerDate, triggerTime;
    CString line1, line2, line3;
    // The cleared panel: every field "---", the title and the channel lines empty.
    void Clear();
};

// Fills `out` from the first bytes of a file. False (and the cleared panel) for fewer than
// 1024 bytes or a file of no known family.
bool BuildFileInfoTexts(const BYTE* data, std::size_t size, FileInfoTexts& out);
// Reads the first 1024 bytes of the file at `path` (shared, read only) and builds the
// texts; an unreadable file gives the cleared panel.
bool ReadFileInfoTexts(const CString& path, FileInfoTexts& out);

// The 16 bits of `mask` from bit 15 (number 1) down to bit 0 (number 16), each run of set
// bits written as "Z1", "Z1,Z2" or "Z1-Z4" with the given letter, the first run led by a
// blank and the others by a comma. A mask of 0 gives an empty text.
CString FormatBitRanges(unsigned mask, char letter);
