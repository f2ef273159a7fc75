/*
 * Implements the printer dialogs of the print commands: the shared printer choice, paper
 * properties, the detail print with page and section range, the screen print, printer setup, the
 * screen page setup and the metafile progress box. CPrintDlgBase owns one combo per control id
 * given to its constructor, binds them in DoDataExchange, and Combo returns null for any other id.
 * CPrinterPartDlg lists the system printers plus a PDF item and copies the choice into m_pd
 * through ReadPrinter. Each printing dialog validates in OnOK and writes m_pd back to its
 * CPrintInfo only after every check passes. The progress box disables its owner while it exists
 * and turns Cancel into a cancel request.
 */
#include "print/ui/PrintDialogs.h"

#include <QPrinterInfo>

#include "platform/base/ReplaceQuestion.h"
#include "platform/base/StringTable.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReportChannel.h"
#include "print/engine/PrintSampleSource.h"
#include "print/engine/PrtGraph.h"

namespace {

// The position in kPapers is the position in every paper combo, so combo index i stands for
// kPapers[i].code.
struct Paper {
    int code;
    const char* name;
};
constexpr Paper kPapers[] = {{9, "A4"}, {8, "A3"}, {11, "A5"}, {12, "B4"}, {13, "B5"}, {1, "Letter"}, {5, "Legal"}};
// The printer combo's last item writes a PDF file.
constexpr const char* kPdfItem = "PDF file";

// Null when dlg is not a CPrintDlgBase or the id was not registered; the helpers below then do
// nothing.
CComboBox* Combo(const CWnd& dlg, int id) {
    const auto* d = dynamic_cast<const CPrintDlgBase*>(&dlg);
    return d ? d->Combo(id) : nullptr;
}

// Linear search; an unknown code falls back to index 0. For example, code 5 gives index 6 (Legal)
// and code 99 gives 0.
int PaperIndex(int code) {
    for (int i = 0; i < PrintPaperCount(); ++i)
        if (kPapers[i].code == code)
            return i;
    return 0;
}

// Clears the list first, so a repeated call does not add duplicate entries.
void FillPapers(CWnd& dlg, int id, int code) {
    if (CComboBox* c = Combo(dlg, id)) {
        c->ResetContent();
        for (int i = 0; i < PrintPaperCount(); ++i)
            c->AddString(kPapers[i].name);
        c->SetCurSel(PaperIndex(code));
    }
}

// Without the combo or with no selection (-1), this gives the code of the first entry, 9.
int SelectedPaper(CWnd& dlg, int id) {
    CComboBox* c = Combo(dlg, id);
    const int i = c ? c->GetCurSel() : 0;
    return PrintPaperCode(i < 0 ? 0 : i);
}

} // namespace

// Each listed id gets its own combo keyed by that id; ids not listed stay null through Combo.
CPrintDlgBase::CPrintDlgBase(UINT templateId, CWnd* parent, std::initializer_list<int> combos)
    : CDialog(templateId, parent) {
    for (int id : combos)
        m_combos[id] = std::make_unique<CComboBox>();
}

CPrintDlgBase::~CPrintDlgBase() = default;

void CPrintDlgBase::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Binds every registered combo to the dialog control with the same id.
    for (auto& [id, combo] : m_combos)
        DDX_Control(pDX, id, *combo);
}

CComboBox* CPrintDlgBase::Combo(int id) const {
    const auto it = m_combos.find(id);
    return it == m_combos.end() ? nullptr : it->second.get();
}

CPrinterPartDlg::CPrinterPartDlg(UINT templateId, CWnd* parent, std::initializer_list<int> combos)
    : CPrintDlgBase(templateId, parent, combos) {}

int PrintPaperCount() { return static_cast<int>(sizeof kPapers / sizeof kPapers[0]); }
// An out-of-range index reads entry 0 instead of going past the array, so PrintPaperCode(-1) and
// PrintPaperCode(7) both give 9.
int PrintPaperCode(int i) { return kPapers[i >= 0 && i < PrintPaperCount() ? i : 0].code; }
const char* PrintPaperName(int i) { return kPapers[i >= 0 && i < PrintPaperCount() ? i : 0].name; }

