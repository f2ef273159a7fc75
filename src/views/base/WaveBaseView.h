#pragma once
// CWaveBaseView: the common base of the time-axis, X-Y and FFT views. It owns what the three
// share: the 16 display-item sheets (CDisplaySheets), the colour mode through which every
// pen, brush and text colour is made, the off-screen image every view composes into (made
// once at twice the largest monitor), the Esc abort of long drawing, the annotation objects
// (title strip, graph names, remark box, comments) with their commands and in-place edits,
// capture to metafile, bitmap and clipboard, and the print mapping. The base draws no
// waveform: the derived view provides layout and drawing through the virtual operations.
// The values of the profile section "Wave" live in m_style (the time-axis view writes them
// all through WriteWaveProfile). User-interface thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CMetaFileDC.h"
#include "platform/gdi/CPen.h"
#include "platform/ui/CRectTracker.h"
#include "views/base/XyGraphSheets.h"
#include "views/base/ScrollViewEx.h"
#include "views/base/WaveComment.h"
#include "views/base/WaveProfileKeys.h"

class CEdit;
class CLmtrDoc;
class CScalingSnapshot;
class CWaveHeadInfo;
class CPrtGraph;
struct PrintViewState;
class CPreviewView;
struct CPrintInfo;

// Command ids of the base's pop-up menus. Keep in step with the view menus in resources/.
enum WaveBaseCommand : UINT {
    ID_WAVE_COPY_FILENAME = 33591,
    ID_WAVE_COPY_FILEPATH = 33590,
    ID_WAVE_BKG_COLOR = 33975,
    ID_WAVE_VOLT_TOOLTIP = 33765,
    ID_SHOW_TITLE = 33177,
    ID_TITLE_FONT = 32866,
    ID_TITLE_TEXT_COLOR = 32867,
    ID_TITLE_BKG_COLOR = 33609,
    ID_TITLE_BORDER_COLOR1 = 33596,
    ID_TITLE_BORDER_COLOR2 = 33597,
    ID_TITLE_TRANSPARENT = 33593,
    ID_TITLE_BORDER = 33594,
    ID_TITLE_EDIT = 32972,
    ID_TITLE_RESIZE = 33716,
    ID_SHOW_GRAPHNAME = 33592,
    ID_GRAPHNAME_TRANSPARENT = 33587,
    ID_GRAPHNAME_BORDER = 33588,
    ID_GRAPHNAME_TEXT_COLOR = 33585,
    ID_GRAPHNAME_BKG_COLOR = 33586,
    ID_GRAPHNAME_BORDER_COLOR1 = 33598,
    ID_GRAPHNAME_BORDER_COLOR2 = 33599,
    ID_GRAPHNAME_FONT = 33589,
    ID_GRAPHNAME_POS_FIRST = 33600, // .. 33605, the six positions
    ID_GRAPHNAME_POS_LAST = 33605,
    ID_COMMENT_FONT = 32879,
    ID_COMMENT_TEXT_COLOR = 32909,
    ID_COMMENT_BKG_COLOR = 32910,
    ID_COMMENT_BORDER_COLOR1 = 32911,
    ID_COMMENT_BORDER_COLOR2 = 32912,
    ID_COMMENT_LINE_COLOR = 33660,
    ID_COMMENT_BORDER = 32913,
    ID_COMMENT_MULTILINE = 32915,
    ID_COMMENT_TRANSPARENT = 32914,
    ID_COMMENT_PROPERTY = 33079,
    ID_COMMENT_EDIT = 33595,
    ID_COMMENT_DELETE = 32880,
    ID_SHOW_LEGEND = 32919,
    ID_REMARK_RESIZE = 33078,
    ID_REMARK_TEXT_COLOR = 32961,
    ID_REMARK_FONT = 32876,
};

// Ids of the in-place edit controls.
inline constexpr UINT kCommentEditId = 20004;
inline constexpr UINT kTitleEditId = 20005;
inline constexpr UINT kValueEditId = 20007;

enum ColourMode : int { kColourModeColour = 0, kColourModeGrey = 1, kColourModeMono = 2 };

class CWaveBaseView : public CScrollViewEx, public CXyGraphSheets {
    DECLARE_DYNAMIC(CWaveBaseView)
public:
    CWaveBaseView();
    ~CWaveBaseView() override;

