// GPS exports of code 14: sentence texts, NMEA files read back by pynmea2, KML checked
// by xmllint, and the refusal of a record without GPS data.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

#include "ConvertTestSupport.h"
#include "DocTestSupport.h"
#include "common/ByteOrder.h"
#include "document/ConvertDrivers.h"
#include "document/GpsExport.h"
#include "header/WaveHeadInfo.h"

using namespace convtest;

namespace {
// The whole output file is read into one string so the checks can search it for substrings.
std::string Slurp(const std::string& path) {
    const auto b = doctest::ReadAll(path);
    return std::string(b.begin(), b.end());
}
} // namespace

TEST(GpsSentences, FieldsChecksumAndRounding) {
    GpsFix f;
    const GpsWords south(-35.5, -139.75, true, false, true, true);
    // -35.5 degrees becomes 35 degrees and 0.5×60 = 30 minutes, "3530.0000,S". -139.75 becomes
    // "13945.0000,W".
    DecodeGpsWords(f, south.b);
    f.hour = 1, f.minute = 2, f.second = 3, f.millisecond = 4;
    const CString gga = FormatGga(f);
    EXPECT_NE(gga.Find(",3530.0000,S,13945.0000,W,1,07,01.2,00153.4,M,0030.0,M,"), -1) << gga.GetString();
    const CString vtg = FormatVtg(f);
    // Only the text up to and including '*' is compared, so the checksum is checked separately
    // below.
    EXPECT_EQ(CString(vtg.Left(vtg.Find('*') + 1)), "$GPVTG,090.00,T,,M,0019.44,N,0036.00,K*");
    char hex[3];
    // The checksum, printed as two uppercase hex digits, must equal the last two characters.
    std::snprintf(hex, sizeof hex, "%02X", NmeaChecksum(vtg.GetString()));
    EXPECT_EQ(vtg.Right(2), hex);
    EXPECT_EQ(NmeaChecksum("GPVTG*"), 0);

    // An invalid fix: status V, course 999.99, speed 9999.99.
    const GpsWords invalid(1.0, 2.0, false, false);
    DecodeGpsWords(f, invalid.b);
    const CString rmc = FormatRmc(f);
    EXPECT_NE(rmc.Find(",V,"), -1);
    EXPECT_NE(rmc.Find(",9999.99,999.99,"), -1) << rmc.GetString();

    // Minutes that round up to 60 carry into the degrees.
    DecodeGpsWords(f, GpsWords(10.9999999, 0.0, true, false).b);
    // 0.9999999×60 = 59.999994 minutes, which rounds to 60.0000 at four decimals. It carries into
    // 11 degrees and 00.0000 minutes.
    EXPECT_NE(FormatGga(f).Find(",1100.0000,N,"), -1) << FormatGga(f).GetString();

    // A time fraction that rounds to 1000 ms carries into the seconds.
    COleDateTime base(2024, 3, 15, 12, 0, 0);
    // The fraction 0.9996 s is 999.6 ms, which rounds to 1000. Second 5 becomes 6 and the
    // milliseconds become 0.
    GpsTimeToDateTime(f, base, 5.9996, 0);
    EXPECT_EQ(f.second, 6);
    EXPECT_EQ(f.millisecond, 0);
}

TEST(GpsExport, NmeaFilePassesPynmea2WithOneTriplePerFix) {
    // A UTC zone keeps the sentence times independent of the machine's zone.
    setenv("TZ", "UTC", 1);
    tzset();
    doctest::TestHost host;
    host.autoLoad = false;
    doctest::MessageRecorder messages;
    auto doc = OpenFixture("gps.bin", GpsFile(30, 10));
    ASSERT_TRUE(doc);
    ConvertOptions o;
    const std::string out = doctest::OutPath("gps.nmea");
    o.outputPath = out.c_str();
    ASSERT_TRUE(DoNmeaConvert(*doc, o)) << (messages.texts.empty() ? "" : messages.texts[0]);
    std::string text;
    // The script prints one record per sentence. A GGA record is followed by latitude, longitude
    // and time, and all other records are skipped to the end of the line.
    ASSERT_EQ(RunPython("nmea_check.py", {out}, text), 0) << text;
    std::istringstream in(text);
    std::string kind;
    double lat = 0, lon = 0;
    std::string time;
    std::vector<double> lats;
    while (in >> kind) {
        if (kind == "GGA") {
            in >> lat >> lon >> time;
            lats.push_back(lat);
            // The longitude falls by 10 samples × 0.001 = 0.01 degree per fix, so the third fix is
            // at 139.48.
            EXPECT_NEAR(lon, 139.5 - (lats.size() - 1) * 10 * 0.001, 1e-5);
        } else {
            std::string rest;
            std::getline(in, rest);
        }
    }
    // Toggles at samples 0, 10 and 20: three fixes.
    ASSERT_EQ(lats.size(), 3u) << text;
    // The latitude rises by 0.01 per fix: 35.25, then 35.27 at the third fix.
    EXPECT_NEAR(lats[0], 35.25, 1e-5);
    EXPECT_NEAR(lats[2], 35.27, 1e-5);
}

