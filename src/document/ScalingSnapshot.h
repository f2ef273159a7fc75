#pragma once
// CScalingSnapshot: the scaling of a header record's analog and pulse channels (unit 0) at
// one moment, as the views' display ranges read it: gain and offset, 1 and 0 for a channel
// without scaling. A view's ranges are physical values in these units; when the record's
// scaling changes under them (a failed Overwrite puts the file's back), the document hands
// the snapshot of before to its views so that they keep their ranges on the same input
// values. A CObject so that it travels as a view-update hint. User-interface thread.
#include <array>

#include "header/WaveHeadRecords.h"
#include "platform/base/Object.h"

class CWaveHeadInfo;

class CScalingSnapshot : public CObject {
public:
    struct Scale {
        bool stored = false;
        double gain = 1.0, offset = 0.0;
        bool operator==(const Scale&) const = default;
    };

    explicit CScalingSnapshot(const CWaveHeadInfo& head);

    // The scale of a channel now in `head`, by the same rule.
    static Scale AnalogOf(const CWaveHeadInfo& head, int ch);
    static Scale PulseOf(const CWaveHeadInfo& head, int ch);

    // Out of range: a channel that is not stored.
    Scale Analog(int ch) const;
    Scale Pulse(int ch) const;

private:
    std::array<Scale, lm::header::kAnalogSlots> m_analog;
    std::array<Scale, lm::header::kPulseSlots> m_pulse;
};
