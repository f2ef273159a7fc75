// The time-axis view's writer of the profile section "Wave": the style record as it stands,
// with the zoom steps the view holds beside it. Display commands call it at once, so the
// next view opens with the last styles.
#include "views/base/WaveProfileKeys.h"
#include "views/wave/WaveView.h"

void CWaveView::SaveProfileSettings() {
    WaveProfile values = m_style;
    values.timeMag = m_timeMag;
    values.voltMag = m_voltMag;
    // A box widened to its labels is stored as shown, so the next view opens as wide.
    if (m_fitRemarkWidth && m_style.remark && !m_layout.remarkRect.IsRectEmpty())
        values.remarkRegionWidth = m_layout.remarkRect.Width();
    WriteWaveProfile(values);
}
