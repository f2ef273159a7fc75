/*
 * Tests the logging view in two layers. The row painter functions SectionBandColour, FitCellText
 * and PaintLoggingRow are checked against CRecordingDC records and against pixels of real memory
 * bitmaps, using the narrow two-cell row that NarrowRow builds. The CLoggingListCtrl tests share a
 * fixture: a parent window that answers each text request with "r<row>c<column>", remembers the
 * rows asked for and counts WM_LOGGING_SCROLLED notices, around a list of two right-aligned
 * columns and five rows. These tests cover the copied text, the scroll notices of an arrow key,
 * and the display and painting of the last of a million rows.
 */
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "platform/base/GccFalsePositive.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/CRecordingDC.h"
#include "platform/ui/ListCtrlTypes.h"
#include "platform/ui/Styles.h"
#include "views/logging/LoggingListCtrl.h"
#include "views/logging/LoggingRowPaint.h"

using namespace logging;

TEST(LoggingRowPaint, BandColourKeepsThe32BitArithmetic) {
    struct Case {
        COLORREF in, out;
    };
    // COLORREF is 0x00BBGGRR, and the band step acts as one 32-bit value 0x00051010. For the third
    // case, 0x00100820 - 0x00051010 = 0x000AF810, the green underflow taking one from blue. Black
    // instead gets the step added, giving 0x00051010.
    const Case cases[] = {
        {RGB(255, 255, 255), RGB(0xEF, 0xEF, 0xFA)},
        {RGB(0, 0, 0), RGB(0x10, 0x10, 0x05)},         // below the step: added
        {RGB(0x20, 0x08, 0x10), RGB(0x10, 0xF8, 0x0A)}, // green borrows from blue
    };
    for (const Case& c : cases)
        EXPECT_EQ(SectionBandColour(c.in), c.out) << std::hex << c.in;
}

namespace {
LoggingRowPaint NarrowRow() {
    // A 300 by 18 row: a 16-wide icon cell, an 84-wide first column, then a 60-wide cell too
    // narrow for its right-aligned text, and a 140-wide cell that fits "1.5".
    LoggingRowPaint p;
    p.row = CRect(0, 0, 300, 18);
    p.icon = CRect(0, 0, 16, 18);
    p.label = CRect(16, 0, 100, 18);
    p.firstText = "03/15/24 12:34:56.005";
    // GCC 12 sees an overlap or overflow in std::string's copy of a literal that cannot be.
    LM_GCC_STRING_COPY_FALSE_POSITIVE
    p.cells.push_back({CRect(100, 0, 160, 18), LVCFMT_RIGHT, "123456789.123456789"});
    p.cells.push_back({CRect(160, 0, 300, 18), LVCFMT_RIGHT, "1.5"});
    LM_GCC_FALSE_POSITIVE_END
    p.textColor = RGB(0, 0, 0);
    p.textBkColor = RGB(255, 255, 255);
    p.bkColor = RGB(255, 255, 255);
    p.highlightColor = RGB(0, 0, 200);
    p.highlightTextColor = RGB(255, 255, 255);
    return p;
}
} // namespace

TEST(LoggingRowPaint, ShortenedTextsEndInDotsAndGoLeft) {
    EnsureApplication();
    CRecordingDC dc(400, 100);
    const LoggingRowPaint p = NarrowRow();
    PaintLoggingRow(&dc, p);
    const auto texts = dc.CallsOf(DcOp::DrawText);
    // One DrawText call for the first column and one for each cell.
    ASSERT_EQ(texts.size(), 3u);
    // The first column (84 wide) and the 60-wide cell are shortened; the last cell fits.
    EXPECT_EQ(texts[1].text.substr(texts[1].text.size() - 3), "...");
    // Together with 12 pixels, the same extra passed to FitCellText below, the shortened text must
    // fit within the 60-wide cell.
    EXPECT_LT(dc.GetTextExtent(texts[1].text.c_str(), static_cast<int>(texts[1].text.size())).cx + 12, 61);
    // The format flags are the last recorded argument of DrawText.
    const long shortFormat = texts[1].args.back();
    const long fitFormat = texts[2].args.back();
    // A shortened text is drawn without DT_RIGHT even though its cell is right-aligned; a text
    // that fits keeps DT_RIGHT.
    EXPECT_EQ(shortFormat & DT_RIGHT, 0);
    EXPECT_EQ(fitFormat & DT_RIGHT, static_cast<long>(DT_RIGHT));
    EXPECT_EQ(texts[2].text, "1.5");
    EXPECT_EQ(dc.CountOf(DcOp::DrawFocusRect), 0);
    // One character survives in a cell too narrow for anything.
    EXPECT_EQ(FitCellText(&dc, "12345", 1, 12), "1...");
    // An empty text gets no dots.
    EXPECT_EQ(FitCellText(&dc, "", 100, 12), "");
}

