// The report channel: a modal dialog or message box tells its opening, when it takes the keys
// (its loop runs and the focus is in it), when something over it takes them, and its end with
// the button; a popup its end with the key that closed it; a work's box its showing and going.
// Each line is JSON a reader can take whatever the texts hold, and a reader that has gone or
// stopped reading never stops or ends the program. A descriptor is taken only as the program
// starts, and the description it shares with its starter stays as the starter left it.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/base/GccFalsePositive.h"
#include "platform/base/CommonDialogs.h"
#include "platform/base/FileDialog.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/ReportChannel.h"

namespace {

// The program's own message box and pickers for a test's time; the test's given back after.
class QtHandlers {
public:
    QtHandlers()
        : m_box(SetMessageBoxHandler(nullptr)), m_file(SetFileDialogHandler(nullptr)),
          m_colour(SetColorDialogHandler(nullptr)), m_font(SetFontDialogHandler(nullptr)) {
        InstallQtModalHandlers();
    }
    ~QtHandlers() {
        SetMessageBoxHandler(std::move(m_box));
        SetFileDialogHandler(std::move(m_file));
        SetColorDialogHandler(std::move(m_colour));
        SetFontDialogHandler(std::move(m_font));
    }

private:
    MessageBoxHandler m_box;
    FileDialogHandler m_file;
    ColorDialogHandler m_colour;
    FontDialogHandler m_font;
};

// The channel open to a pipe whose other end the test reads, as a driver would: the write
// end is handed over as the program's start takes it.
class Reader {
public:
    Reader() {
        EXPECT_EQ(::pipe2(m_fds, O_CLOEXEC | O_NONBLOCK), 0);
        EXPECT_TRUE(AfxTakeReportsTo(std::to_string(m_fds[1]).c_str()));
        EXPECT_TRUE(AfxStartReports());
    }
    ~Reader() {
        AfxStopReports(); // closes the channel's end
        ::close(m_fds[0]);
    }

    // Every line so far, each parsed (a line that is no JSON object fails the test).
    const std::vector<QJsonObject>& Lines() {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_fds[0], buffer, sizeof buffer)) > 0)
            m_pending.append(buffer, static_cast<qsizetype>(n));
        for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0;) {
            QJsonParseError error{};
            const QJsonDocument doc = QJsonDocument::fromJson(m_pending.left(end), &error);
            EXPECT_TRUE(doc.isObject())
                << m_pending.left(end).constData() << ": " << error.errorString().toStdString();
            m_lines.push_back(doc.object());
            m_pending.remove(0, end + 1);
        }
        return m_lines;
    }

    // The events in short: "open message 1", "ready 1", "end 1 yes", "end 3 key Return".
    // GCC 12 at -O3 takes the short texts joined below for overlapping copies.
    LM_GCC_STRING_COPY_FALSE_POSITIVE
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const QJsonObject& line : Lines()) {
            std::string e = line["event"].toString().toStdString();
            const std::string id = std::to_string(line["id"].toInt());
            if (e == "open")
                e += " " + line["kind"].toString().toStdString();
            e += " " + id;
            if (line.contains("button"))
                e += " " + line["button"].toString().toStdString();
            if (line.contains("key"))
                e += " key " + line["key"].toString().toStdString();
            out.push_back(e);
        }
        return out;
    }
    LM_GCC_FALSE_POSITIVE_END

    // Whether the last line says that window id takes the keys.
    bool Ready(int id) {
        const std::vector<QJsonObject>& lines = Lines();
        return !lines.empty() && lines.back()["event"].toString() == QLatin1String("ready") &&
               lines.back()["id"].toInt() == id;
    }

private:
    int m_fds[2] = {-1, -1};
    QByteArray m_pending;
    std::vector<QJsonObject> m_lines;
};

const DialogTemplate& AskingTemplate() {
    static const DialogTemplate t = ParseDialogTemplates(R"(
dialog 951 "Asking Dialog"
  static -1 "A dialog that asks" at 0 0
  buttons {
    defbutton 1 "OK"
    button 2 "Cancel"
  }
end
)")
                                        .at(0);
    return t;
}

