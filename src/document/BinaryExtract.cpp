#include "document/BinaryExtract.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/ByteOrder.h"
#include "common/NumberParse.h"
#include "document/ConvertProgress.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"

namespace {
constexpr int kBlock = 512;
constexpr std::uint64_t kPiece = 65536;

void SetField(BYTE* block, int offset, long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    std::memset(block + offset, 0, 12);
    std::memcpy(block + offset, text, std::min<std::size_t>(std::strlen(text), 12));
}

void SetFieldText(BYTE* block, int offset, const char* text) {
    std::memset(block + offset, 0, 12);
    std::memcpy(block + offset, text, std::min<std::size_t>(std::strlen(text), 12));
}

bool TagIs(const BYTE* block, const char* tag) {
    char text[13] = {};
    std::memcpy(text, block, 12);
    return std::strcmp(text, tag) == 0;
}

// Reads exactly n bytes: a source that ends early is an error, not a shorter extract.
void ReadExact(CFile& f, void* buf, UINT n) {
    if (f.Read(buf, n) != n)
        throw CFileException(CFileException::endOfFile, -1, f.GetFilePath());
}

void CheckedSeek(CFile& f, std::uint64_t pos) {
    if (pos > f.GetLength())
        throw CFileException(CFileException::endOfFile, -1, f.GetFilePath());
    f.Seek(static_cast<LONGLONG>(pos), CFile::begin);
}

// Copies n bytes from the source's position; with padTo512 the last piece is filled up
// with zero bytes to a whole block.
void CopyBytes(CFile& in, CFile& out, std::uint64_t n, bool padTo512, std::vector<BYTE>& buf, bool& cancelled) {
    IConvertProgress& progress = GetConvertProgress();
    while (n > 0) {
        const UINT piece = static_cast<UINT>(std::min<std::uint64_t>(n, kPiece));
        ReadExact(in, buf.data(), piece);
        UINT size = piece;
        if (padTo512 && piece % kBlock) {
            size = (piece / kBlock + 1) * kBlock;
            std::memset(buf.data() + piece, 0, size - piece);
        }
        out.Write(buf.data(), size);
        n -= piece;
        progress.StepIt();
        // A cut-off extract is dropped, whether the user cancelled or the work must end.
        if (progress.MustEnd() || progress.CheckCancelButton()) {
            cancelled = true;
            return;
        }
    }
}

// The event-mark slot of a header block as the block-header families place it: "HPE"
// blocks by the hexadecimal digit after the model ("HPE5575_2" is slot 1), "HE4946"
// blocks by their digit; -1 for every other block.
int EventSlotOf(const BYTE* block) {
    char tag[13] = {};
    std::memcpy(tag, block, 12);
    if (std::strncmp(tag, "HPE", 3) == 0)
        return HexDigitValue(tag[8]) - 1;
    if (std::strncmp(tag, "HE4946", 6) == 0)
        return tag[7] - '1';
    return -1;
}

// The event marks of codes 1 and 2 follow their samples into the extract: a mark inside
// first..last moves to its place among the extract's samples, the others are dropped.
// The first slot holds the count (16 bits at byte 16), the further slots 125 positions
// each from byte 12; code 1 stores a position less the sample count that its header
// announces (`announcedSamples`, also for a file cut short), code 2 the position itself. Only the
// marks that a reader finds (up to the first missing slot) are taken, and the places of
// dropped ones are cleared.
void MoveEventMarks(std::vector<BYTE>& header, int blocks, int code, std::uint64_t announcedSamples,
                    std::uint64_t first, std::uint64_t last, std::uint64_t count) {
    constexpr int kSlots = 200, kPerSlot = 125;
    std::vector<std::vector<BYTE*>> slots(kSlots);
    for (int b = 1; b < blocks; ++b) {
        BYTE* block = header.data() + static_cast<std::size_t>(b) * kBlock;
        const int slot = EventSlotOf(block);
        if (slot >= 0 && slot < kSlots)
            slots[static_cast<std::size_t>(slot)].push_back(block);
    }
    if (slots[0].empty())
        return;
    // A slot given twice is read from its last block, as the reader places it.
    const auto entry = [&](int i) {
        return slots[static_cast<std::size_t>(i / kPerSlot + 1)].back() + 12 + 4 * (i % kPerSlot);
    };
    const int announced = std::max<int>(GetBEInt16(slots[0].back() + 16), 0);
    int found = 0;
    while (found < announced && found / kPerSlot + 1 < kSlots &&
           !slots[static_cast<std::size_t>(found / kPerSlot + 1)].empty())
        ++found;
    const std::uint32_t oldBase = code == 1 ? static_cast<std::uint32_t>(announcedSamples) : 0;
    const std::uint32_t newBase = code == 1 ? static_cast<std::uint32_t>(count) : 0;
    std::vector<std::uint32_t> kept;
    for (int i = 0; i < found; ++i) {
        const std::uint32_t pos = GetBEUInt32(entry(i)) + oldBase;
        if (pos >= first && pos <= last)
            kept.push_back(static_cast<std::uint32_t>(pos - first) - newBase);
    }
    for (int i = 0; i < found; ++i)
        PutBE32(entry(i),
                i < static_cast<int>(kept.size()) ? kept[static_cast<std::size_t>(i)] : 0u);
    for (BYTE* head : slots[0])
        PutBE16(head + 16, static_cast<std::uint16_t>(kept.size()));
}

// Code 11: the byte (from the data start) of the first calculation record, which is the
// position of the first stored calculation channel; `fallback` when none is placed.
std::uint64_t CalcRecordsStart(const CWaveHeadInfo& h, std::uint64_t fallback) {
    std::int64_t start = -1;
    for (int ch = 256; ch < 272; ++ch) {
        const std::int64_t p = h.GetChannelDataPos(0, ch, 0);
        if (h.m_nChDataCode[ch] == 4 && p >= 0 && (start < 0 || p < start))
            start = p;
    }
    return start >= 0 ? static_cast<std::uint64_t>(start) : fallback;
}
} // namespace

