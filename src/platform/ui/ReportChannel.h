#pragma once
// The report channel: for a driver outside the program (the desktop tier's cases), one line
// for each moment of the user interface that such a driver has to wait for before its next
// key, so that it never sends one into a window that cannot take it yet. The channel is open
// only when the environment variable LM_TEST_REPORT names where the lines go: the path of a
// file (appended to), or the number (3 or more) of a descriptor that the process starting the
// program handed over. Such a number means that descriptor only when it was open before the
// program opened anything of its own: it is taken first thing in main. The description it
// names is shared with the starter and is never changed (flags, offset): a pipe or device is
// opened again through /proc as a description of the program's own; a regular file is written
// at its end by pwrite, a socket by send with flags of the call alone. A standard stream, a
// number that was not open at the start and anything that cannot be written are refused with
// one line on stderr, and never written to or closed; a refused descriptor of the starter's
// (not a standard stream) is made close-on-exec, so that the programs this one starts do not
// inherit it. Without the variable nothing is opened, watched or written, and every call here
// does nothing.
//
// Each line is a JSON object with "t" (seconds of the monotonic clock), "event" and "id"
// (one number for each window from its opening to its end):
//   open   a window shows: "kind" (dialog: a modal dialog; message: a message box, with its
//          "text" and "buttons"; work: a wait or progress box; popup: a menu or list; window:
//          any other top-level window), "title" and "window" (the X window's number)
//   ready  the window takes the keys: the input focus is in it and nothing is over it, and
//          for a modal dialog or message box its loop runs. One window at a time is ready;
//          it stops being so with its "away" or its "end".
//   away   the window that was ready no longer takes the keys (a popup or a box over it)
//   end    the window has gone: a modal dialog's or message box's "button" (ok, cancel,
//          yes, no, abort, retry, ignore, or another command's number), or the "key" that
//          closed a popup
// A write never blocks and never fails the program: a line that cannot be written is
// dropped, and a channel whose reader has gone is closed. User-interface thread only.

class CWnd;
class QWidget;

// Takes what LM_TEST_REPORT names: first thing in main, before anything opens a descriptor.
void AfxTakeReports();
// Takes a file's path or the number of a descriptor that the starting process handed over,
// as AfxTakeReports does with the variable's value; false, with a line on stderr, when it is
// refused. A target taken and not yet started is let go.
bool AfxTakeReportsTo(const char* where);
// Opens the channel to what was taken (the program's start, once the application object
// exists); false when nothing was. A variable that names a place nothing took is refused with
// a line on stderr: a descriptor of that number is the program's own by now.
bool AfxStartReports();
// Closes the channel: nothing is watched or written from now on.
void AfxStopReports();
bool AfxReportsOn();

// A box of work under way (a wait, progress or printing box), marked before it shows: it
// opens as kind "work".
void AfxReportAsWorkBox(CWnd* box);

// The reports of one modal loop: made right before the loop of window (a modal dialog or a
// message box) runs; End gives the button it ended with once the loop has returned. Without
// End the loop ends as Cancel.
class CModalReport {
public:
    explicit CModalReport(QWidget* window);
    ~CModalReport();
    CModalReport(const CModalReport&) = delete;
    CModalReport& operator=(const CModalReport&) = delete;

    // result: the command that ended the loop (IDOK, IDCANCEL, IDYES, ...).
    void End(int result);

private:
    unsigned m_id = 0;
};
