/*
 * Tests CFileDialog against a replaceable file-dialog handler, either a lambda that fills the
 * request directly or RunQtFileDialog, which shows a real QFileDialog. FileDialogAnswer installs
 * the handler for one scope and gives the previous one back. With the real dialog, a QTimer plays
 * the user: it finds the active modal QFileDialog, picks filters, types names, sends keys or mouse
 * clicks, and accepts or rejects. HookedDialog records which overridable hooks fire and in what
 * order, and reads a template check box by data exchange. The checks cover the resulting path,
 * filter index and folder, the overwrite questions caught by MessageBoxRecorder, and the placing
 * of template controls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include "../base/TempDir.h"
#include "UiTestSupport.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CFileDialog.h"

namespace {

// The check box template of the template-file dialog: one check box, 1088, field column.
constexpr UINT kCheckTemplate = 437;
// The id is matched both against the request's extras and by DDX_Check in HookedDialog, so both
// must use the same value.
constexpr UINT kCheckId = 1088;
// The batch options: labels in column 0, fields and a button to their right.
constexpr UINT kBatchTemplate = 129;

// Guards are destroyed in reverse order, so nested or per-iteration answers each restore exactly
// the handler that was active before them.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(FileDialogHandler h) : m_old(SetFileDialogHandler(std::move(h))) {}
    ~FileDialogAnswer() { SetFileDialogHandler(std::move(m_old)); }

private:
    FileDialogHandler m_old;
};

// Records its hooks and keeps the check box through data exchange, read as the window goes.
class HookedDialog : public CFileDialog {
public:
    using CFileDialog::CFileDialog;
    // Hook names in the order they fire; the type hook adds the 1-based filter index current when
    // it runs, such as "type:2".
    std::vector<std::string> calls;
    // Holds GetPathName as it was at the latest name change, so a test can compare it with what
    // was just clicked.
    CString pathSeenByHook;
    BOOL autoLoad = FALSE;

    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, kCheckId, autoLoad); }
    void OnInitDone() override { calls.push_back("init"); }
    void OnFileNameChange() override {
        calls.push_back("name");
        pathSeenByHook = GetPathName();
    }
    void OnTypeChange() override { calls.push_back("type:" + std::to_string(GetFilterIndex())); }
    void OnFolderChange() override { calls.push_back("folder"); }
    // The check box is read into autoLoad before the base class tears the window down, while the
    // control still exists; the test expects it set after both OK and Cancel.
    void OnDestroy() override {
        UpdateData(TRUE);
        CFileDialog::OnDestroy();
    }
};

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    TempDir dir;
};

// Each label|patterns pair becomes "label (patterns)", with ';' between patterns turned into a
// space; for example "Text|*.txt;*.csv||" gives "Text (*.txt *.csv)". Trailing bars end the list,
// a label's inner spaces stay, and an empty string or a label with no bar gives an empty list.
TEST(FileDialogFilter, BarSeparatedPairsBecomeNameFilters) {
    struct Case {
        const char* filter;
        std::vector<CString> expected;
    } cases[] = {
        {"Template files(.tpt)|*.tpt|All  files|*.*||",
         {"Template files(.tpt) (*.tpt)", "All  files (*.*)"}},
        {"Text|*.txt;*.csv||", {"Text (*.txt *.csv)"}},
        {"Waves|*.mem|", {"Waves (*.mem)"}},
        {"", {}},
        {"Broken", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileDialog::ParseFilter(c.filter), c.expected) << c.filter;
}

TEST_F(FileDialogTest, AnswersOfTheHookBecomeTheChoice) {
    // With "old" answered under type 1 (*.emf), the chosen name resolves to this file, which is
    // what triggers the overwrite question in two of the cases.
    const std::string existing = dir.File("old.emf"); // "old" typed under the first type
    std::ofstream(existing) << "x";
    struct Case {
        const char* name;
        BOOL open;
        DWORD flags;
        int rememberedIndex;
        std::string answer; // "" answers Cancel
        int answeredIndex;
        int overwriteAnswer; // the message box's answer when one comes
        INT_PTR result;
        std::string path;
        int index;
        int boxes;
    } cases[] = {
        {"save appends the chosen type's extension", FALSE, OFN_OVERWRITEPROMPT, 1, dir.File("new"), 2,
         IDYES, IDOK, dir.File("new.bmp"), 2, 0},
        {"a name with an extension keeps it", FALSE, 0, 2, dir.File("n.bmp"), 1, IDYES, IDOK,
         dir.File("n.bmp"), 1, 0},
        {"an index outside the list starts at the first", TRUE, 0, 9, dir.File("a.emf"), 1, IDYES,
         IDOK, dir.File("a.emf"), 1, 0},
        {"overwrite declined is Cancel", FALSE, OFN_OVERWRITEPROMPT, 2, dir.File("old"), 1, IDNO,
         IDCANCEL, "", 2, 1},
        {"overwrite accepted", FALSE, OFN_OVERWRITEPROMPT, 2, dir.File("old"), 1, IDYES, IDOK,
         existing, 1, 1},
        {"no prompt without the flag", FALSE, 0, 2, existing, 2, IDNO, IDOK, existing, 2, 0},
        {"Cancel keeps index and name", TRUE, 0, 2, "", 1, IDYES, IDCANCEL, "", 2, 0},
    };
    // Each case gets its own message-box recorder and handler. The handler copies the request as
    // the dialog prepared it, then writes the answer; an empty answer returns false, which the
    // dialog takes as Cancel.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxRecorder boxes(c.overwriteAnswer);
        FileDialogRequest seen;
        FileDialogAnswer answer([&](FileDialogRequest& r) {
            seen = r;
            r.fileName = c.answer.c_str();
            r.filterIndex = c.answeredIndex;
            return !c.answer.empty();
        });
        HookedDialog dlg(c.open, "EMF", "start.EMF", c.flags, "Metafiles|*.emf|Bitmaps|*.bmp||");
        dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
        dlg.SetFilterIndex(c.rememberedIndex);
        EXPECT_EQ(dlg.DoModal(), c.result);
        // The request's index is the remembered one, unless it lies outside the two types; then it
        // starts at 1. In the third case, 9 becomes 1.
        EXPECT_EQ(seen.filterIndex, c.rememberedIndex > 2 ? 1 : c.rememberedIndex);
        EXPECT_EQ(seen.fileName, CString("start.EMF"));
        EXPECT_EQ(seen.initialFolder, CString(dir.path()));
        EXPECT_EQ(seen.preparedDialog, &dlg);
        // Trace of the first case: a save with "new" answered under type 2 (*.bmp) becomes
        // "new.bmp". In "overwrite declined", "old" under type 1 becomes the existing old.emf. The
        // IDNO answer to its question gives IDCANCEL, an empty path and the remembered index 2.
        EXPECT_EQ(dlg.GetPathName(), CString(c.path));
        EXPECT_EQ(dlg.GetFilterIndex(), c.index);
        EXPECT_EQ(static_cast<int>(boxes.texts.size()), c.boxes);
        // After OK the folder is the one the answer lies in; after Cancel the file buffer still
        // holds the initial name.
        if (c.result == IDOK)
            EXPECT_EQ(dlg.GetFolderPath(), CString(dir.path()));
        else
            EXPECT_EQ(dlg.m_ofn.lpstrFile, CString("start.EMF"));
    }
}

// Runs once answering OK and once answering Cancel. Each time, the handler ticks the template
// check box in the request's extras.
TEST_F(FileDialogTest, HooksFollowAnAnswerAndExtraControlsKeepTheirValuesOnCancel) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        FileDialogRequest seen;
        FileDialogAnswer answer([&](FileDialogRequest& r) {
            seen = r;
            // GetFolderPath, GetFileTitle and GetFileExt below all derive from this path: folder
            // ".../sub", title "t", extension "tpt".
            r.fileName = (dir.path() + "/sub/t.tpt").c_str();
            r.filterIndex = 2;
            for (FileDialogExtra& e : r.extras)
                if (e.id == kCheckId)
                    e.check = 1;
            return ok;
        });
        HookedDialog dlg(TRUE, "TPT", nullptr, OFN_HIDEREADONLY, "Template|*.tpt|All|*.*||");
        dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
        dlg.SetTemplate(kCheckTemplate);
        EXPECT_EQ(dlg.DoModal(), ok ? IDOK : IDCANCEL);
        ASSERT_EQ(seen.extras.size(), 1u);
        EXPECT_EQ(seen.extras[0].id, kCheckId);
        // The request carried the control's value before the handler changed it (0) and the text
        // the template gives it.
        EXPECT_EQ(seen.extras[0].check, 0);
        EXPECT_EQ(seen.extras[0].text, CString("Auto load this template file."));
        // The handler's tick reaches the dialog's control even on Cancel, because the value is
        // read back by data exchange on destroy.
        EXPECT_TRUE(dlg.autoLoad);
        // On OK the hooks replay the answer as type, name, then folder after the init hook; on
        // Cancel only the init hook runs.
        const std::vector<std::string> expected =
            ok ? std::vector<std::string>{"init", "type:2", "name", "folder"}
               : std::vector<std::string>{"init"};
        EXPECT_EQ(dlg.calls, expected);
        if (ok) {
            EXPECT_EQ(dlg.pathSeenByHook, CString(dir.path() + "/sub/t.tpt"));
            EXPECT_EQ(dlg.GetFolderPath(), CString(dir.path() + "/sub"));
            EXPECT_EQ(dlg.GetFileTitle(), CString("t"));
            EXPECT_EQ(dlg.GetFileExt(), CString("tpt"));
        }
    }
}

// With OFN_ALLOWMULTISELECT the answer lists several names: here a full path, then a bare name in
// the same folder.
TEST_F(FileDialogTest, SeveralFilesWalkInOrder) {
    FileDialogAnswer answer([&](FileDialogRequest& r) {
        r.fileNames = {dir.File("a.mem").c_str(), "b.mem"};
        r.fileName = r.fileNames.front();
        return true;
    });
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT, "All|*.*||");
    dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    std::vector<CString> walked;
    // GetNextPathName advances pos and sets it to null after the last name, which ends the walk.
    for (auto pos = dlg.GetStartPosition(); pos;)
        walked.push_back(dlg.GetNextPathName(pos));
    // Both names come back as full paths in the order answered.
    EXPECT_EQ(walked, (std::vector<CString>{dir.File("a.mem").c_str(), dir.File("b.mem").c_str()}));
}

// Probe measures the template controls in OnInitDone, in the dialog's own coordinates. The handler
// cancels at once, so the dialog is never shown.
TEST_F(FileDialogTest, ExtraControlsSitUnderTheStandardRowsInTheirColumns) {
    struct Probe : CFileDialog {
        using CFileDialog::CFileDialog;
        QRect nameEdit, typeCombo, label, field, folder, button;
        bool resizable = true;
        void OnInitDone() override {
            QFileDialog* fd = GetFileDialogWidget();
            // Hidden widgets lay out on demand: the dialog, then its field boxes.
            fd->layout()->activate();
            for (QLayout* l : fd->findChildren<QLayout*>())
                l->activate();
            // Maps a widget's top-left corner to dialog coordinates, so rectangles from different
            // nested layouts can be compared.
            auto at = [&](QWidget* w) { return QRect(w->mapTo(fd, QPoint(0, 0)), w->size()); };
            nameEdit = at(fd->findChild<QLineEdit*>("fileNameEdit"));
            typeCombo = at(fd->findChild<QComboBox*>("fileTypeCombo"));
            label = at(GetDlgItem(3106)->GetWidget());  // "Thin Out" label
            field = at(GetDlgItem(3100)->GetWidget());  // its edit
            folder = at(GetDlgItem(3102)->GetWidget()); // the output folder's field
            button = at(GetDlgItem(3103)->GetWidget()); // Browse, right of it
            // Equal minimum and maximum sizes mean the dialog with this template has a fixed size;
            // the test expects that.
            resizable = fd->minimumSize() != fd->maximumSize();
            // A picture of the laid-out dialog is saved under the test output folder, so the
            // layout can be looked at by eye.
            std::filesystem::create_directories(TestOutputDir());
            fd->grab().save(
                QString::fromStdString(std::string(TestOutputDir()) + "/file-dialog-extras.png"));
        }
    };
    FileDialogAnswer answer([](FileDialogRequest&) { return false; });
    Probe dlg(FALSE, nullptr, nullptr, 0, "All|*.*||");
    dlg.SetTemplate(kBatchTemplate);
    dlg.DoModal();
    // Template controls start below the standard type row. Labels end left of the name box, fields
    // line up with the name box's left edge, and the Browse button sits right of its field on the
    // same top.
    EXPECT_GT(dlg.label.top(), dlg.typeCombo.bottom());
    EXPECT_LT(dlg.label.right(), dlg.nameEdit.left());
    EXPECT_EQ(dlg.field.left(), dlg.nameEdit.left());
    EXPECT_EQ(dlg.folder.left(), dlg.nameEdit.left());
    EXPECT_GT(dlg.button.left(), dlg.folder.right());
    EXPECT_EQ(dlg.button.top(), dlg.folder.top());
    EXPECT_FALSE(dlg.resizable);
}

// A name typed without an extension takes the extension of the chosen type, as desktop file
// dialogs give it; the default extension only where the type has no single one ("*.*",
// "*"), and nothing where the caller asks for none. The first pattern of a type of several
// is its extension. A typed extension stays; a name that ends in "/" takes none. The answer
// of the hook and the dialog on screen (the program's handler, typed into its name box) agree.
TEST_F(FileDialogTest, ATypedNameTakesTheExtensionOfTheChosenType) {
    // Six types. Binary's first pattern "*.$_$" gives its extension, while "All" (*.*) and
    // "Programs" (*) have no single extension, so the default "CSV" is used with its case kept.
    const char* kConvert = "CSV|*.csv|Text|*.txt|Comtrade file|*.cfg|Binary|*.$_$;*.mem;*.rec|All|*.*|Programs|*||";
    struct Case {
        const char* defExt;
        int index;
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"CSV", 1, "a", "a.csv"},      {"CSV", 2, "a", "a.txt"},   {"CSV", 3, "a", "a.cfg"},
        {"CSV", 4, "a", "a.$_$"},      {"CSV", 5, "a", "a.CSV"},   {"CSV", 6, "a", "a.CSV"},
        {"CSV", 3, "a.dat", "a.dat"},  {"", 2, "a", "a"},          {"CSV", 1, "new.csv/", "new.csv/"},
    };
    for (const Case& c : cases) {
        // Each case runs once through a handler that answers directly and once through the real
        // dialog typed into by the timer; both must give the same path and index.
        for (bool onScreen : {false, true}) {
            SCOPED_TRACE(std::string(c.typed) + " under type " + std::to_string(c.index) +
                         (onScreen ? " on screen" : " by the hook"));
            MessageBoxRecorder boxes(IDYES);
            QTimer timer;
            QObject::connect(&timer, &QTimer::timeout, [&] {
                auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                // The timer may fire before the dialog is up or while it is closing; it acts only
                // on a visible QFileDialog.
                if (!fd || !fd->isVisible())
                    return;
                // Filter indexes are 1-based, while nameFilters() is 0-based.
                fd->selectNameFilter(fd->nameFilters().at(c.index - 1));
                fd->findChild<QLineEdit*>("fileNameEdit")->setText(c.typed);
                QMetaObject::invokeMethod(fd, "accept");
            });
            FileDialogAnswer answer(onScreen ? FileDialogHandler(&RunQtFileDialog)
                                             : FileDialogHandler([&](FileDialogRequest& r) {
                                                   r.fileName = c.typed;
                                                   r.filterIndex = c.index;
                                                   return true;
                                               }));
            if (onScreen)
                timer.start(20);
            CFileDialog dlg(FALSE, c.defExt, nullptr, OFN_OVERWRITEPROMPT, kConvert);
            dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
            ASSERT_EQ(dlg.DoModal(), IDOK);
            EXPECT_EQ(dlg.GetPathName(), CString(dir.File(c.chosen)));
            EXPECT_EQ(dlg.GetFilterIndex(), c.index);
            // No overwrite question is expected, because none of the chosen names exist in the
            // fresh folder.
            EXPECT_TRUE(boxes.texts.empty());
        }
    }
    // The overwrite question is about the name with the type's extension.
    std::ofstream(dir.File("taken.cfg")) << "x";
    MessageBoxRecorder boxes(IDNO);
    FileDialogAnswer answer([&](FileDialogRequest& r) {
        r.fileName = "taken";
        r.filterIndex = 3;
        return true;
    });
    CFileDialog dlg(FALSE, "CSV", nullptr, OFN_OVERWRITEPROMPT, kConvert);
    dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("taken.cfg"), std::string::npos) << boxes.texts[0];
}

TEST_F(FileDialogTest, TheProgramsHandlerShowsTheDialogAndReadsTheUsersChoice) {
    std::ofstream(dir.File("old.txt")) << "x";
    FileDialogAnswer qt(&RunQtFileDialog);
    MessageBoxRecorder boxes(IDNO);
    // The "user": types a name that exists (declined), then a new one, and picks filter 2.
    int step = 0;
    QTimer timer;
    // Step 0 types "old" under "Text", which resolves to the existing old.txt. The IDNO answer
    // keeps the dialog open. Step 1 picks "All" (*.*), so "fresh" takes the default "txt" and
    // becomes fresh.txt with index 2.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!fd)
            return;
        auto* edit = fd->findChild<QLineEdit*>("fileNameEdit");
        if (step == 0) {
            edit->setText("old");
            QMetaObject::invokeMethod(fd, "accept");
            EXPECT_TRUE(fd->isVisible()); // the overwrite question was declined
        } else if (step == 1) {
            fd->selectNameFilter(fd->nameFilters().at(1));
            edit->setText("fresh");
            QMetaObject::invokeMethod(fd, "accept");
        }
        ++step;
    });
    timer.start(20);
    CFileDialog dlg(FALSE, "txt", nullptr, OFN_OVERWRITEPROMPT, "Text|*.txt|All|*.*||");
    dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
    const auto cwd = std::filesystem::current_path();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Showing the dialog must leave the process's current directory as it was.
    EXPECT_EQ(std::filesystem::current_path(), cwd);
    EXPECT_EQ(dlg.GetPathName(), CString(dir.File("fresh.txt")));
    EXPECT_EQ(dlg.GetFilterIndex(), 2);
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts.at(0).find("old.txt"), std::string::npos);

    // A plain request of a lower layer is shown the same way.
    step = 1;
    FileDialogRequest plain;
    plain.open = false;
    plain.filter = "Text|*.txt|Csv|*.csv||";
    plain.initialFolder = dir.path().c_str();
    plain.defaultExtension = "csv";
    EXPECT_TRUE(RunFileDialog(plain));
    EXPECT_EQ(plain.fileName, CString(dir.File("fresh.csv")));
    EXPECT_EQ(plain.filterIndex, 2);
}

// The type list as a user goes through it with the keys: every change reaches the type hook,
// and the hook's filter index (1-based) is the entry now chosen, from the remembered entry
// the dialog opened on to the last, which the dialog answers after OK. The list shows the
// types' names without their patterns.
TEST_F(FileDialogTest, TheTypeHookFollowsEveryChoiceInTheTypeList) {
    FileDialogAnswer qt(&RunQtFileDialog);
    HookedDialog dlg(FALSE, "CSV", nullptr, 0,
                     "CSV(Comma separated)|*.csv|Text(Space separated)|*.txt|Comtrade file|*.cfg|"
                     "Binary|*.$_$;*.mem;*.rec||");
    dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
    // The list opens on entry 4 (Binary). The keys then move it 3, 2, 1, 2, then End to 4, Home to
    // 1, and Down to 2.
    dlg.SetFilterIndex(4);
    const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_End, Qt::Key_Home,
                            Qt::Key_Down};
    std::vector<std::string> chosen; // the entry the list shows after each key
    std::size_t step = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Keys go to the type combo box only once the dialog is visible and the box has been
        // found.
        auto* types = fd && fd->isVisible() ? fd->findChild<QComboBox*>("fileTypeCombo") : nullptr;
        if (!types)
            return;
        if (step < std::size(keys)) {
            QKeyEvent press(QEvent::KeyPress, keys[step++], Qt::NoModifier);
            QApplication::sendEvent(types, &press);
            // currentIndex() is 0-based; the +1 matches the hook's 1-based filter index.
            chosen.push_back("type:" + std::to_string(types->currentIndex() + 1));
            return;
        }
        // After the last key, "chosen" is typed under entry 2 (Text), so the answer becomes
        // chosen.txt with index 2.
        fd->findChild<QLineEdit*>("fileNameEdit")->setText("chosen");
        QMetaObject::invokeMethod(fd, "accept");
    });
    timer.start(20);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(chosen, (std::vector<std::string>{"type:3", "type:2", "type:1", "type:2", "type:4", "type:1",
                                                "type:2"}));
    std::vector<std::string> hooked;
    // The rfind(..., 0) == 0 test keeps only the calls that start with "type:", dropping the init,
    // name and folder hooks.
    for (const std::string& call : dlg.calls)
        if (call.rfind("type:", 0) == 0)
            hooked.push_back(call);
    EXPECT_EQ(hooked, chosen);
    EXPECT_EQ(dlg.GetFilterIndex(), 2);
    EXPECT_EQ(dlg.GetPathName(), CString(dir.File("chosen.txt")));
}

// A file clicked with the mouse is the one the name hook reads: the view makes the clicked
// row current before it selects it, and the hook must not see the row selected before.
TEST_F(FileDialogTest, TheNameHookSeesTheFileClickedWithTheMouse) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        std::ofstream(dir.File(name)) << name;
    FileDialogAnswer qt(&RunQtFileDialog);
    std::vector<std::string> clicked, seen;
    HookedDialog dlg(TRUE, nullptr, nullptr, 0, "All|*.*||");
    dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
    QTimer timer;
    // On each tick the timer clicks the next file in the order c, a, b and records what the name
    // hook saw straight after; on the fourth tick it rejects the dialog.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* list = fd ? fd->findChild<QListView*>("listView") : nullptr;
        // Until the model lists all three files the tick does nothing, so no click is attempted on
        // a partly read folder.
        if (!list || !list->model() || list->model()->rowCount(list->rootIndex()) < 3)
            return; // the folder is still being read
        if (clicked.size() == 3) {
            QMetaObject::invokeMethod(fd, "reject");
            return;
        }
        static const char* const order[] = {"c.txt", "a.txt", "b.txt"};
        const char* name = order[clicked.size()];
        QModelIndex row;
        // Rows are found by their displayed name, because the model's sort order is not relied on.
        for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
            if (list->model()->index(r, 0, list->rootIndex()).data().toString() == name)
                row = list->model()->index(r, 0, list->rootIndex());
        ASSERT_TRUE(row.isValid()) << name;
        clicked.push_back(dir.File(name));
        const QPoint at = list->visualRect(row).center();
        // A press carrying the left button, then a release with no buttons held, both at the row's
        // centre on the viewport, make one ordinary left click.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent ev(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                           type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                           Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &ev);
        }
        // The hook's path is read right after the click, so any lag behind the current row would
        // show as the previous file.
        seen.push_back(dlg.pathSeenByHook.GetString());
    });
    timer.start(50);
    dlg.DoModal();
    ASSERT_EQ(clicked.size(), 3u);
    EXPECT_EQ(seen, clicked);
}

// The detail view's size, type and date columns show their texts whole; the name column
// takes what is left.
TEST_F(FileDialogTest, DetailColumnsShowTheirTextsWhole) {
    // A file of 17,000,000 bytes and one of a single byte fill the size column, with a long
    // uppercase name in the name column.
    std::ofstream(dir.File("LONG_NAMED_RECORDING.MEM")) << std::string(17000000, 'x');
    std::ofstream(dir.File("b.MEM")) << "b";
    FileDialogAnswer qt(&RunQtFileDialog);
    CFileDialog dlg(TRUE, nullptr, nullptr, 0, "All|*.*||");
    dlg.SetTemplate(140); // the Open dialog's information panel below the standard rows
    dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
    std::vector<std::string> cut;
    bool looked = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* tree = fd ? fd->findChild<QTreeView*>("treeView") : nullptr;
        // The check waits until both files are listed.
        if (!tree || !tree->model() || tree->model()->rowCount(tree->rootIndex()) < 2)
            return;
        // Switching to the detail view, then pumping events, lets the header settle its section
        // sizes before they are measured.
        fd->setViewMode(QFileDialog::Detail);
        PumpFor(50);
        // The room each column's cells ask for, by the view's own measure.
        // Item text is drawn inside the style's focus-frame margin plus one pixel on each side.
        const int margin =
            2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        const QFontMetrics fm(tree->font());
        for (int r = 0; r < 2; ++r)
            for (int c = 1; c < tree->header()->count(); ++c) {
                const QString text =
                    tree->model()->index(r, c, tree->rootIndex()).data().toString();
                // A text counts as cut when its width plus the margin exceeds the width of its
                // column's section.
                if (!tree->isColumnHidden(c) &&
                    fm.horizontalAdvance(text) + margin > tree->header()->sectionSize(c))
                    cut.push_back(text.toStdString());
            }
        looked = true;
        QMetaObject::invokeMethod(fd, "reject");
    });
    timer.start(50);
    dlg.DoModal();
    EXPECT_TRUE(looked);
    // An empty list means every size, type and date text fits its column.
    EXPECT_EQ(cut, std::vector<std::string>{});
}

} // namespace
