#pragma once
// IConvertProgress: how a conversion shows its progress and hears of Cancel without
// linking a window. The program installs an implementation over the global wait dialog;
// tests install a fake. Without one every call is a no-op and Cancel is never pressed.
// UI thread only; the object must outlive its installation.
#include "platform/base/CString.h"

class IConvertProgress {
public:
    virtual ~IConvertProgress() = default;
    // Shown before the first row and hidden after the last (owner disabled meanwhile).
    virtual void Begin() {}
    virtual void End() {}
    virtual void SetStatus(const CString& text) { (void)text; }
    virtual void SetSubStatus(const CString& text) { (void)text; }
    virtual void SetRange(int low, int high) { (void)low; (void)high; }
    virtual void SetPos(int pos) { (void)pos; }
    virtual void StepIt() {}
    // True when Cancel was pressed since the last call.
    virtual bool CheckCancelButton() { return false; }
    // True when the work must end now without asking the user: the run is ending (a
    // signal), or the window the work is for has gone. Unlike a confirmed Cancel, such an
    // end keeps nothing of the work's output.
    virtual bool MustEnd() { return false; }
};

// Installs (nullptr: the no-op default) and returns the previous one.
IConvertProgress* SetConvertProgress(IConvertProgress* progress);
IConvertProgress& GetConvertProgress();

// Shows the progress for one scope (Begin/End), also when an exception leaves it.
class CConvertProgressScope {
public:
    CConvertProgressScope() { GetConvertProgress().Begin(); }
    ~CConvertProgressScope() { GetConvertProgress().End(); }
    CConvertProgressScope(const CConvertProgressScope&) = delete;
    CConvertProgressScope& operator=(const CConvertProgressScope&) = delete;
};

// How a row loop goes on after its service.
enum class ConvertStep {
    Go,
    // The user confirmed Cancel: the rows written so far are kept under the output's name.
    Cancelled,
    // The work must end without asking (MustEnd): the run is ending or the work's window
    // went. The output is dropped, and a file of its name stays as it was (one written in
    // place keeps what was written: it is cut short).
    Interrupted,
};

// The row loop's service every 1000 rows: steps the bar and, when Cancel was pressed,
// asks "Interrupt processing?".
ConvertStep ServiceConvertProgress(unsigned& rowCounter);
