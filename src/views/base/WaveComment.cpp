/*
 * Turns a view's comment list into one little-endian byte block and back. SaveCommentBlock sizes
 * the block with CommentBlockSize and, given room, writes each comment through Writer.
 * ExtractCommentBlock walks the same field order through Reader, where every read is bounded by
 * the bytes left, then brings sizes into range and makes each font. Writer, Reader and kFixedBytes
 * must all follow the same field list.
 */
#include "views/base/WaveComment.h"

#include <algorithm>
#include <cstring>

namespace {

// 4 flags + 4 format + 16 rectangle + 2 anchor bytes + 4 anchor sample + 60 LOGFONT + 16 colours +
// 16 figure fields + two 4-byte text lengths = 130.
constexpr std::size_t kFixedBytes = 130; // everything but the two texts' bytes
// Each of the two texts costs at least its NUL byte, so no comment in a block is shorter than 132
// bytes; the count check relies on this.
constexpr std::size_t kSmallestComment = kFixedBytes + 2;

// Little-endian writer over a buffer known to be large enough.
struct Writer {
    BYTE* p;
    void U8(BYTE v) { *p++ = v; }
    void U32(DWORD v) {
        for (int i = 0; i < 4; ++i) *p++ = static_cast<BYTE>(v >> (8 * i));
    }
    void I32(int v) { U32(static_cast<DWORD>(v)); }
    void Bytes(const void* data, std::size_t n) {
        if (n) std::memcpy(p, data, n);
        p += n;
    }
    // The length counts the NUL, then come the characters and the NUL: "Hi" becomes 03 00 00 00
    // 'H' 'i' 00.
    void Text(const CString& s) {
        const std::size_t n = static_cast<std::size_t>(s.GetLength());
        U32(static_cast<DWORD>(n + 1));
        Bytes(s.GetString(), n);
        U8(0);
    }
};

// Little-endian reader that refuses every read past the end.
struct Reader {
    const BYTE* p;
    std::size_t left;
    bool Take(void* out, std::size_t n) {
        if (n > left) return false;
        if (n) std::memcpy(out, p, n);
        p += n;
        left -= n;
        return true;
    }
    bool U8(BYTE& v) { return Take(&v, 1); }
    bool U32(DWORD& v) {
        BYTE b[4];
        if (!Take(b, 4)) return false;
        v = static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) |
            (static_cast<DWORD>(b[2]) << 16) | (static_cast<DWORD>(b[3]) << 24);
        return true;
    }
    bool I32(int& v) {
        DWORD u;
        if (!U32(u)) return false;
        v = static_cast<int>(u);
        return true;
    }
    // A length-prefixed text: the length counts the terminating NUL and must fit.
    bool Text(CString& s) {
        DWORD n;
        // A zero length is refused because even an empty text carries its NUL, and a length beyond
        // the remaining bytes is refused before the pointer moves.
        if (!U32(n) || n < 1 || n > left) return false;
        const char* start = reinterpret_cast<const char*>(p);
        // strnlen stops at the first NUL within the n-1 characters, yet all n bytes are consumed:
        // length 5 over 'a', 'b', NUL, 'c', 'd' gives "ab" and advances by 5.
        s = CString(start, static_cast<int>(strnlen(start, n - 1)));
        p += n;
        left -= n;
        return true;
    }
};

} // namespace

void WaveComment::MakeFont() {
    font.DeleteObject();
    font.CreateFontIndirect(&logFont);
}

std::size_t CommentBlockSize(const WaveComment& c) {
    return kFixedBytes + static_cast<std::size_t>(c.text.GetLength()) + 1 +
           static_cast<std::size_t>(c.secondText.GetLength()) + 1;
}

