/*
 * Turns the GPS words of data-format 14 recordings into NMEA sentences, and the header's trigger
 * GPS texts into a KML point and a position line. WriteNmeaFile finds the words with FindGpsWords
 * and walks the requested sample range, decoding each record with DecodeGpsWords. Whenever the
 * toggle bit changes, it dates the fix with GpsTimeToDateTime and writes GGA, RMC and VTG lines
 * ended by CRLF. Decimal numbers pass through Fixed, built on std::to_chars, so the decimal point
 * never follows the locale.
 */
#include "document/GpsExport.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <algorithm>

#include "common/ByteOrder.h"
#include "document/ConvertOptions.h"
#include "document/ConvertProgress.h"
#include "document/LmtrDoc.h"
#include "document/OutputBuffer.h"
#include "header/WaveHeadInfo.h"

namespace {
// Degrees and minutes of |value| for "%02u%07.4f": the minutes rounded to four decimals
// first, so that 59.99999 carries into the degrees instead of printing 60.0000.
void DegreesMinutes(double value, unsigned& deg, double& min) {
    // The sign is dropped; the formatters write the hemisphere letter from the south and west
    // flags. 35.9999999 gives 59.999994 minutes, rounded to 60.0000, so the result is 36 degrees
    // and 0 minutes.
    const double a = std::fabs(value);
    deg = static_cast<unsigned>(a);
    min = std::round((a - deg) * 60.0 * 10000.0) / 10000.0;
    if (min >= 60.0) {
        ++deg;
        min -= 60.0;
    }
}

CString WithChecksum(const char* body) {
    CString s;
    // The body must end with '*'; the XOR follows as two uppercase hex digits.
    s.Format("%s%02X", body, NmeaChecksum(body));
    return s;
}

// "%0<width>.<prec>f" with '.' whatever the process locale.
std::string Fixed(double v, int width, int prec) {
    char tmp[64];
    char* e = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::fixed, prec).ptr;
    std::string s(tmp, e);
    // Zeros go in after any minus sign: Fixed(-3.5, 6, 1) gives "-003.5". A width of 0 pads
    // nothing, and a longer text is never cut.
    const bool neg = !s.empty() && s[0] == '-';
    const std::size_t digits = neg ? s.size() - 1 : s.size();
    if (static_cast<int>(s.size()) < width)
        s.insert(neg ? 1 : 0, static_cast<std::size_t>(width) - (neg ? 1 : 0) - digits, '0');
    return s;
}

std::string Two(unsigned v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02u", v);
    return b;
}

double ParseNumber(const CString& text) {
    double v = 0.0;
    const char* b = text.GetString();
    // from_chars takes no leading blank or '+', so both are skipped here; a text it cannot read
    // leaves 0.
    while (*b == ' ' || *b == '+')
        ++b;
    std::from_chars(b, b + std::strlen(b), v);
    return v;
}
} // namespace

void ClearGpsFix(GpsFix& fix) { fix = GpsFix(); }

void DecodeGpsWords(GpsFix& f, const BYTE* w) {
    ClearGpsFix(f);
    // Word k is the big-endian value at byte 4k.
    auto word = [&](int k) { return GetBEUInt32(w + 4 * k); };
    constexpr double k2p31 = 2147483648.0;
    // Latitude, longitude and altitude are stored offset by 2^31: a word of 2182483648 gives
    // latitude 35.0.
    f.latitude = (static_cast<double>(word(0)) - k2p31) / 1000000.0;
    f.longitude = (static_cast<double>(word(1)) - k2p31) / 1000000.0;
    f.altitude = (static_cast<double>(word(2)) - k2p31) / 10.0;
    f.course = word(3) / 100.0;
    f.speedKmh = word(4) / 100.0;
    f.speedKnots = f.speedKmh / 1.852;
    f.further = word(5) / 100.0;
    const std::uint32_t d = word(6);
    // Word 6 holds three 10-bit values in tenths, the first in the lowest bits; only dilution[0]
    // is printed, in GGA.
    f.dilution[0] = (d & 0x3FF) / 10.0;
    f.dilution[1] = ((d >> 10) & 0x3FF) / 10.0;
    f.dilution[2] = ((d >> 20) & 0x3FF) / 10.0;
    const std::uint32_t s = word(7);
    // Word 7 holds, from the low bits up: 18 bits of geoid separation in tenths offset by 131072,
    // 6 bits of satellites, valid, twoBit (2 bits), quality (2 bits), west, south, and the toggle
    // in bit 31.
    f.geoidSeparation = (static_cast<double>(s & 0x3FFFF) - 131072.0) / 10.0;
    f.height = f.altitude + f.geoidSeparation;
    f.satellites = static_cast<int>((s >> 18) & 0x3F);
    f.valid = static_cast<int>((s >> 24) & 1);
    f.twoBit = static_cast<int>((s >> 25) & 3);
    f.quality = static_cast<int>((s >> 27) & 3);
    f.west = static_cast<int>((s >> 29) & 1);
    f.south = static_cast<int>((s >> 30) & 1);
    f.toggle = static_cast<int>((s >> 31) & 1);
    // Without a valid fix, course and speeds become 999.99 and 9999.99, which exactly fill the 6-
    // and 7-character fields of RMC and VTG.
    if (!f.valid) {
        f.course = 999.99;
        f.speedKmh = 9999.99;
        f.speedKnots = 9999.99;
    }
}

