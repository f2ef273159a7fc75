#pragma once
// Lays a dialog template out on a dialog window: one child window per control, placed in
// Qt grid layouts by the template's cells, with group boxes holding their own grids and the
// button row below (or beside) the grid.
class CWnd;
class QWidget;
struct DialogTemplate;

void BuildDialogControls(CWnd* dialog, const DialogTemplate& tmpl);
