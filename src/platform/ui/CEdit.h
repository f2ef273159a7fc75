#pragma once
// CEdit: a single-line (QLineEdit) or multi-line (QPlainTextEdit) edit box. Selection and
// caret positions count bytes of the window text, as the program's byte strings do.
#include "platform/ui/CWnd.h"

class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // start == end is a caret; (0, -1) selects all; (-1, ...) removes the selection.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    DWORD GetSel() const;
    void ReplaceSel(const char* text, BOOL canUndo = FALSE);
    void SetLimitText(UINT max);
    void LimitText(int max = 0) { SetLimitText(static_cast<UINT>(max)); }
    UINT GetLimitText() const;
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    int GetLineCount() const;
    // Scrolls the caret into view.
    void ScrollCaret();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    BOOL Undo();
    // The caret of the box hidden or shown again; it stays so across focus changes.
    void HideCaret();
    void ShowCaret();
    bool IsCaretHidden() const;
};
