/*
 * Builds the texts of a file information panel from the first 1024 bytes of a waveform file.
 * BuildFileInfoTexts clears the output and looks for a leading tag. It then maps the 12-byte model
 * field at offset 24 to a Family, fills the shared fields through CommonFields, and lets the
 * family's function write line1 to line3. A "TAVRO5286" header goes to FamilyG alone.
 * ReadFileInfoTexts only reads the bytes from disk and hands them over, while Header cuts every
 * read at the 1024-byte limit.
 */
#include "document/FileInfoTexts.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "common/RawFields.h"
#include "platform/base/StringTable.h"

namespace {
// Resource id of the text FamilyF puts between the first and last item of a run.
constexpr UINT kIdsRangeSeparator = 20450; // "_"

// FamilyOfModel never returns G; it is reached only through the "TAVRO5286" tag. None makes
// BuildFileInfoTexts answer false.
enum class Family { None, A, B, C, D, E, F, G };

// The header bytes; every read stays inside them.
class Header {
public:
    // Only the pointer is kept, so the bytes must outlive the Header; BuildFileInfoTexts passes
    // kBytes as the size, so a longer buffer is read no further.
    Header(const BYTE* data, std::size_t size) : m_data(reinterpret_cast<const char*>(data)), m_size(size) {}
    // The NUL-terminated text at `offset`, cut at the end of the buffer.
    CString Text(std::size_t offset) const {
        if (offset >= m_size)
            return CString();
        // The length given is all that is left of the buffer, so a text with no NUL ends at the
        // 1024th byte.
        return MakeStringFromBytes(m_data + offset, static_cast<int>(m_size - offset));
    }
    // Exactly `width` bytes from `offset` (ended early by a NUL).
    CString Field(std::size_t offset, int width) const {
        if (offset >= m_size)
            return CString();
        // The width is cut to what remains: at offset 1020 a width of 12 reads 4 bytes.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(width), m_size - offset);
        return MakeStringFromBytes(m_data + offset, static_cast<int>(n));
    }
    bool StartsWith(const char* tag) const {
        const std::size_t n = std::strlen(tag);
        // A tag longer than the buffer never matches; only the first strlen(tag) bytes are
        // compared.
        return n <= m_size && std::memcmp(m_data, tag, n) == 0;
    }

private:
    const char* m_data;
    std::size_t m_size;
};

// True at the first exact match; an empty list gives false.
bool IsOneOf(const CString& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (s == n)
            return true;
    return false;
}

// Each model name sits in one list only, so the order of the tests does not change the answer; an
// unlisted name gives None.
Family FamilyOfModel(const CString& model) {
    if (IsOneOf(model, {"4946", "5575", "5575-01", "5626", "5626T", "5422", "5779", "5269", "5133", "5167", "5881"}))
        return Family::A;
    if (IsOneOf(model, {"QJ4929", "QJ4929-01", "QJ5184T"}))
        return Family::E;
    if (IsOneOf(model, {"5813", "5847", "5813-50", "5847-50"}))
        return Family::B;
    if (IsOneOf(model, {"5762", "5541", "QJ5541", "QJ5184", "QJ5235"}))
        return Family::C;
    if (model == "QJ5983")
        return Family::D;
    if (IsOneOf(model, {"QJ5915", "5915"}))
        return Family::F;
    return Family::None;
}

// A mask text: hexadecimal digits only (blanks around them allowed), else 0.
unsigned HexMask(const CString& text) {
    // Blanks are trimmed first; an empty text, more than eight digits or any character outside
    // 0-9, A-F and a-f gives 0.
    const CString t = TrimString(text);
    if (t.IsEmpty() || t.GetLength() > 8)
        return 0;
    unsigned v = 0;
    for (int i = 0; i < t.GetLength(); ++i) {
        const char c = t[i];
        int d = 0;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return 0;
        v = v * 16 + static_cast<unsigned>(d);
    }
    // Only the low 16 bits are kept, the ones FamilyB and FormatBitRanges read: "12345" gives
    // 0x2345.
    return v & 0xFFFF;
}

// Items of one line: the first led by a blank, every further one by a comma.
class ItemList {
public:
    void Add(const CString& item) {
        // The first Add writes a blank, every later one a comma: adding "1" and then "3" gives "
        // 1,3". A list with nothing added has an empty text.
        m_text += m_any ? ',' : ' ';
        m_text += item;
        m_any = true;
    }
    const CString& Text() const { return m_text; }
    // Tells an empty list from one with items; FamilyF needs it to decide whether "GPS" gets a
    // comma.
    bool Any() const { return m_any; }

private:
    CString m_text;
    bool m_any = false;
};

CString Num(int n) { return CString::Formatted("%d", n); }

// Channels 1-16 and 17-32 of a flag text, one character per channel.
void ChannelLines(const CString& flags, FileInfoTexts& out) {
    // Any character other than '0' turns its channel on; characters 0-15 go to line1 as channels
    // 1-16, characters 16-31 to line2 as 17-32, later ones are ignored. Flags "1010" give line1 "
    // 1,3".
    ItemList a, b;
    for (int i = 0; i < flags.GetLength() && i < 32; ++i)
        if (flags[i] != '0')
            (i < 16 ? a : b).Add(Num(i + 1));
    out.line1 = a.Text();
    out.line2 = flags.GetLength() > 16 ? b.Text() : CString();
}

// A field the header leaves empty shows the cleared panel's "---": a bare "()" or a blank
// beside its label reads as a fault of the dialog, not as "not recorded".
CString Shown(const CString& text, const char* open = "", const char* close = " ") {
    // A text that trims to nothing gives "---"; otherwise it is wrapped: Shown("500", "(", ") ")
    // gives "(500) ", and the defaults add one trailing blank.
    if (TrimString(text).IsEmpty())
        return "---";
    return open + text + close;
}

void CommonFields(const Header& h, Family f, FileInfoTexts& out) {
    // Families C, E and F keep shot, data number and trigger date and time in fixed 12-byte
    // fields; the others keep them in texts that run to a NUL.
    const bool fixed = f == Family::C || f == Family::E || f == Family::F;
    auto text = [&](std::size_t at, int width) { return fixed ? h.Field(at, width) : h.Text(at); };
    // The title is the text at 348 behind a single blank.
    out.title = " " + h.Text(348);
    CString machine = h.Text(24), function = h.Text(48);
    if (f == Family::C) {
        const CString sub = h.Text(180);
        // For family C the text at 180 replaces the machine name only in the listed pairs: machine
        // "5762" with "QJ5235" shows "QJ5235", while "5541" with "QJ5235" keeps "5541".
        if ((machine == "5541" && sub == "QJ5541") || (machine == "5762" && sub == "QJ5235") ||
            (machine == "5762" &&
             IsOneOf(sub, {"QJ5762-01", "QJ5762-02", "QJ5762-03", "QJ5762-51", "QJ5762-52", "QJ5762-53"})))
            machine = sub;
    } else if (f == Family::F) {
        // Family F takes the machine name from 536 instead, and shows "REALTIME" as the function
        // when the text at 644 is exactly that.
        machine = h.Text(536);
        if (h.Text(644) == "REALTIME")
            function = "REALTIME";
    }
    out.machine = Shown(machine);
    out.function = Shown(function);
    out.shot = Shown(text(60, 12));
    out.dataNum = Shown(text(72, 12), "(", ") ");
    // Time division and sampling are read as plain texts for every family.
    out.timeDiv = Shown(h.Text(132));
    out.sampling = Shown(h.Text(144), "(", ") ");
    out.triggerDate = Shown(text(84, 12));
    out.triggerTime = Shown(text(96, 12));
}

void FamilyA(const Header& h, FileInfoTexts& out) {
    // Line3 gets one letter per non-'0' character of the text at 468: "0110" gives " B,C".
    ChannelLines(h.Text(408), out);
    ItemList probes;
    const CString p = h.Text(468);
    for (int i = 0; i < p.GetLength(); ++i)
        if (p[i] != '0')
            probes.Add(CString(static_cast<char>('A' + i)));
    out.line3 = probes.Text();
}

// Family B writes every item with a comma and turns a leading comma into a blank.
CString LeadingBlank(CString s) {
    // Only the first character changes, so ",U1,2-1" becomes " U1,2-1", the ItemList style.
    if (!s.IsEmpty() && s[0] == ',')
        s.SetAt(0, ' ');
    return s;
}

void FamilyB(const Header& h, FileInfoTexts& out) {
    const CString slots = h.Text(408);
    CString lines[2];
    // There is one pair of characters per unit 1-8, with units 1-4 on line1 and 5-8 on line2. The
    // loop stops at the first unit whose pair the text does not fully hold.
    for (int u = 1; u <= 8 && 2 * u <= slots.GetLength(); ++u) {
        const char c0 = slots[2 * u - 2], c1 = slots[2 * u - 1];
        CString& line = lines[u <= 4 ? 0 : 1];
        if (c0 == '0' && c1 == '0')
            continue;
        // "33" and "SS" name the whole unit; any other pair is read character by character below.
        if (c0 == '3' && c1 == '3') {
            line.AppendFormat(",U%d", u);
            continue;
        }
        if (c0 == 'S' && c1 == 'S') {
            line.AppendFormat(",S%d", u);
            continue;
        }
        const char pair[2] = {c0, c1};
        // The position k in the pair picks the channel numbers: in unit 2, "12" gives ",2-1,2-4",
        // a leading '3' gives ",2-1,2-3" and a trailing 'S' gives ",S2-9".
        for (int k = 0; k < 2; ++k) {
            switch (pair[k]) {
            case '3': line.AppendFormat(",%d-%d,%d-%d", u, k + 1, u, k + 3); break;
            case 'S': line.AppendFormat(",S%d-%d", u, k == 0 ? 1 : 9); break;
            case '1': line.AppendFormat(",%d-%d", u, k + 1); break;
            case '2': line.AppendFormat(",%d-%d", u, k + 3); break;
            default: break;
            }
        }
    }
    CString third;
    const unsigned mask = HexMask(h.Text(456));
    // Item n is read from the nibbles high to low, with bit 0 first inside each nibble. So Z1 is
    // bit 12, Z4 bit 15, Z5 bit 8 and Z13 bit 0, and a mask text "1000" gives ",Z1".
    for (int n = 0; n < 16; ++n)
        if (mask & (1u << ((3 - n / 4) * 4 + n % 4)))
            third.AppendFormat(",Z%d", n + 1);
    // Probe letters follow the Z items on the same line.
    const CString p = h.Text(468);
    for (int i = 0; i < p.GetLength(); ++i)
        if (p[i] != '0')
            third.AppendFormat(",%c", 'A' + i);
    out.line1 = LeadingBlank(lines[0]);
    out.line2 = LeadingBlank(lines[1]);
    out.line3 = LeadingBlank(third);
}

void FamilyD(const Header& h, FileInfoTexts& out) {
    ChannelLines(h.Text(408), out);
    ItemList logic;
    const CString p = h.Text(468);
    // Each non-'0' character i names L, a letter and a digit, four digits per letter: i = 5 gives
    // "LB2".
    for (int i = 0; i < p.GetLength(); ++i)
        if (p[i] != '0')
            logic.Add(CString::Formatted("L%c%d", 'A' + i / 4, i % 4 + 1));
    out.line3 = logic.Text();
}

void FamilyE(const Header& h, FileInfoTexts& out) {
    const CString slots = h.Text(408);
    ItemList a, b;
    // Characters 0-14 go to line1 and 15-29 to line2; 'L' gives "L<n>", any other non-'0'
    // character "U<n>", later characters are ignored.
    for (int i = 0; i < slots.GetLength() && i < 30; ++i) {
        if (slots[i] == '0')
            continue;
        (i < 15 ? a : b).Add(CString::Formatted(slots[i] == 'L' ? "L%d" : "U%d", i + 1));
    }
    out.line1 = a.Text();
    out.line2 = slots.GetLength() >= 16 ? b.Text() : CString();
    // Each FormatBitRanges text starts with its own blank, so two non-empty parts end up parted by
    // two blanks: " W1-W3  Z2".
    out.line3 = FormatBitRanges(HexMask(h.Text(444)), 'W') + " " + FormatBitRanges(HexMask(h.Text(492)), 'Z');
}

// Unlike the other families, only '1' counts as set; a position past the end is not set.
bool Set(const CString& flags, int pos) { return pos < flags.GetLength() && flags[pos] == '1'; }

// The runs of '1' in positions [from, to) as single items or "first<sep>last".
template <typename Name>
void AddRuns(const CString& flags, int from, int to, ItemList& items, const CString& sep, Name name) {
    // A run never crosses `to`: flags "0111" over [0, 4) add the single item name(1) + sep +
    // name(3), while a lone '1' adds name(p) alone.
    for (int p = from; p < to;) {
        if (!Set(flags, p)) {
            ++p;
            continue;
        }
        int q = p;
        while (q + 1 < to && Set(flags, q + 1))
            ++q;
        items.Add(p == q ? name(p) : name(p) + sep + name(q));
        p = q + 1;
    }
}

void FamilyF(const Header& h, FileInfoTexts& out) {
    const CString flags = h.Text(408);
    const CString sep = LoadStringResource(kIdsRangeSeparator);
    // There are fifteen positions per unit, so position 16 is "2-2".
    auto channel = [](int pos) { return CString::Formatted("%d-%d", pos / 15 + 1, pos % 15 + 1); };
    ItemList lines[2];
    // Units 1 and 2 share line1, units 3 and 4 line2; runs are taken per unit, so "1-15" and "2-1"
    // never merge.
    for (int unit = 0; unit < 4; ++unit)
        AddRuns(flags, 15 * unit, 15 * unit + 15, lines[unit / 2], sep, channel);
    out.line1 = lines[0].Text();
    out.line2 = lines[1].Text();

    ItemList third;
    // Line3 runs in this order: P1-P2 from positions 60-61, "L" from 62, L1-L4 from 63-66, then
    // the W items, the Z runs and GPS.
    for (int k = 0; k < 2; ++k)
        if (Set(flags, 60 + k))
            third.Add(CString::Formatted("P%d", k + 1));
    if (Set(flags, 62))
        third.Add("L");
    for (int k = 0; k < 4; ++k)
        if (Set(flags, 63 + k))
            third.Add(CString::Formatted("L%d", k + 1));
    for (int k = 0; k < 4; ++k) {
        // Positions 75-82 form one pair per W group: both set gives "W<k>", one alone gives
        // "W<k>-1" or "W<k>-2".
        const bool a = Set(flags, 75 + 2 * k), b = Set(flags, 76 + 2 * k);
        if (a && b) {
            third.Add(CString::Formatted("W%d", k + 1));
        } else {
            for (int j = 0; j < 2; ++j)
                if (j == 0 ? a : b)
                    third.Add(CString::Formatted("W%d-%d", k + 1, j + 1));
        }
    }
    // Positions 67-74 are Z1-Z8, written as runs like the channels.
    AddRuns(flags, 67, 75, third, sep, [](int pos) { return CString::Formatted("Z%d", pos - 67 + 1); });
    CString line3 = third.Text();
    // Position 83 adds GPS, behind a comma when other items precede it and with no leading blank
    // when alone.
    if (flags.GetLength() >= 84 && flags[83] == '1')
        line3 += third.Any() ? ",GPS" : "GPS";
    out.line3 = line3;
}

void FamilyG(const Header& h, FileInfoTexts& out) {
    // Family G reads trimmed fixed-width fields only and does not go through CommonFields.
    auto field = [&](std::size_t at, int width) { return TrimString(h.Field(at, width)); };
    out.title = field(47, 20);
    out.machine = "5286/5592 ";
    out.function = field(17, 3);
    out.shot = field(75, 8);
    const int divisor = out.function == "REC" || out.function == "RMS" ? 2 : 1;
    // For the functions "REC" and "RMS" the data number is halved, so a field "1000" shows
    // "(500)". A field that is not a number gives "(0)".
    out.dataNum = CString::Formatted("(%d)", std::atoi(field(83, 7)) / divisor);
    out.timeDiv = field(93, 9);
    out.sampling = "---";
    out.triggerDate = field(24, 8);
    out.triggerTime = field(33, 8);
    ItemList channels;
    // Only the first 16 characters count, as channels 1-16 on line1.
    const CString ch = h.Field(116, 20);
    for (int i = 0; i < ch.GetLength() && i < 16; ++i)
        if (ch[i] != '0')
            channels.Add(Num(i + 1));
    out.line1 = channels.Text();
    out.line2.Empty();
    const CString probes = h.Field(132, 2);
    CString third;
    // Each non-'0' probe character names four letters: the first character gives " A,B,C,D", the
    // second ",E,F,G,H".
    for (int i = 0; i < probes.GetLength() && i < 2; ++i)
        if (probes[i] != '0')
            third.AppendFormat("%c%c,%c,%c,%c", i == 0 ? ' ' : ',', 'A' + 4 * i, 'B' + 4 * i, 'C' + 4 * i, 'D' + 4 * i);
    out.line3 = third;
}
} // namespace

