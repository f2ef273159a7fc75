// The layout template language: line reader, block finder, item lookup, FRAME resolver and
// the top-level check. The text is split into trimmed lines once per template, with an
// index of the structural lines, so a lookup no longer re-walks the text from the top and
// every lookup costs at most its block's length.
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>

#include "print/engine/LoggingTablePrint.h"
#include "print/engine/PrtGraph.h"
#include "platform/gdi/CMetaFileDC.h"
#include "print/plot/GaugePlotter.h"
#include "print/engine/TemplateText.h"

namespace {
// A FRAME chain deeper than this is treated as a cycle: no sound layout refers that far.
constexpr int kMaxFrameDepth = 512;
// Frame coordinates (0.01 mm) beyond 100 m are no layout: such a frame reads as unreadable,
// which keeps every sum of coordinates, gauges and margins inside an int.
constexpr long kMaxFrameCoordinate = 10'000'000;

bool IsFrameCoordinate(long v) { return v >= -kMaxFrameCoordinate && v <= kMaxFrameCoordinate; }
constexpr const char* kNone = "*NONE*";
} // namespace

// Line index of one template text. The two memo maps are mutable so const lookups can fill them,
// and a new index from SetTemplateText starts them empty.
struct CPrtGraph::TemplateLines {
    std::vector<std::string> lines;
    // Index of the next line at or after i that is BEGIN, END, VTGRAPH or XYGRAPH (or the
    // line count when none follows).
    std::vector<int> nextStructural;
    // Line indexes of each HEADER, VTGRAPH, XYGRAPH and DUMMY opener, top to bottom, so block n of
    // a kind is entry n.
    std::map<std::string, std::vector<int>> openers;
    // Resolved frames by (keyword, block). ResolveFrame also stores an empty frame here while a
    // block is being resolved.
    mutable std::map<std::pair<std::string, int>, RECT> frames;
    // Item values by (block keyword, block number, item keyword): the interpreters ask the
    // same items many times per job.
    mutable std::map<std::string, std::string> items;

    // One backward pass fills both indexes, and the extra entry holding the line count lets index
    // i + 1 be read at the last line. Example: the lines VTGRAPH, FRAME, BEGIN, X, END give
    // nextStructural 0, 2, 2, 4, 4, 5.
    explicit TemplateLines(const std::string& text) {
        lines = SplitTemplateLines(text);
        const int n = static_cast<int>(lines.size());
        nextStructural.assign(n + 1, n);
        for (int i = n - 1; i >= 0; --i) {
            const std::string& l = lines[i];
            nextStructural[i] =
                (l == "BEGIN" || l == "END" || l == "VTGRAPH" || l == "XYGRAPH") ? i : nextStructural[i + 1];
            // HEADER and DUMMY open blocks but are not structural, so their BEGIN is found by
            // skipping to the next structural line.
            if (l == "HEADER" || l == "VTGRAPH" || l == "XYGRAPH" || l == "DUMMY")
                openers[l].push_back(i);
        }
        // The backward pass collected the openers bottom to top.
        for (auto& [kind, list] : openers)
            std::reverse(list.begin(), list.end());
    }
    int Count() const { return static_cast<int>(lines.size()); }
};

// Text after the first NUL is dropped, and the index is rebuilt from the stored copy with empty
// memos. Block counts and the content rectangle stay as ParseTemplate last set them.
void CPrtGraph::SetTemplateText(std::string text) {
    const auto nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    m_templateText = std::move(text);
    m_hasTemplate = true;
    m_lines = std::make_unique<TemplateLines>(m_templateText);
    m_xGaugeHeights.clear();
    m_yGaugeWidths.clear();
}

void CPrtGraph::ClearTemplate() {
    m_templateText.clear();
    m_hasTemplate = false;
    m_lines.reset();
}

// Reads one line and always advances line, so a caller can loop until *NONE*. That value is
// returned for any index outside the text or when there is no template.
std::string CPrtGraph::GetTemplateLine(int& line) const {
    const int n = line++;
    if (!m_lines || n < 0 || n >= m_lines->Count())
        return kNone;
    return m_lines->lines[n];
}

int CPrtGraph::FindTemplateBlock(const char* keyword, int n, int& bodyCount) const {
    bodyCount = 0;
    if (!m_lines || !keyword || n < 0)
        return -1;
    auto it = m_lines->openers.find(keyword);
    if (it == m_lines->openers.end() || n >= static_cast<int>(it->second.size()))
        return -1;
    const int opener = it->second[n];
    const int begin = m_lines->nextStructural[opener + 1];
    if (begin >= m_lines->Count() || m_lines->lines[begin] != "BEGIN")
        return -1;
    const int end = m_lines->nextStructural[begin + 1];
    if (end >= m_lines->Count() || m_lines->lines[end] != "END")
        return -1;
    bodyCount = end - (begin + 1);
    return begin + 1;
}

