/*
 * Names four document hints for CStandInView::OnUpdate to record; the settings hint becomes
 * "ReloadRecord(0,1)". Every other hint returns null and takes CView's normal update.
 */
#include "app/standins/XyView.h"

#include "document/ui/DocViewHints.h"

IMPLEMENT_DYNCREATE(CXyView, CStandInView)

const char* CXyView::HintOperation(LPARAM hint) const {
    switch (hint) {
    case kHintRedrawAll: return "UpdateView(10)";
    case kHintRedrawTitle: return "RedrawTitle";
    case kHintLoggingBroadcast: return "UpdateView(13)";
    case kHintApplySettings: return "ReloadRecord(0,1)";
    default: return nullptr;
    }
}
