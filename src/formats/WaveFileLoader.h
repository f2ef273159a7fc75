#pragma once
// Entry points of loading a waveform header outside an archive: the load sequence of
// CWaveHeadInfo::Serialize (reset, recognise and place the blocks, then the family's
// text and binary parsers) over any byte source. The document serialises through its
// archive; tests, the fuzz target and the batch tools load from memory or a path.
#include <cstddef>

class CWaveHeadInfo;
class CHeaderSource;

// Runs the whole load; the record's m_bLoaded tells the result and m_nLoadErrorId the
// message of a refusal (20100 or 20101).
bool LoadWaveHeader(CWaveHeadInfo& rec, CHeaderSource& src);
bool LoadWaveHeaderFromMemory(CWaveHeadInfo& rec, const void* data, std::size_t size,
                              const char* path = "");
bool LoadWaveHeaderFromPath(CWaveHeadInfo& rec, const char* path);

// Returns the reader-filled members that Reset does not know to their start values.
void ResetLoadExtras(CWaveHeadInfo& rec);

// String ids of the refusals.
constexpr unsigned kIdsFileOpenFailed = 20100;
constexpr unsigned kIdsNotWaveFile = 20101;

// The text-export header lines are written by the export layer above: it installs its
// writer here, and CWaveHeadInfo::WriteTextHeader calls it (nothing without one).
class CArchive;
using TextHeaderWriter = void (*)(CWaveHeadInfo& rec, CArchive& ar);
TextHeaderWriter SetTextHeaderWriter(TextHeaderWriter writer);
