#pragma once
// The common part of the view stand-ins: an empty view that names what it will show and
// records the document's walk hints it receives.
#include "platform/ui/CView.h"

class CStandInView : public CView {
    DECLARE_DYNAMIC(CStandInView)
public:
    void OnDraw(CDC* pDC) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

protected:
    // "waveform", "X-Y", ...: the kind the real view will be.
    virtual const char* KindName() const = 0;
    // The operation a walk hint stands for in this kind of view; null: none.
    virtual const char* HintOperation(LPARAM hint) const = 0;
};
