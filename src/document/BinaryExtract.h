#pragma once
// The binary sub-range extract: a new waveform file of the source's family (data-format
// codes 1, 2 and 11) holding only the samples first..last, its header blocks copied with
// the sample counts and positions rewritten and the samples copied byte for byte. The
// result opens like the source. UI thread.
#include <cstdint>

#include "platform/base/CString.h"

class CFile;
class CWaveHeadInfo;

// True for the codes that have an extract.
bool CanExtractBinary(const CWaveHeadInfo& head);
// Writes the extract into `out`, open for writing at its start; a file error (also a short
// read of the source) propagates as CFileException. `cancelled` is set when the user
// cancelled or the work must end (MustEnd): either way the cut-off extract is not kept. The
// caller closes `out`.
void WriteBinaryExtract(const CWaveHeadInfo& head, const CString& sourcePath, CFile& out, std::uint64_t first,
                        std::uint64_t last, bool& cancelled);
