#pragma once
// The common part of the tool-dialog stand-ins: an empty modeless dialog with the real
// dialog's caption and template id that keeps its window rectangle under the key
// "Placement" of its own profile section, as the real dialogs do. A stored rectangle that
// lies outside every screen comes back on the primary screen with its size kept.
#include <string>

#include "app/tooldlg/ToolDlgBase.h"

class CStandInToolDlg : public CToolDlgBase {
public:
    CStandInToolDlg(UINT templateId, const char* caption, const char* section);

    // Creates the window once, with the frame as parent, at the stored placement.
    BOOL Create(CWnd* parent);
    // Stores the placement, takes the controls' data and destroys the window.
    void Close();
    const char* GetSection() const { return m_section; }

protected:
    void Record(const char* call) const;

private:
    const char* m_caption;
    const char* m_section;
};
