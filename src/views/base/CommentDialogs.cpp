#include "views/base/CommentDialogs.h"

#include "platform/ui/CDataExchange.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr UINT kTextId = 1000;

// The stand-ins' one-field template of a dialog id and caption.
const DialogTemplate* StandInTemplate(UINT id) {
    // Parsed once on first use and kept for the program's life, so the returned pointer stays
    // valid across dialogs.
    static const std::vector<DialogTemplate> templates = ParseDialogTemplates(
        "dialog 400 \"Edit Comment\" minwidth=40\n"
        "  edit 1000 \"\" at 0 0 width=40\n"
        "  colstretch 0 1\n"
        "  buttons {\n    defbutton 1 \"OK\"\n    button 2 \"Cancel\"\n  }\n"
        "end\n");
    for (const DialogTemplate& t : templates)
        if (t.id == id) return &t;
    return nullptr;
}

} // namespace

CEditCommentDlg::CEditCommentDlg(CWnd* parent) : CDialog(400, parent) {}

INT_PTR CEditCommentDlg::DoModal() {
    InitModalIndirect(StandInTemplate(400));
    return CDialog::DoModal();
}

void CEditCommentDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kTextId, m_text);
}