    CLmtrDoc* GetLmtrDoc() const;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;

    // --- the operations the derived views provide (base bodies as noted) -------------------
    // Serialises the comment list; see SaveCommentBlock. reserved is unused.
    virtual int SaveObjects(BYTE* buffer, int capacity, int reserved);
    // Appends the comments of a block; see ExtractCommentBlock. Nothing with reserved != 0.
    virtual bool ExtractFileCommentBuffer(const BYTE* buffer, int size, int reserved);
    virtual void UpdateView(int what) {}
    virtual void UpdateSiblingPanes(int what) {}
    virtual void RecalcLayout(bool, bool) {}
    virtual void DrawToDC(CDC* dc) {}
    virtual void RedrawRemark(int what) {}
    virtual void SetFlag(bool showBitmap) { m_showBitmap = showBitmap; }
    virtual void RedrawTitle() {}
    virtual void RedrawGraphNames() {}
    virtual bool IsSampleOnScreen(DWORD sample, int unit, int ch) { return false; }
    virtual void GetAnchorPoint(POINT* out, int unit, int ch) {}
    virtual bool IsPointInGraph(int x, int y) { return false; }
    virtual void SaveProfileSettings() {}

    // --- colours, pens, brushes ----------------------------------------------------------
    COLORREF ConvertColor(COLORREF colour, bool foreground, COLORREF monoColour = 0) const;
    int GetColourMode() const { return m_colourMode; }
    void SetColourMode(int mode) { m_colourMode = mode; }
    void CreateBkBrush();
    void DeleteBkBrush();
    void CreateWndBkBrush();
    void RecreateItemPens(int sheet);
    void DeleteItemPens(int sheet);
    void CreatePens();
    void DeletePens();
    // m_cursorLines[0] := the A/B cursor values of m_style.
    void SyncCursorLineFromStyle();

    // --- off-screen image ------------------------------------------------------------------
    // The image size for a screen (primary), the virtual screen and the largest monitor.
    static CSize ComputeImageSize(CSize primary, CSize virtualScreen, CSize largestMonitor);
    // A sliding bitmap (CBitmap::CreateSlidingBitmap), so the time-axis view scrolls its
    // graphs without moving their pixels; deleting it gives any loan to the window back.
    bool CreateOffscreen();
    void DeleteOffscreen();
    CDC* GetOffscreenDC() { return m_offscreenCreated ? &m_memDC : nullptr; }
    CSize GetImageSize() const { return m_imageSize; }

    // --- Esc during drawing ----------------------------------------------------------------
    // True (and m_drawAborted set) once Esc was pressed during a drawing that Esc may break
    // off (one under a CEscapeWatch); false outside one. Runs no event loop: nothing is
    // dispatched during a drawing (no paint, resize, timer, command or other input), so the
    // drawing never meets a view or window that changed under it.
    bool CheckEscape();

    // --- helpers of the derived views --------------------------------------------------------
    void DrawBitmap(CDC* dc, int index);
    // An icon resource at size x size (shared: the caller never deletes it); null when the
    // resources have none of that id.
    static HICON LoadResImage(UINT resourceId, int size);
    void FormatValue(CString& out, double value, const CString& unit) const;
    void BuildItemLabel(CString& out, int kind, const CString& p1, const CString& p2,
                        const CString& p3, const CString& p4) const;
    static void DrawArrowHead(CDC* dc, int direction, int x, int y, int low, int high);
    void DrawFrameText(CDC* dc);
    double GetDocValue(int unit, int ch, double position, int kind) const override;
    // The display ranges of the current sheet's analog and pulse items, physical values in
    // the scaling of `before`, taken into the document's scaling of now on the same input
    // values (the rule of the channel settings; a gain of 0 before keeps the range).
    void FollowScalingChange(const CScalingSnapshot& before);
    void PrintView(CDC* dc, CPrintInfo* info);
    // The document's file text (path tips, Copy File Path and Copy File Name): its path, or
    // the file name without fullPath; a combined document gives its member files numbered
    // "%d : %s" from 1, one a line, at most 8.
    CString GetFileListText(bool fullPath) const;

