// The waveform file dialogs driven headless through the file-dialog hook, as a user would:
// the open dialog's information panel on a demo recording and on files it must not
// describe; the conversion options (row count, enabling by file type, check marks across
// tab switches written back only at close, the thin-out test at OK); the batch options,
// Browse and a selection of many files.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLayout>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QDir>
#include <QListWidget>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "document/ui/WaveFileDialogs.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/FileDialog.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/UiText.h"
#include "platform/ui/ModalHooks.h"

namespace {
// Sizes the dialog to its contents and lets pending events run so the layout has settled, then
// saves a PNG of the widget under the test output folder and fails the test if the save fails.
void Shot(CWnd& d, const char* name) {
    QWidget* w = d.GetWidget();
    w->adjustSize();
    QCoreApplication::processEvents();
    QDir().mkpath(TestOutputDir());
    EXPECT_TRUE(w->grab().toImage().save(QString(TestOutputDir()) + "/" + name));
}

// Runs `dlg` with `answer` as the user: it gets the request and the dialog on screen.
template <class Dlg>
INT_PTR Answer(Dlg& dlg, const std::function<bool(FileDialogRequest&, Dlg&)>& answer) {
    // The request carries the prepared dialog, which is cast back through CFileDialog to the
    // test's own type. The answer's bool goes back to the dialog: true accepts with the request's
    // values (IDOK below), false ends it without a choice.
    FileDialogHandler previous = SetFileDialogHandler(
        [&](FileDialogRequest& r) { return answer(r, *static_cast<Dlg*>(static_cast<CFileDialog*>(r.preparedDialog))); });
    const INT_PTR result = dlg.DoModal();
    // The previous handler is restored only after DoModal has returned, so the answer is in force
    // for the whole modal run.
    SetFileDialogHandler(previous);
    return result;
}

// What the user leaves in an extra control (the dialog takes it from the answer).
FileDialogExtra& Extra(FileDialogRequest& r, UINT id) {
    // Searches the request's extra controls by control id, in order.
    for (FileDialogExtra& e : r.extras)
        if (e.id == id)
            return e;
    // A missing id is a non-fatal failure; a shared static dummy is returned so the caller's
    // assignment still compiles and runs, and whatever is written to it is discarded.
    ADD_FAILURE() << "no extra control " << id;
    static FileDialogExtra none;
    return none;
}

// Collects the text of every message box while it lives, answering IDOK to each, and restores the
// previous handler when destroyed. The handler holds this, so the object must stay where it was
// built.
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

CString Text(const CWnd& d, int id) {
    CString t;
    d.GetDlgItemText(id, t);
    return t;
}

// Creates the "wavedialogs" folder under the test output folder on every call; the open-dialog
// test also uses the folder itself as a name the panel must not describe.
std::string Dir() {
    const auto dir = std::filesystem::path(TestOutputDir()) / "wavedialogs";
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string Write(const char* name, const wavefix::Bytes& bytes) {
    const std::string path = Dir() + "/" + name;
    wavefix::WriteBytesToFile(path, bytes);
    return path;
}

// Options for a record of `length` samples: four analog channels present, with CH1 and CH3 checked
// and CH2 and CH4 not. There is one pulse and four logic channels, and thin-out and time notation
// are both 1. Analog 5 has a name but is not present, so the lists must leave it out (four analog
// entries are expected later).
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

// The open dialog with what its panel showed after each change of the file name.
class ProbeLoadDlg : public CWaveFileLoadDlg {
public:
    // One entry per file-name change, taken after the base class has updated the panel.
    std::vector<std::vector<CString>> seen; // name, machine, line 1
    const char* shot = nullptr;
    void OnFileNameChange() override {
        CWaveFileLoadDlg::OnFileNameChange();
        seen.push_back({Text(*this, IDC_FILE_NAME), Text(*this, IDC_MACHINE), Text(*this, IDC_CH_LINE1)});
        if (shot)
            Shot(*this, shot);
    }
};
} // namespace

TEST(WaveFileDialogs, OpenDialogPanelOfTheDemoRecordingAndOfOtherFiles) {
    EnsureApplication();
    wavefix::Code1Options demo;
    demo.dataCount = 1000;
    const auto bytes = wavefix::WriteCode1File(demo);
    const std::string recording = Write("DEMO.MEM", bytes);
    // The first 1023 bytes of the demo recording.
    const std::string shortFile = Write("SHORT.MEM", wavefix::Bytes(bytes.begin(), bytes.begin() + 1023));
    {
        ProbeLoadDlg dlg;
        dlg.shot = "open_dialog_info_panel.png";
        CString initial;
        EXPECT_EQ(Answer<ProbeLoadDlg>(dlg,
                                       [&](FileDialogRequest& r, ProbeLoadDlg& d) {
                                           // Read before any file name is given: the machine field
                                           // shows "---" while nothing is chosen.
                                           initial = Text(d, CWaveFileLoadDlg::IDC_MACHINE);
                                           EXPECT_TRUE(r.open);
                                           r.fileName = recording.c_str();
                                           return true;
                                       }),
                  IDOK);
        EXPECT_STREQ(initial.GetString(), "---");
        // Giving the file name through the answer must cause exactly one file-name change.
        ASSERT_EQ(dlg.seen.size(), 1u);
        EXPECT_STREQ(dlg.seen[0][0].GetString(), "DEMO.MEM");
        EXPECT_STREQ(dlg.seen[0][1].GetString(), "5575 ");
        EXPECT_STREQ(dlg.seen[0][2].GetString(), " 1,3");
        EXPECT_STREQ(dlg.GetPathNames().GetString(), recording.c_str());
    }
    // A file one byte short, a folder, a partial name: the panel stays cleared.
    for (const std::string& other : {shortFile, Dir(), recording + ".part"}) {
        ProbeLoadDlg dlg;
        Answer<ProbeLoadDlg>(dlg, [&](FileDialogRequest& r, ProbeLoadDlg&) {
            r.fileName = other.c_str();
            return true;
        });
        ASSERT_EQ(dlg.seen.size(), 1u) << other;
        EXPECT_TRUE(dlg.seen[0][0].IsEmpty()) << other;
        EXPECT_STREQ(dlg.seen[0][1].GetString(), "---") << other;
        EXPECT_TRUE(dlg.seen[0][2].IsEmpty()) << other;
    }
    // The Open command's settings: folder and index only after OK.
    LoadDialogSettings s;
    s.filterIndex = 2;
    const std::string start = TestOutputDir();
    s.folder = start.c_str();
    CString path;
    // The handler sees the stored index 2 and folder, then answers index 1 with a file in Dir().
    // Afterwards the settings hold index 1 and the chosen file's folder rather than the starting
    // one.
    FileDialogHandler previous = SetFileDialogHandler([&](FileDialogRequest& r) {
        EXPECT_EQ(r.filterIndex, 2);
        EXPECT_STREQ(r.initialFolder.GetString(), start.c_str());
        r.fileName = recording.c_str();
        r.filterIndex = 1;
        return true;
    });
    EXPECT_TRUE(RunWaveFileLoadDlg(s, path, nullptr));
    SetFileDialogHandler(previous);
    EXPECT_STREQ(path.GetString(), recording.c_str());
    EXPECT_EQ(s.filterIndex, 1);
    EXPECT_STREQ(s.folder.GetString(), Dir().c_str());
}

// The open dialog as the Open command builds it, at its own size: the file-type list reads
// whole, the panel keeps its place when a file is chosen (its name comes in as the group's
// title), and the Type column names a recording rather than "unknown".
TEST(WaveFileDialogs, OpenDialogTextsReadWholeAndThePanelStaysPut) {
    EnsureApplication();
    wavefix::Code1Options demo;
    demo.dataCount = 1000;
    const std::string recording = Write("TYPES.MEM", wavefix::WriteCode1File(demo));
    // The first entry's display name is the text before the first '|' of the filter loaded from
    // the string table.
    const CString filter = LoadStringResource(20409);
    const CString firstName = filter.Left(filter.Find('|'));
    QString typeText;
    // listTop and listTopShown start unequal, so their comparison fails if the handler never gets
    // to measure.
    int typeWidth = 0, typeRoom = 0, clearedTop = -1, shownTop = -1, listTop = -1, listTopShown = -2;
    CWaveFileLoadDlg dlg;
    dlg.m_ofn.lpstrFilter = filter;
    Answer<CWaveFileLoadDlg>(dlg, [&](FileDialogRequest& r, CWaveFileLoadDlg& d) {
        QWidget* w = d.GetWidget();
        // Activates every child layout and then the top layout, so geometry reflects the current
        // texts before anything is measured.
        auto settle = [&] {
            for (QLayout* l : w->findChildren<QLayout*>())
                l->activate();
            w->layout()->activate();
        };
        settle();
        // These are the Qt file dialog's own child widgets, looked up by object name.
        auto* types = w->findChild<QComboBox*>("fileTypeCombo");
        auto* list = w->findChild<QWidget*>("stackedWidget");
        auto* group = qobject_cast<QGroupBox*>(d.GetDlgItem(CWaveFileLoadDlg::IDC_FILE_NAME)->GetWidget());
        if (!types || !list || !group) {
            ADD_FAILURE() << "the dialog's parts are missing";
            return false;
        }
        typeText = types->currentText();
        typeWidth = types->fontMetrics().horizontalAdvance(typeText);
        QStyleOptionComboBox option;
        option.initFrom(types);
        // The type's text must fit the combo's edit field as the style lays it out, not merely the
        // combo's outer width.
        typeRoom = types->style()
                       ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, types)
                       .width();
        clearedTop = group->contentsRect().top();
        listTop = list->geometry().top();
        // Putting a name in the group's title stands in for a chosen file; the measurements are
        // then taken again to see whether the panel or the file list moved.
        d.SetDlgItemText(CWaveFileLoadDlg::IDC_FILE_NAME, "TYPES.MEM");
        settle();
        shownTop = group->contentsRect().top();
        listTopShown = list->geometry().top();
        r.fileName = recording.c_str();
        return false;
    });
    EXPECT_EQ(typeText, ToQString(firstName));
    EXPECT_LE(typeWidth, typeRoom) << typeText.toStdString();
    EXPECT_EQ(shownTop, clearedTop);
    EXPECT_EQ(listTopShown, listTop);
    // The Type column text is built from the file's extension in capitals, as both cases show.
    EXPECT_STREQ(FileDialogTypeText(recording.c_str()).GetString(), "MEM recording");
    const std::string other = Write("OTHER.rec", wavefix::WriteCode1File(demo));
    EXPECT_STREQ(FileDialogTypeText(other.c_str()).GetString(), "REC recording");
}