// --- the printer part ---------------------------------------------------------------------------

BOOL CPrinterPartDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CComboBox* c = Combo(IDC_PRINTER)) {
        c->ResetContent();
        // Stays -1 unless a listed name equals the stored printer name; an empty stored name
        // matches nothing.
        int selected = -1;
        for (const QString& name : QPrinterInfo::availablePrinterNames()) {
            const std::string n = name.toStdString();
            const int i = c->AddString(n.c_str());
            if (!m_pd.printerName.IsEmpty() && m_pd.printerName == CString(n.c_str()))
                selected = i;
        }
        const int pdf = c->AddString(kPdfItem);
        // The PDF item wins when a PDF path is stored, or when it is the only item because no
        // printer was found.
        if (!m_pd.pdfPath.IsEmpty() || c->GetCount() == 1)
            selected = pdf;
        c->SetCurSel(selected < 0 ? 0 : selected);
    }
    SetDlgItemText(IDC_PDF_PATH, m_pd.pdfPath);
    // A stored count below 1 is shown as 1.
    SetDlgItemInt(IDC_COPIES, static_cast<UINT>(m_pd.copies > 0 ? m_pd.copies : 1), FALSE);
    return TRUE;
}

bool CPrinterPartDlg::ReadPrinter() {
    CComboBox* c = Combo(IDC_PRINTER);
    const int sel = c ? c->GetCurSel() : -1;
    CString name;
    if (c && sel >= 0)
        c->GetLBText(sel, name);
    CString path;
    GetDlgItemText(IDC_PDF_PATH, path);
    path.Trim();
    // No selection (empty name) is treated as the PDF item, so a path is then required.
    const bool pdf = name == CString(kPdfItem) || name.IsEmpty();
    if (pdf && path.IsEmpty()) {
        AfxMessageBox("Enter the path of the PDF file.", MB_ICONEXCLAMATION);
        return false;
    }
    BOOL ok = FALSE;
    const UINT copies = GetDlgItemInt(IDC_COPIES, &ok, FALSE);
    // After a successful read, exactly one of printerName and pdfPath is set and the other is
    // cleared.
    m_pd.printerName = pdf ? CString() : name;
    m_pd.pdfPath = pdf ? path : CString();
    // An unreadable or zero count becomes 1.
    m_pd.copies = ok && copies > 0 ? static_cast<int>(copies) : 1;
    return true;
}

// True when no file exists at the path. If the user declines to replace it, focus goes to the path
// edit and the result is false. If the user accepts, the path is recorded in info.
bool CPrinterPartDlg::ConfirmPdfFile(CPrintInfo& info) {
    const CString& pdf = m_pd.pdfPath;
    if (!OutputFileExists(pdf))
        return true;
    if (!ConfirmReplaceFile(pdf)) {
        if (CWnd* edit = GetDlgItem(IDC_PDF_PATH))
            GotoDlgCtrl(edit);
        return false;
    }
    info.m_strPdfReplaceAsked = pdf;
    return true;
}

void CPrinterPartDlg::OnOK() {
    if (ReadPrinter())
        CDialog::OnOK();
}

// The properties dialog works on copies, and paper and orientation change only on IDOK; Cancel
// leaves m_pd as it was.
BOOL CPrinterPartDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_PROPERTIES && HIWORD(wParam) == BN_CLICKED) {
        CPrintPropertiesDlg props(this);
        props.m_paperSize = m_pd.paperSize;
        props.m_orientation = m_pd.orientation;
        if (props.DoModal() == IDOK) {
            m_pd.paperSize = props.m_paperSize;
            m_pd.orientation = props.m_orientation;
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CPrintPropertiesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillPapers(*this, IDC_PAPER, m_paperSize);
    // Orientation 2 means landscape; any other value shows portrait.
    CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE, m_orientation == 2 ? IDC_LANDSCAPE : IDC_PORTRAIT);
    return TRUE;
}

void CPrintPropertiesDlg::OnOK() {
    m_paperSize = SelectedPaper(*this, IDC_PAPER);
    m_orientation = GetCheckedRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE) == IDC_LANDSCAPE ? 2 : 1;
    CDialog::OnOK();
}

// --- the detail print dialog --------------------------------------------------------------------

