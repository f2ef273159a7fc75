/*
 * The cursor readout tool window shows, for the view the cursor tool targets, the positions of
 * time cursors A and B, their B−A span and the search mark, plus a list with one row per shown
 * analog, pulse or logic channel giving its reading at each of those positions.
 * UpdateFromActiveView picks the view and rebuilds the rows when the view changed, was cleared or
 * a rebuild is forced; Refresh then writes the position fields and the cells, touching only texts
 * that changed. Spin buttons, typed positions and menu commands move the view's cursors through
 * SetCursorPos, which refreshes. Options, column widths and font come from the profile at init and
 * go back on destroy and after a font change.
 */
#include "tooldialogs/CsrDlg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/NumberFormat.h"
#include "common/ProfileValues.h"
#include "common/controls/CColorListCtrl.h"
#include "common/controls/ShellFunctions.h"
#include "common/controls/ValueColumns.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "host/AppHost.h"
#include "platform/base/GccFalsePositive.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StateBackground.h"
#include "tooldialogs/MeasureViews.h"
#include "views/wave/WaveView.h"

namespace {
// Profile section for the options, column widths, font and window placement.
constexpr const char* kSection = "CsrDlg";
// Column width used when none is stored; a stored width equal to it is refitted to the texts
// rather than kept.
constexpr int kDefaultWidth = 60;
// Heading strings in list order: column 0 is the left-aligned label column, the rest are the
// reading columns from kColA to kColSearch.
constexpr UINT kIdsColumns[CCsrDlg::kColumns] = {15040, 15045, 15046, 15047, 15048};
// kIdsNone is shown for a hidden position or reading, kIdsLineEnd joins the two lines of a
// position field, kIdsFrequency is a format taking the formatted frequency, and kIdsUnder stands
// for a frequency input below its range.
constexpr UINT kIdsNone = 15072, kIdsLineEnd = 15148,
               kIdsFrequency = 15167, kIdsUnder = 15331;
// Row labels by sub-kind: analog and pulse (name, unit, comment), logic (name, comment).
constexpr UINT kIdsLabel[4] = {15139, 15140, 15141, 15138};
// Indexed like kIdsLabel, by the row's sub-kind clamped to 0..3.
constexpr UINT kIdsLogicLabel[4] = {15135, 15136, 15137, 15134};
// Popups of menu 396.
constexpr const char* kPopupCsr = "_CSR";
// The popup offered when Ctrl without Shift is held.
constexpr const char* kPopupCell = "_INFO_CELL_COPY";
// Position of the notation submenu in the _CSR popup; it is removed before tracking.
constexpr int kNotationSubmenu = 4;
// Order A, B, B−A, search; indexes 0 and 1 double as the cursor number ab, and m_edits follows the
// same order.
constexpr int kFields[4] = {CCsrDlg::IDC_POS_A, CCsrDlg::IDC_POS_B, CCsrDlg::IDC_POS_BA, CCsrDlg::IDC_POS_SEARCH};

// The document's reading mode for a row: min rows read 1, average rows 2, and max or plain rows 0.
int ReadingMode(int subKind) { return subKind == CCsrDlg::kSubMin ? 1 : subKind == CCsrDlg::kSubAverage ? 2 : 0; }

// The first and second lines of a field's text.
CString FieldLine(const CString& text, int line) {
    const int at = text.Find("\r\n");
    if (line == 0)
        return at < 0 ? text : text.Left(at);
    return at < 0 ? CString() : text.Mid(at + 2);
}
}  // namespace

// --- the position fields ---------------------------------------------------------------------

void CCsrPosEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The owner decides whether the edit's default handling sees the key; FilterFieldKey may also
    // commit a typed position on the way. Without an owner every key passes.
    if (!m_pOwner || m_pOwner->FilterFieldKey(GetDlgCtrlID(), nChar, true))
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CCsrPosEdit::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!m_pOwner || m_pOwner->FilterFieldKey(GetDlgCtrlID(), nChar, false))
        CEdit::OnKeyUp(nChar, nRepCnt, nFlags);
}

// Characters are limited by FilterFieldChar to digits, signs and backspace.
void CCsrPosEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!m_pOwner || m_pOwner->FilterFieldChar(nChar))
        CEdit::OnChar(nChar, nRepCnt, nFlags);
}

// --- construction and window ------------------------------------------------------------------

CCsrDlg::CCsrDlg() : CToolDlgBase(IDD, nullptr), m_pList(std::make_unique<CColorListCtrl>()) {
    // Every column starts at the default width until LoadOptions reads the profile.
    m_widths.fill(kDefaultWidth);
    // Each position field reports its keys and characters back to this dialog.
    for (CCsrPosEdit& e : m_edits) e.m_pOwner = this;
}

// A window still open is destroyed here, so its destroy handling, which saves widths and options,
// runs while the members still exist.
CCsrDlg::~CCsrDlg() {
    if (IsWindow())
        DestroyWindow();
}

BOOL CCsrDlg::Create(CWnd* parent) { return measure::CreateOnce(*this, IDD, parent); }

// The placement is saved under the key OnInitDialog restores it from; OK and Cancel both only
// close.
void CCsrDlg::Close() { measure::CloseSavingPlacement(*this, kSection, "Placement"); }

