#pragma once
// The message-box hook. Every message box of the system goes through AfxMessageBox; the
// program installs a handler that shows a real box, tests install one that records the
// text and answers. Without a handler the text goes to stderr and the default button is
// the answer, so a lower layer never blocks when no UI exists.
#include <functional>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

enum : UINT {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONSTOP = MB_ICONERROR,
    MB_ICONHAND = MB_ICONERROR,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONEXCLAMATION = MB_ICONWARNING,
    MB_ICONINFORMATION = 0x40,
    MB_ICONASTERISK = MB_ICONINFORMATION,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct MessageBoxRequest {
    CString text;
    CString caption;
    UINT type = MB_OK;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Installs the handler and returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The answer a box gives when nobody is asked: its default button.
int DefaultMessageBoxAnswer(UINT type);

int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
// Looks the text up in the string table.
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = UINT(-1));
