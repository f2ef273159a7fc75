/*
 * Window handles here are plain CWnd pointers, and each message travels as a number plus two
 * packed parameters. The packing helpers split a value into 16-bit halves, and the coordinate
 * readers restore the sign of each half. Command notifications ride in the high half of
 * WM_COMMAND's wParam. WM_NOTIFY instead hands over an NMHDR whose code is a negative number
 * stored unsigned. MSG bundles one message with its target window and a point, and
 * NCCALCSIZE_PARAMS and MINMAXINFO carry the data of WM_NCCALCSIZE and WM_GETMINMAXINFO.
 */
#pragma once
// The message vocabulary of the window layer: message numbers, their parameter packing,
// notification codes and key/mouse flags. The numbers are our own except where the
// system's private messages are counted from WM_USER (0x400) and WM_APP (0x8000), whose
// values those messages depend on.
#include "platform/base/Geometry.h"
#include "platform/base/Types.h"

// A handle is just a pointer to the window object, so nullptr stands for no window and a handle
// stays meaningful only while that object lives.
class CWnd;
using HWND = CWnd*;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;

// Keeps bits 0–15 only: 0x00120034 gives 0x0034, and HIWORD below gives 0x0012. Bits above 31 of a
// wide value are dropped by both.
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// Each half is masked to 16 bits before combining, so an oversized id is cut: MAKEWPARAM(0x12345,
// 1) gives 0x00012345, the low half being 0x2345.
constexpr WPARAM MAKEWPARAM(unsigned lo, unsigned hi) {
    return static_cast<WPARAM>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16));
}
// The halves are joined as an unsigned 32-bit DWORD before the conversion, so with an LPARAM wider
// than 32 bits a negative coordinate does not spread into the upper bits.
constexpr LPARAM MAKELPARAM(int lo, int hi) {
    return static_cast<LPARAM>(static_cast<DWORD>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
// Signed coordinates packed in an lParam.
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<short>(l & 0xFFFF); }
// Reading the half as a short gives it back its sign: for 0xFFFF0010, x is 16 and y is -1, which
// is how a negative coordinate packed by MAKELPARAM returns.
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<short>((l >> 16) & 0xFFFF); }

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
// lParam: a MINMAXINFO that the window may narrow (its minimum and maximum tracking size).
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_NCDESTROY = 0x0082;
// The non-client area: a window reserves margins around its client area (WM_NCCALCSIZE with
// wParam TRUE and an NCCALCSIZE_PARAMS whose first rectangle it shrinks), paints them
// (WM_NCPAINT) and says what a point there is (WM_NCHITTEST, screen point in lParam).
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
// Answers of WM_NCHITTEST, returned as the LRESULT: 0 places the point in no part, 1 in the client
// area.
inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_INITDIALOG = 0x0110;
// The id travels in LOWORD of wParam and so is limited to 16 bits. A command such as 57601 fits,
// but anything above 0xFFFF would come back truncated.
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// Mouse key-state flags (wParam of mouse messages).
inline constexpr UINT MK_LBUTTON = 0x0001;
// The flags are distinct bits combined with OR, so a wParam of 0x0009 reads as the left button
// held with Control (MK_LBUTTON | MK_CONTROL).
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

// WM_SIZE kinds.
inline constexpr UINT SIZE_RESTORED = 0;
inline constexpr UINT SIZE_MINIMIZED = 1;
inline constexpr UINT SIZE_MAXIMIZED = 2;
// WM_ACTIVATE states.
inline constexpr UINT WA_INACTIVE = 0;
inline constexpr UINT WA_ACTIVE = 1;
inline constexpr UINT WA_CLICKACTIVE = 2;
// Scroll codes of WM_HSCROLL / WM_VSCROLL.
inline constexpr UINT SB_LINEUP = 0;
// The horizontal and vertical names share their numbers, so one switch on the scroll code serves
// both WM_HSCROLL and WM_VSCROLL.
inline constexpr UINT SB_LINELEFT = 0;
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_LINERIGHT = 1;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGELEFT = 2;
inline constexpr UINT SB_PAGEDOWN = 3;
inline constexpr UINT SB_PAGERIGHT = 3;
inline constexpr UINT SB_THUMBPOSITION = 4;
inline constexpr UINT SB_THUMBTRACK = 5;
inline constexpr UINT SB_TOP = 6;
inline constexpr UINT SB_LEFT = 6;
inline constexpr UINT SB_BOTTOM = 7;
inline constexpr UINT SB_RIGHT = 7;
inline constexpr UINT SB_ENDSCROLL = 8;