void CCsrDlg::OnOK() { Close(); }
void CCsrDlg::OnCancel() { Close(); }

// The list and the four position fields are bound as controls, the fields in kFields order.
void CCsrDlg::DoDataExchange(CDataExchange* pDX) {
    CToolDlgBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, *m_pList);
    for (int i = 0; i < 4; ++i) DDX_Control(pDX, kFields[i], m_edits[i]);
}

// Each stored integer outside its range reads as 0; a stored TimeNotaion of 7 gives 0. The keys
// match the ones SaveOptions writes.
void CCsrDlg::LoadOptions() {
    auto read = [](const char* key, int lo, int hi) {
        const int v = static_cast<int>(GetProfileInt(kSection, key, 0));
        return v >= lo && v <= hi ? v : 0;
    };
    m_nTimeNotation = read("TimeNotaion", 0, 5);
    m_nValueFormat = read("ValFormat", 0, 2);
    m_nRecordState = read("RecState", 0, 1);
    m_bShowUnit = GetProfileInt(kSection, "ShowUnit", 0) != 0;
    // A stored width other than the default is the user's; the others are fitted to their
    // texts (the default width cuts an exponent value such as "-7.071068e+00").
    ReadProfileColumnWidths(kSection, "Col", m_widths.data(), kColumns, kDefaultWidth);
    // The font is read into a copy so that m_logFont stays as it was when none is stored.
    LOGFONT lf = m_logFont;
    if (ReadProfileLogFont(kSection, "Font", lf))
        m_logFont = lf;
}

// Writes back everything LoadOptions reads; the widths come from m_widths, so GatherColumnWidths
// must run first, as OnDestroy and the font command do.
void CCsrDlg::SaveOptions() {
    WriteProfileInt(kSection, "TimeNotaion", m_nTimeNotation);
    WriteProfileInt(kSection, "ValFormat", m_nValueFormat);
    WriteProfileInt(kSection, "RecState", m_nRecordState);
    WriteProfileInt(kSection, "ShowUnit", m_bShowUnit ? 1 : 0);
    WriteProfileIntList(kSection, "Col", m_widths.data(), kColumns);
    WriteProfileLogFont(kSection, "Font", m_logFont);
}

// The old font object is deleted before the new one is made from m_logFont and given to the list.
void CCsrDlg::SetListFont() {
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_logFont);
    m_pList->SetListFont(&m_font);
}

// The order matters: placement, then options, then the font and columns built from the widths and
// font just loaded.
BOOL CCsrDlg::OnInitDialog() {
    CToolDlgBase::OnInitDialog();
    CRect rc;
    if (RestoreProfileRect(kSection, "Placement", rc))
        MoveWindow(rc, FALSE);
    LoadOptions();
    m_pList->SetOwnerDraw(true);
    m_pList->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    SetListFont();
    InsertColumns();
    // A downward range: the up arrow proposes -1, so "position - delta" moves later.
    for (int id : {IDC_SPIN_A, IDC_SPIN_B, IDC_SPIN_BA})
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            spin->SetRange32(100, 0);
    // No caret in the position fields; their background follows their enabled state.
    for (int id : kFields)
        if (auto* field = static_cast<CEdit*>(GetDlgItem(id))) {
            // The position fields show text only; typing reaches them through the key filter.
            field->HideCaret();
            SetEditStateBackground(field);
        }
    // The popups are prepared before tracking (OnContextMenu); no update pass may undo that.
    MapMessage(WM_INITMENUPOPUP, [](WPARAM, LPARAM) -> LRESULT { return 1; });
    // Reset so that the next ClearDisplay, when no view is found, really empties the list and
    // fields.
    m_bCleared = false;
    return TRUE;
}

// The window cannot shrink past the search field: the minimum width reaches 3 pixels past the
// field's left edge and the minimum height 63 pixels past its bottom, both measured from the
// window's own top-left corner.
void CCsrDlg::OnGetMinMaxInfo(MINMAXINFO* mmi) {
    CToolDlgBase::OnGetMinMaxInfo(mmi);
    CWnd* search = GetDlgItem(IDC_POS_SEARCH);
    if (!search || !mmi)
        return;
    CRect f, w;
    search->GetWindowRect(&f);
    GetWindowRect(&w);
    mmi->ptMinTrackSize.x = std::max<LONG>(mmi->ptMinTrackSize.x, f.left - w.left + 3);
    mmi->ptMinTrackSize.y = std::max<LONG>(mmi->ptMinTrackSize.y, f.bottom - w.top + 63);
}

// Widths are gathered before the options are saved, and both view pointers are dropped before the
// base class handles the destroy.
void CCsrDlg::OnDestroy() {
    GatherColumnWidths();
    SaveOptions();
    m_pView = nullptr;
    m_pLinkedView = nullptr;
    CToolDlgBase::OnDestroy();
}

// Only columns present in both the width array and the list are read; ColumnWidthToStore decides
// the value kept.
void CCsrDlg::GatherColumnWidths() {
    if (!m_pList->IsWindow())
        return;
    for (int c = 0; c < kColumns && c < m_pList->GetColumnCount(); ++c)
        m_widths[c] = ColumnWidthToStore(*m_pList, c, kDefaultWidth);
}

