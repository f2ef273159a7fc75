#include "document/BinaryExtract.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/ByteOrder.h"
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
        if (progress.CheckCancelButton()) {
            cancelled = true;
            return;
        }
    }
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

void WriteBinaryExtract(const CWaveHeadInfo& h, const CString& sourcePath, const CString& outputPath,
                        std::uint64_t first, std::uint64_t last, bool& cancelled) {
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
    CFile out(outputPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    std::vector<BYTE> buf(kPiece + kBlock);
    BYTE block[kBlock];

    ReadExact(in, block, kBlock);
    SetFieldText(block, 60, "---");
    SetField(block, 72, static_cast<long long>(count));
    // The samples the file holds: the old value less `first` would claim the samples after
    // `last` as well when the range stops before the end.
    SetField(block, 204, static_cast<long long>(count));
    out.Write(block, kBlock);

    const std::uint64_t perChannelBlocks = (count * n * 2 + kBlock - 1) / kBlock;
    long long usedA = 0, usedP = 0;
    for (int b = 1; b < headerBlocks; ++b) {
        ReadExact(in, block, kBlock);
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
    out.Close();
    in.Close();
}
