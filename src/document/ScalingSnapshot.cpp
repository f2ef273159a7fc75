/*
 * Copies each analog and pulse channel's stored flag from unit 0 of the header at construction,
 * and also its gain and offset where the channel's scaling mode is nonzero. The accessors answer
 * those copies, so later changes to the header do not reach them.
 */
#include "document/ScalingSnapshot.h"

#include "header/WaveHeadInfo.h"

CScalingSnapshot::CScalingSnapshot(const CWaveHeadInfo& head) {
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
        m_analog[static_cast<std::size_t>(ch)] = AnalogOf(head, ch);
    for (int ch = 0; ch < lm::header::kPulseSlots; ++ch)
        m_pulse[static_cast<std::size_t>(ch)] = PulseOf(head, ch);
}

CScalingSnapshot::Scale CScalingSnapshot::AnalogOf(const CWaveHeadInfo& head, int ch) {
    Scale s;
    s.stored = head.GetStoredFlag(0, ch) != 0;
    // A mode of 0 leaves gain 1 and offset 0, whatever the record's own gain and offset fields
    // hold.
    if (head.GetScalingMode(0, ch) != 0) {
        s.gain = head.GetScalingGain(0, ch);
        s.offset = head.GetScalingOffset(0, ch);
    }
    return s;
}

CScalingSnapshot::Scale CScalingSnapshot::PulseOf(const CWaveHeadInfo& head, int ch) {
    Scale s;
    s.stored = head.GetPulseStoredFlag(0, ch) != 0;
    if (head.GetPulseScalingMode(0, ch) != 0) {
        s.gain = head.GetPulseScalingGain(0, ch);
        s.offset = head.GetPulseScalingOffset(0, ch);
    }
    return s;
}

// A negative or too-large ch answers Scale{}, which has gain 1 and offset 0.
CScalingSnapshot::Scale CScalingSnapshot::Analog(int ch) const {
    return ch >= 0 && ch < lm::header::kAnalogSlots ? m_analog[static_cast<std::size_t>(ch)]
                                                    : Scale{};
}

CScalingSnapshot::Scale CScalingSnapshot::Pulse(int ch) const {
    return ch >= 0 && ch < lm::header::kPulseSlots ? m_pulse[static_cast<std::size_t>(ch)]
                                                   : Scale{};
}
