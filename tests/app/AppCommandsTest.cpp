// The everyday commands as the menus, accelerators and bars send them to a started
// application: option toggles with their check marks, About and its modal rule, the
// detail-print stand-in, Convert All and Batch Conversion from the menu, the slide
// function's keys, bar and mouse buttons, and the external tools.
#include "app/AppCommands.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

#include "CommandOutput.h"
#include "TestPaths.h"
#include "StartedApp.h"
#include "UiTestSupport.h"
#include "app/AboutDlg.h"
#include "app/AppIds.h"
#include "app/AppOptionCommands.h"
#include "app/ConvertCommands.h"
#include "app/LmtrApp.h"
#include "app/MainFrame.h"
#include "host/RecordingProfileStore.h"
#include "app/SlideFunction.h"
#include "app/ToolSetDlg.h"
#include "common/controls/ShellFunctions.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/StringTable.h"
#include "platform/base/CmdUI.h"
#include "platform/base/FileDialog.h"
#include "platform/ui/Accelerators.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/FrameworkIds.h"
#include "print/ui/PrintDialogs.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/base/Document.h"
#include "platform/ui/CView.h"
#include "views/logging/LoggingView.h"
#include "views/wave/WaveView.h"
#include "views/xy/XyView.h"

namespace fs = std::filesystem;

namespace {

fs::path Folder(const char* name) {
    const fs::path d = fs::path(TestOutputDir()) / "appcommands" / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

std::string WriteRecording(const fs::path& dir, const char* name, std::uint32_t samples = 64) {
    wavefix::Code1Options o;
    o.dataCount = samples;
    const std::string path = (dir / name).string();
    wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(o));
    return path;
}

// Pumps events until `done` holds (posted closes and commands under a loaded machine), at
// most two seconds.
bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i)
        PumpFor(10);
    return done();
}

bool Wrote(const CRecordingProfileStore& s, const std::string& entry) {
    for (const auto& w : s.writes)
        if (w == entry)
            return true;
    return false;
}

struct Starts {
    std::vector<std::string> files;
    bool answer = true;
    ShellOpenHandler previous;
    Starts() {
        previous = SetShellOpenHandler([this](const char* f, const char*, const char*, int) {
            files.emplace_back(f);
            return answer;
        });
    }
    ~Starts() { SetShellOpenHandler(previous); }
};

class FileDialogAnswer {
public:
    explicit FileDialogAnswer(std::function<bool(FileDialogRequest&)> fn) { m_old = SetFileDialogHandler(std::move(fn)); }
    ~FileDialogAnswer() { SetFileDialogHandler(m_old); }

private:
    FileDialogHandler m_old;
};

void SaveShot(QWidget* w, const char* name) {
    QCoreApplication::processEvents();
    QDir().mkpath(TestOutputDir());
    EXPECT_TRUE(w->grab().toImage().save(QString(TestOutputDir()) + "/" + name));
}

// The first view of the first document of template `kind`.
CView* firstView(CLmtrApp& app, int kind) {
    POSITION p = app.GetTemplate(kind)->GetFirstDocPosition();
    CDocument* doc = p ? app.GetTemplate(kind)->GetNextDoc(p) : nullptr;
    POSITION v = doc ? doc->GetFirstViewPosition() : POSITION{};
    return v ? doc->GetNextView(v) : nullptr;
}

// The first issues' independent reader accepts a comma-separated conversion.
bool CheckerAccepts(const fs::path& csv, int notation) {
    const std::string script = std::string(TestSourceDir()) + "/tests/document/csv_check.py";
    const std::string cmd = "/usr/bin/python3 '" + script + "' '" + csv.string() + "' comma " +
                            std::to_string(notation) + " > /dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// The data rows of a CSV: the lines after the column titles.
int DataRows(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    int rows = 0;
    bool data = false;
    for (std::string line; std::getline(in, line);) {
        rows += data;
        data = data || line.rfind("\"Time[s]\"", 0) == 0;
    }
    return rows;
}

int Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        ++n;
    return n;
}

} // namespace

