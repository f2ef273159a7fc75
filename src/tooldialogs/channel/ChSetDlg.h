#pragma once
// CChSetDlg: the modeless "Waveform Control" tool dialog (template 200, tool-dialog slot 6,
// profile section "ChSetDlg"). For the active time-axis view it lists one row per analog,
// pulse and logic channel (wave list), for the active X-Y view two rows per X-Y graph (XY
// list); any other active frame blanks it. Rows switch channels on and off and select the
// channel whose scale the wave page or whose graph and position the logic page edits. The
// object lives as long as the main frame; its window comes and goes. UI thread only.
#include <array>
#include <map>
#include <memory>

#include "host/ToolDlgBase.h"
#include "tooldialogs/channel/ChSetLogicPage.h"
#include "tooldialogs/channel/ChSetWavePage.h"

class CColorListCtrl;
class CWaveBaseView;
class CWaveView;

class CChSetDlg : public CToolDlgBase {
public:
    enum : UINT { IDD = 200 };
    enum : int { IDC_WAVE_LIST = 1097, IDC_XY_LIST = 1258, IDC_CAPTION = 1556, IDC_PAGE_PLACE = 1080 };
    enum : int { kWaveColumns = 7, kXyColumns = 8 };
    // Columns of the wave list.
    enum : int { kColCh = 0, kColGraph, kColZoom, kColRange, kColZero, kColUpper, kColLower };

    CChSetDlg();
    ~CChSetDlg() override;

    BOOL Create(CWnd* parent);
    using CDialog::Create;
    void Close();

    // --- the refresh entries -----------------------------------------------------------------
    void UpdateList(bool force);
    void RefreshItems();
    void RefreshXyItems();
    void UpdatePage();
    void SelectAnalogChannel(int ch);
    void SelectPulseChannel(int ch);
    void SelectLogicChannel(int ch);
    void SelectXyItem(int row);
    void RefreshAnalogRow(int ch);
    void RefreshPulseRow(int ch);
    void RefreshLogicRow(int ch);
    void RefreshXyRow(int graph);
    void ClearDisplay() override;
    void LetGoOfView(CView* view) override;
    void RestoreFocus() override;

    // --- what the pages call ----------------------------------------------------------------
    // The linked time-axis or X-Y view (as the base of both); null when none.
    CWaveBaseView* GetBaseView() const;
    CWaveView* GetWaveView() const;
    bool IsExpForm() const { return m_nExp != 0; }
    void SetExpForm(bool on) { m_nExp = on ? 1 : 0; }
    void SetLogicGraph(int ch, int graph);
    void SetLogicPosByIndex(int ch, int index);
    void SetLogicPercent(int ch, int value);
    // The view's logic trace height (an index of the file's choices); rows rewritten.
    void SetLogicHeight(int index);
    // Redraws the view and its sibling panes with a what-changed code.
    void RedrawViews(int what);

    // --- list actions (also what the list messages do) -------------------------------------
    void OnCheckChanged(CColorListCtrl* list, int row);
    void OnSelChanged(CColorListCtrl* list, int row);
    void OnColour(int row);

