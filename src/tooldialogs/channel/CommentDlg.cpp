/*
 * Edits the comments, units and scaling of the stored analog and pulse channels of unit 0, and the
 * comments of its logic bits, in tab pages of kRows rows. LoadChannelRecords copies the header
 * into three Record vectors and builds the page list. ShowRow and SaveRow move data between one
 * row's controls and its record, and edits set the record's changed flag. Apply saves the visible
 * page and writes only changed records back to the header. The views then follow the scaling
 * change through a snapshot taken before the writes, everything is redrawn, and the comment and
 * unit histories are saved. Switching pages always saves the current page before showing the next.
 */
#include "tooldialogs/channel/CommentDlg.h"

#include <algorithm>

#include "host/AppHost.h"
#include "common/controls/PathFunctions.h"
#include "document/LmtrDoc.h"
#include "document/ScalingSnapshot.h"
#include "document/ui/DocViewHints.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/Messages.h"
#include "views/base/WaveBaseView.h"

namespace {
constexpr int kSpinBases[6] = {CCommentDlg::IDC_EUV_SPIN, CCommentDlg::IDC_OFFSET_SPIN, CCommentDlg::IDC_VP1_SPIN,
                               CCommentDlg::IDC_VP2_SPIN, CCommentDlg::IDC_SP1_SPIN,    CCommentDlg::IDC_SP2_SPIN};
constexpr int kEditBases[6] = {CCommentDlg::IDC_EUV, CCommentDlg::IDC_OFFSET, CCommentDlg::IDC_VP1,
                               CCommentDlg::IDC_VP2, CCommentDlg::IDC_SP1,    CCommentDlg::IDC_SP2};
constexpr const char* kScalingTexts[3] = {"OFF", "RATIO", "POINT"};

CLmtrDoc* ActiveDoc() { return dynamic_cast<CLmtrDoc*>(GetAppHost().GetActiveViewDocument()); }
}  // namespace

// With no document given, the active view's document is used when it is a CLmtrDoc, and null
// otherwise. The record vectors are sized once here.
CCommentDlg::CCommentDlg(CLmtrDoc* doc, CWnd* parent)
    : CDialog(IDD, parent), m_pDoc(doc ? doc : ActiveDoc()), m_analog(kAnalogRecords), m_pulse(kPulseRecords),
      m_logic(kLogicRecords) {
    // Word lists are looked up in the user configuration folder first, then in the application
    // folder.
    m_wordListFolders = {CCommentManager::GetUserConfigDirectory(), GetAppDirectory()};
}

// m_spins holds field k of row r at k * kRows + r, with fields in kSpinBases order. A base that is
// not listed falls back to the first spin.
CValueSpin& CCommentDlg::Spin(int base, int r) {
    for (int k = 0; k < 6; ++k)
        if (kSpinBases[k] == base) return m_spins[static_cast<size_t>(k * kRows + r)];
    return m_spins[0];
}

