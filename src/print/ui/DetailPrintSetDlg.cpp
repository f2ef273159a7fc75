/*
 * Implements the modeless detail print-settings dialog and the engine-side holder that opens,
 * refreshes and closes it along with the logging dialog. ShowDetail hands the dialog the engine, a
 * view mode, the cursor state and a copy of the engine's settings, then creates it. OnInitDialog
 * and Refresh fill the lists, turn the settings into control values with LoadDetailControls, and
 * call UpdateStates, which reads the controls back to decide what is shown or enabled. OK, Preview
 * and Print all go through SaveControls, which checks the margins, writes the controls back with
 * SaveDetailControls and hands the settings to the engine. InstallPrintSettingsUi attaches one
 * holder to the engine and records it as the installed one.
 */
#include "print/ui/DetailPrintSetDlg.h"

#include "platform/base/StringTable.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/Messages.h"
#include "print/ui/LoggingPrintSetDlg.h"
#include "print/ui/PrintAdvancedDlg.h"

namespace {
// String-resource ids: the two captions of the gauge-all radio and the names of the range ends
// listed in the from/to combos.
constexpr UINT kStrAllPages = 28000, kStrAdd = 28001;
constexpr UINT kStrHead = 28002, kStrTail = 28003, kStrCursorA = 28004, kStrCursorB = 28005;
// Command id sent to the main window as a button click, which opens the printer set-up.
constexpr UINT kIdPrinterSettings = 57606;
constexpr UINT kStrNoRoom = 28091;  // "The margins leave no room for the page."

// Combo items in display order. A control's selected index is the value kept in
// DetailPrintControls, so reordering an array changes what stored settings mean.
const char* const kFormats[] = {"1Graph", "2Graphs", "4Graphs", "8Graphs", "16Graphs", "2Rows", "4Rows", "8Rows", "16Rows"};
const char* const kFormatsXy[] = {"XY1", "XY2", "XY4"};
// Only the first KindCount entries are ever listed, so an index still matches its position here.
const char* const kRanges[] = {"Display", "All", "Selection"};
const char* const kNewPages[] = {"each 1DIV", "each 5DIV"};
const char* const kGrids[] = {"OFF", "Standard", "Detail", "Time-axis"};
const char* const kGridsXy[] = {"OFF", "DEFAULT", "DETAIL"};
const char* const kGaugeTypes[] = {"Upper/Lower", "Detail", "0 Pos Comment", "U/L + 0 Pos"};
const char* const kMarkers[] = {"OFF", "CH Number", "Comment"};
const char* const kHeaders[] = {"Measurement Info.", "Info.+ Title Comment", "Info.+ File Name", "Title Comment"};
const char* const kChInfos[] = {"OFF", "ON"};
const char* const kMarkerValues[] = {"OFF", "Cursor", "Event Mark", "Both"};

// Every combo the dialog owns: the constructor makes one CComboBox per id, and DoDataExchange
// binds each one to its control.
constexpr int kComboIds[] = {
    CDetailPrintSetDlg::IDC_FORMAT, CDetailPrintSetDlg::IDC_FORMAT_XY, CDetailPrintSetDlg::IDC_RANGE,
    CDetailPrintSetDlg::IDC_FROM, CDetailPrintSetDlg::IDC_TO, CDetailPrintSetDlg::IDC_NEW_PAGE,
    CDetailPrintSetDlg::IDC_GRID, CDetailPrintSetDlg::IDC_GRID_XY, CDetailPrintSetDlg::IDC_TYPE,
    CDetailPrintSetDlg::IDC_MAX, CDetailPrintSetDlg::IDC_MAX_XY, CDetailPrintSetDlg::IDC_ANALOG,
    CDetailPrintSetDlg::IDC_LOGIC, CDetailPrintSetDlg::IDC_HEADER, CDetailPrintSetDlg::IDC_CH_INFO,
    CDetailPrintSetDlg::IDC_MARKER_VALUE};
// Margin edit ids in left, top, right, bottom order. The code takes id + 1 as each edit's spin and
// enables id - 1 together with them, so each trio must be consecutive.
constexpr int kMarginIds[4] = {CDetailPrintSetDlg::IDC_LEFT, CDetailPrintSetDlg::IDC_TOP, CDetailPrintSetDlg::IDC_RIGHT,
                               CDetailPrintSetDlg::IDC_BOTTOM};

// Replaces a combo's items with the array's strings in order; a null combo (an id missing from the
// map) is skipped.
template <std::size_t N>
void Fill(CComboBox* c, const char* const (&items)[N]) {
    if (!c)
        return;
    c->ResetContent();
    for (const char* item : items)
        c->AddString(item);
}

// Selected index, with no combo or no selection (-1) read as 0, the first item.
int Sel(const CComboBox* c) {
    const int i = c ? c->GetCurSel() : -1;
    return i < 0 ? 0 : i;
}

// Sends a button-click command to the main window and waits for it to be handled; without a main
// window, nothing happens.
void SendToMainWindow(UINT id) {
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}
} // namespace

