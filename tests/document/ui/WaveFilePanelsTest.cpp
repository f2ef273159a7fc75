// The extra controls of the waveform file dialogs, driven headless through the modal hook:
// the information panel on a demo recording and on files it must not describe, the
// conversion options (row count, enabling by file type, check marks across tab switches,
// written back only at close, the thin-out test at OK), the batch options and Browse.
#include <QApplication>
#include <QDir>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "document/ui/WaveFilePanels.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/ModalHooks.h"

namespace {
// Creates the single QApplication on first use and does nothing once one exists. If no platform is
// chosen, it picks "offscreen" so the dialogs can be built and grabbed without a display.
void EnsureApp() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because QApplication keeps referring to argc and argv after construction,
    // so both must outlive the application object, which is created with new and lives until the
    // process ends.
    static int argc = 1;
    static char name[] = "lumetra_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// Saves a picture of the dialog into the test output folder. adjustSize and processEvents run
// first so the layout and pending paints settle before the grab.
void Shot(CDialog& d, const char* name) {
    QWidget* w = d.GetWidget();
    w->adjustSize();
    QCoreApplication::processEvents();
    // mkpath creates the folder, including missing parents, so the save below cannot fail for want
    // of a directory.
    QDir().mkpath(TestOutputDir());
    EXPECT_TRUE(w->grab().toImage().save(QString(TestOutputDir()) + "/" + name));
}

// Runs `dlg` modally with `drive` as the user; the handler's result is the dialog's.
INT_PTR Drive(CDialog& dlg, const std::function<int(CDialog&)>& drive) {
    // The old handler is put back after the dialog closes, so hooks nest and a later test does not
    // run this test's driver.
    ModalDialogHandler previous = SetModalDialogHandler(drive);
    const INT_PTR r = dlg.DoModal();
    SetModalDialogHandler(previous);
    return r;
}

// Records the text of every message box raised while the object lives and answers each one with
// IDOK. The previous handler comes back in the destructor. The lambda captures this, so the object
// must stay where it was built.
struct Messages {
    std::vector<std::string> texts;
    MessageBoxHandler previous;
    Messages() {
        previous = SetMessageBoxHandler([this](const MessageBoxRequest& r) {
            texts.emplace_back(r.text.GetString());
            return IDOK;
        });
    }
    ~Messages() { SetMessageBoxHandler(previous); }
};

// Reads a control's current text from the dialog.
CString Text(CDialog& d, int id) {
    CString t;
    d.GetDlgItemText(id, t);
    return t;
}

// Writes the bytes to a file in the "panels" subfolder of the test output folder, creating the
// folder if needed, and returns the path for ShowFileInfo.
std::string Write(const char* name, const wavefix::Bytes& bytes) {
    const auto dir = std::filesystem::path(TestOutputDir()) / "panels";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Builds the conversion request used by the tests. It has four present analog channels, of which
// only the even indexes 0 and 2 (CH1, CH3) are checked. It also has one present pulse, four
// present, unchecked logic entries, and a thin-out and time notation of 1. Channel 5 gets a name
// but is not present, so the panel must not list it.
ConvertOptions Request(std::int64_t length) {
    ConvertOptions o;
    o.recordLength = length;
    o.thinOut = 1;
    o.timeNotation = 1;
    for (int ch = 0; ch < 4; ++ch) {
        o.Analog(ch).present = true;
        o.Analog(ch).checked = ch % 2 == 0;
        o.Analog(ch).name = CString::Formatted("CH%d", ch + 1);
    }
    o.Analog(5).name = "absent"; // not present: no row
    o.Pulse(0).present = true;
    o.Pulse(0).name = "P1";
    for (int e = 0; e < 4; ++e) {
        o.Logic(e).present = true;
        o.Logic(e).name = CString::Formatted("LA%d", e + 1);
    }
    return o;
}
} // namespace

TEST(WaveFilePanels, InformationPanelOfTheDemoRecordingAndOfOtherFiles) {
    EnsureApp();
    wavefix::Code1Options demo;
    demo.dataCount = 1000;
    // The same fixture is generated a second time below so that a copy cut to 1023 bytes can serve
    // as a truncated file.
    const std::string recording = Write("DEMO.MEM", wavefix::WriteCode1File(demo));
    const auto bytes = wavefix::WriteCode1File(demo);
    const std::string shortFile = Write("SHORT.MEM", wavefix::Bytes(bytes.begin(), bytes.begin() + 1023));
    CWaveFileInfoPanel panel;
    Drive(panel, [&](CDialog& d) {
        auto& p = static_cast<CWaveFileInfoPanel&>(d);
        // Before any file is shown, the machine field reads "---".
        EXPECT_STREQ(Text(p, CWaveFileInfoPanel::IDC_MACHINE).GetString(), "---");
        p.ShowFileInfo(recording.c_str(), "DEMO.MEM");
        EXPECT_STREQ(Text(p, CWaveFileInfoPanel::IDC_FILE_NAME).GetString(), "DEMO.MEM");
        EXPECT_STRNE(Text(p, CWaveFileInfoPanel::IDC_MACHINE).GetString(), "---");
        EXPECT_FALSE(Text(p, CWaveFileInfoPanel::IDC_CH_LINE1).IsEmpty());
        Shot(p, "open_info_panel.png");
        // These are three paths the panel must not describe: the truncated file, the folder that
        // holds the recording, and a name that does not exist. Each must reset the machine to
        // "---" and clear the channel line and the file name, even right after a valid file was
        // shown.
        for (const std::string& other : {shortFile, recording.substr(0, recording.rfind('/')), recording + ".part"}) {
            p.ShowFileInfo(other.c_str(), "x");
            EXPECT_STREQ(Text(p, CWaveFileInfoPanel::IDC_MACHINE).GetString(), "---") << other;
            EXPECT_TRUE(Text(p, CWaveFileInfoPanel::IDC_CH_LINE1).IsEmpty()) << other;
            EXPECT_TRUE(Text(p, CWaveFileInfoPanel::IDC_FILE_NAME).IsEmpty()) << other;
        }
        // Returning IDOK ends the modal loop that DoModal started.
        return IDOK;
    });
}

TEST(WaveFilePanels, RowCountAndEnablingByFileType) {
    EnsureApp();
    Messages messages;
    struct Case {
        const char* name;
        std::int64_t length, start, end;
        const char* thin;
        const char* rows;
    };
    // Each case puts text in the thin-out edit and expects the row label, with its trailing space,
    // to follow at once. Thin-out 3 on 1000 samples gives 334, which rounds up. With start and end
    // set, the count is end - start + 1, so 0 to 2^32 + 9 gives 4294967306. A record length of 0
    // is then ignored, and the count is not cut to 32 bits. A start and end of -1 leave the record
    // length in charge.
    const Case cases[] = {
        {"1000 samples", 1000, -1, -1, "1", "Saved data num. : 1000 "},
        {"thin-out 3", 1000, -1, -1, "3", "Saved data num. : 334 "},
        {"empty edit counts as 1", 1000, -1, -1, "", "Saved data num. : 1000 "},
        {"empty record", 0, -1, -1, "1", "Saved data num. : 0 "},
        {"a range past 2^32", 0, 0, (std::int64_t{1} << 32) + 9, "1", "Saved data num. : 4294967306 "},
    };
    for (const Case& c : cases) {
        ConvertOptions o = Request(c.length);
        o.start = c.start;
        o.end = c.end;
        bool openAfter = false;
        // A fresh panel is built for each case, so no thin-out text carries over from the previous
        // one.
        CWaveSaveOptionsPanel panel(o, openAfter);
        Drive(panel, [&](CDialog& d) {
            d.SetDlgItemText(CWaveSaveOptionsPanel::IDC_THIN, c.thin);
            EXPECT_STREQ(Text(d, CWaveSaveOptionsPanel::IDC_ROWS).GetString(), c.rows) << c.name;
            return IDOK;
        });
    }
    // Enabling by the flags and the file type; the binary entry counts every sample.
    ConvertOptions o = Request(1000);
    o.offerComtrade = o.offerBinary = true;
    bool openAfter = false;
    CWaveSaveOptionsPanel panel(o, openAfter);
    Drive(panel, [&](CDialog& d) {
        auto& p = static_cast<CWaveSaveOptionsPanel&>(d);
        p.SetDlgItemText(CWaveSaveOptionsPanel::IDC_THIN, "4");
        // Each entry is a type index passed to OnTypeChange, with the enabled state expected for
        // each control. With a thin-out of 4 on 1000 samples, the thinning types show 250. Type 5
        // disables the thin-out edit and the analog list and counts all 1000 samples, though the
        // edit still says 4.
        const struct {
            int fi;
            bool thin, time, open;
            const char* rows;
        } types[] = {{1, true, true, true, "Saved data num. : 250 "},
                     {4, true, false, false, "Saved data num. : 250 "},
                     {5, false, false, false, "Saved data num. : 1000 "}};
        for (const auto& t : types) {
            p.OnTypeChange(t.fi);
            EXPECT_EQ(p.GetDlgItem(CWaveSaveOptionsPanel::IDC_THIN)->IsWindowEnabled() != 0, t.thin) << t.fi;
            EXPECT_EQ(p.GetDlgItem(CWaveSaveOptionsPanel::IDC_LIST_ANALOG)->IsWindowEnabled() != 0, t.thin) << t.fi;
            EXPECT_EQ(p.GetDlgItem(CWaveSaveOptionsPanel::IDC_TIME)->IsWindowEnabled() != 0, t.time) << t.fi;
            EXPECT_EQ(p.GetDlgItem(CWaveSaveOptionsPanel::IDC_OPEN_AFTER)->IsWindowEnabled() != 0, t.open) << t.fi;
            EXPECT_STREQ(Text(p, CWaveSaveOptionsPanel::IDC_ROWS).GetString(), t.rows) << t.fi;
        }
        return IDOK;
    });
    // A thin-out of 0 while typing: 20111 and the count stays.
    EXPECT_TRUE(messages.texts.empty());
    ConvertOptions z = Request(1000);
    CWaveSaveOptionsPanel zero(z, openAfter);
    Drive(zero, [&](CDialog& d) {
        // While typing, a 0 leaves the label at its last count and raises the range warning. The
        // Messages object answers that warning with IDOK.
        d.SetDlgItemText(CWaveSaveOptionsPanel::IDC_THIN, "0");
        EXPECT_STREQ(Text(d, CWaveSaveOptionsPanel::IDC_ROWS).GetString(), "Saved data num. : 1000 ");
        return IDOK;
    });
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_EQ(messages.texts.back(), "Enter any value from 1 to 10000 for thinout count.");
}

TEST(WaveFilePanels, CheckMarksSurviveTabsAndAreWrittenBackAtClose) {
    EnsureApp();
    ConvertOptions o = Request(100);
    bool openAfter = true;
    CWaveSaveOptionsPanel panel(o, openAfter);
    Drive(panel, [&](CDialog& d) {
        auto& p = static_cast<CWaveSaveOptionsPanel&>(d);
        auto* analog = static_cast<CCheckListBox*>(p.GetDlgItem(CWaveSaveOptionsPanel::IDC_LIST_ANALOG));
        auto* logic = static_cast<CCheckListBox*>(p.GetDlgItem(CWaveSaveOptionsPanel::IDC_LIST_LOGIC));
        // Only the four present analog channels are listed. Channel 5 adds no row, and the check
        // marks come from Request.
        EXPECT_EQ(analog->GetCount(), 4); // only present entries
        EXPECT_EQ(analog->GetCheck(0), 1);
        EXPECT_EQ(analog->GetCheck(1), 0);
        // Checking row 1 and then switching through all three tabs must keep the mark on the list
        // widget itself.
        analog->SetCheck(1, 1);
        p.ShowTab(2);
        Shot(p, "convert_options_logic_tab.png");
        logic->SetCheck(3, 1);
        p.ShowTab(1);
        Shot(p, "convert_options_pulse_tab.png");
        p.ShowTab(0);
        Shot(p, "convert_options_analog_tab.png");
        EXPECT_EQ(analog->GetCheck(1), 1) << "a tab switch keeps the marks";
        // The options stay untouched while the dialog is open. They are copied back only when it
        // closes with IDOK.
        EXPECT_FALSE(o.Analog(1).checked) << "nothing is written back before the close";
        // Combo selection 3 becomes timeNotation 3. Clearing the open-after box turns the caller's
        // openAfter, which started true, to false.
        static_cast<CComboBox*>(p.GetDlgItem(CWaveSaveOptionsPanel::IDC_TIME))->SetCurSel(3);
        p.CheckDlgButton(CWaveSaveOptionsPanel::IDC_OPEN_AFTER, 0);
        p.SetDlgItemText(CWaveSaveOptionsPanel::IDC_THIN, "25");
        return IDOK;
    });
    // After the close, both marks made in the dialog are in the options. Logic(0) stays unchecked
    // because Request never checks logic entries.
    EXPECT_TRUE(o.Analog(1).checked);
    EXPECT_TRUE(o.Logic(3).checked);
    EXPECT_FALSE(o.Logic(0).checked);
    EXPECT_EQ(o.timeNotation, 3);
    EXPECT_EQ(o.thinOut, 25);
    EXPECT_FALSE(openAfter);
}

TEST(WaveFilePanels, ThinOutAtOk) {
    EnsureApp();
    // The inputs are below the range, above 10000, empty and not a number. An empty edit counts as
    // 1 for the row label, yet fails this check.
    for (const char* text : {"0", "10001", "", "x"}) {
        // A fresh Messages for each input makes texts.back() the warning for this input alone.
        Messages messages;
        ConvertOptions o = Request(10);
        bool openAfter = false;
        CWaveSaveOptionsPanel panel(o, openAfter);
        bool valid = true;
        Drive(panel, [&](CDialog& d) {
            d.SetDlgItemText(CWaveSaveOptionsPanel::IDC_THIN, text);
            valid = static_cast<CWaveSaveOptionsPanel&>(d).ValidateThinOut();
            // ValidateThinOut is called directly. IDCANCEL then closes the dialog without the OK
            // path.
            return IDCANCEL;
        });
        EXPECT_FALSE(valid) << '"' << text << '"';
        ASSERT_FALSE(messages.texts.empty());
        EXPECT_EQ(messages.texts.back(), "Enter any value from 1 to 10000 for thinout count.");
    }
}

TEST(WaveFilePanels, BatchOptionsRoundTripAndBrowse) {
    EnsureApp();
    CBatchOptionsPanel panel;
    // The members are set before DoModal, and the panel must show them when it opens.
    panel.m_nThinOut = 5;
    panel.m_strFolder = "/data/out";
    // A stored type of 7 opens with combo entry 0 selected.
    panel.m_nFormat = 7; // a stored COMTRADE or binary type: CSV is shown
    panel.m_nTimeNotation = 2;
    int browses = 0;
    Drive(panel, [&](CDialog& d) {
        auto& p = static_cast<CBatchOptionsPanel&>(d);
        EXPECT_EQ(p.GetDlgItemInt(CBatchOptionsPanel::IDC_THIN), 5u);
        EXPECT_STREQ(Text(p, CBatchOptionsPanel::IDC_FOLDER).GetString(), "/data/out");
        EXPECT_EQ(static_cast<CComboBox*>(p.GetDlgItem(CBatchOptionsPanel::IDC_FORMAT))->GetCurSel(), 0);
        // The abort button is hidden in this panel.
        EXPECT_FALSE(p.GetDlgItem(CBatchOptionsPanel::IDC_ABORT)->IsWindowVisible());
        Shot(p, "batch_options.png");
        // Browse cancelled keeps the folder; chosen, it replaces it.
        FolderBrowseHandler previous = SetFolderBrowseHandler([&](FolderBrowseRequest& r) {
            EXPECT_STREQ(r.title.GetString(), "Please select the output folder.");
            return ++browses == 2 && (r.folder = "/data/new", true);
        });
        p.ClickButton(CBatchOptionsPanel::IDC_BROWSE);
        EXPECT_STREQ(Text(p, CBatchOptionsPanel::IDC_FOLDER).GetString(), "/data/out");
        p.ClickButton(CBatchOptionsPanel::IDC_BROWSE);
        EXPECT_STREQ(Text(p, CBatchOptionsPanel::IDC_FOLDER).GetString(), "/data/new");
        SetFolderBrowseHandler(previous);
        // Combo entry 2 becomes m_nFormat 2, and the thin-out text becomes 12. m_nTimeNotation is
        // never touched, so it must still read 2 after the close.
        static_cast<CComboBox*>(p.GetDlgItem(CBatchOptionsPanel::IDC_FORMAT))->SetCurSel(2);
        p.SetDlgItemText(CBatchOptionsPanel::IDC_THIN, "12");
        return IDOK;
    });
    EXPECT_EQ(browses, 2);
    EXPECT_EQ(panel.m_nThinOut, 12);
    EXPECT_STREQ(panel.m_strFolder.GetString(), "/data/new");
    EXPECT_EQ(panel.m_nFormat, 2);
    EXPECT_EQ(panel.m_nTimeNotation, 2);
}