BOOL CCommentDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int r = 0; r < kRows; ++r) {
        for (int k = 0; k < 6; ++k) {
            CValueSpin& s = m_spins[static_cast<size_t>(k * kRows + r)];
            // Control ids are consecutive per field: the spin of field k in row r is kSpinBases[k]
            // + r, and its edit is kEditBases[k] + r.
            s.SubclassDlgItem(kSpinBases[k] + r, this);
            if (!s.GetBuddy())
                s.SetBuddy(GetDlgItem(kEditBases[k] + r));
            // Gain and offset are limited to ±9.9999e9; the four point values allow ±9.9999e29.
            const double lim = k < 2 ? 9.9999e9 : 9.9999e29;
            s.SetRange(-lim, lim);
            s.SetDigits(29);
            s.SetFormat(CValueSpin::FormatExponent);
        }
        m_comments[static_cast<size_t>(r)].SubclassDlgItem(IDC_COMMENT + r, this);
        m_units[static_cast<size_t>(r)].SubclassDlgItem(IDC_UNIT + r, this);
        // The list order OFF, RATIO, POINT matches Record::scaling values 0, 1 and 2.
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_SCALING + r)))
            for (const char* t : kScalingTexts) combo->AddString(t);
        if (m_pDoc) {
            // The length limits come from the header and are at least 1.
            m_comments[static_cast<size_t>(r)].SetLimitText(static_cast<UINT>(std::max(1, m_pDoc->GetHead(0).GetMaxChCommentLen())));
            m_units[static_cast<size_t>(r)].SetLimitText(static_cast<UINT>(std::max(1, m_pDoc->GetHead(0).GetMaxUnitLen())));
        }
    }
    LoadChannelRecords();
    auto* tab = static_cast<CTabCtrl*>(GetDlgItem(IDC_TAB));
    // Each tab's parameter packs the page's first channel into the high 16 bits and its kind into
    // the low bits.
    for (size_t i = 0; tab && i < m_pages.size(); ++i)
        tab->InsertItem(TCIF_TEXT | TCIF_PARAM, static_cast<int>(i), m_pages[i].title, -1,
                        static_cast<LPARAM>((m_pages[i].first << 16) | m_pages[i].kind));
    if (tab && !m_pages.empty())
        tab->SetCurSel(0);
    // Does nothing when there are no pages, so an empty document leaves the rows as the template
    // has them.
    ShowPage(0);
    SetApply(false);
    m_commentMgr.Load(CCommentManager::kComment, "History", "Comment", m_wordListFolders, "Comment.txt");
    m_unitMgr.Load(CCommentManager::kUnit, "History", "Eu", m_wordListFolders, "Unit.txt");
    for (int r = 0; r < kRows; ++r) {
        // The edits keep pointers into the managers' lists, which live as long as the dialog.
        m_comments[static_cast<size_t>(r)].SetLists(&m_commentMgr.History(), &m_commentMgr.GroupNames(),
                                                    &m_commentMgr.Fixed(), false);
        m_units[static_cast<size_t>(r)].SetLists(&m_unitMgr.History(), &m_unitMgr.GroupNames(), &m_unitMgr.Fixed(),
                                                 true);
    }
    return TRUE;
}

// --- records --------------------------------------------------------------------------------