// Virtual-key codes.
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_RBUTTON = 0x02;
inline constexpr UINT VK_MBUTTON = 0x04;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_PAUSE = 0x13;
inline constexpr UINT VK_CAPITAL = 0x14;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_SNAPSHOT = 0x2C;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_HELP = 0x2F;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
inline constexpr UINT VK_NUMPAD0 = 0x60;
// Only the first keypad digit is named here. The nine codes 0x61–0x69 lie between VK_NUMPAD0 and
// VK_MULTIPLY.
inline constexpr UINT VK_MULTIPLY = 0x6A;
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SEPARATOR = 0x6C;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_DECIMAL = 0x6E;
inline constexpr UINT VK_DIVIDE = 0x6F;
// The function keys are consecutive, so Fn is VK_F1 + n - 1; for example, F6 is 0x70 + 5 = 0x75.
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F3 = 0x72;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F5 = 0x74;
inline constexpr UINT VK_F6 = 0x75;
inline constexpr UINT VK_F7 = 0x76;
inline constexpr UINT VK_F8 = 0x77;
inline constexpr UINT VK_F9 = 0x78;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F11 = 0x7A;
inline constexpr UINT VK_F12 = 0x7B;
inline constexpr UINT VK_NUMLOCK = 0x90;
inline constexpr UINT VK_SCROLL = 0x91;
// The left and right variants are numbers of their own, so a test against VK_SHIFT, VK_CONTROL or
// VK_MENU does not match them.
inline constexpr UINT VK_LSHIFT = 0xA0;
inline constexpr UINT VK_RSHIFT = 0xA1;
inline constexpr UINT VK_LCONTROL = 0xA2;
inline constexpr UINT VK_RCONTROL = 0xA3;
inline constexpr UINT VK_LMENU = 0xA4;
inline constexpr UINT VK_RMENU = 0xA5;
inline constexpr UINT VK_OEM_PLUS = 0xBB;
inline constexpr UINT VK_OEM_COMMA = 0xBC;
inline constexpr UINT VK_OEM_MINUS = 0xBD;
inline constexpr UINT VK_OEM_PERIOD = 0xBE;

// Header of every WM_NOTIFY notification; the control fills it and sends it to its parent.
struct NMHDR {
    HWND hwndFrom = nullptr;
    // Pointer-sized, and so wider than the 16-bit id that WM_COMMAND carries in LOWORD.
    UINT_PTR idFrom = 0;
    // Holds one of the NotifyCode values below: with a 32-bit UINT, NM_CLICK (-2) is stored as
    // 0xFFFFFFFE.
    UINT code = 0;
};
using LPNMHDR = NMHDR*;

// Command notifications (HIWORD of WM_COMMAND's wParam).
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT BN_DOUBLECLICKED = 5;
inline constexpr UINT BN_SETFOCUS = 6;
inline constexpr UINT BN_KILLFOCUS = 7;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT EN_UPDATE = 0x0400;
inline constexpr UINT EN_MAXTEXT = 0x0501;
// These codes overlap with the BN codes: CBN_SELCHANGE and LBN_SELCHANGE are both 1, and
// STN_CLICKED equals BN_CLICKED. HIWORD can only be read after the control's kind is known from
// its id.
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT CBN_DBLCLK = 2;
inline constexpr UINT CBN_SETFOCUS = 3;
inline constexpr UINT CBN_KILLFOCUS = 4;
inline constexpr UINT CBN_EDITCHANGE = 5;
inline constexpr UINT CBN_EDITUPDATE = 6;
inline constexpr UINT CBN_DROPDOWN = 7;
inline constexpr UINT CBN_CLOSEUP = 8;
inline constexpr UINT CBN_SELENDOK = 9;
inline constexpr UINT CBN_SELENDCANCEL = 10;
inline constexpr UINT LBN_SELCHANGE = 1;
inline constexpr UINT LBN_DBLCLK = 2;
inline constexpr UINT LBN_SETFOCUS = 4;
inline constexpr UINT LBN_KILLFOCUS = 5;
inline constexpr UINT CLBN_CHKCHANGE = 40;
inline constexpr UINT STN_CLICKED = 0;
inline constexpr UINT STN_DBLCLK = 1;