void FileInfoTexts::Clear() {
    title.Empty();
    line1.Empty();
    line2.Empty();
    line3.Empty();
    machine = function = shot = dataNum = timeDiv = sampling = triggerDate = triggerTime = "---";
}

bool BuildFileInfoTexts(const BYTE* data, std::size_t size, FileInfoTexts& out) {
    out.Clear();
    // A longer buffer is accepted and only its first kBytes read; on every false answer the panel
    // stays as Clear left it.
    if (!data || size < FileInfoTexts::kBytes)
        return false;
    const Header h(data, FileInfoTexts::kBytes);
    // Every tag leads to the same model lookup, and the first match ends the loop with an answer.
    for (const char* tag : {"HW", "HIS", "HIM", "HIRM", "HF"}) {
        if (!h.StartsWith(tag))
            continue;
        const Family f = FamilyOfModel(h.Field(24, 12));
        if (f == Family::None)
            return false;
        CommonFields(h, f, out);
        switch (f) {
        case Family::A: FamilyA(h, out); break;
        case Family::B: FamilyB(h, out); break;
        // Family C has no function of its own: channel lines, plus Z ranges from the mask at 492.
        case Family::C: {
            ChannelLines(h.Text(408), out);
            out.line3 = FormatBitRanges(HexMask(h.Text(492)), 'Z');
            break;
        }
        case Family::D: FamilyD(h, out); break;
        case Family::E: FamilyE(h, out); break;
        case Family::F: FamilyF(h, out); break;
        default: break;
        }
        return true;
    }
    if (h.StartsWith("TAVRO5286")) {
        FamilyG(h, out);
        return true;
    }
    return false;
}