TEST(AppCommands, TogglesFromTheMenusShowCheckMarksAndAreWrittenAtExit) {
    StartedApp s;
    ASSERT_TRUE(s.started);
    const UINT ids[] = {ID_AUTO_LOAD_SETTING, ID_AUTO_SAVE_SETTING, ID_AUTO_LOAD_CALC,      ID_RESTORE_GAGE,
                        ID_FORCE_SHOW_CSR,    ID_WIDE_DISPLAY,      ID_SAVE_WITH_VARIABLE,  ID_FRAME_PRIORITY_WAVE,
                        ID_SYNC_MODE,         ID_LOGIC_NOTATION_FIRST + 3,                  ID_TOOLTIP_FILTER_FIRST + 2};
    for (UINT id : ids) {
        const CCmdUI before = s.Update(id);
        ASSERT_TRUE(before.m_check.has_value()) << id;
        s.Command(id);
        const CCmdUI after = s.Update(id);
        if (id == ID_LOGIC_NOTATION_FIRST + 3)
            EXPECT_EQ(*after.m_check, 1) << id; // a choice, not a flip
        else
            EXPECT_EQ(*after.m_check, 1 - *before.m_check) << id;
    }
    EXPECT_EQ(*s.Update(ID_LOGIC_NOTATION_FIRST).m_check, 0);
    const bool autoLoad = s.app.m_settings.bAutoLoadSetting;
    s.Exit();
    EXPECT_TRUE(Wrote(*s.store, std::string("Main/AutoLoadSetting=") + (autoLoad ? "1" : "0")));
    EXPECT_TRUE(Wrote(*s.store, "Main/LogicWaveNotation=3"));
}

TEST(AppCommands, AboutIsDisabledWhileAModalDialogRunsAndPrintSettingsUseThePrinterRecord) {
    StartedApp s;
    ASSERT_TRUE(s.started);
    EXPECT_TRUE(*s.Update(ID_APP_ABOUT_BOX).m_enabled);
    std::vector<int> icons;
    bool enabledInside = true;
    CString version;
    {
        ModalAnswer answer([&](CDialog& d) {
            auto& about = static_cast<CAboutDlg&>(d);
            for (int i = 0; i < about.GetIconCount(); ++i)
                icons.push_back(about.GetIconId(i));
            about.GetDlgItemText(CAboutDlg::IDC_TEXT1, version);
            enabledInside = *s.Update(ID_APP_ABOUT_BOX).m_enabled;
            return IDOK;
        });
        s.Command(ID_APP_ABOUT_BOX);
    }
    EXPECT_EQ(icons, std::vector<int>(std::begin(kAboutIconIds), std::end(kAboutIconIds)));
    EXPECT_STREQ(version.GetString(), "5849 Lumetra Version 1.28");
    EXPECT_FALSE(enabledInside);

    // The engine's detail-print settings dialog opens for each mode (no 28020).
    for (UINT id : {ID_DETAIL_PRINT_SETUP0, ID_DETAIL_PRINT_SETUP1, ID_DETAIL_PRINT_SETUP2}) {
        s.Command(id);
        EXPECT_TRUE(s.app.m_prtGraph.GetSettingsUi() != nullptr);
        s.app.m_prtGraph.RefreshDetailPrintSetDlg();
    }
    EXPECT_TRUE(s.boxes.texts.empty());

    // Page setup works on the application's printer record and the margins.
    struct PageSetup : IPrintSettingsDialogs {
        CRect seen;
        bool RunPageSetup(CRect& margins, int&, bool&, CPrinterRecord& printer) override {
            seen = margins;
            margins = CRect(1234, 1000, 1299, 1000);
            printer.copies = 3;
            return true;
        }
    } dialogs;
    IPrintSettingsDialogs* previous = SetPrintSettingsDialogs(&dialogs);
    s.app.m_settings.rcMargin = CRect(12, 10, 12, 10);
    s.Command(ID_PAGE_SETUP);
    SetPrintSettingsDialogs(previous);
    EXPECT_EQ(dialogs.seen, CRect(1200, 1000, 1200, 1000));
    EXPECT_EQ(s.app.m_settings.rcMargin, CRect(12, 10, 12, 10));
    EXPECT_EQ(GetAppPrinterRecord().copies, 3);
    GetAppPrinterRecord() = CPrinterRecord();

    // The program's own: the print engine's page setup dialog in millimetres.
    UINT shownLeft = 0;
    {
        ModalAnswer answer([&](CDialog& d) {
            shownLeft = d.GetDlgItemInt(CWavePageSetupDlg::IDC_LEFT, nullptr, FALSE);
            d.SetDlgItemText(CWavePageSetupDlg::IDC_LEFT, "15");
            d.CheckRadioButton(CWavePageSetupDlg::IDC_PORTRAIT, CWavePageSetupDlg::IDC_LANDSCAPE,
                               CWavePageSetupDlg::IDC_LANDSCAPE);
            d.ClickButton(IDOK);
            return IDOK;
        });
        s.Command(ID_PAGE_SETUP);
    }
    EXPECT_EQ(shownLeft, 12u);
    EXPECT_EQ(s.app.m_settings.rcMargin, CRect(15, 10, 12, 10));
    EXPECT_EQ(GetAppPrinterRecord().orientation, 2);
    GetAppPrinterRecord() = CPrinterRecord();
}

