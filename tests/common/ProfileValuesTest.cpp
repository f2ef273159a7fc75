#include <cstring>

#include <gtest/gtest.h>

#include "common/ProfileValues.h"
#include "platform/base/CommonDialogs.h"
#include "platform/base/Desktop.h"
#include "platform/base/Profile.h"

namespace {

// Each test gets a fresh in-memory profile and the default desktop.
class ProfileValues : public ::testing::Test {
protected:
    void SetUp() override {
        SetProfileStore(nullptr);
        SetDesktopMetrics(DesktopMetrics{});
    }
    void TearDown() override {
        SetProfileStore(nullptr);
        SetDesktopMetrics(DesktopMetrics{});
    }
};

TEST_F(ProfileValues, Colours) {
    EXPECT_EQ(ReadProfileColor("Wave", "Back", RGB(1, 2, 3)), RGB(1, 2, 3));
    WriteProfileString("Wave", "Back", "255 0 128");
    EXPECT_EQ(ReadProfileColor("Wave", "Back", 0), RGB(255, 0, 128));
    WriteProfileColor("Wave", "Fore", RGB(10, 20, 30));
    EXPECT_EQ(GetProfileString("Wave", "Fore"), "10 20 30");
    EXPECT_EQ(ReadProfileColor("Wave", "Fore", 0), RGB(10, 20, 30));
    // Odd values: too few numbers keep the default, out-of-range components are clamped.
    WriteProfileString("Wave", "Odd", "12 oops");
    EXPECT_EQ(ReadProfileColor("Wave", "Odd", RGB(9, 9, 9)), RGB(9, 9, 9));
    WriteProfileString("Wave", "Odd", "300 -5 99999999999999");
    EXPECT_EQ(ReadProfileColor("Wave", "Odd", 0), RGB(255, 0, 255));
}

TEST_F(ProfileValues, PlacementRectanglesAndPoints) {
    WINDOWPLACEMENT wp;
    wp.showCmd = 7;
    WriteProfileString("Main", "Placement", "0 1 2 3 4 5 6 7 8"); // nine numbers
    EXPECT_FALSE(ReadProfilePlacement("Main", "Placement", wp));
    EXPECT_EQ(wp.showCmd, 7u);
    WINDOWPLACEMENT in;
    in.flags = 2;
    in.showCmd = SW_SHOWMAXIMIZED;
    in.ptMinPosition = {-1, -2};
    in.ptMaxPosition = {3, 4};
    in.rcNormalPosition = {10, 20, 640, 480};
    WriteProfilePlacement("Main", "Placement", in);
    ASSERT_TRUE(ReadProfilePlacement("Main", "Placement", wp));
    EXPECT_EQ(wp.length, 44u);
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(wp.ptMinPosition.y, -2);
    EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(10, 20, 640, 480));

    RECT r{1, 1, 1, 1};
    EXPECT_FALSE(ReadProfileRect("Main", "Rect", r));
    WriteProfileString("Main", "Rect", "1 2 3");
    EXPECT_FALSE(ReadProfileRect("Main", "Rect", r));
    EXPECT_EQ(CRect(r), CRect(1, 1, 1, 1));
    WriteProfileRect("Main", "Rect", CRect(-5, 6, 700, 800));
    EXPECT_EQ(GetProfileString("Main", "Rect"), "-5 6 700 800");
    ASSERT_TRUE(ReadProfileRect("Main", "Rect", r));
    EXPECT_EQ(CRect(r), CRect(-5, 6, 700, 800));

    POINT p{};
    EXPECT_FALSE(ReadProfilePoint("Main", "Pt", p));
    WriteProfilePoint("Main", "Pt", CPoint(-3, 44));
    ASSERT_TRUE(ReadProfilePoint("Main", "Pt", p));
    EXPECT_EQ(CPoint(p), CPoint(-3, 44));
}