void CCommentDlg::LoadChannelRecords() {
    m_pages.clear();
    // Without a document there are no pages, and every row stays empty.
    if (!m_pDoc)
        return;
    const CWaveHeadInfo& h = m_pDoc->GetHead(0);
    const int code = h.GetDataFormatCode();
    for (int c = 0; c < kAnalogRecords; ++c) {
        // Only stored channels become records in use; the others keep their default values and are
        // never shown or written.
        if (!h.GetStoredFlag(0, c))
            continue;
        const AnalogChannelRecord& a = h.m_AnalogCh[c];
        Record& r = m_analog[static_cast<size_t>(c)];
        r.inUse = 1;
        r.comment = h.GetChannelComment(0, c, false);
        // Scaling off gives 0. Scaling on gives 2 when the header's scaling kind is 1, and 1
        // otherwise.
        r.scaling = h.GetScalingMode(0, c) == 0 ? 0 : a.m_nScalingKind == 1 ? 2 : 1;
        r.unit = a.m_strScalingUnit;
        r.euv = a.m_dScalingGain, r.offset = a.m_dScalingOffset;
        r.vp1 = a.m_dScalingX1, r.vp2 = a.m_dScalingX2, r.sp1 = a.m_dScalingY1, r.sp2 = a.m_dScalingY2;
        const DWORD type = a.m_nChType;
        // Four combinations of the data format code and the channel type give restriction values 1
        // to 4; all others give 0. ShowRow uses the value to limit scaling and comment editing.
        r.restriction = code == 9 && type == 2 ? 1 : code == 11 && type == 2 ? 2 : code == 14 && (type == 4 || type == 5) ? 3
                        : code == 14 && type == 3 ? 4 : 0;
    }
    for (int c = 0; c < kPulseRecords; ++c) {
        if (!h.GetPulseStoredFlag(0, c))
            continue;
        const PulseChannelRecord& p = h.m_PulseCh[c];
        Record& r = m_pulse[static_cast<size_t>(c)];
        r.inUse = 1;
        r.comment = h.GetPulseComment(0, c);
        r.scaling = h.GetPulseScalingMode(0, c) == 0 ? 0 : p.m_bTwoPoint0 ? 2 : 1;
        r.unit = p.m_strScalingUnit;
        r.euv = p.m_dScalingGain, r.offset = p.m_dScalingOffset;
        r.vp1 = p.m_dScalingX1, r.vp2 = p.m_dScalingX2, r.sp1 = p.m_dScalingY1, r.sp2 = p.m_dScalingY2;
    }
    for (int b = 0; b < kLogicRecords; ++b) {
        // Logic records are numbered unit * 4 + bit, so record b is bit b % 4 of unit b / 4.
        if (!h.GetLogicStoredFlag(0, b / 4, b % 4))
            continue;
        Record& r = m_logic[static_cast<size_t>(b)];
        r.inUse = 1;
        r.comment = h.GetLogicBitComment(0, b / 4, b % 4);
    }
    // Pages of eight: analog, pulse, logic (two units of four bits).
    auto anyInUse = [](const std::vector<Record>& v, int first) {
        for (int i = first; i < first + kRows && i < static_cast<int>(v.size()); ++i)
            if (v[static_cast<size_t>(i)].inUse) return true;
        return false;
    };
    int lastAnalog = 0, lastPulse = 0;
    for (int c = 0; c < kAnalogRecords; ++c) if (m_analog[static_cast<size_t>(c)].inUse) lastAnalog = c;
    for (int c = 0; c < kPulseRecords; ++c) if (m_pulse[static_cast<size_t>(c)].inUse) lastPulse = c;
    CString title;
    for (int first = 0; first < kAnalogRecords; first += kRows)
        if (anyInUse(m_analog, first)) {
            // The title runs from the page's first channel to the lower of its last row and the
            // last channel in use. With eight rows and analog channels 0..4 in use, the single
            // page is titled from channel 0's name to channel 4's.
            const int last = std::min(first + kRows - 1, lastAnalog);
            title.Format("%s - %s", h.GetChannelName(0, first, 0).GetString(), h.GetChannelName(0, last, 0).GetString());
            m_pages.push_back({kPageAnalog, first, title});
        }
    for (int first = 0; first < kPulseRecords; first += kRows)
        if (anyInUse(m_pulse, first)) {
            const int last = std::min(first + kRows - 1, lastPulse);
            title.Format("%s - %s", h.GetPulseChannelName(0, first, 0).GetString(),
                         h.GetPulseChannelName(0, last, 0).GetString());
            m_pages.push_back({kPagePulse, first, title});
        }
    for (int first = 0; first < kLogicRecords; first += kRows) {
        // A logic page of eight rows covers two four-bit units: first 8 gives units 2 and 3.
        const int u0 = first / 4, u1 = u0 + 1;
        auto unitPresent = [&](int u) {
            // With data format code 14, units 2 and 3 count as absent, whatever bits are stored.
            if (code == 14 && (u == 2 || u == 3)) return false;
            for (int b = 0; b < 4; ++b) if (m_logic[static_cast<size_t>(u * 4 + b)].inUse) return true;
            return false;
        };
        if (!unitPresent(u0) && !unitPresent(u1))
            continue;
        const CString n0 = h.GetLogicChannelName(0, u0, 0), n1 = h.GetLogicChannelName(0, u1, 0);
        if (n0 != n1)
            title.Format("%s - %s", n0.GetString(), n1.GetString());
        else
            title.Format("%s %d - %d", n0.GetString(), first % 16 + 1, (first + 7) % 16 + 1);
        m_pages.push_back({kPageLogic, first, title});
    }
}

int CCommentDlg::RowChannel(int r) const {
    if (m_nPage < 0 || m_nPage >= static_cast<int>(m_pages.size())) return -1;
    // Without a valid current page, every row maps to -1.
    return m_pages[static_cast<size_t>(m_nPage)].first + r;
}

