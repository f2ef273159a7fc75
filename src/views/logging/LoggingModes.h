#pragma once
// The logging view's display modes (0..8: every sample, five thinning steps, a specified
// factor, search hits, event marks), its thinning tables by data kind and the mode labels
// of the interval list and the context menu.
#include "platform/base/CString.h"

namespace logging {

constexpr int kModeSpecify = 6;
constexpr int kModeSearch = 7;
constexpr int kModeEventMark = 8;
constexpr int kModeCount = 9;
// The command of mode 0; the nine modes are the commands 32809..32817 in order.
constexpr unsigned kFirstModeCommand = 32809;
constexpr int kMaxSpecifiedFactor = 10000;

// 40 samples per division give data kind 2, 80 give 1, anything else 0.
int DataKindOfSamplesPerDiv(int samplesPerDiv);
// The thinning factor N of a mode for a data kind: 0 (none) for mode 0, the table for 1..5,
// 1 for search and event-mark modes; mode 6 has no table entry (the user's factor), -1.
int ThinFactorOf(int dataKind, int mode);
// The status form ("1/10") or the menu form ("1/&10") of a mode's label.
CString ModeLabel(int dataKind, int mode, bool menuForm);
// The mode after "Reduce" (-1) or "Increase" (+1) time interval: clamped to 0..5, so from
// the Specify, Search and Event Mark modes both lead to mode 5.
int SteppedMode(int mode, int step);

} // namespace logging
