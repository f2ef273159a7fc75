// The conversion commands around their dialogs: the request filled from stand-in views
// and the settings, the settings taken back, the writer run for the chosen type with its
// overwrite questions, "$_$" and opening the result, and batch conversion of many files.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "app/ConvertCommands.h"
#include "host/AppSettings.h"
#include "common/AppServices.h"
#include "common/controls/ShellFunctions.h"
#include "document/ConvertProgress.h"
#include "document/LmtrDoc.h"
#include "document/ui/WaveFileDialogs.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/FileDialog.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/CFileDialog.h"

namespace fs = std::filesystem;

namespace {
// Exercises the conversion layer through its free functions while the application's hooks are
// replaced by scoped test handlers that fix the separator characters, record message box texts and
// shell opens, and end a batch from a chosen box. Each handler object installs itself when built
// and restores the one it replaced when destroyed, so objects in one block must be destroyed in
// reverse order, as scope does. Recordings come from the fixture writer into folders that are
// emptied per test. They go through option filling, settings storage, the writer, the
// convertibility check, batch conversion and the full command with its dialog. Results are checked
// by counting data rows, by comparing bytes, or with an external checker script.
class Services : public IAppServices {
public:
    // Keeps the services it replaced, which the destructor puts back.
    Services() { m_prev = SetAppServices(this); }
    ~Services() override { SetAppServices(m_prev); }
    // Comma separator and dot decimal, matching the "comma" argument given to the checker script
    // later.
    char GetCsvSeparator() const override { return ','; }
    char GetDecimalChar() const override { return '.'; }

private:
    IAppServices* m_prev = nullptr;
};

// Records every message box text instead of showing it and answers with answer, which a test may
// change between calls; the handler refers to this object, so the object must stay in place while
// installed.
struct Messages {
    std::vector<std::string> texts;
    int answer = IDOK;
    MessageBoxHandler previous;
    Messages() {
        previous = SetMessageBoxHandler([this](const MessageBoxRequest& r) {
            texts.emplace_back(r.text.GetString());
            return answer;
        });
    }
    ~Messages() { SetMessageBoxHandler(previous); }
    // True when any recorded text contains part anywhere in it.
    bool Saw(const std::string& part) const {
        for (const auto& t : texts)
            if (t.find(part) != std::string::npos)
                return true;
        return false;
    }
};

// Records each file passed to the shell open call and returns answer; false makes the open fail,
// which the writer test expects to be reported.
struct Opens {
    std::vector<std::string> files;
    bool answer = true;
    ShellOpenHandler previous;
    Opens() {
        previous = SetShellOpenHandler([this](const char* f, const char*, const char*, int) {
            files.emplace_back(f);
            return answer;
        });
    }
    ~Opens() { SetShellOpenHandler(previous); }
};

// Empties the named folder under the test output directory on each call, so using the same name
// again wipes what an earlier call left there.
std::string Dir(const char* name) {
    const fs::path d = fs::path(TestOutputDir()) / "convertcmd" / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d.string();
}

// Replaces any existing file and returns the path so the call can be nested in an open; a failed
// write is not reported.
std::string Write(const std::string& path, const wavefix::Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Counts the lines after the first title line that starts with "Time[s]" or "Point". Example: a
// title followed by 50 rows gives 50; a file without such a line, or a missing file, gives 0.
int DataRows(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int rows = 0;
    bool data = false;
    while (std::getline(in, line)) {
        if (data)
            ++rows;
        // The flag is set after the increment, so the title line itself is not counted.
        data = data || line.rfind("\"Time[s]\"", 0) == 0 || line.rfind("\"Point\"", 0) == 0;
    }
    return rows;
}

// A code-1 recording with count samples and the writer's default pattern.
wavefix::Bytes Code1(std::uint32_t count) {
    wavefix::Code1Options o;
    o.dataCount = count;
    return wavefix::WriteCode1File(o);
}
} // namespace

TEST(ConvertCommands, RequestFromTheViewAndTheSettings) {
    Services services;
    const std::string dir = Dir("fill");
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write(dir + "/REC.MEM", Code1(100)).c_str()));
    const CWaveHeadInfo& h = doc.GetHead(0);
    CAppSettings s;
    s.nCsvSaveThinOut = 7;
    s.nCsvSaveTimeNotation = 2;
    s.nCsvExecute = 1;
    struct Case {
        const char* name;
        std::int64_t start, end;
        bool showAnalog, showLogic;
    };
    // Cursors inside the record; -1 for the whole record with no analog shown; and positions above
    // 32 bits, 8589934592 and 5 more, which must come back without being narrowed.
    for (const Case c : {Case{"section cursors of a wave view", 10, 40, true, false},
                         Case{"whole record, nothing shown", -1, -1, false, true},
                         Case{"64-bit positions", std::int64_t{1} << 33, (std::int64_t{1} << 33) + 5, true, true}}) {
        ConvertViewSource view;
        view.start = c.start;
        view.end = c.end;
        // The callbacks capture the case by reference, and pulse entries are always reported as
        // shown.
        view.analogShown = [&](int) { return c.showAnalog; };
        view.pulseShown = [](int) { return true; };
        view.logicShown = [&](int) { return c.showLogic; };
        ConvertOptions o;
        bool openAfter = false;
        const ConvertOffer offer = MakeConvertOffer(1, false, true);
        // Per the checks below, start and end are copied from the view, thin-out and notation from
        // the settings, and nCsvExecute 1 becomes openAfter true.
        FillConvertOptions(o, doc, view, s, offer, openAfter);
        EXPECT_EQ(o.start, c.start) << c.name;
        EXPECT_EQ(o.end, c.end) << c.name;
        EXPECT_EQ(o.thinOut, 7);
        EXPECT_EQ(o.timeNotation, 2);
        EXPECT_EQ(o.recordLength, 100);
        EXPECT_TRUE(openAfter);
        EXPECT_TRUE(o.offerBinary);
        EXPECT_STREQ(o.outputPath.GetString(), "REC"); // the title: the dialog adds its extension
        int presentAnalog = 0, checkedAnalog = 0, presentLogic = 0, checkedLogic = 0;
        // A checked analog entry must also be present; the fixture has two present channels, which
        // are checked only when the view shows analog.
        for (int ch = 0; ch < ConvertOptions::kAnalogEntries; ++ch) {
            presentAnalog += o.Analog(ch).present;
            checkedAnalog += o.Analog(ch).checked;
            EXPECT_FALSE(o.Analog(ch).checked && !o.Analog(ch).present) << c.name << " ch " << ch;
        }
        for (int e = 0; e < ConvertOptions::kLogicEntries; ++e) {
            presentLogic += o.Logic(e).present;
            checkedLogic += o.Logic(e).checked;
        }
        EXPECT_EQ(presentAnalog, 2) << c.name; // channels 1 and 3 of the fixture
        EXPECT_EQ(checkedAnalog, c.showAnalog ? 2 : 0) << c.name;
        EXPECT_GT(presentLogic, 0) << c.name;
        EXPECT_EQ(checkedLogic, c.showLogic ? presentLogic : 0) << c.name;
        // Every entry after the analog, pulse and logic ranges must be absent for this record.
        for (int e = ConvertOptions::kAnalogEntries + ConvertOptions::kPulseEntries + ConvertOptions::kLogicEntries;
             e < ConvertOptions::kEntries; ++e)
            EXPECT_FALSE(o.entries[e].present);
    }
    // Without a view the header's own flags choose.
    ConvertOptions o;
    bool openAfter = false;
    // With the header as the view source, start is -1 for the whole record.
    FillConvertOptions(o, doc, HeaderViewSource(h), s, MakeConvertOffer(1, false, false), openAfter);
    EXPECT_EQ(o.start, -1);
    EXPECT_TRUE(o.Analog(0).checked);
}