struct AskingDialog : CDialog {
    AskingDialog() : CDialog(0, nullptr) { InitModalIndirect(&AskingTemplate()); }
};

// What is written to stderr while it lives, as lines.
class StderrLines {
public:
    StderrLines() {
        std::fflush(stderr);
        m_saved = ::dup(2);
        EXPECT_EQ(::pipe2(m_fds, O_CLOEXEC | O_NONBLOCK), 0);
        ::dup2(m_fds[1], 2);
    }
    ~StderrLines() { Restore(); }

    std::vector<std::string> Lines() {
        Restore();
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_fds[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(n));
        std::vector<std::string> lines;
        for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(text.substr(at, end - at));
        return lines;
    }

private:
    void Restore() {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        ::close(m_fds[1]);
        m_saved = -1;
    }

    int m_saved = -1;
    int m_fds[2] = {-1, -1};
};

// Runs step on each turn of the event loop until it answers true (it then is not run again).
void Every(QObject* context, std::function<bool()> step) {
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [timer, step = std::move(step)] {
        if (step())
            timer->stop();
    });
    timer->start(5);
}

// Shows a message box for each text, each answered with OK as soon as it is up; the answers.
std::vector<int> ShowBoxesAnsweredWithOk(std::initializer_list<const char*> texts) {
    QObject context;
    Every(&context, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(QMessageBox::Ok);
        return false;
    });
    std::vector<int> answers;
    for (const char* text : texts)
        answers.push_back(AfxMessageBox(text, MB_OK));
    return answers;
}

} // namespace

TEST(ReportChannel, AQuestionTellsItsTextButtonsReadinessAndTheButtonItEndedWith) {
    EnsureApplication();
    QtHandlers handlers;
    Reader reader;
    // Every character that JSON must escape, and one beyond ASCII.
    const char* text = "C:\\out \"x\".pdf already exists.\nDo you want to\treplace it? \xC3\xA9";
    QString shown;
    QObject context;
    Every(&context, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !reader.Ready(1))
            return false;
        shown = box->text();
        box->button(QMessageBox::Yes)->click();
        return true;
    });
    EXPECT_EQ(AfxMessageBox(text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2), IDYES);
    EXPECT_EQ(reader.Events(),
              (std::vector<std::string>{"open message 1", "ready 1", "end 1 yes"}));
    const QJsonObject open = reader.Lines().at(0);
    EXPECT_EQ(open["text"].toString(), shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("\"x\".pdf")) && shown.contains('\n'));
    EXPECT_EQ(open["buttons"].toArray(), (QJsonArray{"yes", "no"}));
    EXPECT_EQ(open["title"].toString().toStdString(), AfxGetProgramCaption().GetString());
    EXPECT_GT(open["window"].toDouble(), 0);
    EXPECT_LE(open["t"].toDouble(), reader.Lines().at(2)["t"].toDouble());
}

TEST(ReportChannel, ABoxOverADialogTakesTheKeysAndGivesThemBackWhenItEnds) {
    EnsureApplication();
    QtHandlers handlers;
    Reader reader;
    AskingDialog dialog;
    int asked = 0;
    QObject context;
    Every(&context, [&] {
        if (!reader.Ready(1))
            return false;
        // The dialog's handler asks: the box's loop runs inside the dialog's.
        QTimer::singleShot(0, &context, [&] { asked = AfxMessageBox("Go on?", MB_OKCANCEL); });
        Every(&context, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !reader.Ready(2))
                return false;
            box->button(QMessageBox::Cancel)->click();
            Every(&context, [&] {
                if (asked == 0)
                    return false;
                // The focus comes back to the dialog (the window manager gives it back).
                dialog.GetWidget()->activateWindow();
                Every(&context, [&] {
                    if (!reader.Ready(1))
                        return false;
                    dialog.EndDialog(IDOK);
                    return true;
                });
                return true;
            });
            return true;
        });
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(asked, IDCANCEL);
    EXPECT_EQ(reader.Events(),
              (std::vector<std::string>{"open dialog 1", "ready 1", "open message 2", "away 1",
                                        "ready 2", "end 2 cancel", "ready 1", "end 1 ok"}));
    EXPECT_EQ(reader.Lines().at(0)["title"].toString(), QStringLiteral("Asking Dialog"));
}

