#pragma once
// CGraphSetDlg: the modal "Waveform Graph Settings" dialog (template 279) of a time-axis
// view: the graph count and the gauges of the current sheet, and per channel (sixteen rows
// a tab) shown flag, colour, gauge flag, graph and line width; logic channels per probe
// (graph and position). The dialog edits a working copy; only OK and Apply reach the view.
// For a combined document the context menu assigns graphs and colours by file, by channel
// or in order. UI thread only.
#include <array>
#include <vector>

#include "common/controls/CColorButton.h"
#include "platform/ui/CDialog.h"

class CWaveView;

class CGraphSetDlg : public CDialog {
public:
    enum : UINT { IDD = 279 };
    enum : int {
        IDC_TAB = 1330, IDC_GRAPHS = 1513, IDC_GAUGE_TYPE = 1336, IDC_GAUGE_NUM = 1081, IDC_GAUGE_SPIN = 1141,
        IDC_SHOWN = 1414, IDC_COLOUR = 1398, IDC_GAUGE = 1084, IDC_GRAPH = 1100, IDC_WIDTH = 1550,
        IDC_PROBE_GRAPH = 1542, IDC_PROBE_POS = 1546, IDC_APPLY = 1083,
        IDC_PROBE_PERCENT = 3111, IDC_PROBE_PERCENT_SPIN = 3115, IDC_PROBE_PERCENT_LABEL = 3119,  // percentage layout
        IDC_LABEL_GAUGE = 1530, IDC_LABEL_WIDTH = 1532, IDC_LABEL_POSN = 1533,
    };
    static constexpr int kRows = 16, kAnalog = 288, kPulse = 16, kLogic = 512;
    enum : int { kPageAnalog = 0, kPageLogic = 1, kPagePulse = 2 };
    // The assignment menu's choices.
    enum : int { kEachFile = 0, kEachChannel = 1, kLightShade = 2, kInOrder = 3, kReset = 4 };

    struct Record {
        int present = 0, changed = 0, shown = 0;
        COLORREF colour = 0;
        int gauge = 0, graph = -1, width = 1;
        int position = 0;  // logic: the probe's position
    };
    struct Page {
        int kind = 0, first = 0;
        CString title;
    };

    // The view calls of Apply, made in this order: graph count, gauge type, gauge number,
    // the changed analog then pulse channels, the changed logic bits with their probes, and
    // the update. The defaults act on the view; tests record the calls in between.
    class ApplyCalls {
    public:
        virtual ~ApplyCalls() = default;
        virtual void SetGraphCount(CWaveView& v, int count);
        virtual void SetGaugeType(CWaveView& v, int type);
        virtual void SetGaugeNumber(CWaveView& v, int number);
        virtual void SetChannel(CWaveView& v, int kind, int ch, const Record& r, int graphs);
        virtual void SetLogicBit(CWaveView& v, int bit, const Record& r);
        virtual void SetLogicProbe(CWaveView& v, int probe, int graph, int position);
        virtual void Update(CWaveView& v);
    };

    explicit CGraphSetDlg(CWaveView* view, CWnd* parent = nullptr);
    void SetApplyCalls(ApplyCalls* calls) { m_pCalls = calls; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;

    void LoadFromView();
    void UpdateList(int row);
    void SaveRowControls(int row);
    void FillLists();
    void ShowPage(int page);
    void SelectPage(int page);
    bool Apply();
    void OnGraphCountChanged();
    void OnProbeChanged(int id);
    void OnAssignGraph(int mode);
    void OnWaveColor(int mode);

    // The assignment formulas (U channels or V probes per member file, G graphs, Q positions
    // per graph); every divisor at least 1, graphs below G, positions below Q.
    static int AssignGraph(int mode, int index, int u, int g);
    static void AssignLogic(int mode, int probe, int g, int q, int v, int& graph, int& position);
    static COLORREF AssignColour(int mode, int index, int u, COLORREF own);
    static COLORREF AssignLogicColour(int mode, int bit, int v, COLORREF own);

    // --- readings (tests) ------------------------------------------------------------------
    const std::vector<Page>& Pages() const { return m_pages; }
    int GetCurrentPage() const { return m_nPage; }
    Record& Analog(int ch) { return m_analog[static_cast<size_t>(ch)]; }
    Record& Logic(int bit) { return m_logic[static_cast<size_t>(bit)]; }
    int GetGraphCount() const { return m_nGraphs; }
    bool IsApplyEnabled() const { return m_bApply; }
    bool IsCombined() const;

private:
    std::vector<Record>& RecordsOf(int kind);
    void SetApply(bool on);
    void MarkRow(int row);
    int ProbeCount() const;
    // The view places logic probes by percent of the graph (else by row).
    bool PercentLayout() const;
    // A code-14 tab of bits 16 and up: its four probe rows are one group of 16 bits.
    bool GroupOf16Page() const;

    CWaveView* m_pView;
    ApplyCalls* m_pCalls = nullptr;
    std::vector<Record> m_analog, m_pulse, m_logic;
    std::vector<Page> m_pages;
    int m_nPage = 0;
    int m_nGraphs = 1;
    int m_nGaugeType = 0;
    int m_nGaugeNum = 2;
    bool m_bInit = false;
    bool m_bApply = false;
    std::array<CColorButton, kRows> m_colours;
};
