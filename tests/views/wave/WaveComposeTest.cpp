// When the composed image is drawn again and when it is not: a paint right after a redraw
// and a scroll by 0 compose nothing, a composition asked for while one runs waits until it
// has ended, and Esc during a composition ends it with one message.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <functional>

#include "WaveViewHarness.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/EscapeKey.h"

namespace {

using wavetest::ViewHarness;
using wavetest::WriteFixture;

constexpr QRgb kMark = 0xff010203;

// What `during` does happens while a drawing runs: inside the caller's drawing scope, with
// `drawing` set, before the drawing itself.
bool drawing = false;
void DuringDrawing(CWaveView& v, const std::function<void()>& during,
                   const std::function<void()>& draw) {
    CEscapeWatch escapeWatch;
    drawing = true;
    during();
    draw();
    drawing = false;
}

}  // namespace

TEST(WaveCompose, WhatComposesAndWhatDoesNot) {
    wavefix::Code1Options o;
    o.usedAnalog = "1111000000000000";
    o.dataCount = 100000;
    o.pattern = wavefix::Pattern::Sine;
    const std::string path = WriteFixture("compose.mem", wavefix::WriteCode1File(o));
    ViewHarness h;
    ASSERT_TRUE(h.Open(path, 800, 500));
    CWaveView& v = h.view;
    std::vector<CString> boxes;
    MessageBoxHandler oldBox = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        boxes.push_back(r.text);
        return IDOK;
    });
    const CRect graph = v.Layout().graph[0];
    // Away from the graph names, which are drawn over the image.
    const QPoint mark(graph.right - 4, graph.CenterPoint().y);
    QImage* image = v.GetOffscreenDC()->GetRasterImage();
    int nested = 0; // compositions queued during one

    struct Case {
        const char* what;
        std::function<void()> action;
        bool composes;
        std::size_t boxes;
    } cases[] = {
        {"a paint right after a redraw", [&] { h.Grab(); }, false, 0},
        {"a scroll by 0", [&] { v.ScrollDraw(0, true); }, false, 0},
        {"a composition queued while one runs",
         [&] {
             DuringDrawing(
                 v,
                 [&] {
                     QMetaObject::invokeMethod(
                         v.GetWidget(),
                         [&] {
                             EXPECT_FALSE(drawing)
                                 << "the queued composition ran inside the drawing";
                             v.DrawParts(kPartAll, kPartAll);
                             ++nested;
                         },
                         Qt::QueuedConnection);
                 },
                 [&] { v.DrawParts(kPartAll, kPartAll); });
             EXPECT_EQ(nested, 0);
             PumpFor(10);
         },
         true, 0},
        {"Esc during a composition",
         [&] {
             DuringDrawing(
                 v,
                 [&] {
                     for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
                         QKeyEvent key(t, Qt::Key_Escape, Qt::NoModifier);
                         QCoreApplication::sendEvent(v.GetWidget(), &key);
                     }
                 },
                 [&] { v.DrawParts(kPartAll, kPartAll); });
         },
         true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        v.DrawParts(kPartAll, kPartAll);
        boxes.clear();
        image->setPixel(mark, kMark);
        const std::size_t calls = v.m_drawLog.size();
        c.action();
        EXPECT_EQ(image->pixel(mark) != kMark, c.composes);
        EXPECT_EQ(boxes.size(), c.boxes);
        if (!c.composes) {
            EXPECT_EQ(v.m_drawLog.size(), calls);
            // What the window shows is the image as it stands.
            h.Grab();
            EXPECT_EQ(v.GetSurface().pixel(mark + QPoint(1, 1)), kMark);
        }
    }
    EXPECT_EQ(nested, 1);
    // Esc: the message of an aborted drawing, once; the next drawing runs to its end.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], CString("Aborted drawing the waveform."));
    EXPECT_TRUE(v.m_drawAborted);
    boxes.clear();
    v.DrawParts(kPartAll, kPartAll);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(v.m_drawAborted);
    SetMessageBoxHandler(oldBox);
}