TEST(WaveFileDialogs, RowCountAndEnablingByFileType) {
    EnsureApplication();
    Messages messages;
    struct Case {
        const char* name;
        std::int64_t length, start, end;
        const char* thin;
        const char* rows;
    };
    // Rows are ceil(samples / thin-out): 1000 with thin-out 3 gives 334. A start and end of -1
    // leave the whole record length. The last case has record length 0, and the range 0..2^32+9,
    // counted inclusively, gives 2^32+10, so the count is not 32-bit.
    const Case cases[] = {
        {"1000 samples", 1000, -1, -1, "1", "Saved data num. : 1000 "},
        {"thin-out 3", 1000, -1, -1, "3", "Saved data num. : 334 "},
        {"empty edit counts as 1", 1000, -1, -1, "", "Saved data num. : 1000 "},
        {"empty record", 0, -1, -1, "1", "Saved data num. : 0 "},
        {"a range past 2^32", 0, 0, (std::int64_t{1} << 32) + 9, "1", "Saved data num. : 4294967306 "},
    };
    for (const Case& c : cases) {
        CWaveFileSaveDlg dlg;
        dlg.m_opts = Request(c.length);
        dlg.m_opts.start = c.start;
        dlg.m_opts.end = c.end;
        Answer<CWaveFileSaveDlg>(dlg, [&](FileDialogRequest&, CWaveFileSaveDlg& d) {
            // Setting the thin-out text updates the row count at once, before any close.
            d.SetDlgItemText(CWaveFileSaveDlg::IDC_THIN, c.thin);
            EXPECT_STREQ(Text(d, CWaveFileSaveDlg::IDC_ROWS).GetString(), c.rows) << c.name;
            return false;
        });
    }
    // Enabling by the flags and the file type; the binary entry counts every sample.
    CWaveFileSaveDlg dlg;
    dlg.m_opts = Request(1000);
    dlg.m_opts.offerComtrade = dlg.m_opts.offerBinary = true;
    // Five entries, so index 4 is the Comtrade type and index 5 the binary type.
    dlg.m_ofn.lpstrFilter = "CSV|*.csv|Text|*.txt|Text|*.txt|Comtrade file|*.cfg|Binary|*.$_$||";
    Answer<CWaveFileSaveDlg>(dlg, [&](FileDialogRequest&, CWaveFileSaveDlg& d) {
        // With thin-out 4 the text and Comtrade types count 250 rows, while the binary type
        // ignores thin-out and counts all 1000.
        d.SetDlgItemText(CWaveFileSaveDlg::IDC_THIN, "4");
        const struct {
            int fi;
            bool thin, time, open;
            const char* rows;
        } types[] = {{1, true, true, true, "Saved data num. : 250 "},
                     {4, true, false, false, "Saved data num. : 250 "},
                     {5, false, false, false, "Saved data num. : 1000 "}};
        for (const auto& t : types) {
            // No Qt dialog is on screen here, so the type change is made and announced by hand.
            d.SetFilterIndex(t.fi);
            d.OnTypeChange();
            EXPECT_EQ(d.GetDlgItem(CWaveFileSaveDlg::IDC_THIN)->IsWindowEnabled() != 0, t.thin) << t.fi;
            EXPECT_EQ(d.GetDlgItem(CWaveFileSaveDlg::IDC_LIST_ANALOG)->IsWindowEnabled() != 0, t.thin) << t.fi;
            EXPECT_EQ(d.GetDlgItem(CWaveFileSaveDlg::IDC_TIME)->IsWindowEnabled() != 0, t.time) << t.fi;
            EXPECT_EQ(d.GetDlgItem(CWaveFileSaveDlg::IDC_OPEN_AFTER)->IsWindowEnabled() != 0, t.open) << t.fi;
            EXPECT_STREQ(Text(d, CWaveFileSaveDlg::IDC_ROWS).GetString(), t.rows) << t.fi;
        }
        return false;
    });
    // A thin-out of 0 while typing: 20111 and the count stays.
    EXPECT_TRUE(messages.texts.empty());
    CWaveFileSaveDlg zero;
    zero.m_opts = Request(1000);
    Answer<CWaveFileSaveDlg>(zero, [&](FileDialogRequest&, CWaveFileSaveDlg& d) {
        // The count shown stays at 1000, the value from the previous valid thin-out of 1.
        d.SetDlgItemText(CWaveFileSaveDlg::IDC_THIN, "0");
        EXPECT_STREQ(Text(d, CWaveFileSaveDlg::IDC_ROWS).GetString(), "Saved data num. : 1000 ");
        return false;
    });
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_EQ(messages.texts.back(), "Enter any value from 1 to 10000 for thinout count.");
}

