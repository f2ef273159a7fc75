// The settings file (TPS) and the display-condition template (TPT): a 4-byte identifier
// and typed blocks, little-endian. Writing builds the whole image first and replaces
// the old file only when the new one is complete; reading validates the whole image
// before any block is applied, so a damaged file leaves the record as it was.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

#include "common/RawFields.h"
#include "formats/FileWriteMessage.h"
#include "formats/SettingsCursor.h"
#include "formats/WaveFileLoader.h"
#include "formats/WaveSettingLayout.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ReplaceFile.h"
#include "platform/base/StringTable.h"

using namespace settingsfile;

namespace {
// This is the string id of the message shown when a save fails after the file was cut short.
constexpr UINT kIdsSaveFailed = 20120; // "Failed to save."

// Every block begins with a head: a type byte, a revision byte, the block's total length including
// the head, and an index. Only comment blocks use the index, to pick slot 0 to 3.
struct BlockHead {
    int type = 0, rev = 0;
    std::uint32_t length = 0, index = 0;
};

// The caller must make sure that kHeadSize bytes remain at p.
BlockHead ReadHead(const BYTE* p) {
    CSettingsReader rd(p, kHeadSize);
    BlockHead h;
    h.type = rd.U8();
    h.rev = rd.U8();
    h.length = rd.U32();
    h.index = rd.U32();
    return h;
}

void WriteHead(BYTE* p, int type, int rev, std::uint32_t length, std::uint32_t index) {
    CSettingsWriter w(p, kHeadSize);
    w.U8(static_cast<unsigned>(type));
    w.U8(static_cast<unsigned>(rev));
    w.U32(length);
    w.U32(index);
}

// Shows the open-failure text with the path after a blank line.
void ShowOpenFailed(const char* path) {
    CString text = LoadStringResource(kIdsFileOpenFailed);
    text += "\n\n";
    text += path;
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// Either identifier is accepted whatever the template flag: the flag alone decides which
// blocks apply, so a full settings file can serve as a template.
bool HasIdentifier(const BYTE* image) {
    // Only three bytes are compared. The builder copies the identifier with its terminating zero,
    // so the fourth byte is written but never checked.
    return std::memcmp(image, "TPT", 3) == 0 || std::memcmp(image, "TPS", 3) == 0;
}

// Walks the blocks without applying them: the same checks the appliers make (known
// type, length within the image, content at least the revision's size). Returns the
// offset after the last block, or -1.
int ValidateImage(const BYTE* image, int length, bool tpt) {
    // A block of type 0 or the end block stops the walk without being counted, so the returned
    // offset is where that block starts, and ExtractFileBuffer stops there too. A length shorter
    // than a head is refused, because it would never move the walk on. Types 7 and 10 pass
    // unchecked.
    if (length < 4 || !HasIdentifier(image)) return -1;
    int pos = 4;
    while (length - pos >= kHeadSize) {
        const BlockHead h = ReadHead(image + pos);
        if (h.type == 0) break;
        if (h.length > static_cast<std::uint32_t>(length - pos) || h.length < kHeadSize) return -1;
        if (h.type == kBlockEnd) break;
        if (h.type < 1 || h.type > 10 || h.type == 3 || h.type == 9) return -1;
        const int content = static_cast<int>(h.length) - kHeadSize;
        switch (h.type) {
        case kBlockBase:
        case kBlockFoundation:
        case kBlockMachine:
        case kBlockWaveView:
        case kBlockSearch:
        case kBlockMeasure: {
            // In a template only the base and wave view blocks are applied, so only their sizes
            // are checked.
            if (tpt && h.type != kBlockBase && h.type != kBlockWaveView) break;  // skipped
            const int min = MinContentSize(h.type, h.rev);
            if (min < 0 || content < min) return -1;
            break;
        }
        case kBlockComment:
            if (h.index >= 4) return -1;
            break;
        default:
            break;
        }
        pos += static_cast<int>(h.length);
    }
    return pos;
}
} // namespace

// Blocks are laid out in this order: identifier, base, foundation and machine (settings only),
// wave view, search and measure (settings only), one comment block per filled slot, then the end
// block. Returns the image's length, or -1 when the buffer is too small.
int CWaveHeadInfo::PrepareFileBuffer(BYTE* buf, int size, bool tpt) const {
    if (size < 4) return -1;
    std::memcpy(buf, tpt ? "TPT" : "TPS", 4);
    int pos = 4;
    // Once a block fails, pos stays -1, so later calls do nothing and the check after them refuses
    // the image.
    auto add = [&](int type, int rev, int (CWaveHeadInfo::*build)(BYTE*, int, int) const) {
        if (pos < 0 || size - pos < kHeadSize) return pos = -1;
        const int n = (this->*build)(buf + pos + kHeadSize, size - pos - kHeadSize, rev);
        if (n < 0) return pos = -1;
        WriteHead(buf + pos, type, rev, static_cast<std::uint32_t>(kHeadSize + n), 0);
        return pos += kHeadSize + n;
    };
    if (size - pos < kHeadSize) return -1;
    // The base block is built outside add because its builder also takes the template flag.
    const int nb = PrepareFileBaseBuffer(buf + pos + kHeadSize, size - pos - kHeadSize, kRevBase, tpt);
    if (nb < 0) return -1;
    WriteHead(buf + pos, kBlockBase, kRevBase, static_cast<std::uint32_t>(kHeadSize + nb), 0);
    pos += kHeadSize + nb;
    if (!tpt) {
        add(kBlockFoundation, kRevFoundation, &CWaveHeadInfo::PrepareFileFoundationBuffer);
        add(kBlockMachine, kRevMachine, &CWaveHeadInfo::PrepareFileMachineBuffer);
    }
    add(kBlockWaveView, kRevWaveView, &CWaveHeadInfo::PrepareFileWaveViewBuffer);
    if (!tpt) {
        add(kBlockSearch, kRevSearch, &CWaveHeadInfo::PrepareFileSearchBuffer);
        add(kBlockMeasure, kRevMeasure, &CWaveHeadInfo::PrepareFileMeasureBuffer);
    }
    if (pos < 0) return -1;
    for (int i = 0; i < 4; ++i) {
        if (!m_pCommentBuf[i] || m_nCommentBufLen[i] == 0) continue;
        // The length is summed in 64 bits so a huge comment cannot wrap past the room check.
        const std::uint64_t need = kHeadSize + static_cast<std::uint64_t>(m_nCommentBufLen[i]);
        if (static_cast<std::uint64_t>(size - pos) < need) return -1;
        WriteHead(buf + pos, kBlockComment, 0, static_cast<std::uint32_t>(need), static_cast<std::uint32_t>(i));
        std::memcpy(buf + pos + kHeadSize, m_pCommentBuf[i], m_nCommentBufLen[i]);
        pos += static_cast<int>(need);
    }
    if (size - pos < kHeadSize) return -1;
    WriteHead(buf + pos, kBlockEnd, 0, kHeadSize, 0);
    return pos + kHeadSize;
}

// The whole image is validated first. A settings file then applies every block, while a template
// applies only base (length check) and wave view; comments are taken in both modes. Returns the
// offset where the walk stopped.
int CWaveHeadInfo::ExtractFileBuffer(const BYTE* image, int length, bool tpt) {
    const int end = ValidateImage(image, length, tpt);
    if (end < 0) return -1;
    int pos = 4;
    while (pos < end) {
        const BlockHead h = ReadHead(image + pos);
        if (h.type == 0 || h.type == kBlockEnd) break;
        const BYTE* content = image + pos + kHeadSize;
        const int n = static_cast<int>(h.length) - kHeadSize;
        bool ok = true;
        switch (h.type) {
        case kBlockBase: ok = ExtractFileBaseBuffer(content, n, h.rev, false); break;
        case kBlockFoundation: if (!tpt) ok = ExtractFileFoundationBuffer(content, n, h.rev); break;
        case kBlockMachine: if (!tpt) ok = ExtractFileMachineBuffer(content, n, h.rev); break;
        case kBlockWaveView: ok = ExtractFileWaveViewBuffer(content, n, h.rev, tpt); break;
        case kBlockSearch: if (!tpt) ok = ExtractFileSearchBuffer(content, n, h.rev); break;
        case kBlockMeasure: if (!tpt) ok = ExtractFileMeasureBuffer(content, n, h.rev); break;
        case kBlockComment:
            // With copy true, the slot receives its own copy, so the const_cast only fits the
            // signature.
            ok = SetWaveCommentBuf(static_cast<int>(h.index), const_cast<char*>(reinterpret_cast<const char*>(content)),
                                   static_cast<DWORD>(n), true);
            break;
        default: break;  // type 7: skipped
        }
        if (!ok) return -1;
        pos += static_cast<int>(h.length);
    }
    return pos;
}

// Returns the offset of the first matching block's content. It returns 0 for a template image, at
// an end or type-0 block, or when the type is absent, and -1 for a broken head. Since content
// always starts after the identifier and a head, 0 can't be an offset.
int CWaveHeadInfo::SearchFileBlock(const BYTE* image, int length, int type) const {
    if (!image || length < 4) return -1;
    if (std::memcmp(image, "TPS", 3) != 0) return 0;
    int pos = 4;
    while (length - pos >= kHeadSize) {
        const BlockHead h = ReadHead(image + pos);
        if (h.type == 0 || h.type == kBlockEnd) return 0;
        if (h.length > static_cast<std::uint32_t>(length - pos)) return -1;
        if (h.length < kHeadSize) return -1;  // a zero length would never move on
        if (h.type == type) return pos + kHeadSize;
        pos += static_cast<int>(h.length);
    }
    return 0;
}

// The slot is freed first. Without copy, the slot takes the caller's pointer, which
// FreeWaveCommentBuf later passes to FreeChecked. With copy, a zero length leaves the slot empty,
// and a failed allocation leaves it empty and returns false.
bool CWaveHeadInfo::SetWaveCommentBuf(int i, char* data, DWORD length, bool copy) {
    if (i < 0 || i >= 4) return false;
    FreeWaveCommentBuf(i);
    if (!copy) {
        m_pCommentBuf[i] = data;
        m_nCommentBufLen[i] = data ? length : 0;
        return true;
    }
    if (length == 0) return true;
    auto* p = static_cast<char*>(AllocChecked(length));
    if (!p) return false;
    std::memcpy(p, data, length);
    m_pCommentBuf[i] = p;
    m_nCommentBufLen[i] = length;
    return true;
}

void CWaveHeadInfo::FreeWaveCommentBuf(int i) {
    if (i < 0 || i >= 4) return;
    if (m_pCommentBuf[i]) FreeChecked(m_pCommentBuf[i]);
    m_pCommentBuf[i] = nullptr;
    m_nCommentBufLen[i] = 0;
}

// told reports whether a message was already shown, so the caller can avoid showing a second one.
// A build failure returns false with no message.
bool CWaveHeadInfo::WriteWaveSettingFile(const char* path, bool tpt, bool* told) const {
    if (told) *told = false;
    std::vector<BYTE> image(kImageSize);
    const int n = PrepareFileBuffer(image.data(), kImageSize, tpt);
    if (n < 0) return false;
    // The new image replaces the old file only when it was written whole: a failed write
    // keeps the user's previous settings, unless the file had to be written in place.
    CReplaceFile f;
    CFileException error;
    if (!f.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &error)) {
        ShowOutputOpenFailed(path, error);
        if (told) *told = true;
        return false;
    }
    try {
        f.Write(image.data(), static_cast<UINT>(n));
        f.Close();
    } catch (const CFileException&) {
        // A file written in place is cut short now, which only the writer knows: it says so
        // with the save's failure, once the file is closed.
        f.Abort();
        const bool cut = f.IsTargetCut();
        if (cut) {
            AfxMessageBox(LoadStringResource(kIdsSaveFailed) + "\n\n" + path + CutShortText(path),
                          MB_OK | MB_ICONEXCLAMATION);
            if (told) *told = true;
        }
        return false;
    }
    return true;
}