namespace {
// A range code k is shown with string kCodeText[k], so every code supplied by m_choice must lie in
// 0..3.
constexpr UINT kCodeText[] = {28002, 28004, 28005, 28003};  // Head, Cursor A, Cursor B, Tail
} // namespace

// Works on a copy of the printer data, which reaches info only at the end of OnOK.
CDetailPrintDlg::CDetailPrintDlg(CPrtGraph& engine, CPrintInfo& info, CWnd* parent)
    : CPrinterPartDlg(IDD, parent, {IDC_PRINTER, IDC_RANGE_KIND, IDC_RANGE_START, IDC_RANGE_END}),
      m_engine(engine), m_info(info) {
    m_pd = info.m_pd;
}

// With no selection, the start box falls back to kRangeHead and any other id to kRangeTail.
int CDetailPrintDlg::GetSelectedCode(int id) const {
    CComboBox* c = Combo(id);
    const int sel = c ? c->GetCurSel() : -1;
    if (sel < 0)
        return id == IDC_RANGE_START ? kRangeHead : kRangeTail;
    return static_cast<int>(c->GetItemData(sel));
}

// If no item carries the code, the current selection is left unchanged.
void CDetailPrintDlg::SelectCode(int id, int code) {
    CComboBox* c = Combo(id);
    if (!c)
        return;
    for (int i = 0; i < c->GetCount(); ++i)
        if (static_cast<int>(c->GetItemData(i)) == code) {
            c->SetCurSel(i);
            return;
        }
}

// The start and end boxes and their labels follow SectionBoxesEnabled for the current kind index,
// using 0 when the combo is missing. This is computed even while the kind combo itself is
// disabled.
void CDetailPrintDlg::ApplyEnableRule() {
    CComboBox* kind = Combo(IDC_RANGE_KIND);
    const bool all = m_choice.RangeControlsDisabled();
    if (kind)
        kind->EnableWindow(!all);
    const bool section = m_choice.SectionBoxesEnabled(kind ? kind->GetCurSel() : 0);
    for (int id : {IDC_RANGE_START, IDC_RANGE_END, IDC_START_LABEL, IDC_END_LABEL})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(section);
}

BOOL CDetailPrintDlg::OnInitDialog() {
    CPrinterPartDlg::OnInitDialog();
    if (CWnd* meta = GetDlgItem(IDC_META_FILES))
        meta->EnableWindow(m_metaFilesEnabled);
    // A local copy of the engine settings; the engine gets it back only in OnOK.
    m_settings = m_engine.GetSettings();
    m_choice.useTemplateFile = m_settings.UseTemplateFile != 0;
    // Pages: all, or from-to within the job's range.
    CheckRadioButton(IDC_ALL_PAGES, IDC_SOME_PAGES, IDC_ALL_PAGES);
    SetDlgItemInt(IDC_FROM_PAGE, m_info.GetMinPage(), FALSE);
    SetDlgItemInt(IDC_TO_PAGE, m_info.GetMaxPage(), FALSE);
    if (CComboBox* kind = Combo(IDC_RANGE_KIND)) {
        kind->ResetContent();
        for (int i = 0; i < m_choice.KindCount(); ++i)
            kind->AddString(LoadStringResource(28012 + static_cast<UINT>(i)));
        kind->SetCurSel(m_choice.KindIndexFor(m_settings.PrtSection));
    }
    auto fill = [&](int id, const std::vector<int>& codes) {
        if (CComboBox* c = Combo(id)) {
            c->ResetContent();
            for (int code : codes)
                c->SetItemData(c->AddString(LoadStringResource(kCodeText[code])), static_cast<DWORD_PTR>(code));
        }
    };
    fill(IDC_RANGE_START, m_choice.StartCodes());
    fill(IDC_RANGE_END, m_choice.EndCodes());
    SelectCode(IDC_RANGE_START, m_choice.StartFor(m_settings.PrtRange));
    SelectCode(IDC_RANGE_END, m_choice.EndFor(m_settings.PrtRange));
    ApplyEnableRule();
    return TRUE;
}