CCommentDlg::Record* CCommentDlg::RowRecord(int r) {
    const int ch = RowChannel(r);
    if (ch < 0) return nullptr;
    std::vector<Record>& v = m_pages[static_cast<size_t>(m_nPage)].kind == kPageAnalog ? m_analog
                             : m_pages[static_cast<size_t>(m_nPage)].kind == kPagePulse ? m_pulse : m_logic;
    // A row past the end of its vector has no record; RowRecord returns null.
    return ch < static_cast<int>(v.size()) ? &v[static_cast<size_t>(ch)] : nullptr;
}

int CCommentDlg::RowOf(int id) const {
    // Folds any row control id between the comment block and the last point block into its row.
    // This holds only while every block's base is a multiple of kRows away from IDC_COMMENT. Reset
    // buttons lie outside that range and are mapped on their own.
    if (id >= IDC_COMMENT && id < IDC_SP2 + kRows) return (id - IDC_COMMENT) % kRows;
    if (id >= IDC_RESET && id < IDC_RESET + kRows) return id - IDC_RESET;
    return -1;
}

void CCommentDlg::WriteSpins(int r, const Record& rec) {
    // The six values are in kSpinBases order.
    const double v[6] = {rec.euv, rec.offset, rec.vp1, rec.vp2, rec.sp1, rec.sp2};
    for (int k = 0; k < 6; ++k) m_spins[static_cast<size_t>(k * kRows + r)].SetValue(v[k], false);
}

// --- rows -----------------------------------------------------------------------------------

void CCommentDlg::ShowRow(int r) {
    if (!m_pDoc || m_pages.empty())
        return;
    // m_bLoading stops OnEditChanged from marking the row as changed while the controls are filled
    // here.
    m_bLoading = true;
    const CWaveHeadInfo& h = m_pDoc->GetHead(0);
    const int kind = m_pages[static_cast<size_t>(m_nPage)].kind;
    const int ch = RowChannel(r);
    Record* rec = RowRecord(r);
    const size_t i = static_cast<size_t>(r);
    // Every permission starts off. A row without a record in use therefore shows a blank record,
    // and all its editing stays disabled.
    m_scalingAllowed[i] = m_commentEditable[i] = m_unitEditable[i] = false;
    CString label;
    Record blank;
    const Record& shown = rec && rec->inUse ? *rec : blank;
    if (rec && rec->inUse) {
        if (kind == kPageAnalog) {
            label = h.GetChannelName(0, ch, 0);
            // Analog channels below 256 always allow scaling and unit editing, and allow comment
            // editing unless the restriction is 3. Higher channels allow scaling only for
            // restriction 4 and comment editing unless the restriction is 2.
            if (ch < 256) {
                m_scalingAllowed[i] = true;
                m_commentEditable[i] = rec->restriction != 3;
                m_unitEditable[i] = true;
            } else {
                m_scalingAllowed[i] = rec->restriction == 4;
                m_commentEditable[i] = rec->restriction != 2;
                m_unitEditable[i] = true;
            }
        } else if (kind == kPagePulse) {
            label = h.GetPulseChannelName(0, ch, 0);
            m_scalingAllowed[i] = m_commentEditable[i] = m_unitEditable[i] = true;
        } else {
            label = h.GetLogicBitName(0, ch / 4, ch % 4, 0);
            // Logic rows edit only comments, and not for units 4 and up under data format code 14.
            m_commentEditable[i] = !(h.GetDataFormatCode() == 14 && ch / 4 >= 4);
        }
    }
    // Each row has five label ids starting at IDC_LABEL + 5 * r: the row's label, then four labels
    // for the point fields.
    SetDlgItemText(IDC_LABEL + 5 * r, label);
    m_comments[i].SetWindowText(shown.comment);
    m_units[i].SetWindowText(kind == kPageLogic ? CString() : shown.unit);
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_SCALING + r)))
        combo->SetCurSel(kind == kPageLogic ? 0 : std::clamp(shown.scaling, 0, 2));
    WriteSpins(r, shown);
    // The history flags are cleared, so only edits typed after this point are added to the history
    // on kill focus.
    m_modified[i] = m_modified[kRows + i] = false;
    m_bLoading = false;
    // Enabling runs after loading, so it reads the scaling the combo shows now.
    EnableRow(r);
}

