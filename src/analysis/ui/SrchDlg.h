#pragma once
// CSrchDlg: the modeless "Search" tool dialog (template 189, profile section "SrchDlg").
// Three pages sit beside its tab control (DATE/TIME, MAX/MIN, LEVEL); Next and Back run
// one search worker over the displayed or selected range of the active time-axis view
// with the wait box, and a hit becomes the view's search mark. Ctrl+Next repeats until
// no hit or Esc. With only an X-Y view active, the time search moves its trace cursor.
#include <cstdint>
#include <memory>

#include "host/ToolDlgBase.h"
#include "common/controls/CWaitProgressDlg.h"
#include "platform/ui/CTabCtrl.h"

class CSrchTimePage;
class CSrchMaxPage;
class CSrchLevelPage;
class CPropertyPage;

class CSrchDlg : public CToolDlgBase {
public:
    enum : UINT { IDD = 189 };
    enum : int {
        IDC_NEXT = 1017, IDC_BACK = 1018, IDC_PAGE = 1019, IDC_ALL = 1020, IDC_SELECTION = 1021, IDC_TAB = 1023,
        IDC_RANGE_GROUP = 1167, IDC_RESET = 1085,
    };
    enum : int { kTimeTab = 0, kMaxTab = 1, kLevelTab = 2, kTabCount = 3 };

    CSrchDlg();
    ~CSrchDlg() override;

    BOOL Create(CWnd* parent);
    using CDialog::Create;
    // Writes the placement, takes the control values and destroys the window.
    void SavePlacement();
    void UpdateControls(bool force);
    void RefreshLevelPage();
    void UpdateLevelItemColors();
    // One search, or the repeated one; true when a hit became the mark.
    bool Search(bool backward, bool repeat);
    void SetPage(int tab);
    void SelectPage(int tab);
    void UpdateButtons();
    void UpdateRangeControls();
    void ClearDisplay() override;
    void RestoreFocus() override;

    int GetTab() const;
    CSrchTimePage& TimePage() { return *m_pTime; }
    CSrchMaxPage& MaxPage() { return *m_pMax; }
    CSrchLevelPage& LevelPage() { return *m_pLevel; }
    // Held down for the next repeat test (tests press it without a keyboard).
    bool (*m_pEscHeld)() = nullptr;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
    void OnDestroy() override;

private:
    bool SearchXy();
    // Next and Back together, in screen coordinates; empty without the window.
    CRect ButtonsRect() const;
    CPropertyPage* Page(int tab) const;

    CWaitProgressDlg m_wait;
    std::unique_ptr<CSrchTimePage> m_pTime;
    std::unique_ptr<CSrchMaxPage> m_pMax;
    std::unique_ptr<CSrchLevelPage> m_pLevel;
    CTabCtrl m_tab;
    int m_nRange = -1;
    bool m_bCleared = false;
    int m_nSavedTab = 0;
};