// The first body line that starts with the item keyword wins, and the rest of it is trimmed.
// Results, including empty misses, are memoized by keyword, block and item.
std::string CPrtGraph::GetTemplateBlockItem(const char* keyword, int n, const char* item) const {
    int count = 0;
    const int first = FindTemplateBlock(keyword, n, count);
    if (first < 0 || !item)
        return std::string();
    const std::string key = std::string(keyword) + '\n' + std::to_string(n) + '\n' + item;
    auto memo = m_lines->items.find(key);
    if (memo != m_lines->items.end())
        return memo->second;
    std::string value;
    const size_t len = std::strlen(item);
    for (int i = first; i < first + count; ++i) {
        const std::string& l = m_lines->lines[i];
        if (l.compare(0, len, item) == 0) {
            value = TrimBlanks(l.substr(len));
            break;
        }
    }
    m_lines->items.emplace(key, value);
    return value;
}

// Searches every line of the template rather than one block, and caches nothing.
std::string CPrtGraph::GetTemplateItem(const char* item) const {
    if (!m_lines || !item)
        return std::string();
    const size_t len = std::strlen(item);
    for (const std::string& l : m_lines->lines)
        if (l.compare(0, len, item) == 0)
            return TrimBlanks(l.substr(len));
    return std::string();
}

// Opener kinds use the index; any other keyword counts the lines that equal it exactly.
int CPrtGraph::CountTemplateKeyword(const char* keyword) const {
    if (!m_lines || !keyword)
        return 0;
    auto it = m_lines->openers.find(keyword);
    if (it != m_lines->openers.end())
        return static_cast<int>(it->second.size());
    return static_cast<int>(std::count(m_lines->lines.begin(), m_lines->lines.end(), std::string(keyword)));
}

RECT CPrtGraph::GetTemplateFrame(const char* keyword, int n) const {
    if (!m_lines || !keyword)
        return RECT{0, 0, 0, 0};
    return ResolveFrame(keyword, n, 0);
}

// Reads a FRAME item in one of three forms, with commas counting as blanks. The first is four
// coordinates. The second is KW m KW k, taking left and right from block m and top and bottom from
// block k. The third is KW m letter a b: X keeps block m's left and right with a and b as top and
// bottom, and any other letter keeps its top and bottom with a and b as left and right.
RECT CPrtGraph::ResolveFrame(const char* keyword, int n, int depth) const {
    const RECT empty{0, 0, 0, 0};
    const auto key = std::make_pair(std::string(keyword), n);
    auto memo = m_lines->frames.find(key);
    if (memo != m_lines->frames.end())
        return memo->second;
    // A cycle already stops at the empty marker set below, so this limit only cuts long chains of
    // distinct blocks.
    if (depth > kMaxFrameDepth)
        return empty;
    // Mark the block as being resolved: a reference back to it reads an empty frame.
    m_lines->frames[key] = empty;
    RECT result = empty;
    std::string value = GetTemplateBlockItem(keyword, n, "FRAME");
    std::replace(value.begin(), value.end(), ',', ' ');
    const std::string kw(keyword);
    // The reference forms start with the block's own keyword, and a second occurrence of that
    // keyword selects the two-block form.
    if (value.compare(0, kw.size(), kw) == 0 && !kw.empty()) {
        std::string rest = value.substr(kw.size());
        const auto second = rest.find(kw);
        if (second != std::string::npos) {
            rest.replace(second, kw.size(), std::string(kw.size(), ' '));
            long m = 0, k = 0;
            // Block numbers outside the int range would change when cast, so such a frame stays
            // empty.
            if (ScanTemplateFields(rest, "dd", &m, &k) == 2 && m >= INT_MIN && m <= INT_MAX && k >= INT_MIN &&
                k <= INT_MAX) {
                const RECT a = ResolveFrame(keyword, static_cast<int>(m), depth + 1);
                const RECT b = ResolveFrame(keyword, static_cast<int>(k), depth + 1);
                if (!IsEmptyFrame(a) && !IsEmptyFrame(b))
                    result = RECT{a.left, b.top, a.right, b.bottom};
            }
        } else {
            long m = 0, a = 0, b = 0;
            std::string letter;
            if (ScanTemplateFields(rest, "dsdd", &m, &letter, &a, &b) == 4 && m >= 0 && m <= INT_MAX &&
                IsFrameCoordinate(a) && IsFrameCoordinate(b)) {
                const RECT r = ResolveFrame(keyword, static_cast<int>(m), depth + 1);
                if (!IsEmptyFrame(r)) {
                    if (letter == "X")
                        result = RECT{r.left, static_cast<LONG>(a), r.right, static_cast<LONG>(b)};
                    else
                        result = RECT{static_cast<LONG>(a), r.top, static_cast<LONG>(b), r.bottom};
                }
            }
        }
    } else {
        long l = 0, t = 0, r = 0, b = 0;
        if (ScanTemplateFields(value, "dddd", &l, &t, &r, &b) == 4 && IsFrameCoordinate(l) && IsFrameCoordinate(t) &&
            IsFrameCoordinate(r) && IsFrameCoordinate(b))
            result = RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)};
    }
    // Any frame that IsEmptyFrame rejects is stored as all zero, replacing the in-progress marker.
    if (IsEmptyFrame(result))
        result = empty;
    m_lines->frames[key] = result;
    return result;
}