BOOL CDetailPrintDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == CBN_SELCHANGE) {
        if (id == IDC_RANGE_KIND) {
            ApplyEnableRule();
            return TRUE;
        }
        // Both ends are read before adjusting, so m_choice can fit the other end to the box the
        // user just changed.
        const int start = GetSelectedCode(IDC_RANGE_START), end = GetSelectedCode(IDC_RANGE_END);
        if (id == IDC_RANGE_START) {
            SelectCode(IDC_RANGE_END, m_choice.EndAfterStartChanged(start, end));
            return TRUE;
        }
        if (id == IDC_RANGE_END) {
            SelectCode(IDC_RANGE_START, m_choice.StartAfterEndChanged(start, end));
            return TRUE;
        }
    }
    if (id == IDC_META_FILES && code == BN_CLICKED) {
        OnMetaFiles();
        return TRUE;
    }
    return CPrinterPartDlg::OnCommand(wParam, lParam);
}

void CDetailPrintDlg::OnMetaFiles() {
    CString path;
    // Returns quietly when there is no save callback, the user cancels, or the path is empty.
    if (!m_saveEmfDialog || !m_saveEmfDialog(m_suggestedName, path) || path.IsEmpty())
        return;
    m_engine.SetEmfOutput(path);
    // The export needs no printer: the chosen one (or the PDF device) is the reference.
    if (m_pd.pdfPath.IsEmpty() && m_pd.printerName.IsEmpty())
        GetDlgItemText(IDC_PDF_PATH, m_pd.pdfPath);
    // Goes through OnOK so the page check and the settings transfer run with metafile output
    // already set.
    ClickButton(IDOK);
}

void CDetailPrintDlg::OnOK() {
    // Metafile output writes no PDF: the printer is only its reference.
    const bool emf = m_engine.IsEmfOutput();
    // With metafile output, ReadPrinter and its PDF-path check are skipped.
    if (!emf && !ReadPrinter())
        return;
    UINT from = 0, to = 0;
    if (GetCheckedRadioButton(IDC_ALL_PAGES, IDC_SOME_PAGES) == IDC_SOME_PAGES) {
        BOOL a = FALSE, b = FALSE;
        from = GetDlgItemInt(IDC_FROM_PAGE, &a, FALSE);
        to = GetDlgItemInt(IDC_TO_PAGE, &b, FALSE);
        // With pages 1..5, "2 to 4" passes, while "4 to 2" or "3 to 6" is refused. If All pages is
        // selected, from stays 0 and SetFromToPages is skipped.
        if (!a || !b || from < m_info.GetMinPage() || to > m_info.GetMaxPage() || from > to) {
            AfxMessageBox("The page range is not within the pages of the job.", MB_ICONEXCLAMATION);
            return;
        }
    }
    // The page range is checked before the overwrite question, so the user is never asked about a
    // file for a range that will be refused.
    if (!emf && !ConfirmPdfFile(m_info))
        return;
    if (from != 0)
        m_info.SetFromToPages(from, to);
    CComboBox* kind = Combo(IDC_RANGE_KIND);
    // PrtSection stores the kind index; no selection stores 0.
    m_settings.PrtSection = kind && kind->GetCurSel() >= 0 ? kind->GetCurSel() : 0;
    m_settings.PrtRange = PrintRangeChoice::PrtRangeOf(GetSelectedCode(IDC_RANGE_START), GetSelectedCode(IDC_RANGE_END));
    m_engine.SetSettings(m_settings);
    m_info.m_pd = m_pd;
    CDialog::OnOK();
}

// --- the screen print dialog ---------------------------------------------------------------------

CWavePrintDlg::CWavePrintDlg(CPrintInfo& info, CWnd* parent)
    : CPrinterPartDlg(IDD, parent, {IDC_PRINTER}), m_info(info) {
    m_pd = info.m_pd;
    // A screen print always covers exactly one page.
    info.SetMinPage(1);
    info.SetMaxPage(1);
}

void CWavePrintDlg::OnOK() {
    if (!ReadPrinter() || !ConfirmPdfFile(m_info))
        return;
    m_info.m_pd = m_pd;
    CDialog::OnOK();
}

// --- the printer setup --------------------------------------------------------------------------

