#pragma once
// The percentage text of the wait dialog for a bar position. Pure.
#include "platform/base/CString.h"

// (position - lower) / (upper - lower) x 100, truncated and clamped to 0..100 (a span of 0
// counts as 1), so a position past either end never shows a wrapped or negative value.
int WaitPercent(int position, int lower, int upper);
// The same as the dialog shows it: "50%".
CString WaitPercentText(int position, int lower, int upper);
