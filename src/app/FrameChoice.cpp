/*
 * Picks the document template index for a waveform file from the frame settings and the file's
 * function and sub-function codes, ignoring case.
 */
#include "app/FrameChoice.h"

#include "platform/base/MbcsText.h"

namespace {
bool Is(const CString& text, const char* what) { return text.CompareNoCase(what) == 0; }
} // namespace

int ChooseFrameKind(int frameType, bool framePriorityWave, const CString& f, const CString& s) {
    int kind = frameType;
    if (framePriorityWave)
        kind = kWaveFrame;
    if (Is(f, "FFT"))
        kind = kFftFrame;
    const bool noXy = f.IsEmpty() || Is(f, "REC") || Is(f, "RMS") ||
                      (Is(f, "REALTIME") && Is(s, "ENVELOPE"));
    // The order matters: "FFT" is never a no-X-Y function, so it stays FFT, while "XYC" is checked
    // last and always wins.
    if (noXy && (kind == kXyFrame || kind == kFftFrame))
        kind = kWaveFrame;
    if (Is(f, "XYC"))
        kind = kXyFrame;
    // A FrameType setting outside 0..3 falls back to the wave view.
    if (kind == kLoggingFrame || kind == kXyFrame || kind == kFftFrame)
        return kind;
    return kWaveFrame;
}