bool CanExtractBinary(const CWaveHeadInfo& h) {
    const int code = h.m_nDataFormat;
    return (code == 1 && !h.m_bRealMem) || code == 2 || code == 11;
}

void WriteBinaryExtract(const CWaveHeadInfo& h, const CString& sourcePath, CFile& out, std::uint64_t first,
                        std::uint64_t last, bool& cancelled) {
    cancelled = false;
    const int code = h.m_nDataFormat;
    const std::uint64_t sampleCount = h.m_nSampleCount > 0 ? static_cast<std::uint64_t>(h.m_nSampleCount) : 0;
    if (code == 11 && h.HasSpecialUnit() && h.m_nFunction == 0) {
        // 32-bit channels span a record pair: take whole pairs, never past the last sample.
        if (first % 2)
            --first;
        if (last % 2 == 0 && last + 1 < sampleCount)
            ++last;
    }
    const std::uint64_t count = static_cast<std::uint64_t>(last) - first + 1;
    const std::uint64_t n = h.m_bEnvelope ? 2 : 1;
    const int headerBlocks = std::max(1, h.GetHeaderBlockCount());

    CFile in(sourcePath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary);
    std::vector<BYTE> buf(kPiece + kBlock);

    // A block count that the file cannot hold is a short read, not an allocation.
    if (static_cast<std::uint64_t>(headerBlocks) * kBlock > in.GetLength())
        throw CFileException(CFileException::endOfFile, -1, in.GetFilePath());
    std::vector<BYTE> header(static_cast<std::size_t>(headerBlocks) * kBlock);
    // In pieces: one read takes no more than 32 bits of length.
    for (std::size_t at = 0; at < header.size(); at += kPiece)
        ReadExact(in, header.data() + at, static_cast<UINT>(std::min<std::size_t>(kPiece, header.size() - at)));
    if (code == 1 || code == 2)
        MoveEventMarks(header, headerBlocks, code, static_cast<std::uint64_t>(h.GetDataCount()),
                       first, last, count);

    BYTE* block = header.data();
    SetFieldText(block, 60, "---");
    SetField(block, 72, static_cast<long long>(count));
    // The samples the file holds: the old value less `first` would claim the samples after
    // `last` as well when the range stops before the end.
    SetField(block, 204, static_cast<long long>(count));
    out.Write(block, kBlock);

    const std::uint64_t perChannelBlocks = (count * n * 2 + kBlock - 1) / kBlock;
    long long usedA = 0, usedP = 0;
    for (int b = 1; b < headerBlocks; ++b) {
        block = header.data() + static_cast<std::size_t>(b) * kBlock;
        if (code == 2 && (TagIs(block, "HBA") || TagIs(block, "HBP"))) {
            const bool hbp = TagIs(block, "HBP");
            int k = 0;
            for (int ch = hbp ? 8 : 0; ch < (hbp ? 16 : 8); ++ch) {
                if (!h.IsChannelUsed(ch) || 36 + 48 * k + 12 > kBlock)
                    continue;
                long long& counter = hbp ? usedP : usedA;
                SetField(block, 24 + 48 * k, static_cast<long long>(count));
                SetField(block, 36 + 48 * k,
                         headerBlocks + static_cast<long long>((hbp ? usedA + counter : counter) * perChannelBlocks));
                ++counter;
                ++k;
            }
        } else if (code == 2 && TagIs(block, "HBL")) {
            for (int c = 0; c < static_cast<int>(h.m_nLogicCount) && 36 + 48 * c + 12 <= kBlock; ++c) {
                SetField(block, 24 + 48 * c, static_cast<long long>(count));
                SetField(block, 36 + 48 * c, headerBlocks + static_cast<long long>((usedA + usedP) * perChannelBlocks));
            }
        } else if (code == 11 && TagIs(block, "HPF5762_03")) {
            const std::uint64_t v = GetBEUInt64(block + 480) + first;
            PutBEInt64(block + 480, static_cast<std::int64_t>(v));
            PutBEInt64(block + 432, static_cast<std::int64_t>(v + count));
            PutBEInt64(block + 440, static_cast<std::int64_t>((v + count) * 2));
            PutBEInt64(block + 448, static_cast<std::int64_t>(v + count));
        } else if (code == 11 && TagIs(block, "HPF5762_21")) {
            PutBE32(block + 40, static_cast<std::uint32_t>(GetBEUInt32(block + 40) - first));
        }
        out.Write(block, kBlock);
    }

    const std::uint64_t headerBytes = static_cast<std::uint64_t>(headerBlocks) * kBlock;
    IConvertProgress& progress = GetConvertProgress();
    if (code == 1 || code == 11) {
        // Code 11 keeps its calculation records behind all main records, where the parser
        // placed its calculation channels; the extract's own follow its `count` main ones.
        const std::uint64_t rec = h.m_nSampleRecordSize;
        const std::uint64_t calc = code == 11 ? h.m_nCalcFrameBytes[0] : 0;
        progress.SetRange(0, static_cast<int>(count * (rec + calc) / kPiece + 2));
        CheckedSeek(in, headerBytes + first * rec);
        CopyBytes(in, out, count * rec, false, buf, cancelled);
        if (!cancelled && calc != 0) {
            CheckedSeek(in, headerBytes + CalcRecordsStart(h, sampleCount * rec) + first * calc);
            CopyBytes(in, out, count * calc, false, buf, cancelled);
        }
    } else if (code == 2) {
        const std::uint64_t bytes = count * n * 2;
        for (int ch = 0; ch < static_cast<int>(h.m_nAnalogCount) && !cancelled; ++ch) {
            if (!h.IsChannelUsed(ch))
                continue;
            CheckedSeek(in, static_cast<std::uint64_t>(h.ChannelToDataIndex(ch)) + n * first * 2);
            CopyBytes(in, out, bytes, true, buf, cancelled);
        }
        for (int u = 0; u < static_cast<int>(h.m_nLogicCount) && !cancelled; ++u) {
            if (!h.IsLogicChannelUsed(u, true))
                continue;
            CheckedSeek(in, static_cast<std::uint64_t>(h.LogicToDataIndex(u)) + n * first * 2);
            CopyBytes(in, out, bytes, true, buf, cancelled);
            break;
        }
    }
    in.Close();
}
