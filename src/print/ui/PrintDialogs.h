#pragma once
// The print dialogs of the views and the metafile progress box:
// - CDetailPrintDlg (template 412): the printer (an installed printer or a PDF file),
//   copies, pages, and the range section of the detail print with "&Meta files...";
// - CWavePrintDlg (411): the printer of the screen print, one page;
// - CWavePageSetupDlg (410): paper, orientation, margins in mm, output colours, centring;
// - CPrintPropertiesDlg (413): the paper and orientation behind "P&roperties...";
// - CPrintSetupDlg (415): the application's printer, paper and orientation;
// - CEmfProgressDlg (307): "Saving page %d" while metafiles are written, with a Cancel
//   that stops the export.
// All start from a printer record (CPrintDialogData) and write it back only on OK; each
// runs through the modal hook. A print dialog whose job would replace an existing PDF file
// asks first. User-interface thread.
#include <functional>
#include <map>
#include <memory>

#include "platform/ui/CDialog.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/CWndDisabler.h"
#include "print/engine/PrintRangeChoice.h"
#include "print/engine/PrintSettings.h"

class CPrtGraph;
class CComboBox;

// A dialog whose combo boxes are taken over by id when the dialog is built.
class CPrintDlgBase : public CDialog {
public:
    CPrintDlgBase(UINT templateId, CWnd* parent, std::initializer_list<int> combos);
    ~CPrintDlgBase() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CComboBox* Combo(int id) const;

private:
    std::map<int, std::unique_ptr<CComboBox>> m_combos;
};

// The printer part shared by 412 and 411: printer combo (1139), PDF path (1160), copies
// (1154) and "P&roperties..." (1025).
class CPrinterPartDlg : public CPrintDlgBase {
public:
    enum : int { IDC_PRINTER = 1139, IDC_PROPERTIES = 1025, IDC_PDF_PATH = 1160, IDC_COPIES = 1154 };
    CPrinterPartDlg(UINT templateId, CWnd* parent, std::initializer_list<int> combos);
    CPrintDialogData m_pd;  // in and out

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // Reads the printer part back; false (dialog stays) when it does not validate.
    bool ReadPrinter();
    // Before a job writes the PDF file read back: the replace question when it exists. No
    // keeps the dialog open on the file's name; Yes is noted in the job, which then does not
    // ask again.
    bool ConfirmPdfFile(CPrintInfo& info);
};

class CPrintPropertiesDlg : public CPrintDlgBase {
public:
    enum : UINT { IDD = 413 };
    enum : int { IDC_PAPER = 1137, IDC_PORTRAIT = 1056, IDC_LANDSCAPE = 1057 };
    explicit CPrintPropertiesDlg(CWnd* parent = nullptr) : CPrintDlgBase(IDD, parent, {IDC_PAPER}) {}
    int m_paperSize = 9, m_orientation = 1;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CDetailPrintDlg : public CPrinterPartDlg {
public:
    enum : UINT { IDD = 412 };
    enum : int {
        IDC_ALL_PAGES = 1056, IDC_SOME_PAGES = 1058, IDC_FROM_PAGE = 1152, IDC_TO_PAGE = 1153,
        IDC_RANGE_KIND = 1520, IDC_RANGE_START = 1295, IDC_RANGE_END = 1296, IDC_START_LABEL = 1297,
        IDC_END_LABEL = 1298, IDC_META_FILES = 1085,
    };
    CDetailPrintDlg(CPrtGraph& engine, CPrintInfo& info, CWnd* parent = nullptr);

    // The cursors of the active time-axis view (noView set: an X-Y print).
    PrintRangeChoice m_choice;
    bool m_metaFilesEnabled = true;
    // The metafile save dialog of the application: a path for a suggested name; false when
    // cancelled or when there is no active document.
    std::function<bool(const CString& suggested, CString& path)> m_saveEmfDialog;
    CString m_suggestedName;
    PrintSettings m_settings;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int GetSelectedCode(int id) const;
    void SelectCode(int id, int code);

private:
    void ApplyEnableRule();
    void OnMetaFiles();
    CPrtGraph& m_engine;
    CPrintInfo& m_info;
};

class CWavePrintDlg : public CPrinterPartDlg {
public:
    enum : UINT { IDD = 411 };
    explicit CWavePrintDlg(CPrintInfo& info, CWnd* parent = nullptr);
    void OnOK() override;

private:
    CPrintInfo& m_info;
};

// The application's printer (File > "P&rinter Settings..."): printer or PDF file, paper and
// orientation; copies stay as they were.
class CPrintSetupDlg : public CPrinterPartDlg {
public:
    enum : UINT { IDD = 415 };
    enum : int { IDC_PAPER = 1137, IDC_PORTRAIT = 1056, IDC_LANDSCAPE = 1057 };
    explicit CPrintSetupDlg(CWnd* parent = nullptr) : CPrinterPartDlg(IDD, parent, {IDC_PRINTER, IDC_PAPER}) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CWavePageSetupDlg : public CPrintDlgBase {
public:
    enum : UINT { IDD = 410 };
    enum : int {
        IDC_PAPER = 1137, IDC_PORTRAIT = 1056, IDC_LANDSCAPE = 1057, IDC_LEFT = 1155, IDC_TOP = 1156,
        IDC_RIGHT = 1157, IDC_BOTTOM = 1158, IDC_COLOR = 1269, IDC_CENTERED = 1088,
    };
    explicit CWavePageSetupDlg(CWnd* parent = nullptr) : CPrintDlgBase(IDD, parent, {IDC_PAPER}) {}
    CPrintDialogData m_pd;
    CRect m_margins;    // hundredths of a millimetre, as the page setup works
    int m_colorMode = 0;
    int m_centered = 0;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CEmfProgressDlg : public CDialog {
public:
    enum : UINT { IDD = 307 };
    enum : int { IDC_TEXT = 1164 };
    CEmfProgressDlg() = default;
    // Disables the parent when it is enabled and shows the box; false when it cannot be made.
    BOOL Create(CWnd* parent);
    void SetPage(int page);
    // Armed: OK and Cancel stop the export; unarmed they only close the box.
    void Arm(bool armed) { m_armed = armed; }
    BOOL OnInitDialog() override;
    BOOL DestroyWindow() override;
    void OnOK() override;
    void OnCancel() override;

private:
    // The dialog is made by Create(parent) alone; the template form stays hidden.
    using CDialog::Create;
    // The parent, disabled while the box shows.
    CWndDisabler m_owner;
    bool m_armed = false;
};

// The paper codes the dialogs offer, with their names.
int PrintPaperCount();
int PrintPaperCode(int index);
const char* PrintPaperName(int index);
