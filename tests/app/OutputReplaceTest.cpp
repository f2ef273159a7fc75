// Outputs never replace an existing file unasked: each kind of output the program writes
// from a time-axis view (the PDF of the screen and detail prints, bitmap and metafile
// captures, a conversion, a binary extract) asks once before it replaces a file that exists;
// No leaves that file as it was and writes nothing, Yes replaces it. A name chosen in a file
// dialog that asked already is not asked about again; the metafile export, which numbers a
// taken name, asks nothing and keeps the file.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandOutput.h"
#include "FolderContents.h"
#include "StartedApp.h"
#include "TestPaths.h"
#include "UiTestSupport.h"
#include "app/AppCommands.h"
#include "app/AppOptionCommands.h"
#include "app/ConvertCommands.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/FileDialog.h"
#include "platform/ui/ViewPrinting.h"
#include "print/ui/PrintDialogs.h"
#include "views/wave/WaveView.h"

namespace fs = std::filesystem;

namespace {

const std::string kOld = "the earlier output, kept unless the user lets it go";

fs::path Folder(const std::string& name) {
    const fs::path d = fs::path(TestOutputDir()) / "outputreplace" / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

void WriteOld(const fs::path& p) {
    std::ofstream(p, std::ios::binary) << kOld;
}

using testfiles::Names;
using testfiles::Read;

class FileDialogAnswer {
public:
    explicit FileDialogAnswer(std::function<bool(FileDialogRequest&)> fn) {
        m_old = SetFileDialogHandler(std::move(fn));
    }
    ~FileDialogAnswer() { SetFileDialogHandler(m_old); }

private:
    FileDialogHandler m_old;
};

// The questions asked, answered with one answer.
struct Questions {
    explicit Questions(int answer) {
        m_old = SetMessageBoxHandler([this, answer](const MessageBoxRequest& r) {
            texts.emplace_back(r.text.GetString());
            types.push_back(r.type);
            return answer;
        });
    }
    ~Questions() { SetMessageBoxHandler(m_old); }
    int AboutReplacing(const fs::path& p) const {
        int n = 0;
        for (const std::string& t : texts)
            n += t.find(p.string()) != std::string::npos &&
                 t.find("Do you want to replace it?") != std::string::npos;
        return n;
    }
    std::vector<std::string> texts;
    std::vector<UINT> types;

private:
    MessageBoxHandler m_old;
};

// A started program with a recording open in a time-axis view; outputs go to `out`.
struct Program {
    explicit Program(const std::string& name) : dir(Folder(name)), out(Folder(name + "-out")) {
        wavefix::Code1Options o;
        o.dataCount = 500;
        recording = (dir / "REC.MEM").string();
        wavefix::WriteBytesToFile(recording, wavefix::WriteCode1File(o));
        app = std::make_unique<StartedApp>(
            std::vector<std::string>{recording},
            std::map<std::string, std::string>{{"Main/ConfirmExit", "0"}});
        PumpFor(10);
        view = dynamic_cast<CWaveView*>(app->app.GetActiveWaveView());
    }
    ~Program() { GetAppPrinterRecord() = CPrinterRecord(); }
    void Command(UINT id) { view->SendMessage(WM_COMMAND, id, 0); }

    fs::path dir, out;
    std::string recording;
    std::unique_ptr<StartedApp> app;
    CWaveView* view = nullptr;
};

// Answers the print dialogs with their OK ("P&rint"); a dialog that stays open after it (the
// question answered No) is cancelled. Counts the dialogs and what their PDF field held.
struct PrintDialogs {
    PrintDialogs()
        : answer([this](CDialog& d) {
              if (dynamic_cast<CPrinterPartDlg*>(&d)) {
                  CString field;
                  d.GetDlgItemText(CPrinterPartDlg::IDC_PDF_PATH, field);
                  fields.emplace_back(field.GetString());
                  d.ClickButton(IDOK);
                  if (d.GetModalResult() == -1) {
                      ++stayedOpen;
                      d.ClickButton(IDCANCEL);
                  }
              }
              return IDCANCEL;
          }) {}
    std::vector<std::string> fields;
    int stayedOpen = 0;
    ModalAnswer answer;
};

} // namespace

// The PDF of a print, for the screen print's and the detail print's dialogs: an existing
// file is asked about once; No keeps it and the dialog open on it, Yes replaces it and the
// job does not ask again.
TEST(OutputReplace, APrintAsksOnceBeforeItReplacesAnExistingPdf) {
    struct Case {
        const char* name;
        UINT command;
        int answer;
    } cases[] = {
        {"screen-no", CWaveBaseView::ID_SCREEN_PRINT, IDNO},
        {"screen-yes", CWaveBaseView::ID_SCREEN_PRINT, IDYES},
        {"detail-no", CWaveBaseView::ID_DETAIL_PRINT, IDNO},
        {"detail-yes", CWaveBaseView::ID_DETAIL_PRINT, IDYES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program p(c.name);
        ASSERT_NE(p.view, nullptr);
        const fs::path pdf = p.out / "page.pdf";
        WriteOld(pdf);
        GetAppPrinterRecord().pdfPath = pdf.string().c_str();
        Questions questions(c.answer);
        PrintDialogs dialogs;
        p.Command(c.command);
        ASSERT_EQ(dialogs.fields, std::vector<std::string>{pdf.string()});
        EXPECT_EQ(questions.AboutReplacing(pdf), 1);
        EXPECT_EQ(questions.texts.size(), 1u);
        ASSERT_FALSE(questions.types.empty());
        EXPECT_EQ(questions.types[0] & MB_TYPEMASK, MB_YESNO);
        EXPECT_EQ(questions.types[0] & MB_DEFMASK, MB_DEFBUTTON2) << "No is the default";
        EXPECT_EQ(Names(p.out), std::set<std::string>{"page.pdf"});
        if (c.answer == IDNO) {
            EXPECT_EQ(Read(pdf), kOld);
            EXPECT_EQ(dialogs.stayedOpen, 1);
        } else {
            EXPECT_EQ(Read(pdf).rfind("%PDF", 0), 0u);
            EXPECT_GE(lm_test::PdfPageCount(pdf.string()), 1);
            EXPECT_EQ(dialogs.stayedOpen, 0);
        }
    }
}

// Screen Print writes a PDF; Waveform Detail Print then offers the same remembered file
// and asks before it replaces what Screen Print wrote. Printing twice to one name asks once.
TEST(OutputReplace, TheDetailPrintAsksBeforeReplacingTheScreenPrintsPdf) {
    Program p("shared");
    ASSERT_NE(p.view, nullptr);
    const fs::path pdf = p.out / "screen.pdf";
    GetAppPrinterRecord().pdfPath = pdf.string().c_str();
    Questions questions(IDNO);
    PrintDialogs dialogs;
    p.Command(CWaveBaseView::ID_SCREEN_PRINT);
    EXPECT_TRUE(questions.texts.empty()) << "a new file is written without a question";
    ASSERT_GE(lm_test::PdfPageCount(pdf.string()), 1);
    const std::string screen = Read(pdf);

    p.Command(CWaveBaseView::ID_DETAIL_PRINT);
    ASSERT_EQ(dialogs.fields.size(), 2u);
    EXPECT_EQ(dialogs.fields[1], pdf.string()) << "the remembered file stays shared";
    EXPECT_EQ(questions.AboutReplacing(pdf), 1);
    EXPECT_EQ(Read(pdf), screen);
}

// The direct job (no print dialog) asks itself; a file its dialog asked about is not asked
// again by the job.
TEST(OutputReplace, APrintJobWithoutADialogAsksItself) {
    Program p("direct");
    ASSERT_NE(p.view, nullptr);
    const fs::path pdf = p.out / "direct.pdf";
    GetAppPrinterRecord().pdfPath =
        pdf.string().c_str(); // the printer a job without a dialog takes
    for (int answer : {IDNO, IDYES}) {
        WriteOld(pdf);
        Questions questions(answer);
        CPrintInfo info;
        info.m_bDirect = TRUE;
        info.SetMaxPage(1);
        ASSERT_TRUE(p.view->OnPreparePrinting(&info));
        EXPECT_EQ(RunPrintJob(p.view, &info, "direct"), answer == IDYES);
        EXPECT_EQ(questions.AboutReplacing(pdf), 1);
        EXPECT_EQ(Read(pdf) == kOld, answer == IDNO);
    }
    WriteOld(pdf);
    Questions questions(IDNO);
    CPrintInfo info;
    info.m_bDirect = TRUE;
    info.SetMaxPage(1);
    info.m_strPdfReplaceAsked = pdf.string().c_str();
    ASSERT_TRUE(p.view->OnPreparePrinting(&info));
    ASSERT_EQ(info.m_pd.pdfPath, CString(pdf.string().c_str()));
    EXPECT_TRUE(RunPrintJob(p.view, &info, "direct"));
    EXPECT_TRUE(questions.texts.empty());
    EXPECT_EQ(Read(pdf).rfind("%PDF", 0), 0u);
}

// Captures and conversions take their name from a file dialog, which asks: No there writes
// nothing, Yes replaces the file without a second question. A binary extract whose name takes
// the family's extension asks about that name, which the dialog did not see.
TEST(OutputReplace, FileDialogOutputsAskOnceAndNoKeepsTheFile) {
    constexpr UINT kCapture = 32959;
    struct Case {
        const char* name;
        const char* chosen;  // the name answered in the file dialog
        const char* written; // the file the output writes
        int device, method;  // capture settings (file, bitmap 1 or metafile 0)
        UINT command;
        int filterIndex;
    } cases[] = {
        {"bitmap", "shot.bmp", "shot.bmp", 1, 1, kCapture, 1},
        {"metafile", "shot.emf", "shot.emf", 1, 0, kCapture, 1},
        {"csv", "REC.CSV", "REC.CSV", 0, 0, ID_CONVERT_ALL, 1},
        {"extract", "PART.$_$", "PART.MEM", 0, 0, ID_CONVERT_BETWEEN_CURSORS, 4},
    };
    for (const Case& c : cases) {
        for (int answer : {IDNO, IDYES}) {
            SCOPED_TRACE(std::string(c.name) + (answer == IDYES ? " yes" : " no"));
            Program p(std::string(c.name) + (answer == IDYES ? "-yes" : "-no"));
            ASSERT_NE(p.view, nullptr);
            p.app->app.m_settings.nCaptureDevice = c.device;
            p.app->app.m_settings.nCaptureMethod = c.method;
            p.view->m_style.saveMarker = true; // the section cursors shown
            p.view->SetSectionRange(10, 40, false);
            const fs::path written = p.out / c.written;
            WriteOld(written);
            Questions questions(answer);
            int dialogs = 0;
            FileDialogAnswer files([&](FileDialogRequest& r) {
                ++dialogs;
                r.fileName = (p.out / c.chosen).string().c_str();
                r.filterIndex = c.filterIndex;
                return true;
            });
            if (c.command == kCapture)
                p.view->CaptureScreen();
            else
                p.app->Frame()->SendMessage(WM_COMMAND, c.command, 0);
            EXPECT_EQ(dialogs, 1);
            EXPECT_EQ(questions.AboutReplacing(written), 1);
            EXPECT_EQ(questions.texts.size(), 1u);
            EXPECT_EQ(Names(p.out), std::set<std::string>{c.written});
            if (answer == IDNO)
                EXPECT_EQ(Read(written), kOld);
            else
                EXPECT_GT(Read(written).size(), kOld.size());
        }
    }
}

// The metafile button of the detail print: the export numbers a name that is taken, so its
// file dialog asks nothing and the existing file stays as it was.
TEST(OutputReplace, TheMetafileExportKeepsAnExistingFileWithoutAsking) {
    Program p("emf");
    ASSERT_NE(p.view, nullptr);
    WriteOld(p.out / "wave.emf");
    WriteOld(p.out / "wave(1).emf");
    Questions questions(IDNO);
    FileDialogAnswer files([&](FileDialogRequest& r) {
        r.fileName = (p.out / "wave.emf").string().c_str();
        return true;
    });
    ModalAnswer dialogs([](CDialog& d) {
        if (dynamic_cast<CDetailPrintDlg*>(&d))
            d.ClickButton(CDetailPrintDlg::IDC_META_FILES);
        return IDCANCEL;
    });
    p.Command(CWaveBaseView::ID_DETAIL_PRINT);
    EXPECT_TRUE(questions.texts.empty());
    EXPECT_EQ(Read(p.out / "wave.emf"), kOld);
    EXPECT_EQ(Read(p.out / "wave(1).emf"), kOld);
    // The job's page under the next free name after its page name.
    EXPECT_EQ(Names(p.out), (std::set<std::string>{"wave.emf", "wave(1).emf", "wave(1)_1.emf"}));
}