TEST(ReportChannel, APopupOverADialogTellsTheKeyThatClosedIt) {
    EnsureApplication();
    Reader reader;
    AskingDialog dialog;
    QObject context;
    Every(&context, [&] {
        if (!reader.Ready(1))
            return false;
        auto* menu = new QMenu(dialog.GetWidget());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setActiveAction(menu->addAction("Choose"));
        menu->popup(QPoint(10, 10));
        Every(&context, [&reader, &context, &dialog, menu = QPointer<QMenu>(menu)] {
            if (!menu || !reader.Ready(2))
                return false;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(menu, &press);
            Every(&context, [&] {
                if (reader.Events().size() < 5)
                    return false;
                dialog.EndDialog(IDCANCEL);
                return true;
            });
            return true;
        });
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const std::vector<std::string> events = reader.Events();
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 5),
              (std::vector<std::string>{"open dialog 1", "ready 1", "open popup 2", "away 1",
                                        "ready 2"}));
    EXPECT_NE(std::find(events.begin(), events.end(), "end 2 key Return"), events.end());
    EXPECT_EQ(events.back(), "end 1 cancel");
}

namespace {
struct WorkBox : CDialog {
    WorkBox() : CDialog(0, nullptr) {}
    BOOL OnInitDialog() override {
        AfxReportAsWorkBox(this);
        return CDialog::OnInitDialog();
    }
};
} // namespace

TEST(ReportChannel, AWorkBoxTellsItsShowingAndGoing) {
    EnsureApplication();
    Reader reader;
    WorkBox box;
    ASSERT_TRUE(box.CreateIndirect(AskingTemplate(), nullptr));
    PumpUntil([&] { return !reader.Lines().empty(); });
    box.DestroyWindow();
    PumpUntil([&] { return reader.Events().back() == "end 1"; });
    const std::vector<std::string> events = reader.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "open work 1");
    EXPECT_EQ(events.back(), "end 1");
    EXPECT_EQ(reader.Lines().front()["title"].toString(), QStringLiteral("Asking Dialog"));
}

TEST(ReportChannel, AReaderThatHasGoneOrStoppedReadingNeitherStopsNorEndsTheProgram) {
    EnsureApplication();
    QtHandlers handlers;
    const auto answerTwoBoxes = [] {
        EXPECT_EQ(ShowBoxesAnsweredWithOk({"First", "Second"}), std::vector<int>({IDOK, IDOK}));
    };
    {
        // A pipe whose reader quit: its writes would raise SIGPIPE, which ends a program.
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        ASSERT_TRUE(AfxTakeReportsTo(std::to_string(fds[1]).c_str()));
        ASSERT_TRUE(AfxStartReports());
        ::close(fds[0]);
        answerTwoBoxes();
        AfxStopReports();
    }
    {
        // A pipe that is full: its writes would wait for a reader.
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
        const std::string block(4096, 'x');
        while (::write(fds[1], block.data(), block.size()) > 0) {
        }
        ASSERT_TRUE(AfxTakeReportsTo(std::to_string(fds[1]).c_str()));
        ASSERT_TRUE(AfxStartReports());
        answerTwoBoxes();
        AfxStopReports();
        ::close(fds[0]);
    }
}

namespace {

// Whether a program started now (a shell) inherits descriptor fd.
bool StartedProgramInherits(int fd) {
    const std::string command = "test -e /proc/self/fd/" + std::to_string(fd);
    return std::system(command.c_str()) == 0;
}

} // namespace

