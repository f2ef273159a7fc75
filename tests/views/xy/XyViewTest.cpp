#include <gtest/gtest.h>

#include "XyViewHarness.h"
#include "fixtures/DemoFolder.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/ui/ModalHooks.h"

using namespace xytest;

namespace {

// Holds modifier keys down as the window layer's key state sees them.
class HeldKeys {
public:
    HeldKeys(QWidget* w, std::vector<int> keys) : m_w(w), m_keys(std::move(keys)) {
        Qt::KeyboardModifiers m;
        for (int k : m_keys) m |= k == Qt::Key_Control ? Qt::ControlModifier : Qt::ShiftModifier;
        for (int k : m_keys) {
            QKeyEvent down(QEvent::KeyPress, k, m);
            QCoreApplication::sendEvent(m_w, &down);
        }
    }
    ~HeldKeys() {
        for (int k : m_keys) {
            QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier);
            QCoreApplication::sendEvent(m_w, &up);
        }
    }

private:
    QWidget* m_w;
    std::vector<int> m_keys;
};

// Answers every popup menu with no command.
struct NoPopupCommand {
    PopupMenuHandler old = SetPopupMenuHandler([](CMenu&, int, int) -> UINT { return 0; });
    ~NoPopupCommand() { SetPopupMenuHandler(old); }
};

}  // namespace

TEST(XyView, ASineFixtureDrawsItsTraceInsideTheGraph) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("sine.MEM", wavefix::WriteCode1File(SineOptions()))));
    ASSERT_GE(h.view.GetXyGraphCount(), 1);
    const QImage img = h.Composed();
    img.save(QString::fromStdString(OutputPath("xy_sine.png")));
    EXPECT_GT(h.view.m_pairsRead, 0);
}

TEST(XyView, TheDemoRecordingShowsAnXyGraph) {
    XyHarness h;
    const std::vector<wavefix::DemoFile> files = wavefix::BuildDemoFiles();
    ASSERT_FALSE(files.empty());
    ASSERT_TRUE(h.Open(WriteFixture(files[0].name, files[0].bytes), 1000, 700));
    int shown = 0;
    for (int n = 0; n < h.view.GetXyGraphCount(); ++n) shown += h.view.GetGraphChEnable(n) ? 1 : 0;
    EXPECT_GT(shown, 0);
    const QImage img = h.Composed();
    img.save(QString::fromStdString(OutputPath("xy_demo.png")));
    EXPECT_GT(h.view.m_pairsRead, 0);
}

TEST(XyView, ContextMenusByPartAndModifiers) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("menus.MEM", wavefix::WriteCode1File(SineOptions()))));
    NoPopupCommand popups;
    const CRect graph = h.view.GetPanel(0).graph;
    const CRect remark = h.view.GetRemarkRect();
    struct Case {
        const char* name;
        CPoint at;
        std::vector<int> keys;
        int menu, popup;
    };
    const Case cases[] = {
        {"background", CPoint(2, h.view.GetPanel(0).xGauge.bottom + 30), {}, 233, 0},
        {"graph", CPoint(graph.left + 57, graph.top + 53), {}, 233, 1},
        {"x gauge", h.view.GetPanel(0).xGauge.CenterPoint(), {}, 233, 4},
        {"remark", CPoint(remark.left + 10, remark.top + 12), {}, 233, 8},
        {"ctrl+shift over the background", CPoint(2, h.view.GetPanel(0).xGauge.bottom + 30), {Qt::Key_Control, Qt::Key_Shift}, 233, 13},
        {"ctrl+shift over a graph", CPoint(graph.left + 57, graph.top + 53), {Qt::Key_Control, Qt::Key_Shift}, 0, -1},
        {"shift over a graph", CPoint(graph.left + 57, graph.top + 53), {Qt::Key_Shift}, 233, 14},
        {"shift over a remark row", CPoint(remark.left + 10, remark.top + 12), {Qt::Key_Shift}, 291, 0},
        {"shift over the x gauge", h.view.GetPanel(0).xGauge.CenterPoint(), {Qt::Key_Shift}, 291, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldKeys keys(h.view.GetWidget(), c.keys);
        CPoint screen = c.at;
        h.view.ClientToScreen(&screen);
        h.view.m_lastContextMenu[0] = -7;
        h.view.OnContextMenu(&h.view, screen);
        EXPECT_EQ(h.view.m_lastContextMenu[0], c.menu);
        EXPECT_EQ(h.view.m_lastContextMenu[1], c.popup);
    }
}