TEST(ConvertCommands, SettingsAfterOkAndTheFixedNotation) {
    CAppSettings s;
    s.nCsvSaveTimeNotation = 1;
    ConvertOptions o;
    o.thinOut = 3;
    o.timeNotation = 3;
    // Filter index 2 is stored as itself and here gives format 1; with the last argument false,
    // the notation 3 from the options is stored.
    StoreConvertSettings(s, o, 2, "/out", true, false);
    EXPECT_EQ(s.nCsvSaveFilterIndex, 2);
    EXPECT_EQ(s.nCsvSaveFormat, 1);
    EXPECT_STREQ(s.strCsvSaveFolder.GetString(), "/out");
    EXPECT_EQ(s.nCsvSaveThinOut, 3);
    EXPECT_EQ(s.nCsvSaveTimeNotation, 3);
    EXPECT_EQ(s.nCsvExecute, 1);
    s.nCsvSaveTimeNotation = 1;
    // With the last argument true, the options' notation is not stored and the earlier setting 1
    // stays.
    StoreConvertSettings(s, o, 1, "/out", false, true);
    EXPECT_EQ(s.nCsvSaveTimeNotation, 1) << "a header with a fixed notation keeps the setting";
}

TEST(ConvertCommands, WritersQuestionsAndTheOpenedResult) {
    Services services;
    const std::string dir = Dir("writers");
    const std::string source = Write(dir + "/REC.MEM", Code1(50));
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(source.c_str()));
    const ConvertOffer between = MakeConvertOffer(1, false, true);
    // Each option set names the opened source and checks every entry.
    auto options = [&](const std::string& out) {
        ConvertOptions o;
        o.sourcePath = source.c_str();
        o.outputPath = out.c_str();
        o.CheckAll(true);
        return o;
    };
    {
        // Text with "open after": the output goes to the desktop; a failure shows 20110.
        Messages messages;
        Opens opens;
        // The shell open reports failure, so the file is written and opened, and the failure
        // message follows.
        opens.answer = false;
        ConvertOptions o = options(dir + "/REC.CSV");
        // Filter index 1 with open-after set: all 50 rows are written to the CSV before the open
        // is tried.
        EXPECT_TRUE(RunConvertWriter(doc, o, between, 1, true));
        EXPECT_EQ(DataRows(dir + "/REC.CSV"), 50);
        EXPECT_EQ(opens.files, std::vector<std::string>{dir + "/REC.CSV"});
        EXPECT_TRUE(messages.Saw("Unable to execute."));
    }
    {
        // Binary: "$_$" takes the family's extension; an existing one asks 20154, Cancel
        // writes nothing.
        Messages messages;
        ConvertOptions o = options(dir + "/PART.$_$");
        // Samples 5 to 14 inclusive give 10 samples in the extract.
        o.start = 5;
        o.end = 14;
        EXPECT_TRUE(RunConvertWriter(doc, o, between, 4, false));
        ASSERT_TRUE(fs::exists(dir + "/PART.MEM"));
        EXPECT_TRUE(messages.texts.empty());
        CLmtrDoc back;
        ASSERT_TRUE(back.OnOpenDocument((dir + "/PART.MEM").c_str()));
        EXPECT_EQ(back.GetHead(0).m_nSampleCount, 10);
        const auto size = fs::file_size(dir + "/PART.MEM");
        // Cancel on the replace question makes the writer return false and leaves the earlier
        // extract at its size.
        messages.answer = IDCANCEL;
        ConvertOptions again = options(dir + "/PART.$_$");
        again.start = 0;
        again.end = 40;
        EXPECT_FALSE(RunConvertWriter(doc, again, between, 4, false));
        EXPECT_TRUE(messages.Saw("already exists.\nDo you want to replace it?"));
        EXPECT_EQ(fs::file_size(dir + "/PART.MEM"), size);
    }
    {
        // "$_$" naming the source itself: refused before anything is opened for writing.
        Messages messages;
        const auto before = fs::file_size(source);
        ConvertOptions o = options(dir + "/REC.$_$");
        // REC.$_$ with filter index 4 maps to REC.MEM, which is the source itself.
        EXPECT_FALSE(RunConvertWriter(doc, o, between, 4, false));
        EXPECT_TRUE(messages.Saw("Cannot specify a file name to be the same as the former file."));
        EXPECT_EQ(fs::file_size(source), before);
    }
    {
        // COMTRADE (code 9 or 15 only; here the list of a code-9 offer on this record): the
        // configuration file is the name the dialog asked about, so only the data file beside
        // it is named; No writes nothing, Yes replaces both.
        Messages messages;
        // No is the answer to the question about the existing data file.
        messages.answer = IDNO;
        Write(dir + "/C.cfg", {1});
        Write(dir + "/C.dat", {1});
        ConvertOptions o = options(dir + "/C.cfg");
        EXPECT_FALSE(RunConvertWriter(doc, o, MakeConvertOffer(9, false, false), 4, false));
        ASSERT_EQ(messages.texts.size(), 1u);
        // The one question names the .dat file, with nothing about C.cfg.
        EXPECT_EQ(messages.texts[0], dir + "/C.dat already exists.\nDo you want to replace it?");
        // Both files keep their single byte, so neither was written.
        EXPECT_EQ(fs::file_size(dir + "/C.cfg"), 1u);
        EXPECT_EQ(fs::file_size(dir + "/C.dat"), 1u);
        messages.answer = IDYES;
        ConvertOptions yes = options(dir + "/C.cfg");
        EXPECT_TRUE(RunConvertWriter(doc, yes, MakeConvertOffer(9, false, false), 4, false));
        // Yes is asked the same single question again, two texts in all.
        EXPECT_EQ(messages.texts.size(), 2u);
        EXPECT_GT(fs::file_size(dir + "/C.cfg"), 1u);
        EXPECT_GT(fs::file_size(dir + "/C.dat"), 1u);
    }
}

