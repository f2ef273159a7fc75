#pragma once
// CPropertySheet: a dialog of pages in a tab control, with OK and Cancel below. Changing
// the page asks the old page's OnKillActive first; OK asks the active page, then runs
// every created page's OnOK. Modal (DoModal, through the modal hook) or modeless.
#include <vector>

#include "platform/ui/CDialog.h"

class CPropertyPage;
class QTabWidget;

class CPropertySheet : public CDialog {
public:
    explicit CPropertySheet(const char* caption = "", CWnd* parent = nullptr, UINT selectPage = 0);

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // As the user would change the page; FALSE when the current page refused to go.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    void SetTitle(const char* caption) { m_caption = caption; }

    void OnOK() override;
    void OnCancel() override;

protected:
    BOOL BuildWindow(CWnd* parent) override;

private:
    QTabWidget* Tabs() const;
    CString m_caption;
    std::vector<CPropertyPage*> m_pages;
    UINT m_startPage;
    int m_active = -1;
};
