#pragma once
// CAboutDlg: the modal About box (template 100): two lines from the string table and an
// icon that changes once a second through a list of up to 16 icons. The icons are the
// program's own, drawn here by id (no image files). UI thread.
#include <QImage>

#include "platform/ui/CDialog.h"
#include "platform/ui/CStatic.h"

class CAboutDlg : public CDialog {
public:
    enum : UINT { IDD = 100 };
    enum : int { IDC_ICON = 1649, IDC_TEXT1 = 1650, IDC_TEXT2 = 1651 };
    static constexpr int kMaxIcons = 16;

    explicit CAboutDlg(CWnd* parent = nullptr);

    // Copies min(count, 16) ids; a count below 1 leaves no icon.
    void SetIcons(int count, const int* ids);
    int GetIconCount() const { return m_nIconCount; }
    int GetCurrentIcon() const { return m_nCurrentIcon; }
    int GetIconId(int index) const { return index >= 0 && index < m_nIconCount ? m_nIconIds[index] : 0; }

    int m_nTextId1 = -1;
    int m_nTextId2 = -1;
    UINT_PTR m_nTimerId = 1000;
    UINT m_nInterval = 1000;

    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

    // The picture of an About icon id: a small recorder screen with a trace of its own.
    static QImage IconImage(int id);

private:
    void ShowIcon();

    int m_nIconIds[kMaxIcons] = {};
    QImage m_icons[kMaxIcons];
    int m_nIconCount = 0;
    int m_nCurrentIcon = 0;
    CStatic m_icon;
};

// The About command's icons, in the order they are shown.
inline constexpr int kAboutIconIds[14] = {411, 413, 414, 410, 412, 430, 432, 431, 435, 436, 438, 441, 443, 449};
