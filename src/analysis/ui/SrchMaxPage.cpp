/*
 * Builds the MAX/MIN search page from three combos, whose selections are read back as a method
 * index, a channel key and a window length in samples. The channel key is the bare slot index for
 * analog channels and 0x10000 plus the slot for pulse channels. The combo indexes are read from
 * the "SrchDlg" profile section in OnInitDialog and written back in OnDestroy. m_bInitialised
 * makes the first channel fill take the stored index and later refills keep the current selection.
 */
#include "analysis/ui/SrchMaxPage.h"

#include "analysis/AnalysisView.h"
#include "analysis/FilterTable.h"
#include "analysis/ui/AnalysisUi.h"
#include "analysis/ui/SrchDlg.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Messages.h"

namespace {
constexpr const char* kSection = "SrchDlg";
constexpr UINT kMethodTexts[] = {15080, 15081, 15082, 15083, 15269};

// Uses the time-axis view's document first, then the XY view's, and returns null when neither view
// is active.
CLmtrDoc* ActiveDoc() {
    if (IAnalysisView* v = analysisui::ActiveWaveView())
        return v->GetAnalysisDocument();
    if (IXySearchView* x = analysisui::ActiveXyView())
        return x->GetAnalysisDocument();
    return nullptr;
}

// A stored index outside [0, count) falls back to 0; for example, a stored 7 with 5 methods gives
// 0.
int Stored(const char* key, int count) {
    const int v = static_cast<int>(GetProfileInt(kSection, key, 0));
    return v >= 0 && v < count ? v : 0;
}
} // namespace

CSrchMaxPage::CSrchMaxPage(CSrchDlg* dlg) : CPropertyPage(IDD), m_pDlg(dlg) {}

// With no window or no selection this gives method 0, so callers always get a usable index.
int CSrchMaxPage::GetMethod() const {
    const int m = m_method.IsWindow() ? m_method.GetCurSel() : -1;
    return m < 0 ? 0 : m;
}

// A missing selection gives 0, which is also the key of analog slot 0.
std::uint32_t CSrchMaxPage::GetChannelKey() const {
    const int i = m_channel.IsWindow() ? m_channel.GetCurSel() : -1;
    return i < 0 ? 0 : static_cast<std::uint32_t>(m_channel.GetItemData(i));
}

// Gives 0 without a document or a filter selection; otherwise the length comes from the filter
// index and the first header's samples per division.
std::int64_t CSrchMaxPage::GetWindowSamples() const {
    CLmtrDoc* doc = ActiveDoc();
    const int i = m_filter.IsWindow() ? m_filter.GetCurSel() : -1;
    if (!doc || i < 0)
        return 0;
    return analysis::FilterSamples(i, doc->GetHead(0).GetSamplesPerDiv());
}

BOOL CSrchMaxPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_method.SubclassDlgItem(IDC_METHOD, this);
    m_channel.SubclassDlgItem(IDC_CHANNEL, this);
    m_filter.SubclassDlgItem(IDC_FILTER, this);
    // Entries are added in the order of kMethodTexts, so the GetMethod index follows that array.
    for (UINT id : kMethodTexts) m_method.AddString(LoadStringResource(id));
    m_method.SetCurSel(Stored("MaxMethod", m_method.GetCount()));
    FillChannelList(static_cast<int>(GetProfileInt(kSection, "MaxCh", 0)));
    for (int i = 0; i < analysis::kFilterChoices; ++i) m_filter.AddString(analysis::FilterChoiceText(i));
    m_filter.SetCurSel(Stored("MaxFilter", m_filter.GetCount()));
    EnableFilter();
    // Set only after FillChannelList, so the first fill above uses the stored index instead of the
    // selection of an empty combo.
    m_bInitialised = true;
    return TRUE;
}

void CSrchMaxPage::OnDestroy() {
    WriteProfileInt(kSection, "MaxCh", m_channel.GetCurSel() < 0 ? 0 : m_channel.GetCurSel());
    WriteProfileInt(kSection, "MaxMethod", m_method.GetCurSel() < 0 ? 0 : m_method.GetCurSel());
    WriteProfileInt(kSection, "MaxFilter", m_filter.GetCurSel() < 0 ? 0 : m_filter.GetCurSel());
    // Cleared so that a later OnInitDialog fill takes the profile index again.
    m_bInitialised = false;
    CPropertyPage::OnDestroy();
}

void CSrchMaxPage::FillChannelList(int selection) {
    CLmtrDoc* doc = ActiveDoc();
    if (!doc || !m_channel.IsWindow())
        return;
    // Refills keep the index rather than the channel key; it is range-checked below against the
    // new list.
    if (m_bInitialised)
        selection = m_channel.GetCurSel();
    m_channel.ResetContent();
    const CWaveHeadInfo& h = doc->GetHead(0);
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
        if (h.m_AnalogCh[ch].m_bStored && h.m_AnalogCh[ch].m_bUsed2) {
            const int i = m_channel.AddString(h.m_AnalogCh[ch].m_strName);
            m_channel.SetItemData(i, static_cast<DWORD_PTR>(ch));
        }
    for (int ch = 0; ch < lm::header::kPulseSlots; ++ch)
        if (h.m_PulseCh[ch].m_bStored) {
            const int i = m_channel.AddString(h.m_PulseCh[ch].m_strName);
            // The 0x10000 offset keeps pulse keys apart from analog slot indexes.
            m_channel.SetItemData(i, static_cast<DWORD_PTR>(0x10000 + ch));
        }
    m_channel.SetCurSel(selection >= 0 && selection < m_channel.GetCount() ? selection : 0);
}

void CSrchMaxPage::EnableFilter() {
    const int m = GetMethod();
    // Only methods 2 to 4 take a filter, and only while a time-axis view is active; an XY view
    // alone leaves it disabled.
    const bool on = analysisui::ActiveWaveView() && m >= 2 && m <= 4;
    m_filter.EnableWindow(on);
    if (CWnd* w = GetDlgItem(IDC_FILTER_LABEL))
        w->EnableWindow(on);
}

void CSrchMaxPage::UpdateControls() {
    const bool on = analysisui::ActiveWaveView() != nullptr;
    for (int id : {IDC_METHOD, IDC_CHANNEL, IDC_METHOD_LABEL, IDC_CHANNEL_LABEL})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on);
    EnableFilter();
}

void CSrchMaxPage::SaveFocus() {
    CWnd* focus = CWnd::GetFocus();
    m_nFocusId = focus && IsChild(focus) ? focus->GetDlgCtrlID() : 0;
}

void CSrchMaxPage::RestoreFocus() {
    CWnd* w = m_nFocusId ? GetDlgItem(m_nFocusId) : nullptr;
    if (w && w->IsWindowVisible())
        w->SetFocus();
}

BOOL CSrchMaxPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A method change re-evaluates the filter and lets the dialog update its buttons; TRUE keeps
    // the base class from handling it.
    if (LOWORD(wParam) == IDC_METHOD && HIWORD(wParam) == CBN_SELCHANGE) {
        EnableFilter();
        if (m_pDlg)
            m_pDlg->UpdateButtons();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}
