#include "document/ConvertOptions.h"

#include <algorithm>

#include "header/WaveHeadInfo.h"

namespace {
// One conversion runs at a time (UI thread); the request is bound to the header record
// that is being converted, so a store of another record reads the defaults.
const CWaveHeadInfo* g_requestHead = nullptr;
CsvRequest g_request;
} // namespace

void ConvertOptions::CheckAll(bool checked) {
    for (auto& e : entries)
        e.checked = checked;
}

CsvRequest GetCsvRequest(const CWaveHeadInfo& head) {
    return g_requestHead == &head ? g_request : CsvRequest();
}

void SetCsvRequest(const CWaveHeadInfo& head, const CsvRequest& request) {
    g_requestHead = &head;
    g_request = request;
    g_request.thinOut = std::clamp<std::uint32_t>(request.thinOut, 1, 10000);
}

void ClearCsvRequest() {
    g_requestHead = nullptr;
    g_request = CsvRequest();
}

bool ResolveCsvRange(const CWaveHeadInfo& head, const CsvRequest& request, std::uint64_t& first,
                     std::uint64_t& last) {
    const std::int64_t count = head.m_nSampleCount > 0 ? head.m_nSampleCount : 0;
    if (count == 0)
        return false;
    const auto maxIndex = static_cast<std::uint64_t>(count - 1);
    first = request.wholeRecord ? 0 : request.first;
    last = request.wholeRecord ? maxIndex : std::min(request.last, maxIndex);
    return first <= last;
}
