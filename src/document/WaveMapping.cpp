// Mapping of a waveform file into a record slot, and the check of the header's promises
// against the file's real size.
#include "document/LmtrDoc.h"

#include <algorithm>

#include "document/ui/DocViewHints.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/FileException.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"

bool CLmtrDoc::MappingWaveFile(const char* path, int slot, bool report) {
    if (!ValidSlot(slot))
        return false;
    UnmappingWaveFile(slot);
    Slot& s = m_slot[slot];
    CFileException error;
    if (!s.map.Open(path, &error)) {
        // A file that cannot be opened fails silently here (the classification has read
        // it just before); only a mapping that the system refuses is reported.
        switch (error.m_cause) {
        case CFileException::fileNotFound:
        case CFileException::badPath:
        case CFileException::accessDenied:
        case CFileException::sharingViolation:
        case CFileException::tooManyOpenFiles:
            break;
        default:
            if (report)
                AfxMessageBox(20119u, MB_OK);
            break;
        }
        return false;
    }
    s.withdrawn.store(false, std::memory_order_relaxed);
    s.mapped = true;
    s.wavePath = path;
    s.dataOffset = 0;
    m_mappedSize = s.map.GetSize();
    UpdateSummaryBudget();
    return true;
}

bool CLmtrDoc::UnmappingWaveFile(int slot) {
    if (!ValidSlot(slot))
        return false;
    Slot& s = m_slot[slot];
    if (!s.mapped)
        return true;
    // The readers and the summaries must stop pointing into the view before it goes.
    s.reader.Detach();
    m_summaries.Clear();
    s.map.Close();
    s.mapped = false;
    s.dataOffset = 0;
    s.announcedCount = 0;
    s.wavePath.Empty();
    UpdateSummaryBudget();
    return true;
}

void CLmtrDoc::UpdateSummaryBudget() {
    std::uint64_t mapped = 0;
    for (const Slot& slot : m_slot)
        if (slot.mapped && !slot.withdrawn.load(std::memory_order_relaxed)) mapped += slot.map.GetSize();
    m_summaries.SetBudget(mapped / 1024);
}

void CLmtrDoc::OnFileChangedOnDisk() {
    bool any = false;
    for (Slot& s : m_slot) {
        if (!s.mapped || s.withdrawn.load(std::memory_order_relaxed))
            continue;
        // The flag first, so that a view or worker asking for the data from now on gets
        // none; then the pages, for a reader already under way.
        s.withdrawn.store(true, std::memory_order_relaxed);
        s.map.Withdraw();
        any = true;
    }
    if (!any)
        return;
    // The summaries may describe the new bytes as well as the old: none is kept or made.
    m_summaries.Clear();
    UpdateSummaryBudget();
    UpdateAllViews(nullptr, kHintSamplesWithdrawn);
}

const BYTE* CLmtrDoc::GetMapView(int slot) const {
    return ValidSlot(slot) && m_slot[slot].mapped && !m_slot[slot].withdrawn.load(std::memory_order_relaxed)
               ? m_slot[slot].map.GetData()
               : nullptr;
}

const BYTE* CLmtrDoc::GetDataBase(int slot, int) const {
    const BYTE* view = GetMapView(slot);
    if (!view || m_slot[slot].dataOffset > m_slot[slot].map.GetSize())
        return nullptr;
    return view + m_slot[slot].dataOffset;
}

const CString& CLmtrDoc::GetWavePath(int slot) const {
    static const CString empty;
    return ValidSlot(slot) ? m_slot[slot].wavePath : empty;
}

bool CLmtrDoc::AttachSamples(int slot, bool report) {
    Slot& s = m_slot[slot];
    CWaveHeadInfo& head = *m_head[slot];
    const std::uint64_t size = s.map.GetSize();
    const std::uint64_t headerSize = head.GetHeaderSize();
    if (!s.mapped || headerSize == 0 || headerSize > size) {
        if (report)
            AfxMessageBox(LoadStringResource(20100) + "\n\n" + s.wavePath, MB_OK);
        return false;
    }
    s.dataOffset = headerSize;
    s.map.KeepHeader(headerSize);
    s.reader.Attach(head, s.map.GetData(), size, headerSize, &s.withdrawn);
    // A recording whose last block was cut off still opens: with the samples it holds.
    const std::int64_t fit = s.reader.SamplesThatFit();
    s.announcedCount = head.m_nSampleCount;
    if (head.m_nSampleCount > fit)
        head.m_nSampleCount = fit;
    if (static_cast<std::int64_t>(head.m_nDataCount) > fit)
        head.m_nDataCount = static_cast<DWORD>(fit);
    if (static_cast<std::int64_t>(head.m_nDataCount2) > fit)
        head.m_nDataCount2 = static_cast<DWORD>(fit);
    s.reader.SetSampleCount(head.m_nSampleCount);
    return true;
}