// WM_NOTIFY codes (negative numbers carried as unsigned, as the notification header has them).
constexpr UINT NotifyCode(int n) { return static_cast<UINT>(n); }
// The conversion wraps, so casting the stored value back to int gives -2 again. Each prefix takes
// its own block (LVN from -100, HDN -322, TVN from -412, TTN -530, TCN from -550, TBN -710, UDN
// -722), and no two constants here share a value.
inline constexpr UINT NM_CLICK = NotifyCode(-2);
inline constexpr UINT NM_DBLCLK = NotifyCode(-3);
inline constexpr UINT NM_RETURN = NotifyCode(-4);
inline constexpr UINT NM_RCLICK = NotifyCode(-5);
inline constexpr UINT NM_RDBLCLK = NotifyCode(-6);
inline constexpr UINT NM_SETFOCUS = NotifyCode(-7);
inline constexpr UINT NM_KILLFOCUS = NotifyCode(-8);
inline constexpr UINT NM_CUSTOMDRAW = NotifyCode(-12);
inline constexpr UINT LVN_ITEMCHANGING = NotifyCode(-100);
inline constexpr UINT LVN_ITEMCHANGED = NotifyCode(-101);
inline constexpr UINT LVN_INSERTITEM = NotifyCode(-102);
inline constexpr UINT LVN_DELETEITEM = NotifyCode(-103);
inline constexpr UINT LVN_DELETEALLITEMS = NotifyCode(-104);
inline constexpr UINT LVN_COLUMNCLICK = NotifyCode(-108);
inline constexpr UINT LVN_BEGINDRAG = NotifyCode(-109);
inline constexpr UINT LVN_KEYDOWN = NotifyCode(-155);
inline constexpr UINT LVN_GETDISPINFO = NotifyCode(-177);
inline constexpr UINT LVN_ODCACHEHINT = NotifyCode(-113);
inline constexpr UINT HDN_ITEMCLICK = NotifyCode(-322);
inline constexpr UINT TVN_SELCHANGING = NotifyCode(-450);
inline constexpr UINT TVN_SELCHANGED = NotifyCode(-451);
inline constexpr UINT TVN_ITEMEXPANDING = NotifyCode(-454);
inline constexpr UINT TVN_ITEMEXPANDED = NotifyCode(-455);
inline constexpr UINT TVN_BEGINDRAG = NotifyCode(-456);
inline constexpr UINT TVN_DELETEITEM = NotifyCode(-458);
inline constexpr UINT TVN_KEYDOWN = NotifyCode(-412);
inline constexpr UINT TTN_GETDISPINFO = NotifyCode(-530);
inline constexpr UINT TCN_KEYDOWN = NotifyCode(-550);
inline constexpr UINT TCN_SELCHANGE = NotifyCode(-551);
inline constexpr UINT TCN_SELCHANGING = NotifyCode(-552);
inline constexpr UINT TBN_DROPDOWN = NotifyCode(-710);
inline constexpr UINT UDN_DELTAPOS = NotifyCode(-722);

// A message as the pre-translation step sees it (key messages of the focus window).
struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    // Untyped and null by default; nothing in this header reads it.
    void* lppos = nullptr;
};

// wParam and lParam stay packed here; readers unpack them with LOWORD/HIWORD or
// GET_X_LPARAM/GET_Y_LPARAM according to the message number.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    CPoint pt;
};

// WM_GETMINMAXINFO: the tracking sizes are outer sizes (frame included).
struct MINMAXINFO {
    POINT ptReserved{};
    POINT ptMaxSize{};
    POINT ptMaxPosition{};
    // Each POINT here holds a size, with x the width and y the height. A window narrows the range
    // by raising the minimum or lowering the maximum.
    POINT ptMinTrackSize{};
    POINT ptMaxTrackSize{};
};