TEST(AppCommands, ConvertAllAndBatchConversionFromTheMenu) {
    const fs::path dir = Folder("convert");
    const fs::path out = Folder("convert-out");
    const std::string source = WriteRecording(dir, "REC.MEM", 100);
    StartedApp s({source});
    ASSERT_TRUE(s.started);
    ASSERT_EQ(s.app.GetOpenDocumentCount(), 1);
    // A wave child: Convert All, and Between Cursors while the view shows its section
    // cursors, as a new view does.
    EXPECT_TRUE(*s.Update(ID_CONVERT_ALL).m_enabled);
    EXPECT_TRUE(*s.Update(ID_CONVERT_BETWEEN_CURSORS).m_enabled);
    EXPECT_TRUE(*s.Update(ID_BATCH_CONVERSION).m_enabled);

    s.app.m_settings.nCsvSaveThinOut = 1;
    FileDialogRequest seen;
    {
        FileDialogAnswer answer([&](FileDialogRequest& r) {
            seen = r;
            r.fileName = (out / "REC.CSV").string().c_str();
            r.filterIndex = 1;
            return true;
        });
        s.Command(ID_CONVERT_ALL);
    }
    EXPECT_FALSE(seen.open);
    EXPECT_STREQ(seen.fileName.GetString(), "REC"); // the title: the default extension applies
    EXPECT_EQ(Lines((out / "REC.CSV").string()) > 100, true);
    EXPECT_STREQ(s.app.m_settings.strCsvSaveFolder.GetString(), out.string().c_str());
    EXPECT_TRUE(CheckerAccepts(out / "REC.CSV", s.app.m_settings.nCsvSaveTimeNotation));

    // The section cursors of the wave view: Convert Between Cursors is offered while they
    // show and writes the samples between them as a binary extract ("$_$" takes the
    // family's extension), which our own parser reads back. The time cursors A and B,
    // shown elsewhere, neither enable it nor give its range.
    auto* wave = dynamic_cast<CWaveView*>(firstView(s.app, 0));
    ASSERT_NE(wave, nullptr);
    wave->GetParentFrame()->ActivateFrame();
    wave->SetFocus(); // the view whose pane has the focus is the active one
    PumpFor(10);
    wave->SetTimeCursor(0, 5, false);
    wave->SetTimeCursor(1, 90, false);
    wave->Marks().timeShown[wave->Marks().timeSet][0] = true;
    wave->Marks().timeShown[wave->Marks().timeSet][1] = true;
    wave->m_style.saveMarker = false;
    EXPECT_FALSE(*s.Update(ID_CONVERT_BETWEEN_CURSORS).m_enabled) << "section cursors hidden";
    wave->m_style.saveMarker = true;
    wave->SetSectionRange(40, 10, false);
    EXPECT_TRUE(*s.Update(ID_CONVERT_BETWEEN_CURSORS).m_enabled);
    {
        FileDialogAnswer answer([&](FileDialogRequest& r) {
            seen = r;
            r.fileName = (out / "PART.$_$").string().c_str();
            r.filterIndex = 4; // the list without COMTRADE: "Binary"
            return true;
        });
        s.Command(ID_CONVERT_BETWEEN_CURSORS);
    }
    EXPECT_STREQ(seen.filter.GetString(), LoadStringResource(20403).GetString());
    CLmtrDoc extract;
    ASSERT_TRUE(extract.OnOpenDocument((out / "PART.MEM").string().c_str()));
    EXPECT_EQ(extract.GetHead(0).m_nSampleCount, 31u);

    // Batch: three files, one of whose outputs exists already.
    const std::string a = WriteRecording(dir, "A.MEM"), b = WriteRecording(dir, "B.MEM");
    std::ofstream(out / "A.CSV") << "earlier";
    s.app.m_settings.nCsvSaveFormat = 7; // a stored COMTRADE or binary index opens on CSV
    {
        FileDialogAnswer answer([&](FileDialogRequest& r) {
            seen = r;
            r.fileNames = {a.c_str(), b.c_str(), source.c_str()};
            r.fileName = r.fileNames.front();
            return true;
        });
        s.Command(ID_BATCH_CONVERSION);
    }
    EXPECT_TRUE(seen.open);
    EXPECT_STREQ(seen.title.GetString(), "Batch conversion");
    EXPECT_STREQ(seen.okText.GetString(), "Convert...");
    EXPECT_TRUE(seen.flags & OFN_ALLOWMULTISELECT);
    for (const char* name : {"A-000.CSV", "B.CSV", "REC-000.CSV"}) {
        EXPECT_TRUE(fs::exists(out / name)) << name;
        EXPECT_TRUE(CheckerAccepts(out / name, s.app.m_settings.nCsvSaveTimeNotation)) << name;
    }
    EXPECT_EQ(s.app.m_settings.nCsvSaveFormat, 0);
    EXPECT_STREQ(s.app.m_settings.strWaveLoadFolder.GetString(), dir.string().c_str());
    EXPECT_TRUE(s.boxes.texts.empty());
}

