#pragma once
// CToolDlgBase: the base of the eight modeless floating tool dialogs of the main frame. It
// gives them one keyboard behaviour (F6 and Shift+F6 cycle through the open tool dialogs,
// F12 returns to the main window, Ctrl+F12 closes them all, the main window's accelerators
// work inside them while edit boxes keep their editing keys), remembers the control that
// had the focus when the dialog was left, keeps the template caption and can add the
// active document's path to it, and applies the tool dialogs' translucency on activation.
// The object lives as long as the main frame; its window comes and goes. UI thread only.
#include "platform/base/Colour.h"
#include "platform/base/LogFont.h"
#include "platform/gdi/CFont.h"
#include "platform/ui/Accelerators.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CView.h"

class CToolDlgBase : public CDialog {
public:
    CToolDlgBase(UINT templateId, CWnd* parent);

    // True when `view` is the linked view already and not null (nothing changes);
    // otherwise links it and answers false, so a dialog skips a full rebuild.
    bool SetLinkedView(CView* view);
    CView* GetLinkedView() const { return m_pLinkedView; }
    // A view's window is being destroyed: the dialog lets go of every pointer it keeps to
    // it (a derived dialog drops its own and calls the base), so nothing reaches it after.
    virtual void LetGoOfView(CView* view);

    // Blanks the dialog's values; the base gives the focus to the main window.
    virtual void ClearDisplay();
    // Puts the focus back on the control that had it when the dialog was left.
    virtual void RestoreFocus();
    // F6, F12 and a re-opening come from another top-level window: the dialog becomes the
    // active window, with the focus on itself and then where it was left (RestoreFocus).
    // A plain SetFocus would leave the other window active and the keys going there.
    void TakeFocus();
    // The template caption, with " <path>" (the full path) of the active waveform or X-Y
    // view's document when withFile and there is one; the window text changes only when it
    // differs. The dialog is never widened for the path: the window manager shortens a
    // title that does not fit.
    virtual void UpdateCaption(bool withFile);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DoDataExchange(CDataExchange* pDX) override {}
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override;

    const CString& GetBaseCaption() const { return m_strBaseCaption; }
    int GetRememberedFocus() const { return m_nFocusId; }
    void EnableAccelerators(bool on) { m_bAccelerators = on; }

protected:
    CView* m_pLinkedView = nullptr;
    CString m_strBaseCaption;
    int m_nFocusId = 0;
    bool m_bAccelerators = true;
    HACCEL m_hAccel = nullptr;
    // Presets for the derived dialogs.
    COLORREF m_colours[2] = {0x000000, 0xFFFFFF};
    LOGFONT m_logFont{};
    CFont m_font;

private:
    CViewEndWatch m_viewEnd{[this](CView* view) { LetGoOfView(view); }};
};