// Default callbacks each test m_engine when called, because SetEngine may not have been called.
CDetailPrintSetDlg::CDetailPrintSetDlg() {
    m_nIDTemplate = IDD;
    for (int id : kComboIds)
        m_combos[id] = std::make_unique<CComboBox>();
    for (auto& spin : m_spins)
        spin = std::make_unique<CSpinButtonCtrl>();
    // The active view's detail preview and print, through the engine.
    m_preview = [this] {
        if (m_engine)
            m_engine->PreviewActiveView();
    };
    m_print = [this] {
        if (m_engine)
            m_engine->PrintActiveView();
    };
    // Advanced edits a copy; the copy comes back on OK only.
    m_advanced = [this](PrintSettings& s, int mode) {
        // The advanced dialog gets the active document's analog channels only when an engine, its
        // view source and a header are all present.
        CPrintAdvancedDlg dlg(this);
        if (const IPrintView* views = m_engine ? m_engine->GetViewSource() : nullptr)
            if (const CWaveHeadInfo* head = views->GetActiveDocumentHeader())
                dlg.SetAnalogChannels(*head);
        dlg.SetSettings(s);
        dlg.SetMode(mode);
        if (dlg.DoModal() != IDOK)
            return false;
        dlg.GetSettings(s);
        return true;
    };
    // Printer set-up goes through the main window's command rather than the engine.
    m_printerSetup = [] { SendToMainWindow(kIdPrinterSettings); };
}

CDetailPrintSetDlg::~CDetailPrintSetDlg() = default;

// Two shown cursors at one position count as one: for example, A = B = 500 keeps cursor A and
// drops B.
void CDetailPrintSetDlg::SetCursorInfo(bool a, bool b, std::int64_t posA, std::int64_t posB) {
    m_ctx.cursorA = a, m_ctx.cursorB = b;
    m_ctx.posA = posA, m_ctx.posB = posB;
    if (a && b && posA == posB)
        m_ctx.cursorB = false;
}

// Null for an id that is not in kComboIds; every caller tests for it.
CComboBox* CDetailPrintSetDlg::Combo(int id) const {
    const auto it = m_combos.find(id);
    return it == m_combos.end() ? nullptr : it->second.get();
}

BOOL CDetailPrintSetDlg::Create(CWnd* parent) { return CreateDisabling(IDD, parent); }

// Re-shows an open dialog with the settings given before the call. It disables the owner again,
// shows itself, and rebuilds the lists before loading, because the range lists depend on the
// context.
void CDetailPrintSetDlg::Refresh() {
    if (!IsWindow())
        return;
    DisableOwner();
    EnableWindow(TRUE);
    ShowWindow(SW_SHOW);
    FillLists();
    LoadControls();
}

// Binds the combos and the spins (each margin's spin at edit id + 1), then exchanges each margin
// through an int. When saving, a value outside 0..100 fails the exchange, and UpdateData(TRUE)
// then answers false.
void CDetailPrintSetDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (auto& [id, combo] : m_combos)
        DDX_Control(pDX, id, *combo);
    for (int i = 0; i < 4; ++i)
        DDX_Control(pDX, kMarginIds[i] + 1, *m_spins[i]);
    // Margins: the spins hold 0..100 and the edits are held to the same range.
    LONG* margins[4] = {&m_exchangeMargins.left, &m_exchangeMargins.top, &m_exchangeMargins.right,
                        &m_exchangeMargins.bottom};
    for (int i = 0; i < 4; ++i) {
        int v = static_cast<int>(*margins[i]);
        DDX_Text(pDX, kMarginIds[i], v);
        DDV_MinMaxInt(pDX, v, 0, 100);
        *margins[i] = v;
    }
}

