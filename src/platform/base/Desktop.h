#pragma once
// The few desktop metrics that the lower layers need to judge a stored window rectangle:
// the caption height and the work area (the screen less task bars). The UI layer installs
// the real values once a screen exists; until then, and in tests, the defaults below.
#include "platform/base/Geometry.h"

struct DesktopMetrics {
    int captionHeight = 23;
    bool hasWorkArea = false;        // when false, the screen rectangle stands in
    CRect workArea;
    CSize screenSize{1920, 1080};
};

void SetDesktopMetrics(const DesktopMetrics& metrics);
DesktopMetrics GetDesktopMetrics();
