#pragma once
// Accelerator tables: keys that become commands. A table comes from a resource
// (LoadAccelerators); TranslateAccelerator turns a matching key-down into WM_COMMAND
// (code 1) to the window, unless the command's update handler, asked along the command's
// own route, disables it, or the window or the one that owns it takes no input (disabled). While an edit box has the focus the editing keys stay with it
// (Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z, Delete, plain typing), so tool dialogs can forward the
// main window's table without breaking their edit boxes.
#include "platform/ui/MenuResource.h"
#include "platform/ui/Messages.h"

using HACCEL = const AcceleratorRes*;

HACCEL LoadAccelerators(UINT resourceId);
// TRUE when the message was a key of the table and the command was sent.
int TranslateAccelerator(CWnd* wnd, HACCEL table, MSG* msg);
// Whether the focus window is an edit box that keeps this key (exposed for tests).
bool EditKeepsKey(UINT vk, bool ctrl, bool shift, bool alt);
