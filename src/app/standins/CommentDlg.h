#pragma once
// Stand-in of the modal channel settings dialog until its own version is built: an empty
// dialog constructed without an owner. The real class replaces this file.
#include "platform/ui/CDialog.h"

class CCommentDlg : public CDialog {
public:
    CCommentDlg() = default;
    INT_PTR DoModal() override;
};