TEST(ConvertCommands, ARecordWithoutATextWriterIsRefusedFirst) {
    Services services;
    Messages messages;
    const std::string dir = Dir("refused");
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write(dir + "/REC.MEM", Code1(10)).c_str()));
    ConvertOffer offer;
    // A code-1 record is convertible, and the offer comes back with filter 20402.
    EXPECT_TRUE(CheckConvertible(doc, false, offer));
    EXPECT_EQ(offer.filterId, 20402u);
    doc.GetHead(0).m_nDataFormat = 3; // a code without rows
    EXPECT_FALSE(CheckConvertible(doc, false, offer));
    EXPECT_TRUE(messages.Saw("This file cannot be converted to the chosen file type."));
}

TEST(ConvertCommands, BatchNamesRefusalsAndManyFiles) {
    Services services;
    const std::string in = Dir("batch-in"), out = Dir("batch-out");
    {
        Messages messages;
        const std::vector<std::string> sources = {Write(in + "/X.MEM", Code1(20)), Write(in + "/Y.MEM", Code1(30)),
                                                  Write(in + "/BAD.MEM", {'n', 'o', 't'}), Write(in + "/Z.MEM", Code1(40))};
        // An existing X.CSV makes the batch write X-000.CSV instead of replacing it or asking.
        Write(out + "/X.CSV", {1});
        BatchRequest r;
        for (const auto& s : sources)
            r.files.emplace_back(s.c_str());
        r.folder = out.c_str(); // no trailing '/'
        // One refused file makes the batch return false, yet the other files are still converted.
        EXPECT_FALSE(RunBatchConversion(r));
        EXPECT_EQ(DataRows(out + "/X-000.CSV"), 20);
        EXPECT_EQ(DataRows(out + "/Y.CSV"), 30);
        EXPECT_EQ(DataRows(out + "/Z.CSV"), 40) << "the files after a refused one are written";
        EXPECT_FALSE(fs::exists(out + "/BAD.CSV"));
        ASSERT_FALSE(messages.texts.empty());
        // The final notice is the only box; the refused file shows nothing of its own.
        EXPECT_EQ(messages.texts.back(), "Unable to convert any files.");
        EXPECT_EQ(messages.texts.size(), 1u) << messages.texts[0];
    }
    {
        // 500 files in one selection, tab-separated text.
        Messages messages;
        const std::string many = Dir("batch-many");
        BatchRequest r;
        const wavefix::Bytes bytes = Code1(4);
        // 500 copies of one 4-sample recording; the folder now ends in '/', and format 2 writes
        // .TXT files.
        for (int i = 0; i < 500; ++i)
            r.files.emplace_back(Write(many + "/F" + std::to_string(i) + ".MEM", bytes).c_str());
        r.folder = (out + "/").c_str();
        r.format = 2;
        EXPECT_TRUE(RunBatchConversion(r));
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_TRUE(fs::exists(out + "/F0.TXT"));
        EXPECT_TRUE(fs::exists(out + "/F499.TXT"));
    }
}

