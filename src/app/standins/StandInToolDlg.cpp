/*
 * Builds a modeless dialog in memory from a template with one static note. It places the dialog at
 * the rectangle stored under "Placement" in its section and stores that rectangle again on Close.
 * Record writes to the shared call log only while the window exists, so a closed dialog leaves no
 * entries.
 */
#include "app/standins/StandInToolDlg.h"

#include "app/standins/StandInLog.h"
#include "common/ProfileValues.h"
#include "platform/base/Desktop.h"
#include "platform/ui/DialogTemplate.h"

CStandInToolDlg::CStandInToolDlg(UINT templateId, const char* caption, const char* section)
    : CToolDlgBase(templateId, nullptr), m_caption(caption), m_section(section) {}

BOOL CStandInToolDlg::Create(CWnd* parent) {
    // A second Create leaves the open window where it is.
    if (IsWindow())
        return TRUE;
    DialogTemplate tmpl;
    tmpl.id = m_nIDTemplate;
    tmpl.caption = m_caption;
    DlgItem note;
    note.kind = WndKind::Static;
    note.keyword = "static";
    note.text = "(the contents follow with a later version)";
    tmpl.grid.items.push_back(note);
    tmpl.options["minwidth"] = "260";
    tmpl.options["minheight"] = "120";
    if (!CreateIndirect(tmpl, parent))
        return FALSE;
    RECT rc;
    if (ReadProfileRect(m_section, "Placement", rc) && rc.right > rc.left && rc.bottom > rc.top) {
        // Copied before RestoreProfileRect, so the window takes the stored rectangle as read, or
        // that size moved 20 pixels inside the work area (the whole screen when there is none).
        CRect r(rc);
        if (!RestoreProfileRect(m_section, "Placement", rc)) {
            // Wholly off every screen: onto the primary screen, size kept.
            const DesktopMetrics m = GetDesktopMetrics();
            const CRect area = m.hasWorkArea ? m.workArea : CRect(0, 0, m.screenSize.cx, m.screenSize.cy);
            r.MoveToXY(area.left + 20, area.top + 20);
        }
        MoveWindow(r);
    }
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CStandInToolDlg::Close() {
    if (!IsWindow())
        return;
    RECT rc;
    GetWindowRect(&rc);
    WriteProfileRect(m_section, "Placement", rc);
    // Takes the controls' data while they still exist, before DestroyWindow.
    UpdateData(TRUE);
    DestroyWindow();
}

void CStandInToolDlg::Record(const char* call) const {
    if (IsWindow())
        StandInRecord(call);
}