TEST(GpsExport, KmlIsWellFormedWithTheTriggerPosition) {
    doctest::TestHost host;
    host.autoLoad = false;
    auto doc = OpenFixture("gps.bin", GpsFile(5, 1));
    ASSERT_TRUE(doc);
    CWaveHeadInfo& h = doc->GetHead(0);
    // The trigger position texts of the header, each field different from its neighbours,
    // so a reading one field off shows: valid flag 6, latitude 9, longitude 10, heights 11
    // and 12, speed 14, GPS time 21.
    auto field = [&](int k, const char* t) {
        // Clearing all 12 bytes first keeps digits of the earlier filler from trailing a shorter
        // text.
        std::memset(h.m_HeaderBlockQ.data() + 12 * k, 0, 12);
        std::memcpy(h.m_HeaderBlockQ.data() + 12 * k, t, std::strlen(t));
    };
    std::memcpy(h.m_HeaderBlockQ.data(), "HQ", 2);
    h.m_bHeaderBlockQ = 1;
    // Every field from 5 to 22 gets k×11 first, so a field read from the wrong index shows a
    // number that is not expected.
    for (int k = 5; k <= 22; ++k)
        field(k, std::to_string(k * 11).c_str());
    field(6, "1");
    field(9, "35.681236");
    field(10, "139.767125");
    field(11, "45.5");
    field(12, "5.2");
    field(14, "12.3");
    field(21, "01:02:03");
    ConvertOptions o;
    const std::string out = doctest::OutPath("gps.kml");
    o.outputPath = out.c_str();
    ASSERT_TRUE(DoKmlConvert(*doc, o));
    std::string lint;
    EXPECT_EQ(RunCommand("xmllint --noout '" + out + "' 2>&1", lint), 0) << lint;
    const std::string kml = Slurp(out);
    EXPECT_NE(kml.find("xmlns=\"http://www.opengis.net/kml/2.2\""), std::string::npos);
    EXPECT_NE(kml.find("<coordinates>139.767125,35.681236</coordinates>"), std::string::npos) << kml;
    // The height 40.3 m is field 11 minus field 12: 45.5 - 5.2.
    EXPECT_STREQ(FormatGpsPosition(h).GetString(), "01:02:03 35.681236N, 139.767125E, 40.3m 12.3km/h");
    // Without the valid flag: no placemark and no position text.
    field(6, "0");
    ASSERT_TRUE(DoKmlConvert(*doc, o));
    EXPECT_EQ(Slurp(out).find("<Placemark>"), std::string::npos);
    EXPECT_TRUE(FormatGpsPosition(h).IsEmpty());
}

TEST(GpsExport, RecordWithoutGpsIsRefusedBeforeAnyFileExists) {
    doctest::TestHost host;
    host.autoLoad = false;
    doctest::MessageRecorder messages;
    auto doc = OpenFixture("c1.bin", wavefix::WriteCode1File({}));
    ASSERT_TRUE(doc);
    ConvertOptions o;
    const std::string out = doctest::OutPath("none.nmea");
    o.outputPath = out.c_str();
    EXPECT_FALSE(DoNmeaConvert(*doc, o));
    o.outputPath = doctest::OutPath("none.kml").c_str();
    EXPECT_FALSE(DoKmlConvert(*doc, o));
    // Neither output file may exist after the refusal.
    EXPECT_FALSE(doctest::FileExists(out));
    EXPECT_FALSE(doctest::FileExists(doctest::OutPath("none.kml")));
    EXPECT_TRUE(messages.Saw("No GPS data."));
}