bool ReadFileInfoTexts(const CString& path, FileInfoTexts& out) {
    out.Clear();
    if (path.IsEmpty())
        return false;
    // O_NONBLOCK keeps open from waiting when the path is a FIFO; O_CLOEXEC keeps the descriptor
    // out of child processes started later.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    BYTE buf[FileInfoTexts::kBytes];
    std::size_t got = 0;
    // Short reads are repeated until 1024 bytes are in. End of file or an error stops the loop,
    // and fewer bytes make BuildFileInfoTexts answer false.
    while (got < sizeof buf) {
        const ssize_t n = ::read(fd, buf + got, sizeof buf - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return BuildFileInfoTexts(buf, got, out);
}

CString FormatBitRanges(unsigned mask, char letter) {
    CString out;
    bool first = true;
    // Number a stands for bit 16 - a, so bits above 15 are ignored.
    for (int a = 1; a <= 16;) {
        if (!(mask & (1u << (16 - a)))) {
            ++a;
            continue;
        }
        int b = a;
        // Mask 0xE010 has bits 15-13 and bit 4, giving " Z1-Z3,Z12"; a run of exactly two is
        // written as two items, "Z1,Z2".
        while (b < 16 && (mask & (1u << (16 - (b + 1)))))
            ++b;
        out += first ? ' ' : ',';
        if (a == b)
            out.AppendFormat("%c%d", letter, a);
        else
            out.AppendFormat(b == a + 1 ? "%c%d,%c%d" : "%c%d-%c%d", letter, a, letter, b);
        first = false;
        a = b + 1;
    }
    return out;
}
