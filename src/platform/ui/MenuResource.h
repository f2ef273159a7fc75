#pragma once
// Menu, accelerator and tool-bar resources: resources/menus/*.menu, compiled in.
//
//   menu 128
//     popup "&File" {
//       item 57601 "&Open...\tCtrl+O"
//       separator
//       popup "Recent" {
//         item 57616 "File 1" grayed
//       }
//     }
//   endmenu
//   accelerators 90
//     "Ctrl+C" 57634
//     "F6" 32800
//   endaccelerators
//   toolbar 128
//     button 57601 "Open" icon=open
//     separator
//     button 32810 "Zoom" dropdown
//   endtoolbar
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

struct MenuItemRes {
    UINT id = 0;
    CString text;
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    std::vector<MenuItemRes> children; // a popup when not empty or when popup is set
    bool popup = false;
};

struct MenuRes {
    UINT id = 0;
    std::vector<MenuItemRes> items;
};

// One accelerator: virtual key with FSHIFT / FCONTROL / FALT, and the command.
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;
struct ACCEL {
    BYTE fVirt = FVIRTKEY;
    WORD key = 0;
    WORD cmd = 0;
};

struct AcceleratorRes {
    UINT id = 0;
    std::vector<ACCEL> entries;
};

struct ToolBarButtonRes {
    UINT id = 0; // 0: a separator
    CString text;
    std::string icon;
    bool dropDown = false;
};

struct ToolBarRes {
    UINT id = 0;
    std::vector<ToolBarButtonRes> buttons;
};

struct UiResources {
    std::vector<MenuRes> menus;
    std::vector<AcceleratorRes> accelerators;
    std::vector<ToolBarRes> toolBars;
};

// Parses resource text; malformed lines are reported in errors and skipped (a refused popup
// line takes its items with it). A menu line has its exact shape: `popup "text" {`,
// `item id "text"` with the bare flags grayed and checked, `separator`, `}`, `endmenu`;
// a quote inside a bare word is refused.
UiResources ParseUiResources(const std::string& text, std::vector<std::string>* errors = nullptr);
// Parses a key name such as "Ctrl+Shift+F12" into an accelerator; false when unknown.
bool ParseAcceleratorKey(const std::string& name, ACCEL& accel);

const MenuRes* FindMenuResource(UINT id);
const AcceleratorRes* FindAcceleratorResource(UINT id);
const ToolBarRes* FindToolBarResource(UINT id);
