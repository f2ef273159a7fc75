#pragma once
// The bars of the logging frame: CLoggingToolBar (the channel, reference and search-cursor
// buttons with the interval list 15026 on a widened separator) and CLoggingStatusBar (seven
// panes: model, function, time per division, shot, trigger time with the GPS position,
// pre-trigger and the reference window, each with its icon). User-interface thread.
#include <vector>

#include "common/controls/CImageStatusBar.h"
#include "common/controls/CToolBarEx.h"
#include "platform/ui/CComboBox.h"

class CWaveHeadInfo;
class CIcon;

class CLoggingToolBar : public CToolBarEx {
public:
    // The bar from resource 71; its button 2 becomes the interval list, 120 pixels wide.
    BOOL CreateBar(CWnd* parent);
    // Empties the interval list and adds every text in order.
    void SetModeLabels(const std::vector<CString>& labels);
    CComboBox& GetIntervalList() { return m_intervalList; }
    // The mode the user chose in the list (its selection when none is pending), once.
    int TakeChosenMode();
    bool HasChosenMode() const { return m_chosen >= 0; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    static constexpr int kIntervalListWidth = 120;

private:
    CComboBox m_intervalList;
    int m_chosen = -1;
};

class CLoggingStatusBar : public CImageStatusBar {
public:
    BOOL CreateBar(CWnd* parent);
    // " - " in panes 0..5 without a header; else the header's texts, each followed by one
    // blank, the panes widened to them.
    void SetHeaderTexts(const CWaveHeadInfo* head);
    void SetHeaderIcons(const CWaveHeadInfo* head);
    // Loads the icon tables and the reference icon again.
    void ReloadIcons();
    void OnLButtonDblClk(UINT flags, CPoint pt) override;

    // The trigger-time text of pane 4: with the GPS switch text "1" the position follows
    // in parentheses.
    static CString TriggerPaneText(const CWaveHeadInfo& head);

private:
    const CIcon* m_referenceIcon = nullptr;
};