    // --- annotations ----------------------------------------------------------------------
    bool EditTitle(CString& text, int mode);
    bool BeginTitleEdit(const char* text, int limit);
    void ApplyTitleEdit(CString& out);
    void CancelTitleEdit();
    bool BeginValueEdit(int left, int top, int right, int bottom, const char* text);
    bool ApplyValueEdit(double* out);
    void CancelValueEdit();
    WaveComment* GetComment(int n) const;
    int GetCommentCount() const { return static_cast<int>(m_comments.size()); }
    WaveComment* AddCommentInfo(int left, int top, int right, int bottom);
    bool CreateComment(int left, int top, int right, int bottom, int type, DWORD anchorSample,
                       int anchorX, int anchorY, int anchorUnit, int anchorChannel);
    void DeleteComment(WaveComment* comment);
    void DeleteAllComments();
    void BeginCommentEdit(WaveComment* comment);
    void ApplyEditText(WaveComment* comment);
    void DestroyInPlaceEdit();
    bool DoWaveCommentProperty(WaveComment* comment);
    void RememberCommentStyle(const WaveComment* comment);
    WaveComment* GetSelectedComment() const { return m_selComment; }
    void SelectComment(WaveComment* comment);
    CEdit* GetTitleEdit() const { return m_titleEdit.get(); }
    CEdit* GetCommentEdit() const { return m_commentEdit.get(); }
    CEdit* GetValueEdit() const { return m_valueEdit.get(); }

    void DrawTitle(CDC* dc, const CString& first, const CString& second);
    void DrawGraphNames(CDC* dc);
    void DrawComment(CDC* dc);
    void DrawMarker(CDC* dc, int x, int y, COLORREF colour1, COLORREF colour2);
    void DrawCursorLabel(CDC* dc, int x, int y, int index, COLORREF colour);
    void DrawCursorLabel2(CDC* dc, int x, int y, int index, COLORREF colour) {
        DrawCursorLabel(dc, x, y, index, colour);
    }
    void DrawTriangleMark(CDC* dc, int x, int y, bool dark);
    void DrawEventMark(CDC* dc, int x, int y);
    // Re-makes the title, graph-name, remark and value fonts from m_style.
    void CreateAnnotationFonts();

    // --- captures --------------------------------------------------------------------------
    CDC* PrepareMetaFile(const CString& path);
    bool CopyAsMetafile(const CString& path);
    bool CaptureToBitmap(const CString& path);
    // The view as a metafile in a colour mode (0 colour, 1 grey, 2 black); the screen's
    // pens come back in colour afterwards. A view with more pens re-makes those too.
    virtual bool CaptureAsMetafile(const CString& path, int colourMode);

    // --- commands both views share (WaveBaseCommands.cpp) -----------------------------------
    // Colour scheme 1 (black background) or 2 (white) from the "Scheme" section; the caller
    // redraws. False for any other number.
    bool LoadColourScheme(int scheme);
    // Capture (32959) by the application's capture settings; a failure shows its message.
    void CaptureScreen();
    // A template file read into or written from the header, with the messages of a failure.
    bool ReadTemplateFile(CWaveHeadInfo& head, const CString& path);
    bool WriteTemplateFile(CWaveHeadInfo& head, const CString& path);
    // Tool tips of the window go to ShowToolTipAt.
    void InstallToolTipFilter();
    virtual bool ShowToolTipAt(CPoint /*pt*/, CPoint /*global*/) { return false; }
    // Every sheet's analog items take their channel's polarity from the header.
    void TakeInvertFlagsFromHeader();