TEST(LoggingRowPaint, FocusRectangleBandAndHighlight) {
    EnsureApplication();
    CRecordingDC dc(400, 100);
    LoggingRowPaint p = NarrowRow();
    p.focused = true;
    p.inBand = true;
    PaintLoggingRow(&dc, p);
    // Focus adds exactly one focus rectangle. The band paints both the row and the icon cell in
    // the band colour of white, RGB(0xEF, 0xEF, 0xFA).
    ASSERT_EQ(dc.CountOf(DcOp::DrawFocusRect), 1);
    const auto fills = dc.CallsOf(DcOp::FillSolidRect);
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(static_cast<COLORREF>(fills[0].args.back()), RGB(0xEF, 0xEF, 0xFA)); // the row
    EXPECT_EQ(static_cast<COLORREF>(fills[1].args.back()), RGB(0xEF, 0xEF, 0xFA)); // the icon cell
    dc.ClearCalls();
    p.highlighted = true; // a selected row keeps the highlight inside the band
    PaintLoggingRow(&dc, p);
    // With highlighted set, the first fill is the highlight colour even inside the band.
    EXPECT_EQ(static_cast<COLORREF>(dc.CallsOf(DcOp::FillSolidRect)[0].args.back()), RGB(0, 0, 200));
}

TEST(LoggingRowPaint, IconBlendsHalfWithTheHighlight) {
    EnsureApplication();
    CImageList icons;
    // A 32-bit image list of 16 by 16 icons, holding one solid red image at index 0.
    icons.Create(16, 16, ILC_COLOR32, 1, 0);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    icons.Add(red);
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, 300, 18);
    CBitmap* old = dc.SelectObject(&bitmap);
    LoggingRowPaint p = NarrowRow();
    p.smallImages = &icons;
    p.image = 0;
    PaintLoggingRow(&dc, p);
    // Unhighlighted, the icon is copied as it is.
    EXPECT_EQ(dc.GetPixel(8, 8), RGB(255, 0, 0));
    p.highlighted = true;
    PaintLoggingRow(&dc, p);
    // The blend truncates: (255 + 0) / 2 = 127 for red and (0 + 200) / 2 = 100 for blue.
    EXPECT_EQ(dc.GetPixel(8, 8), RGB(127, 0, 100)); // half red, half RGB(0, 0, 200)
    p.highlighted = false;
    p.cut = true; // a cut item fades into the white background
    PaintLoggingRow(&dc, p);
    // Halfway to white: (0 + 255) / 2 = 127 for green and blue, while red stays at 255.
    EXPECT_EQ(dc.GetPixel(8, 8), RGB(255, 127, 127));
    dc.SelectObject(old);
}

// A selected row inside the section band: its texts stand on the highlight, not on boxes of
// the band colour (the icon cell's band fill must not become the texts' background).
TEST(LoggingRowPaint, SelectedRowInTheBandDrawsItsTextsOnTheHighlight) {
    EnsureApplication();
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, 300, 18);
    CBitmap* old = dc.SelectObject(&bitmap);
    LoggingRowPaint p = NarrowRow();
    p.inBand = true;
    p.highlighted = true;
    p.highlightTextColor = RGB(255, 255, 255);
    PaintLoggingRow(&dc, p);
    // The band colour the row would get from its white text background.
    const COLORREF band = SectionBandColour(p.textBkColor);
    int bandPixels = 0, textPixels = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = p.label.left; x < p.row.right; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            bandPixels += c == band;
            textPixels += c == RGB(255, 255, 255);
        }
    EXPECT_EQ(bandPixels, 0);
    EXPECT_GT(textPixels, 20); // the white texts are there
    dc.SelectObject(old);
}

namespace {
class LoggingList : public ::testing::Test {
protected:
    void SetUp() override {
        // A 500 by 300 top-level parent that receives the list's notifications.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "view", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300), nullptr, 0));
        // Every notification from ids 0 to 0xFFFF gets an empty handler, and the display-info
        // handler below is mapped for the list's own id.
        parent.MapNotifyRange(0, 0, 0xFFFF, [](UINT, NMHDR*, LRESULT*) {});
        parent.MapNotify(LVN_GETDISPINFO, kLoggingListId, [this](NMHDR* h, LRESULT*) {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(h);
            asked.push_back(info->item.iItem);
            // Each text ends in two spaces, which the copied texts expected below do not contain.
            if (info->item.mask & LVIF_TEXT)
                std::snprintf(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), "r%dc%d  ",
                              info->item.iItem, info->item.iSubItem);
            // No row has an image.
            if (info->item.mask & LVIF_IMAGE)
                info->item.iImage = -1;
        });
        parent.MapMessage(WM_LOGGING_SCROLLED, [this](WPARAM, LPARAM) {
            ++scrolled;
            return 0;
        });
        ASSERT_TRUE(list.CreateList(&parent, CRect(0, 0, 480, 280)));
        list.InsertColumn(0, "Point", LVCFMT_RIGHT, 80);
        list.InsertColumn(1, "CH1[V]:", LVCFMT_RIGHT, 80);
        // Five rows, whose texts come only from the display-info handler above.
        list.SetItemCount(5);
        parent.ShowWindow(SW_SHOW);
    }
    // The list takes the desktop's colours when it is built: the application comes first.
    struct ApplicationFirst {
        ApplicationFirst() { EnsureApplication(); }
    } first;
    CWnd parent;
    CLoggingListCtrl list;
    int scrolled = 0;
    std::vector<int> asked; // the rows whose texts the list asked for
};
} // namespace

