#pragma once
// CCommentDlg: the modal "Channel settings" dialog (template 277) of one document. Every
// channel of the file has a record (comment, scaling off / ratio / two points with unit and
// values); eight rows of one kind are shown per tab page and saved into their records when
// the page changes. OK and Apply write the changed records into the document's header
// record, keep every view's display ranges on the same input values, redraw the views and
// refresh the tool dialogs; the instrument file itself is rewritten by the document's
// Overwrite command. The comment and unit boxes carry the history menus. UI thread only.
#include <array>
#include <vector>

#include "common/controls/CValueSpin.h"
#include "platform/ui/CDialog.h"
#include "tooldialogs/channel/CommentManager.h"
#include "tooldialogs/channel/HistoryEdit.h"

class CLmtrDoc;

class CCommentDlg : public CDialog {
public:
    enum : UINT { IDD = 277 };
    enum : int {
        IDC_TAB = 1330, IDC_LABEL = 1331, IDC_COMMENT = 1082, IDC_SCALING = 1090, IDC_UNIT = 1098,
        IDC_EUV = 1106, IDC_OFFSET = 1114, IDC_VP1 = 1122, IDC_VP2 = 1130, IDC_SP1 = 1138, IDC_SP2 = 1146,
        IDC_EUV_SPIN = 1559, IDC_OFFSET_SPIN = 1567, IDC_VP1_SPIN = 1583, IDC_VP2_SPIN = 1591,
        IDC_SP1_SPIN = 1599, IDC_SP2_SPIN = 1607, IDC_RESET = 1381, IDC_APPLY = 1379,
    };
    static constexpr int kRows = 8, kAnalogRecords = 288, kPulseRecords = 16, kLogicRecords = 512;
    // Page kinds (the tab item data's low word).
    enum : int { kPageAnalog = 0, kPageLogic = 1, kPagePulse = 2 };

    struct Record {
        int inUse = 0;
        int changed = 0;
        int restriction = 0;
        CString comment;
        int scaling = 0;  // 0 OFF, 1 RATIO, 2 POINT
        CString unit;
        double euv = 0, offset = 0, vp1 = 0, vp2 = 0, sp1 = 0, sp2 = 0;
    };
    struct Page {
        int kind = 0;
        int first = 0;
        CString title;
    };

    // The document of the active view when none is given.
    explicit CCommentDlg(CLmtrDoc* doc = nullptr, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void LoadChannelRecords();
    void ShowRow(int r);
    void SaveRow(int r);
    void EnableRow(int r);
    void ShowPage(int page);
    void SavePage();
    // Switches to a page as the tabs do (save, select, show).
    void SelectPage(int page);
    void Apply();
    void ApplyToDocument();
    void OnRowReset(int r);
    // The ratio values into the points (true) or the points into the ratio values.
    void UpdatePoints(int r, bool fromRatio);
    void OnEditChanged(int id);
    void OnEditKillFocus(int id);

    // --- readings (tests) ------------------------------------------------------------------
    const std::vector<Page>& Pages() const { return m_pages; }
    int GetCurrentPage() const { return m_nPage; }
    Record& AnalogRecord(int ch) { return m_analog[static_cast<size_t>(ch)]; }
    Record& PulseRecord(int ch) { return m_pulse[static_cast<size_t>(ch)]; }
    Record& LogicRecord(int bit) { return m_logic[static_cast<size_t>(bit)]; }
    bool IsApplyEnabled() const { return m_bApply; }
    CValueSpin& Spin(int base, int r);
    CHistoryEdit& CommentEdit(int r) { return m_comments[static_cast<size_t>(r)]; }
    CHistoryEdit& UnitEdit(int r) { return m_units[static_cast<size_t>(r)]; }
    CCommentManager& CommentHistory() { return m_commentMgr; }
    CCommentManager& UnitHistory() { return m_unitMgr; }
    // The folders searched for the word-list files (the user's configuration first).
    std::vector<CString> m_wordListFolders;

private:
    Record* RowRecord(int r);
    int RowChannel(int r) const;
    int RowOf(int id) const;
    void SetApply(bool on);
    void WriteSpins(int r, const Record& rec);

    CLmtrDoc* m_pDoc;
    std::vector<Record> m_analog, m_pulse, m_logic;
    std::vector<Page> m_pages;
    int m_nPage = 0;
    bool m_bApply = false;
    bool m_bLoading = false;
    std::array<CHistoryEdit, kRows> m_comments;
    std::array<CHistoryEdit, kRows> m_units;
    std::array<CValueSpin, 6 * kRows> m_spins;
    std::array<bool, kRows> m_scalingAllowed{}, m_commentEditable{}, m_unitEditable{};
    std::array<bool, 2 * kRows> m_modified{};  // comment and unit edits typed into since focus
    CCommentManager m_commentMgr, m_unitMgr;
};
