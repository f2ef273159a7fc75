#pragma once
// The time-axis view as the analysis sees it: its data range, section (the selection),
// time cursors, search mark, jumps, event-mark selection, item colours and invert flags.
// The view holds no calculation settings record of its own yet; the adapter keeps one per
// view for as long as the view lives.
class CView;
class IAnalysisView;

namespace analysisui {
// The adapter of a time-axis view (null for another kind of view); it lives as long as
// the view's window.
IAnalysisView* AnalysisOfWaveView(CView* view);
} // namespace analysisui
