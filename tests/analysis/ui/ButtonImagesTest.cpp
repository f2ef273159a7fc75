// The pictures on the calculation dialog's Calc and Set and the search dialog's Next and
// Back: each button shows its own picture left of its text, in the picture's colours.
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

#include "DialogScene.h"
#include "TestPaths.h"
#include "analysis/ui/CalcDlg.h"
#include "analysis/ui/SrchDlg.h"
#include "platform/ui/UiTestSupport.h"

namespace {

// Pixels of the button's left part (the picture's place) in one colour of its picture.
int PixelsOf(CWnd* button, QRgb colour) {
    auto* b = qobject_cast<QPushButton*>(button->GetWidget());
    if (!b)
        return -1;
    const QImage image = b->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() / 2; ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

struct Picture {
    int id;
    const char* text;
    QRgb colour; // drawn only by this picture among the four
    int other;   // a button beside it that must not carry it
};

void ExpectPictures(CDialog& dlg, const Picture (&pictures)[2], const char* shot) {
    dlg.GetWidget()->adjustSize();
    dlg.GetWidget()->grab().save(QString(TestOutputDir()) + "/" + shot);
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.text);
        auto* b = qobject_cast<QPushButton*>(dlg.GetDlgItem(p.id)->GetWidget());
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->iconSize(), QSize(16, 16));
        CString text;
        dlg.GetDlgItemText(p.id, text);
        EXPECT_STREQ(text.GetString(), p.text) << "the text stays beside the picture";
        EXPECT_GE(PixelsOf(dlg.GetDlgItem(p.id), p.colour), 4);
        EXPECT_EQ(PixelsOf(dlg.GetDlgItem(p.other), p.colour), 0);
    }
}

} // namespace

TEST(ButtonImages, CalcAndSetCarryTheirPictures) {
    EnsureApplication();
    CDialogScene scene("pictures.dat", std::vector<std::int16_t>(100, 5));
    ASSERT_TRUE(scene.Ok());
    CCalcDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    // The calculator's red key; the green ticks of the settings sheet.
    const Picture pictures[2] = {{CCalcDlg::IDC_CALC, "&Calc", qRgb(0xc0, 0x39, 0x2b), CCalcDlg::IDC_SET},
                                 {CCalcDlg::IDC_SET, "S&et", qRgb(0x20, 0xa0, 0x40), CCalcDlg::IDC_CALC}};
    ExpectPictures(dlg, pictures, "calc_dialog_buttons.png");
    dlg.DestroyWindow();
}

TEST(ButtonImages, NextAndBackCarryTheirPictures) {
    EnsureApplication();
    CDialogScene scene("pictures.dat", std::vector<std::int16_t>(100, 5));
    ASSERT_TRUE(scene.Ok());
    CSrchDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    // Back acts only on some tabs; disabled, its picture is greyed with it.
    dlg.GetDlgItem(CSrchDlg::IDC_BACK)->EnableWindow(TRUE);
    ExpectPictures(dlg, {{CSrchDlg::IDC_NEXT, "Next", qRgb(0x1d, 0x5f, 0xa8), CSrchDlg::IDC_RESET},
                         {CSrchDlg::IDC_BACK, "Back", qRgb(0x1d, 0x5f, 0xa8), CSrchDlg::IDC_RESET}},
                   "search_dialog_buttons.png");
    // Next points right (its bar on the right of the arrow), Back left: the blue lies
    // further right in Next's picture than in Back's.
    auto centre = [&dlg](int id) {
        const QImage image = dlg.GetDlgItem(id)->GetWidget()->grab().toImage();
        long sum = 0, n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width() / 2; ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == 0x1d5fa8)
                    sum += x, ++n;
        return n ? static_cast<double>(sum) / n : -1.0;
    };
    const auto* next = dlg.GetDlgItem(CSrchDlg::IDC_NEXT)->GetWidget();
    const auto* back = dlg.GetDlgItem(CSrchDlg::IDC_BACK)->GetWidget();
    ASSERT_EQ(next->width(), back->width());
    EXPECT_GT(centre(CSrchDlg::IDC_NEXT), centre(CSrchDlg::IDC_BACK));
    dlg.DestroyWindow();
}