TEST_F(ProfileValues, RestoreProfileRectJudgesTheDesktop) {
    DesktopMetrics m;
    m.captionHeight = 22;
    m.hasWorkArea = true;
    m.workArea = CRect(0, 0, 1000, 800); // shrunk by 22/22/44/44: (22, 22, 956, 756)
    SetDesktopMetrics(m);
    struct Case {
        CRect rect;
        bool usable;
    } cases[] = {
        {CRect(100, 100, 110, 110), false},   // smaller than a caption
        {CRect(1200, 100, 1500, 400), false}, // right of the work area
        {CRect(955, 755, 1200, 1000), true},  // overlaps the shrunk area by one pixel
        {CRect(956, 100, 1200, 400), false},  // only touches it
        {CRect(100, 100, 400, 300), true},
        {CRect(400, 300, 100, 100), false},   // unnormalised
    };
    for (const auto& c : cases) {
        WriteProfileRect("Dlg", "WindowRect", c.rect);
        RECT r{};
        EXPECT_EQ(RestoreProfileRect("Dlg", "WindowRect", r), c.usable) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(CRect(r), c.rect); // left as stored
    }
    // Without a work area the screen stands in.
    m.hasWorkArea = false;
    m.screenSize = CSize(800, 600);
    SetDesktopMetrics(m);
    WriteProfileRect("Dlg", "WindowRect", CRect(760, 560, 900, 700)); // past (22, 22, 755, 555)
    RECT r{};
    EXPECT_FALSE(RestoreProfileRect("Dlg", "WindowRect", r));
    EXPECT_FALSE(RestoreProfileRect("Dlg", "Missing", r));
}

// A usable rectangle whose title bar lies above the work area (a window that climbed off
// the screen) comes back onto the area with its size kept; one whose title bar is on the area
// stays where it was stored.
TEST_F(ProfileValues, RestoreProfileRectBringsATitleBarBackOntoTheWorkArea) {
    DesktopMetrics m;
    m.captionHeight = 22;
    m.hasWorkArea = true;
    m.workArea = CRect(0, 0, 1000, 800);
    SetDesktopMetrics(m);
    struct Case {
        CRect stored, restored;
    } cases[] = {
        {CRect(300, -150, 600, 150), CRect(300, 0, 600, 300)},    // title bar above the area
        {CRect(955, -200, 1200, 23), CRect(755, 0, 1000, 223)},   // and past its right edge
        {CRect(300, -1, 600, 400), CRect(300, 0, 600, 401)},      // one pixel above
        {CRect(100, 0, 400, 300), CRect(100, 0, 400, 300)},       // on the area's top edge
        {CRect(955, 755, 1200, 1000), CRect(955, 755, 1200, 1000)}, // title bar on the area
        {CRect(-250, 300, 30, 500), CRect(-250, 300, 30, 500)},   // partly left of it
        {CRect(-100, -900, 1300, 100), CRect(0, 0, 1400, 1000)},  // larger than the area
    };
    for (const auto& c : cases) {
        WriteProfileRect("Dlg", "Placement", c.stored);
        RECT r{};
        ASSERT_TRUE(RestoreProfileRect("Dlg", "Placement", r)) << c.stored.left << "," << c.stored.top;
        EXPECT_EQ(CRect(r), c.restored) << c.stored.left << "," << c.stored.top;
    }
}

TEST_F(ProfileValues, IntegerLists) {
    int w[5] = {9, 9, 9, 9, 9};
    EXPECT_FALSE(ReadProfileColumnWidths("List", "ColWidth", w, 5, 60));
    for (int v : w)
        EXPECT_EQ(v, 60);
    WriteProfileString("List", "ColWidth", "80 120 ");
    EXPECT_TRUE(ReadProfileColumnWidths("List", "ColWidth", w, 5, 60));
    const int want[5] = {80, 120, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w[i], want[i]) << i;

    const int values[] = {-1, 0, 2147483647};
    WriteProfileIntList("List", "Ints", values, 3);
    EXPECT_EQ(GetProfileString("List", "Ints"), "-1 0 2147483647 ");
    int back[3] = {};
    EXPECT_TRUE(ReadProfileIntList("List", "Ints", back, 3, 0));
    EXPECT_EQ(back[2], 2147483647);

    WriteProfileColumnWidths("List", "ColWidth", [](int c) { return 50 + c; }, 3);
    EXPECT_EQ(GetProfileString("List", "ColWidth"), "50 51 52 ");
    WriteProfileString("List", "Junk", "x 99999999999999 7");
    int junk[3] = {};
    EXPECT_TRUE(ReadProfileIntList("List", "Junk", junk, 3, 0));
    EXPECT_EQ(junk[0], 0);
    EXPECT_EQ(junk[1], INT_MAX);
    EXPECT_EQ(junk[2], 7);
}