// A name typed without an extension under each type of the conversion dialog: the text types
// write .csv and .txt, COMTRADE the configuration x.cfg and its data x.dat (which an
// independent reader of the 1999 format finds and reads whole), the binary extract the
// family's extension in place of "$_$".
TEST(AppCommands, ATypedNameUnderEachTypeWritesFilesOfThatType) {
    const fs::path dir = Folder("convert-types");
    const fs::path out = Folder("convert-types-out");
    wavefix::Code15Options o15;
    o15.dataCount = 120;
    const std::string qj = (dir / "QJ.MEM").string();
    ASSERT_TRUE(wavefix::WriteBytesToFile(qj, wavefix::WriteCode15File(o15)));
    const std::string rec = WriteRecording(dir, "REC.MEM", 100);
    StartedApp s({rec, qj});
    ASSERT_TRUE(s.started);
    s.app.m_settings.nCsvSaveThinOut = 1;
    s.app.m_settings.nCsvExecute = 0;
    s.app.m_settings.strCsvSaveFolder = out.string().c_str();
    auto convert = [&](UINT command, int index, const char* typed) {
        FileDialogAnswer answer([&](FileDialogRequest& r) {
            r.fileName = typed;
            r.filterIndex = index;
            return true;
        });
        s.Command(command);
    };
    // The COMTRADE file (code 15), active last: Convert All offers CSV, two texts, COMTRADE.
    convert(ID_CONVERT_ALL, 1, "csv1");
    convert(ID_CONVERT_ALL, 2, "spc");
    convert(ID_CONVERT_ALL, 3, "tab2");
    convert(ID_CONVERT_ALL, 4, "comtrade1");
    // The code-1 recording, between its section cursors: the fourth type is "Binary".
    auto* wave = dynamic_cast<CWaveView*>(firstView(s.app, 0));
    ASSERT_NE(wave, nullptr);
    ASSERT_STREQ(wave->GetDocument()->GetPathName().GetString(), rec.c_str());
    wave->GetParentFrame()->ActivateFrame();
    wave->SetFocus();
    PumpFor(10);
    wave->m_style.saveMarker = true;
    wave->SetSectionRange(10, 40, false);
    convert(ID_CONVERT_BETWEEN_CURSORS, 4, "bin1");

    std::set<std::string> written;
    for (const auto& e : fs::directory_iterator(out))
        written.insert(e.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{"csv1.csv", "spc.txt", "tab2.txt", "comtrade1.cfg",
                                              "comtrade1.dat", "bin1.MEM"}));
    EXPECT_TRUE(CheckerAccepts(out / "csv1.csv", s.app.m_settings.nCsvSaveTimeNotation));
    const std::string script = std::string(TestSourceDir()) + "/tests/app/comtrade_check.py";
    const std::string read =
        lm_test::CommandOutput("/usr/bin/python3 '" + script + "' '" + (out / "comtrade1.cfg").string() + "' 2>&1");
    EXPECT_NE(read.find("rows 120\n"), std::string::npos) << read;
    EXPECT_EQ(read.find("not a COMTRADE record"), std::string::npos) << read;
    CLmtrDoc extract;
    ASSERT_TRUE(extract.OnOpenDocument((out / "bin1.MEM").string().c_str()));
    EXPECT_EQ(extract.GetHead(0).m_nSampleCount, 31u);
    EXPECT_TRUE(s.boxes.texts.empty()) << s.boxes.texts.front();
}