BOOL CDetailPrintSetDlg::OnInitDialog() {
    // The exchange rectangle is loaded before the base initialisation, so any exchange that runs
    // there shows the stored margins.
    m_exchangeMargins = m_settings.Margin;
    CDialog::OnInitDialog();
    for (auto& spin : m_spins)
        spin->SetRange32(0, 100);
    // Without an advanced callback, the button stays disabled; OnAdvanced also returns early.
    if (!m_advanced)
        Enable(IDC_ADVANCED, false);
    FillLists();
    LoadControls();
    return TRUE;
}

// Must run before LoadControls, which selects combos by index and the from/to combos by item data.
void CDetailPrintSetDlg::FillLists() {
    Fill(Combo(IDC_FORMAT), kFormats);
    Fill(Combo(IDC_FORMAT_XY), kFormatsXy);
    Fill(Combo(IDC_NEW_PAGE), kNewPages);
    Fill(Combo(IDC_GRID), kGrids);
    Fill(Combo(IDC_GRID_XY), kGridsXy);
    Fill(Combo(IDC_TYPE), kGaugeTypes);
    Fill(Combo(IDC_ANALOG), kMarkers);
    Fill(Combo(IDC_LOGIC), kMarkers);
    Fill(Combo(IDC_HEADER), kHeaders);
    Fill(Combo(IDC_CH_INFO), kChInfos);
    Fill(Combo(IDC_MARKER_VALUE), kMarkerValues);
    if (CComboBox* c = Combo(IDC_MAX)) {
        c->ResetContent();
        for (int i = 1; i <= 16; ++i)
            c->AddString(CString::Formatted("%d", i).GetString());
    }
    if (CComboBox* c = Combo(IDC_MAX_XY)) {
        c->ResetContent();
        for (int i = 1; i <= 6; ++i)
            c->AddString(CString::Formatted("%d", i).GetString());
    }
    // The range list loses "Selection" without a cursor (unless an X-Y view's layout).
    const PrintRangeChoice range = m_ctx.RangeChoice(m_settings.UseTemplateFile);
    // Only the first KindCount names are added, so the stored range index keeps its meaning
    // whether or not "Selection" is offered.
    if (CComboBox* c = Combo(IDC_RANGE)) {
        c->ResetContent();
        for (int i = 0; i < range.KindCount(); ++i)
            c->AddString(kRanges[i]);
    }
    // Each from/to item carries its range code as item data, so selection goes by code, not by
    // position. Any code other than head, tail or cursor A is shown with the cursor B string.
    auto fillCodes = [this](int id, const std::vector<int>& codes) {
        CComboBox* c = Combo(id);
        if (!c)
            return;
        c->ResetContent();
        for (int code : codes) {
            const UINT str = code == kRangeHead ? kStrHead : code == kRangeTail ? kStrTail
                           : code == kRangeCursorA ? kStrCursorA : kStrCursorB;
            const int i = c->AddString(LoadStringResource(str).GetString());
            c->SetItemData(i, static_cast<DWORD_PTR>(code));
        }
    };
    fillCodes(IDC_FROM, range.StartCodes());
    fillCodes(IDC_TO, range.EndCodes());
}

// With no selection, the answer is kRangeHead for IDC_FROM and kRangeTail for any other id.
int CDetailPrintSetDlg::SelectedCode(int id) const {
    const CComboBox* c = Combo(id);
    const int i = c ? c->GetCurSel() : -1;
    if (i < 0)
        return id == IDC_FROM ? kRangeHead : kRangeTail;
    return static_cast<int>(c->GetItemData(i));
}

// Selects the first item whose data equals code. If none matches, the selection is cleared, and
// SelectedCode then reads it as head or tail.
void CDetailPrintSetDlg::SelectCode(int id, int code) {
    CComboBox* c = Combo(id);
    if (!c)
        return;
    for (int i = 0; i < c->GetCount(); ++i)
        if (static_cast<int>(c->GetItemData(i)) == code) {
            c->SetCurSel(i);
            return;
        }
    c->SetCurSel(-1);
}

