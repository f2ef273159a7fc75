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
// One template control as a child window of dialog (owned by it) on qtParent.
QWidget* MakeDialogItem(CWnd* dialog, const DlgItem& item, QWidget* qtParent);
// The controls of grid (and of its group boxes) into layout; then the up-down buddies.
void BuildDialogGrid(CWnd* dialog, const DlgGrid& grid, QGridLayout* layout, QWidget* qtParent);
void ConnectDialogBuddies(CWnd* dialog, const DlgGrid& grid);
