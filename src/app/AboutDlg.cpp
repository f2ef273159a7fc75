/*
 * Implements the About box. SetIcons stores up to kMaxIcons ids. OnInitDialog draws each id with
 * IconImage, shows the first picture, fills both text lines from the string table and starts the
 * timer. OnTimer then steps round the pictures, and OnDestroy stops the timer. The pictures are
 * made only in OnInitDialog, so SetIcons has to be called before the dialog is shown.
 */
#include "app/AboutDlg.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "platform/base/StringTable.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CAboutDlg::SetIcons(int count, const int* ids) {
    // Only m_nIconCount entries of `ids` are read, so the array needs at least that many ids.
    m_nIconCount = std::clamp(count, 0, kMaxIcons);
    for (int i = 0; i < m_nIconCount; ++i)
        m_nIconIds[i] = ids[i];
}

QImage CAboutDlg::IconImage(int id) {
    // Each id draws a different trace (sine, square, saw, pulse, logic ...) in its colour on
    // a dark screen: the recorder's own picture of what it records.
    constexpr int kSize = 48;
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 60, 90), 2));
    p.setBrush(QColor(16, 24, 36));
    p.drawRoundedRect(QRectF(2, 2, kSize - 4, kSize - 4), 6, 6);
    p.setPen(QPen(QColor(60, 80, 110), 1, Qt::DotLine));
    for (int g = 1; g < 4; ++g) {
        p.drawLine(QPointF(4, 4 + g * 10), QPointF(kSize - 4, 4 + g * 10));
        p.drawLine(QPointF(4 + g * 10, 4), QPointF(4 + g * 10, kSize - 4));
    }
    // The id picks three things: the trace shape (id % 7), the colour (id / 7 % 7) and the phase
    // (id % 5 × 0.6). For id 411 that is shape 5, colour 2 (blue) and phase 0.6. The unsigned
    // casts keep both indexes within 0..6 even for a negative id.
    const int kind = static_cast<int>(static_cast<unsigned>(id) % 7);
    const QColor colours[] = {QColor(80, 220, 120), QColor(250, 200, 60), QColor(90, 170, 255), QColor(255, 110, 90),
                              QColor(220, 120, 255), QColor(80, 230, 230), QColor(240, 240, 240)};
    const QColor colour = colours[static_cast<unsigned>(id / 7) % 7];
    const double phase = (id % 5) * 0.6;
    QPainterPath path;
    for (int x = 6; x <= kSize - 6; ++x) {
        // For x from 6 to 42, t runs over 0..4π plus the phase, so every trace shows two periods
        // across the 36 px.
        const double t = (x - 6) / double(kSize - 12) * 2 * M_PI * 2 + phase;
        double y = 0;
        switch (kind) {
        case 0: y = std::sin(t); break;
        case 1: y = std::sin(t) >= 0 ? 0.8 : -0.8; break;
        // This is a sawtooth: fmod over 2π divided by π gives 0..2, and shifting by 1 gives a ramp
        // from -1 to 1.
        case 2: y = std::fmod(t, 2 * M_PI) / M_PI - 1; break;
        // This is a narrow pulse: it is high only for the first 0.6 rad of each period.
        case 3: y = std::fmod(t, 2 * M_PI) < 0.6 ? 0.9 : -0.6; break;
        // This is a sine that dies away with a 30 px time constant.
        case 4: y = std::sin(t) * std::exp(-(x - 6) / 30.0); break;
        case 5: y = std::sin(t) + 0.3 * std::sin(5 * t); break;
        // This square wave flips each time t × 1.3 crosses a whole number.
        default: y = (static_cast<int>(t * 1.3) % 2) ? 0.7 : -0.7; break;
        }
        // y lies within about ±1.3 (shape 5 peaks there). Scaled by 14 px around the centre, 24,
        // it stays within about 6..42. It is subtracted because screen y grows downward.
        const QPointF pt(x, kSize / 2.0 - y * 14);
        if (x == 6)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    return image;
}

BOOL CAboutDlg::OnInitDialog() {
    // The base class runs first so that the dialog's controls exist before IDC_ICON is subclassed.
    CDialog::OnInitDialog();
    m_icon.SubclassDlgItem(IDC_ICON, this);
    // Every picture is drawn once here; the timer only swaps which one is shown.
    for (int i = 0; i < m_nIconCount; ++i)
        m_icons[i] = IconImage(m_nIconIds[i]);
    m_nCurrentIcon = 0;
    if (m_nIconCount > 0)
        ShowIcon();
    // A negative id leaves the template's own text in the control.
    if (m_nTextId1 >= 0)
        SetDlgItemText(IDC_TEXT1, LoadStringResource(static_cast<UINT>(m_nTextId1)));
    if (m_nTextId2 >= 0)
        SetDlgItemText(IDC_TEXT2, LoadStringResource(static_cast<UINT>(m_nTextId2)));
    // The timer starts even with no icons; OnTimer then only passes the tick on to the base class.
    SetTimer(m_nTimerId, m_nInterval);
    return TRUE;
}

void CAboutDlg::ShowIcon() { m_icon.SetPicture(m_icons[m_nCurrentIcon]); }

void CAboutDlg::OnTimer(UINT_PTR id) {
    if (id == m_nTimerId && m_nIconCount != 0) {
        // The index wraps round, so with 14 icons index 13 is followed by 0.
        m_nCurrentIcon = (m_nCurrentIcon + 1) % m_nIconCount;
        ShowIcon();
    }
    CDialog::OnTimer(id);
}

void CAboutDlg::OnDestroy() {
    // The timer is killed before the base class tears the window down, so no tick arrives
    // afterwards.
    KillTimer(m_nTimerId);
    CDialog::OnDestroy();
}