// The run ends during a batch (the work must end from the box of the n-th file on): the file
// under way is dropped when its rows look (one of fewer rows than the first look is written
// whole), no further file is begun, and the batch's failure is not announced, also after
// a file that could not be converted.
TEST(ConvertCommands, BatchEndsWithTheRun) {
    // Counts each Begin as one box and asks to end once that count reaches fromBox; with fromBox
    // 1, the first box already ends the run.
    class EndingProgress : public IConvertProgress {
    public:
        explicit EndingProgress(int fromBox) : m_fromBox(fromBox) { m_previous = SetConvertProgress(this); }
        ~EndingProgress() override { SetConvertProgress(m_previous); }
        void Begin() override { ++m_boxes; }
        bool MustEnd() override { return m_boxes >= m_fromBox; }

    private:
        int m_fromBox = 0, m_boxes = 0;
        IConvertProgress* m_previous = nullptr;
    };
    struct Source {
        const char* name;
        int rows; // 0: not a recording
    };
    struct Case {
        const char* name;
        std::vector<Source> sources;
        int fromBox;
        std::vector<int> rowsWritten; // per source; -1: no output
    };
    // Expected traces: in the first case BAD opens no box, so X is box 1 and kept whole, Y opens
    // box 2 and is dropped, and Z is never begun. In the second, X opens box 1 but its 500 rows
    // are written whole, and Y and Z are never begun.
    const Case cases[] = {
        {"in the rows of the second recording", {{"BAD", 0}, {"X", 3000}, {"Y", 3000}, {"Z", 500}}, 2, {-1, 3000, -1, -1}},
        {"in a short recording", {{"X", 500}, {"Y", 500}, {"Z", 3000}}, 1, {500, -1, -1}},
    };
    Services services;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = Dir("batch-ending-in"), out = Dir("batch-ending-out");
        BatchRequest r;
        for (const Source& source : c.sources)
            r.files.emplace_back(
                Write(in + "/" + source.name + ".MEM", source.rows ? Code1(static_cast<std::uint32_t>(source.rows))
                                                                   : wavefix::Bytes{'n', 'o', 't'})
                    .c_str());
        r.folder = out.c_str();
        Messages messages;
        // Built after Messages, so it is removed first.
        EndingProgress progress(c.fromBox);
        EXPECT_FALSE(RunBatchConversion(r));
        // No box at all, not even the batch's failure; texts[0] is read only when the check fails,
        // which is when the list is not empty.
        EXPECT_TRUE(messages.texts.empty()) << messages.texts[0];
        std::size_t outputs = 0;
        for (std::size_t k = 0; k < c.sources.size(); ++k) {
            const std::string csv = out + "/" + c.sources[k].name + ".CSV";
            if (c.rowsWritten[k] < 0) {
                EXPECT_FALSE(fs::exists(csv)) << csv;
                continue;
            }
            EXPECT_EQ(DataRows(csv), c.rowsWritten[k]) << csv;
            ++outputs;
        }
        // The output folder holds only the kept files, so a dropped file leaves nothing behind.
        EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(out), fs::directory_iterator())), outputs)
            << "no temporary left";
    }
}

