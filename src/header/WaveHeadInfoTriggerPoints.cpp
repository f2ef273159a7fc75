// The post-trigger point of a record: the one position besides the trigger that the views
// mark, jump to and list.
#include "header/WaveHeadInfo.h"

#include "header/HeaderFields.h"

using namespace lm::header;

std::int64_t CWaveHeadInfo::GetPostTriggerSample() const {
    if (!IsHeaderSwitchOn())
        return -1;
    // The absolute position less the record's origin (the same fields GetDataCountDifference
    // reads, but a point before the origin stays absent instead of reading as sample 0).
    std::int64_t d = -1;
    if (m_nDataFormat == 14)
        d = FieldAtoi64(m_HeaderBlockW0.data(), 15) - FieldAtoi64(m_HeaderBlockW0.data(), 16);
    else if (m_nDataFormat == 15)
        d = FieldAtoi64(m_HeaderBlockW0.data(), 14) - FieldAtoi64(m_HeaderBlockW0.data(), 2);
    return d >= 0 ? d : -1;
}
