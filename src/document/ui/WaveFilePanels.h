#pragma once
// The extra controls of the three waveform file dialogs, each a child dialog of its
// template that the file dialog shows below its standard controls:
//  - CWaveFileInfoPanel (template 140): the open dialog's information panel, filled from
//    the first 1024 bytes of the selected file (FileInfoTexts.h);
//  - CWaveSaveOptionsPanel (template 141): the conversion options of Convert All and
//    Convert Between Cursors over the command's ConvertOptions record;
//  - CBatchOptionsPanel (template 129): the batch conversion's options.
// The file dialogs (CWaveFileLoadDlg, CWaveFileSaveDlg, CWaveBatchConvertDlg) forward
// their file-name and file-type changes here. UI thread.
#include "document/ConvertChoice.h"
#include "document/ConvertOptions.h"
#include "document/FileInfoTexts.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/CTabCtrl.h"

class CWaveFileInfoPanel : public CDialog {
public:
    enum : UINT { IDD = 140 };
    enum : int {
        IDC_FILE_NAME = 1714, IDC_TITLE = 1720, IDC_MACHINE = 1715, IDC_FUNCTION = 1716, IDC_SHOT = 1717,
        IDC_DATA_NUM = 1723, IDC_TIME_DIV = 1718, IDC_SAMPLING = 1719, IDC_TRIGGER_DATE = 1721,
        IDC_TRIGGER_TIME = 1722, IDC_CH_LINE1 = 1724, IDC_CH_LINE2 = 1725, IDC_CH_LINE3 = 1726
    };
    explicit CWaveFileInfoPanel(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    BOOL OnInitDialog() override;
    // On every change of the selection: the panel of the file at `path` (cleared for a
    // folder, a partial name, a short or unknown file); `fileName` heads the group box.
    void ShowFileInfo(const CString& path, const CString& fileName);
    void ClearInfo();

private:
    void Show(const FileInfoTexts& t, const CString& fileName);
};

class CWaveSaveOptionsPanel : public CDialog {
public:
    enum : UINT { IDD = 141 };
    enum : int {
        IDC_THIN_LABEL = 1018, IDC_THIN = 1016, IDC_THIN_SPIN = 1017, IDC_TAB = 1735, IDC_LIST_ANALOG = 1731,
        IDC_LIST_PULSE = 1732, IDC_LIST_LOGIC = 1733, IDC_LIST_ALARM = 1734, IDC_TIME_LABEL = 1814,
        IDC_TIME = 1815, IDC_ROWS = 1818, IDC_OPEN_AFTER = 1819
    };
    // The record and the open-after flag stay the command's: the panel edits them.
    CWaveSaveOptionsPanel(ConvertOptions& options, bool& openAfter, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDestroy() override;

    // The file type (1-based index of the filter list) changed: enabling and row count.
    void OnTypeChange(int filterIndex);
    // The thin-out count of the edit (1 when empty), as the row count reads it.
    std::uint32_t ThinOutOfEdit() const;
    // At OK: the edit's thin-out count must lie in 1..10000, else 20111 and false.
    bool ValidateThinOut();
    void ShowTab(int tab);
    int GetFilterIndex() const { return m_nFilterIndex; }

private:
    void UpdateRowCount();
    void FillList(CCheckListBox& list, int firstEntry, int count);
    void StoreList(CCheckListBox& list);

    ConvertOptions& m_opts;
    bool& m_openAfter;
    ConvertOffer m_offer;
    int m_nFilterIndex = 1;
    CSpinButtonCtrl m_spin;
    CComboBox m_time;
    CTabCtrl m_tab;
    CCheckListBox m_lists[4];
};

class CBatchOptionsPanel : public CDialog {
public:
    enum : UINT { IDD = 129 };
    enum : int {
        IDC_THIN = 3100, IDC_THIN_SPIN = 3101, IDC_FOLDER = 3102, IDC_BROWSE = 3103, IDC_ABORT = 3104,
        IDC_FORMAT = 3108, IDC_TIME = 3109
    };
    explicit CBatchOptionsPanel(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    int m_nThinOut = 1;
    CString m_strFolder;
    int m_nFormat = 0;       // 0 CSV, 1 blank-separated, 2 tab-separated
    int m_nTimeNotation = 0;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    // Reads the controls back into the members.
    void TakeControls();
    // At OK: 20111 and false for a thin-out count outside 1..10000.
    bool ValidateThinOut();

private:
    void Browse();

    CSpinButtonCtrl m_spin;
    CComboBox m_format;
    CComboBox m_time;
};