void GpsTimeToDateTime(GpsFix& f, const COleDateTime& base, double t, int bias) {
    // Whole milliseconds first, so a fraction of .9996 carries into the seconds.
    const double ms = std::round(t * 1000.0);
    const double whole = std::floor(ms / 1000.0);
    // floor keeps the milliseconds positive before the trigger: t = -0.25 gives whole -1 and 750
    // ms.
    const int milli = static_cast<int>(ms - whole * 1000.0);
    // The span is in days, so the seconds and the bias minutes are both scaled by 86400 s;
    // milliseconds stay in their own field.
    COleDateTime dt = base + COleDateTimeSpan((whole + bias * 60.0) / 86400.0);
    f.year = dt.GetYear();
    f.month = dt.GetMonth();
    f.day = dt.GetDay();
    f.hour = dt.GetHour();
    f.minute = dt.GetMinute();
    f.second = dt.GetSecond();
    f.millisecond = std::clamp(milli, 0, 999);
}

BYTE NmeaChecksum(const char* s) {
    if (!s || *s != '$')
        return 0;
    BYTE x = 0;
    // "$A*" gives 0x41.
    for (++s; *s && *s != '*'; ++s)
        x ^= static_cast<BYTE>(*s);
    return x;
}

CString FormatGga(const GpsFix& f) {
    unsigned latD, lonD;
    double latM, lonM;
    DegreesMinutes(f.latitude, latD, latM);
    DegreesMinutes(f.longitude, lonD, lonM);
    char head[64];
    // The time fields come from GpsTimeToDateTime; a fix never dated prints 000000.000.
    std::snprintf(head, sizeof head, "$GPGGA,%02u%02u%02u.%03u,", static_cast<unsigned>(f.hour),
                  static_cast<unsigned>(f.minute), static_cast<unsigned>(f.second), static_cast<unsigned>(f.millisecond));
    char lonDeg[16];
    std::snprintf(lonDeg, sizeof lonDeg, "%03u", lonD);
    // GGA holds latitude as ddmm.mmmm and longitude as dddmm.mmmm. Then come quality (1 for any
    // non-zero value), two-digit satellites, dilution, height and separation in metres, and fixed
    // age and station fields.
    const std::string body = std::string(head) + Two(latD) + Fixed(latM, 7, 4) + "," + (f.south ? "S" : "N") + "," +
                             lonDeg + Fixed(lonM, 7, 4) + "," + (f.west ? "W" : "E") + "," + (f.quality ? "1" : "0") +
                             "," + Two(static_cast<unsigned>(f.satellites)) + "," + Fixed(f.dilution[0], 4, 1) + "," +
                             Fixed(f.height, 7, 1) + ",M," + Fixed(f.geoidSeparation, 6, 1) + ",M,000.0,0000*";
    return WithChecksum(body.c_str());
}

