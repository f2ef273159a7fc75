#pragma once
// Stand-in of the FFT view until its own version is built: an empty view. The real class
// replaces this file.
#include "app/standins/StandInView.h"

class CFftView : public CStandInView {
    DECLARE_DYNCREATE(CFftView)

protected:
    const char* KindName() const override { return "FFT"; }
    const char* HintOperation(LPARAM) const override { return nullptr; }
};
