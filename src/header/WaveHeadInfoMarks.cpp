// Event marks: the ordered list of labelled sample positions of a file.
#include "header/WaveHeadInfo.h"

#include <cstring>

using lm::header::kEventMarkTextLen;
using lm::header::kMaxEventMarks;

// The length is the number of bytes before the first NUL, capped at 80: "ABC" followed by NUL
// gives 3.
CString EventMark::GetText() const {
    // The text fills all 80 bytes without a NUL when it is 80 characters or longer.
    const void* nul = std::memchr(m_szText, 0, kEventMarkTextLen);
    int n = nul ? static_cast<int>(static_cast<const char*>(nul) - m_szText) : kEventMarkTextLen;
    return CString(m_szText, n);
}

int CWaveHeadInfo::GetEventMarkCount() const { return static_cast<int>(m_EventMarks.size()); }

// By position, the key is a list index, so 2 is the third mark. Otherwise the first mark with that
// id is returned. The pointer stays owned by the list and becomes invalid when the mark is removed
// or the list is cleared.
EventMark* CWaveHeadInfo::FindEventMark(DWORD key, bool byPosition) const {
    if (byPosition)
        return key < m_EventMarks.size() ? m_EventMarks[key].get() : nullptr;
    for (const auto& m : m_EventMarks)
        if (m->m_nId == key)
            return m.get();
    return nullptr;
}

// Returns -1 when the list is full. An all-ones id takes the next counter value; any other id is
// stored as given, without a duplicate check.
int CWaveHeadInfo::AddEventMark(DWORD position, DWORD value, const char* text, DWORD id) {
    if (m_EventMarks.size() >= static_cast<size_t>(kMaxEventMarks))
        return -1;
    auto mark = std::make_unique<EventMark>();
    if (id == 0xFFFFFFFFu)
        id = m_nEventMarkNextId++;
    mark->m_nId = id;
    mark->m_nPosition = position;
    mark->m_nValue = value;
    if (text) // at most 80 bytes; the reader is bounded, so no NUL is needed when full
        std::memcpy(mark->m_szText, text, strnlen(text, kEventMarkTextLen));
    m_EventMarks.push_back(std::move(mark));
    return static_cast<int>(id);
}

// Removal compares pointers, so the exact mark found is erased. Marks after it move down one
// position.
bool CWaveHeadInfo::RemoveEventMark(DWORD key, bool byPosition) {
    EventMark* found = FindEventMark(key, byPosition);
    if (!found)
        return false;
    for (auto it = m_EventMarks.begin(); it != m_EventMarks.end(); ++it) {
        if (it->get() == found) {
            m_EventMarks.erase(it);
            break;
        }
    }
    return true;
}

// The id counter restarts, so new automatic ids begin again at 0.
void CWaveHeadInfo::ClearEventMarks() {
    m_EventMarks.clear();
    m_nEventMarkNextId = 0;
}

// Each mark is copied into its own new object, and the destination's previous marks are dropped.
// The id counter is copied as well, so new automatic ids in the destination continue after the
// source's.
CWaveHeadInfo& CWaveHeadInfo::CopyEventMarksTo(CWaveHeadInfo& dest) const {
    if (&dest == this)
        return dest;
    dest.ClearEventMarks();
    for (const auto& m : m_EventMarks)
        dest.m_EventMarks.push_back(std::make_unique<EventMark>(*m));
    dest.m_nEventMarkNextId = m_nEventMarkNextId;
    return dest;
}