// Rebuilds the template summary: orientation from the first ORIENTATION line, the block counts,
// and the content rectangle that TemplateToPage maps from. That rectangle is the union of the
// HEADER, VTGRAPH, XYGRAPH and DUMMY frames. Parsing fails when there is no graph block, more
// VTGRAPH blocks than the slot cache holds, a malformed VTGRAPH or XYGRAPH block, or any empty
// frame.
bool CPrtGraph::ParseTemplate() {
    m_templatePortrait = false;
    m_hasHeaderBlock = false;
    m_vtGraphCount = m_xyGraphCount = m_dummyCount = 0;
    m_contentRect = RECT{0, 0, 0, 0};
    if (!m_lines)
        return false;
    // Frames are resolved afresh on each parse, while the item memos are kept.
    m_lines->frames.clear();
    for (const std::string& l : m_lines->lines) {
        // 11 is the length of ORIENTATION; any value other than PORTRAIT leaves m_templatePortrait
        // false.
        if (l.compare(0, 11, "ORIENTATION") == 0) {
            m_templatePortrait = TrimBlanks(l.substr(11)) == "PORTRAIT";
            break;
        }
    }
    m_hasHeaderBlock = CountTemplateKeyword("HEADER") > 0;
    m_vtGraphCount = CountTemplateKeyword("VTGRAPH");
    m_xyGraphCount = CountTemplateKeyword("XYGRAPH");
    m_dummyCount = CountTemplateKeyword("DUMMY");
    if (m_vtGraphCount == 0 && m_xyGraphCount == 0)
        return false;
    // The slot cache holds one entry per VTGRAPH block.
    if (m_vtGraphCount > kMaxVtBlocks)
        return false;
    int count = 0;
    for (int i = 0; i < m_vtGraphCount; ++i)
        if (FindTemplateBlock("VTGRAPH", i, count) < 0)
            return false;
    for (int i = 0; i < m_xyGraphCount; ++i)
        if (FindTemplateBlock("XYGRAPH", i, count) < 0)
            return false;
    bool haveContent = false;
    // The first frame is taken as it is, so the zero rectangle set above never widens the union.
    auto unite = [&](const RECT& r) {
        if (!haveContent) {
            m_contentRect = r;
            haveContent = true;
            return;
        }
        m_contentRect.left = std::min(m_contentRect.left, r.left);
        m_contentRect.top = std::min(m_contentRect.top, r.top);
        m_contentRect.right = std::max(m_contentRect.right, r.right);
        m_contentRect.bottom = std::max(m_contentRect.bottom, r.bottom);
    };
    if (m_hasHeaderBlock) {
        const RECT r = GetTemplateFrame("HEADER", 0);
        if (IsEmptyFrame(r))
            return false;
        unite(r);
    }
    // DUMMY blocks are not checked by FindTemplateBlock above, so only their frames are checked
    // here.
    for (const char* kind : {"VTGRAPH", "XYGRAPH", "DUMMY"}) {
        const int n = std::strcmp(kind, "VTGRAPH") == 0 ? m_vtGraphCount
                      : std::strcmp(kind, "XYGRAPH") == 0 ? m_xyGraphCount
                                                          : m_dummyCount;
        for (int i = 0; i < n; ++i) {
            const RECT r = GetTemplateFrame(kind, i);
            if (IsEmptyFrame(r))
                return false;
            unite(r);
        }
    }
    // One entry per XY block, each starting at -2.
    m_xGaugeHeights.assign(m_xyGraphCount, -2);
    m_yGaugeWidths.assign(m_xyGraphCount, -2);
    return true;
}

// Defined here, where the line index is a complete type.
CPrtGraph::CPrtGraph()
    : m_plotter(std::make_unique<CGaugePlotter>()), m_metaDC(std::make_unique<CMetaFileDC>()),
      m_job(std::make_unique<PrintSettings>()) {
    // The plotter asks for names by kind: 0 selects GetChannelName, and any other kind selects
    // GetPulseChannelName.
    m_plotter->SetChannelNameSource(
        [this](int kind, int channel) { return kind == 0 ? GetChannelName(channel) : GetPulseChannelName(channel); });
    Reset();
}

CPrtGraph::~CPrtGraph() = default;
