/*
 * Forwards the progress interface to the one global wait dialog, creating it at the outermost
 * Begin and destroying it at the matching End. A depth counter lets nested Begin/End pairs share
 * the dialog, while the setters and queries reach it directly.
 */
#include "document/ui/WaitConvertProgress.h"

#include "common/controls/CWaitProgressDlg.h"

void CWaitConvertProgress::Begin() {
    // A scope opened inside another shows no second dialog: the outer one serves both.
    if (m_depth++ == 0) {
        theWaitProgressDlg.Create(m_owner);
        theWaitProgressDlg.SetRange(0, 100);
        theWaitProgressDlg.SetPos(0);
    }
}

void CWaitConvertProgress::End() {
    // An End without a matching Begin leaves the depth at zero and destroys nothing.
    if (m_depth > 0 && --m_depth == 0)
        theWaitProgressDlg.Destroy();
}

void CWaitConvertProgress::SetStatus(const CString& text) { theWaitProgressDlg.SetStatus(text); }
void CWaitConvertProgress::SetSubStatus(const CString& text) { theWaitProgressDlg.SetSubStatus(text); }
void CWaitConvertProgress::SetRange(int low, int high) { theWaitProgressDlg.SetRange(low, high); }
void CWaitConvertProgress::SetPos(int pos) { theWaitProgressDlg.SetPos(pos); }
void CWaitConvertProgress::StepIt() { theWaitProgressDlg.StepIt(); }
bool CWaitConvertProgress::CheckCancelButton() { return theWaitProgressDlg.CheckCancelButton(); }
bool CWaitConvertProgress::MustEnd() { return theWaitProgressDlg.IsLost(); }
