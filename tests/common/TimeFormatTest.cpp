/*
 * Checks the span and date-time formatters. FormatTimeSpan picks its layout from the resolution.
 * At 1 it writes whole-second units, at 0.5 and 0.1 tenths of a second, and at 0.01 and finer an
 * SI-prefixed seconds remainder. NaN and huge values give "-". The fixture pins the locale cache
 * because the decimal character and whether seconds show both come from it.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "common/LocaleFormats.h"
#include "common/TimeFormat.h"

namespace {

class TimeFormat : public ::testing::Test {
protected:
    void SetUp() override { SetLocaleFormats('.', ',', "HH:mm:ss"); }
    void TearDown() override { SetLocaleFormats('.', ',', "HH:mm:ss"); }
};

struct SpanCase {
    double seconds;
    double resolution;
    const char* text;
};

TEST_F(TimeFormat, SpanPerResolutionClass) {
    // Zero units are left out in the whole and tenths layouts, but the finer layout always ends
    // with a seconds part, hence "1h0s". Carries happen after rounding, so 59.96 at tenths becomes
    // "1min" rather than "60.0s".
    const SpanCase cases[] = {
        // whole seconds
        {0, 1, "0s"},
        {3600, 1, "1h"},
        {-90, 1, "-1min30s"},
        {90061, 1, "1d1h1min1s"},
        {0.5, 1, "0s"},                    // under one unit: still a span
        {120 - 1e-13, 1, "2min"},          // binary round-off does not lose a second
        // tenths
        {5.96, 0.5, "6s"},
        {5.94, 0.5, "5.9s"},
        {59.96, 0.5, "1min"},
        {0.01, 0.5, "0s"},
        {3600.04, 0.1, "1h"},
        {-61.25, 0.1, "-1min1.3s"},
        // finer: SI-prefixed remainder
        {12.25, 0.01, "12.25s"},
        {0.0005, 1e-6, "500us"},
        {0, 0.001, "0s"},
        {3600, 0.001, "1h0s"},
        {-3661.5, 0.001, "-1h1min1.5s"},
        {119.9999999999, 1e-3, "2min0s"},  // no "1min60s"
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTimeSpan(c.seconds, c.resolution), c.text) << c.seconds << " @ " << c.resolution;
    EXPECT_EQ(FormatTimeSpan(std::nan(""), 1), "-");
    EXPECT_EQ(FormatTimeSpan(1e300, 1), "-");
}

TEST_F(TimeFormat, MultilineSpanAlwaysShowsDaysAndHours) {
    // Days and hours always appear after a sign column that holds a space or '-'. At resolution 1
    // the rest is minutes:seconds without zero padding ("2:5"), and true puts CRLF after the
    // hours.
    EXPECT_EQ(FormatTimeSpanMultiline(3725, 1, false), " 0d1h2:5");
    EXPECT_EQ(FormatTimeSpanMultiline(3725, 1, true), " 0d1h\r\n 2:5");
    EXPECT_EQ(FormatTimeSpanMultiline(-61.5, 0.01, false), "-0d0h 1m1.5s");
    EXPECT_EQ(FormatTimeSpanMultiline(-61.5, 0.01, true), "-0d0h\r\n 1m1.5s");
    // 90000.06 is one day, one hour and 0.06 s, and the tenths layout shows the 0.06 s as 0.1s.
    EXPECT_EQ(FormatTimeSpanMultiline(90000.06, 0.5, false), " 1d1h0m0.1s");
    EXPECT_EQ(FormatTimeSpanMultiline(59.96, 0.5, false), " 0d0h1m0.0s");
}

TEST_F(TimeFormat, DateTimeAfterTheBase) {
    COleDateTime base(2021, 3, 4, 23, 59, 30);
    // Adding 45 s to 23:59:30 crosses midnight into the next day. When "%x" is not mm/dd/yy, the
    // expected text is built by formatting the sum itself.
    EXPECT_EQ(FormatDateTimeAfter(base, 45, false), base.Format("%x") == "03/04/21"
                                                          ? CString("03/05/21 00:00:15")
                                                          : (base + COleDateTimeSpan(45 / 86400.0)).Format("%x %X"));
    // In the C locale "%x" is mm/dd/yy and "%X" is HH:MM:SS.
    EXPECT_EQ(FormatDateTimeAfter(base, 45, true), "03/05/21\r\n00:00:15");
    // The fraction is printed to at most 3 digits with its trailing zeros dropped, so 2.0 shows no
    // fraction at all.
    EXPECT_EQ(FormatDateTimeValue(base, 1.125, false, 3), "03/04/21 23:59:31.125");
    EXPECT_EQ(FormatDateTimeValue(base, -0.5, false, 3), "03/04/21 23:59:29.5");
    EXPECT_EQ(FormatDateTimeValue(base, 2.0, false, 3), "03/04/21 23:59:32");
    EXPECT_EQ(FormatDateTimeValue(base, 0.99996, false, 3), "03/04/21 23:59:31"); // rounds up
    SetLocaleFormats('.', ',', "HH:mm"); // the locale shows no seconds: no fraction either
    EXPECT_EQ(FormatDateTimeValue(base, 1.125, false, 3), "03/04/21 23:59:31");

    COleDateTime t(2020, 2, 28, 12, 0, 0);
    // 2020 is a leap year, so adding one day and twelve hours to Feb 28 at noon passes Feb 29 and
    // lands on Mar 1 at midnight.
    AddDateTimeSpan(t, COleDateTimeSpan(1, 12, 0, 0));
    EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S"), "2020-03-01 00:00:00");
}

} // namespace
