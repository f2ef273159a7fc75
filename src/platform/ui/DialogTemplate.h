#pragma once
// Dialog templates: the declarative description of a dialog in resources/dialogs/*.dlg.
// A template names its id and caption and lists its controls with kind, id, text and a grid
// cell; Qt layouts do the placing, so no template holds a pixel coordinate.
//
//   dialog 395 "Input Number"
//     static -1 "Number :" at 0 0
//     edit 1110 "" at 0 1 number width=8
//     updown 1112 at 0 2 buddy=1110 setbuddyint
//     groupbox -1 "Range" at 1 0 1 3 {
//       radio 1201 "Linear" at 0 0 group
//       radio 1202 "Log" at 0 1
//     }
//     buttons {
//       defbutton 1 "OK"
//       button 2 "Cancel"
//     }
//   end
//
// A control line is: kind id ["text"] [at row col [rowspan colspan]] [flags] [key=value].
// Without "at" a control goes into the next row, column 0. "colstretch c n" and
// "rowstretch r n" weight a grid's columns and rows. "buttons" is the button row below
// the grid ("buttons right" puts it in a column at the right). Lines starting with '#'
// are comments. Several dialogs may share one file.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/CWnd.h"

struct DlgGrid;

struct DlgItem {
    WndKind kind = WndKind::Static;
    std::string keyword;     // the kind as written ("defbutton", "check", ...)
    int id = -1;
    CString text;
    int row = 0;
    int col = 0;
    int rowSpan = 1;
    int colSpan = 1;
    DWORD style = 0;         // window and control style bits from the keyword and flags
    int radioGroup = 0;      // radio buttons: the group number, counted per dialog
    std::map<std::string, std::string> options; // buddy=, width=, maxwidth=, height=, icon=, items=
    std::shared_ptr<DlgGrid> children;          // a group box's own grid
};

struct DlgGrid {
    std::vector<DlgItem> items;
    std::map<int, int> colStretch;
    std::map<int, int> rowStretch;
};

struct DialogTemplate {
    UINT id = 0;
    CString caption;
    DlgGrid grid;
    std::vector<DlgItem> buttons;
    bool buttonsRight = false;
    std::map<std::string, std::string> options; // minwidth=, minheight=
    int defaultButton = 0;  // the id of the "defbutton", 0 when none
};

// Parses every dialog in text. A malformed line is reported in errors ("line N: ...")
// and skipped; a dialog without "end" is kept with what it had.
std::vector<DialogTemplate> ParseDialogTemplates(const std::string& text,
                                                 std::vector<std::string>* errors = nullptr);

// Every compiled-in template, in the order of the resource files.
const std::vector<DialogTemplate>& AllDialogTemplates();
// The compiled-in template of an id, null when there is none.
const DialogTemplate* FindDialogTemplate(UINT id);