void CCommentDlg::EnableRow(int r) {
    const size_t i = static_cast<size_t>(r);
    const bool analogOrPulse = !m_pages.empty() && m_pages[static_cast<size_t>(m_nPage)].kind != kPageLogic;
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_SCALING + r));
    // The scaling state is read from the combo rather than the record, so a choice not yet saved
    // takes effect at once.
    const int scaling = combo ? combo->GetCurSel() : 0;
    const bool any = m_scalingAllowed[i] || m_commentEditable[i];
    const bool scaled = m_scalingAllowed[i] && (scaling == 1 || scaling == 2);
    auto enable = [this](int id, bool on) {
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
    };
    enable(IDC_LABEL + 5 * r, any);
    // The scaling combo works only on analog and pulse pages, for rows that allow scaling. The
    // unit and Reset need RATIO or POINT to be chosen.
    enable(IDC_SCALING + r, analogOrPulse && m_scalingAllowed[i]);
    enable(IDC_COMMENT + r, m_commentEditable[i]);
    enable(IDC_UNIT + r, scaled && m_unitEditable[i]);
    enable(IDC_RESET + r, scaled);
    const bool ratio = m_scalingAllowed[i] && scaling == 1, point = m_scalingAllowed[i] && scaling == 2;
    for (int k = 0; k < 6; ++k) {
        // RATIO enables gain and offset (fields 0 and 1); POINT enables the four point fields.
        const bool on = k < 2 ? ratio : point;
        enable(kEditBases[k] + r, on);
        enable(kSpinBases[k] + r, on);
        CValueSpin& s = m_spins[static_cast<size_t>(k * kRows + r)];
        // Spins of rows without scaling are marked invalid. A spin that was invalid is refreshed
        // as soon as its row allows scaling again.
        if (!m_scalingAllowed[i])
            s.SetInvalid();
        else if (s.IsInvalid())
            s.Refresh();
    }
    for (int k = 1; k <= 4; ++k) enable(IDC_LABEL + 5 * r + k, point);
}

void CCommentDlg::SaveRow(int r) {
    Record* rec = RowRecord(r);
    if (!rec || !rec->inUse)
        return;
    const size_t i = static_cast<size_t>(r);
    rec->comment = m_comments[i].GetWindowText();
    // Logic records keep only their comment.
    if (m_pages[static_cast<size_t>(m_nPage)].kind == kPageLogic)
        return;
    rec->unit = m_units[i].GetWindowText();
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_SCALING + r)))
        rec->scaling = std::clamp(combo->GetCurSel(), 0, 2);
    // Rows that do not allow scaling keep the values loaded from the header, whatever their spins
    // show.
    if (!m_scalingAllowed[i])
        return;
    double* v[6] = {&rec->euv, &rec->offset, &rec->vp1, &rec->vp2, &rec->sp1, &rec->sp2};
    for (int k = 0; k < 6; ++k) *v[k] = m_spins[static_cast<size_t>(k * kRows + r)].ReadBuddyText();
}

void CCommentDlg::ShowPage(int page) {
    if (page < 0 || page >= static_cast<int>(m_pages.size()))
        return;
    m_nPage = page;
    for (int r = 0; r < kRows; ++r) ShowRow(r);
}

void CCommentDlg::SavePage() {
    for (int r = 0; r < kRows; ++r) SaveRow(r);
}

void CCommentDlg::SelectPage(int page) {
    if (page < 0 || page >= static_cast<int>(m_pages.size()))
        return;
    // The current page is saved before the switch, so its edits reach the records.
    SavePage();
    if (auto* tab = static_cast<CTabCtrl*>(GetDlgItem(IDC_TAB)))
        tab->SetCurSel(page);
    ShowPage(page);
}

void CCommentDlg::SetApply(bool on) {
    m_bApply = on;
    if (CWnd* w = GetDlgItem(IDC_APPLY))
        w->EnableWindow(on);
}

