#pragma once
// CWaitCursor: shows the wait cursor over the whole application while it lives (nested
// ones stack). User-interface thread only.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows the wait cursor again after something replaced it.
    void Restore();

private:
    bool m_shown = false;
};
