/*
 * A dialog that lists a document's analog, pulse and logic-bit channels as checkable entries and
 * edits caller-owned flag arrays, one byte per channel. SetChannelFlags must supply the document
 * and the arrays before the dialog opens. OnInitDialog fills the list from the header and packs
 * each entry's kind (upper 16 bits) and channel (lower 16 bits) into its item data. FlagOf maps
 * that data back to a flag byte, which OnInitDialog uses to set the checks and OnOK uses to write
 * them back.
 */
#include "views/logging/ChSelectDlg.h"

#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/CDataExchange.h"
#include "views/logging/LoggingRowModel.h"

namespace {
// The per-kind channel limits, indexed by the kind number packed into item data.
constexpr int kLimits[3] = {logging::kAnalogChannels, logging::kLogicBits, logging::kPulseChannels};

// Name " oven " with name "T1" gives "T1:oven". A blank comment gives the name alone and leaves
// *anyComment unchanged.
CString EntryText(const CString& name, const CString& comment, bool* anyComment) {
    CString text = name;
    CString c = comment;
    c.Trim();
    if (!c.IsEmpty()) {
        text += ":";
        text += c;
        *anyComment = true;
    }
    return text;
}
} // namespace

CChSelectDlg::CChSelectDlg(CWnd* parent) : CDialog(IDD, parent) {}

bool CChSelectDlg::SetChannelFlags(const CLmtrDoc* doc, BYTE* analog, BYTE* pulse, BYTE* logic) {
    // If any pointer is null, the call returns false and the pointers from earlier calls stay in
    // place.
    if (!doc || !analog || !pulse || !logic)
        return false;
    m_doc = doc;
    m_analog = analog;
    m_pulse = pulse;
    m_logic = logic;
    return true;
}

void CChSelectDlg::SetPosition(int x, int y) {
    m_hasPosition = true;
    m_position = CPoint(x, y);
}

void CChSelectDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CH_LIST, m_list);
}

BYTE* CChSelectDlg::FlagOf(DWORD itemValue) const {
    const int ch = static_cast<int>(itemValue & 0xFFFF);
    const int kind = static_cast<int>(itemValue >> 16);
    // For example, 0x00010005 gives kind 1 and channel 5. A channel at or beyond its kind's limit
    // gets no flag.
    if (kind < 0 || kind > 2 || ch >= kLimits[kind])
        return nullptr;
    BYTE* array = kind == kKindAnalog ? m_analog : kind == kKindLogic ? m_logic : m_pulse;
    return array ? array + ch : nullptr;
}

BOOL CChSelectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_hasPosition)
        SetWindowPos(nullptr, m_position.x, m_position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (!m_doc)
        return TRUE;
    const CWaveHeadInfo& h = m_doc->GetHead();
    logging::CLoggingRowModel counts(m_doc);
    CRect client;
    m_list.GetClientRect(&client);
    // The list starts with four columns and widens to two if any entry has a comment.
    m_columnWidth = client.Width() / 4;
    m_list.SetColumnWidth(m_columnWidth);

    bool anyComment = false;
    auto add = [this](const CString& text, int kind, int ch) {
        // AddString returns a negative index on failure, so item data is set only for entries that
        // were added.
        const int i = m_list.AddString(text);
        if (i >= 0)
            m_list.SetItemData(i, static_cast<DWORD_PTR>((static_cast<DWORD>(kind) << 16) | static_cast<DWORD>(ch)));
    };
    for (int ch = 0; ch < counts.AnalogCount(); ++ch)
        if (logging::CLoggingRowModel::IsAnalogListed(h, ch))
            add(EntryText(h.AnalogCh(0, ch).m_strName, h.GetChannelComment(0, ch, false), &anyComment), kKindAnalog, ch);
    for (int ch = 0; ch < counts.PulseCount(); ++ch)
        if (logging::CLoggingRowModel::IsPulseUsed(h, ch))
            add(EntryText(h.PulseCh(0, ch).m_strName, h.GetPulseComment(0, ch), &anyComment), kKindPulse, ch);
    // Each logic channel holds 4 bits, so b = 9 is bit 1 of logic channel 2.
    for (int b = 0; b < counts.LogicBitCount(); ++b)
        if (logging::CLoggingRowModel::IsLogicBitUsed(h, b))
            add(EntryText(h.LogicCh(0, b / 4).m_Bits[b % 4].m_strBitName, h.GetLogicBitComment(0, b / 4, b % 4),
                          &anyComment),
                kKindLogic, b);
    if (anyComment) {
        m_columnWidth = client.Width() / 2;
        m_list.SetColumnWidth(m_columnWidth);
    }
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (const BYTE* flag = FlagOf(static_cast<DWORD>(m_list.GetItemData(i))))
            m_list.SetCheck(i, *flag ? 1 : 0);
    return TRUE;
}

void CChSelectDlg::OnOK() {
    // Only entries that resolve to a flag are written, as 1 or 0. All other bytes are left as they
    // were.
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (BYTE* flag = FlagOf(static_cast<DWORD>(m_list.GetItemData(i))))
            *flag = m_list.GetCheck(i) ? 1 : 0;
    CDialog::OnOK();
}