TEST(AppCommands, SlideKeysBarAndMouseButtonsStepThroughTheFolder) {
    const fs::path dir = Folder("slide");
    for (const char* name : {"A.MEM", "B.MEM", "C.MEM", "D.MEM"})
        WriteRecording(dir, name);
    std::string second = (dir / "B.MEM").string();
    StartedApp s({second}, {{"Main/SlideSortKind", "1"}});
    ASSERT_TRUE(s.started);
    EXPECT_STREQ(s.Update(IDC_SLIDE_POSITION).m_text->GetString(), "2/4");
    EXPECT_TRUE(*s.Update(ID_SLIDE_PREV_FILE).m_enabled);

    // The bar shows the position; its menu pages through the names.
    QWidget* bar = s.Frame()->m_wndSlideBar.GetWidget();
    s.Frame()->m_wndSlideBar.OnUpdateCmdUI(s.Frame(), TRUE);
    SaveShot(bar, "slide_bar_2_of_4.png");
    std::vector<std::string> entries;
    PopupMenuHandler old = SetPopupMenuHandler([&](CMenu& menu, int, int) -> UINT {
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
            CString text;
            menu.GetMenuString(i, text, MF_BYPOSITION);
            entries.emplace_back(text.GetString());
        }
        menu.GetQMenu()->adjustSize();
        SaveShot(menu.GetQMenu(), "slide_bar_menu.png");
        return ID_SLIDE_MENU_FIRST + 3; // D.MEM
    });
    TrackSlideBarMenu(s.app, s.Frame(), 10, 10, false);
    SetPopupMenuHandler(old);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "C.MEM"), entries.end());
    EXPECT_TRUE(Until([&] { return s.ActivePath().Right(5) == "D.MEM"; })) << s.ActivePath().GetString();

    // Ctrl+K / Ctrl+J, the mouse's back button (sent as the bar's "<<"), Ctrl+Shift+K. A
    // step opens the next file in the same kind of frame at the same place and size.
    // Larger than the wave frame's minimum tracking size.
    s.Frame()->MDIGetActive()->MoveWindow(30, 40, 560, 440);
    const CRect placed(30, 40, 590, 480);
    EXPECT_TRUE(Until([&] { return s.Frame()->MDIGetActive()->GetNormalRect() == placed; }));
    s.Command(ID_SLIDE_PREV_FILE);
    EXPECT_TRUE(Until([&] { return s.ActivePath().Right(5) == "C.MEM" && s.app.GetOpenDocumentCount() == 1; }))
        << s.ActivePath().GetString();
    EXPECT_EQ(s.Frame()->MDIGetActive()->GetNormalRect(), placed);
    EXPECT_EQ(s.Frame()->GetActiveFrameKind(), 0);
    s.Frame()->OnAppCommand(nullptr, APPCOMMAND_BROWSER_BACKWARD, 0, 0);
    EXPECT_TRUE(Until([&] { return s.ActivePath().Right(5) == "B.MEM" && s.app.GetOpenDocumentCount() == 1; }))
        << s.ActivePath().GetString();
    s.Command(ID_SLIDE_FIRST_FILE);
    EXPECT_TRUE(Until([&] { return s.ActivePath().Right(5) == "A.MEM" && s.app.GetOpenDocumentCount() == 1; }))
        << s.ActivePath().GetString();
    EXPECT_FALSE(*s.Update(IDC_SLIDE_PREV).m_enabled);
    s.Command(ID_SLIDE_PREV_FILE); // on the first: nothing
    EXPECT_TRUE(Until([&] { return s.ActivePath().Right(5) == "A.MEM" && s.app.GetOpenDocumentCount() == 1; }))
        << s.ActivePath().GetString();
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 1) << "each step closes the old frame";
    EXPECT_STREQ(s.Update(IDC_SLIDE_POSITION).m_text->GetString(), "1/4");

    // The bar's ">>" and the mouse's forward button; the keys are the frame's accelerators.
    s.Frame()->m_wndSlideBar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SLIDE_NEXT, BN_CLICKED), 0);
    EXPECT_TRUE(Until([&] { return s.ActivePath().Right(5) == "B.MEM" && s.app.GetOpenDocumentCount() == 1; }))
        << s.ActivePath().GetString();
    s.Frame()->OnAppCommand(nullptr, APPCOMMAND_BROWSER_FORWARD, 0, 0);
    EXPECT_TRUE(Until([&] { return s.ActivePath().Right(5) == "C.MEM" && s.app.GetOpenDocumentCount() == 1; }))
        << s.ActivePath().GetString();
    HACCEL table = LoadAccelerators(IDR_MAINFRAME);
    ASSERT_NE(table, nullptr);
    const struct {
        WORD key;
        BYTE mods;
        UINT cmd;
    } keys[] = {{'J', FCONTROL, ID_SLIDE_NEXT_FILE},           {'K', FCONTROL, ID_SLIDE_PREV_FILE},
                {'J', FCONTROL | FSHIFT, ID_SLIDE_LAST_FILE},  {'K', FCONTROL | FSHIFT, ID_SLIDE_FIRST_FILE},
                {'J', FALT, ID_SLIDE_FILE_NUMBER},             {'3', FCONTROL, ID_TOOL_LAUNCH_FIRST + 2}};
    for (const auto& k : keys) {
        bool found = false;
        for (const ACCEL& a : table->entries)
            found = found || (a.key == k.key && (a.fVirt & (FCONTROL | FSHIFT | FALT)) == k.mods && a.cmd == k.cmd);
        EXPECT_TRUE(found) << k.cmd;
    }
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 1);
}

