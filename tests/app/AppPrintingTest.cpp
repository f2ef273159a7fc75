// The application's printing through the main window: the detail-print settings dialog's
// Pre&view and &Print run the active time-axis or X-Y view's detail job (the engine's own
// print dialog, pages from the engine), and the printed cursor values are the document's,
// in the cursor dialog's value format.
#include "app/AppPrinting.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <QImage>
#include <gtest/gtest.h>

#include "CommandOutput.h"
#include "StartedApp.h"
#include "TestPaths.h"
#include "UiTestSupport.h"
#include "app/AppCommands.h"
#include "app/AppOptionCommands.h"
#include "common/TimeFormat.h"
#include "common/controls/CColorListCtrl.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "host/ToolDlgBase.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/ui/CPreviewView.h"
#include "print/ui/DetailPrintSetDlg.h"
#include "print/ui/PrintDialogs.h"
#include "tooldialogs/InfoDlg.h"
#include "views/wave/WaveView.h"
#include "views/xy/XyView.h"

namespace fs = std::filesystem;

namespace {

fs::path Folder(const char* name) {
    const fs::path d = fs::path(TestOutputDir()) / "appprinting" / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A code-1 recording of 1000 samples in dir.
std::string WriteRecording(const fs::path& dir, const char* name) {
    wavefix::Code1Options o;
    o.dataCount = 1000;
    const std::string path = (dir / name).string();
    wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(o));
    return path;
}

// Which print dialog a job asked, answered with OK (the printer record's PDF file).
struct DialogAsked {
    int detail = 0, other = 0;
};
ModalAnswer AnswerPrint(DialogAsked& asked) {
    return ModalAnswer([&asked](CDialog& d) {
        if (auto* detail = dynamic_cast<CDetailPrintDlg*>(&d)) {
            ++asked.detail;
            detail->ClickButton(IDOK);
        } else {
            ++asked.other;
        }
        return IDCANCEL;
    });
}

} // namespace

// On a time-axis view (frame type 0) and an X-Y view (2): &Print closes the dialog and asks
// the detail print's dialog (not the screen print's, which a fresh view would use), and the
// PDF has the engine's pages. Pre&view opens the view's detail preview beside the dialog;
// its end shows the dialog again. The time-axis page's value box shows cursor A's reading
// in the floating-point form chosen in the cursor dialog.
TEST(AppPrinting, DetailSettingsPreviewAndPrintRunTheActiveViewsDetailJob) {
    const fs::path dir = Folder("detail");
    const std::string recording = WriteRecording(dir, "PRINT.MEM");
    for (int frameType : {0, 2}) {
        SCOPED_TRACE(frameType);
        StartedApp s({}, {{"Main/FrameType", std::to_string(frameType)}});
        ASSERT_TRUE(s.started);
        ASSERT_NE(s.app.OpenDocumentFile(recording.c_str()), nullptr);
        PumpFor(20);
        auto* wave = dynamic_cast<CWaveView*>(s.app.GetActiveWaveView());
        auto* xy = dynamic_cast<CXyView*>(s.app.GetActiveXyView());
        ASSERT_TRUE(frameType == 0 ? wave != nullptr : xy != nullptr);
        CWaveBaseView* view = wave ? static_cast<CWaveBaseView*>(wave) : xy;
        std::int64_t cursor = 0;
        if (wave) {
            cursor = wave->GetFirstVisibleSample() + 10;
            wave->Marks().timeShown[wave->Marks().timeSet][0] = true;
            wave->Marks().SetTimeCursor(0, cursor);
            s.app.m_prtGraph.SetCsrValueFormat(1);
        }
        const UINT setupCommand = frameType == 0 ? ID_DETAIL_PRINT_SETUP1 : ID_DETAIL_PRINT_SETUP2;
        const std::string pdf = (dir / ("page" + std::to_string(frameType) + ".pdf")).string();
        GetAppPrinterRecord().pdfPath = pdf.c_str();
        CPrintSettingsUi* ui = GetInstalledPrintSettingsUi();
        ASSERT_TRUE(ui);
        CDetailPrintSetDlg& dlg = ui->Detail();

        s.Command(setupCommand);
        ASSERT_TRUE(dlg.IsWindow());
        DialogAsked asked;
        {
            ModalAnswer answer = AnswerPrint(asked);
            dlg.ClickButton(CDetailPrintSetDlg::IDC_PRINT);
        }
        EXPECT_FALSE(dlg.IsWindow());
        EXPECT_EQ(asked.detail, 1);
        EXPECT_EQ(asked.other, 0);
        EXPECT_TRUE(view->IsDetailPrint());
        EXPECT_GE(lm_test::PdfPageCount(pdf), 1) << s.app.m_prtGraph.GetErrorText().GetString();
        if (wave) {
            CString value;
            value.Format("%.8f", wave->GetLmtrDoc()->GetChannelValue(0, cursor, 2));
            const std::string text = lm_test::CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
            EXPECT_NE(text.find(value.GetString()), std::string::npos) << value.GetString() << "\n" << text;
        }

        s.Command(setupCommand);
        ASSERT_TRUE(dlg.IsWindow());
        dlg.ClickButton(CDetailPrintSetDlg::IDC_PREVIEW);
        CPreviewView* preview = CPreviewView::GetOpen();
        ASSERT_TRUE(preview);
        EXPECT_TRUE(view->IsDetailPrint());
        EXPECT_TRUE(view->IsPrintPreview());
        EXPECT_GT(s.app.m_prtGraph.GetPageCount(), 0);
        const QImage* page = preview->GetPageImage(1);
        ASSERT_TRUE(page);
        page->save(QString::fromStdString((dir / ("preview" + std::to_string(frameType) + ".png")).string()));
        preview->Close();
        EXPECT_FALSE(view->IsPrintPreview());
        EXPECT_TRUE(dlg.IsWindow());
        dlg.ClickButton(IDCANCEL);
        EXPECT_FALSE(dlg.IsWindow());
        GetAppPrinterRecord() = CPrinterRecord();
    }
}