// --- editing --------------------------------------------------------------------------------

void CCommentDlg::OnEditChanged(int id) {
    // Programmatic writes during loading or reset do not mark anything changed.
    if (m_bLoading)
        return;
    const int r = RowOf(id);
    if (r < 0)
        return;
    // The row that owns the changed control, wherever the focus is.
    if (Record* rec = RowRecord(r)) rec->changed = 1;
    // Comment and unit changes set separate flags, at r and kRows + r. Kill focus then adds the
    // new text to the matching history.
    if (id >= IDC_COMMENT && id < IDC_COMMENT + kRows) m_modified[static_cast<size_t>(r)] = true;
    if (id >= IDC_UNIT && id < IDC_UNIT + kRows) m_modified[static_cast<size_t>(kRows + r)] = true;
    SetApply(true);
}

void CCommentDlg::UpdatePoints(int r, bool fromRatio) {
    CValueSpin &euv = Spin(IDC_EUV_SPIN, r), &off = Spin(IDC_OFFSET_SPIN, r), &vp1 = Spin(IDC_VP1_SPIN, r),
               &vp2 = Spin(IDC_VP2_SPIN, r), &sp1 = Spin(IDC_SP1_SPIN, r), &sp2 = Spin(IDC_SP2_SPIN, r);
    const double g = euv.ReadBuddyText(), o = off.ReadBuddyText(), x1 = vp1.ReadBuddyText(), x2 = vp2.ReadBuddyText();
    if (fromRatio) {
        // From ratio: each point's scaled value is gain * x + offset. Gain 2 and offset 1 with x
        // values 0.5 and -0.5 give 2 and 0.
        sp1.SetValue(g * x1 + o, false);
        sp2.SetValue(g * x2 + o, false);
        return;
    }
    const double y1 = sp1.ReadBuddyText(), y2 = sp2.ReadBuddyText();
    // From points: gain is (y2 - y1) / (x2 - x1) and offset is (x2*y1 - x1*y2) / (x2 - x1). The
    // points (0.5, 2) and (-0.5, 0) give d = -1, gain 2 and offset 1. Equal x values give gain and
    // offset 0.
    const double d = x2 - x1;
    euv.SetValue(d == 0 ? 0.0 : (y2 - y1) / d, false);
    off.SetValue(d == 0 ? 0.0 : (x2 * y1 - x1 * y2) / d, false);
}

void CCommentDlg::OnEditKillFocus(int id) {
    const int r = RowOf(id);
    if (r < 0)
        return;
    const size_t i = static_cast<size_t>(r);
    // Leaving gain or offset recomputes the points. Leaving any point field recomputes gain and
    // offset, so both forms stay consistent.
    if (id == IDC_EUV + r || id == IDC_OFFSET + r) {
        UpdatePoints(r, true);
    } else if (id >= IDC_VP1 && id < IDC_SP2 + kRows) {
        UpdatePoints(r, false);
    } else if (id == IDC_COMMENT + r && m_modified[i]) {
        m_modified[i] = false;
        // Each new comment or unit text is added to history once, when its edit loses focus after
        // a change.
        m_commentMgr.AddHistory(m_comments[i].GetWindowText());
    } else if (id == IDC_UNIT + r && m_modified[kRows + i]) {
        m_modified[kRows + i] = false;
        m_unitMgr.AddHistory(m_units[i].GetWindowText());
    }
}

