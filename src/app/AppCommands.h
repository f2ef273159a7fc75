#pragma once
// The application's everyday commands (conversion, slide function, external tools, option
// toggles, About) put into the command tables of the application object and the main frame.
// The shell calls these once, when each object is made (InstallAppCommands from the
// application's constructor: it makes no Qt object). UI thread.
#include <cstdint>

#include "platform/base/Types.h"

class CCmdUI;
class CLmtrApp;
class CMainFrame;
class CMenu;
class CWnd;
struct CPrinterRecord;

void InstallAppCommands(CLmtrApp& app);
void InstallMainFrameCommands(CMainFrame& frame);

// The application's printer (printer or PDF path, paper, orientation, copies): made here,
// lives for the run, never stored in the profile. The print dialogs start from it.
CPrinterRecord& GetAppPrinterRecord();

// The update rule of Convert All (betweenCursors false) and Convert Between Cursors by the
// main frame's kind of active child (0 wave, 1 X-Y, 2 logging, -1 none or another kind).
bool ConvertCommandEnabled(int mainFrameKind, bool sectionCursorsShown, bool betweenCursors);
// About is enabled only while a main window exists and no modal dialog or menu runs.
bool AboutCommandEnabled(bool hasMainWindow, bool inModalState);
// The About box of the application: 14 icons, strings 5000 and 5001, timer 4096 at 1 s.
void RunAboutBox(CWnd* owner);

// The slide dialog bar's context menu: submenu 3 of menu 60 with the next page of file
// names, or with Ctrl or Shift held submenu 4 (the sort entries); tracked at `screenPt`
// and owned by `owner` (the top-level window). The page is filled into `popup` first.
void TrackSlideBarMenu(CLmtrApp& app, CWnd* owner, int x, int y, bool sortMenu);
