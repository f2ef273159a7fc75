#pragma once
// Stand-in of the "Capture Settings" dialog (template 287) until its own version is built:
// a modal dialog that takes the application's three capture settings and gives them back
// on OK. The real class replaces this file.
#include "platform/ui/CDialog.h"

class CCaptureDlg : public CDialog {
public:
    enum : UINT { IDD = 287 };
    explicit CCaptureDlg(CWnd* parent = nullptr);
    INT_PTR DoModal() override;

    int m_nDevice = 0;
    int m_nMethod = 0;
    int m_nMetaColor = 0;
};