// Convert All of the demo recording to CSV as the menu runs it, the dialog answered as a
// user would; the first issues' independent checker reads the result.
TEST(ConvertCommands, ConvertAllFromTheMenuToCsv) {
    Services services;
    const std::string dir = Dir("menu");
    wavefix::Code1Options demo;
    demo.dataCount = 500;
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write(dir + "/DEMO.MEM", wavefix::WriteCode1File(demo)).c_str()));
    CAppSettings s;
    s.nCsvSaveFormat = 0;
    s.nCsvSaveThinOut = 2;
    s.strCsvSaveFolder = dir.c_str();
    int shownIndex = 0;
    // The lambda plays the user: it sees the index from the settings and the bare title, then
    // answers with a full path, notation 3, no open-after, the folder and index 1.
    const bool ok = RunConvertCommand(doc, false, HeaderViewSource(doc.GetHead(0)), s,
                                      [&](ConvertOptions& o, const ConvertOffer& offer, bool& openAfter, int& fi,
                                          CString& folder) {
                                          shownIndex = fi;
                                          EXPECT_EQ(offer.filterId, 20402u);
                                          EXPECT_STREQ(o.outputPath.GetString(), "DEMO");
                                          o.outputPath = (dir + "/DEMO.CSV").c_str();
                                          o.timeNotation = 3;
                                          openAfter = false;
                                          folder = dir.c_str();
                                          fi = 1;
                                          return true;
                                      });
    ASSERT_TRUE(ok);
    // The index the dialog was given: format 0 from the settings was shown as index 1.
    EXPECT_EQ(shownIndex, 1);
    // The notation chosen in the dialog is stored back into the settings after OK.
    EXPECT_EQ(s.nCsvSaveTimeNotation, 3);
    const std::string script = std::string(TestSourceDir()) + "/tests/document/csv_check.py";
    // The checker gets the CSV, the comma separator and notation 3, and its output and errors go
    // to check.txt; it must exit with 0, and its first line must begin with "titles ".
    const std::string cmd = "/usr/bin/python3 '" + script + "' '" + dir + "/DEMO.CSV' comma 3 > '" + dir + "/check.txt' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream check(dir + "/check.txt");
    std::string first;
    std::getline(check, first);
    EXPECT_EQ(first.rfind("titles ", 0), 0u) << first;
    EXPECT_EQ(DataRows(dir + "/DEMO.CSV"), 250); // thin-out 2 from the settings

    // Cancel in the dialog writes nothing; a record without rows never opens it.
    EXPECT_FALSE(RunConvertCommand(doc, false, HeaderViewSource(doc.GetHead(0)), s,
                                   [](ConvertOptions&, const ConvertOffer&, bool&, int&, CString&) { return false; }));
}

