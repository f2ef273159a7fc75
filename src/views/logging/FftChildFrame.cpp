#include "views/logging/FftChildFrame.h"

#include "platform/ui/CStatusBar.h"
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/Styles.h"
#include "views/logging/FftView.h"
#include "views/logging/LoggingIds.h"

IMPLEMENT_DYNCREATE(CFftChildFrame, CMDIChildWnd)

using namespace logging;

namespace {
// The rebar's band borders, as the logging frame's (the platform's rebar draws its own).
constexpr DWORD kBandBorders = 0x0400;
} // namespace

CFftChildFrame::CFftChildFrame() = default;
CFftChildFrame::~CFftChildFrame() = default;

CFftView* CFftChildFrame::GetFftView() const { return dynamic_cast<CFftView*>(GetActiveView()); }

int CFftChildFrame::OnCreate() {
    if (CMDIChildWnd::OnCreate() == -1)
        return -1;
    if (!m_toolBar.Create(this, AFX_IDW_TOOLBAR, IDR_FFT_TOOLBAR, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY))
        return -1;
    static const UINT kPanes[1] = {kFftPane};
    if (!m_statusBar.CreateBarEx(this, AFX_IDW_STATUS_BAR, SBT_TOOLTIPS, kPanes, 1))
        return -1;
    m_statusBar.LoadImages();
    // The pane's string is its width template, not a text to show (nothing updates the pane).
    m_statusBar.SetPaneText(0, "");
    if (!m_reBar.Create(this, kBandBorders, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP, AFX_IDW_REBAR))
        return -1;
    m_reBar.AddBar(&m_toolBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    return 0;
}
