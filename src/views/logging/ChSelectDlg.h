#pragma once
// CChSelectDlg: the modal "Select CH" box (template 222) in which the user ticks the
// channels that a logging view lists. It works on the caller's three shown-flag arrays
// (analog 288, pulse 16, logic 512 entries) and writes them back only on OK. Every list
// entry carries its channel in the low 16 bits and its kind (0 analog, 1 logic, 2 pulse) in
// the high 16 bits. User-interface thread.
#include "platform/base/Types.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CListBox.h"

class CLmtrDoc;

class CChSelectDlg : public CDialog {
public:
    enum : UINT { IDD = 222 };
    enum : int { IDC_CH_LIST = 1149 };
    enum : int { kKindAnalog = 0, kKindLogic = 1, kKindPulse = 2 };

    explicit CChSelectDlg(CWnd* parent = nullptr);

    // False (nothing stored) when any of the four is missing.
    bool SetChannelFlags(const CLmtrDoc* doc, BYTE* analog, BYTE* pulse, BYTE* logic);
    // The box opens with its top-left corner at this screen position.
    void SetPosition(int x, int y);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CCheckListBox& List() { return m_list; }
    // The column width the box chose (a quarter or, with comments, half the list's width).
    int GetColumnWidth() const { return m_columnWidth; }

private:
    BYTE* FlagOf(DWORD itemValue) const;

    const CLmtrDoc* m_doc = nullptr;
    BYTE* m_analog = nullptr;
    BYTE* m_pulse = nullptr;
    BYTE* m_logic = nullptr;
    bool m_hasPosition = false;
    CPoint m_position;
    CCheckListBox m_list;
    int m_columnWidth = 0;
};