// Columns first grow to their current texts, then every reading column widens to the widest texts
// a reading could take in each unit shown. The unit list starts with an empty unit, so unitless
// readings are measured too.
void CCsrDlg::FitColumns() {
    m_pList->GrowColumnsToTexts();
    std::vector<CString> widest;
    // Each unit once: this runs at every refresh, and the rows share few units.
    std::vector<CString> units = {CString()};
    if (m_bShowUnit && m_pView) {
        const CWaveHeadInfo& h = m_pView->GetLmtrDoc()->GetHead(0);
        for (int r = 0; r < m_pList->GetItemCount(); ++r) {
            const int kind = m_pList->GetItemKind(r), ch = m_pList->GetItemChannel(r);
            // Logic rows carry no unit; pulse rows take the pulse unit, all others the channel
            // unit.
            if (kind == 1)
                continue;
            const CString unit = kind == 2 ? h.GetPulseUnit(0, ch) : h.GetChannelUnit(0, ch);
            if (std::find(units.begin(), units.end(), unit) == units.end())
                units.push_back(unit);
        }
    }
    for (const CString& unit : units)
        for (const CString& text :
             WidestReadingTexts([&](double v) { return FormatNumber(v, unit); }))
            widest.push_back(text);
    for (int c = kColA; c <= kColSearch; ++c)
        WidenColumnToTexts(*m_pList, c, widest);
}

// Columns are rebuilt from scratch, each at its stored width, then fitted to their texts.
void CCsrDlg::InsertColumns() {
    while (m_pList->GetColumnCount() > 0) m_pList->DeleteColumn(0);
    for (int c = 0; c < kColumns; ++c) {
        m_pList->InsertColumn(LoadStringResource(kIdsColumns[c]), c, m_widths[c],
                              c == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT);
        RestoreColumnWidth(*m_pList, c, m_widths[c], kDefaultWidth);
    }
    FitColumns();
}

// Labels, fields and spins of all four positions; the list itself is enabled by BuildRows and
// disabled by ClearDisplay.
void CCsrDlg::EnableControls(bool on) {
    for (int id : {IDC_LABEL_A, IDC_LABEL_B, IDC_LABEL_BA, IDC_LABEL_SEARCH, IDC_POS_A, IDC_POS_B, IDC_POS_BA,
                   IDC_POS_SEARCH, IDC_SPIN_A, IDC_SPIN_B, IDC_SPIN_BA})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on);
}

// --- re-targeting -----------------------------------------------------------------------------

CWaveView* CCsrDlg::FindView() const { return measure::CursorTargetView(); }

// Without a view or document, the caption, controls, link and display are all reset. Otherwise the
// rows are rebuilt when the view changed, force is set or the display had been cleared; else only
// the texts are refreshed. SetLinkedView is called in every case with a view, because it stands
// first in the condition.
void CCsrDlg::UpdateFromActiveView(bool force) {
    if (!IsWindow() || !m_pList->IsWindow())
        return;
    CWaveView* view = FindView();
    if (!view || !view->GetLmtrDoc()) {
        UpdateCaption(false);
        EnableControls(false);
        SetLinkedView(nullptr);
        m_pView = nullptr;
        ClearDisplay();
        return;
    }
    UpdateCaption(true);
    EnableControls(true);
    const bool same = SetLinkedView(view) && m_pView == view;
    m_pView = view;
    // Captured before the reset, because a cleared list holds no rows to refresh.
    const bool wasCleared = m_bCleared;
    m_bCleared = false;
    if (same && !force && !wasCleared) {
        Refresh();
        return;
    }
    BuildRows();
    Refresh();
}

// Logic rows use the bit's name and comment, where channel/4 is the logic channel and channel%4
// the bit (bit 9 is channel 2, bit 1); pulse and analog rows use name, unit and comment.
CString CCsrDlg::RowLabel(int kind, int channel, int subKind) const {
    const CWaveHeadInfo& h = m_pView->GetLmtrDoc()->GetHead(0);
    CString text;
    const int s = std::clamp(subKind, 0, 3);
    if (kind == 1) {
        text.Format(LoadStringResource(kIdsLogicLabel[s]), h.GetLogicBitName(0, channel / 4, channel % 4, 0).GetString(),
                    h.GetLogicBitComment(0, channel / 4, channel % 4).GetString());
    } else if (kind == 2) {
        text.Format(LoadStringResource(kIdsLabel[s]), h.m_PulseCh[channel].m_strName.GetString(),
                    h.GetPulseUnit(0, channel).GetString(), h.GetPulseComment(0, channel).GetString());
    } else {
        text.Format(LoadStringResource(kIdsLabel[s]), h.GetChannelName(0, channel, 0).GetString(),
                    h.GetChannelUnit(0, channel).GetString(), h.GetChannelComment(0, channel, false).GetString());
    }
    return text;
}