// Reads at most kImageSize bytes, so anything past that is ignored. An empty file returns false
// without a message.
bool CWaveHeadInfo::ReadWaveSettingFile(const char* path, bool tpt) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        ShowOpenFailed(path);
        return false;
    }
    std::vector<BYTE> image(kImageSize);
    const std::size_t n = std::fread(image.data(), 1, image.size(), f);
    std::fclose(f);
    if (n == 0) return false;
    return ExtractFileBuffer(image.data(), static_cast<int>(n), tpt) >= 0;
}

// Tells whether the settings file was saved for this record. It must start with TPS, hold at least
// 1004 bytes and begin with a base block that fits the 1000 bytes read. A missing file returns
// false silently; an existing file that can't be opened shows the message.
bool CWaveHeadInfo::CheckWaveSettingFile(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        if (access(path, F_OK) == 0) ShowOpenFailed(path);
        return false;
    }
    BYTE id[4];
    BYTE buf[1000];
    const bool ok = std::fread(id, 1, 4, f) == 4 && std::memcmp(id, "TPS", 3) == 0 &&
                    std::fread(buf, 1, sizeof buf, f) == sizeof buf;
    std::fclose(f);
    if (!ok) return false;
    const BlockHead h = ReadHead(buf);
    if (h.type != kBlockBase || h.length < kHeadSize || h.length > sizeof buf) return false;
    return ExtractFileBaseBuffer(buf + kHeadSize, static_cast<int>(h.length) - kHeadSize, 0, true);
}
