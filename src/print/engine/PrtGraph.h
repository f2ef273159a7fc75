#pragma once
// CPrtGraph, its layout half: the print settings, the layout template (built-in texts and
// template files, the line-oriented template language), the VTGRAPH and XYGRAPH block
// interpreters with the pagination, the template-to-page mapping and print range, and the
// per-channel print properties. It reads views only through IPrintView and the printed
// file through its header. A job lays out from its own copy of the settings (BeginJob), so
// the back-offs of a job never reach the user's stored values. User-interface thread.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "print/engine/PrintGraphBlock.h"
#include "print/engine/PrintSettings.h"
#include "print/engine/PrintView.h"

class CWaveHeadInfo;
class CDC;
class CGaugePlotter;
class CMetaFileDC;
struct CPrintInfo;
struct CPrintDialogData;
struct PlotGauge;
struct PrintSampleSource;

// Error codes of a print operation.
enum PrintError { kPrintOk = 0, kPrintMemory = 1, kPrintInterrupted = 2, kPrintFileAccess = 3,
                  kPrintInvalidTemplate = 4, kPrintMetafile = 5,
                  // a job that cannot be laid out on the paper, a channel whose samples do not fit
                  // its data row: each has its own message
                  kPrintNoRoom = 6, kPrintChannelLayout = 7, kPrintLoggingNoRoom = 8, kPrintTooManyPages = 9 };

// What a job asks of the application: the main window's title while a preview page draws,
// and the metafile progress box. Tests and the application fill it; without one nothing
// is shown.
class IPrintJobHost {
public:
    virtual ~IPrintJobHost() = default;
    virtual void SetMainTitle(const CString& title) { (void)title; }
    virtual CString GetAppTitle() const { return CString(); }
    // The metafile progress box: opened, told the page, closed.
    virtual void OpenEmfProgress() {}
    virtual void ShowEmfProgress(int page) { (void)page; }
    virtual void CloseEmfProgress() {}
    // The "Printing" box with Cancel, open from the start of a print job to its end.
    virtual void OpenPrintingBox() {}
    virtual void ClosePrintingBox() {}
    // A page is being drawn: user input is held off but for Esc (preview) and the boxes.
    virtual void OnPageDrawing(bool drawing, bool preview) { (void)drawing, (void)preview; }
    // The framework's printer setup.
    virtual void PrinterSetup() {}
};

// The settings dialogs of the engine live in the dialog layer, which installs them here.
class IPrintSettingsUi {
public:
    virtual ~IPrintSettingsUi() = default;
    virtual bool ShowDetail(int mode) = 0;
    virtual void CloseDetail() = 0;
    virtual void RefreshDetail() = 0;
    // The logging print settings dialog: shown, closed, shown again after a preview.
    virtual bool ShowLogging() { return false; }
    virtual void CloseLogging() {}
    virtual void RefreshLogging() {}
};

// The logging view whose print the logging settings dialog starts.
class ILoggingPrintView {
public:
    virtual ~ILoggingPrintView() = default;
    virtual void PrintLogging() = 0;
    virtual void PreviewLogging() = 0;
};

// The detail print of the application's active time-axis view, else of its active X-Y
// view, which the settings dialog's Pre&view and &Print start. False without such a view.
class IActiveViewPrint {
public:
    virtual ~IActiveViewPrint() = default;
    virtual bool PreviewActiveView() = 0;
    virtual bool PrintActiveView() = 0;
};

class ILoggingPrintSource;
class CLoggingTablePrint;
struct LoggingPrintLayout;

class CPrtGraph {
public:
    CPrtGraph();
    ~CPrtGraph();
    CPrtGraph(const CPrtGraph&) = delete;
    CPrtGraph& operator=(const CPrtGraph&) = delete;

    // --- wiring -----------------------------------------------------------------------------
    void SetViewSource(const IPrintView* views) { m_views = views; }
    const IPrintView* GetViewSource() const { return m_views; }
    void AttachHeader(const CWaveHeadInfo* header) { m_header = header; }
    const CWaveHeadInfo* GetHeader() const { return m_header; }
    // The sample layout of the printed file (0 to 8), set by the engine's job start.
    void SetPrintDataKind(int kind) { m_printDataKind = kind; }
    int GetPrintDataKind() const { return m_printDataKind; }
    // The page in 0.01 mm and whether the paper is A3; the printer context (may be null)
    // converts font sizes for the gauge widths.
    void SetPage(int width, int height, bool a3) { m_pageWidth = width, m_pageHeight = height, m_paperA3 = a3; }
    void SetAttribDC(CDC* dc) { m_attribDC = dc; }
    void SetKeepAspect(bool keep) { m_keepAspect = keep; }
    int GetError() const { return m_error; }
    void SetError(int error) { m_error = error; }