void CCommentDlg::OnRowReset(int r) {
    Record* rec = RowRecord(r);
    if (!rec || !rec->inUse || !m_pDoc || m_pages[static_cast<size_t>(m_nPage)].kind == kPageLogic)
        return;
    CWaveHeadInfo& h = m_pDoc->GetHead(0);
    const int ch = RowChannel(r);
    // The reset values are consistent with each other: gain 1 and offset 0 map 0.5 to 0.5 and -0.5
    // to -0.5.
    Spin(IDC_EUV_SPIN, r).SetValue(1, false);
    Spin(IDC_OFFSET_SPIN, r).SetValue(0, false);
    Spin(IDC_VP1_SPIN, r).SetValue(0.5, false);
    Spin(IDC_VP2_SPIN, r).SetValue(-0.5, false);
    Spin(IDC_SP1_SPIN, r).SetValue(0.5, false);
    Spin(IDC_SP2_SPIN, r).SetValue(-0.5, false);
    // The channel's own unit: the one the header gives with scaling off.
    CString unit;
    if (m_pages[static_cast<size_t>(m_nPage)].kind == kPagePulse) {
        const DWORD mode = h.GetPulseScalingMode(0, ch);
        // The header's scaling mode is switched off only long enough to read the unit without
        // scaling, then restored.
        h.SetPulseScalingMode(0, ch, 0);
        unit = h.GetPulseUnit(0, ch);
        h.SetPulseScalingMode(0, ch, mode);
    } else {
        const DWORD mode = h.GetScalingMode(0, ch);
        h.SetScalingMode(0, ch, 0);
        unit = h.GetChannelUnit(0, ch);
        h.SetScalingMode(0, ch, mode);
    }
    // The unit text is written with loading set, so it does not count as a typed change for
    // history. The record is marked changed explicitly instead.
    m_bLoading = true;
    m_units[static_cast<size_t>(r)].SetWindowText(unit);
    m_bLoading = false;
    rec->changed = 1;
    SetApply(true);
}

// --- applying -------------------------------------------------------------------------------

void CCommentDlg::ApplyToDocument() {
    if (!m_pDoc)
        return;
    CWaveHeadInfo& h = m_pDoc->GetHead(0);
    // The views' display ranges stand in the scaling of before; they follow it below.
    const CScalingSnapshot before(h);
    for (int c = 0; c < kAnalogRecords; ++c) {
        const Record& r = m_analog[static_cast<size_t>(c)];
        // Only channels that are still stored, in use and changed are written.
        if (!h.GetStoredFlag(0, c) || !r.inUse || !r.changed)
            continue;
        h.SetChannelComment(0, c, r.comment);
        if (r.scaling == 0) {
            h.SetScalingMode(0, c, 0);
        } else {
            // Turning scaling on sets mode 1 only when it was off, so a nonzero mode already set
            // is kept. The scaling kind then follows RATIO or POINT.
            if (h.GetScalingMode(0, c) == 0)
                h.SetScalingMode(0, c, 1);
            h.m_AnalogCh[c].m_nScalingKind = r.scaling == 2 ? 1 : 0;
        }
        // Unit, gain, offset and points are written even when scaling is off.
        h.SetChannelUnitText(0, c, r.unit);
        h.SetScalingGain(0, c, r.euv);
        h.SetScalingOffset(0, c, r.offset);
        h.SetScalingX1(0, c, r.vp1);
        h.SetScalingX2(0, c, r.vp2);
        h.SetScalingY1(0, c, r.sp1);
        h.SetScalingY2(0, c, r.sp2);
    }
    for (int c = 0; c < kPulseRecords; ++c) {
        const Record& r = m_pulse[static_cast<size_t>(c)];
        if (!h.GetPulseStoredFlag(0, c) || !r.inUse || !r.changed)
            continue;
        h.SetPulseComment(0, c, r.comment);
        if (r.scaling == 0) {
            h.SetPulseScalingMode(0, c, 0);
        } else {
            if (h.GetPulseScalingMode(0, c) == 0)
                h.SetPulseScalingMode(0, c, 1);
            h.m_PulseCh[c].m_bTwoPoint0 = r.scaling == 2 ? 1 : 0;
        }
        h.SetPulseUnitText(0, c, r.unit);
        h.SetPulseScalingGain(0, c, r.euv);
        h.SetPulseScalingOffset(0, c, r.offset);
        h.SetPulseScalingX1(0, c, r.vp1);
        h.SetPulseScalingX2(0, c, r.vp2);
        h.SetPulseScalingY1(0, c, r.sp1);
        h.SetPulseScalingY2(0, c, r.sp2);
    }
    for (int b = 0; b < kLogicRecords; ++b) {
        const Record& r = m_logic[static_cast<size_t>(b)];
        // Logic bits get only their comment.
        if (r.inUse && r.changed)
            h.SetLogicBitComment(0, b / 4, b % 4, r.comment);
    }
    // Every view of the document that is a CWaveBaseView follows the change before the redraw.
    for (POSITION pos = m_pDoc->GetFirstViewPosition(); pos;)
        if (auto* v = dynamic_cast<CWaveBaseView*>(m_pDoc->GetNextView(pos)))
            v->FollowScalingChange(before);
    m_pDoc->UpdateAllViews(nullptr, kHintRedrawAll);
    UpdateToolDialogs(kToolUpdateAll);
}