namespace {
// The options dialog on screen, as the command runs it: `choose` picks the file type with
// the keys as a user does, the count the dialog then shows is kept, and the name typed.
struct ScreenUser {
    // The 1-based position of the wanted type in the dialog's type list.
    int type = 1;
    std::string name;
    std::string shownRows; // the count text at OK
    // Set on the first timer tick that finds the dialog, so the user acts only once.
    bool ran = false;
};

// Runs the real save dialog while a 20 ms timer acts as the user. The file dialog handler keeps
// the prepared dialog and shows it through Qt. The timer moves the type combo with arrow keys,
// reads the count shown, types the name and accepts.
bool RunDialogAsUser(ScreenUser& user, ConvertOptions& o, const ConvertOffer& offer, bool& openAfter, int& fi,
                     CString& folder) {
    CWnd* shown = nullptr;
    FileDialogHandler previous = SetFileDialogHandler([&](FileDialogRequest& r) {
        shown = static_cast<CFileDialog*>(r.preparedDialog);
        return RunQtFileDialog(r);
    });
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Acts only when the modal widget is a visible file dialog with a type combo and the
        // prepared dialog is known.
        auto* types = fd && fd->isVisible() ? fd->findChild<QComboBox*>("fileTypeCombo") : nullptr;
        if (user.ran || !shown || !types)
            return;
        user.ran = true;
        // One key at a time toward the wanted type; if a key does not move the index, the loop
        // stops, so a type that cannot be reached cannot loop forever.
        while (types->currentIndex() + 1 != user.type) {
            const int before = types->currentIndex();
            QKeyEvent key(QEvent::KeyPress, before + 1 < user.type ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
            QApplication::sendEvent(types, &key);
            if (types->currentIndex() == before)
                break;
        }
        CString rows;
        // Read after the type change, so it is the count the dialog shows at OK.
        shown->GetDlgItemText(CWaveFileSaveDlg::IDC_ROWS, rows);
        user.shownRows = rows.GetString();
        fd->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(user.name));
        QMetaObject::invokeMethod(fd, "accept");
    });
    timer.start(20);
    const bool ok = RunWaveFileSaveDlg(o, offer, openAfter, fi, folder, nullptr);
    // Puts back the handler once the dialog returns; the timer stops when it is destroyed at the
    // end of the function.
    SetFileDialogHandler(previous);
    return ok;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The rows of a COMTRADE data file: "row,sample,..." lines, not the closing 0x1A line.
int ComtradeRows(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int rows = 0;
    while (std::getline(in, line))
        rows += !line.empty() && line[0] >= '0' && line[0] <= '9';
    return rows;
}
} // namespace

