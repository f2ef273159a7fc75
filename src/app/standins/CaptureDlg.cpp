/*
 * Shows the capture settings dialog modally from a template built in code, holding a note line
 * with OK and Cancel, and returns its result.
 */
#include "app/standins/CaptureDlg.h"

#include "platform/ui/DialogTemplate.h"

CCaptureDlg::CCaptureDlg(CWnd* parent) : CDialog(IDD, parent) {}

INT_PTR CCaptureDlg::DoModal() {
    // Parsed once on first use and kept for the program's life, so the pointer passed on stays
    // valid.
    static const std::vector<DialogTemplate> tmpl = ParseDialogTemplates(
        "dialog 287 \"Capture Settings\"\n"
        "  static -1 \"(the capture settings follow with a later version)\" at 0 0\n"
        "  buttons {\n    defbutton 1 \"OK\"\n    button 2 \"Cancel\"\n  }\nend\n");
    InitModalIndirect(&tmpl.front());
    return CDialog::DoModal();
}