// The detail print against the waveform information dialog of the same recording: the
// printed header's trigger and the value box of cursor A at the trigger sample (date
// notation) read the date and time that the dialog shows, without a sample's lag.
TEST(AppPrinting, PrintedTriggerAndValueBoxReadTheInformationDialogsTrigger) {
    const fs::path dir = Folder("trigger");
    const std::string recording = WriteRecording(dir, "TRIGGER.MEM");
    StartedApp s({}, {{"Main/FrameType", "0"}});
    ASSERT_TRUE(s.started);
    ASSERT_NE(s.app.OpenDocumentFile(recording.c_str()), nullptr);
    PumpFor(20);
    auto* wave = dynamic_cast<CWaveView*>(s.app.GetActiveWaveView());
    ASSERT_TRUE(wave);
    CInfoDlg info;
    ASSERT_TRUE(info.Create(nullptr));
    info.UpdateFromActiveView(true);
    std::string shown;
    CColorListCtrl& status = info.List(CInfoDlg::kPageStatus);
    for (int r = 0; r < status.GetItemCount(); ++r)
        if (status.GetItemText(r, 0) == "Trigger Date")
            shown = status.GetItemText(r, 1).GetString();
    info.SavePlacement();
    // The recording's own form, "yy/mm/dd hh:mm:ss".
    int yy = 0, mo = 0, dd = 0, hh = 0, mi = 0, ss = 0;
    ASSERT_EQ(std::sscanf(shown.c_str(), "%d/%d/%d %d:%d:%d", &yy, &mo, &dd, &hh, &mi, &ss), 6) << shown;

    const std::int64_t trigger = wave->GetLmtrDoc()->GetHead(0).m_nTriggerSample;
    ASSERT_GE(trigger, wave->GetFirstVisibleSample());
    wave->Marks().timeShown[wave->Marks().timeSet][0] = true;
    wave->Marks().SetTimeCursor(0, trigger);
    wave->m_style.timeNotation = 0;  // the value box's time as a date
    const std::string pdf = (dir / "trigger.pdf").string();
    GetAppPrinterRecord().pdfPath = pdf.c_str();
    CPrintSettingsUi* ui = GetInstalledPrintSettingsUi();
    ASSERT_TRUE(ui);
    s.Command(ID_DETAIL_PRINT_SETUP1);
    ASSERT_TRUE(ui->Detail().IsWindow());
    DialogAsked asked;
    {
        ModalAnswer answer = AnswerPrint(asked);
        ui->Detail().ClickButton(CDetailPrintSetDlg::IDC_PRINT);
    }
    GetAppPrinterRecord() = CPrinterRecord();
    ASSERT_GE(lm_test::PdfPageCount(pdf), 1) << s.app.m_prtGraph.GetErrorText().GetString();
    const std::string text = lm_test::CommandOutput("pdftotext -f 1 -l 1 -layout '" + pdf + "' - 2>/dev/null");

    // The header in the print's own form, with no fraction of a second after it.
    char header[64];
    std::snprintf(header, sizeof header, "Trigger: %d-%02d-%02d %02d:%02d:%02d", 2000 + yy, mo, dd, hh, mi, ss);
    const std::size_t at = text.find(header);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text[at + std::strlen(header)], ' ') << text.substr(at, 60);
    // The value box: the same instant in the locale's form, and the channel's value there.
    const COleDateTime when(2000 + yy, mo, dd, hh, mi, ss);
    const std::string boxTime = (FormatLocaleDate(when) + " " + FormatLocaleTime(when)).GetString();
    EXPECT_NE(text.find(boxTime), std::string::npos) << boxTime << "\n" << text;
    char value[64];
    std::snprintf(value, sizeof value, "%6e", wave->GetLmtrDoc()->GetChannelValue(0, trigger, 2));
    EXPECT_NE(text.find(value), std::string::npos) << value << "\n" << text;
}