// The conversion dialog on screen, through the program's own file-dialog handler; `user` runs
// once while it shows, with the dialog, its type list and its Qt dialog, and ends it.
using SaveDialogUser = std::function<void(CWaveFileSaveDlg&, QComboBox&, QFileDialog&)>;
// Runs the real Qt file dialog through the program's handler, keeping a pointer to the prepared
// dialog. A 20 ms timer polls until that dialog is the visible active modal widget with its type
// list, then runs `user` once. If `user` leaves it open, the dialog is rejected so the modal run
// returns instead of hanging.
bool RunSaveDialogOnScreen(ConvertOptions& o, const ConvertOffer& offer, bool& openAfter, int& filterIndex,
                           const SaveDialogUser& user) {
    CWaveFileSaveDlg* shown = nullptr;
    FileDialogHandler previous = SetFileDialogHandler([&](FileDialogRequest& r) {
        shown = static_cast<CWaveFileSaveDlg*>(static_cast<CFileDialog*>(r.preparedDialog));
        return RunQtFileDialog(r);
    });
    bool ran = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Until the dialog is visible the type list is not looked up, and the timer keeps polling.
        auto* types = fd && fd->isVisible() ? fd->findChild<QComboBox*>("fileTypeCombo") : nullptr;
        if (ran || !shown || !types)
            return;
        ran = true;
        user(*shown, *types, *fd);
        if (fd->isVisible()) {
            ADD_FAILURE() << "the user left the dialog open";
            fd->reject();
        }
    });
    timer.start(20);
    CString folder = Dir().c_str();
    const bool ok = RunWaveFileSaveDlg(o, offer, openAfter, filterIndex, folder, nullptr);
    SetFileDialogHandler(previous);
    // False means the dialog never appeared with a type list, so `user` checked nothing.
    EXPECT_TRUE(ran);
    return ok;
}