// Rows for shown channels, analog first, then pulse, then logic bits. Each channel gets one row
// per sub-kind: with paired samples and record state 0 a max and a min row, else one average row
// (paired) or one plain row. The scroll position survives the rebuild, and the cell picked by the
// context menu is forgotten, as its rows are gone.
void CCsrDlg::BuildRows() {
    CLmtrDoc* doc = m_pView->GetLmtrDoc();
    const CWaveHeadInfo& h = doc->GetHead(0);
    m_pList->EnableWindow(TRUE);
    const CPoint scroll = m_pList->GetScrollPosition();
    m_pList->SetRedraw(FALSE);
    m_pList->DeleteAllItems();
    m_cellRow = m_cellColumn = -1;
    const bool pairs = doc->HasPairedSamples();
    std::vector<int> subKinds;
    if (pairs && m_nRecordState == 0)
        subKinds = {kSubMax, kSubMin};
    else
        subKinds = {pairs ? kSubAverage : kSubPlain};
    int row = 0;
    auto add = [&](int kind, int ch, COLORREF colour) {
        for (int sub : subKinds)
            m_pList->InsertChannelItem(row++, RowLabel(kind, ch, sub), ch, colour, kind, sub);
    };
    // An analog channel needs to be stored, m_bUsed2 set and shown in the view.
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
        if (h.m_AnalogCh[ch].m_bStored && h.m_AnalogCh[ch].m_bUsed2 && m_pView->IsAnaItemShown(0, ch))
            add(0, ch, m_pView->GetAnaItemColor(0, ch));
    for (int ch = 0; ch < lm::header::kPulseSlots; ++ch)
        if (h.m_PulseCh[ch].m_bStored && m_pView->IsPlsItemShown(0, ch))
            add(2, ch, m_pView->GetPlsItemColor(0, ch));
    // Logic bits are numbered b = channel × 4 + bit, the numbering RowLabel and the view take.
    for (int b = 0; b < lm::header::kLogicSlots * 4; ++b) {
        const LogicChannelRecord& l = h.m_LogicCh[b / 4];
        if (l.m_bStored && l.m_Bits[b % 4].m_bEnabled && m_pView->IsLogItemShown(0, b))
            add(1, b, m_pView->GetLogItemColor(0, b));
    }
    m_pList->SetScrollPosition(scroll);
    m_pList->SetRedraw(TRUE);
}

// Positions first, then readings; nothing happens without a window, list or view.
void CCsrDlg::Refresh() {
    if (!IsWindow() || !m_pList->IsWindow() || !m_pView)
        return;
    UpdatePositions();
    UpdateValues();
}

// Each row's colour is read again from the view by its kind and channel.
void CCsrDlg::UpdateItemColors() {
    if (!IsWindow() || !m_pView)
        return;
    for (int r = 0; r < m_pList->GetItemCount(); ++r) {
        const int ch = m_pList->GetItemChannel(r);
        const int kind = m_pList->GetItemKind(r);
        const COLORREF c = kind == 1   ? m_pView->GetLogItemColor(0, ch)
                           : kind == 2 ? m_pView->GetPlsItemColor(0, ch)
                                       : m_pView->GetAnaItemColor(0, ch);
        m_pList->SetItemColor(r, c);
    }
    m_pList->Invalidate();
}

// Labels are recomputed and only those that changed are written.
void CCsrDlg::RefreshItems() {
    if (!IsWindow() || !m_pView)
        return;
    for (int r = 0; r < m_pList->GetItemCount(); ++r) {
        const CString label = RowLabel(m_pList->GetItemKind(r), m_pList->GetItemChannel(r), m_pList->GetItemSubKind(r));
        if (m_pList->GetItemText(r, 0) != label)
            m_pList->SetItemText(r, 0, label);
    }
}

// The pointer is dropped only when the departing view is the one shown, before the base class lets
// go.
void CCsrDlg::LetGoOfView(CView* view) {
    if (view && static_cast<CView*>(m_pView) == view)
        m_pView = nullptr;
    CToolDlgBase::LetGoOfView(view);
}

// m_bCleared makes repeated calls do nothing until UpdateFromActiveView resets it, and makes the
// next view found get its rows rebuilt.
void CCsrDlg::ClearDisplay() {
    if (m_bCleared)
        return;
    m_bCleared = true;
    if (m_pList->IsWindow()) {
        m_pList->DeleteAllItems();
        m_pList->EnableWindow(FALSE);
    }
    m_cellRow = m_cellColumn = -1;
    const CString none = LoadStringResource(kIdsNone);
    for (int id : kFields) SetFieldText(id, none);
    CToolDlgBase::ClearDisplay();
}

// --- texts ------------------------------------------------------------------------------------

void CCsrDlg::SetFieldText(int id, const CString& text) {
    // m_nWrites counts only the field and cell texts that actually changed.
    if (measure::SetTextIfChanged(this, id, text))
        ++m_nWrites;
}

void CCsrDlg::SetCellText(int row, int column, const CString& text) {
    if (m_pList->GetItemText(row, column) == text)
        return;
    m_pList->SetSubItemText(row, column, text);
    ++m_nWrites;
}

// Notation 0 shows elapsed time; every other notation is formatted as a time-axis value.
CString CCsrDlg::PositionLine(std::int64_t pos) const {
    const CLmtrDoc* doc = m_pView->GetLmtrDoc();
    const int notation = m_pView->m_style.timeNotation;
    if (notation == 0)
        return doc->FormatElapsedTime(pos, 0);
    return doc->FormatTimeAxisValue(pos, notation, false, false, 0, false);
}