// Derives control values from the settings and context, shows them, then UpdateStates reads them
// back, so enabling follows what is shown.
void CDetailPrintSetDlg::LoadControls() {
    m_controls = LoadDetailControls(m_settings, m_ctx);
    ShowControls(m_controls);
    UpdateStates();
}

void CDetailPrintSetDlg::ShowControls(const DetailPrintControls& c) {
    auto set = [this](int id, int index) {
        if (CComboBox* combo = Combo(id))
            combo->SetCurSel(index);
    };
    set(IDC_FORMAT, c.format);
    set(IDC_FORMAT_XY, c.formatXY);
    // Radio groups are checked by offset from the first id, so each group's ids must be
    // consecutive in value order; for example, orientation 1 checks IDC_LANDSCAPE.
    CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE, IDC_PORTRAIT + c.orientation);
    set(IDC_RANGE, c.range);
    SelectCode(IDC_FROM, c.from);
    SelectCode(IDC_TO, c.to);
    CheckRadioButton(IDC_SAME, IDC_FIT, IDC_SAME + c.zoom);
    set(IDC_NEW_PAGE, c.newPage);
    CheckRadioButton(IDC_SPECIFY, IDC_ONE_CM, IDC_SPECIFY + c.marginRadio);
    const LONG values[4] = {c.margins.left, c.margins.top, c.margins.right, c.margins.bottom};
    // Written as signed numbers, matching the LONG margins.
    for (int i = 0; i < 4; ++i)
        SetDlgItemInt(kMarginIds[i], static_cast<UINT>(values[i]), TRUE);
    set(IDC_GRID, c.grid);
    set(IDC_GRID_XY, c.gridXY);
    CheckRadioButton(IDC_GAUGE_ALL, IDC_GAUGE_NONE, IDC_GAUGE_ALL + c.gaugeRadio);
    set(IDC_TYPE, c.gaugeType);
    set(IDC_MAX, c.maxV);
    set(IDC_MAX_XY, c.maxXY);
    set(IDC_ANALOG, c.analogMarker);
    set(IDC_LOGIC, c.logicMarker);
    set(IDC_HEADER, c.header);
    set(IDC_CH_INFO, c.chInfo);
    set(IDC_MARKER_VALUE, c.markerValue);
    CheckDlgButton(IDC_LINE, c.line);
}

// Everything but the margins, which go through the data exchange.
void CDetailPrintSetDlg::ReadControls(DetailPrintControls& c) const {
    c.format = Sel(Combo(IDC_FORMAT));
    c.formatXY = Sel(Combo(IDC_FORMAT_XY));
    // Two-way radios read as 1 only when the second button is checked, so an unchecked group reads
    // as 0.
    c.orientation = GetCheckedRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE) == IDC_LANDSCAPE ? 1 : 0;
    c.range = Sel(Combo(IDC_RANGE));
    c.from = SelectedCode(IDC_FROM);
    c.to = SelectedCode(IDC_TO);
    c.zoom = GetCheckedRadioButton(IDC_SAME, IDC_FIT) == IDC_FIT ? 1 : 0;
    c.newPage = Sel(Combo(IDC_NEW_PAGE));
    c.marginRadio = GetCheckedRadioButton(IDC_SPECIFY, IDC_ONE_CM) == IDC_ONE_CM ? 1 : 0;
    c.grid = Sel(Combo(IDC_GRID));
    c.gridXY = Sel(Combo(IDC_GRID_XY));
    const int radio = GetCheckedRadioButton(IDC_GAUGE_ALL, IDC_GAUGE_NONE);
    // An answer below IDC_GAUGE_ALL reads as 0, the first radio.
    c.gaugeRadio = radio >= IDC_GAUGE_ALL ? radio - IDC_GAUGE_ALL : 0;
    c.gaugeType = Sel(Combo(IDC_TYPE));
    c.maxV = Sel(Combo(IDC_MAX));
    c.maxXY = Sel(Combo(IDC_MAX_XY));
    c.analogMarker = Sel(Combo(IDC_ANALOG));
    c.logicMarker = Sel(Combo(IDC_LOGIC));
    c.header = Sel(Combo(IDC_HEADER));
    c.chInfo = Sel(Combo(IDC_CH_INFO));
    c.markerValue = Sel(Combo(IDC_MARKER_VALUE));
    c.line = IsDlgButtonChecked(IDC_LINE) ? 1 : 0;
}

