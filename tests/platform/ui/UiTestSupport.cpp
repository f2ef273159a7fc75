/*
 * Implements the helpers the window-layer tests share: one QApplication made on first need, loops
 * that deliver events for a time or until a condition holds, scoped replacements of the
 * message-box and modal-dialog handlers, and two measures for layout and picture checks. The
 * recorder and the answerer each install their handler in the constructor and put the previous one
 * back in the destructor, so they nest like scopes.
 */
#include "UiTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QStyle>
#include <QStyleOptionComboBox>

// TestIsolation.cpp: each test of the program starts alone.
void InstallTestIsolation();

void EnsureApplication() {
    // Isolation is installed on every call, also when the application already exists.
    InstallTestIsolation();
    if (QCoreApplication::instance())
        return;
    // A platform chosen in the environment is kept; only when none is set do the tests run
    // offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because QApplication keeps references to them for its whole life.
    static int argc = 1;
    static char name[] = "lumetra_test";
    static char* argv[] = {name, nullptr};
    // The application is never deleted; it lives until the program ends.
    new QApplication(argc, argv);
}

void PumpFor(int ms) {
    QElapsedTimer t;
    t.start();
    // The do-while runs at least one round of events even for ms of 0; each round processes events
    // for at most 5 ms.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < ms);
}

bool PumpUntil(const std::function<bool()>& done, int deadlineMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        // At the deadline done() is asked once more, so a condition met by the last round still
        // counts as success.
        if (t.elapsed() > deadlineMs)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

MessageBoxRecorder::MessageBoxRecorder(int answer) {
    // Every message box is answered at once with answer and its text is appended to texts; the
    // previous handler is kept in m_old.
    m_old = SetMessageBoxHandler([this, answer](const MessageBoxRequest& r) {
        texts.emplace_back(r.text.GetString());
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxHandler(m_old); }

ModalAnswer::ModalAnswer(std::function<int(CDialog&)> fn) { m_old = SetModalDialogHandler(std::move(fn)); }

ModalAnswer::~ModalAnswer() { SetModalDialogHandler(m_old); }

std::vector<std::string> CutComboEntries(QWidget* root) {
    std::vector<std::string> cut;
    for (QComboBox* combo : root->findChildren<QComboBox*>()) {
        // isVisibleTo(root) counts a combo that shows whenever root does, even before root itself
        // is shown.
        if (!combo->isVisibleTo(root))
            continue;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                           QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            // An entry counts as cut when its width in the combo's font exceeds the edit field's
            // width, e.g. a 120-pixel text in a 100-pixel field.
            if (combo->fontMetrics().horizontalAdvance(text) > field.width())
                cut.push_back(text.toStdString());
        }
    }
    return cut;
}

std::size_t DifferingPixels(const QImage& a, const QImage& b) {
    // With different sizes the answer is the pixel count of a, e.g. 10 by 20 gives 200.
    if (a.size() != b.size())
        return static_cast<std::size_t>(a.width()) * static_cast<std::size_t>(a.height());
    std::size_t n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}