    // --- print jobs (the views' print protocol) ---------------------------------------------
    void Init();
    void Exit() { SaveSettings(); }
    int Reset();
    void SetJobHost(IPrintJobHost* host) { m_host = host; }
    // The document's sample data: the mapping from the first row on, and its size in bytes.
    void SetDataSize(std::int64_t bytes) { m_dataSize = bytes; }
    bool IsOnePageJob() const;
    bool IsEmfOutput() const { return m_emfOutput; }
    bool BeginPrint(CDC* dc, CPrintInfo* info, const CWaveHeadInfo* header, int kind);
    void PrepareDC(CDC* dc, CPrintInfo* info);
    bool PrintGraph(CDC* dc, CPrintInfo* info, const void* dataBase, const char* fileName);
    void OnAfterPrint();
    bool ExportEmfPages(CDC* dc, CPrintInfo* info, const CWaveHeadInfo* header, const void* dataBase, int kind);
    CString GetErrorText() const;
    // Shows the last job's error text in a message box; nothing when there is none.
    void ShowErrorText() const;
    void SetEmfOutput(const CString& path);
    const CString& GetLastEmfName() const { return m_lastEmfName; }
    int GetPageCount() const { return m_pageCount; }
    void SetCsrValueFormat(int value) { m_cursor.ValFormat = value; }
    void SetCsrMaxMinFlag(int value) { m_cursor.RecState = value ? 1 : 0; }
    void SetCsrShowUnit(bool value) { m_cursor.ShowUnit = value ? 1 : 0; }
    // The detail-print settings dialog: shown (false without one or when it cannot be made),
    // closed before a view's own print, shown again when a preview ends.
    void SetSettingsUi(std::unique_ptr<IPrintSettingsUi> ui) { m_settingsUi = std::move(ui); }
    IPrintSettingsUi* GetSettingsUi() const { return m_settingsUi.get(); }
    bool ShowDetailPrintSetDlg(int mode) { return m_settingsUi && m_settingsUi->ShowDetail(mode); }
    void RefreshDetailPrintSetDlg() { if (m_settingsUi) m_settingsUi->CloseDetail(); }
    void OnPrintDone() { if (m_settingsUi) m_settingsUi->RefreshDetail(); }
    bool ShowLoggingPrintSetDlg() { return m_settingsUi && m_settingsUi->ShowLogging(); }
    void RefreshLoggingPrintSetDlg() { if (m_settingsUi) m_settingsUi->CloseLogging(); }
    void OnLoggingPrintDone() { if (m_settingsUi) m_settingsUi->RefreshLogging(); }
    void SetLoggingSettings(const LoggingPrintSettings& s) { m_logging = s; }
    // --- the logging print (PrtGraphLogging.cpp) ----------------------------------------------
    // Remembers the view the dialog prints, then shows the dialog.
    bool ShowLoggingPrintSetDlg(ILoggingPrintView* view);
    // A view going away is forgotten.
    void ForgetLoggingView(const ILoggingPrintView* view);
    void PrinterSetupCmd() { if (m_host) m_host->PrinterSetup(); }
    // The settings dialog's Pre&view and &Print: the active view's detail print.
    void SetActiveViewPrint(IActiveViewPrint* views) { m_activeViews = views; }
    bool PreviewActiveView() { return m_activeViews && m_activeViews->PreviewActiveView(); }
    bool PrintActiveView() { return m_activeViews && m_activeViews->PrintActiveView(); }
    void PreviewLoggingView() { if (m_loggingView) m_loggingView->PreviewLogging(); }
    void PrintLoggingView() { if (m_loggingView) m_loggingView->PrintLogging(); }
    // Page setup, table layout and page count (the print dialog's maximum page). False with
    // the error set when a font cannot be made, the table has no room or too many pages.
    bool BeginLoggingPrint(CDC* dc, CPrintInfo* info, const ILoggingPrintSource* source);
    // The printer's orientation by "LoggingPortrait".
    void PrepareLoggingDC(CDC* dc, CPrintInfo* info);
    bool PrintLoggingPage(CDC* dc, CPrintInfo* info);
    const LoggingPrintLayout& GetLoggingLayout() const;
    int GetLoggingRotation() const { return m_loggingRotation; }
    CString GetLogicChannelName(int bit) const;
    void ResetTraceBreaks(std::int64_t start);
    bool IsTraceBreakAt(std::int64_t sample);
    // The sample layout of a header (0 to 8).
    static int PrintDataKindOf(const CWaveHeadInfo* header);
    CGaugePlotter& GetPlotter() { return *m_plotter; }

