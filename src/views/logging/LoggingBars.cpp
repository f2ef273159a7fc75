#include "views/logging/LoggingBars.h"

#include <QToolBar>
#include <QWidget>

#include "common/controls/WindowFunctions.h"
#include "document/GpsExport.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CView.h"
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"
#include "views/logging/LoggingIds.h"

using namespace logging;

namespace {
// The pane icons by data-format code: only these codes have family and function icons.
bool HasFamilyIcons(int code) {
    switch (code) {
    case 0: case 1: case 2: case 3: case 8: case 9: case 11: case 13: case 14: case 15: return true;
    default: return false;
    }
}
constexpr int kIntervalButton = 2;
} // namespace

// --- tool bar ---------------------------------------------------------------------------------

BOOL CLoggingToolBar::CreateBar(CWnd* parent) {
    if (!Create(parent, AFX_IDW_TOOLBAR, IDR_LOGGING_TOOLBAR, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY))
        return FALSE;
    // The list takes the place of button 2 (a placeholder in the resource).
    auto* bar = qobject_cast<QToolBar*>(GetWidget());
    QAction* slot = bar && bar->actions().size() > kIntervalButton ? bar->actions().at(kIntervalButton) : nullptr;
    if (!slot)
        return FALSE;
    CRect r(0, 0, kIntervalListWidth, 320);
    if (!m_intervalList.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, r, this, ID_INTERVAL_LIST))
        return FALSE;
    QWidget* list = m_intervalList.GetWidget();
    list->setFixedWidth(kIntervalListWidth);
    // The list's action keeps the placeholder's command id, so that the bar's update pass
    // asks the view about 15026 and keeps the list enabled.
    QAction* listAction = bar->insertWidget(slot, list);
    for (const QByteArray& name : slot->dynamicPropertyNames())
        listAction->setProperty(name.constData(), slot->property(name.constData()));
    bar->removeAction(slot);
    return TRUE;
}

int CLoggingToolBar::TakeChosenMode() {
    const int chosen = m_chosen >= 0 ? m_chosen : m_intervalList.GetCurSel();
    m_chosen = -1;
    return chosen;
}

void CLoggingToolBar::SetModeLabels(const std::vector<CString>& labels) {
    m_intervalList.ResetContent();
    for (const CString& text : labels)
        m_intervalList.AddString(text);
}

BOOL CLoggingToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == ID_INTERVAL_LIST && HIWORD(wParam) == CBN_SELCHANGE) {
        // Kept until the view takes it: the bar's idle update would select the old mode
        // again before the posted command arrives.
        m_chosen = m_intervalList.GetCurSel();
        // The bar's own frame hands it to its logging view (the main window's routing
        // reaches the same view, but only while the frame is the active child).
        if (CFrameWnd* frame = GetParentFrameOf(this))
            frame->PostMessage(WM_COMMAND, MAKEWPARAM(ID_INTERVAL_LIST, 0), 0);
        return TRUE;
    }
    return CToolBarEx::OnCommand(wParam, lParam);
}

// --- status bar -------------------------------------------------------------------------------

BOOL CLoggingStatusBar::CreateBar(CWnd* parent) {
    if (!CreateBarEx(parent, AFX_IDW_STATUS_BAR, SBT_TOOLTIPS, kLoggingPanes, 7))
        return FALSE;
    ReloadIcons();
    return TRUE;
}

void CLoggingStatusBar::ReloadIcons() {
    LoadImages();
    m_referenceIcon = LoadSmallIcon(IDI_REFERENCE_PANE);
}

CString CLoggingStatusBar::TriggerPaneText(const CWaveHeadInfo& head) {
    CString text = head.GetTriggerTimeText(true, true, false) + " ";
    if (head.GetFixedFieldText(true) == "1")
        text += "(" + FormatGpsPosition(head) + ") ";
    return text;
}

void CLoggingStatusBar::SetHeaderTexts(const CWaveHeadInfo* head) {
    if (!head) {
        for (int pane = 0; pane < 6; ++pane)
            SetPaneText(pane, " - ");
        return;
    }
    SetPaneTextFit(0, head->GetModelName(true) + " ", true);
    SetPaneTextFit(1, head->GetFunctionText(false) + " ", true);
    SetPaneTextFit(2, head->GetTimePerDivText() + " ", true);
    SetPaneTextFit(4, TriggerPaneText(*head), true);
    SetPaneTextFit(5, head->GetPreTriggerText() + " ", true);
    SetPaneTextFit(3, head->GetShotText(true, true, false) + " ", true);
}

void CLoggingStatusBar::SetHeaderIcons(const CWaveHeadInfo* head) {
    if (!head)
        return;
    const bool own = HasFamilyIcons(head->GetDataFormatCode());
    const int family = own ? head->GetModelFamily() : 0;
    const int function = own ? head->GetFunctionCode() : 0;
    auto pick = [](const auto& table, int i) { return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<size_t>(i)] : nullptr; };
    SetPaneIcon(0, pick(m_paneIcons, family));
    SetPaneIcon(1, pick(m_extraIcons, function));
    SetPaneIcon(2, m_singleIcons[0]);
    SetPaneIcon(3, m_singleIcons[1]);
    SetPaneIcon(4, m_singleIcons[2]);
    SetPaneIcon(5, head->GetFunctionCode() == 1 ? m_singleIcons[4] : m_singleIcons[3]);
    SetPaneIcon(6, m_referenceIcon);
}

void CLoggingStatusBar::OnLButtonDblClk(UINT flags, CPoint pt) {
    if (PaneFromPoint(pt.x, pt.y) == kTriggerPane) {
        // "Display GPS position information", handled by the document.
        if (CWnd* owner = GetParent())
            owner->PostMessage(WM_COMMAND, MAKEWPARAM(ID_GPS_POSITION, 0), 0);
    }
    CImageStatusBar::OnLButtonDblClk(flags, pt);
}