    // --- print hooks both views share (WaveBasePrintHooks.cpp) -------------------------------
    // The print engine: the one set here, else the application's (null: detail print does
    // nothing).
    static void SetPrintEngine(CPrtGraph* engine);
    static CPrtGraph* GetPrintEngine();
    // The File menu's print commands of both views: a detail print and its preview through
    // the engine, a screen print and its preview of the view's picture.
    enum : UINT { ID_DETAIL_PRINT = 33409, ID_DETAIL_PREVIEW = 33410, ID_SCREEN_PRINT = 33411, ID_SCREEN_PREVIEW = 33412 };
    bool IsDetailPrint() const { return m_detailPrint; }
    bool IsPrintPreview() const { return m_printPreview; }
    bool IsPrintJob() const { return m_printJob; }
    // A detail print's pages come from the engine; a screen print draws the view.
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) override;
    // The end of a print job: the engine's detail job ends, or the screen gets back its colour
    // mode, margins and pens; then the base's end. The views call it from OnEndPrinting.
    void EndViewPrint(CDC* dc, CPrintInfo* info);
    // The current sheet's analog and pulse items in use, as the engine reads them.
    void FillPrintItems(PrintViewState& out, bool familyB, int divisions) const;
    bool m_detailPrint = false, m_printPreview = false, m_printJob = false;
    int m_screenColourMode = kColourModeColour;
    std::int64_t m_dataSize = 0;  // bytes of the mapping behind the data base

    // --- state (set by the derived views and read here) ------------------------------------
    WaveProfile m_style;      // the "Wave" section's values
    int m_colourMode = kColourModeColour;
    struct CursorLine {
        int style = 0;        // nonzero: the pen is XOR-ed with the waveform background
        int type = 1;
        int width = 1;
        COLORREF colour = 0;
        int extra[2] = {};
    };
    // Line 0 is the A/B cursor: its fields are the profile values in m_style ("CsrLineStyle",
    // "CsrLineType", "CsrLineWidth", "ABCsrLineColor") and CreatePens copies them here
    // first, so a change goes into m_style and is followed by CreatePens.
    CursorLine m_cursorLines[2];
    CPen m_cursorPens[2];
    CPen m_cursorThinPens[2];
    CPen m_auxPens[2][2];
    CBrush m_bkBrush;         // waveform background, through the colour mode
    CBrush m_wndBkBrush;      // window background, as it is

    CRect m_graphRects[kMaxGraphs];
    CRect m_graphNameRects[kMaxGraphs];
    CString m_graphNames[kMaxGraphs];
    CRect m_graphArea;        // all graphs; the print source
    CRect m_titleRect;
    CRect m_remarkRect;
    int m_remarkScroll = 0;
    int m_remarkFirstRow = 0;
    int m_remarkLastFirstRow = 0;
    CRect m_stripRect;        // bitmap strip
    bool m_stripEnabled = true;
    bool m_showBitmap = false;
    CBitmap m_stripBitmaps[3];
    CFont m_titleFont;
    CFont m_graphNameFont;
    CFont m_remarkFont;
    CFont m_valueFont;
    CRectTracker m_titleTracker;
    CRectTracker m_remarkTracker;
    CRectTracker m_commentTracker;
    bool m_titleResizing = false;
    bool m_remarkResizing = false;
    bool m_frameSizing = false; // the frame is being moved or sized (no title edit)
    double m_printMargins[4] = {10, 10, 10, 10}; // left, top, right, bottom in mm
    bool m_keepAspect = false;
    bool m_drawAborted = false;
    bool m_hasFocus = false;
    bool m_metafileCapture = false;
    // Label bits per label kind (1 p1, 2 p2, 4 p3, 8 p4); kind 0 is "GageDrawInfo".
    int m_labelBits[4] = {15, 15, 15, 15};

protected:
    bool CalcGainOffset(int unit, int ch, double upper, double lower, int kind,
                        double& magnification, double& offset) const override;
    // Shows a colour dialog on colour; true when the user chose another.
    bool PickColour(COLORREF& colour);
    bool PickFont(LOGFONT& font);

private:
    void MapPrintCommands();
    void MapBaseCommands();
    void MapAnnotationCommands();
    void MapCommentCommands();
    // Runs fn on the selected comment, then invalidates it and remembers its style.
    void ChangeSelectedComment(const std::function<bool(WaveComment&)>& fn);
    void InvalidateComment(const WaveComment* comment);
    bool BeginEdit(std::unique_ptr<CEdit>& edit, UINT id, DWORD style, CRect rect,
                   const char* text, CFont* font, const LOGFONT& logFont);

    CDC m_memDC;
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    bool m_offscreenCreated = false;
    CSize m_imageSize{0, 0};
    CSize m_createdSize{0, 0};

    WaveCommentList m_comments;
    WaveComment* m_selComment = nullptr;
    std::unique_ptr<CEdit> m_titleEdit;
    std::unique_ptr<CEdit> m_commentEdit;
    std::unique_ptr<CEdit> m_valueEdit;
    CMetaFileDC m_metaDC;

};
