#pragma once
// The choice of the document template a waveform file opens in, from the "FrameType" and
// "FramePriorityWave" settings and the file's recording function (F) and sub-function (S).
#include "platform/base/CString.h"

// FrameKind: the order of the four document templates.
enum FrameKind : int { kWaveFrame = 0, kLoggingFrame = 1, kXyFrame = 2, kFftFrame = 3 };

// The template index (0..3) for a file: "XYC" always opens in the X-Y view, "FFT" in the
// FFT view, the priority setting forces the wave view otherwise; files without a function,
// REC, RMS and real-time envelope files never open in the X-Y or FFT view. Comparisons
// ignore case.
int ChooseFrameKind(int frameType, bool framePriorityWave, const CString& function,
                    const CString& subFunction);
