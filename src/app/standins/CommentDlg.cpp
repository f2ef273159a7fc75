/*
 * Shows the channel settings dialog modally, without an owner, from a template built in code with
 * a note line, OK and Cancel.
 */
#include "app/standins/CommentDlg.h"

#include "platform/ui/DialogTemplate.h"

INT_PTR CCommentDlg::DoModal() {
    // Parsed once and kept, so the template pointer stays valid through DoModal.
    static const std::vector<DialogTemplate> tmpl = ParseDialogTemplates(
        "dialog 0 \"CH Settings\"\n"
        "  static -1 \"(the channel settings follow with a later version)\" at 0 0\n"
        "  buttons {\n    defbutton 1 \"OK\"\n    button 2 \"Cancel\"\n  }\nend\n");
    InitModalIndirect(&tmpl.front());
    return CDialog::DoModal();
}