// A refused descriptor keeps its description as it was and stays open; one of the starter's
// is no longer handed on to the programs this one starts, while a standard stream is.
TEST(ReportChannel, RefusesWhatCannotBeAChannelWithOneLineAndLeavesItAsItWas) {
    EnsureApplication();
    // Handed over as a starter hands them over: without close-on-exec.
    int readOnly[2];
    ASSERT_EQ(::pipe(readOnly), 0);
    const std::string fifo = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                             "/no-reader-" + std::to_string(::getpid());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int noReader = ::open(fifo.c_str(), O_WRONLY);
    ::close(reader);
    ::unlink(fifo.c_str());
    ASSERT_GE(noReader, 0);
    ASSERT_TRUE(StartedProgramInherits(readOnly[0]));
    ASSERT_TRUE(StartedProgramInherits(noReader));
    // A number no descriptor has, above those the test opens meanwhile.
    const int unused = ::fcntl(readOnly[0], F_DUPFD_CLOEXEC, 900);
    ::close(unused);
    const struct {
        std::string where;
        int fd;              // the descriptor named, or -1
        bool keptFromOthers; // no longer inherited by a program started
    } refused[] = {
        {"0", 0, false},
        {"1", 1, false},
        {"2", 2, false},
        {std::to_string(readOnly[0]), readOnly[0], true}, // open for reading only
        {std::to_string(noReader), noReader, true},       // a FIFO whose reader has gone
        {std::to_string(unused), -1, false},
        {"-3", -1, false},
        {"99999999999999999999", -1, false},
        {"/no such folder/reports", -1, false},
    };
    for (const auto& c : refused) {
        const int flags = c.fd >= 0 ? ::fcntl(c.fd, F_GETFL) : -1;
        const int fdFlags = c.fd >= 0 ? ::fcntl(c.fd, F_GETFD) : -1;
        StderrLines err;
        EXPECT_FALSE(AfxTakeReportsTo(c.where.c_str())) << c.where;
        EXPECT_FALSE(AfxStartReports()) << c.where;
        EXPECT_FALSE(AfxReportsOn()) << c.where;
        EXPECT_EQ(err.Lines().size(), 1u) << c.where;
        AfxStopReports();
        if (c.fd < 0)
            continue;
        EXPECT_EQ(::fcntl(c.fd, F_GETFL), flags) << c.where;
        ASSERT_NE(::fcntl(c.fd, F_GETFD), -1) << c.where << " was closed";
        if (c.keptFromOthers) {
            EXPECT_FALSE(StartedProgramInherits(c.fd)) << c.where;
        } else {
            EXPECT_EQ(::fcntl(c.fd, F_GETFD), fdFlags) << c.where << " was changed";
        }
    }
    ::close(readOnly[0]);
    ::close(readOnly[1]);
    ::close(noReader);
    // Nothing named, at the start or after it: nothing opened, nothing said.
    StderrLines err;
    EXPECT_FALSE(AfxTakeReportsTo(""));
    EXPECT_FALSE(AfxStartReports());
    ::unsetenv("LM_TEST_REPORT");
    AfxTakeReports();
    EXPECT_FALSE(AfxStartReports());
    EXPECT_FALSE(AfxReportsOn());
    EXPECT_TRUE(err.Lines().empty());
}

// A number named after the start began is a descriptor of the program's own by then (its
// signal pipe, say): writing the reports there would end the program.
TEST(ReportChannel, ADescriptorNotTakenAtTheStartIsTheProgramsOwnAndIsNeitherWrittenNorClosed) {
    EnsureApplication();
    QtHandlers handlers;
    int own[2];
    ASSERT_EQ(::pipe2(own, O_CLOEXEC | O_NONBLOCK), 0);
    const int flags = ::fcntl(own[1], F_GETFL);
    ::setenv("LM_TEST_REPORT", std::to_string(own[1]).c_str(), 1);
    StderrLines err;
    EXPECT_FALSE(AfxStartReports());
    ::unsetenv("LM_TEST_REPORT");
    EXPECT_FALSE(AfxReportsOn());
    EXPECT_EQ(err.Lines().size(), 1u);
    EXPECT_EQ(ShowBoxesAnsweredWithOk({"Not for the pipe"}), std::vector<int>({IDOK}));
    AfxStopReports();
    char c;
    EXPECT_EQ(::read(own[0], &c, 1), -1) << "the program's own pipe got a report";
    EXPECT_EQ(::fcntl(own[1], F_GETFL), flags);
    ::close(own[0]);
    EXPECT_EQ(::close(own[1]), 0) << "the program's own pipe was closed";
}