    // --- page setup and page driver ----------------------------------------------------------
    void SetupPage(CDC* target, CDC* printer, CPrintInfo* info);
    bool PrintPage(int page);
    bool DrawHeader(int page);
    bool DrawVtGraph(int block, int page);
    bool DrawXyGraph(int block, int page);
    void FitVtBlockToPage(PrintGraphBlock& record);
    void FitXyBlockToPage(PrintXyGraphBlock& record);
    // The header text of the page (format codes or default form); false on a pagination
    // failure. Also used by tests.
    bool MakeHeaderText(CString& text, bool& defaultForm);
    int GetPageWidth() const { return m_pageWidth; }
    int GetPageHeight() const { return m_pageHeight; }

    // --- renderer steps -----------------------------------------------------------------------
    // The flags of a block's MARK item on the current page, each one's print position, letter
    // and fill, and whether they hang inside the frame; not shown without a MARK value. A
    // block lists them once: its channel markers keep off them, then they are drawn.
    struct TimeMarkFlag {
        std::int64_t position;
        const char* letter;
        COLORREF fill;
    };
    struct TimeMarks {
        bool shown = false;
        bool inside = true;
        std::vector<TimeMarkFlag> flags;
    };
    TimeMarks ListTimeMarks(const PrintGraphBlock& record, int block) const;
    bool DrawTimeMarks(const PrintGraphBlock& record, const TimeMarks& marks);
    bool DrawTimeCursorLines(const PrintGraphBlock& record);
    bool DrawVoltCursorMarks(const PrintGraphBlock& record);
    bool DrawChInfo(const PrintGraphBlock& record, int block);
    bool DrawXyChInfo(const PrintXyGraphBlock& record, int block);
    bool DrawXyRangeLine(const PrintXyGraphBlock& record);
    bool DrawChMarkers(const PrintGraphBlock& record);
    bool DrawLogicChMarkers(const PrintGraphBlock& record);
    // The marker's rectangle in the area (top-down units of the frame), empty when it has no
    // place; stored as entry k of the placed list.
    RECT PlaceChMarker(std::vector<RECT>& placed, const RECT& area, int k, int x, int y, int w, int h, int& align);
    bool DrawZeroPosComments(const PrintGraphBlock& record, int block, bool firstPage);
    void DrawZeroPosComment(const CString& text, COLORREF colour, const RECT& column, int y, int lineHeight, int font,
                            const int* startY, int frameHeight);
    bool DrawCsrValues(const PrintGraphBlock& record);
    // A value line of the cursor value boxes: a channel's reading at a file sample position
    // (kind 0 analog, 1 logic bit, 2 pulse) in the cursor dialog's value format; of envelope
    // pairs the maximum and the minimum, or their mean with "RecState" on. Empty outside the
    // data or without a view source.
    CString FormatCsrValueText(int kind, int channel, std::int64_t position) const;
    // The header's sample layout as the traces read it: 0 one word per sample, 1 and 2
    // envelope pairs.
    int GetPrintDrawMode() const;
    // A view position turned into a print position, and whether it is on the current page.
    std::int64_t ToPrintPosition(std::int64_t viewPosition) const;
    bool IsOnPage(std::int64_t printPosition) const;