CString FormatRmc(const GpsFix& f) {
    unsigned latD, lonD;
    double latM, lonM;
    DegreesMinutes(f.latitude, latD, latM);
    DegreesMinutes(f.longitude, lonD, lonM);
    char head[64];
    std::snprintf(head, sizeof head, "$GPRMC,%02u%02u%02u.%03u,%c,", static_cast<unsigned>(f.hour),
                  static_cast<unsigned>(f.minute), static_cast<unsigned>(f.second),
                  static_cast<unsigned>(f.millisecond), f.valid ? 'A' : 'V');
    char lonDeg[16], date[32];
    std::snprintf(lonDeg, sizeof lonDeg, "%03u", lonD);
    // The RMC date is ddmmyy, with only the last two digits of the year.
    std::snprintf(date, sizeof date, "%02u%02u%02u", static_cast<unsigned>(f.day), static_cast<unsigned>(f.month),
                  static_cast<unsigned>(f.year % 100));
    // Speed over ground in knots, then course; magnetic variation is left empty.
    const std::string body = std::string(head) + Two(latD) + Fixed(latM, 7, 4) + "," + (f.south ? "S" : "N") + "," +
                             lonDeg + Fixed(lonM, 7, 4) + "," + (f.west ? "W" : "E") + "," + Fixed(f.speedKnots, 7, 2) +
                             "," + Fixed(f.course, 6, 2) + "," + date + ",,*";
    return WithChecksum(body.c_str());
}

CString FormatVtg(const GpsFix& f) {
    // VTG repeats course and both speeds of the same fix.
    const std::string body = "$GPVTG," + Fixed(f.course, 6, 2) + ",T,,M," + Fixed(f.speedKnots, 7, 2) + ",N," +
                             Fixed(f.speedKmh, 7, 2) + ",K*";
    return WithChecksum(body.c_str());
}

int FindGpsWords(const CWaveHeadInfo& h) {
    if (h.m_nDataFormat != 14)
        return -1;
    int pos[8];
    int found = 0;
    bool seen[8] = {};
    for (int s = 0; s < 120; ++s) {
        int kind = 0, unit = 0, ch = 0, word = 0;
        if (!h.GetDataSlot(s, kind, unit, ch, word) || kind != 8)
            continue;
        // Each kind-8 slot names GPS word ch + 2*unit. A number outside 0-7, a second slot for the
        // same word or a negative word index gives -1; the word index doubled is the byte
        // position.
        const int g = ch + 2 * unit;
        if (g < 0 || g > 7 || seen[g] || word < 0)
            return -1;
        seen[g] = true;
        pos[g] = 2 * word;
        ++found;
    }
    if (found != 8)
        return -1;
    // The words are read as one run: they must lie one after the other.
    for (int g = 1; g < 8; ++g)
        if (pos[g] != pos[0] + 4 * g)
            return -1;
    // If word 0 sits at word index 10, it is byte 20, and word 1 must then be at byte 24.
    return pos[0];
}

