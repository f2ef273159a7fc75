#pragma once
// A small view on CWaveBaseView for the tests: four graphs in a 2 x 2 grid (or one), each
// with a frame and a diagonal line of a known colour, the title strip, graph names,
// comments and the marker glyphs. Drawing can be slowed down (one poll of CheckEscape per
// step) to test the Esc abort.
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "views/base/WaveBaseView.h"

class TestWaveView : public CWaveBaseView {
public:
    TestWaveView();
    // Creates the view as a top-level window of the client size and shows it.
    bool CreateShown(int width, int height);
    void Layout(int graphs);
    void DrawToDC(CDC* dc) override;
    void OnDraw(CDC* dc) override;
    void RecalcLayout(bool, bool) override { Layout(GetGraphCount()); }
    void SaveProfileSettings() override { ++profileSaves; }
    void RedrawTitle() override { ++titleRedraws; }
    void RedrawGraphNames() override { ++graphNameRedraws; }
    void OnTimer(UINT_PTR id) override { timerFired.push_back(static_cast<int>(id)); }
    // The drawing in the slow mode: `steps` columns, each polls CheckEscape and waits 2 ms;
    // onStep (when set) runs in each column first, as if the user acted during the drawing.
    int DrawSlowly(int steps);
    std::function<void(int step)> onStep;
    // The whole window (strip and frame included) as an image.
    QImage Grab();

    static const COLORREF kLineColours[4];
    CString m_titleText = "Test title";
    CString m_subTitle = "sub";
    bool m_drawGlyphs = true;
    bool m_drawTracker = false;
    int profileSaves = 0;
    int titleRedraws = 0;
    int graphNameRedraws = 0;
    std::vector<int> timerFired;
    std::vector<UINT> keysSeen;
    void OnKeyDown(UINT nChar, UINT, UINT) override { keysSeen.push_back(nChar); }
    void OnLButtonDown(UINT, CPoint pt) override { clicks.push_back(pt); }
    std::vector<CPoint> clicks;
};
