/*
 * Fills the three icon arrays through LoadSmallIcon, putting in each slot i the icon of the i-th
 * id of its table. An id the resources lack leaves that slot null.
 */
#include "common/controls/CImageStatusBar.h"

#include "common/controls/WindowFunctions.h"

void CImageStatusBar::LoadImages() {
    static constexpr UINT kPaneIds[kPaneIcons] = {416, 143, 417, 142, 141, 144, 145, 146, 418, 419,
                                                  205, 206, 300, 146, 434, 437, 439, 442, 444, 332};
    static constexpr UINT kExtraIds[kExtraIcons] = {150, 151, 152, 440, 384, 158, 383, 415};
    static constexpr UINT kSingleIds[kSingleIcons] = {382, 381, 162, 163, 164, 302, 301, 433};
    for (int i = 0; i < kPaneIcons; ++i)
        m_paneIcons[static_cast<size_t>(i)] = LoadSmallIcon(kPaneIds[i]);
    for (int i = 0; i < kExtraIcons; ++i)
        m_extraIcons[static_cast<size_t>(i)] = LoadSmallIcon(kExtraIds[i]);
    for (int i = 0; i < kSingleIcons; ++i)
        m_singleIcons[static_cast<size_t>(i)] = LoadSmallIcon(kSingleIds[i]);
}