BOOL CPrintSetupDlg::OnInitDialog() {
    CPrinterPartDlg::OnInitDialog();
    FillPapers(*this, IDC_PAPER, m_pd.paperSize);
    CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE, m_pd.orientation == 2 ? IDC_LANDSCAPE : IDC_PORTRAIT);
    return TRUE;
}

void CPrintSetupDlg::OnOK() {
    // Kept and restored so ReadPrinter's copies parsing does not change the stored count in this
    // dialog.
    const int copies = m_pd.copies;
    if (!ReadPrinter())
        return;
    m_pd.copies = copies;
    m_pd.paperSize = SelectedPaper(*this, IDC_PAPER);
    m_pd.orientation = GetCheckedRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE) == IDC_LANDSCAPE ? 2 : 1;
    CDialog::OnOK();
}

// --- the screen print page setup ----------------------------------------------------------------

BOOL CWavePageSetupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillPapers(*this, IDC_PAPER, m_pd.paperSize);
    CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE, m_pd.orientation == 2 ? IDC_LANDSCAPE : IDC_PORTRAIT);
    // The margins are kept in 0.01 mm and shown in millimetres.
    SetDlgItemInt(IDC_LEFT, static_cast<UINT>(m_margins.left / 100), FALSE);
    SetDlgItemInt(IDC_TOP, static_cast<UINT>(m_margins.top / 100), FALSE);
    SetDlgItemInt(IDC_RIGHT, static_cast<UINT>(m_margins.right / 100), FALSE);
    SetDlgItemInt(IDC_BOTTOM, static_cast<UINT>(m_margins.bottom / 100), FALSE);
    // A colour mode outside 0..2 checks the first radio button.
    CheckRadioButton(IDC_COLOR, IDC_COLOR + 2, IDC_COLOR + (m_colorMode >= 0 && m_colorMode <= 2 ? m_colorMode : 0));
    CheckDlgButton(IDC_CENTERED, m_centered ? 1 : 0);
    return TRUE;
}

void CWavePageSetupDlg::OnOK() {
    m_pd.paperSize = SelectedPaper(*this, IDC_PAPER);
    m_pd.orientation = GetCheckedRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE) == IDC_LANDSCAPE ? 2 : 1;
    auto mm = [&](int id) { return static_cast<LONG>(GetDlgItemInt(id, nullptr, FALSE)) * 100; };
    m_margins = CRect(mm(IDC_LEFT), mm(IDC_TOP), mm(IDC_RIGHT), mm(IDC_BOTTOM));
    const int radio = GetCheckedRadioButton(IDC_COLOR, IDC_COLOR + 2);
    // When no radio button is checked the call returns 0, which is below IDC_COLOR, so the mode
    // becomes 0.
    m_colorMode = radio >= IDC_COLOR ? radio - IDC_COLOR : 0;
    m_centered = IsDlgButtonChecked(IDC_CENTERED) ? 1 : 0;
    CDialog::OnOK();
}

// --- the metafile progress box ------------------------------------------------------------------

BOOL CEmfProgressDlg::OnInitDialog() {
    AfxReportAsWorkBox(this);
    return CDialog::OnInitDialog();
}

BOOL CEmfProgressDlg::Create(CWnd* parent) {
    // The owner is disabled first and released again if creation fails, so it is not left
    // disabled.
    m_owner.Disable(parent);
    if (!CDialog::Create(IDD, parent)) {
        m_owner.Release();
        return FALSE;
    }
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CEmfProgressDlg::SetPage(int page) {
    CString text;
    // String 28049 is used as the format, with the page number filling it.
    text.Format(LoadStringResource(28049).GetString(), page);
    SetDlgItemText(IDC_TEXT, text);
}

BOOL CEmfProgressDlg::DestroyWindow() {
    // The owner is released here, on every close path, because OnOK and OnCancel both end in
    // DestroyWindow.
    m_owner.Release();
    return CDialog::DestroyWindow();
}

void CEmfProgressDlg::OnOK() { OnCancel(); }

void CEmfProgressDlg::OnCancel() {
    // Only an armed box sets the cancel request; an unarmed one just closes.
    if (m_armed)
        GetPrintSampleSource().cancelRequested = 1;
    DestroyWindow();
}