bool WriteNmeaFile(CLmtrDoc& doc, CWaveHeadInfo& h, COutputBuffer& out, int slot) {
    const int pos = FindGpsWords(h);
    const CSampleReader& reader = doc.GetReader(slot);
    const BYTE* data = reader.GetData();
    const std::uint64_t recordSize = reader.GetRecordSize(0);
    // Without GPS words, data or a record size the answer is false; an empty range below answers
    // true with nothing written.
    if (pos < 0 || !data || recordSize == 0)
        return false;
    const CsvRequest req = GetCsvRequest(h);
    std::uint64_t first = 0, last = 0;
    if (!ResolveCsvRange(h, req, first, last))
        return true;
    // Only records that lie wholly in the mapping are read.
    const std::uint64_t size = reader.GetDataSize();
    auto wordsOf = [&](std::uint64_t i) -> const BYTE* {
        const std::uint64_t off = i * recordSize + static_cast<std::uint64_t>(pos);
        // off <= size is checked first, so size - off cannot wrap.
        return off <= size && size - off >= 32 ? data + off : nullptr;
    };
    const double interval = h.GetSampleInterval();
    const double offset = h.GetTriggerFraction();
    // t0 puts the trigger sample at time 0 before the trigger fraction; sample i lies i * interval
    // + t0 + offset seconds from base.
    const double t0 = -(static_cast<double>(h.m_nTriggerSample) * interval);
    const int bias = LocalTimeBiasMinutes();
    const COleDateTime base = doc.GetTriggerDateTime(slot);
    IConvertProgress& progress = GetConvertProgress();
    progress.SetSubStatus(doc.ProgressText());
    // The range counts thousands of records: first 0 and last 2499 give 3.
    progress.SetRange(0, static_cast<int>((static_cast<std::uint64_t>(last) - first) / 1000 + 1));

    GpsFix fix;
    const BYTE* w = wordsOf(first);
    if (!w)
        return true;
    DecodeGpsWords(fix, w);
    // previous starts opposite to the first record's toggle, so the first record always writes its
    // three sentences.
    int previous = fix.toggle ? 0 : 1;
    unsigned counter = 0;
    for (std::uint64_t i = first; i <= last; ++i) {
        w = wordsOf(i);
        if (!w)
            break;
        DecodeGpsWords(fix, w);
        // Sentences are written only when the toggle flips, once per new fix however many samples
        // repeat it.
        if (fix.toggle != previous) {
            GpsTimeToDateTime(fix, base, static_cast<double>(i) * interval + t0 + offset, bias);
            for (const CString& s : {FormatGga(fix), FormatRmc(fix), FormatVtg(fix)}) {
                out.Put(s.GetString(), static_cast<std::size_t>(s.GetLength()));
                out.Put("\r\n", 2);
            }
        }
        previous = fix.toggle;
        // The running counter is handed over for each record; any answer but Go ends the loop with
        // false.
        if (const ConvertStep next = ServiceConvertProgress(counter); next != ConvertStep::Go) {
            // Only a confirmed Cancel keeps the sentences written so far.
            doc.m_bConvertCancelled = next == ConvertStep::Cancelled ? 1 : 0;
            return false;
        }
    }
    progress.SetPos(static_cast<int>((static_cast<std::uint64_t>(last) - first) / 1000 + 1));
    return true;
}

bool WriteKmlFile(CLmtrDoc& doc, CWaveHeadInfo& h, COutputBuffer& out) {
    (void)doc;
    if (FindGpsWords(h) < 0)
        return false;
    out.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    out.Put("<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n");
    out.Put("<Document>\r\n");
    // Only the trigger position from the header texts is written, not the recorded track; without
    // "1" in the valid field the document is empty.
    if (h.GetFixedFieldText(true) == "1") {
        out.Put("<Placemark>\r\n<description>\r\nStart Trigger Point.\r\n</description>\r\n<Point>\r\n");
        out.Put("  <coordinates>");
        out.PutFixed(ParseNumber(h.GetFixedText1(true)), 6); // longitude, then latitude
        out.Put(',');
        out.PutFixed(ParseNumber(h.GetFixedText(true)), 6);
        out.Put("</coordinates>\r\n</Point>\r\n</Placemark>\r\n");
    }
    out.Put("</Document>\r\n</kml>\r\n");
    return true;
}

CString FormatGpsPosition(const CWaveHeadInfo& h) {
    // The GPS texts in field order: valid flag, latitude, longitude, two heights, speed,
    // then the receiver's own time of the position.
    if (h.GetFixedFieldText(true) != "1")
        return CString();
    const double lat = ParseNumber(h.GetFixedText(true));
    const double lon = ParseNumber(h.GetFixedText1(true));
    const double h1 = ParseNumber(h.GetFixedText2(true));
    const double h2 = ParseNumber(h.GetFixedText3(true));
    const double speed = ParseNumber(h.GetFixedText4(true));
    // Width 0 means no padding, so 12.34 prints "12.3". The height shown is the first height minus
    // the second.
    const std::string text = std::string(h.GetFixedText5(true).GetString()) + " " +
                             Fixed(lat, 0, 6) + (lat < 0 ? "S" : "N") + ", " + Fixed(lon, 0, 6) + (lon < 0 ? "W" : "E") +
                             ", " + Fixed(h1 - h2, 0, 1) + "m " + Fixed(speed, 0, 1) + "km/h";
    // The position is read by the map link too: '.' whatever the locale.
    return CString(text.c_str());
}

int LocalTimeBiasMinutes() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is seconds east of UTC, so negating it gives the bias: UTC+9 gives -540. The
    // offset in force at the call is used, not the one of the recording's date.
    return static_cast<int>(-local.tm_gmtoff / 60);
}
