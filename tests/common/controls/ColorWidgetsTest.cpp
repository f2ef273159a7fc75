/*
 * Tests CColorMenu, CColorButton and CColorStatic. The menu must hold one command per colour
 * starting at the base id, then a separator, then a text command whose id is the base plus the
 * colour count, with colours clamped to 20. Update-UI handlers on the owner must run before a
 * choice is taken. PopupAnswer swaps in a popup handler, so TrackPopupMenu returns a chosen id
 * without showing a menu. One test sets no handler and drives the real Qt popup from a timer. The
 * drawing tests paint into a QImage through CImageDC and read back pixels.
 */
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "common/controls/CColorButton.h"
#include "common/controls/CColorMenu.h"
#include "common/controls/CColorStatic.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CImageDC.h"
#include "platform/ui/OwnerDraw.h"

namespace {

// Installs a popup-menu handler for its lifetime and restores the previous one in the destructor,
// so a handler never carries over into later tests.
class PopupAnswer {
public:
    explicit PopupAnswer(PopupMenuHandler fn) : m_old(SetPopupMenuHandler(std::move(fn))) {}
    ~PopupAnswer() { SetPopupMenuHandler(m_old); }

private:
    PopupMenuHandler m_old;
};

TEST(ColorMenu, SwatchIdsThenSeparatorThenTextCommand) {
    EnsureApplication();
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    // The text command's id is also its string: 26997 + 3 = 27000.
    CColorMenu menu(26997, colours, 3);
    // Three swatch items, the separator and the text item make 5.
    ASSERT_EQ(menu.GetMenuItemCount(), 5u);
    EXPECT_EQ(menu.GetMenuItemID(0), 26997u);
    EXPECT_EQ(menu.GetMenuItemID(2), 26999u);
    EXPECT_EQ(menu.GetMenuItemID(3), 0u); // separator
    EXPECT_EQ(menu.GetMenuItemID(4), 27000u);
    CString text;
    menu.GetMenuString(27000, text, MF_BYCOMMAND);
    EXPECT_EQ(text, LoadStringResource(27000));
}

// Only the first 20 of 25 colours are kept, giving 20 swatches plus the separator and the text
// item: 22 items. The text id is 33000 + 20 = 33020. A null colour array gives 0 colours whatever
// count is passed.
TEST(ColorMenu, MoreThanTwentyColoursAreClamped) {
    EnsureApplication();
    std::vector<COLORREF> colours(25, RGB(1, 2, 3));
    CColorMenu menu(33000, colours.data(), 25);
    EXPECT_EQ(menu.GetColorCount(), 20);
    ASSERT_EQ(menu.GetMenuItemCount(), 22u);
    EXPECT_EQ(menu.GetMenuItemID(19), 33019u);
    EXPECT_EQ(menu.GetMenuItemID(21), 33020u);
    CColorMenu none(100, nullptr, 5);
    EXPECT_EQ(none.GetColorCount(), 0);
}

TEST(ColorMenu, UpdateHandlersRunBeforeTheChoice) {
    RecordingParent owner(WM_COMMAND, WM_COMMAND);
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 0, 255)};
    CColorMenu menu(33000, colours, 2);
    // Grays the text command, 33002, and checks only 33001 of the two swatches.
    owner.MapUpdateUI(33002, [](CCmdUI* ui) { ui->Enable(FALSE); });
    owner.MapUpdateUIRange(33000, 33001, [](CCmdUI* ui) { ui->SetCheck(ui->m_nID == 33001); });
    UINT grayed = 0, checked = 0;
    // The handler samples the menu state when it is called, which shows the update handlers ran
    // before it. It then answers 33001, which must reach the owner as exactly one WM_COMMAND.
    PopupAnswer answer([&](CMenu& m, int, int) {
        grayed = m.GetMenuState(33002, MF_BYCOMMAND) & MF_GRAYED;
        checked = m.GetMenuState(33001, MF_BYCOMMAND) & MF_CHECKED;
        return 33001u;
    });
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &owner));
    EXPECT_NE(grayed, 0u);
    EXPECT_NE(checked, 0u);
    auto commands = owner.Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 33001u);
}

TEST(ColorMenu, DrawsOnlyItsSwatches) {
    EnsureApplication();
    const COLORREF colours[] = {RGB(200, 10, 10)};
    CColorMenu menu(500, colours, 1);
    MEASUREITEMSTRUCT mis;
    menu.MeasureItem(&mis);
    // Twice the menu height plus 10, and at least one menu height high.
    EXPECT_EQ((mis.itemWidth - 10) % 2, 0u);
    EXPECT_GE(mis.itemHeight, (mis.itemWidth - 10) / 2);
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    CImageDC dc(&image);
    DRAWITEMSTRUCT dis;
    dis.pDC = &dc;
    dis.rcItem = CRect(0, 0, 60, 20);
    // With one colour from 500, id 501 is the text command, so DrawItem must leave the white image
    // untouched. Id 500 is the swatch and fills the centre with its colour.
    dis.itemID = 501; // the text command: not drawn here
    menu.DrawItem(&dis);
    EXPECT_EQ(dc.GetPixel(30, 10), RGB(255, 255, 255));
    dis.itemID = 500;
    menu.DrawItem(&dis);
    EXPECT_EQ(dc.GetPixel(30, 10), RGB(200, 10, 10));
}

