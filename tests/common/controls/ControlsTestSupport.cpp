#include "ControlsTestSupport.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include "TestPaths.h"

void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_common_controls";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

RecordingParent::RecordingParent(UINT first, UINT last) : m_first(first), m_last(last) {
    EnsureApplication();
    CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0);
}

RecordingParent::~RecordingParent() {
    if (IsWindow())
        DestroyWindow();
}

LRESULT RecordingParent::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= m_first && msg <= m_last) {
        messages.push_back({msg, wParam, lParam});
        return 0;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

std::vector<RecordingParent::Message> RecordingParent::Of(UINT msg) const {
    std::vector<Message> out;
    for (const Message& m : messages)
        if (m.msg == msg)
            out.push_back(m);
    return out;
}

MessageBoxRecorder::MessageBoxRecorder(int answer) {
    m_old = SetMessageBoxHandler([this, answer](const MessageBoxRequest& r) {
        texts.emplace_back(r.text.GetString());
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    SetMessageBoxHandler(m_old);
}

ModalAnswer::ModalAnswer(std::function<int(CDialog&)> fn) {
    m_old = SetModalDialogHandler(std::move(fn));
}

ModalAnswer::~ModalAnswer() {
    SetModalDialogHandler(m_old);
}

void PaintNow(CWnd& wnd) {
    if (QWidget* w = wnd.GetWidget()) {
        w->window()->show();
        QCoreApplication::processEvents();
        w->window()->grab();
    }
}

std::string SaveScreenshot(CWnd& wnd, const char* name) {
    QWidget* w = wnd.GetWidget();
    if (!w)
        return {};
    QWidget* top = w->window();
    top->show();
    QCoreApplication::processEvents();
    const std::string path = std::string(TestOutputDir()) + "/" + name + ".png";
    top->grab().save(QString::fromStdString(path));
    return path;
}
