#pragma once
// CImageStatusBar: the status bar of the frames with the set of small pane icons they show
// (loaded by LoadImages; an icon the resources lack stays null).
#include <array>

#include "common/controls/CStatusBarEx.h"

class CIcon;

class CImageStatusBar : public CStatusBarEx {
public:
    static constexpr int kPaneIcons = 20;
    static constexpr int kExtraIcons = 8;
    static constexpr int kSingleIcons = 8;

    void LoadImages();

    // In the order of their resource ids in LoadImages.
    std::array<const CIcon*, kPaneIcons> m_paneIcons{};
    std::array<const CIcon*, kExtraIcons> m_extraIcons{};
    std::array<const CIcon*, kSingleIcons> m_singleIcons{};
};