// Window > Close All closes the file the bar shows, not the slide function: the bar keeps
// the list position, and its ">>" and Ctrl+J go on stepping through the folder.
TEST(AppCommands, AfterCloseAllTheSlideBarKeepsStepping) {
    const fs::path dir = Folder("slide-closeall");
    for (const char* name : {"A.MEM", "B.MEM", "C.MEM", "D.MEM", "E.MEM"})
        WriteRecording(dir, name);
    StartedApp s({(dir / "B.MEM").string()}, {{"Main/SlideSortKind", "1"}});
    ASSERT_TRUE(s.started);
    CSlideDialogBar& bar = s.Frame()->m_wndSlideBar;
    auto barShows = [&] {
        bar.OnUpdateCmdUI(s.Frame(), TRUE);
        std::string out = bar.GetDlgItem(IDC_SLIDE_POSITION)->GetWindowText().GetString();
        for (UINT id : {IDC_SLIDE_POSITION, IDC_SLIDE_PREV, IDC_SLIDE_NEXT, IDC_SLIDE_UPDATE})
            out += bar.GetDlgItem(id)->IsWindowEnabled() ? " on" : " off";
        return out;
    };
    auto shownFile = [&] { return fs::path(s.ActivePath().GetString()).filename().string(); };
    EXPECT_EQ(barShows(), "2/5 on on on on");

    s.Command(ID_WINDOW_CLOSE_ALL);
    ASSERT_TRUE(Until([&] { return s.app.GetOpenDocumentCount() == 0; }));
    EXPECT_EQ(barShows(), "2/5 on on on on");
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SLIDE_NEXT, BN_CLICKED), 0);
    ASSERT_TRUE(Until([&] { return s.app.GetOpenDocumentCount() == 1 && shownFile() == "C.MEM"; }));
    EXPECT_EQ(barShows(), "3/5 on on on on");
    s.Command(ID_SLIDE_NEXT_FILE); // Ctrl+J: the step closes C.MEM's window as usual
    ASSERT_TRUE(Until([&] { return s.app.GetOpenDocumentCount() == 1 && shownFile() == "D.MEM"; }));
    EXPECT_EQ(barShows(), "4/5 on on on on");
}

