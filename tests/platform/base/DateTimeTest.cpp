/*
 * Tests COleDateTime and COleDateTimeSpan: building and reading fields, refusing bad fields, span
 * arithmetic, invalid values spreading through arithmetic, rounding of fields to the nearest
 * second, and formatting under the C locale. It also tests the locale queries and
 * TimePictureFromStrftime's turning of strftime patterns into time pictures.
 */
#include <gtest/gtest.h>

#include "platform/base/DateTime.h"
#include "platform/base/Locale.h"

namespace {

TEST(DateTime, FieldsRoundTripAndInvalidFieldsAreRefused) {
    COleDateTime t(2024, 2, 29, 13, 45, 59);
    ASSERT_EQ(t.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 2);
    EXPECT_EQ(t.GetDay(), 29);
    EXPECT_EQ(t.GetHour(), 13);
    EXPECT_EQ(t.GetMinute(), 45);
    EXPECT_EQ(t.GetSecond(), 59);
    // Day of week counts from Sunday as 1, so Thursday is 5. Day of year is 31 January days plus
    // 29, which is 60.
    EXPECT_EQ(t.GetDayOfWeek(), 5); // a Thursday
    EXPECT_EQ(t.GetDayOfYear(), 60);
    // m_dt counts days from 1899-12-30, with the time as a fraction of a day, so noon on
    // 1900-01-01 is 2 days plus 0.5.
    EXPECT_DOUBLE_EQ(COleDateTime(1899, 12, 30, 0, 0, 0).m_dt, 0.0);
    EXPECT_DOUBLE_EQ(COleDateTime(1900, 1, 1, 12, 0, 0).m_dt, 2.5);

    // Each row breaks one field: 29 February in a year that is not a leap year, month 13, day 0,
    // hour 24, minute 60, second 60, and years 99 and 10000, which lie outside the accepted range.
    const int bad[][6] = {{2023, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},
                          {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60},
                          {99, 1, 1, 0, 0, 0},    {10000, 1, 1, 0, 0, 0}};
    for (const auto& f : bad) {
        COleDateTime d;
        // SetDateTime returns 1 on refusal and marks the value invalid. After that, the field
        // getters give -1 and Format gives an empty string.
        EXPECT_EQ(d.SetDateTime(f[0], f[1], f[2], f[3], f[4], f[5]), 1);
        EXPECT_EQ(d.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(d.GetYear(), -1);
        EXPECT_EQ(d.Format("%Y"), "");
    }
}

TEST(DateTime, SpanArithmetic) {
    COleDateTime a(2023, 12, 31, 23, 59, 50);
    COleDateTime b = a + COleDateTimeSpan(0, 0, 0, 15);
    EXPECT_EQ(b.Format("%Y-%m-%d %H:%M:%S"), "2024-01-01 00:00:05");
    // From 2023-12-30 00:00:00 to 2024-01-01 00:00:05 is 2 days and 5 seconds, so the span's hours
    // and minutes are 0.
    COleDateTimeSpan d = b - COleDateTime(2023, 12, 30, 0, 0, 0);
    EXPECT_EQ(d.GetDays(), 2);
    EXPECT_EQ(d.GetHours(), 0);
    EXPECT_EQ(d.GetMinutes(), 0);
    EXPECT_EQ(d.GetSeconds(), 5);
    EXPECT_NEAR(d.GetTotalSeconds(), 2 * 86400 + 5, 1e-6);
    EXPECT_EQ(d.Format("%D %H:%M:%S"), "2 00:00:05");
    // Negating a span makes each field negative (-1 hour, -3 seconds) rather than borrowing across
    // fields.
    COleDateTimeSpan neg = -COleDateTimeSpan(0, 1, 2, 3);
    EXPECT_EQ(neg.GetHours(), -1);
    EXPECT_EQ(neg.GetSeconds(), -3);
    EXPECT_EQ((a - COleDateTimeSpan(1, 0, 0, 0)).GetDay(), 30);
    // Anything involving an invalid value is invalid.
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    EXPECT_EQ((bad + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ((a - bad).GetStatus(), COleDateTimeSpan::invalid);
    // 1e7 days past 2023 lies beyond year 9999, so the sum is invalid.
    EXPECT_EQ((a + COleDateTimeSpan(1e7)).GetStatus(), COleDateTime::invalid); // past 9999
    // Field access rounds to the nearest second.
    EXPECT_EQ(COleDateTime(0.4999999 / 86400).GetSecond(), 0);
    EXPECT_EQ(COleDateTime(0.5000001 / 86400).GetSecond(), 1);
}

TEST(DateTime, FormatUsesTheLocaleForDateAndTime) {
    COleDateTime t(2021, 3, 4, 5, 6, 7);
    // In the C locale, %x gives month/day/two-digit year and %X gives a 24-hour time.
    EXPECT_EQ(t.Format("%x %X"), "03/04/21 05:06:07"); // the C locale
    EXPECT_EQ(t.Format("%A %B %j %%"), "Thursday March 063 %");
    EXPECT_EQ(t.Format(""), "");
    std::string longFormat(300, 'y');
    // A 300-character format gives 300 characters of output, so the output is not capped at a
    // small fixed size.
    EXPECT_EQ(t.Format(longFormat.c_str()).GetLength(), 300);
}

TEST(Locale, QueriesOfTheCLocaleAndTimePictures) {
    EXPECT_EQ(QueryLocaleChar(LocaleInfo::DecimalSeparator, '?'), '.');
    EXPECT_EQ(QueryLocaleChar(LocaleInfo::ListSeparator, '?'), ',');
    EXPECT_EQ(QueryLocaleInfo(LocaleInfo::TimeFormat), "HH:mm:ss");
    // The C locale has no thousands separator, so the fallback '?' comes back.
    EXPECT_EQ(QueryLocaleChar(LocaleInfo::ThousandSeparator, '?'), '?'); // "C" has none
    EXPECT_EQ(TimePictureFromStrftime("%r"), "hh:mm:ss tt");
    EXPECT_EQ(TimePictureFromStrftime("%I:%M:%S %p"), "hh:mm:ss tt");
    EXPECT_EQ(TimePictureFromStrftime("%T"), "HH:mm:ss");
    EXPECT_EQ(TimePictureFromStrftime("%H.%M %Z"), "HH.mm");
}

} // namespace
