#pragma once
// The one broadcast after a change of cursor, range, colour, active view or setting: the
// change kind (ToolDialogUpdate, 0..9) selects which tool dialogs refresh from the active
// view and how. The dialogs are reached through the application host.

// The change kinds that callers send.
enum ToolDialogUpdate : int {
    kToolUpdateAll = 0,       // view, graph or channel settings applied; notation; settings file
    kToolUpdateCursors = 1,   // cursor and display commands of the waveform view
    kToolUpdateXy = 2,        // changes in the X-Y view
    kToolUpdatePage3 = 3,
    kToolUpdatePage4 = 4,
    kToolUpdateCursor = 5,
    kToolUpdateColours = 6,   // colour, gauge and waveform-colour commands of the wave view
    kToolUpdateXyColours = 7, // colour commands of the X-Y view
    kToolUpdateFocus = 8,     // a waveform or X-Y view takes the focus
    kToolUpdateRanges = 9,
};

// Does nothing before the main window exists or for a kind outside 0..9.
void UpdateToolDialogs(int kind);
