#pragma once
// The three waveform file dialogs, each the system's file dialog with the extra controls of
// its template below the standard rows:
//  - CWaveFileLoadDlg (template 140): the Open dialog's information panel, filled from the
//    first 1024 bytes of the selected file (FileInfoTexts.h) while the user moves on;
//  - CWaveFileSaveDlg (template 141): the conversion options of Convert All and Convert
//    Between Cursors over the command's ConvertOptions record (thin-out, time notation,
//    open-after, the row count and the channels in three tabbed check lists);
//  - CWaveBatchConvertDlg (template 129): the batch conversion's options over a multiple
//    selection (thin-out, output folder with Browse, output format, time notation).
// Each passes through the file-dialog hook, so tests answer it as a user would. UI thread.
#include <cstdint>
#include <vector>

#include "document/ConvertChoice.h"
#include "document/ConvertOptions.h"
#include "document/FileInfoTexts.h"
#include "document/ui/FileDlg.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/CTabCtrl.h"

class CWaveFileLoadDlg : public CFileDlg {
public:
    enum : UINT { IDD = 140 };
    enum : int {
        IDC_FILE_NAME = 1714, IDC_TITLE = 1720, IDC_MACHINE = 1715, IDC_FUNCTION = 1716, IDC_SHOT = 1717,
        IDC_DATA_NUM = 1723, IDC_TIME_DIV = 1718, IDC_SAMPLING = 1719, IDC_TRIGGER_DATE = 1721,
        IDC_TRIGGER_TIME = 1722, IDC_CH_LINE1 = 1724, IDC_CH_LINE2 = 1725, IDC_CH_LINE3 = 1726
    };
    explicit CWaveFileLoadDlg(CWnd* parent = nullptr);

    void OnInitDone() override;
    void OnFileNameChange() override;
    void OnFolderChange() override {}

    // The panel of the selected file (cleared for a folder, a partial name, a short or
    // unknown file).
    void ShowFileInfo();
    void ClearInfo();
    // The full path of the selection (the first of several) and its file name alone.
    CString GetPathNames() const { return GetPathName(); }
    CString GetFileNameText() const { return GetFileName(); }

private:
    void Show(const FileInfoTexts& t, const CString& fileName);
};

class CWaveFileSaveDlg : public CFileDlg {
public:
    enum : UINT { IDD = 141 };
    enum : int {
        IDC_THIN_LABEL = 1018, IDC_THIN = 1016, IDC_THIN_SPIN = 1017, IDC_TAB = 1735, IDC_LIST_ANALOG = 1731,
        IDC_LIST_PULSE = 1732, IDC_LIST_LOGIC = 1733, IDC_LIST_ALARM = 1734, IDC_TIME_LABEL = 1814,
        IDC_TIME = 1815, IDC_ROWS = 1818, IDC_OPEN_AFTER = 1819
    };
    explicit CWaveFileSaveDlg(CWnd* parent = nullptr);

    // The request the command fills before DoModal and hands to the writer after OK: the
    // output path is the chosen name, the options are the dialog's.
    ConvertOptions m_opts;
    bool m_bOpenAfter = false;

    // IDOK, or IDCANCEL also for a thin-out count outside 1..10000 at OK (message 20111).
    INT_PTR DoModal() override;
    void OnInitDone() override;
    void OnTypeChange() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDestroy() override;

    // The thin-out count of the edit as the row count reads it: 1 when empty, 0 outside
    // 1..10000.
    std::uint32_t ThinOutOfEdit() const;
    void ShowTab(int tab);

private:
    void UpdateRowCount();
    void FillList(CCheckListBox& list, int firstEntry, int count);
    void StoreList(CCheckListBox& list);

    ConvertOffer m_offer;
    CSpinButtonCtrl m_spin;
    CComboBox m_time;
    CTabCtrl m_tab;
    CCheckListBox m_lists[4];
};

class CWaveBatchConvertDlg : public CFileDlg {
public:
    enum : UINT { IDD = 129 };
    enum : int {
        IDC_THIN = 3100, IDC_THIN_SPIN = 3101, IDC_FOLDER = 3102, IDC_BROWSE = 3103, IDC_ABORT = 3104,
        IDC_FORMAT = 3108, IDC_TIME = 3109
    };
    explicit CWaveBatchConvertDlg(CWnd* parent = nullptr);

    CString m_strOkText = "Convert";
    int m_nThinOut = 1;
    CString m_strFolder;
    int m_nFormat = 0; // 0 CSV, 1 blank-separated, 2 tab-separated
    int m_nTimeNotation = 0;

    // IDOK, or IDCANCEL also for a thin-out count outside 1..10000 at OK (message 20111).
    INT_PTR DoModal() override;
    void OnInitDone() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

    // Every chosen path, in the dialog's order.
    std::vector<CString> GetPathNames() const;

private:
    void Browse();

    CSpinButtonCtrl m_spin;
    CComboBox m_format;
    CComboBox m_time;
};

// The dialogs as the commands run them.

// The Open command's dialog: filter (string 20409), index and folder in and out; the chosen
// path. False on Cancel (nothing changed).
struct LoadDialogSettings {
    int filterIndex = 1;
    CString folder;
};
bool RunWaveFileLoadDlg(LoadDialogSettings& s, CString& path, CWnd* owner);

// The conversion options dialog over the command's request: the offer's filter list,
// `filterIndex` and `folder` to start from; on OK the request's output path, the chosen
// index and folder are set and the dialog's options written into the request. False on
// Cancel, and for a thin-out count outside 1..10000 at OK.
bool RunWaveFileSaveDlg(ConvertOptions& o, const ConvertOffer& offer, bool& openAfter, int& filterIndex,
                        CString& folder, CWnd* owner);

// The batch dialog: the open dialog's filter (20409) with many files, and the batch
// options. On OK `s` holds the dialog's values and `files` the selection in its order.
struct BatchDialogSettings {
    int filterIndex = 1;
    CString loadFolder;
    int thinOut = 1;
    CString outputFolder;
    int format = 0; // 0 CSV, 1 blank-separated, 2 tab-separated
    int timeNotation = 0;
};
bool RunWaveBatchConvertDlg(BatchDialogSettings& s, std::vector<CString>& files, CWnd* owner);
