#pragma once
// The document's walks over its own views, its view lookups and its menu commands (another
// view of the same file, Overwrite, Load Waveform Setting File, the map of the trigger
// position, CH Settings). The views are reached only through the window layer's CView:
// a walk hands each view a hint (DocViewHints.h) that the view maps to its own operation;
// what lies above (the active waveform view, frames, dialogs) through the application
// host. UI thread.
#include "platform/base/CString.h"

class CFrameWnd;
class CLmtrDoc;
class CView;

// View kinds of the lookups.
enum DocViewKind : int { kDocWaveView = 0, kDocLoggingView = 1, kDocXyView = 2 };

// The commands of the document's own table.
inline constexpr unsigned ID_VIEW_KIND_WAVE = 32775;    // .. 32778: wave, logging, X-Y, FFT
inline constexpr unsigned ID_DOC_OVERWRITE = 33077;
inline constexpr unsigned ID_DOC_LOAD_SETTING = 33729;
inline constexpr unsigned ID_DOC_SHOW_MAP = 33831;
inline constexpr unsigned ID_DOC_CH_SETTINGS = 33581;
inline constexpr unsigned ID_DOC_UNUSED = 33042;

// Puts the commands and their update handlers into the document's table (once, when the
// document is made).
void InstallDocumentCommands(CLmtrDoc& doc);

// --- view walks ----------------------------------------------------------------------------
void RedrawAllViews(CLmtrDoc& doc);
void RedrawViewsPartial(CLmtrDoc& doc);
void BroadcastToLoggingViews(CLmtrDoc& doc);
void UpdateLoggingViews(CLmtrDoc& doc, int cursor);
void NotifyVoltCursorChanged(CLmtrDoc& doc);
void NotifySectionCursorChanged(CLmtrDoc& doc, int pair);
void RebuildLoggingViews(CLmtrDoc& doc);
void NotifyXyCursorChanged(CLmtrDoc& doc);
void ApplySettingsToViews(CLmtrDoc& doc);

// --- lookups ---------------------------------------------------------------------------------
// The n-th (0-based) view of the kind, counting only views in frame when it is given.
CView* FindView(const CLmtrDoc& doc, int kind, int n, CFrameWnd* frame = nullptr);
// How many of the indices 0..3 have a view of the kind.
int CountViews(const CLmtrDoc& doc, int kind);
// The document's waveform view that is the active view of its frame (inside frame when
// given); null when none.
CView* GetActivePaneWaveView(const CLmtrDoc& doc, CFrameWnd* frame = nullptr);

// --- the map of the trigger position ----------------------------------------------------------
// The request address of the static map around (latitude, longitude) on host: written
// with '.' whatever the locale; empty for an empty host or a position outside +-90 / +-180.
CString BuildMapAddress(const CString& host, double latitude, double longitude);
// A coordinate text read with '.' whatever the locale; false when it is no number.
bool ParseCoordinate(const CString& text, double& value);