TEST_F(ProfileValues, FontsRoundTripAndOnlyExactRecordsAreTaken) {
    LOGFONT f = DefaultLogFont();
    EXPECT_EQ(f.lfHeight, 14);
    EXPECT_EQ(f.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_STREQ(f.lfFaceName, "Times New Roman");
    f.lfItalic = 1;
    f.lfHeight = -17;
    WriteProfileLogFont("Print", "Font", f);
    std::vector<BYTE> raw;
    ASSERT_TRUE(GetProfileBinary("Print", "Font", raw));
    ASSERT_EQ(raw.size(), 60u);
    // The stored bytes follow the record's field order: height first, face name last.
    EXPECT_EQ(raw[0], 0xEF);
    EXPECT_EQ(raw[20], 1); // lfItalic
    EXPECT_EQ(std::memcmp(raw.data() + 28, "Times New Roman", 15), 0);
    LOGFONT back;
    ASSERT_TRUE(ReadProfileLogFont("Print", "Font", back));
    EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0);

    // A stored value of any other length keeps the default.
    const std::vector<BYTE> longer(200, 0x41), shorter(12, 0x41);
    for (const auto& bytes : {longer, shorter}) {
        WriteProfileBinary("Print", "Odd", bytes.data(), static_cast<UINT>(bytes.size()));
        LOGFONT keep = DefaultLogFont();
        EXPECT_FALSE(ReadProfileLogFont("Print", "Odd", keep));
        EXPECT_STREQ(keep.lfFaceName, "Times New Roman");
    }
    // A 60-byte value whose face name has no NUL still gives a terminated name.
    const std::vector<BYTE> unterminated(60, 0x41);
    WriteProfileBinary("Print", "Odd", unterminated.data(), 60);
    ASSERT_TRUE(ReadProfileLogFont("Print", "Odd", back));
    EXPECT_EQ(std::strlen(back.lfFaceName), 31u);
    EXPECT_FALSE(ReadProfileLogFont("Print", "Missing", back));
}

TEST_F(ProfileValues, BooleansAndPickers) {
    EXPECT_TRUE(ReadProfileBool("Main", "ConfirmExit", true));
    WriteProfileBool("Main", "ConfirmExit", false);
    EXPECT_FALSE(ReadProfileBool("Main", "ConfirmExit", true));
    WriteProfileInt("Main", "ConfirmExit", 5);
    EXPECT_TRUE(ReadProfileBool("Main", "ConfirmExit", false));

    COLORREF c = RGB(1, 2, 3);
    EXPECT_FALSE(ChooseColorDlg(c, 0, nullptr, nullptr)); // no handler: Cancel
    DWORD seenFlags = 0;
    auto old = SetColorDialogHandler([&](ColorDialogRequest& r) {
        seenFlags = r.flags;
        r.colour = RGB(200, 100, 50);
        return true;
    });
    EXPECT_TRUE(ChooseColorDlg(c, CC_FULLOPEN, nullptr, nullptr));
    EXPECT_EQ(c, RGB(200, 100, 50));
    EXPECT_EQ(seenFlags, static_cast<DWORD>(CC_FULLOPEN));
    SetColorDialogHandler([](ColorDialogRequest& r) {
        r.colour = 0;
        return false;
    });
    EXPECT_FALSE(ChooseColorDlg(c, 0, nullptr, nullptr));
    EXPECT_EQ(c, RGB(200, 100, 50)); // Cancel leaves it
    SetColorDialogHandler(old);

    LOGFONT f = DefaultLogFont();
    SetFontDialogHandler([](FontDialogRequest& r) {
        r.font.lfWeight = FW_BOLD;
        return true;
    });
    EXPECT_TRUE(ChooseFontDlg(f, nullptr, CF_SCREENFONTS));
    EXPECT_EQ(f.lfWeight, FW_BOLD);
    SetFontDialogHandler(nullptr);
}

} // namespace
