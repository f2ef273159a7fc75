/*
 * Gives the tests a view with a fixed, known picture. The constructor sets the style colours and
 * graph names, then creates the fonts and brushes. CreateShown makes and shows a top-level window.
 * Layout sets the graph count and places the title, remark and graph rectangles from the client
 * size, and DrawToDC reads that count and those rectangles together. OnDraw fills the client with
 * the window background and hands on to DrawToDC, which paints the graphs, then the annotations,
 * then the tracker on top.
 */
#include "TestWaveView.h"

#include <QThread>
#include <QWidget>

#include "platform/ui/CWindowDC.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/UiTestSupport.h"

// Indexed by graph number modulo 4, so a fifth graph would take the first colour again.
const COLORREF TestWaveView::kLineColours[4] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255),
                                                RGB(200, 0, 200)};

TestWaveView::TestWaveView() {
    m_style.waveBkgColor = RGB(0, 0, 0);
    m_style.wndBkgColor = RGB(212, 208, 200);
    m_style.titleTransparent = false;
    m_style.titleBkgColor = RGB(255, 255, 224);
    m_style.titleTextColor = RGB(0, 0, 128);
    m_style.graphNameTransparent = false;
    m_style.graphNameBkgColor = RGB(40, 40, 90);
    for (int g = 0; g < kMaxGraphs; ++g) m_graphNames[g].Format("Graph %d", g + 1);
    CreateAnnotationFonts();
    CreateBkBrush();
    CreateWndBkBrush();
}

bool TestWaveView::CreateShown(int width, int height) {
    if (!Create(nullptr, "test view", WS_OVERLAPPED, CRect(0, 0, width, height), nullptr, 0)) return false;
    ShowWindow(SW_SHOW);
    // The first paint comes with the window's exposure: let it arrive.
    PumpFor(20);
    return true;
}

void TestWaveView::Layout(int graphs) {
    SetGraphCount(graphs);
    CRect client;
    GetClientRect(&client);
    m_titleRect = CRect(10, 4, client.right - 130, 4 + m_style.titleHeight);
    m_remarkRect = CRect(client.right - 120, 40, client.right - 10, client.bottom - 10);
    m_graphArea = CRect(10, 40, client.right - 130, client.bottom - 10);
    // One column for a single graph, two otherwise, and rows round up. With a 300 x 250 client the
    // graph area is 160 x 200, so four graphs get w 80 and h 100. Graph 1 (c 1, r 0) then lands at
    // (90, 40, 166, 136), 4 pixels short of its cell's right and bottom.
    const int cols = graphs > 1 ? 2 : 1, rows = (graphs + cols - 1) / cols;
    const int w = m_graphArea.Width() / cols, h = m_graphArea.Height() / rows;
    for (int g = 0; g < graphs; ++g) {
        const int c = g % cols, r = g / cols;
        m_graphRects[g] = CRect(m_graphArea.left + c * w, m_graphArea.top + r * h,
                                m_graphArea.left + (c + 1) * w - 4, m_graphArea.top + (r + 1) * h - 4);
    }
}

void TestWaveView::DrawToDC(CDC* dc) {
    const COLORREF bk = ConvertColor(m_style.waveBkgColor, false);
    for (int g = 0; g < GetGraphCount(); ++g) {
        const CRect& r = m_graphRects[g];
        dc->FillSolidRect(&r, bk);
        CPen pen(PS_SOLID, 2, ConvertColor(kLineColours[g % 4], true, RGB(0, 0, 0)));
        CPen* old = dc->SelectObject(&pen);
        // The diagonal runs from lower left to upper right, inset 2 to 3 pixels so it stays inside
        // the frame.
        dc->MoveTo(r.left + 2, r.bottom - 3);
        dc->LineTo(r.right - 3, r.top + 2);
        // The old pen goes back before this one is destroyed at the end of the iteration.
        dc->SelectObject(old);
    }
    DrawTitle(dc, m_titleText, m_subTitle);
    DrawGraphNames(dc);
    DrawFrameText(dc);
    DrawComment(dc);
    if (m_drawGlyphs && GetGraphCount() > 0) {
        const CRect& r = m_graphRects[0];
        DrawMarker(dc, r.left + 20, r.bottom - 10, RGB(255, 0, 0), RGB(255, 255, 255));
        DrawCursorLabel(dc, r.left + 50, r.bottom - 10, 0, RGB(0, 255, 255));
        DrawCursorLabel(dc, r.left + 65, r.bottom - 10, 1, RGB(255, 128, 0));
        DrawTriangleMark(dc, r.left + 90, r.bottom - 10, true);
        DrawEventMark(dc, r.left + 110, r.bottom - 10);
    }
    // Drawn last so it lies over everything else, and only with the flag set and a comment
    // selected.
    if (m_drawTracker && GetSelectedComment()) m_commentTracker.Draw(dc);
}

void TestWaveView::OnDraw(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, m_style.wndBkgColor);
    DrawToDC(dc);
}

int TestWaveView::DrawSlowly(int steps) {
    CEscapeWatch escapeWatch;
    // Cleared first, so the flag after return tells only about this drawing.
    m_drawAborted = false;
    for (int i = 0; i < steps; ++i) {
        if (onStep)
            onStep(i);
        QThread::msleep(2);
        // Returns the step at which Esc was seen, so an Esc during step 30 gives 30. Without Esc
        // the result is steps.
        if (CheckEscape()) return i;
    }
    return steps;
}

QImage TestWaveView::Grab() {
    // Invalidates and paints at once, then repaints the widget, so the copied surface holds the
    // current picture.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    GetWidget()->repaint();
    return GetWindowSurface().copy();
}