// Frequency is 1/(samples × sample interval): 200 samples at 0.001 s give t = 0.2 and 5, shown
// with three fixed SI digits.
CString CCsrDlg::FrequencyLine(std::int64_t samples) const {
    const double t = static_cast<double>(samples) * m_pView->GetLmtrDoc()->GetHead(0).GetSampleInterval();
    // On the trigger sample, or with B on A, there is no period to invert.
    const CString number = t == 0.0 || !std::isfinite(1.0 / t) ? LoadStringResource(kIdsNone)
                                                                : FormatSiFixed(1.0 / t, false, true, 3);
    CString text;
    text.Format(LoadStringResource(kIdsFrequency), number.GetString());
    return text;
}

// Fields A and B and the search field hold the position and, on a second line, the frequency for
// the distance from the trigger sample. B−A holds the span B minus A, with notation 0 replaced by
// 1, and the frequency of that span.
void CCsrDlg::UpdatePositions() {
    CWaveView& v = *m_pView;
    const CString none = LoadStringResource(kIdsNone);
    const CString crlf = LoadStringResource(kIdsLineEnd);
    const std::int64_t trigger = v.GetLmtrDoc()->GetHead(0).m_nTriggerSample;
    const bool shown[2] = {measure::IsTimeCursorShown(v, 0), measure::IsTimeCursorShown(v, 1)};
    for (int ab = 0; ab < 2; ++ab) {
        const std::int64_t pos = v.GetTimeCursor(ab);
        SetFieldText(kFields[ab], shown[ab] ? PositionLine(pos) + crlf + FrequencyLine(pos - trigger) : none);
    }
    if (shown[0] && shown[1]) {
        const std::int64_t diff = v.GetTimeCursor(1) - v.GetTimeCursor(0);
        const int notation = v.m_style.timeNotation == 0 ? 1 : v.m_style.timeNotation;
        SetFieldText(IDC_POS_BA, v.GetLmtrDoc()->FormatTimeAxisValue(diff, notation, true, false, 0, false) + crlf +
                                     FrequencyLine(diff));
    } else {
        SetFieldText(IDC_POS_BA, none);
    }
    const std::int64_t mark = v.GetSearchMark();
    SetFieldText(IDC_POS_SEARCH, measure::IsSearchMarkShown(v) ? PositionLine(mark) + crlf + FrequencyLine(mark - trigger)
                                                               : none);
}

// The reading follows the value format, and the unit is appended directly when units are shown.
CString CCsrDlg::FormatNumber(double value, const CString& unit) const {
    const CString text = FormatCursorReading(value, m_nValueFormat);
    return m_bShowUnit ? text + unit : text;
}

// A bad column or row, or no view, gives an empty text; a hidden cursor gives the none text. The
// B−A column reads at both cursors and leaves pos unused.
CString CCsrDlg::GetCellValue(int column, int row) const {
    if (column < kColA || column > kColSearch || !m_pView || row < 0 || row >= m_pList->GetItemCount())
        return CString();
    CWaveView& v = *m_pView;
    const CLmtrDoc* doc = v.GetLmtrDoc();
    const CString none = LoadStringResource(kIdsNone);
    const bool a = measure::IsTimeCursorShown(v, 0), b = measure::IsTimeCursorShown(v, 1);
    std::int64_t pos = 0;
    switch (column) {
    case kColA:
        if (!a) return none;
        pos = v.GetTimeCursor(0);
        break;
    case kColB:
        if (!b) return none;
        pos = v.GetTimeCursor(1);
        break;
    case kColBA:
        if (!a || !b) return none;
        break;
    default:
        if (!measure::IsSearchMarkShown(v)) return none;
        pos = v.GetSearchMark();
        break;
    }
    const int kind = m_pList->GetItemKind(row), ch = m_pList->GetItemChannel(row);
    const int mode = ReadingMode(m_pList->GetItemSubKind(row));
    const CWaveHeadInfo& h = doc->GetHead(0);
    // For logic, B−A is the XOR of the two bits, 1 when the level differs between A and B.
    if (kind == 1) {
        int level = 0;
        if (column == kColBA)
            level = doc->GetLogicChannelBit(ch, v.GetTimeCursor(1), mode) ^ doc->GetLogicChannelBit(ch, v.GetTimeCursor(0), mode);
        else
            level = doc->GetLogicChannelBit(ch, pos, mode);
        return CLmtrDoc::GetLogicStateText(level);
    }
    if (kind == 2) {
        auto at = [&](std::int64_t p) { return doc->GetChannelValueEx(ch, p, mode); };
        const double value = column == kColBA ? at(v.GetTimeCursor(1)) - at(v.GetTimeCursor(0)) : at(pos);
        return FormatNumber(value, h.GetPulseUnit(0, ch));
    }
    const bool frequency = doc->IsFrequencyChannel(ch);
    // A frequency input below its range reads 0, negative or no number.
    auto under = [&](double x) { return frequency && !(x > 0.0); };
    auto at = [&](std::int64_t p) { return doc->GetChannelValue(ch, p, mode); };
    // In a span, an under-range side counts as 0: A at -1 (under) and B at 50 read 50.
    if (column == kColBA) {
        double va = at(v.GetTimeCursor(0)), vb = at(v.GetTimeCursor(1));
        if (under(va)) va = 0.0;
        if (under(vb)) vb = 0.0;
        return FormatNumber(vb - va, h.GetChannelUnit(0, ch));
    }
    const double value = at(pos);
    if (under(value))
        return LoadStringResource(kIdsUnder);
    return FormatNumber(value, h.GetChannelUnit(0, ch));
}