TEST(AppCommands, ToolsStartFromTheMenuAndCtrlDigits) {
    StartedApp s;
    ASSERT_TRUE(s.started);
    s.app.m_tools.paths[2] = "/opt/tools/calc";
    EXPECT_FALSE(*s.Update(ID_TOOL_LAUNCH_FIRST + 1).m_enabled);
    EXPECT_TRUE(*s.Update(ID_TOOL_LAUNCH_FIRST + 2).m_enabled);
    Starts starts;
    s.Command(ID_TOOL_LAUNCH_FIRST + 2); // Ctrl+3
    EXPECT_EQ(starts.files, std::vector<std::string>{"/opt/tools/calc"});
    EXPECT_EQ(s.app.m_tools.recentTool, 2);
    starts.answer = false;
    int tab = -1;
    {
        ModalAnswer answer([&](CDialog& d) {
            tab = static_cast<CToolSetDlg&>(d).GetCurTab();
            return IDCANCEL;
        });
        s.Command(ID_TOOL_EXECUTE); // fails: 20110, then Set Tools on its tab
    }
    EXPECT_EQ(starts.files.size(), 2u);
    EXPECT_EQ(s.boxes.texts, std::vector<std::string>{"Unable to execute."});
    EXPECT_EQ(tab, 2);
}

TEST(AppCommands, SyncModeAndSyncViewsReachEveryWaveAndLoggingView) {
    const fs::path dir = Folder("sync");
    const std::string a = WriteRecording(dir, "A.MEM", 200000), b = WriteRecording(dir, "B.MEM", 200000);
    StartedApp s({a});
    ASSERT_TRUE(s.started);
    s.app.m_settings.nFrameType = 1; // the next file in a logging frame
    ASSERT_NE(s.app.OpenDocumentFile(b.c_str()), nullptr);
    PumpFor(20);
    auto* wave = dynamic_cast<CWaveView*>(firstView(s.app, 0));
    auto* logging = dynamic_cast<CLoggingView*>(firstView(s.app, 1));
    ASSERT_TRUE(wave && logging);
    ASSERT_EQ(s.app.GetActiveWaveView(), nullptr);

    // On without an active wave view: every view goes to 0.
    ASSERT_FALSE(s.app.m_settings.bScrollSyncMode);
    s.Command(ID_SYNC_MODE);
    EXPECT_TRUE(s.app.m_settings.bScrollSyncMode);
    EXPECT_EQ(std::vector<std::int64_t>(s.app.m_lastSync, s.app.m_lastSync + 3), (std::vector<std::int64_t>{0, 0, -1}));

    // A position reaches both kinds of view.
    s.app.SyncViews(50000, -1, -1);
    PumpFor(20);
    EXPECT_NEAR(static_cast<double>(wave->GetFirstVisibleSample()), 50000.0, 1000.0);
    const std::int64_t top = logging->RowToSample(logging->List().GetTopIndex());
    EXPECT_NEAR(static_cast<double>(top), 50000.0, 1000.0);

    // Off: nothing moves and nothing is kept.
    s.Command(ID_SYNC_MODE);
    s.app.SyncViews(1000, -1, -1);
    EXPECT_EQ(s.app.m_lastSync[0], 50000);
    EXPECT_NEAR(static_cast<double>(wave->GetFirstVisibleSample()), 50000.0, 1000.0);

    // On with the wave view active: the others take its position and magnification.
    wave->GetParentFrame()->ActivateFrame();
    wave->SetFocus(); // the view whose pane has the focus is the active one
    PumpFor(10);
    PumpFor(20);
    ASSERT_EQ(s.app.GetActiveWaveView(), wave);
    const std::int64_t first = wave->GetFirstVisibleSample(), mag = wave->GetTimeMag();
    s.Command(ID_SYNC_MODE);
    EXPECT_EQ(std::vector<std::int64_t>(s.app.m_lastSync, s.app.m_lastSync + 3),
              (std::vector<std::int64_t>{first, mag, -1}));
}

