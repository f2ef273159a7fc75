#pragma once
// CCaptureDlg: the "Capture Settings" dialog (template 287). It edits the application's
// three capture settings: output (0 clipboard, 1 file), format (0 metafile, 1 bitmap) and
// the metafile's colour (0 colour, 1 grey, 2 monochrome; combo index). The colour choice is
// enabled only for the metafile format. User-interface thread.
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

class CCaptureDlg : public CDialog {
public:
    enum : UINT { IDD = 287 };
    explicit CCaptureDlg(CWnd* parent = nullptr);

    int m_nDevice = -1;
    int m_nMethod = -1;
    int m_nMetaColor = -1;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void UpdateColourChoice();

    CComboBox m_colour;
};