// The starter's descriptor shares its description with the starter: a pipe, a socket and a
// file keep their flags (and a file its offset), the lines come, and the starter's own
// blocking write into the pipe or socket afterwards is taken whole.
TEST(ReportChannel, AHandedOverDescriptionStaysAsTheStarterLeftIt) {
    EnsureApplication();
    QtHandlers handlers;
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                             "/handed-" + std::to_string(::getpid()) + ".jsonl";
    const std::string starterLine = "the starter's own line\n";
    for (const char* kind : {"pipe", "socket", "file"}) {
        SCOPED_TRACE(kind);
        int starter = -1, reader = -1;
        if (kind == std::string("pipe")) {
            int fds[2];
            ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
            reader = fds[0];
            starter = fds[1];
        } else if (kind == std::string("socket")) {
            int fds[2];
            ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
            reader = fds[1];
            starter = fds[0];
        } else {
            starter = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ASSERT_GE(starter, 0);
            ASSERT_EQ(::write(starter, starterLine.data(), starterLine.size()),
                      static_cast<ssize_t>(starterLine.size()));
        }
        const int flags = ::fcntl(starter, F_GETFL);
        const off_t offset = ::lseek(starter, 0, SEEK_CUR);
        ASSERT_TRUE(AfxTakeReportsTo(std::to_string(::dup(starter)).c_str()));
        ASSERT_TRUE(AfxStartReports());
        EXPECT_EQ(ShowBoxesAnsweredWithOk({"Handed over"}), std::vector<int>({IDOK}));
        AfxStopReports();
        EXPECT_EQ(::fcntl(starter, F_GETFL), flags);
        EXPECT_EQ(::lseek(starter, 0, SEEK_CUR), offset);

        std::string got;
        char buffer[4096];
        if (reader < 0) {
            const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) > 0;)
                got.append(buffer, static_cast<size_t>(n));
            ::close(in);
            ASSERT_EQ(got.compare(0, starterLine.size(), starterLine), 0) << got;
            got.erase(0, starterLine.size());
        } else {
            ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) | O_NONBLOCK);
            for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
                got.append(buffer, static_cast<size_t>(n));
        }
        EXPECT_NE(got.find("\"text\":\"Handed over\""), std::string::npos) << got;
        EXPECT_NE(got.find("\"button\":\"ok\"}\n"), std::string::npos) << got;

        if (reader >= 0) {
            // More than the pipe or socket holds: a blocking write waits for the reader.
            ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);
            const std::string block(1 << 20, 'x');
            size_t drained = 0;
            std::thread drain([&] {
                char b[65536];
                for (ssize_t n; (n = ::read(reader, b, sizeof b)) > 0;)
                    drained += static_cast<size_t>(n);
            });
            EXPECT_EQ(::write(starter, block.data(), block.size()),
                      static_cast<ssize_t>(block.size()));
            ::close(starter);
            drain.join();
            EXPECT_EQ(drained, block.size());
            ::close(reader);
        } else {
            ::close(starter);
        }
    }
    ::unlink(path.c_str());
}

TEST(ReportChannel, AFileNamedByItsPathTakesTheLines) {
    EnsureApplication();
    QtHandlers handlers;
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                             "/reports-" + std::to_string(::getpid()) + ".jsonl";
    ::unlink(path.c_str());
    ASSERT_TRUE(AfxTakeReportsTo(path.c_str()));
    ASSERT_TRUE(AfxStartReports());
    EXPECT_EQ(ShowBoxesAnsweredWithOk({"Written to a file"}), std::vector<int>({IDOK}));
    AfxStopReports();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(lines.first()).object()["text"].toString(),
              QStringLiteral("Written to a file"));
    EXPECT_EQ(QJsonDocument::fromJson(lines.last()).object()["button"].toString(),
              QStringLiteral("ok"));
    ::unlink(path.c_str());
}
