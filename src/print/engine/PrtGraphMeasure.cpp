// The measuring members of the zero-position comments: the split of a comment into two
// lines and the width of the comment column of a block.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "print/engine/PrtGraph.h"

namespace {
// Bytes from 0x81 to 0x9F and from 0xE0 to 0xFC count as the first byte of a two-byte character.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
} // namespace

void CPrtGraph::SplitZeroPosText(const CString& text, int limit, CString& first, CString& second) {
    const int n = text.GetLength();
    // A text at most limit + 1 bytes long stays on one line: with limit 19, a text of 20 bytes is
    // not split.
    if (n <= limit + 1) {
        first = text;
        second.Empty();
        return;
    }
    int at = 0;
    // A first byte with a byte after it advances by 2, so a pair is never cut. The first line may
    // therefore run one past the limit: a first byte at position 18 with limit 19 ends it at 20.
    while (at < n && at < limit)
        at += (IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < n) ? 2 : 1;
    first = text.Left(at);
    second = text.Mid(at);
}

// The limit is 80 with ZeroPosLine set, otherwise 39 for data kind 3 and 19 for all other kinds.
int CPrtGraph::ZeroPosSplitLimit() const {
    if (m_job->ZeroPosLine)
        return 80;
    return m_printDataKind == 3 ? 39 : 19;
}

int CPrtGraph::MeasureChannelInfo(int block) {
    const PrintSettings& s = *m_job;
    std::vector<CString> texts;
    // At most 288 analog and 16 pulse channels of the block are gathered. Only channels shown in
    // the view contribute comments.
    int analog[288], pulse[16];
    const int na = GetBlockAnalogChannels(block, analog, 288);
    const int np = GetBlockPulseChannels(block, pulse, 16);
    for (int i = 0; i < na; ++i)
        if (FindViewAnalogItem(analog[i]))
            texts.push_back(GetChannelCommentText(analog[i]));
    for (int i = 0; i < np; ++i)
        if (FindViewPulseItem(pulse[i]))
            texts.push_back(GetPulseCommentText(pulse[i]));
    {
        // The block is laid out in a scratch copy only to learn its logic bits. The copy is
        // discarded at the end of this scope.
        auto scratch = std::make_unique<PrintGraphBlock>();
        scratch->area.frame = GetTemplateFrame("VTGRAPH", block);
        if (LayoutVtGraphItems(block, *scratch))
            for (int i = 0; i < scratch->logicCount; ++i)
                texts.push_back(GetLogicBitCommentText(scratch->logic[i].bit));
    }
    const int limit = ZeroPosSplitLimit();
    std::unique_ptr<CFont> font;
    int mode = 0;
    // A measuring callback takes precedence. Otherwise a font is built on the attribute DC in
    // MM_TEXT, and the old map mode is kept for restoring.
    if (!m_measure && m_attribDC) {
        LOGFONT lf = s.ZeroPosLogFont;
        // The size is in tenths of a point and becomes a negative pixel height: 90 at 600 dpi
        // gives -9 * 600 / 72 = -75.
        lf.lfHeight = static_cast<LONG>(s.ZeroPosFontSize / -10.0 * m_attribDC->GetDeviceCaps(LOGPIXELSY) / 72);
        lf.lfEscapement = lf.lfOrientation = 0;
        font = std::make_unique<CFont>();
        if (!font->CreateFontIndirect(&lf))
            font.reset();
        mode = m_attribDC->SetMapMode(MM_TEXT);
    }
    CFont* old = font ? m_attribDC->SelectObject(font.get()) : nullptr;
    auto width = [&](const CString& t) -> int {
        if (t.IsEmpty())
            return 0;
        if (m_measure)
            return m_measure(m_measureContext, t);
        if (font) {
            CSize px = m_attribDC->GetTextExtent(t);
            // Pixels are converted back to 0.01 mm, with the dpi clamped to at least 1.
            return static_cast<int>(px.cx * 2540LL / std::max(1, m_attribDC->GetDeviceCaps(LOGPIXELSX)));
        }
        // Without a device: half an em per byte.
        return static_cast<int>(t.GetLength() * s.ZeroPosFontSize / 10.0 / 72.0 * 2540.0 / 2);
    };
    int widest = 0;
    for (const CString& t : texts) {
        CString a, b;
        SplitZeroPosText(t, limit, a, b);
        widest = std::max({widest, width(a), width(b)});
    }
    // The old font and map mode are restored only when this function changed them.
    if (font) {
        m_attribDC->SelectObject(old);
        m_attribDC->SetMapMode(mode);
    }
    return widest;
}
