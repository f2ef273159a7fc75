#pragma once
// The records and constants of the list control: items, columns, hit tests and the
// notifications it sends its parent.
#include "platform/base/Geometry.h"
#include "platform/ui/Messages.h"

enum : UINT {
    LVIF_TEXT = 0x0001, LVIF_IMAGE = 0x0002, LVIF_PARAM = 0x0004, LVIF_STATE = 0x0008,
    LVIF_INDENT = 0x0010,
};
enum : UINT {
    LVIS_FOCUSED = 0x0001, LVIS_SELECTED = 0x0002, LVIS_CUT = 0x0004, LVIS_DROPHILITED = 0x0008,
    LVIS_OVERLAYMASK = 0x0F00, LVIS_STATEIMAGEMASK = 0xF000,
};
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }
constexpr UINT STATEIMAGEMASKTOINDEX(UINT s) { return (s & LVIS_STATEIMAGEMASK) >> 12; }

enum : UINT {
    LVCF_FMT = 0x0001, LVCF_WIDTH = 0x0002, LVCF_TEXT = 0x0004, LVCF_SUBITEM = 0x0008,
    LVCF_IMAGE = 0x0010, LVCF_ORDER = 0x0020,
};
enum : int { LVCFMT_LEFT = 0x0000, LVCFMT_RIGHT = 0x0001, LVCFMT_CENTER = 0x0002, LVCFMT_JUSTIFYMASK = 0x0003,
             LVCFMT_IMAGE = 0x0800, LVCFMT_BITMAP_ON_RIGHT = 0x1000 };

enum : UINT {
    LVNI_ALL = 0x0000, LVNI_FOCUSED = 0x0001, LVNI_SELECTED = 0x0002, LVNI_CUT = 0x0004,
    LVNI_DROPHILITED = 0x0008, LVNI_ABOVE = 0x0100, LVNI_BELOW = 0x0200,
};
enum : int { LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2, LVIR_SELECTBOUNDS = 3 };
enum : int { LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2 };
enum : UINT {
    LVHT_NOWHERE = 0x0001, LVHT_ONITEMICON = 0x0002, LVHT_ONITEMLABEL = 0x0004,
    LVHT_ONITEMSTATEICON = 0x0008, LVHT_ONITEM = 0x000E, LVHT_ABOVE = 0x0008 << 1,
    LVHT_BELOW = 0x0010 << 1, LVHT_TORIGHT = 0x0020 << 1, LVHT_TOLEFT = 0x0040 << 1,
};
enum : DWORD {
    LVS_EX_GRIDLINES = 0x0001, LVS_EX_SUBITEMIMAGES = 0x0002, LVS_EX_CHECKBOXES = 0x0004,
    LVS_EX_HEADERDRAGDROP = 0x0010, LVS_EX_FULLROWSELECT = 0x0020, LVS_EX_DOUBLEBUFFER = 0x10000,
};
enum : DWORD { LVSICF_NOINVALIDATEALL = 0x1, LVSICF_NOSCROLL = 0x2 };

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
    int iIndent = 0;
};
using LPLVITEM = LVITEM*;

struct LVCOLUMN {
    UINT mask = 0;
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iSubItem = 0;
    int iImage = 0;
    int iOrder = 0;
};

struct LVHITTESTINFO {
    CPoint pt;
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = 0;
};

// LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_DELETEITEM, LVN_COLUMNCLICK, LVN_BEGINDRAG.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    CPoint ptAction;
    LPARAM lParam = 0;
};
using LPNMLISTVIEW = NMLISTVIEW*;
using NM_LISTVIEW = NMLISTVIEW;

// NM_CLICK, NM_DBLCLK, NM_RCLICK of a list control.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    CPoint ptAction;
    LPARAM lParam = 0;
    UINT uKeyFlags = 0;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

// LVN_GETDISPINFO of a virtual (owner-data) list: the parent fills item.
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};
using LV_DISPINFO = NMLVDISPINFO;

// LVN_ODCACHEHINT: the rows about to be shown.
struct NMLVCACHEHINT {
    NMHDR hdr;
    int iFrom = 0;
    int iTo = 0;
};

// Sort callbacks: negative when the first sorts before the second.
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

// The position of a selected item for GetFirstSelectedItemPosition / GetNextSelectedItem.
using POSITION = void*;