    // --- settings -----------------------------------------------------------------------------
    void LoadSettings() { LoadPrintSettings(m_settings, m_logging, m_cursor); }
    void SaveSettings() const { SavePrintSettings(m_settings, m_logging); }
    const PrintSettings& GetSettings() const { return m_settings; }
    void SetSettings(const PrintSettings& s) { m_settings = s; }
    LoggingPrintSettings& GetLoggingSettings() { return m_logging; }
    const CsrValueFormat& GetCsrValueFormat() const { return m_cursor; }
    // The job's own copy, changed by the print range and the gauge back-off.
    const PrintSettings& JobSettings() const { return *m_job; }
    PrintSettings& JobSettings() { return *m_job; }
    // Starts a layout job: copies the settings, clears the slot cache and adjusts the
    // print range.
    void BeginJob();

    // --- template source ------------------------------------------------------------------------
    // kind 1 time-axis (index "PrtTemplate"), 2 X-Y ("PrtTemplateXY"), else index 0.
    bool SelectBuiltinTemplate(int kind);
    bool ReadTemplateFile();
    // A template text of the caller's (a file image, a test's text); cut at the first NUL.
    void SetTemplateText(std::string text);
    const std::string& GetTemplateText() const { return m_templateText; }
    bool HasTemplate() const { return m_hasTemplate; }
    // No template: the job prints nothing.
    void ClearTemplate();

    // --- template language -------------------------------------------------------------------
    // The numbered line, trimmed, or "*NONE*"; the number is incremented.
    std::string GetTemplateLine(int& line) const;
    int FindTemplateBlock(const char* keyword, int n, int& bodyCount) const;
    std::string GetTemplateBlockItem(const char* keyword, int n, const char* item) const;
    RECT GetTemplateFrame(const char* keyword, int n) const;
    std::string GetTemplateItem(const char* item) const;
    int CountTemplateKeyword(const char* keyword) const;
    bool ParseTemplate();
    bool IsTemplatePortrait() const { return m_templatePortrait; }
    bool HasHeaderBlock() const { return m_hasHeaderBlock; }
    int GetVtGraphCount() const { return m_vtGraphCount; }
    int GetXyGraphCount() const { return m_xyGraphCount; }
    int GetDummyCount() const { return m_dummyCount; }
    const RECT& GetContentRect() const { return m_contentRect; }

    // --- time-axis blocks and pagination -------------------------------------------------------
    void InitVtBlockGauges(PrintGraphBlock& record) const;
    bool LayoutVtBlock(int block, int page, PrintGraphBlock& record, int& shown);
    int CountPages();
    bool CalcPagination(int block);
    bool CalcBlockDivisions(int block, bool firstPage, int& first, int& last);
    bool CalcBlockPageRange(int block, int page, int& first, int& last);
    int GetCombineRoot(int block) const;
    int ParseCombineTarget(const std::string& value) const;
    int GetFrameRoot(int block) const;
    int GetVGaugeAreaWidth(int block, bool firstPage);
    int GetBlockAnalogChannels(int block, int* list, int capacity) const;
    int GetBlockPulseChannels(int block, int* list, int capacity) const;
    void CalcAnalogRawRange(int channel, const PrintGraphArea& area, bool vertical, double& low, double& high) const;
    void CalcPulseRawRange(int channel, const PrintGraphArea& area, bool vertical, double& low, double& high) const;
    bool ParseGridItem(const std::string& value, int& dx, int& dy, double& fx, double& fy, int& nx, int& ny,
                       bool scaleFx) const;
    bool UseFiveDivisionSteps() const;

    struct Pagination {
        std::int64_t samplesPerDivision = 1;
        std::int64_t totalDivisions = 0;
        std::int64_t startPadding = 0;
        std::int64_t lastPaddedSample = 0;
        std::int64_t printOrigin = 0;
        std::int64_t pageFirstSample = 0, pageLastSample = 0;
    };
    const Pagination& GetPagination() const { return m_pagination; }

    // --- X-Y blocks ----------------------------------------------------------------------------
    void InitXyBlockGauges(PrintXyGraphBlock& record) const;
    bool LayoutXyBlock(int block, int page, PrintXyGraphBlock& record, int& shown);
    int GetXyFrameRoot(int block, int axis) const;
    int GetXGaugeHeight(int block);
    int GetYGaugeWidth(int block);
    int GetBlockXyGraphs(int block, int* list, int capacity) const;
    int GetXyGaugeChannels(const int* graphs, int count, int* channels, int capacity, bool xAxis) const;

