/*
 * Maps a document update hint to the name of the operation the logging view records, or null for
 * hints it ignores.
 */
#include "app/standins/LoggingView.h"

#include "document/ui/DocViewHints.h"

IMPLEMENT_DYNCREATE(CLoggingView, CStandInView)

const char* CLoggingView::HintOperation(LPARAM hint) const {
    // Each follow hint covers 16 values from its base, so kHintFollowCursorsAB + 3 also gives
    // "FollowCursorsAB".
    if (hint >= kHintFollowCursorsAB && hint < kHintFollowCursorsAB + 16)
        return "FollowCursorsAB";
    if (hint >= kHintFollowCursor && hint < kHintFollowCursor + 16)
        return "FollowCursor";
    switch (hint) {
    case kHintRedrawAll: return "UpdateColumnTitles+FollowCursorsABTwin";
    // Both hints share one operation.
    case kHintLoggingBroadcast:
    case kHintApplySettings: return "Repaint";
    case kHintRebuildLogging: return "RebuildAll";
    default: return nullptr;
    }
}
