/*
 * Checks the global service accessor and the locale-format cache it falls back on. GetAppServices
 * answers from the cache filled by SetLocaleFormats until SetAppServices installs an object.
 * SetAppServices returns the object it replaces, and passing nullptr brings the cache-backed
 * defaults back. The cache is process-wide state that later tests read, so each test ends by
 * setting it back to '.', ',' and "HH:mm:ss".
 */
#include <gtest/gtest.h>

#include "common/AppServices.h"
#include "common/LocaleFormats.h"

namespace {

// Overrides only three queries, each with a value unlike the locale defaults, so the switch to
// this object shows in every check.
class FakeServices : public IAppServices {
public:
    char GetCsvSeparator() const override { return '\t'; }
    char GetDecimalChar() const override { return ','; }
    bool GetHackMode() const override { return true; }
};

TEST(AppServices, DefaultsFollowTheLocaleCacheUntilServicesAreInstalled) {
    SetLocaleFormats(',', ';', "HH:mm:ss");
    EXPECT_EQ(GetAppServices().GetCsvSeparator(), ';');
    EXPECT_EQ(GetAppServices().GetDecimalChar(), ',');
    EXPECT_FALSE(GetAppServices().GetHackMode());
    EXPECT_FALSE(GetAppServices().GetWaveDispWideSize());

    FakeServices fake;
    // The first install returns nullptr because nothing was installed before. Removing with
    // nullptr hands the fake back, so a caller can put the previous services back.
    EXPECT_EQ(SetAppServices(&fake), nullptr);
    EXPECT_EQ(GetAppServices().GetCsvSeparator(), '\t');
    EXPECT_TRUE(GetAppServices().GetHackMode());
    EXPECT_EQ(SetAppServices(nullptr), &fake);
    EXPECT_EQ(GetAppServices().GetCsvSeparator(), ';');
    // Puts the shared cache back for the tests that follow.
    SetLocaleFormats('.', ',', "HH:mm:ss");
}

TEST(LocaleFormatsCache, TimeFormatIsCutAndTellsWhetherSecondsShow) {
    std::string longFormat(100, 'H');
    longFormat += "ss";
    SetLocaleFormats('.', ',', longFormat.c_str());
    // The text is 100 'H' plus "ss", 102 characters in all. The cache keeps 79 of them, so every
    // kept character is 'H'.
    EXPECT_EQ(std::string(GetLocaleTimeFormat()).size(), 79u);
    EXPECT_FALSE(GetLocaleTimeShowsSeconds()); // the 's' fell off with the cut
    SetLocaleFormats('.', ',', "h:mm:ss tt");
    EXPECT_FALSE(GetLocaleTimeShowsSeconds());
    SetLocaleFormats('.', ',', "HH:mm:ss");
    EXPECT_TRUE(GetLocaleTimeShowsSeconds());
    SetLocaleFormats(0, 0, nullptr); // nonsense falls back to the defaults
    EXPECT_EQ(GetLocaleDecimalChar(), '.');
    EXPECT_EQ(GetLocaleListSeparator(), ',');
    EXPECT_STREQ(GetLocaleTimeFormat(), "HH:mm:ss");
}

TEST(LocaleFormatsCache, InitReadsTheCLocale) {
    InitLocaleFormats(); // tests run in the "C" locale
    EXPECT_EQ(GetLocaleDecimalChar(), '.');
    EXPECT_EQ(GetLocaleListSeparator(), ',');
    EXPECT_STREQ(GetLocaleTimeFormat(), "HH:mm:ss");
    EXPECT_TRUE(GetLocaleTimeShowsSeconds());
    SetLocaleFormats('.', ',', "HH:mm:ss");
}

} // namespace
