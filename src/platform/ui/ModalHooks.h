#pragma once
// The hooks of the modal interactions of the window layer. Like the message box of the
// base layer, every modal dialog and picker passes through a handler: the program runs
// the real Qt dialog (no handler installed), tests install one that drives and answers.
#include <functional>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CDialog;
class CWnd;

// Called by DoModal after OnInitDialog with the dialog on screen-less standby. The handler
// drives the controls and ends the dialog (EndDialog, or a click of OK or Cancel); when it
// returns without ending it, its return value is the dialog's result.
using ModalDialogHandler = std::function<int(CDialog&)>;
ModalDialogHandler SetModalDialogHandler(ModalDialogHandler handler);
bool HasModalDialogHandler();
int RunModalDialogHandler(CDialog& dialog);

// The folder browser. The handler fills folder and answers true for OK.
struct FolderBrowseRequest {
    CWnd* owner = nullptr;
    CString title;
    CString initialFolder;
    UINT flags = 0;
    CString folder; // out
};
using FolderBrowseHandler = std::function<bool(FolderBrowseRequest&)>;
FolderBrowseHandler SetFolderBrowseHandler(FolderBrowseHandler handler);
// Runs the handler, or Qt's folder dialog when none is installed.
bool RunFolderBrowser(FolderBrowseRequest& request);

// Installs handlers that show Qt's message box, colour, font and file dialogs (the program),
// and opens the report channel when the environment asks for it (ReportChannel.h).
void InstallQtModalHandlers();

// The program's caption, for a window without a title of its own (a message box; the print
// preview after the document's name): the application's name, else the main frame's title;
// the executable's name only before either exists.
CString AfxGetProgramCaption();

// Popup menus: the handler gets the menu (its update handlers already run) and the
// screen point, and answers the chosen command id, 0 for none.
class CMenu;

using PopupMenuHandler = std::function<UINT(CMenu&, int x, int y)>;
PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler);
bool HasPopupMenuHandler();
UINT RunPopupMenuHandler(CMenu& menu, int x, int y);

// A paint, a size, move or show delivery, or a preview page render in progress (they
// nest). No event loop may run inside one: the program's message box asked for meanwhile
// is shown once the event loop runs again, and the call answers with the box's default
// button at once.
class CNoModalScope {
public:
    CNoModalScope();
    ~CNoModalScope();
    CNoModalScope(const CNoModalScope&) = delete;
    CNoModalScope& operator=(const CNoModalScope&) = delete;
};
bool AfxIsModalForbidden();

// The modal state: a modal dialog, file dialog or message box of the window layer runs.
bool AfxIsInModalState();
// Counts a modal loop that the window layer runs (dialogs, file dialogs, menus).
void AfxEnterModalLoop();
void AfxLeaveModalLoop();