void CCommentDlg::Apply() {
    // The visible page is saved first, so values on screen are applied too.
    SavePage();
    ApplyToDocument();
    // Changed flags are cleared only after the header write, so the next Apply writes only later
    // edits.
    for (Record& r : m_analog) r.changed = 0;
    for (Record& r : m_pulse) r.changed = 0;
    for (Record& r : m_logic) r.changed = 0;
    SetApply(false);
    if (CWnd* ok = GetDlgItem(IDOK))
        GotoDlgCtrl(ok);
    // Histories are written only here, so Cancel keeps them unsaved.
    m_commentMgr.SaveHistory();
    m_unitMgr.SaveHistory();
}

void CCommentDlg::OnOK() {
    Apply();
    EndDialog(IDOK);
}

// Closes without writing the records or saving the histories.
void CCommentDlg::OnCancel() { EndDialog(IDCANCEL); }

// --- messages -------------------------------------------------------------------------------

BOOL CCommentDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_APPLY && code == BN_CLICKED) {
        Apply();
        return TRUE;
    }
    if (id >= IDC_RESET && id < IDC_RESET + kRows && code == BN_CLICKED) {
        OnRowReset(id - IDC_RESET);
        return TRUE;
    }
    if (id >= IDC_SCALING && id < IDC_SCALING + kRows && code == CBN_SELCHANGE) {
        // A new scaling choice first re-enables the row's controls, then marks the record as
        // changed.
        EnableRow(id - IDC_SCALING);
        if (Record* rec = RowRecord(id - IDC_SCALING)) rec->changed = 1;
        SetApply(true);
        return TRUE;
    }
    // The scaling combo ids lie inside the edit range, so they are excluded before edit
    // notifications are routed.
    if (id >= IDC_COMMENT && id < IDC_SP2 + kRows && !(id >= IDC_SCALING && id < IDC_SCALING + kRows)) {
        if (code == EN_CHANGE) {
            OnEditChanged(id);
            return TRUE;
        }
        if (code == EN_KILLFOCUS) {
            OnEditKillFocus(id);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CCommentDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && static_cast<int>(hdr->idFrom) == IDC_TAB) {
        if (hdr->code == TCN_SELCHANGING) {
            // Focus moves to OK before saving, so a focused edit's kill-focus handling, its
            // history entry or point recomputation, runs first. A result of 0 allows the change.
            if (CWnd* ok = GetDlgItem(IDOK)) GotoDlgCtrl(ok);
            SavePage();
            if (result) *result = 0;
            return TRUE;
        }
        if (hdr->code == TCN_SELCHANGE) {
            auto* tab = static_cast<CTabCtrl*>(GetDlgItem(IDC_TAB));
            // The page was already saved in the SELCHANGING step, so only the new page is shown.
            ShowPage(tab ? tab->GetCurSel() : 0);
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CCommentDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg && pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && !m_pages.empty()) {
            const int n = static_cast<int>(m_pages.size());
            // Ctrl+Tab steps forward and Ctrl+Shift+Tab backward through the pages, wrapping
            // around: with 3 pages, backward from page 0 gives (0 + 2) % 3 = 2.
            const int step = GetKeyState(VK_SHIFT) < 0 ? n - 1 : 1;
            SelectPage((m_nPage + step) % n);
            return TRUE;
        }
        // Enter does not close the dialog.
        if (pMsg->wParam == VK_RETURN)
            return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}
