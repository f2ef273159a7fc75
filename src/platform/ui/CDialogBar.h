#pragma once
// CDialogBar: a control bar laid out from a dialog template (controls by id in the
// template's grid). Its controls' notifications go first to the bar's own handlers, then to
// its frame (view, document, frame, application); when the program idles each control runs
// its update handler through the frame (enable, check, text), and a push button without
// any handler is disabled.
//
// CReBar: one band row of bars side by side (the tool bar and a dialog bar, say); a band can
// take the room that is left (MaximizeBand). A band hidden with ShowControlBar leaves its
// room to the others; the row hides when no band shows.
#include <vector>

#include "platform/ui/CControlBar.h"

inline constexpr DWORD RBBS_BREAK = 0x0001;
inline constexpr DWORD RBBS_FIXEDSIZE = 0x0002;
inline constexpr DWORD RBBS_CHILDEDGE = 0x0004;
inline constexpr DWORD RBBS_FIXEDBMP = 0x0020;
inline constexpr DWORD RBBS_GRIPPERALWAYS = 0x0080;

class CDialogBar : public CControlBar {
public:
    CDialogBar() = default;
    // Builds the bar from dialog template templateId as a child of parent (its frame).
    BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);
    BOOL CreateIndirect(CWnd* parent, const struct DialogTemplate& tmpl, UINT style, UINT id);
    UINT GetTemplateId() const { return m_templateId; }

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Called once the controls exist (the template's controls can be bound here).
    virtual BOOL OnInitDialogBar() { return TRUE; }

private:
    UINT m_templateId = 0;
};

class CReBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, DWORD ctrlStyle = 0, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT id = 0xE804);
    // Adds bar as the next band; the bar stays a child window of its frame.
    BOOL AddBar(CWnd* bar, const char* text = nullptr, void* bitmap = nullptr,
                DWORD bandStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    // Band index takes the room that the other bands leave.
    void MaximizeBand(int index);
    int GetBandCount() const { return static_cast<int>(m_bands.size()); }
    CWnd* GetBandBar(int index) const;
    // Whether a band's bar shows.
    bool AnyBandVisible() const;

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

private:
    std::vector<CWnd*> m_bands;
};
