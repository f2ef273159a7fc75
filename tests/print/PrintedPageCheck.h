#pragma once
// Every text of a printed page, as the printer receives it: a recording printer that keeps
// each text's box and colour, what it stands on and the frames of the graphs, and the checks
// that no two texts lie over each other, none crosses a graph's frame (a text belongs either
// beside a graph or inside it), each lies on the paper and each can be read on what it stands
// on: the paper's white, a graph's fill or a flag. Shared by the detail print's and the
// logging print's page tests.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/CRecordingDC.h"

namespace printcheck {

// WCAG 2's relative luminance of an sRGB colour and the contrast ratio of two of them.
inline double Luminance(COLORREF c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) +
           0.0722 * channel(GetBValue(c));
}
inline double Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// WCAG 2's level AA for body text: the printed texts are all small.
constexpr double kMinContrast = 4.5;

struct PageText {
    std::string text;
    RECT box; // device pixels, the glyphs' cell below the internal leading, clipped
    COLORREF colour;
    COLORREF background; // what an opaque text fills behind itself, else the last fill
                         // under its whole box (a graph's background, a flag), else white
    bool cut;            // the clip rectangle takes characters of the text away
};

inline RECT Box(long l, long t, long r, long b) {
    return RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r),
                static_cast<LONG>(b)};
}
inline bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Two texts' cells sharing more than a pixel each way: a cell is an em high and the glyphs'
// ink does not reach its edges, so neighbours whose em boxes touch read apart.
inline bool TextsOverlap(const RECT& a, const RECT& b) {
    return std::min(a.right, b.right) - std::max(a.left, b.left) > 1 &&
           std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > 1;
}
inline bool Inside(const RECT& a, const RECT& outer) {
    return a.left >= outer.left && a.right <= outer.right && a.top >= outer.top &&
           a.bottom <= outer.bottom;
}
inline std::string Describe(const PageText& t) {
    std::ostringstream s;
    s << '"' << t.text << "\" at " << t.box.left << "," << t.box.top << "-" << t.box.right << ","
      << t.box.bottom;
    return s.str();
}

