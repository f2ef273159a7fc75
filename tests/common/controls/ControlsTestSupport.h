#pragma once
// Test support for the controls: the window layer's (one offscreen QApplication, recorders
// of message boxes and modal answers), a parent window that records the messages its
// controls send, and PNG screenshots into the build tree.
#include <string>
#include <vector>

#include "platform/ui/CWnd.h"
#include "platform/ui/UiTestSupport.h"

// A top-level window that records every message in [first, last] sent to it.
class CColorListCtrl;
class CListCtrl;

class RecordingParent : public CWnd {
public:
    struct Message {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    RecordingParent(UINT first, UINT last);
    ~RecordingParent() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    std::vector<Message> messages;
    std::vector<Message> Of(UINT msg) const;

private:
    UINT m_first, m_last;
};

// Shows the window (offscreen) and paints it once, without writing a file.
void PaintNow(CWnd& wnd);
// Grabs the window (shown offscreen) into <build>/test-output/<name>.png; answers the path.
std::string SaveScreenshot(CWnd& wnd, const char* name);
// Expects every column title and cell from firstColumn on to show whole by the list's own
// text measure: 12 pixels of margin, and in column 0 the row's swatch (a square of the row's
// height less 4, with 2 pixels on each side) in place of the margin.
void ExpectColumnTextsFit(CColorListCtrl& list, int firstColumn);

// The texts an owner-drawn list shows: every row drawn through the list's own DrawItem into a
// recording context, the drawn texts in column order (row by row). A cell whose text does not
// fit its column shows a shortened text ("3.75000...").
// Rows firstRow..lastRow (-1: the last), so that a virtual list is looked at where it shows.
std::vector<std::vector<std::string>> ShownCellTexts(CListCtrl& list, int firstRow = 0,
                                                     int lastRow = -1);
// Expects every cell from firstColumn on to show its whole text (the list's elided display
// against the full text); `what` names the case in the failure messages.
void ExpectCellsShownWhole(CListCtrl& list, int firstColumn, const std::string& what,
                           int firstRow = 0, int lastRow = -1);
