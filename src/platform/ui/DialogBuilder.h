#pragma once
// Lays a dialog template out on a dialog window: one child window per control, placed in
// Qt grid layouts by the template's cells, with group boxes holding their own grids and the
// button row below (or beside) the grid.
class CWnd;
class QWidget;
struct DialogTemplate;
struct DlgItem;
struct DlgGrid;
class QGridLayout;

void BuildDialogControls(CWnd* dialog, const DialogTemplate& tmpl);
// Holds each multi-line edit without a scroll bar to the height of its template lines, so
// that a growing dialog gives the room to the controls that stretch. Called after the
// dialog's first size, which counts those edits at their natural height.
void HoldDialogEditHeights(CWnd* dialog);
// One template control as a child window of dialog (owned by it) on qtParent.
QWidget* MakeDialogItem(CWnd* dialog, const DlgItem& item, QWidget* qtParent);
// The controls of grid (and of its group boxes) into layout; then the up-down buddies.
void BuildDialogGrid(CWnd* dialog, const DlgGrid& grid, QGridLayout* layout, QWidget* qtParent);
void ConnectDialogBuddies(CWnd* dialog, const DlgGrid& grid);