// Every cell goes through SetCellText, which skips unchanged texts; columns are fitted with redraw
// off.
void CCsrDlg::UpdateValues() {
    m_pList->SetRedraw(FALSE);
    for (int r = 0; r < m_pList->GetItemCount(); ++r)
        for (int c = kColA; c <= kColSearch; ++c) SetCellText(r, c, GetCellValue(c, r));
    FitColumns();
    m_pList->SetRedraw(TRUE);
}

// Three tab-separated lines: labels headed "Cursor Pos.", then each field's first line, then its
// second line with the first and last characters dropped, so "(5 Hz)" becomes "5 Hz" and a line
// shorter than two characters becomes empty.
CString CCsrDlg::GetPositionText() const {
    const CString tab = "\t", crlf = "\r\n";
    CString lines[3];
    // GCC 12 sees an overlap or overflow in std::string's copy of a literal that cannot be.
    LM_GCC_STRING_COPY_FALSE_POSITIVE
    lines[0] = "Cursor Pos.";
    lines[1] = " ";
    lines[2] = " ";
    LM_GCC_FALSE_POSITIVE_END
    const int labels[4] = {IDC_LABEL_A, IDC_LABEL_B, IDC_LABEL_BA, IDC_LABEL_SEARCH};
    for (int i = 0; i < 4; ++i) {
        CString label, field;
        GetDlgItemText(labels[i], label);
        GetDlgItemText(kFields[i], field);
        CString first = FieldLine(field, 0);
        first.Replace("\r\n", " ");
        CString second = FieldLine(field, 1);
        second.Replace("\r\n", " ");
        // The brackets of the frequency line are left out.
        second = second.GetLength() >= 2 ? second.Mid(1, second.GetLength() - 2) : CString();
        lines[0] += tab + label;
        lines[1] += tab + first;
        lines[2] += tab + second;
    }
    return lines[0] + crlf + lines[1] + crlf + lines[2] + crlf;
}

CString CCsrDlg::CopyText(UINT command) const {
    switch (command) {
    case ID_COPY_TIME: return GetPositionText();
    case ID_COPY_SELECT: return m_pList->GetText(1, 0);
    case ID_COPY_ALL: return GetPositionText() + m_pList->GetText(0, 0);
    // The cell is the one recorded when the Ctrl context menu was opened.
    case ID_COPY_CELL:
        return m_cellRow >= 0 && m_cellColumn >= 0 ? m_pList->GetItemText(m_cellRow, m_cellColumn) : CString();
    default: return CString();
    }
}

// --- moving the cursors -------------------------------------------------------------------------

void CCsrDlg::SetCursorPos(int ab, std::int64_t pos, bool refresh) {
    // A hidden cursor is not moved. With refresh and Shift held the view also jumps to the
    // position; the logging views follow on every call, with or without a refresh.
    if (!m_pView || !measure::IsTimeCursorShown(*m_pView, ab))
        return;
    m_pView->SetTimeCursor(ab, pos, true, true);
    if (refresh && GetKeyState(VK_SHIFT) < 0)
        m_pView->JumpTo(pos, 0);
    if (refresh)
        Refresh();
    measure::FollowLoggingViews(*m_pView, ab, false);
}

// The delta is subtracted, so the spin's up arrow (-1) moves a cursor later: old 10 gives 11. A
// and B stay between the data's ends; std::max keeps the clamp's bounds ordered when last is below
// first.
void CCsrDlg::OnSpin(int id, int delta, bool ctrl) {
    if (!m_pView)
        return;
    CWaveView& v = *m_pView;
    const std::int64_t first = v.Marks().dataStart, last = v.Marks().dataEnd;
    if (id == IDC_SPIN_A || id == IDC_SPIN_B) {
        const int ab = id == IDC_SPIN_A ? 0 : 1;
        const std::int64_t old = v.GetTimeCursor(ab);
        const std::int64_t pos = std::clamp<std::int64_t>(old - delta, first, std::max(first, last));
        if (pos != old)
            SetCursorPos(ab, pos, true);
        if (CWnd* field = GetDlgItem(kFields[ab]))
            field->SetFocus();
        return;
    }
    if (id != IDC_SPIN_BA || !measure::IsTimeCursorShown(v, 0) || !measure::IsTimeCursorShown(v, 1))
        return;
    std::int64_t a = v.GetTimeCursor(0), b = v.GetTimeCursor(1);
    // With Ctrl the step is the whole A–B span in the delta's direction: a = 100, b = 140, delta =
    // -1 give step -40, then a = 140 and b = 180.
    const std::int64_t step = ctrl ? (delta < 0 ? -1 : delta > 0 ? 1 : 0) * (a > b ? a - b : b - a) : delta;
    a -= step;
    b -= step;
    // Both stop at the data's ends with their span kept.
    if (std::min(a, b) < first) {
        // Example: first = 0, a = -5 and b = 35 give shift 5, so a = 0 and b = 40, the span
        // unchanged.
        const std::int64_t shift = first - std::min(a, b);
        a += shift, b += shift;
    } else if (std::max(a, b) > last) {
        const std::int64_t shift = std::max(a, b) - last;
        a -= shift, b -= shift;
    }
    // A moves without a refresh and B with one, so both cursors are set before the single refresh.
    SetCursorPos(0, a, false);
    SetCursorPos(1, b, true);
    if (CWnd* field = GetDlgItem(IDC_POS_BA))
        field->SetFocus();
}

