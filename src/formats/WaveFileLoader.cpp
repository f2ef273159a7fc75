/*
 * Reads a waveform file's header through a header source and fills the header record from it.
 * LoadWaveHeader resets the record and calls LoadFileHeaderFrom, which recognizes the first
 * 512-byte block and hands it to the loader of its family: block-header, combined or 2048-byte.
 * After that, LoadWaveHeader runs the text and binary analysis and stores the path and the clamped
 * file length. Each loader copies the first block into its own buffer, sets the family, function
 * and channel counts, and reads the rest of the header. On failure m_nLoadErrorId holds the string
 * to report.
 */
#include "formats/WaveFileLoader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "common/ByteOrder.h"
#include "formats/BlockPlacement.h"
#include "formats/FileRecognition.h"
#include "formats/HeaderSource.h"
#include "formats/LwbbChunks.h"
#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"

namespace {
// Header blocks are read in units of this size.
constexpr int kBlock = 512;

// Rounds up to the next multiple of 16: 33 becomes 48, and 48 stays 48.
std::uint32_t RoundUp16(std::uint32_t v) { return (v + 15u) & ~15u; }

void ShowNotWaveFile(const CString& path) {
    CString text = LoadStringResource(kIdsNotWaveFile);
    text += "\n\n";
    text += path;
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
} // namespace

// Clears the load results listed here, so a new load starts without values of the previous file.
// The magnification ratio, its divisor and the record time ratio start at 1 rather than 0.
void ResetLoadExtras(CWaveHeadInfo& r) {
    r.m_nLoadErrorId = 0;
    r.m_bLoadErrorShown = false;
    r.m_nStoredAnalog = r.m_nStoredAnalog2 = r.m_nStoredLogic = 0;
    r.m_nSampleRecordSize = r.m_nSampleRecordSize2 = 0;
    std::fill(std::begin(r.m_nAnalogOrder), std::end(r.m_nAnalogOrder), 0u);
    std::fill(std::begin(r.m_nLogicOrder), std::end(r.m_nLogicOrder), 0u);
    r.m_nSampleCount = 0;
    r.m_bExternalSampling = 0;
    r.m_strTitleComment.Empty();
    r.m_Trigger = TriggerSettings{};
    for (auto& x : r.m_XyDisplay) x = XyGraphDisplay{};
    for (auto& x : r.m_AnalogExtra) x = AnalogLoadExtra{};
    for (auto& x : r.m_LogicExtra) x = LogicLoadExtra{};
    r.m_nUsedAnalogCount = r.m_nUsedAnalogCount2 = r.m_nUsedCalcCount = 0;
    r.m_nUsedPulseCount = r.m_nUsedLogicCount = 0;
    r.m_nHeaderValue8 = r.m_nHeaderValue8b = r.m_nHeaderNumber = 0;
    r.m_nTriggerSample = 0;
    std::fill(std::begin(r.m_nStreamOrder), std::end(r.m_nStreamOrder), 0);
    r.m_nStreamOrderCount = 0;
    std::fill(std::begin(r.m_nPulseStreamOrder), std::end(r.m_nPulseStreamOrder), 0);
    r.m_nPulseStreamOrderCount = 0;
    std::fill(std::begin(r.m_nPulseSetting), std::end(r.m_nPulseSetting), 0);
    for (int i = 0; i < 4; ++i) {
        r.m_nLwbbAxisValueA[i] = r.m_nLwbbAxisValueA2[i] = 0;
        r.m_nLwbbAxisItems[i] = 0;
    }
    r.m_nLwbbAxisAnalogCount[0] = r.m_nLwbbAxisAnalogCount[1] = 0;
    r.m_nLwbbAxisLogicBits[0] = r.m_nLwbbAxisLogicBits[1] = 0;
    r.m_bLwbbLayoutRead = 0;
    r.m_nSectionSampleCount = 0;
    r.m_nMagnification = r.m_nMagnificationDivisor = 1;
    r.m_nRecordTimeRatio = 1;
    r.m_nSheetValue = 0;
    r.m_nEBlockCount = 0;
}

// Walks the chunk directory of the chunked family: copies the information chunks and
// finds the axis data of the data chunk. False when no axis data was found or when a
// chunk is malformed (length 0, past the end of the file).
static bool WalkChunkDirectory(CWaveHeadInfo& r, CHeaderSource& src) {
    const std::uint64_t fileLength = src.GetLength();
    bool found = false;
    DWORD axisCount[4];
    for (int k = 0; k < 4; ++k) {
        r.m_nLwbbAxisDataPos[k] = -1;
        r.m_bLwbbAxisData[k] = 0;
        // The maximum marks an axis with no data, so the std::min at the end leaves m_nDataCount
        // untouched for that axis.
        axisCount[k] = std::numeric_limits<DWORD>::max();
    }
    const BYTE* pages[4];
    // Each directory page is a present M block, holding 20 entries; entries on an absent page are
    // skipped.
    for (int p = 0; p < 4; ++p) pages[p] = r.m_bMBlock[p] ? r.m_MBlock[p].data() : nullptr;
    for (int i = 0; i < kLwbbDirectoryEntries; ++i) {
        if (!pages[i / 20]) continue;
        char name[9];
        int index = 0, subIndex = 0, number = 0;
        std::uint32_t pos = 0;
        // The first entry that does not parse ends the walk, and what was found up to then still
        // counts.
        if (!ParseSectionDirectory(pages, i, name, sizeof name, index, subIndex, number, pos)) break;
        BYTE head[32];
        if (std::strcmp(name, "LWBBWINF") == 0) {
            if (!src.Seek(pos) || !src.ReadExact(head, sizeof head)) return false;
            // The chunk length at byte 12 of its head, rounded up to 16: a stored 100 becomes 112.
            const std::uint32_t length = RoundUp16(GetLE32(head + 12));
            const int chunkIndex = head[8];
            // A zero length or a chunk that ends past the file (beyond the rounding of its
            // last 16 bytes) is a damaged file.
            if (length < 32 || pos + static_cast<std::uint64_t>(length) > fileLength + 15) return false;
            // Only chunks with index 0 or 1 that fit a slot are copied; any other chunk is passed
            // over without failing the load.
            if (length <= static_cast<std::uint32_t>(lm::header::kLwbbInfoSize) && chunkIndex <= 1) {
                std::memset(r.m_LwbbInfo[chunkIndex], 0, lm::header::kLwbbInfoSize);
                // The rounded length may reach past the file's last byte by up to 15 bytes;
                // what is there reads as zero.
                if (!src.Seek(pos)) return false;
                src.Read(r.m_LwbbInfo[chunkIndex], length);
                // The count stops at the slot count, so a repeated chunk index overwrites its slot
                // without raising the count past that limit.
                if (r.m_nLwbbInfoCount < lm::header::kLwbbInfoSlots) ++r.m_nLwbbInfoCount;
            }
        } else if (std::strcmp(name, "LWBBWDAT") == 0) {
            if (!src.Seek(pos) || !src.ReadExact(head, sizeof head)) return false;
            r.m_nLwbbDataPos = pos;
            // Axes 0 and 1 are the sub-heads with index 0 and 1 and no sub-tag; axes 2 and 3 have
            // the same indexes with sub-tag 'b'. Each axis takes the first match among at most
            // five sub-heads after the 32-byte chunk head.
            for (int k = 0; k < 4; ++k) {
                std::uint64_t sub = static_cast<std::uint64_t>(pos) + 32;
                for (int n = 0; n < 5; ++n) {
                    BYTE sh[64];
                    if (!src.Seek(sub) || !src.ReadExact(sh, sizeof sh)) break;
                    const std::uint32_t len = GetLE32(sh + 12);
                    const BYTE wantSub = k >= 2 ? 'b' : 0;
                    if (sh[8] == k % 2 && sh[9] == wantSub) {
                        // The data offset at byte 16 counts from the start of the sub-head.
                        const std::uint64_t dataPos = sub + GetLE32(sh + 16);
                        if (dataPos > fileLength) return false;
                        r.m_nLwbbAxisDataPos[k] = static_cast<std::int64_t>(dataPos);
                        r.m_bLwbbAxisData[k] = 1;
                        const WORD perRecord = GetLE16(sh + 48);
                        // The records in the axis are the rounded sub-head length over the
                        // per-record size at byte 48: 1000 rounds to 1008, and 1008 / 16 = 63. A
                        // per-record size of 0 gives 0 records.
                        axisCount[k] = perRecord ? RoundUp16(len) / perRecord : 0;
                        found = true;
                        break;
                    }
                    if (len == 0) break;  // a zero length would find the same head again
                    sub += len;
                }
            }
        }
    }
    // For function 1 the data count is cut down to the smallest axis record count.
    if (r.m_nFunction == 1)
        for (DWORD c : axisCount) r.m_nDataCount = std::min(r.m_nDataCount, c);
    return found;
}

static void SetChannelCounts(CWaveHeadInfo& r) {
    const int code = r.m_nDataFormat;
    r.m_nAnalogCount = static_cast<DWORD>(std::clamp(r.GetAnalogChannelCount(0), 0, lm::header::kAnalogSlots));
    // The calc, wave-calc, GPS and pulse counts are fixed per family code; codes not named here
    // get 0.
    r.m_nCalcCount = (code == 11 || code == 15) ? 16 : code == 14 ? 8 : 0;
    r.m_nWaveCalcCount = code == 14 ? 8 : code == 15 ? 16 : 0;
    r.m_nGpsCount = code == 14 ? 16 : 0;
    r.m_nPulseCount = code == 3 ? 4 : code == 14 ? 2 : 0;
    r.m_nLogicCount = static_cast<DWORD>(std::clamp(r.GetLogicChannelCount(), 0, lm::header::kLogicSlots));
    // Each logic channel carries four bits.
    r.m_nLogicBitCount = 4 * r.m_nLogicCount;
    r.m_nExtraCounts[0] = r.m_nExtraCounts[1] = 0;
}

// Reads the n - 1 header blocks that follow the first and places each with place. A
// block count that the file cannot hold is a truncated file: refuse it before reading,
// so that a hostile count never makes a long read loop.
static bool ReadFollowingBlocks(CWaveHeadInfo& r, CHeaderSource& src, int n,
                                void (CBlockPlacer::*place)(const BYTE*)) {
    // For example, a count of 10 needs 5120 bytes, so a 4000-byte file is refused before any read.
    // The count includes the first block, which is already read, so the loop reads n - 1 blocks.
    if (n > 1 && static_cast<std::uint64_t>(n) * kBlock > src.GetLength()) {
        r.m_nLoadErrorId = kIdsFileOpenFailed;
        return false;
    }
    CBlockPlacer placer(r);
    BYTE block[kBlock];
    for (int i = 1; i < n; ++i) {
        if (!src.ReadExact(block, kBlock)) {
            r.m_nLoadErrorId = kIdsFileOpenFailed;
            return false;
        }
        (placer.*place)(block);
    }
    return true;
}

static bool LoadBlockHeaderFile(CWaveHeadInfo& r, CHeaderSource& src, const BYTE* first) {
    std::memcpy(r.m_HeaderBlock0.data(), first, kBlock);
    r.m_nDataFormat = r.GetModelFamilyByName();
    r.m_nFunction = static_cast<DWORD>(r.GetFunctionCode());
    r.m_bRealMem = FieldEquals(first, 41, "REAL_MEM") ? 1 : 0;
    SetChannelCounts(r);
    r.m_nModelFamily = static_cast<DWORD>(r.GetModelFamily());
    r.m_nDataCount = r.m_nDataCount2 = static_cast<DWORD>(r.GetDataLength());
    // Functions 1 and 2 mark an envelope recording.
    r.m_bEnvelope = (r.m_nFunction == 1 || r.m_nFunction == 2) ? 1 : 0;
    r.ParseMagnification(r.m_nMagnification, r.m_nMagnificationDivisor);

    // Field 1 of the first block gives the total block count, the first block included.
    if (!ReadFollowingBlocks(r, src, FieldAtoi(first, 1), &CBlockPlacer::Place))
        return false;
    // Family 14 must find axis data in its chunk directory; without it the file is not a waveform
    // file.
    if (r.m_nModelFamily == 14) {
        if (!WalkChunkDirectory(r, src)) {
            r.m_nLoadErrorId = kIdsNotWaveFile;
            return false;
        }
        return true;
    }
    if (r.m_nModelFamily == 15) {
        const BYTE* f = r.m_FBlock[0].data();
        // Family 15 needs its first F block tagged HPF5881_1, with 0x22 and 0xA6 at bytes 162 and
        // 163. This is the one failure in this file that is shown to the user here, and
        // m_bLoadErrorShown records that.
        if (!r.m_bFBlock[0] || !TagEquals(f, "HPF5881_1") || f[162] != 0x22 || f[163] != 0xA6) {
            r.m_nLoadErrorId = kIdsNotWaveFile;
            r.m_bLoadErrorShown = true;
            ShowNotWaveFile(src.GetPath());
            return false;
        }
    }
    return true;
}

static bool LoadCombinedFile(CWaveHeadInfo& r, CHeaderSource& src, const BYTE* first) {
    std::memcpy(r.m_AppBlock0.data(), first, kBlock);
    // This mark makes IsHeaderUnchangedOnDisk refuse any later header rewrite of the file.
    r.m_bAppFile = 1;
    r.m_nFunction = 0;
    r.m_nDataFormat = r.GetModelFamilyByName();
    // A negative field 5 counts as 0.
    r.m_nAppScreenDivide = static_cast<DWORD>(std::max(0, FieldAtoi(first, 5)));
    r.m_bRealMem = 0;
    SetChannelCounts(r);
    r.m_nPulseCount = 0;
    r.m_nModelFamily = static_cast<DWORD>(r.GetModelFamily());
    r.m_nDataCount = r.m_nDataCount2 = static_cast<DWORD>(FieldAtoi(first, 8));
    r.m_bEnvelope = 0;
    // The per-unit layout is 2 channels for family 15 and 16 otherwise, with one logic block, four
    // F blocks and four V rows.
    r.m_nAppChPerUnit = r.m_nModelFamily == 15 ? 2 : 16;
    r.m_nAppLogicPerUnit = 1;
    r.m_nAppFBlocksPerUnit = 4;
    r.m_nAppVRowsPerUnit = 4;

    // Field 3 counts the combined file's blocks; the magnification is parsed only after they are
    // placed.
    if (!ReadFollowingBlocks(r, src, FieldAtoi(first, 3), &CBlockPlacer::PlaceCombined))
        return false;
    r.ParseMagnification(r.m_nMagnification, r.m_nMagnificationDivisor);
    return true;
}

static bool Load2048File(CWaveHeadInfo& r, CHeaderSource& src, const BYTE* first) {
    std::memcpy(r.m_Header2048, first, kBlock);
    // The 2048-byte header is the first block plus the bytes that directly follow it.
    if (!src.ReadExact(r.m_Header2048 + kBlock, lm::header::kHeader2048Size - kBlock)) {
        r.m_nLoadErrorId = kIdsFileOpenFailed;
        return false;
    }
    // The family code is set to 8 directly rather than taken from a name.
    r.m_nDataFormat = 8;
    r.m_nModelFamily = static_cast<DWORD>(r.GetModelFamily());
    r.m_nFunction = static_cast<DWORD>(r.GetFunctionCode());
    r.m_bRealMem = 0;
    SetChannelCounts(r);
    r.m_nPulseCount = 0;
    r.m_nDataCount = r.m_nDataCount2 = static_cast<DWORD>(r.GetDataLength());
    r.m_bEnvelope = (r.m_nFunction == 1 || r.m_nFunction == 2) ? 1 : 0;
    r.ParseMagnification(r.m_nMagnification, r.m_nMagnificationDivisor);
    return true;
}

bool CWaveHeadInfo::LoadFileHeaderFrom(CHeaderSource& src) {
    BYTE first[kBlock];
    if (!src.ReadExact(first, kBlock)) {
        m_nLoadErrorId = kIdsNotWaveFile;  // empty or shorter than one header block
        return false;
    }
    switch (RecognizeFirstBlock(first, kBlock)) {
    case FileFamily::BlockHeader:
        return LoadBlockHeaderFile(*this, src, first);
    case FileFamily::Header2048:
        return Load2048File(*this, src, first);
    case FileFamily::Combined:
        // A combined file whose field 1 is not 1 falls through to the not-a-waveform answer.
        if (FieldAtoi(first, 1) != 1) break;
        return LoadCombinedFile(*this, src, first);
    case FileFamily::Sibling:
        // A sibling file gets family code 5 but still ends as not a waveform file.
        m_nDataFormat = 5;
        m_bEnvelope = 0;
        break;
    case FileFamily::Unknown:
        break;
    }
    m_nLoadErrorId = kIdsNotWaveFile;
    return false;
}

bool LoadWaveHeader(CWaveHeadInfo& r, CHeaderSource& src) {
    r.Reset();
    ResetLoadExtras(r);
    if (!r.LoadFileHeaderFrom(src)) {
        r.m_bLoaded = 0;
        // A failure that set no error id is reported as not a waveform file.
        if (!r.m_nLoadErrorId) r.m_nLoadErrorId = kIdsNotWaveFile;
        return false;
    }
    // The analysis runs only once all header bytes are in place, and either step failing marks the
    // load as failed.
    if (!r.AnalyzeTextHeader() || !r.AnalyzeBinaryHeader()) {
        r.m_bLoaded = 0;
        r.m_nLoadErrorId = kIdsNotWaveFile;
        return false;
    }
    r.m_strPathName = src.GetPath();
    // The length a header rewrite checks the file against (as the document sets it).
    r.m_nFileSize = static_cast<DWORD>(std::min<std::uint64_t>(src.GetLength(), 0xFFFFFFFFu));
    r.m_bLoaded = 1;
    return true;
}

bool LoadWaveHeaderFromMemory(CWaveHeadInfo& rec, const void* data, std::size_t size, const char* path) {
    CMemoryHeaderSource src(data, size, path);
    return LoadWaveHeader(rec, src);
}

bool LoadWaveHeaderFromPath(CWaveHeadInfo& rec, const char* path) {
    CDiskHeaderSource src(path);
    // A file that cannot be opened still gets a reset record, so no values of an earlier file
    // remain, and reports the open failure.
    if (!src.IsOpen()) {
        rec.Reset();
        ResetLoadExtras(rec);
        rec.m_bLoaded = 0;
        rec.m_nLoadErrorId = kIdsFileOpenFailed;
        return false;
    }
    return LoadWaveHeader(rec, src);
}