    // --- page mapping and print range ----------------------------------------------------------
    CPoint TemplateToPage(int x, int y) const;
    RECT TemplateRectToPage(int left, int top, int right, int bottom) const;
    int TemplateWidthToPage(int dx) const;
    int TemplateHeightToPage(int dy) const;
    void AdjustPrintRange();
    std::int64_t GetPrintSampleCount() const;
    std::int64_t GetPrintStartOffset() const;

    // --- channel properties --------------------------------------------------------------------
    const PrintViewState* GetMainActiveWaveView() const;
    const PrintViewState* GetMainActiveXyView() const;
    const PrintDisplayItem* FindViewAnalogItem(int channel) const;
    const PrintDisplayItem* FindViewPulseItem(int channel) const;
    const PrintDisplayItem* FindViewLogicItem(int channel) const;
    const PrintXyGraph* GetXyViewGraphSetting(int n) const;
    CString GetActiveDocumentTitle() const;
    double GetPrintItemScale(int channel) const;
    double GetPrintItemRatio(int channel) const;
    double GetPrintItemOffset(int channel) const;
    int GetPrintItemZero(int channel) const;
    CString GetChannelUnitText(int channel) const;
    CString GetPulseUnitText(int channel) const;
    CString GetChannelCommentText(int channel) const;
    CString GetPulseCommentText(int channel) const;
    CString GetLogicBitCommentText(int bit) const;
    CString GetRangeText(int channel) const;
    CString GetFilterText(int channel) const;
    CString GetRatioText(int channel) const;
    CString GetCouplingText(int channel) const;
    CString GetTriggerDateText() const;
    CString GetTriggerTimeText() const;
    CString FormatMagnification(int channel, double divisor) const;
    CString FormatPulseMagnification(int channel, double divisor) const;
    CString FormatPosition(int channel) const;
    CString FormatPulsePosition(int channel) const;
    void FormatGaugeLimits(int channel, double lower, double upper, double& gain, double& offset) const;
    void FormatPulseGaugeLimits(int channel, double lower, double upper, double& gain, double& offset) const;
    CString FormatFullScale(int channel, double lower, double upper) const;
    CString FormatPulseFullScale(int channel, double lower, double upper) const;
    CString FormatLowerValue(int channel, double lower, double upper) const;
    CString FormatUpperValue(int channel, double lower, double upper) const;
    CString FormatPulseLowerValue(int channel, double lower, double upper) const;
    CString FormatPulseUpperValue(int channel, double lower, double upper) const;
    int GetLogicLabelNumber(int logicBit) const;
    COLORREF GetXyTraceColor(int n) const;
    int GetXyTraceWidth(int n) const;
    int GetXyLineType(int n) const;
    COLORREF GetAnalogTraceColour(int channel) const;
    int GetAnalogTraceWidth(int channel) const;
    COLORREF GetPulseTraceColour(int channel) const;
    int GetPulseTraceWidth(int channel) const;
    COLORREF GetLogicTraceColour(int bit) const;
    int GetLogicTraceWidth(int bit) const;
    bool IsWideModel() const;
    bool IsExtendedAxis() const;
    int GetPointsPerDivision() const;
    double GetSampleInterval() const;
    CString GetChannelName(int channel) const;
    CString GetPulseChannelName(int channel) const;

    // --- measuring the zero-position comments --------------------------------------------------
    static void SplitZeroPosText(const CString& text, int limit, CString& first, CString& second);
    int ZeroPosSplitLimit() const;
    // Width (0.01 mm) of the widest first or second comment line of the block's traces and
    // logic bits, measured in the zero-position font on the attribute context.
    int MeasureChannelInfo(int block);
    // The measure of a text in the zero-position font; replaceable for tests without fonts.
    using TextWidthFn = int (*)(void* context, const CString& text);
    void SetTextMeasure(TextWidthFn measure, void* context) { m_measure = measure, m_measureContext = context; }

private:
    friend struct TemplateIndex;
    struct TemplateLines;
    struct BlockLists;
    // The job's paper turn: the print info's settings (kept for the job) and the printer get
    // the orientation, the printer's device context made again when it changes.
    void TurnPaper(CDC* dc, CPrintInfo* info, bool portrait);
    const PrintViewState* ActiveView() const;
    // Holds the active view's state for the span of one job step, so that items found in
    // it stay valid while a page is measured or drawn (a view source may refill its state
    // on every query).
    class ActiveViewHold {
    public:
        explicit ActiveViewHold(CPrtGraph& engine);
        ~ActiveViewHold();
        ActiveViewHold(const ActiveViewHold&) = delete;
        ActiveViewHold& operator=(const ActiveViewHold&) = delete;