// With "ScrollSyncMode" on, whatever scrolls one time-axis window scrolls the other: the
// keys, the wheel, the scroll bar, a pan; with it off the other stays.
TEST(AppCommands, ScrollingOneWaveViewScrollsTheOtherInSyncMode) {
    const fs::path dir = Folder("syncscroll");
    const std::string a = WriteRecording(dir, "A.MEM", 400000),
                      b = WriteRecording(dir, "B.MEM", 400000);
    StartedApp s({a, b});
    ASSERT_TRUE(s.started);
    PumpFor(20);
    CDocTemplate* tmpl = s.app.GetTemplate(0);
    std::vector<CWaveView*> views;
    for (POSITION p = tmpl->GetFirstDocPosition(); p;) {
        CDocument* doc = tmpl->GetNextDoc(p);
        POSITION v = doc->GetFirstViewPosition();
        views.push_back(dynamic_cast<CWaveView*>(doc->GetNextView(v)));
    }
    ASSERT_EQ(views.size(), 2u);
    CWaveView* lead = views[0];
    CWaveView* other = views[1];
    ASSERT_TRUE(lead && other && lead->IsTimeScrollActive());
    const struct {
        const char* name;
        std::function<void()> input;
    } inputs[] = {
        {"Page Down", [lead] { lead->OnKeyDown(VK_NEXT, 1, 0); }},
        {"Right", [lead] { lead->OnKeyDown(VK_RIGHT, 1, 0); }},
        {"wheel", [lead] { lead->OnMouseWheel(0, -120, CPoint(10, 10)); }},
        {"End", [lead] { lead->OnKeyDown(VK_END, 1, 0); }},
        {"Home", [lead] { lead->OnKeyDown(VK_HOME, 1, 0); }},
        {"pan", [lead] { lead->ScrollByPixels(150); }},
    };
    for (bool sync : {true, false}) {
        s.app.m_settings.bScrollSyncMode = sync;
        for (const auto& in : inputs) {
            // Both start apart from where the input takes the lead.
            lead->SetTimeScrollPos(100000, -1, 0);
            other->SetTimeScrollPos(200000, -1, 0);
            const std::int64_t before = other->GetFirstVisibleSample();
            in.input();
            PumpFor(5);
            ASSERT_NE(lead->GetFirstVisibleSample(), 100000) << in.name;
            if (sync)
                EXPECT_EQ(other->GetFirstVisibleSample(), lead->GetFirstVisibleSample()) << in.name;
            else
                EXPECT_EQ(other->GetFirstVisibleSample(), before) << in.name;
        }
    }
}

TEST(AppCommands, ConvertAllTakesTheRangeOfAnXyOrLoggingView) {
    const fs::path dir = Folder("convert-views");
    const std::string source = WriteRecording(dir, "XY.MEM", 100);
    // The X-Y view's range (Convert All only), then the logging view's rows (both).
    const struct {
        const char* name;
        int frameType;
        bool betweenEnabled;
        int rowsLess; // rows fewer than the whole record
    } cases[] = {{"X-Y view", 2, false, 50}, {"logging view", 1, true, 0}};
    for (const auto& c : cases) {
        StartedApp s({}, {{"Main/FrameType", std::to_string(c.frameType)}});
        ASSERT_TRUE(s.started);
        ASSERT_NE(s.app.OpenDocumentFile(source.c_str()), nullptr) << c.name;
        PumpFor(20);
        if (auto* xy = dynamic_cast<CXyView*>(s.app.GetActiveXyView()))
            xy->OnSetRange(10, 59);
        EXPECT_TRUE(*s.Update(ID_CONVERT_ALL).m_enabled) << c.name;
        EXPECT_EQ(*s.Update(ID_CONVERT_BETWEEN_CURSORS).m_enabled, c.betweenEnabled) << c.name;
        s.app.m_settings.nCsvSaveThinOut = 1;
        const std::string out = (dir / (std::string("OUT") + std::to_string(c.frameType) + ".CSV")).string();
        FileDialogAnswer answer([&](FileDialogRequest& r) {
            r.fileName = out.c_str();
            r.filterIndex = 1;
            return true;
        });
        s.Command(ID_CONVERT_ALL);
        const std::string whole = (dir / "WHOLE.CSV").string();
        ConvertOptions o;
        bool openAfter = false;
        CLmtrDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(source.c_str()));
        FillConvertOptions(o, doc, HeaderViewSource(doc.GetHead(0)), s.app.m_settings,
                           MakeConvertOffer(1, false, false), openAfter);
        o.outputPath = whole.c_str();
        ASSERT_TRUE(RunConvertWriter(doc, o, MakeConvertOffer(1, false, false), 1, false));
        EXPECT_EQ(DataRows(whole), 100) << c.name;
        EXPECT_EQ(DataRows(out), 100 - c.rowsLess) << c.name;
    }
}
