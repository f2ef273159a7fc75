#pragma once
// CStatusBar: the status bar of a frame (StatusBarWidget): panes with a command id, a
// width, a style, a text, an optional icon and a tip. Pane 0 usually stretches; the others
// keep their width and sit at the right, as the frames expect. A child window can be
// placed over a pane (GetItemRect gives its rectangle). When the program idles, each
// pane's update handler may set its text and enable it (OnUpdateCmdUI).
#include "platform/ui/CControlBar.h"

class CIcon;

inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
inline constexpr UINT SBPS_OWNERDRAW = 0x1000;
inline constexpr UINT SBPS_DISABLED = 0x04000000;
inline constexpr UINT SBPS_STRETCH = 0x08000000;
inline constexpr DWORD SBT_TOOLTIPS = 0x0800;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr UINT ID_SEPARATOR = 0;

class CStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = 0xE801);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = 0, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                  UINT id = 0xE801);
    // One pane per id; a pane's text starts as the string-table text of its id.
    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const;
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    // The pane's rectangle in client coordinates; FALSE past the last pane.
    BOOL GetItemRect(int index, RECT* rect) const;
    void SetPaneIcon(int index, const CIcon* icon);
    void SetPaneTip(int index, const char* tip);
    CString GetPaneTip(int index) const;
    // Runs the update handler of every pane but a separator: SetText sets the pane's text,
    // Enable(FALSE) blanks it.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // The width of text in the bar's font.
    int GetTextWidth(const char* text) const;
};
