#include "ControlsTestSupport.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include "TestPaths.h"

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
