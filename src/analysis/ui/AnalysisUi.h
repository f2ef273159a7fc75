#pragma once
// What the calculation and search dialogs share: the active views as the analysis sees
// them (through the host's active-view queries), the wait box as the workers' runner
// expects it, and the windows a run makes inert.
#include <deque>
#include <memory>
#include <vector>

#include "analysis/AnalysisView.h"
#include "analysis/WorkerRun.h"
#include "platform/base/CString.h"
#include "platform/base/Geometry.h"
#include "platform/ui/CWndDisabler.h"
#include "platform/ui/NestedLoop.h"

class CView;
class CWaitProgressDlg;
class CWnd;

namespace analysisui {

// The active time-axis view, when it offers what the analysis needs; else null.
IAnalysisView* ActiveWaveView();
// The active X-Y view (only when no time-axis view is active); else null.
IXySearchView* ActiveXyView();
// The view object behind an analysis view (for the tool dialogs' link).
CView* AsView(IAnalysisView* v);
CView* AsView(IXySearchView* v);

// Where a window of moving's size stands clear of keep: beside it on the right, else on
// the left, else below, else above, within area; moving itself when none of these fits.
CRect PlaceClearOf(const CRect& moving, const CRect& keep, const CRect& area);

// Whether the view a run was started on still stands once the run's loop has returned: the
// object not deleted and, when it had a window, the window not destroyed (the adapter that
// stands for a time-axis view goes with its window). A view that is no window object cannot
// be watched and counts as living.
class CViewWatch {
public:
    explicit CViewWatch(IAnalysisView* view);
    bool Lives() const;

private:
    CWndWatch m_watch;
    bool m_watching = false;
    bool m_hadWindow = false;
};

// The wait-progress box as the runner's box; positions beyond int are held at its ends. The
// run is cancelled by the box's Cancel, by the box's loop when it is lost (the window the
// box runs for has gone, or the run of the program ends: the end of the session waits for
// the box and closes the main window after it), and by the end of the view the run is for.
// A close of the view's document stops the worker itself.
class CWaitBox : public IWaitBox {
public:
    explicit CWaitBox(CWaitProgressDlg& dlg, const CViewWatch* view = nullptr)
        : m_dlg(dlg), m_view(view) {}
    void SetPos(std::int64_t pos) override;
    bool CheckCancelButton() override;

private:
    CWaitProgressDlg& m_dlg;
    const CViewWatch* m_view;
};

// While it lives, the main window and every open tool dialog but `keep` take no input, so
// that nothing the user does closes the document or its view under a running worker: a
// disabled window refuses its keys, its menus and the close of the window manager or the
// task bar. The wait box disables `keep` (its owner) itself.
class CInertWindows {
public:
    explicit CInertWindows(CWnd* keep);
    CInertWindows(const CInertWindows&) = delete;
    CInertWindows& operator=(const CInertWindows&) = delete;

private:
    std::deque<CWndDisabler> m_disabled;
};

// Document queries for the translation units that cannot see the document's header (the
// framework's list and document headers clash there); empty or 0 for null.
CString DocPathName(const CLmtrDoc* doc);
// The file's positions are counted in points.
bool DocCountsPoints(const CLmtrDoc* doc);

// The file's samples per time-axis division; 0 for null.
double DocSamplesPerDiv(const CLmtrDoc* doc);
// Tells the document's logging views to rebuild (after a search hit).
void RebuildLoggingViews(CLmtrDoc* doc);

// One channel row of the Level page: kind 0 analog, 2 pulse, 1 logic bit (ChannelKind),
// "%s[%s]:%s" (name, unit, comment) or "%s:%s" (bit name, comment), and the name and unit
// of the channel label.
struct ChannelRowInfo {
    int kind = 0;
    int channel = 0;
    CString label, name, unit;
};
// The present analog channels, then the present pulse channels, then the present logic bits.
std::vector<ChannelRowInfo> ConditionRows(const CLmtrDoc* doc);

// The tooltip of a dialog control from the string table.
void SetControlTip(CWnd* dlg, int id, unsigned stringId);

// A number with the locale's decimal character as "%f" writes it, less trailing zeros.
CString FormatTrimmed(double v);

} // namespace analysisui
