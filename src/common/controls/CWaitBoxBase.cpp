#include "common/controls/CWaitBoxBase.h"

#include "platform/base/StringTable.h"
#include "platform/ui/CProgressCtrl.h"
#include "platform/ui/NestedLoop.h"
#include "platform/ui/ReportChannel.h"

namespace {
constexpr UINT IDS_PLEASE_WAIT = 27000;
} // namespace

CWaitBoxBase::CWaitBoxBase(UINT idd) : CDialog(idd) {}

CWaitBoxBase::~CWaitBoxBase() = default;

BOOL CWaitBoxBase::CreateBox(CWnd* parent) {
    if (IsWindow())
        return FALSE;
    // One box object serves every run: it is made for the window given now, never for the one
    // of its last showing, which may have gone since.
    m_pParentWnd = parent;
    m_owner.Disable(parent ? parent->GetTopLevelParent() : AfxGetMainWnd());
    m_cancelled = false;
    // The work pumps messages while the box shows: the windows it runs for (the parent, the
    // handlers beneath) may go meanwhile, and then it must stop as on Cancel.
    m_loop = std::make_unique<CNestedLoop>(parent);
    m_loop->SetEnd([this] { m_cancelled = true; });
    if (!CDialog::Create(GetTemplateId(), parent)) {
        ReleaseOwner();
        m_loop.reset();
        return FALSE;
    }
    return TRUE;
}

void CWaitBoxBase::ReleaseOwner() { m_owner.Release(); }

void CWaitBoxBase::CloseBox() {
    ReleaseOwner();
    if (IsWindow())
        DestroyWindow();
    m_loop.reset();
}

void CWaitBoxBase::OnDestroy() {
    ReleaseOwner();
    m_loop.reset();
    CDialog::OnDestroy();
}

BOOL CWaitBoxBase::OnInitDialog() {
    CDialog::OnInitDialog();
    AfxReportAsWorkBox(this);
    SetWindowText(LoadStringResource(IDS_PLEASE_WAIT));
    return TRUE;
}

void CWaitBoxBase::OnOK() {
    // Enter must not end a running operation.
}

void CWaitBoxBase::OnCancel() {
    m_cancelled = true;
}

bool CWaitBoxBase::TakeCancel() {
    const bool cancelled = m_cancelled || (m_loop && m_loop->Lost());
    m_cancelled = false;
    return cancelled;
}

bool CWaitBoxBase::IsLost() const { return m_loop && m_loop->Lost(); }

void CWaitBoxBase::PumpMessages() {
    AfxPumpMessages();
}

void CWaitBoxBase::BarSetup::SetRange(CProgressCtrl& bar, int newLower, int newUpper) {
    lower = newLower;
    upper = newUpper;
    if (bar.IsWindow())
        bar.SetRange32(lower, upper);
}

void CWaitBoxBase::BarSetup::SetStep(CProgressCtrl& bar, int newStep) {
    step = newStep;
    if (bar.IsWindow())
        bar.SetStep(step);
}

void CWaitBoxBase::BarSetup::Apply(CProgressCtrl& bar) const {
    bar.SetRange32(lower, upper);
    bar.SetStep(step);
    bar.SetPos(lower);
}