// The real popup path (no popup hook): the menu shows its 20 swatches and its text item; the
// release of the button that opened it, landing on a swatch, chooses nothing; a click on a
// swatch comes back as its command.
TEST(ColorMenu, ShowsAndAnswersThroughTheRealPopup) {
    // Twenty colours from 33519 make swatches 33519 to 33538 and the text command 33539. The
    // update range enables all of them.
    RecordingParent owner(WM_COMMAND, WM_COMMAND);
    std::vector<COLORREF> colours(20);
    for (int i = 0; i < 20; ++i)
        colours[static_cast<size_t>(i)] = RGB(10 * i, 255 - 10 * i, 128);
    CColorMenu menu(33519, colours.data(), 20);
    owner.MapUpdateUIRange(33519, 33539, [](CCmdUI* ui) { ui->Enable(TRUE); });
    // Sends a synthetic mouse event at the widget's centre. A press carries its button in the
    // button state, and a release carries none.
    const auto mouse = [](QWidget* w, QEvent::Type type, Qt::MouseButton button) {
        const QPoint c = w->rect().center();
        QMouseEvent e(type, c, w->mapToGlobal(c), button,
                      type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    bool seen = false, openAfterStrayRelease = false;
    int swatches = 0, texts = 0, swatchWidth = 0, textWidth = 0;
    // Runs 50 ms later, while TrackPopupMenu has the popup open. It finds the visible QMenu,
    // counts the swatch widget actions and the visible text actions, and records the widths. It
    // then sends a right-button release to the first swatch, which must leave the menu open. A
    // left click on the fourth swatch follows, which must answer 33519 + 3 = 33522.
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* shown = qobject_cast<QMenu*>(w);
            if (!shown || !shown->isVisible())
                continue;
            seen = true;
            std::vector<QWidget*> items;
            for (QAction* a : shown->actions()) {
                if (auto* wa = qobject_cast<QWidgetAction*>(a)) {
                    ++swatches;
                    if (wa->defaultWidget() && wa->defaultWidget()->isVisible())
                        items.push_back(wa->defaultWidget());
                } else if (!a->isSeparator() && a->isVisible()) {
                    ++texts;
                    textWidth = shown->actionGeometry(a).width();
                }
            }
            // With fewer than four visible swatch widgets the click can't be made, so the menu is
            // closed to let TrackPopupMenu return and the expectations report the failure.
            if (items.size() < 4) {
                shown->close();
                return;
            }
            swatchWidth = items[0]->width();
            mouse(items[0], QEvent::MouseButtonRelease, Qt::RightButton);
            openAfterStrayRelease = shown->isVisible();
            mouse(items[3], QEvent::MouseButtonPress, Qt::LeftButton);
            mouse(items[3], QEvent::MouseButtonRelease, Qt::LeftButton);
            // Closes the menu if the click left it open, so TrackPopupMenu returns.
            if (shown->isVisible())
                shown->close();
            return;
        }
    });
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 40, 40, &owner);
    EXPECT_TRUE(seen);
    EXPECT_EQ(swatches, 20);
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(swatchWidth, textWidth);  // the swatches span the menu as the text row does
    EXPECT_TRUE(openAfterStrayRelease);
    const auto commands = owner.Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 33522u);
}

// While enabled, the swatch covers (4, 4) through (34, 18) of the 40x24 item. With ODS_DISABLED
// the centre shows m_crFace instead.
TEST(ColorButton, SwatchShowsOnlyWhileEnabled) {
    EnsureApplication();
    CColorButton button;
    button.m_crColor = RGB(0, 128, 255);
    button.m_crFace = RGB(230, 230, 230);
    QImage image(40, 24, QImage::Format_RGB32);
    CImageDC dc(&image);
    DRAWITEMSTRUCT dis;
    dis.pDC = &dc;
    dis.rcItem = CRect(0, 0, 40, 24);
    button.DrawItem(&dis);
    EXPECT_EQ(dc.GetPixel(20, 12), RGB(0, 128, 255));
    EXPECT_EQ(dc.GetPixel(4, 4), RGB(0, 128, 255));
    EXPECT_EQ(dc.GetPixel(34, 18), RGB(0, 128, 255));
    EXPECT_NE(dc.GetPixel(35, 19), RGB(0, 128, 255)); // 5 pixels in at right and bottom
    dis.itemState = ODS_DISABLED;
    button.DrawItem(&dis);
    EXPECT_EQ(dc.GetPixel(20, 12), RGB(230, 230, 230));
}

// For each waveform mode, Draw must leave the corner in m_crBack and paint more than 40 pixels in
// m_crText. Each mode is drawn on a fresh image, so no green pixels carry over from the previous
// mode.
TEST(ColorStatic, PaintsBackgroundAndWaveformInItsColours) {
    RecordingParent parent(0, 0);
    CColorStatic wave;
    ASSERT_TRUE(wave.Create("", WS_VISIBLE, CRect(0, 0, 80, 24), &parent));
    wave.m_crBack = RGB(0, 0, 0);
    wave.m_crText = RGB(0, 255, 0);
    for (int mode : {CColorStatic::ModeSine, CColorStatic::ModePulses, CColorStatic::ModeSpikes}) {
        SCOPED_TRACE(mode);
        wave.m_nMode = mode;
        QImage image(80, 24, QImage::Format_RGB32);
        CImageDC dc(&image);
        wave.Draw(&dc, CRect(0, 0, 80, 24));
        EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 0));
        int green = 0;
        for (int x = 0; x < 80; ++x)
            for (int y = 0; y < 24; ++y)
                green += dc.GetPixel(x, y) == RGB(0, 255, 0);
        EXPECT_GT(green, 40);
        EXPECT_EQ(dc.GetPixel(1, 12) == RGB(0, 255, 0), false); // 2 pixels inside the edge
    }
    SaveScreenshot(wave, "color-static");
}

} // namespace