bool CCsrDlg::FilterFieldChar(UINT ch) const {
    return ch == '-' || ch == '+' || (ch >= '0' && ch <= '9') || ch == VK_BACK;
}

// Only under notation 4, and only in fields A and B, are digits and signs allowed; elsewhere just
// navigation keys pass. Return commits on key up and is swallowed; Tab commits on key down and
// still passes on.
bool CCsrDlg::FilterFieldKey(int id, UINT vk, bool down) {
    const bool points = m_pView && m_pView->m_style.timeNotation == 4 && (id == IDC_POS_A || id == IDC_POS_B);
    const bool navigation = vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN || vk == VK_HOME ||
                            vk == VK_END || vk == VK_TAB || vk == VK_ESCAPE;
    if (!points)
        return navigation;
    if ((vk == VK_RETURN && !down) || (vk == VK_TAB && down)) {
        CommitTypedPosition(id);
        return vk == VK_TAB;
    }
    return navigation || (vk >= '0' && vk <= '9') || (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) || vk == VK_DELETE ||
           vk == VK_BACK || vk == VK_OEM_MINUS || vk == VK_OEM_PLUS || vk == VK_SUBTRACT || vk == VK_ADD;
}

// The first line is parsed against the trigger sample and the result clamped to 0..sample count −
// 1 (0 for empty data). A hidden cursor is shown first, since SetCursorPos ignores hidden cursors.
void CCsrDlg::CommitTypedPosition(int id) {
    if (!m_pView)
        return;
    CString text;
    GetDlgItemText(id, text);
    std::int64_t pos = 0;
    const CLmtrDoc* doc = m_pView->GetLmtrDoc();
    if (!measure::ParseTypedPosition(FieldLine(text, 0).GetString(), doc->GetHead(0).m_nTriggerSample, pos))
        return;
    pos = std::clamp<std::int64_t>(pos, 0, std::max<std::int64_t>(0, m_pView->GetSampleCount() - 1));
    const int ab = id == IDC_POS_A ? 0 : 1;
    if (!measure::IsTimeCursorShown(*m_pView, ab))
        m_pView->ShowTimeCursor(ab, true, true, true);
    SetCursorPos(ab, pos, true);
}

// As with a typed position, a hidden cursor is shown before being moved to the search mark.
void CCsrDlg::MoveToSearch(int ab) {
    if (!m_pView || !measure::IsSearchMarkShown(*m_pView))
        return;
    if (!measure::IsTimeCursorShown(*m_pView, ab))
        m_pView->ShowTimeCursor(ab, true, true, true);
    SetCursorPos(ab, m_pView->GetSearchMark(), true);
}

// --- commands and menus -------------------------------------------------------------------------

BOOL CCsrDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The host gets the value format, whether the average is shown and whether units show, after
    // each change of one of them.
    const UINT id = LOWORD(wParam);
    auto printOptions = [this] {
        GetAppHost().SetPrintCursorOptions(m_nValueFormat, m_nRecordState == 1, m_bShowUnit);
    };
    auto setFormat = [this, printOptions](int f) {
        m_nValueFormat = f;
        printOptions();
        Refresh();
    };
    switch (id) {
    case ID_COPY_TIME:
    case ID_COPY_SELECT:
    case ID_COPY_ALL:
    case ID_COPY_CELL:
        // The cell copy happens only when the context menu hit a row.
        if (id != ID_COPY_CELL || m_cellRow >= 0)
            CopyTextToClipboard(CopyText(id), this);
        return TRUE;
    case ID_NOTATION_DATE: m_nTimeNotation = 0; Refresh(); return TRUE;
    case ID_NOTATION_SECOND: m_nTimeNotation = 2; Refresh(); return TRUE;
    case ID_NOTATION_NUMBER: m_nTimeNotation = 3; Refresh(); return TRUE;
    case ID_EXPONENTIAL: setFormat(0); return TRUE;
    case ID_FLOATING: setFormat(1); return TRUE;
    case ID_AUX_UNIT: setFormat(2); return TRUE;
    case ID_SHOW_UNIT:
        m_bShowUnit = !m_bShowUnit;
        printOptions();
        Refresh();
        return TRUE;
    case ID_MAXMIN:
    case ID_AVERAGE:
        // The record state changes the set of rows, so the view is re-read with a forced rebuild.
        m_nRecordState = id == ID_AVERAGE ? 1 : 0;
        printOptions();
        UpdateFromActiveView(true);
        return TRUE;
    case ID_SEARCH_TO_A: MoveToSearch(0); return TRUE;
    case ID_SEARCH_TO_B: MoveToSearch(1); return TRUE;
    // After a font change, columns are refitted and the widths and options saved at once.
    case ID_FONT: {
        LOGFONT lf = m_logFont;
        if (ChooseFontDlg(lf, this, 0)) {
            m_logFont = lf;
            SetListFont();
            FitColumns();
            GatherColumnWidths();
            SaveOptions();
        }
        return TRUE;
    }
    case ID_COLUMN_WIDTH:
        // Column 1's width is copied to every later column when there are at least three columns
        // and column 1 is at least 31 wide.
        if (m_pList->GetColumnCount() >= 3 && m_pList->GetColumnWidth(1) >= 31) {
            const int w = m_pList->GetColumnWidth(1);
            // The widths the user asked for are theirs.
            for (int c = 2; c < m_pList->GetColumnCount(); ++c) {
                m_pList->SetColumnWidth(c, w);
                m_pList->SetColumnSizedByUser(c);
            }
        }
        return TRUE;
    default: break;
    }
    return CToolDlgBase::OnCommand(wParam, lParam);
}