int SaveCommentBlock(const WaveCommentList& comments, BYTE* buffer, int capacity) {
    if (comments.empty()) return 0;
    std::size_t size = 4;
    // The block is the 4-byte count plus each comment: one comment with texts "Hi" and "" gives 4
    // + 130 + 3 + 1 = 138.
    for (const auto& c : comments) size += CommentBlockSize(*c);
    // A null buffer, a negative capacity or too little room only reports the size, so a caller can
    // ask for it first and call again.
    if (!buffer || capacity < 0 || static_cast<std::size_t>(capacity) < size)
        return static_cast<int>(size);
    // Writer checks nothing itself; the size test above is what keeps every write inside the
    // buffer.
    Writer w{buffer};
    w.U32(static_cast<DWORD>(comments.size()));
    for (const auto& c : comments) {
        w.U32(c->flags);
        w.U32(c->format);
        w.I32(c->rect.left);
        w.I32(c->rect.top);
        w.I32(c->rect.right);
        w.I32(c->rect.bottom);
        w.U8(c->anchorUnit);
        w.U8(c->anchorChannel);
        w.U32(c->anchorSample);
        w.Text(c->text);
        w.Bytes(&c->logFont, sizeof(LOGFONT));
        w.U32(c->textColour);
        w.U32(c->bkColour);
        w.U32(c->borderColour1);
        w.U32(c->borderColour2);
        w.U32(c->figureParams);
        w.I32(c->figureKind);
        w.I32(c->figureWidth);
        w.U32(c->figureColour);
        w.Text(c->secondText);
    }
    return static_cast<int>(size);
}

bool ExtractCommentBlock(const BYTE* buffer, std::size_t size, int currentSheet,
                         WaveCommentList& comments) {
    if (!buffer || size == 0) return true;
    Reader r{buffer, size};
    DWORD count = 0;
    if (!r.U32(count)) return false;
    // The count is taken as signed here, so a count with the top bit set also reads nothing and
    // gives true.
    if (static_cast<int>(count) < 1) return true;
    // With 264 bytes left at most two comments can fit; a larger count is refused before any
    // comment is allocated.
    if (count > r.left / kSmallestComment) return false;
    for (DWORD i = 0; i < count; ++i) {
        auto c = std::make_unique<WaveComment>();
        CRect rc;
        bool ok = r.U32(c->flags) && r.U32(c->format) && r.I32(rc.left) && r.I32(rc.top) &&
                  r.I32(rc.right) && r.I32(rc.bottom) && r.U8(c->anchorUnit) &&
                  r.U8(c->anchorChannel) && r.U32(c->anchorSample) && r.Text(c->text) &&
                  r.Take(&c->logFont, sizeof(LOGFONT)) && r.U32(c->textColour) &&
                  r.U32(c->bkColour) && r.U32(c->borderColour1) && r.U32(c->borderColour2) &&
                  r.U32(c->figureParams) && r.I32(c->figureKind) && r.I32(c->figureWidth) &&
                  r.U32(c->figureColour) && r.Text(c->secondText);
        // The comment being read is freed here, while those already appended stay in the list.
        if (!ok) return false;
        // Forcing the last face-name character to NUL keeps later string use of the name inside
        // the array.
        c->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
        // Sizes no dialog can make, from a damaged or hostile file, are brought into range:
        // a font of a billion pixels or such a pen would stall the drawing.
        c->logFont.lfHeight = std::clamp<LONG>(c->logFont.lfHeight, -kMaxCommentFontHeight, kMaxCommentFontHeight);
        c->logFont.lfWidth = std::clamp<LONG>(c->logFont.lfWidth, 0, kMaxCommentFontHeight);
        c->figureWidth = std::clamp(c->figureWidth, 0, kMaxFigureWidth);
        rc.NormalizeRect();
        c->rect = rc;
        // The sheet is not in the block, so a bound comment takes the sheet it is loaded on.
        c->sheet = (c->flags & kCommentSheetBound) ? currentSheet : -1;
        c->MakeFont();
        comments.push_back(std::move(c));
    }
    return true;
}