// A recording printer that keeps each text's box and colour, the filled rectangles and
// shapes, and the frames drawn as four solid edges one after another around a rectangle
// (graphs, table blocks).
class TextBoxPrinter : public CRecordingDC {
public:
    std::vector<PageText> texts;
    std::vector<RECT> frames;

private:
    struct Fill {
        RECT box; // device pixels
        COLORREF colour;
    };
    void OnCall(const CDC& dc, const CDcCall& call) override {
        if (call.op == DcOp::MoveTo && call.args.size() >= 2) {
            m_from = Device(dc, call.args[0], call.args[1]);
            AddPathPoint(m_from);
        } else if (call.op == DcOp::LineTo && call.args.size() >= 2) {
            const POINT to = Device(dc, call.args[0], call.args[1]);
            AddSegment(m_from, to);
            AddPathPoint(to);
            m_from = to;
        } else if (call.op == DcOp::ExtTextOut && call.args.size() >= 7) {
            AddText(dc, call);
        } else if (call.op == DcOp::SelectBrush && call.args.size() >= 2) {
            m_brush = static_cast<COLORREF>(call.args[1]) & 0xFFFFFF;
        } else if (call.op == DcOp::BeginPath) {
            m_inPath = true;
            m_path = RECT{1, 1, 0, 0};
        } else if (call.op == DcOp::EndPath || call.op == DcOp::AbortPath) {
            m_inPath = false;
        } else if ((call.op == DcOp::FillPath || call.op == DcOp::StrokeAndFillPath) &&
                   m_path.right >= m_path.left) {
            m_fills.push_back({m_path, m_brush});
        } else if (call.op == DcOp::FillSolidRect && call.depth == 0 && call.args.size() >= 5) {
            const POINT a = Device(dc, call.args[0], call.args[1]);
            const POINT b = Device(dc, call.args[2], call.args[3]);
            m_fills.push_back({Box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                   std::max(a.y, b.y)),
                               static_cast<COLORREF>(call.args[4]) & 0xFFFFFF});
        }
    }
    void AddPathPoint(POINT p) {
        if (!m_inPath)
            return;
        if (m_path.right < m_path.left) {
            m_path = RECT{p.x, p.y, p.x, p.y};
            return;
        }
        m_path.left = std::min(m_path.left, p.x), m_path.right = std::max(m_path.right, p.x);
        m_path.top = std::min(m_path.top, p.y), m_path.bottom = std::max(m_path.bottom, p.y);
    }
    // The colour a transparent text's box stands on: the last fill holding all of it (a
    // pixel of the cell may stand beyond a fill's edge).
    COLORREF Under(const RECT& box) const {
        for (auto f = m_fills.rbegin(); f != m_fills.rend(); ++f)
            if (box.left >= f->box.left - 1 && box.right <= f->box.right + 1 &&
                box.top >= f->box.top - 1 && box.bottom <= f->box.bottom + 1)
                return f->colour;
        return RGB(255, 255, 255);
    }
    static POINT Device(const CDC& dc, long x, long y) {
        POINT p{static_cast<LONG>(x), static_cast<LONG>(y)};
        dc.LPtoDP(&p, 1);
        return p;
    }
    void AddSegment(POINT a, POINT b) {
        m_segments.push_back({a, b});
        if (m_segments.size() < 4)
            return;
        const auto n = m_segments.size();
        auto near = [](POINT p, POINT q) {
            return std::abs(p.x - q.x) <= 1 && std::abs(p.y - q.y) <= 1;
        };
        auto straight = [](const std::pair<POINT, POINT>& s) {
            return s.first.x == s.second.x || s.first.y == s.second.y;
        };
        for (size_t i = n - 4; i < n; ++i) {
            if (!straight(m_segments[i]) ||
                !near(m_segments[i].second, m_segments[i + 1 < n ? i + 1 : n - 4].first))
                return;
        }
        RECT r{m_segments[n - 4].first.x, m_segments[n - 4].first.y, m_segments[n - 4].first.x,
               m_segments[n - 4].first.y};
        for (size_t i = n - 4; i < n; ++i) {
            r.left = std::min(r.left, m_segments[i].second.x),
            r.right = std::max(r.right, m_segments[i].second.x);
            r.top = std::min(r.top, m_segments[i].second.y),
            r.bottom = std::max(r.bottom, m_segments[i].second.y);
        }
        // A frame holds a line of text at least (a logging row is 3 mm high, about 20 pixels
        // at 150 dpi).
        if (r.right - r.left > 15 && r.bottom - r.top > 15)
            frames.push_back(r);
    }
    void AddText(const CDC& dc, const CDcCall& call) {
        if (call.text.find_first_not_of(' ') == std::string::npos)
            return;
        // The plotter writes every text in device pixels with the origin at the corner.
        const long x = call.args[0], y = call.args[1];
        const RECT clip{static_cast<LONG>(call.args[3]), static_cast<LONG>(call.args[4]),
                        static_cast<LONG>(call.args[5]), static_cast<LONG>(call.args[6])};
        const CSize size = dc.GetTextExtent(call.text.c_str(), static_cast<int>(call.text.size()));
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        LOGFONT lf{};
        if (CFont* f = dc.GetCurrentFont())
            f->GetLogFont(&lf);
        // The cell from the top of the capitals to the bottom of the descenders, along the
        // text's direction.
        const long a = tm.tmInternalLeading, b = size.cy, w = size.cx;
        RECT box;
        switch (((lf.lfEscapement % 3600) + 3600) % 3600) {
        case 900:
            box = Box(x + a, y - w, x + b, y);
            break;
        case 1800:
            box = Box(x - w, y - b, x, y - a);
            break;
        case 2700:
            box = Box(x - b, y, x - a, y + w);
            break;
        default:
            box = Box(x, y + a, x + w, y + b);
            break;
        }
        const RECT whole = box;
        box.left = std::max(box.left, clip.left), box.top = std::max(box.top, clip.top);
        box.right = std::min(box.right, clip.right), box.bottom = std::min(box.bottom, clip.bottom);
        if (box.right <= box.left || box.bottom <= box.top)
            return; // clipped away: nothing reaches the paper
        // Along the text: characters lost (a cell an em high may lose a pixel of its leading).
        const bool along = lf.lfEscapement % 1800 == 0;
        const bool cut = along ? box.left != whole.left || box.right != whole.right
                               : box.top != whole.top || box.bottom != whole.bottom;
        texts.push_back({call.text, box, dc.GetTextColor(),
                         dc.GetBkMode() == OPAQUE ? dc.GetBkColor() & 0xFFFFFF : Under(box), cut});
    }

    POINT m_from{};
    std::vector<std::pair<POINT, POINT>> m_segments;
    std::vector<Fill> m_fills;
    COLORREF m_brush = RGB(255, 255, 255);
    bool m_inPath = false;
    RECT m_path{1, 1, 0, 0};
};

// The checks on one page of `paper` device pixels: each text on the paper and readable, none
// crossing a frame or another text.
inline void ExpectReadablePage(const std::vector<PageText>& texts, const std::vector<RECT>& frames,
                               const RECT& paper) {
    for (size_t a = 0; a < texts.size(); ++a) {
        const PageText& t = texts[a];
        EXPECT_GE(Contrast(t.colour, t.background), kMinContrast)
            << Describe(t) << " colour " << std::hex << t.colour << " on " << t.background;
        EXPECT_TRUE(Inside(t.box, paper)) << Describe(t) << " runs off the paper";
        for (const RECT& g : frames)
            EXPECT_TRUE(!Overlap(t.box, g) || Inside(t.box, g))
                << Describe(t) << " crosses a frame";
        for (size_t b = a + 1; b < texts.size(); ++b)
            EXPECT_FALSE(TextsOverlap(t.box, texts[b].box))
                << Describe(t) << " and " << Describe(texts[b]);
    }
}

} // namespace printcheck