// The tool dialogs that are hidden while a detail preview runs are shown again when it ends,
// those never opened stay closed; and the application answers the preview questions of the
// layers below it (the logging view's Print button leaves the preview through them).
TEST(AppPrinting, PreviewEndShowsHiddenToolDialogsAndTheHostLeavesThePreview) {
    const std::string recording = WriteRecording(Folder("tooldialogs"), "TOOLS.MEM");
    StartedApp s;
    ASSERT_TRUE(s.started);
    ASSERT_NE(s.app.OpenDocumentFile(recording.c_str()), nullptr);
    PumpFor(20);
    auto* wave = dynamic_cast<CWaveView*>(s.app.GetActiveWaveView());
    ASSERT_NE(wave, nullptr);
    CMainFrame& main = *s.Frame();
    main.ShowCsrDlg(true);
    main.ShowInfoDlg(true);
    CToolDlgBase* csr = main.ToolDlgFromIndex(kCsrDlgSlot);
    CToolDlgBase* info = main.ToolDlgFromIndex(kInfoDlgSlot);
    CToolDlgBase* calc = main.ToolDlgFromIndex(kCalcDlgSlot);
    ASSERT_TRUE(csr && info && calc);
    ASSERT_TRUE(csr->IsWindowVisible() && info->IsWindowVisible());
    ASSERT_FALSE(calc->IsWindow());
    CDetailPrintSetDlg& dlg = GetInstalledPrintSettingsUi()->Detail();

    for (bool throughHost : {false, true}) {
        SCOPED_TRACE(throughHost);
        main.OnCmdMsg(ID_DETAIL_PRINT_SETUP1, CN_COMMAND, nullptr);
        ASSERT_TRUE(dlg.IsWindow());
        dlg.ClickButton(CDetailPrintSetDlg::IDC_PREVIEW);
        CPreviewView* preview = CPreviewView::GetOpen();
        ASSERT_TRUE(preview);
        EXPECT_TRUE(GetAppHost().IsPrintPreviewShown());
        csr->ShowWindow(SW_HIDE);
        info->ShowWindow(SW_HIDE);
        if (throughHost)
            GetAppHost().ExitPrintPreview();
        else
            preview->Close();
        PumpFor(10);
        EXPECT_EQ(CPreviewView::GetOpen(), nullptr);
        EXPECT_FALSE(GetAppHost().IsPrintPreviewShown());
        EXPECT_TRUE(csr->IsWindowVisible());
        EXPECT_TRUE(info->IsWindowVisible());
        EXPECT_FALSE(calc->IsWindow()) << "a dialog never opened stays closed";
        EXPECT_TRUE(dlg.IsWindow());
        dlg.ClickButton(IDCANCEL);
    }
}