BOOL CCsrDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr)
        return CToolDlgBase::OnNotify(wParam, lParam, result);
    const int id = static_cast<int>(hdr->idFrom);
    // Ctrl, read at notification time, turns the B−A spin into span-sized steps.
    if (hdr->code == UDN_DELTAPOS && (id == IDC_SPIN_A || id == IDC_SPIN_B || id == IDC_SPIN_BA)) {
        OnSpin(id, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta, GetKeyState(VK_CONTROL) < 0);
        *result = 1;  // the cursor moved above; the control keeps its own position
        return TRUE;
    }
    if (hdr->code == LVN_COLUMNCLICK && id == IDC_LIST) {
        const int column = reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem;
        // Sort kind 0 for the label column; reading columns sort as kind 2 under the aux-unit
        // format and kind 1 otherwise.
        m_pList->SortByColumn(column == 0 ? 0 : m_nValueFormat == 2 ? 2 : 1, column);
        return TRUE;
    }
    return CToolDlgBase::OnNotify(wParam, lParam, result);
}

// Ctrl without Shift offers the cell-copy popup and records the cell under the point, graying the
// copy when no row was hit. Otherwise the cursor popup is offered: all grayed without a view, else
// checked for the current format, unit and record state, with max/min grayed without paired
// samples and the search moves grayed without a search mark.
void CCsrDlg::OnContextMenu(CWnd*, CPoint screenPt) {
    const CPoint pt = measure::ContextMenuPoint(*this, screenPt);
    CMenu menu;
    if (!menu.LoadMenu(IDR_MENU))
        return;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    CMenu* popup = nullptr;
    if (ctrl && !shift) {
        popup = measure::FindPopup(menu, kPopupCell);
        LVHITTESTINFO hit;
        hit.pt = pt;
        m_pList->ScreenToClient(&hit.pt);
        m_pList->SubItemHitTest(&hit);
        m_cellRow = hit.iItem;
        m_cellColumn = hit.iItem >= 0 ? hit.iSubItem : -1;
        if (popup && m_cellRow < 0)
            popup->EnableMenuItem(ID_COPY_CELL, MF_BYCOMMAND | MF_GRAYED);
    } else {
        popup = measure::FindPopup(menu, kPopupCsr);
        if (!popup)
            return;
        // The notation is the view's own; its submenu is never offered.
        popup->RemoveMenu(kNotationSubmenu, MF_BYPOSITION);
        if (!m_pView) {
            for (UINT i = 0; i < popup->GetMenuItemCount(); ++i)
                popup->EnableMenuItem(i, MF_BYPOSITION | MF_GRAYED);
        } else {
            const UINT format = m_nValueFormat == 0 ? ID_EXPONENTIAL : m_nValueFormat == 1 ? ID_FLOATING : ID_AUX_UNIT;
            popup->CheckMenuItem(format, MF_BYCOMMAND | MF_CHECKED);
            if (m_bShowUnit)
                popup->CheckMenuItem(ID_SHOW_UNIT, MF_BYCOMMAND | MF_CHECKED);
            popup->CheckMenuItem(m_nRecordState == 1 ? ID_AVERAGE : ID_MAXMIN, MF_BYCOMMAND | MF_CHECKED);
            if (!m_pView->GetLmtrDoc()->HasPairedSamples()) {
                popup->EnableMenuItem(ID_MAXMIN, MF_BYCOMMAND | MF_GRAYED);
                popup->EnableMenuItem(ID_AVERAGE, MF_BYCOMMAND | MF_GRAYED);
            }
            if (!measure::IsSearchMarkShown(*m_pView)) {
                popup->EnableMenuItem(ID_SEARCH_TO_A, MF_BYCOMMAND | MF_GRAYED);
                popup->EnableMenuItem(ID_SEARCH_TO_B, MF_BYCOMMAND | MF_GRAYED);
            }
        }
    }
    if (popup)
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}
