// The logging print settings dialog (font chooser answers, Cancel, Preview, Print, one
// window) and the logging print's table layout (wrapped columns, rows per page, page count,
// no room, 64-bit counts).
#include <QWidget>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "platform/base/CommonDialogs.h"
#include "platform/base/Profile.h"
#include "print/engine/LoggingPrintLayout.h"
#include "print/engine/PrtGraph.h"
#include "print/ui/DetailPrintSetDlg.h"
#include "print/ui/LoggingPrintSetDlg.h"

TEST(LoggingPrintLayout, ColumnsLinesRowsAndPages) {
    LoggingPrintLayout l;
    l.dataColumns = 25;
    l.timeColumnWidth = 4000, l.dataColumnWidth = 1500;
    l.contentWidth = 4000 + 10 * 1500 + 700;  // room for 10 columns
    l.contentHeight = 25700, l.headerHeight = 353, l.lineHeight = 400;
    l.rows = 1000;
    l.Compute();
    EXPECT_EQ(l.columnsPerLine, 10);
    EXPECT_EQ(l.linesPerRow, 3);
    EXPECT_EQ(l.rowsPerPage, (25700 - 353) / (3 * 400 + 100) - 1);
    EXPECT_EQ(l.pageCount, (1000 + l.rowsPerPage - 1) / l.rowsPerPage);

    // No room for one row block: 0 pages, never a negative count.
    LoggingPrintLayout tight = l;
    tight.contentHeight = 353 + 1300 + 50;
    tight.Compute();
    EXPECT_EQ(tight.rowsPerPage, 0);
    EXPECT_EQ(tight.pageCount, 0);
    EXPECT_FALSE(tight.Fits());
    // No room for one data column.
    LoggingPrintLayout narrow = l;
    narrow.contentWidth = 4000 + 1499;
    narrow.Compute();
    EXPECT_EQ(narrow.columnsPerLine, 0);
    EXPECT_EQ(narrow.pageCount, 0);

    // Every 10th sample of the whole file; counts stay 64-bit.
    EXPECT_EQ(LoggingPrintLayout::SampleRows(100000001, 10), 10000001);
    EXPECT_EQ(LoggingPrintLayout::SampleRows(5, 0), 5);
    LoggingPrintLayout huge = l;
    huge.rows = std::int64_t{1} << 40;
    huge.Compute();
    EXPECT_GT(huge.pageCount, 0);
    EXPECT_TRUE(huge.TooManyPages());
}

TEST(LoggingPrintSetDlg, FontCancelPreviewPrintAndOneWindow) {
    EnsureApplication();
    SetProfileStore(nullptr);
    CWnd main;
    main.CreateEx(0, nullptr, "main", WS_POPUP | WS_CAPTION, CRect(0, 0, 100, 100), nullptr, 0);
    AfxSetMainWnd(&main);
    CPrtGraph engine;
    CPrintSettingsUi& ui = InstallPrintSettingsUi(engine);
    using D = CLoggingPrintSetDlg;
    const LoggingPrintSettings before = engine.GetLoggingSettings();

    ASSERT_TRUE(engine.ShowLoggingPrintSetDlg());
    EXPECT_TRUE(engine.ShowLoggingPrintSetDlg());  // one window
    EXPECT_FALSE(main.IsWindowEnabled());
    CLoggingPrintSetDlg& dlg = ui.Logging();
    // Cancel in the font chooser keeps the font; OK takes font and size, scalable fonts only.
    bool scalable = false;
    FontDialogHandler old = SetFontDialogHandler([&](FontDialogRequest& r) {
        scalable = r.scalableOnly;
        return false;
    });
    dlg.ClickButton(D::IDC_FONT);
    EXPECT_TRUE(scalable);
    EXPECT_EQ(dlg.GetWorkingFontSize(), before.LoggingFontSize);
    SetFontDialogHandler([](FontDialogRequest& r) {
        r.font.lfHeight = -20;
        r.pointSize = 150;
        return true;
    });
    dlg.ClickButton(D::IDC_FONT);
    EXPECT_EQ(dlg.GetWorkingFontSize(), 150);
    // Cancel after the font change: the engine is untouched.
    dlg.ClickButton(IDCANCEL);
    EXPECT_FALSE(dlg.IsWindow());
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_EQ(engine.GetLoggingSettings().LoggingFontSize, before.LoggingFontSize);
    EXPECT_EQ(engine.GetLoggingSettings().LoggingLogFont.lfHeight, before.LoggingLogFont.lfHeight);

    // Preview: saved, open, main window enabled; the preview's end shows it again.
    int previews = 0, prints = 0;
    ASSERT_TRUE(engine.ShowLoggingPrintSetDlg());
    dlg.m_preview = [&] { ++previews; };
    dlg.m_print = [&] { ++prints; };
    dlg.ClickButton(D::IDC_FONT);
    dlg.CheckRadioButton(D::IDC_PORTRAIT, D::IDC_LANDSCAPE, D::IDC_LANDSCAPE);
    {
        MessageBoxRecorder boxes;  // a margin out of range is refused
        dlg.SetDlgItemText(D::IDC_LEFT, "250");
        dlg.ClickButton(D::IDC_PREVIEW);
        EXPECT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(previews, 0);
    }
    dlg.SetDlgItemText(D::IDC_LEFT, "12");
    dlg.ClickButton(D::IDC_PREVIEW);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(dlg.IsWindow());
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_EQ(engine.GetLoggingSettings().LoggingPortrait, 0);
    EXPECT_EQ(engine.GetLoggingSettings().LoggingFontSize, 150);
    EXPECT_EQ(engine.GetLoggingSettings().LoggingMargin.left, 12);
    engine.OnLoggingPrintDone();
    EXPECT_FALSE(main.IsWindowEnabled());
    dlg.GetWidget()->adjustSize();
    dlg.GetWidget()->grab().save(QString(TestOutputDir()) + "/logging-print-settings.png");
    // Print: closed, main window enabled, the print started.
    dlg.ClickButton(D::IDC_PRINT);
    EXPECT_EQ(prints, 1);
    EXPECT_FALSE(dlg.IsWindow());
    EXPECT_TRUE(main.IsWindowEnabled());
    SetFontDialogHandler(old);
    AfxSetMainWnd(nullptr);
}