    // --- the list commands (ChSetCommands.cpp) ----------------------------------------------
    enum : UINT {
        ID_COPY_SETTINGS = 33328, ID_PASTE_SETTINGS = 33649, ID_PASTE_ALL = 33650, ID_EDIT_COMMENT = 32821,
        ID_GRAPH_FIRST = 15148, ID_GRAPH_LAST = 15163, ID_LOGIC_POS_FIRST = 35600, ID_LOGIC_POS_LAST = 35615,
        ID_AUTO_GRAPH = 33983, ID_AUTO_POSITION = 33984, ID_FORMAT_FIXED = 33307, ID_FORMAT_EXP = 33308,
        ID_TOGGLE_SELECTED = 32817, ID_COLOUR_SELECTED = 32798, ID_SORT_ORDER = 33435,
        ID_XY_ANALOG_FIRST = 35000, ID_XY_ANALOG_LAST = 35287, ID_XY_PULSE_FIRST = 35700, ID_XY_PULSE_LAST = 35715,
        ID_XY_PLACEHOLDER = 34999,
    };
    // The selected XY row's axis shows analog (kind 0) or pulse (kind 1) channel ch.
    void SetXyAxisChannel(int kind, int ch);
    void CopyChSettings();
    // Onto the selected row, or onto every row (one redraw after the last).
    void PasteChSettings(bool all);
    void SetRowGraph(int graph);
    void SetRowLogicPosition(int index);
    void AutoGraphAllocation();
    // centre: every analog channel at 50 % (Shift held).
    void AutoPositionAllocation(bool centre);
    void SetNumberFormat(bool exponent);
    // Edits the selected wave row's comment in place in its CH cell; false when the row's
    // comment cannot be edited. The editor's end stores it (OnEndCommentEdit).
    bool EditComment();
    // Commands no control sends: ON/OFF of the selected rows opposite to the first one's, and
    // one chosen colour for all selected rows.
    void ToggleSelectedRows();
    void ColourSelectedRows();
    // The selected analog row's trace drawn on top (the list's double click and 33435).
    void SortSelectedChannel();
    // The wave or XY list's popup at a screen point, edited for the selected row.
    void ShowListMenu(CPoint screenPt);
    void ShowXyMenu(CPoint screenPt);
    // The list's popup asked for from the keyboard (the menu key, Shift+F10): at the
    // selected row, brought into view.
    void ShowListMenuAtSelectedRow(CColorListCtrl& list);
    // The number-format menu: a request on the dialog itself, not on a list.
    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    int GetCopiedChannel() const { return m_nCopiedCh; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // --- readings (tests) ------------------------------------------------------------------
    CColorListCtrl& WaveList() { return *m_pWaveList; }
    CColorListCtrl& XyList() { return *m_pXyList; }
    CChSetWavePage& WavePage() { return m_wavePage; }
    CChSetLogicPage& LogicPage() { return m_logicPage; }
    bool IsCleared() const { return m_bCleared; }
    int GetWaveRowCount() const { return m_nWaveRows; }
    const std::array<int, kWaveColumns>& GetWaveWidths() const { return m_waveWidths; }
    // The row an analog (0), logic (1) or pulse (2) channel or an X-Y axis row has; -1 none.
    int FindRow(int kind, int ch) const;
    // The cell texts a wave row gets (column 0 included).
    CString CellText(int kind, int ch, int column) const;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { Close(); }
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnGetMinMaxInfo(MINMAXINFO* mmi) override;
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void InsertColumns();
    void PlacePages();
    void ShowPageFor(int kind);
    void SetCell(CColorListCtrl& list, int row, int column, const CString& text);
    void RefreshRow(int kind, int ch);
    void PasteOnXyAxis(bool all);
    void SetXyGraphPosition(int panel);
    void RefreshXyRows(int graph);
    // A logic unit's place stored in every pane; the unit's rows rewritten.
    void StoreLogicPos(int ch, int value);
    void RefreshUnitRows(int ch);
    void SelectRow(CColorListCtrl& list, int row);
    void UpdateCaptionButton(int kind, int ch);
    void FillWaveList(CWaveView* view);
    // Whether the wave list's rows are the items of the view's current sheet, in order.
    bool RowsMatchSheet(CWaveView* view) const;
    void FillXyList(CWaveBaseView* view);
    bool PasteOnto(int kind, int ch);
    bool CanEditComment(int kind, int ch) const;
    void OnBeginCommentEdit(int row);
    void OnEndCommentEdit(int row, const char* text);

    std::unique_ptr<CColorListCtrl> m_pWaveList;
    std::unique_ptr<CColorListCtrl> m_pXyList;
    CChSetWavePage m_wavePage;
    CChSetLogicPage m_logicPage;
    int m_nExp = 1;
    std::array<int, kWaveColumns> m_waveWidths{};
    std::array<int, kXyColumns> m_xyWidths{};
    // Lists without stored widths widen their columns to their texts as they fill.
    bool m_fitWaveColumns = false;
    bool m_fitXyColumns = false;
    bool m_bCheckNotify = true;
    bool m_bCleared = false;
    int m_nWaveRows = 0;
    int m_nCopiedCh = -1;
    int m_nCopiedKind = 0;
    bool m_bXy = false;
    // The current row each view had (the view's remembered wave-list or XY row).
    std::map<const void*, int> m_rowOfView;
};