    private:
        CPrtGraph& m_engine;
        bool m_outer;
    };
    int ActiveGraphNumber(const PrintDisplayItem& item) const;
    int BlockChannels(int block, int* list, int capacity, bool pulse) const;
    int VtBlockCount() const { return m_vtGraphCount; }
    RECT ResolveFrame(const char* keyword, int n, int depth) const;
    bool LayoutVtFrame(int block, int page, PrintGraphBlock& record);
    bool LayoutVtChannels(int block, PrintGraphBlock& record);
    bool LayoutVtGraphItems(int block, PrintGraphBlock& record);
    bool LayoutVtGrid(int block, PrintGraphBlock& record);
    bool LayoutVtVGauge(int block, PrintGraphBlock& record, bool firstPage);
    bool LayoutVtTGauge(int block, PrintGraphBlock& record);
    bool LayoutVtGaugeSet(int block, PrintGaugeSet& set, const PrintGraphArea& area, bool firstPage);
    double CalcFitFactor(int block, bool& exact);
    int ChainDivisions(int block, bool firstPage);
    bool LayoutXyFrame(int block, PrintXyGraphBlock& record);
    bool LayoutXyChannels(int block, PrintXyGraphBlock& record);
    bool LayoutXyGrid(int block, PrintXyGraphBlock& record);
    bool LayoutXyGauges(int block, PrintXyGraphBlock& record, bool xAxis, bool measureOnly);
    int XyBandSize(const PrintGaugeSet& set, bool xAxis) const;
    int FontSizeToLogical(int size) const;
    void FillRecordTimes(PrintGraphBlock& record) const;
    CString FormatGaugeValue(int channel, double value, bool pulse) const;
    double FullScaleValue(int channel, double v, bool pulse, double lower, double upper) const;

    bool PrepareTraceSource(const PrintDisplayItem* item, bool pulse, bool logic, int bit);
    // A printer job (not a preview, not metafiles) shows the "Printing" box; between its
    // pages the box's Cancel and the end of the run are seen.
    void OpenPrintingBox(CPrintInfo* info);
    void ClosePrintingBox();
    void PrepareBlockSource(bool preview);
    bool FailBlockLayout();
    void DrawGaugeSet(const PrintGaugeSet& set, int shift, bool xAxis);
    bool DrawAnalogChInfoLine(const RECT& line, int channel, bool pulse, int font, COLORREF colour, double low,
                              double high, bool colourBox, double factor, bool withName);
    int DrawXyChInfoHead(const RECT& line, int graph, int font, COLORREF colour, bool first);
    CString FormatCsrReading(int kind, int channel, std::int64_t position, int which) const;
    void DrawTimeMark(const PrintGraphArea& area, std::int64_t position, int font, const char* letter,
                      COLORREF fill, bool inside);
    // The boxes (top-down units of the area) of the flags that hang inside the frame.
    std::vector<RECT> InsideTimeMarkBoxes(const PrintGraphBlock& record, const TimeMarks& marks);
    int LineHeight(int size) const;
    // The band the block's information lines take at the bottom of its area: its top in
    // top-down units of the area (the area's height without lines), the lines it holds and
    // their height. Placing and drawing the lines both follow it.
    struct ChInfoBand {
        int top;
        int rows;
        int lineHeight;
    };
    ChInfoBand ChInfoLayout(const PrintGraphBlock& record) const;
    int ChInfoTop(const PrintGraphBlock& record) const;
    bool ReadGridFactors(const char* keyword, int block, double& fx, double& fy) const;

