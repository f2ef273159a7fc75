/*
 * Answers the conversion questions from plain values, with no window or document involved.
 * MakeConvertOffer turns a data-format code into three flags and a filter list id. ConvertWriterOf
 * and ConvertDialogEnablingOf map a 1-based index in that list to a writer and to the dialog
 * controls to enable. The rest compute row counts and output names from paths, and only
 * MakeBatchOutputName touches the disk.
 */
#include "document/ConvertChoice.h"

#include <sys/stat.h>

namespace {
// Entries of each filter list.
int FilterEntries(UINT id) {
    // An unknown list has 0 entries, so every index of it maps to no writer.
    switch (id) {
    case 20402: return 3;
    case 20403: case 20413: case 20420: return 4;
    case 20414: return 5;
    default: return 0;
    }
}

bool Exists(const CString& path) {
    struct stat st {};
    // lstat does not follow a symbolic link, so a dangling link still counts as existing.
    return ::lstat(path, &st) == 0;
}
} // namespace

ConvertOffer MakeConvertOffer(int code, bool hasGpsData, bool betweenCursors) {
    // Only these codes have a binary writer.
    return ConvertOfferOf(code == 9 || code == 15, betweenCursors && (code == 1 || code == 2 || code == 11),
                          code == 14 && hasGpsData);
}

ConvertOffer ConvertOfferOf(bool comtrade, bool binary, bool gps) {
    ConvertOffer o;
    o.comtrade = comtrade;
    o.binary = binary;
    o.gps = gps;
    // GPS takes precedence, then COMTRADE, then the binary flag picks between the two lists of
    // each pair.
    if (gps)
        o.filterId = 20420;
    else if (comtrade)
        o.filterId = binary ? 20414 : 20413;
    else
        o.filterId = binary ? 20403 : 20402;
    return o;
}

ConvertWriter ConvertWriterOf(const ConvertOffer& offer, int filterIndex, int* separatorIndex) {
    if (filterIndex < 1 || filterIndex > FilterEntries(offer.filterId))
        return ConvertWriter::None;
    // The lists share one order (three text types, COMTRADE, binary, NMEA, KML), and c is shifted
    // past positions a list lacks. In the GPS list, index 4 gives c 3+2 = 5, which is NMEA. In the
    // binary-only list, index 4 gives c 4, which is binary.
    int c = filterIndex - 1;
    if (offer.gps && c >= 3)
        c += 2;
    if (!offer.comtrade && offer.binary && c >= 3)
        c += 1;
    if (separatorIndex)
        *separatorIndex = c <= 2 ? c : 0;
    switch (c) {
    case 0: case 1: case 2: return ConvertWriter::Text;
    case 3: return ConvertWriter::Comtrade;
    case 4: return ConvertWriter::Binary;
    case 5: return ConvertWriter::Nmea;
    case 6: return ConvertWriter::Kml;
    default: return ConvertWriter::None;
    }
}

ConvertDialogEnabling ConvertDialogEnablingOf(const ConvertOffer& o, int fi) {
    ConvertDialogEnabling e;
    if (o.gps) {
        // Indices below 4 are the three text types. With COMTRADE and binary both offered,
        // thin-out stays enabled for index 4 (COMTRADE) but not for 5 (binary). A text-only offer
        // leaves every control enabled.
        e.thinOutAndChannels = e.timeNotation = fi < 4;
    } else if (o.comtrade && o.binary) {
        e.thinOutAndChannels = fi < 5;
        e.timeNotation = e.openAfter = fi < 4;
    } else if (o.comtrade) {
        e.timeNotation = e.openAfter = fi < 4;
    } else if (o.binary) {
        e.thinOutAndChannels = e.timeNotation = e.openAfter = fi < 4;
    }
    e.everySample = ConvertWriterOf(o, fi) == ConvertWriter::Binary;
    return e;
}

std::uint64_t ConvertRowCount(std::int64_t start, std::int64_t end, std::int64_t recordLength,
                              std::uint32_t thinOut) {
    const std::uint64_t t = thinOut ? thinOut : 1;
    std::int64_t span = 0;
    // Only start == end == -1 means the whole record. Start 10, end 20 and thin-out 3 give 10/3 +
    // 1 = 4 rows. A record of 1000 samples with thin-out 10 gives 999/10 + 1 = 100 rows.
    if (end != -1 || start != end) {
        // A set range that is reversed, or that starts below 0, writes nothing.
        if (end < start || start < 0)
            return 0;
        span = end - start;
    } else {
        if (recordLength <= 0)
            return 0; // a record of no samples writes no rows
        span = recordLength - 1;
    }
    return static_cast<std::uint64_t>(span) / t + 1;
}

CString MakeBatchOutputName(const CString& folder, const CString& title, const CString& ext) {
    const CString plain = folder + title + ext;
    if (!Exists(plain))
        return plain;
    // Tries "-000" up to "-10000" (10001 names), and the numbers past 999 widen beyond three
    // digits.
    for (int n = 0; n <= 10000; ++n) {
        const CString numbered = folder + title + CString::Formatted("-%03d", n) + ext;
        if (!Exists(numbered))
            return numbered;
    }
    return CString();
}

CString PathExtension(const CString& path) {
    // The dot must come after the last '/', so "dir.v2/file" has no extension.
    const int slash = path.ReverseFind('/');
    const int dot = path.ReverseFind('.');
    return dot > slash ? path.Mid(dot + 1) : CString();
}

CString PathFileTitle(const CString& path) {
    const int slash = path.ReverseFind('/');
    const CString name = path.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    // A dot at position 0 is not taken as an extension, so ".cfg" keeps its whole name.
    return dot > 0 ? name.Left(dot) : name;
}

CString BinaryExtractPath(const CString& chosen, int fileTypeIndex) {
    static const char* const kExt[] = {"MEM", "REC", "RMS", "XYC", "HAR", "R_M", "FFT", "POW"};
    const CString ext = PathExtension(chosen);
    // Any other chosen extension is kept as it is.
    if (!ext.IsEmpty() && ext != "$_$" && ext.CompareNoCase("$_$") != 0)
        return chosen;
    const char* family = fileTypeIndex >= 0 && fileTypeIndex < 8 ? kExt[fileTypeIndex] : kExt[0];
    // "out.$_$" with index 1 gives the stem "out", then "out.REC".
    const CString stem = ext.IsEmpty() ? chosen : chosen.Left(chosen.GetLength() - ext.GetLength() - 1);
    // A name that ends in '.' has an empty extension too.
    if (!stem.IsEmpty() && stem[stem.GetLength() - 1] == '.')
        return stem + family;
    return stem + "." + family;
}
