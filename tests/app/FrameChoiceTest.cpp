/*
 * Checks ChooseFrameKind, which picks a child frame kind from FrameType, the priority flag and the
 * recording's function and sub-function texts. FFT and XYC, in any letter case, give their own
 * frames; every other function gives the wave frame with priority on, and without it FrameType 1
 * gives logging.
 */
#include "app/FrameChoice.h"

#include <gtest/gtest.h>

namespace {

constexpr int W = kWaveFrame, L = kLoggingFrame, X = kXyFrame, F = kFftFrame;

struct Case {
    const char* f;
    const char* s;
    int byFrameType[5];     // FrameType -1, 0, 1, 2, 3
    int withPriority[5];    // the same with FramePriorityWave on
};

// The table of the choice: function text (and sub-function) by FrameType, without and
// with the priority setting.
const Case kCases[] = {
    {"FFT", "", {F, F, F, F, F}, {F, F, F, F, F}},
    {"fft", "", {F, F, F, F, F}, {F, F, F, F, F}},
    {"XYC", "", {X, X, X, X, X}, {X, X, X, X, X}},
    {"", "", {W, W, L, W, W}, {W, W, W, W, W}},
    {"REC", "", {W, W, L, W, W}, {W, W, W, W, W}},
    {"RMS", "", {W, W, L, W, W}, {W, W, W, W, W}},
    {"REALTIME", "ENVELOPE", {W, W, L, W, W}, {W, W, W, W, W}},
    {"realtime", "envelope", {W, W, L, W, W}, {W, W, W, W, W}},
    {"MEM", "", {W, W, L, X, F}, {W, W, W, W, W}},
    {"REALTIME", "", {W, W, L, X, F}, {W, W, W, W, W}},
    {"REALTIME", "NORMAL", {W, W, L, X, F}, {W, W, W, W, W}},
};

TEST(FrameChoice, TableOfFunctionAndSettings) {
    for (const Case& c : kCases) {
        for (int t = 0; t < 5; ++t) {
            // Index t holds FrameType t-1, so column 0 tests -1.
            EXPECT_EQ(ChooseFrameKind(t - 1, false, c.f, c.s), c.byFrameType[t])
                << c.f << "/" << c.s << " FrameType " << t - 1;
            EXPECT_EQ(ChooseFrameKind(t - 1, true, c.f, c.s), c.withPriority[t])
                << c.f << "/" << c.s << " FrameType " << t - 1 << " with priority";
        }
    }
}

// FrameType values outside -1 to 3 fall back to the wave frame even for MEM, where 2 and 3 would
// give XY and FFT.
TEST(FrameChoice, OddFrameTypesOpenTheWaveView) {
    EXPECT_EQ(ChooseFrameKind(7, false, "MEM", ""), W);
    EXPECT_EQ(ChooseFrameKind(-5, false, "MEM", ""), W);
}

} // namespace
