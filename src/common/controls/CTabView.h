#pragma once
// CTabView: a window that is itself a row of tabs, the base of the logging view. Changes
// and clicks of its tabs arrive at the virtual hooks below; the base of the selection
// hook runs the view's update with hint 100. The tabs use the desktop's message font.
// User-interface thread only.
#include "platform/gdi/CFont.h"
#include "platform/ui/CTabCtrl.h"

class CTabView : public CTabCtrl {
public:
    // The update hint of a changed tab selection.
    static constexpr LPARAM kHintTabChanged = 100;

    CTabView();
    ~CTabView() override;

    // Creates the tab row (child, visible, bordered) with the minimum tab width 1.
    BOOL Create(CWnd* parent, const RECT& rect, UINT id);

    // The view's update; the derived view refreshes itself from its document here.
    virtual void OnUpdate(CWnd* sender, LPARAM hint, void* hintObject) {}

    virtual void OnTabSelChange();
    virtual void OnTabSelChanging() {}
    virtual void OnTabClick() {}
    virtual void OnTabRightClick() {}
    virtual void OnTabKeyDown(UINT virtualKey, UINT flags) {}

private:
    CFont m_font;
};