// Chooses entry `fi` (1-based) of the type list as a user does with the arrow keys.
void ChooseType(QComboBox& types, int fi) {
    // Moves one step at a time through key presses, so the change goes through the combo's own key
    // handling as a user's would. If a press does not move the selection, it fails and stops
    // rather than looping forever.
    while (types.currentIndex() + 1 != fi) {
        const int before = types.currentIndex();
        QKeyEvent key(QEvent::KeyPress, before + 1 < fi ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(&types, &key);
        if (types.currentIndex() == before) {
            ADD_FAILURE() << "the type list does not move to " << fi;
            return;
        }
    }
}

// Every list the command offers, opened on each of its types and then taken through all of
// them by the type list, as a user does: the controls enabled and the row count of each type
// as the enabling table has them (the binary extract counts every sample wherever it stands),
// and after OK the options the dialog shows, the chosen type and its extension.
TEST(WaveFileDialogs, EveryTypeOfEveryListSetsTheControlsAndTheCountOnScreen) {
    EnsureApplication();
    Messages messages;
    struct Type {
        const char* ext;
        bool thin, time, open;
        const char* rows;
    };
    // Samples 10..4989 with thin-out 10: 498 rows thinned out, 4980 for every sample.
    const Type text[] = {{"csv", true, true, true, "Saved data num. : 498 "},
                         {"txt", true, true, true, "Saved data num. : 498 "},
                         {"txt", true, true, true, "Saved data num. : 498 "}};
    // The NMEA type greys thin-out and time but still offers opening after the conversion.
    const Type nmea = {"nmea", false, false, true, "Saved data num. : 498 "};
    const Type comtrade = {"cfg", true, false, false, "Saved data num. : 498 "};
    const Type binary = {"$_$", false, false, false, "Saved data num. : 4980 "};
    const struct List {
        const char* name;
        bool comtrade, binary, gps;
        std::vector<Type> types;
    } lists[] = {
        {"text only", false, false, false, {text[0], text[1], text[2]}},
        {"GPS", false, false, true, {text[0], text[1], text[2], nmea}},
        {"COMTRADE", true, false, false, {text[0], text[1], text[2], comtrade}},
        {"COMTRADE and binary", true, true, false, {text[0], text[1], text[2], comtrade, binary}},
        {"binary", false, true, false, {text[0], text[1], text[2], binary}},
    };
    for (const List& list : lists) {
        const ConvertOffer offer = ConvertOfferOf(list.comtrade, list.binary, list.gps);
        const int count = static_cast<int>(list.types.size());
        ASSERT_EQ(CFileDialog::ParseFilter(LoadStringResource(offer.filterId)).size(), list.types.size()) << list.name;
        for (int chosen = 1; chosen <= count; ++chosen) {
            // Example: with four types, chosen 1..4 opens on 4..1, so across the runs each type is
            // also opened on once.
            const int opened = count + 1 - chosen; // every type is also the one it opens on
            SCOPED_TRACE(std::string(list.name) + ": opened on " + std::to_string(opened) + ", chosen " +
                         std::to_string(chosen));
            ConvertOptions o = Request(5000);
            o.start = 10;
            o.end = 4989;
            o.thinOut = 10;
            o.timeNotation = 1;
            o.offerComtrade = list.comtrade;
            o.offerBinary = list.binary;
            o.offerGps = list.gps;
            o.outputPath = "REC";
            bool openAfter = false;
            int filterIndex = opened;
            // Checks the filter index and the enabling table for type `fi`: the thin-out label,
            // edit, spin, tab and three channel lists follow `thin`, the time label and combo
            // follow `time`, and then open-after and the row count.
            auto expectType = [&](CWaveFileSaveDlg& d, int fi, const char* when) {
                const Type& t = list.types[static_cast<std::size_t>(fi - 1)];
                SCOPED_TRACE(std::string(when) + " type " + std::to_string(fi));
                EXPECT_EQ(d.GetFilterIndex(), fi);
                for (int id : {CWaveFileSaveDlg::IDC_THIN_LABEL, CWaveFileSaveDlg::IDC_THIN,
                               CWaveFileSaveDlg::IDC_THIN_SPIN, CWaveFileSaveDlg::IDC_TAB,
                               CWaveFileSaveDlg::IDC_LIST_ANALOG, CWaveFileSaveDlg::IDC_LIST_PULSE,
                               CWaveFileSaveDlg::IDC_LIST_LOGIC})
                    EXPECT_EQ(d.GetDlgItem(id)->IsWindowEnabled() != 0, t.thin) << "control " << id;
                for (int id : {CWaveFileSaveDlg::IDC_TIME_LABEL, CWaveFileSaveDlg::IDC_TIME})
                    EXPECT_EQ(d.GetDlgItem(id)->IsWindowEnabled() != 0, t.time) << "control " << id;
                EXPECT_EQ(d.GetDlgItem(CWaveFileSaveDlg::IDC_OPEN_AFTER)->IsWindowEnabled() != 0, t.open);
                EXPECT_STREQ(Text(d, CWaveFileSaveDlg::IDC_ROWS).GetString(), t.rows);
            };
            const bool ok = RunSaveDialogOnScreen(
                o, offer, openAfter, filterIndex, [&](CWaveFileSaveDlg& d, QComboBox& types, QFileDialog& fd) {
                    EXPECT_EQ(types.currentIndex() + 1, opened);
                    expectType(d, opened, "opened on");
                    for (int fi = 1; fi <= count; ++fi) {
                        ChooseType(types, fi);
                        expectType(d, fi, "chosen");
                    }
                    // On the CSV type every option can be changed: the user changes each.
                    ChooseType(types, 1);
                    // Time index 3 is expected back as timeNotation 3.
                    qobject_cast<QComboBox*>(d.GetDlgItem(CWaveFileSaveDlg::IDC_TIME)->GetWidget())->setCurrentIndex(3);
                    // The click turns open-after from false to true.
                    qobject_cast<QAbstractButton*>(d.GetDlgItem(CWaveFileSaveDlg::IDC_OPEN_AFTER)->GetWidget())->click();
                    // Item 1 is CH2; CH1 and CH3 stay checked from Request and CH4 stays
                    // unchecked.
                    qobject_cast<QListWidget*>(d.GetDlgItem(CWaveFileSaveDlg::IDC_LIST_ANALOG)->GetWidget())
                        ->item(1)
                        ->setCheckState(Qt::Checked);
                    ChooseType(types, chosen);
                    expectType(d, chosen, "at OK");
                    // A name typed without an extension; the result must take the chosen type's
                    // extension.
                    fd.findChild<QLineEdit*>("fileNameEdit")->setText("OUT");
                    // Accepts as the OK button would.
                    QMetaObject::invokeMethod(&fd, "accept");
                });
            ASSERT_TRUE(ok);
            EXPECT_EQ(filterIndex, chosen);
            EXPECT_EQ(o.outputPath, CString((Dir() + "/OUT." + list.types[chosen - 1].ext).c_str()));
            EXPECT_EQ(o.thinOut, 10); // greyed or not, the edit's count
            EXPECT_EQ(o.timeNotation, 3);
            EXPECT_TRUE(openAfter);
            EXPECT_TRUE(o.Analog(0).checked);
            EXPECT_TRUE(o.Analog(1).checked);
            EXPECT_TRUE(o.Analog(2).checked);
            EXPECT_FALSE(o.Analog(3).checked);
            EXPECT_EQ(o.start, 10);
            EXPECT_EQ(o.end, 4989);
        }
    }
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

// Uses the default answer path rather than the on-screen dialog: it marks entries across tab
// switches, then answers through the extras, which the dialog takes at close.
TEST(WaveFileDialogs, CheckMarksSurviveTabsAndAreWrittenBackAtClose) {
    EnsureApplication();
    const std::string out = Dir() + "/OUT";
    ConvertOptions o = Request(100);
    o.outputPath = "REC";
    bool openAfter = true;
    int filterIndex = 1;
    CString folder = Dir().c_str();
    FileDialogHandler previous = SetFileDialogHandler([&](FileDialogRequest& r) {
        auto& d = *static_cast<CWaveFileSaveDlg*>(static_cast<CFileDialog*>(r.preparedDialog));
        EXPECT_FALSE(r.open);
        EXPECT_STREQ(r.fileName.GetString(), "REC");
        // The offer built from code 1 gives a default extension of "CSV".
        EXPECT_STREQ(r.defaultExtension.GetString(), "CSV");
        auto* analog = static_cast<CCheckListBox*>(d.GetDlgItem(CWaveFileSaveDlg::IDC_LIST_ANALOG));
        auto* logic = static_cast<CCheckListBox*>(d.GetDlgItem(CWaveFileSaveDlg::IDC_LIST_LOGIC));
        EXPECT_EQ(analog->GetCount(), 4); // only present entries
        EXPECT_EQ(analog->GetCheck(0), 1);
        EXPECT_EQ(analog->GetCheck(1), 0);
        analog->SetCheck(1, 1);
        // Tab 2 is the logic list, 1 the pulse list and 0 the analog list.
        d.ShowTab(2);
        Shot(d, "convert_dialog_logic_tab.png");
        logic->SetCheck(3, 1);
        d.ShowTab(1);
        Shot(d, "convert_dialog_pulse_tab.png");
        d.ShowTab(0);
        Shot(d, "convert_dialog_analog_tab.png");
        EXPECT_EQ(analog->GetCheck(1), 1) << "a tab switch keeps the marks";
        EXPECT_FALSE(d.m_opts.Analog(1).checked) << "nothing is written back before the close";
        // The final time, open-after and thin-out values come from the answer's extras, not from
        // the widgets.
        Extra(r, CWaveFileSaveDlg::IDC_TIME).selection = 3;
        Extra(r, CWaveFileSaveDlg::IDC_OPEN_AFTER).check = 0;
        Extra(r, CWaveFileSaveDlg::IDC_THIN).text = "25";
        r.fileName = out.c_str();
        // Type 2 of this list gives the ".txt" extension checked below.
        r.filterIndex = 2;
        return true;
    });
    EXPECT_TRUE(RunWaveFileSaveDlg(o, MakeConvertOffer(1, false, false), openAfter, filterIndex, folder, nullptr));
    SetFileDialogHandler(previous);
    EXPECT_STREQ(o.outputPath.GetString(), (out + ".txt").c_str()); // the chosen type's extension
    EXPECT_EQ(filterIndex, 2);
    EXPECT_STREQ(folder.GetString(), Dir().c_str());
    EXPECT_TRUE(o.Analog(1).checked);
    EXPECT_TRUE(o.Logic(3).checked);
    // Logic 0 was never marked and stays unchecked.
    EXPECT_FALSE(o.Logic(0).checked);
    EXPECT_EQ(o.timeNotation, 3);
    EXPECT_EQ(o.thinOut, 25);
    EXPECT_FALSE(openAfter);
}

// A name typed without an extension under each type of each list the command offers takes
// that type's extension; the command then makes the binary extract's "$_$" the family's.
TEST(WaveFileDialogs, ATypedNameTakesTheExtensionOfEachType) {
    EnsureApplication();
    struct Case {
        int code;
        bool gps, betweenCursors;
        int index;
        const char* typed;
        const char* chosen;
    } cases[] = {
        {1, false, false, 1, "csv1", "csv1.csv"},   {1, false, false, 2, "spc", "spc.txt"},
        {1, false, false, 3, "tab2", "tab2.txt"},   {1, false, true, 4, "bin1", "bin1.$_$"},
        {15, false, false, 4, "comtrade1", "comtrade1.cfg"}, {9, false, false, 3, "tab9", "tab9.txt"},
        {14, true, false, 4, "gps", "gps.nmea"},    {14, false, false, 1, "qj", "qj.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " under type " + std::to_string(c.index));
        const ConvertOffer offer = MakeConvertOffer(c.code, c.gps, c.betweenCursors);
        ConvertOptions o = Request(100);
        o.outputPath = "REC";
        bool openAfter = false;
        int filterIndex = 1;
        CString folder = Dir().c_str();
        FileDialogRequest seen;
        FileDialogHandler previous = SetFileDialogHandler([&](FileDialogRequest& r) {
            // The request is copied so the filter handed to the dialog can be checked after it
            // closes.
            seen = r;
            r.fileName = c.typed;
            r.filterIndex = c.index;
            return true;
        });
        EXPECT_TRUE(RunWaveFileSaveDlg(o, offer, openAfter, filterIndex, folder, nullptr));
        SetFileDialogHandler(previous);
        EXPECT_EQ(seen.filter, LoadStringResource(offer.filterId));
        EXPECT_STREQ(o.outputPath.GetString(), (Dir() + "/" + c.chosen).c_str());
        EXPECT_EQ(filterIndex, c.index);
    }
}

// The list runs its names down a first column and on into a second beside it, the two
// filling the list's width: the second starts halfway, at the first row's height, on screen.
void ExpectTwoColumns(CWnd* wnd, int tab) {
    // First-column rows are the items whose left edge is 0. There must be more than one and fewer
    // than all of them. The second column must start level with the first row, about halfway
    // across the viewport (within 2 pixels), begin inside the viewport, and the first column's
    // last item must not run past the bottom.
    auto* list = qobject_cast<QListWidget*>(wnd->GetWidget());
    ASSERT_NE(list, nullptr);
    const QRect view = list->viewport()->rect();
    int rows = 0; // the first column's
    while (rows < list->count() && list->visualItemRect(list->item(rows)).left() == 0)
        ++rows;
    ASSERT_GT(rows, 1) << tab;
    ASSERT_LT(rows, list->count()) << tab << ": every name in one column";
    const QRect first = list->visualItemRect(list->item(0));
    const QRect second = list->visualItemRect(list->item(rows));
    EXPECT_EQ(second.top(), first.top()) << tab;
    EXPECT_NEAR(second.left(), view.width() / 2, 2) << tab << ": the second column starts halfway";
    EXPECT_NEAR(first.width(), view.width() / 2, 2) << tab;
    EXPECT_TRUE(view.contains(second.topLeft())) << tab << ": the second column is on screen";
    EXPECT_LE(list->visualItemRect(list->item(rows - 1)).bottom(), view.bottom()) << tab;
}

// Each channel list of the conversion options shows its names in two columns.
TEST(WaveFileDialogs, ChannelListsShowTwoColumns) {
    EnsureApplication();
    ConvertOptions o = Request(100);
    // 40 analog, 16 pulse and 64 logic names, enough that none of the lists fits in one column.
    for (int ch = 0; ch < 40; ++ch) {
        o.Analog(ch).present = true;
        o.Analog(ch).name = CString::Formatted("Analog %d", ch + 1);
    }
    for (int p = 0; p < 16; ++p) {
        o.Pulse(p).present = true;
        o.Pulse(p).name = CString::Formatted("P%d", p + 1);
    }
    for (int e = 0; e < 64; ++e) {
        o.Logic(e).present = true;
        o.Logic(e).name = CString::Formatted("L%d", e + 1);
    }
    CWaveFileSaveDlg dlg;
    dlg.m_opts = o;
    Answer<CWaveFileSaveDlg>(dlg, [&](FileDialogRequest&, CWaveFileSaveDlg& d) {
        d.GetWidget()->adjustSize();
        for (int tab = 0; tab < 3; ++tab) {
            d.ShowTab(tab);
            QCoreApplication::processEvents();
            if (tab == 0)
                Shot(d, "convert_dialog_two_columns.png");
            // The three list ids are used as consecutive in tab order: analog, pulse, logic.
            ExpectTwoColumns(d.GetDlgItem(CWaveFileSaveDlg::IDC_LIST_ANALOG + tab), tab);
        }
        return false;
    });
}

TEST(WaveFileDialogs, ThinOutOutOfRangeAtOkCancels) {
    EnsureApplication();
    // Below 1, above 10000, empty and non-numeric. At OK an empty edit is refused, whereas while
    // typing it counts as 1.
    for (const char* text : {"0", "10001", "", "x"}) {
        Messages messages;
        CWaveFileSaveDlg dlg;
        dlg.m_opts = Request(10);
        const INT_PTR result = Answer<CWaveFileSaveDlg>(dlg, [&](FileDialogRequest& r, CWaveFileSaveDlg&) {
            Extra(r, CWaveFileSaveDlg::IDC_THIN).text = text;
            r.fileName = (Dir() + "/T.CSV").c_str();
            return true;
        });
        EXPECT_EQ(result, IDCANCEL) << '"' << text << '"';
        ASSERT_FALSE(messages.texts.empty());
        EXPECT_EQ(messages.texts.back(), "Enter any value from 1 to 10000 for thinout count.");
    }
}

TEST(WaveFileDialogs, BatchOptionsBrowseAndManyFiles) {
    EnsureApplication();
    BatchDialogSettings s;
    s.thinOut = 5;
    s.outputFolder = "/data/out";
    s.format = 7; // a stored COMTRADE or binary type: CSV is shown
    s.timeNotation = 2;
    s.loadFolder = Dir().c_str();
    int browses = 0;
    std::vector<CString> chosen;
    for (int i = 0; i < 500; ++i)
        chosen.push_back(CString::Formatted("%s/F%03d.MEM", Dir().c_str(), i));
    FileDialogHandler previous = SetFileDialogHandler([&](FileDialogRequest& r) {
        // Checks what the batch dialog starts with: a multi-select open dialog with its own title
        // and OK text, the stored thin-out and folder, CSV as the shown format, and the abort
        // button hidden.
        auto& d = *static_cast<CWaveBatchConvertDlg*>(static_cast<CFileDialog*>(r.preparedDialog));
        EXPECT_TRUE(r.open);
        EXPECT_TRUE(r.flags & OFN_ALLOWMULTISELECT);
        EXPECT_STREQ(r.title.GetString(), "Batch conversion");
        EXPECT_STREQ(r.okText.GetString(), "Convert...");
        EXPECT_EQ(d.GetDlgItemInt(CWaveBatchConvertDlg::IDC_THIN), 5u);
        EXPECT_STREQ(Text(d, CWaveBatchConvertDlg::IDC_FOLDER).GetString(), "/data/out");
        EXPECT_EQ(Extra(r, CWaveBatchConvertDlg::IDC_FORMAT).selection, 0);
        EXPECT_FALSE(d.GetDlgItem(CWaveBatchConvertDlg::IDC_ABORT)->IsWindowVisible());
        Shot(d, "batch_dialog.png");
        // Browse cancelled keeps the folder; chosen, it replaces it.
        FolderBrowseHandler before = SetFolderBrowseHandler([&](FolderBrowseRequest& b) {
            EXPECT_STREQ(b.title.GetString(), "Please select the output folder.");
            // The first browse returns false (cancelled); the second sets the folder through the
            // comma expression and returns true.
            return ++browses == 2 && (b.folder = "/data/new", true);
        });
        d.ClickButton(CWaveBatchConvertDlg::IDC_BROWSE);
        EXPECT_STREQ(Text(d, CWaveBatchConvertDlg::IDC_FOLDER).GetString(), "/data/out");
        d.ClickButton(CWaveBatchConvertDlg::IDC_BROWSE);
        EXPECT_STREQ(Text(d, CWaveBatchConvertDlg::IDC_FOLDER).GetString(), "/data/new");
        SetFolderBrowseHandler(before);
        // The browse changed only the control on screen; the folder kept at close comes from this
        // answer's extra.
        Extra(r, CWaveBatchConvertDlg::IDC_FOLDER).text = "/data/new";
        Extra(r, CWaveBatchConvertDlg::IDC_FORMAT).selection = 2;
        Extra(r, CWaveBatchConvertDlg::IDC_THIN).text = "12";
        // All 500 names are returned in order, and the single name is the first of them.
        r.fileNames = chosen;
        r.fileName = chosen.front();
        return true;
    });
    std::vector<CString> files;
    EXPECT_TRUE(RunWaveBatchConvertDlg(s, files, nullptr));
    SetFileDialogHandler(previous);
    EXPECT_EQ(browses, 2);
    EXPECT_EQ(files, chosen);
    EXPECT_EQ(s.thinOut, 12);
    EXPECT_STREQ(s.outputFolder.GetString(), "/data/new");
    EXPECT_EQ(s.format, 2);
    // No extra changes the time notation, so the stored 2 is kept.
    EXPECT_EQ(s.timeNotation, 2);

    // A thin-out of 0 at OK: 20111 and nothing happens.
    Messages messages;
    previous = SetFileDialogHandler([&](FileDialogRequest& r) {
        Extra(r, CWaveBatchConvertDlg::IDC_THIN).text = "0";
        r.fileNames = {chosen.front()};
        return true;
    });
    // The copy lets the check below show that a refused OK leaves the settings as they were,
    // thin-out still 12.
    BatchDialogSettings unchanged = s;
    EXPECT_FALSE(RunWaveBatchConvertDlg(unchanged, files, nullptr));
    SetFileDialogHandler(previous);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Enter any value from 1 to 10000 for thinout count."});
    EXPECT_EQ(unchanged.thinOut, 12);
}
