#pragma once
// The command, bar and window ids that the frame, document and application classes of the
// window layer handle themselves, and the private messages they exchange. The resources
// and the program use the same numbers.
#include "platform/ui/Messages.h"

// Commands handled by the framework classes.
inline constexpr UINT ID_FILE_NEW = 0xE100;
inline constexpr UINT ID_FILE_OPEN = 0xE101;           // 57601
inline constexpr UINT ID_FILE_CLOSE = 0xE102;
inline constexpr UINT ID_FILE_SAVE = 0xE103;
inline constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
inline constexpr UINT ID_FILE_PRINT = 0xE107;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE108;
inline constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;      // 57616, the first recent file
inline constexpr UINT ID_FILE_MRU_FIRST = ID_FILE_MRU_FILE1;
inline constexpr UINT ID_FILE_MRU_LAST = 0xE11F;
inline constexpr UINT ID_EDIT_COPY = 0xE122;
inline constexpr UINT ID_WINDOW_NEW = 0xE130;
inline constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
inline constexpr UINT ID_WINDOW_CASCADE = 0xE132;
inline constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
inline constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
inline constexpr UINT ID_APP_ABOUT = 0xE140;
inline constexpr UINT ID_APP_EXIT = 0xE141;            // 57665
inline constexpr UINT ID_NEXT_PANE = 0xE150;
inline constexpr UINT ID_PREV_PANE = 0xE151;
inline constexpr UINT ID_VIEW_TOOLBAR = 0xE800;        // 59392
inline constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;     // 59393
inline constexpr UINT ID_VIEW_REBAR = 0xE804;
// The window list of the Window menu: one command per child frame from here on.
inline constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;

// Bar and pane ids.
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_REBAR = 0xE804;
inline constexpr UINT AFX_IDW_DIALOGBAR = 0xE805;
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;
// The string of the status bar's message pane when nothing else is shown ("Ready").
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;

// Messages of frames and menus.
inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
inline constexpr UINT WM_DROPFILES = 0x0233;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_APPCOMMAND = 0x0319;
// Sent to frames when the application idles: update the bars and the title.
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
// Sent to views by their frame before the frame first shows them.
inline constexpr UINT WM_INITIALUPDATE = 0x0364;
// To a child frame before it closes or its document is replaced: save its placement.
inline constexpr UINT WM_SAVE_FRAME_STATE = 0x0540;

// WM_APPCOMMAND commands (HIWORD(lParam) & 0x0FFF).
inline constexpr UINT APPCOMMAND_BROWSER_BACKWARD = 1;
inline constexpr UINT APPCOMMAND_BROWSER_FORWARD = 2;
constexpr UINT GET_APPCOMMAND_LPARAM(LPARAM l) { return HIWORD(static_cast<std::uintptr_t>(l)) & 0x0FFF; }

// Frame styles.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr DWORD FWS_PREFIXTITLE = 0x00040000;

// The data of WM_COPYDATA.
struct COPYDATASTRUCT {
    std::uintptr_t dwData = 0;
    DWORD cbData = 0;
    const void* lpData = nullptr;
};
