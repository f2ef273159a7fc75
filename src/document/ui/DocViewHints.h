#pragma once
// The hints the document's view walks hand to its views through UpdateAllViews; each view
// class maps a hint to its own operation (the waveform and X-Y views to UpdateView, the
// logging view to its cursor-following and rebuild operations). Values above the views'
// own small hint numbers, so no walk is taken for a view's own update.
#include "platform/base/Types.h"

enum DocViewHint : LPARAM {
    // Waveform and X-Y views: UpdateView(10); logging views: UpdateColumnTitles, then
    // FollowCursorsABTwin (channel names or colours changed).
    kHintRedrawAll = 0x4105000,
    // Waveform and X-Y views: RedrawTitle.
    kHintRedrawTitle,
    // Waveform and X-Y views: UpdateView(13); logging views: repaint at once.
    kHintLoggingBroadcast,
    // Logging views: RebuildAll (after a search).
    kHintRebuildLogging,
    // Waveform views: ApplyHeaderChange(0, true, true); X-Y views: ReloadRecord(0, true);
    // logging views: repaint at once (a settings file was loaded into record 0).
    kHintApplySettings,
    // Waveform and X-Y views: every part composed and shown anew; logging views: repaint at
    // once (the document's samples were withdrawn: the file changed on disk).
    kHintSamplesWithdrawn,
    // Waveform and X-Y views: FollowScalingChange with the CScalingSnapshot handed along
    // (record 0's scaling changed under the display ranges); others: nothing.
    kHintScalingChanged,
    // Logging views: FollowCursor(n), n = hint - kHintFollowCursor (0..15).
    kHintFollowCursor = 0x4105100,
    // Logging views: FollowCursorsAB(pair), pair = hint - kHintFollowCursorsAB (0..15).
    kHintFollowCursorsAB = 0x4105200,
};
