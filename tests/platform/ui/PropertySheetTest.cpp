/*
 * Runs a two-page property sheet modally through a ModalAnswer callback. CountPage exchanges edit
 * 901 with `count` and requires 1 to 10. ColourPage exchanges check 911 and counts its
 * activations. The test expects that leaving a page first validates it, that the second page is
 * created only when first shown, and that OK reaches every page created.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CPropertyPage.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/DialogTemplate.h"

namespace {
const std::vector<DialogTemplate>& Pages() {
    static const auto pages = ParseDialogTemplates(R"(
dialog 900 "General"
  static -1 "Count :" at 0 0
  edit 901 "" at 0 1
end
dialog 910 "Colours"
  check 911 "Colour print" at 0 0
end
)");
    return pages;
}

class CountPage : public CPropertyPage {
public:
    int count = 3;
    int oks = 0;
    CountPage() : CPropertyPage(900) { InitModalIndirect(&Pages()[0]); }
    void DoDataExchange(CDataExchange* pDX) override {
        // "42" fails the 1 to 10 check, so moving off the page is refused and one message box is
        // recorded.
        DDX_Text(pDX, 901, count);
        DDV_MinMaxInt(pDX, count, 1, 10);
    }
    void OnOK() override {
        ++oks;
        CPropertyPage::OnOK();
    }
};

class ColourPage : public CPropertyPage {
public:
    int colour = 0;
    int activations = 0;
    ColourPage() : CPropertyPage(910) { InitModalIndirect(&Pages()[1]); }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, 911, colour); }
    BOOL OnSetActive() override {
        ++activations;
        return TRUE;
    }
};
} // namespace

TEST(PropertySheet, PagesValidateBeforeTheyAreLeftAndOkReachesEveryCreatedPage) {
    EnsureApplication();
    CountPage general;
    ColourPage colours;
    CPropertySheet sheet("Options");
    sheet.AddPage(&general);
    sheet.AddPage(&colours);
    MessageBoxRecorder boxes;
    ModalAnswer answer([&](CDialog& d) {
        EXPECT_EQ(sheet.GetActivePage(), &general);
        EXPECT_FALSE(colours.IsWindow()); // made when first shown
        general.SetDlgItemText(901, "42");
        // The invalid count keeps page 0 active.
        EXPECT_FALSE(sheet.SetActivePage(1));
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(boxes.texts.size(), 1u);
        general.SetDlgItemText(901, "7");
        EXPECT_TRUE(sheet.SetActivePage(1));
        EXPECT_EQ(colours.activations, 1);
        colours.CheckDlgButton(911, 1);
        // Clicking OK runs the exchange on both created pages: count becomes 7, colour becomes 1
        // and CountPage::OnOK runs once.
        d.ClickButton(IDOK);
        return 0;
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(general.count, 7);
    EXPECT_EQ(colours.colour, 1);
    EXPECT_EQ(general.oks, 1);
}
