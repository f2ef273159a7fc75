#pragma once
// The vertical scale a channel starts with in the time-axis view, as the instrument showed
// it: by magnification and zero position, or, with its variable display on, between an
// upper and a lower physical value. The result is the display ratio and offset the
// drawing uses (half-graph units) with the values the Waveform Control scale page shows
// beside them, in the page's own arithmetic so that the page reads the same scale back.
namespace lm::wave {

struct ItemScaleInput {
    // Variable display: upper and lower physical values.
    bool variable = false;
    double upper = 1.0, lower = -1.0;
    // Magnification mode: the zoom table index and the zero line as a fraction of the
    // half-height (0 the centre, 1 the top).
    int zoomIndex = 1;
    double zeroFraction = 0.0;
    bool grid24 = false;      // 24-division grid form: positions scaled by 20/24
    // The channel: physical value per division of the drawing (counts per division x value
    // per count), the view's vertical division count, the scaling and the base value.
    double kr = 1.0;
    int divisions = 10;
    bool scaling = false;
    double gain = 1.0, offset = 0.0;
    double base = 0.0;
};

struct ItemScale {
    int scaleMode = 0;        // 0 magnification, 1 variable
    int magIndex = 1;
    int position = 50;        // per cent
    double ratio = 1.0, offset = 0.0;
    double upper = 0.0, lower = 0.0;     // variable: the header's values
    double rangePerDiv = 0.0;            // variable: range per division
};

// A variable display whose span is empty or not finite, or whose scaling gain is 0,
// starts in magnification mode instead: the trace is never flattened to a ratio of 0.
ItemScale ScaleFromHeader(const ItemScaleInput& in);

}  // namespace lm::wave