// Convert Between Cursors with each type of the list chosen in the dialog, samples 10..4989
// and a thin-out of 10 remembered: the file written holds the count the dialog showed. The
// binary extract copies every sample (its thin-out greyed, wherever it stands in the list):
// its records, found from the file's bytes, are the source's from sample 10 on.
TEST(ConvertCommands, TheFileWrittenHoldsTheCountTheDialogShows) {
    // The real dialog needs a Qt application.
    EnsureApplication();
    Services services;
    Messages messages;
    Opens opens;
    const std::string dir = Dir("shown");
    wavefix::Code1Options code1;
    code1.dataCount = 5000;
    const std::string mem = Write(dir + "/REC.MEM", wavefix::WriteCode1File(code1));
    wavefix::Code9Options code9;
    code9.dataCount = 5000;
    const std::string chunked = Write(dir + "/CHUNK.MEM", wavefix::WriteCode9File(code9));
    enum Kind { TextRows, Binary, Comtrade };
    const struct Case {
        const std::string* source;
        int type;
        Kind kind;
        const char* written; // the file that holds the rows
        int rows;
    } cases[] = {
        {&mem, 1, TextRows, "A1.csv", 498},       {&mem, 2, TextRows, "A2.txt", 498},
        {&mem, 3, TextRows, "A3.txt", 498},       {&mem, 4, Binary, "A4.MEM", 4980},
        {&chunked, 1, TextRows, "B1.csv", 498},   {&chunked, 4, Comtrade, "B4.dat", 498},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.source + " type " + std::to_string(c.type));
        CLmtrDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(c.source->c_str()));
        ConvertViewSource view = HeaderViewSource(doc.GetHead(0));
        view.start = 10;
        view.end = 4989;
        CAppSettings s;
        s.nCsvSaveThinOut = 10;
        s.nCsvSaveTimeNotation = 3;
        s.nCsvSaveFormat = 4 - c.type; // the dialog opens on another type than the one chosen
        s.strCsvSaveFolder = dir.c_str();
        ScreenUser user;
        user.type = c.type;
        // The first two characters of the output name, such as "A1" for A1.csv; the dialog adds
        // the extension.
        user.name = std::string(c.written).substr(0, 2);
        const bool ok = RunConvertCommand(doc, true, view, s,
                                          [&](ConvertOptions& o, const ConvertOffer& offer, bool& openAfter, int& fi,
                                              CString& folder) {
                                              return RunDialogAsUser(user, o, offer, openAfter, fi, folder);
                                          });
        ASSERT_TRUE(ok) << (messages.texts.empty() ? std::string() : messages.texts.back());
        ASSERT_TRUE(user.ran);
        // The count text shown at OK has to match the rows the file holds.
        EXPECT_EQ(user.shownRows, "Saved data num. : " + std::to_string(c.rows) + " ");
        const std::string out = dir + "/" + c.written;
        ASSERT_TRUE(fs::exists(out));
        if (c.kind == TextRows) {
            EXPECT_EQ(DataRows(out), c.rows);
        } else if (c.kind == Comtrade) {
            EXPECT_EQ(ComtradeRows(out), c.rows);
        } else {
            // The header is what the source holds ahead of its 5000 records.
            const std::string source = ReadAll(mem), extract = ReadAll(out);
            const std::size_t record = static_cast<std::size_t>(wavefix::Code1RecordSize(code1));
            const std::size_t header = source.size() - 5000 * record;
            ASSERT_GE(extract.size(), header);
            EXPECT_EQ((extract.size() - header) % record, 0u);
            EXPECT_EQ(static_cast<int>((extract.size() - header) / record), c.rows);
            // The bytes from offset 72 up to the first NUL must read as the count, 4980.
            EXPECT_EQ(std::string(extract.c_str() + 72), std::to_string(c.rows)) << "field 6 of the first block";
            // The extract's records must equal the source's from record 10, the view's start, for
            // 4980 records.
            EXPECT_EQ(extract.compare(header, std::string::npos, source, header + 10 * record, c.rows * record), 0);
        }
        EXPECT_EQ(s.nCsvSaveThinOut, 10) << "the greyed thin-out is kept for the next time";
    }
    // No file was opened after conversion in any case.
    EXPECT_TRUE(opens.files.empty());
}