    std::unique_ptr<CGaugePlotter> m_plotter;
    std::unique_ptr<CMetaFileDC> m_metaDC;
    bool m_metaOpen = false;
    CDC* m_targetDC = nullptr;
    CDC* m_printerDC = nullptr;
    IPrintJobHost* m_host = nullptr;
    bool m_printingBox = false;
    CPrintDialogData* m_devMode = nullptr;  // the job's printer: paper (8 A3) and orientation
    std::int64_t m_dataSize = 0;
    int m_pageCount = 0;
    int m_zeroPosFont = -1;
    // The channel markers of the block drawn last (top-down units of its area): the cursor
    // value boxes are placed beside them.
    std::vector<RECT> m_blockMarkers;
    // The logic names of the block drawn last (top-down units of its area): the channel
    // markers and value boxes keep off them.
    std::vector<RECT> m_blockLogicNames;
    // The time-mark flags that hang inside the block drawn last (top-down units of its area),
    // known before its channel markers are placed: the markers keep off them.
    std::vector<RECT> m_blockFlags;
    // Texts of the page drawn beside the blocks so far (page units): the header and the rows
    // of the time gauges' labels. Flags that would stand on them hang inside.
    std::vector<RECT> m_pageTexts;
    bool m_preview = false;
    bool m_emfOutput = false;
    CString m_emfBaseName, m_lastEmfName;
    std::int64_t m_traceBreakIndex = 0;
    int m_blockError = 0;  // a block's own failure with a message (a channel that does not fit)

    const IPrintView* m_views = nullptr;
    bool m_viewHeld = false;
    bool m_heldHasView = false;
    PrintViewState m_heldView;
    IActiveViewPrint* m_activeViews = nullptr;
    const CWaveHeadInfo* m_header = nullptr;
    CDC* m_attribDC = nullptr;
    int m_printDataKind = 0;
    int m_pageWidth = 21000, m_pageHeight = 29700;
    bool m_paperA3 = false;
    bool m_keepAspect = false;
    int m_error = 0;

    PrintSettings m_settings;
    LoggingPrintSettings m_logging;
    CsrValueFormat m_cursor;
    std::unique_ptr<PrintSettings> m_job;

    std::string m_templateText;
    bool m_hasTemplate = false;
    std::unique_ptr<TemplateLines> m_lines;
    bool m_templatePortrait = false;
    bool m_hasHeaderBlock = false;
    int m_vtGraphCount = 0, m_xyGraphCount = 0, m_dummyCount = 0;
    RECT m_contentRect{0, 0, 0, 0};

    Pagination m_pagination;
    bool m_fitExact = false;
    bool m_paginated = false;
    // The value-gauge layouts of the first and of the later pages, by VTGRAPH block.
    std::array<PrintGaugeSlot, kMaxVtBlocks>& GaugeSlots(int page);
    std::unique_ptr<std::array<PrintGaugeSlot, kMaxVtBlocks>> m_slots[2];
    std::vector<int> m_xGaugeHeights, m_yGaugeWidths;  // per XYGRAPH block, -2 not yet measured

    TextWidthFn m_measure = nullptr;
    void* m_measureContext = nullptr;
    std::unique_ptr<IPrintSettingsUi> m_settingsUi;
    void SetupLoggingPage(CDC* dc, CPrintInfo* info);
    ILoggingPrintView* m_loggingView = nullptr;
    const ILoggingPrintSource* m_loggingSource = nullptr;
    std::unique_ptr<CLoggingTablePrint> m_loggingTable;
    RECT m_loggingContent{};
    int m_loggingRotation = 0;
};

// Marker placement: the obstacles in a marker's column (earlier markers, the band around its
// point, two sentinels) sorted by top; a free gap of the candidate's height.
bool CompareRectTop(const RECT& a, const RECT& b);
int CollectMarkerObstacles(std::vector<RECT>& out, const std::vector<RECT>& placed, const RECT& column, int count,
                           int y);
RECT FindMarkerGap(const std::vector<RECT>& obstacles, int count, const RECT& candidate, bool downward);
// The first free metafile name of a base: base.emf, base_1.emf, ...; any existing entry
// (a folder too) is taken.
CString MakeUniqueEmfName(const CString& base);
// The grid section of a fresh block record, from the settings.
void InitGridDefaults(PrintGridLayout& grid, const PrintSettings& settings, int flags);
// "ALL" gives 0; else the count of comma-separated numbers, or -1 past the capacity.
int ParseChannelList(const std::string& value, int* list, int capacityBytes);
// As ParseChannelList, with "LOW" (mark -1) or "HIGH" (+1) allowed with a single channel.
int ParseLogicList(const std::string& value, int* list, int capacityBytes, int& mark);