void CDetailPrintSetDlg::Show(int id, bool show) {
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDetailPrintSetDlg::Enable(int id, bool enable) {
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(enable ? TRUE : FALSE);
}

// Reads the live controls into m_controls first, so states follow what the user sees, not the
// stored settings. Mode 0 disables preview and print, and mode 2 swaps the X-Y format and grid
// controls in for the normal ones.
void CDetailPrintSetDlg::UpdateStates() {
    if (!IsWindow())
        return;
    DetailPrintControls& c = m_controls;
    ReadControls(c);
    const int mode = m_ctx.mode;
    const bool timeRules = m_ctx.TimeAxisRules(c.useTemplateFile);
    const bool xyLayout = mode == 2;
    Enable(IDC_PREVIEW, mode != 0);
    Enable(IDC_PRINT, mode != 0);
    for (int id : {IDC_FORMAT_XY, IDC_FORMAT_XY_LABEL, IDC_GRID_XY, IDC_GRID_XY_LABEL})
        Show(id, xyLayout);
    for (int id : {IDC_FORMAT, IDC_FORMAT_LABEL, IDC_GRID, IDC_GRID_LABEL})
        Show(id, !xyLayout);
    // Range, zoom and marker controls stay enabled outside the X-Y layout, or inside it when a
    // template file is used.
    const bool templateParts = !xyLayout || c.useTemplateFile;
    for (int id : {IDC_RANGE_LABEL, IDC_RANGE, IDC_ZOOM_GROUP, IDC_SAME, IDC_FIT, IDC_MARKER_GROUP, IDC_ANALOG_LABEL,
                   IDC_ANALOG, IDC_LOGIC_LABEL, IDC_LOGIC})
        Enable(id, templateParts);

    // From/to are enabled only for range index 2 ("Selection") under the time-axis rules; for
    // example, range 1 leaves them disabled.
    const bool section = c.range == 2 && timeRules;
    for (int id : {IDC_FROM_LABEL, IDC_FROM, IDC_TO_LABEL, IDC_TO})
        Enable(id, section);

    // The gauge radios mean pages with the screen's zoom, additions otherwise.
    UpdateGaugeState(c, m_ctx);
    const bool pages = c.gaugeState == 1;
    Enable(IDC_NEW_PAGE_LABEL, pages);
    Enable(IDC_NEW_PAGE, pages);
    Show(IDC_GAUGE_FIRST, pages);
    Enable(IDC_GAUGE_FIRST, pages);
    SetDlgItemText(IDC_GAUGE_ALL, LoadStringResource(pages ? kStrAllPages : kStrAdd).GetString());
    // Checked again from c.gaugeRadio after UpdateGaugeState has had c, so the shown radio matches
    // it.
    CheckRadioButton(IDC_GAUGE_ALL, IDC_GAUGE_NONE, IDC_GAUGE_ALL + c.gaugeRadio);

    const bool specify = c.marginRadio == 0;
    Enable(IDC_MARGIN_GROUP, specify);
    for (int i = 0; i < 4; ++i) {
        // Each margin's three controls: id - 1, the edit itself, and its spin at id + 1.
        Enable(kMarginIds[i] - 1, specify);
        Enable(kMarginIds[i], specify);
        Enable(kMarginIds[i] + 1, specify);
    }

    // gaugeRadio 2, the third radio, disables the gauge type and the controls that depend on it.
    const bool gauges = c.gaugeRadio != 2;
    Enable(IDC_TYPE_LABEL, gauges);
    Enable(IDC_TYPE, gauges);
    const bool detail = c.gaugeType == 1;
    // The maximum combo is shown only for gauge type 1 under the time-axis rules outside the X-Y
    // layout; the X-Y maximum is shown in mode 2 and enabled only for type 1.
    Show(IDC_MAX_LABEL, detail && timeRules && !xyLayout);
    Show(IDC_MAX, detail && timeRules && !xyLayout);
    Enable(IDC_MAX_LABEL, gauges);
    Enable(IDC_MAX, gauges);
    Show(IDC_MAX_XY_LABEL, mode == 2);
    Show(IDC_MAX_XY, mode == 2);
    Enable(IDC_MAX_XY_LABEL, detail && gauges);
    Enable(IDC_MAX_XY, detail && gauges);
    Show(IDC_LINE, c.gaugeType >= 2 && timeRules);
    Enable(IDC_LINE, gauges);
}

// Every selection change is consumed here and returns TRUE without reaching the base class. From
// and to keep each other consistent, and range and type recompute the states.
BOOL CDetailPrintSetDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == CBN_SELCHANGE) {
        // Both codes are read before either combo changes; the range choice uses useTemplateFile
        // from the loaded controls, not from the current settings.
        const int from = SelectedCode(IDC_FROM), to = SelectedCode(IDC_TO);
        const PrintRangeChoice range = m_ctx.RangeChoice(m_controls.useTemplateFile);
        if (id == IDC_FROM)
            SelectCode(IDC_TO, range.EndAfterStartChanged(from, to));
        else if (id == IDC_TO)
            SelectCode(IDC_FROM, range.StartAfterEndChanged(from, to));
        else if (id == IDC_RANGE || id == IDC_TYPE)
            UpdateStates();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        // Radio clicks only recompute states; values are written back only by SaveControls.
        case IDC_PORTRAIT: case IDC_LANDSCAPE: case IDC_SAME: case IDC_FIT: case IDC_SPECIFY: case IDC_ONE_CM:
        case IDC_GAUGE_ALL: case IDC_GAUGE_FIRST: case IDC_GAUGE_NONE:
            UpdateStates();
            return TRUE;
        case IDC_ADVANCED: OnAdvanced(); return TRUE;
        case IDC_PRINTER:
            if (m_printerSetup)
                m_printerSetup();
            return TRUE;
        case IDC_PREVIEW: OnPreview(); return TRUE;
        case IDC_PRINT: OnPrint(); return TRUE;
        case IDC_DEFAULT: OnDefault(); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Validates and stores the controls. Answers false, leaving the settings untouched, when a margin
// is out of range or leaves no page.
bool CDetailPrintSetDlg::SaveControls() {
    if (!UpdateData(TRUE))
        return false;  // a margin out of range: the exchange has said so
    ReadControls(m_controls);
    m_controls.margins = m_exchangeMargins;
    // Margins that leave nothing of the paper are refused before the engine sees them.
    const int paperW = m_engine ? m_engine->GetPageWidth() : 21000, paperH = m_engine ? m_engine->GetPageHeight() : 29700;
    // Margins are checked only for the specify radio; orientation 0 is passed as portrait.
    if (m_controls.marginRadio == 0 && !MarginsLeaveRoom(m_controls.margins, m_controls.orientation == 0, paperW, paperH)) {
        AfxMessageBox(kStrNoRoom, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // m_settings is updated before the engine receives its copy.
    SaveDetailControls(m_controls, m_ctx, m_settings);
    if (m_engine)
        m_engine->SetSettings(m_settings);
    return true;
}

void CDetailPrintSetDlg::OnOK() {
    if (SaveControls())
        DestroyWindow();
}

void CDetailPrintSetDlg::OnCancel() { DestroyWindow(); }

// Saved first; the dialog stays open but releases its owner before the preview runs.
void CDetailPrintSetDlg::OnPreview() {
    if (!SaveControls())
        return;
    ReleaseOwner();
    if (m_preview)
        m_preview();
}

// The window is destroyed before printing starts, and only after a successful save.
void CDetailPrintSetDlg::OnPrint() {
    if (!SaveControls())
        return;
    DestroyWindow();
    if (m_print)
        m_print();
}

// Resets only the dialog's copy; the engine sees the defaults after the next successful save.
void CDetailPrintSetDlg::OnDefault() {
    ResetDetailDefaults(m_settings);
    FillLists();
    LoadControls();
}

// The advanced dialog edits a copy that replaces m_settings only on true; the engine gets it on
// the next save.
void CDetailPrintSetDlg::OnAdvanced() {
    if (!m_advanced)
        return;
    PrintSettings copy = m_settings;
    if (m_advanced(copy, m_ctx.mode))
        m_settings = copy;
}

// --- the engine's side -----------------------------------------------------------------------

namespace {
// The holder returned by GetInstalledPrintSettingsUi; it is cleared when that holder is destroyed.
CPrintSettingsUi* g_installed = nullptr;
} // namespace

// Each dialog object is made once and reused by every later Show.
CPrintSettingsUi::CPrintSettingsUi(CPrtGraph& engine)
    : m_engine(engine), m_detail(std::make_unique<CDetailPrintSetDlg>()),
      m_logging(std::make_unique<CLoggingPrintSetDlg>()) {}

CPrintSettingsUi::~CPrintSettingsUi() {
    if (g_installed == this)
        g_installed = nullptr;
}

CPrintSettingsUi* GetInstalledPrintSettingsUi() { return g_installed; }

// Cursor state comes from the main active wave view only in mode 1. Otherwise both cursors count
// as shown at 0 and 1, distinct, so SetCursorInfo drops neither. Positions are relative to the
// data origin: cursor 1500 with origin 1000 gives 500.
bool CPrintSettingsUi::ShowDetail(int mode) {
    bool a = true, b = true;
    std::int64_t posA = 0, posB = 1;
    if (mode == 1) {
        if (const PrintViewState* view = m_engine.GetMainActiveWaveView()) {
            a = view->cursorAShown, b = view->cursorBShown;
            posA = view->cursorA - view->dataOrigin;
            posB = view->cursorB - view->dataOrigin;
        }
    }
    CDetailPrintSetDlg& dlg = *m_detail;
    // An already open dialog is left as it is, without new settings, and counts as success.
    if (dlg.IsWindow())
        return true;
    dlg.SetEngine(&m_engine);
    dlg.SetMode(mode);
    dlg.SetCursorInfo(a, b, posA, posB);
    dlg.SetSettings(m_engine.GetSettings());
    return dlg.Create(AfxGetMainWnd()) != FALSE;
}

void CPrintSettingsUi::CloseDetail() {
    if (m_detail->IsWindow())
        m_detail->DestroyWindow();
}

// Does nothing unless the dialog is open; tool dialogs are shown before the settings are reloaded.
void CPrintSettingsUi::RefreshDetail() {
    if (!m_detail->IsWindow())
        return;
    if (m_showToolDialogs)
        m_showToolDialogs();
    m_detail->SetSettings(m_engine.GetSettings());
    m_detail->Refresh();
}

// The logging dialog's callbacks capture the engine pointer and call it directly.
bool CPrintSettingsUi::ShowLogging() {
    CLoggingPrintSetDlg& dlg = *m_logging;
    if (dlg.IsWindow())
        return true;
    dlg.SetEngine(&m_engine);
    dlg.SetSettings(m_engine.GetLoggingSettings());
    CPrtGraph* engine = &m_engine;
    dlg.m_preview = [engine] { engine->PreviewLoggingView(); };
    dlg.m_print = [engine] { engine->PrintLoggingView(); };
    dlg.m_printerSetup = [engine] { engine->PrinterSetupCmd(); };
    return dlg.Create(AfxGetMainWnd()) != FALSE;
}

void CPrintSettingsUi::CloseLogging() {
    if (m_logging->IsWindow())
        m_logging->DestroyWindow();
}

void CPrintSettingsUi::RefreshLogging() {
    if (!m_logging->IsWindow())
        return;
    m_logging->SetSettings(m_engine.GetLoggingSettings());
    m_logging->Refresh();
}

// An existing settings UI of this type on the engine is reused; otherwise a new one is recorded as
// installed and then handed to the engine, which owns it.
CPrintSettingsUi& InstallPrintSettingsUi(CPrtGraph& engine) {
    if (auto* ui = dynamic_cast<CPrintSettingsUi*>(engine.GetSettingsUi())) {
        g_installed = ui;
        return *ui;
    }
    auto ui = std::make_unique<CPrintSettingsUi>(engine);
    CPrintSettingsUi& ref = *ui;
    g_installed = &ref;
    engine.SetSettingsUi(std::move(ui));
    return ref;
}