TEST_F(LoggingList, CopyHasTitlesAndTheChosenRows) {
    // No selection: the title line alone.
    EXPECT_EQ(list.GetText(1, 0), "Point\tCH1[V]:\r\n");
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetText(1, 0), "Point\tCH1[V]:\r\nr1c0\tr1c1\r\nr3c0\tr3c1\r\n");
    EXPECT_EQ(list.GetText(1, 1), "Point,CH1[V]:\r\nr1c0,r1c1\r\nr3c0,r3c1\r\n");
    // With a first argument of 0, row 0 is copied although it is not selected. Left(24) keeps the
    // 14-character title line and the 10-character first row.
    EXPECT_EQ(list.GetText(0, 2).Left(24), "PointCH1[V]:\r\nr0c0r0c1\r\n");
    EXPECT_EQ(list.GetColumnCount(), 2);
}

TEST_F(LoggingList, AnArrowKeyPostsTheScrollNoticeTwice) {
    list.SetFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list.GetWidget(), &press);
    QApplication::sendEvent(list.GetWidget(), &release);
    // The notices are posted, so the event loop must run before they are counted.
    PumpFor(20);
    EXPECT_EQ(scrolled, 2);
    const QImage shot = list.GetWidget()->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(TestOutputDir()) + "/logging_list.png")));
}

// A million rows in columns wider than the list (a horizontal scroll bar): the last row lies
// inside the list's viewport, and its texts are drawn, after Ctrl+End, after the scroll bar
// went to its end and after each resize.
TEST_F(LoggingList, TheLastRowStaysAboveTheHorizontalScrollBar) {
    const int count = 1000000;
    list.SetItemCount(count);
    // Four more 150-wide columns make the columns 760 wide against a 480-wide list, which brings
    // up the horizontal scroll bar.
    for (int c = 2; c < 6; ++c)
        list.InsertColumn(c, "CHn[V]:", LVCFMT_RIGHT, 150);
    auto* area = static_cast<QAbstractScrollArea*>(list.GetWidget());
    PumpFor(10);
    // Checks, after each step, that the horizontal bar is shown and that the last row's bounds lie
    // within the viewport's height. It also checks that painting the area asks the parent for that
    // row's texts.
    auto expectLastRowShown = [&](const char* after) {
        PumpFor(10);
        ASSERT_TRUE(area->horizontalScrollBar()->isVisible()) << after;
        const QRect vp = area->viewport()->geometry();
        CRect last;
        ASSERT_TRUE(list.GetItemRect(count - 1, &last, LVIR_BOUNDS)) << after;
        EXPECT_GE(last.top, vp.top()) << after;
        EXPECT_LE(last.bottom, vp.top() + vp.height())
            << after << ": row " << last.top << ".." << last.bottom << ", viewport " << vp.top()
            << ".." << vp.top() + vp.height();
        // Clearing first means only the painting done by the grab can record the last row.
        asked.clear();
        area->grab();
        EXPECT_NE(std::find(asked.begin(), asked.end(), count - 1), asked.end()) << after;
    };
    list.SetFocus();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(list.GetWidget(), &end);
    // Ctrl+End selects the last row.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), count - 1);
    expectLastRowShown("Ctrl+End");

    // Ctrl+Home comes first, so the move of the scroll bar to its maximum has the whole range to
    // cover.
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
    QApplication::sendEvent(list.GetWidget(), &home);
    PumpFor(10);
    QScrollBar* bar = nullptr;
    // Takes the last visible vertical scroll bar among the area's children.
    for (QScrollBar* b : area->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical && b->isVisible())
            bar = b;
    ASSERT_NE(bar, nullptr);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    expectLastRowShown("the scroll bar at its end");

    for (const CSize size : {CSize(300, 157), CSize(460, 203), CSize(250, 121)}) {
        // The parent is kept 20 pixels larger each way, so the list's new size fits inside it.
        parent.MoveWindow(0, 0, size.cx + 20, size.cy + 20);
        list.MoveWindow(0, 0, size.cx, size.cy);
        expectLastRowShown("a resize");
    }
}
