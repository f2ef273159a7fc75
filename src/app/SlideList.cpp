#include "app/SlideList.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace {
unsigned char Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
} // namespace

bool CSlideList::IsWaveFileExt(const CString& ext) {
    for (const char* e : {"MEM", "REC", "RMS", "POW", "XYC", "WAV"})
        if (ext.CompareNoCase(e) == 0)
            return true;
    return false;
}

int CSlideList::CompareNoCaseMbcs(const CString& a, const CString& b) {
    const auto* p = reinterpret_cast<const unsigned char*>(a.GetString());
    const auto* q = reinterpret_cast<const unsigned char*>(b.GetString());
    for (;;) {
        if (IsLead(*p) && p[1] && *p == *q) {
            // A double-byte character: its second byte is never a letter to fold.
            if (p[1] != q[1])
                return p[1] < q[1] ? -1 : 1;
            p += 2;
            q += 2;
            continue;
        }
        const unsigned char x = Lower(*p), y = Lower(*q);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
        ++p;
        ++q;
    }
}

void CSlideList::SortEntries(std::vector<FolderEntry>& entries, int kind, int dir) {
    if (kind == kSlideSortNone)
        return;
    auto compare = [kind](const FolderEntry& a, const FolderEntry& b) -> int {
        switch (kind) {
        case kSlideSortType:
            return CompareNoCaseMbcs(a.ext, b.ext);
        case kSlideSortDate: {
            // An entry whose status could not be read counts as the oldest.
            const std::int64_t x = a.hasTime ? a.modified : std::numeric_limits<std::int64_t>::min();
            const std::int64_t y = b.hasTime ? b.modified : std::numeric_limits<std::int64_t>::min();
            return x == y ? 0 : (x < y ? -1 : 1);
        }
        default:
            return CompareNoCaseMbcs(a.name, b.name);
        }
    };
    // Equal entries keep their order in either direction, as a selection sort that
    // replaces its candidate only on a strict difference leaves them.
    if (dir == kSlideDescending)
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const FolderEntry& a, const FolderEntry& b) { return compare(a, b) > 0; });
    else
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const FolderEntry& a, const FolderEntry& b) { return compare(a, b) < 0; });
}

int CSlideList::MenuPageSize(int slideMenuNum) {
    const auto n = static_cast<unsigned>(slideMenuNum);
    return static_cast<int>(std::clamp(n, 1u, 100u));
}

bool CSlideList::Scan(const CString& folderIn, int kind, int dir) {
    CString folder = folderIn;
    while (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/')
        folder = folder.Left(folder.GetLength() - 1);
    if (folder.IsEmpty())
        folder = CString('/'); // a temporary: GCC 12 sees a false overlap in assigning a literal
    struct stat st {};
    if (::stat(folder, &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    std::vector<FolderEntry> all;
    if (!ListFolder(folder, all))
        return false;
    std::vector<FolderEntry> files;
    files.reserve(all.size());
    for (FolderEntry& e : all)
        if (!e.isFolder && IsWaveFileExt(e.ext))
            files.push_back(std::move(e));
    // The file system lists in an order of its own (here a hash order that reads as
    // random); the folder's order that the sorts start from, and that kind "none" keeps, is
    // the one of the file system the list was made for: by name without regard to case.
    // Names equal but for case go by their bytes, so the order never depends on the listing.
    std::sort(files.begin(), files.end(), [](const FolderEntry& a, const FolderEntry& b) {
        const int c = CompareNoCaseMbcs(a.name, b.name);
        return c != 0 ? c < 0 : std::strcmp(a.name.GetString(), b.name.GetString()) < 0;
    });
    SortEntries(files, kind, dir);
    m_entries = std::move(files);
    m_folder = folder;
    m_index = 0;
    m_menuPage = -1;
    return true;
}

void CSlideList::Clear() {
    m_entries.clear();
    m_folder.Empty();
    m_index = 0;
    m_menuPage = -1;
}

CString CSlideList::GetName(int index, bool withFolder) const {
    if (index < 0 || index >= GetCount())
        return CString();
    const CString& name = m_entries[static_cast<std::size_t>(index)].name;
    if (!withFolder)
        return name;
    return m_folder == "/" ? "/" + name : m_folder + "/" + name;
}

int CSlideList::Find(const CString& name) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_entries[static_cast<std::size_t>(i)].name == name)
            return i;
    return -1;
}

int CSlideList::StepTarget(int step, bool absolute) const {
    if (GetCount() == 0)
        return -1;
    const std::int64_t raw = absolute ? step : static_cast<std::int64_t>(m_index) + step;
    const int target = static_cast<int>(std::clamp<std::int64_t>(raw, 0, GetCount() - 1));
    return target == m_index ? -1 : target;
}

void CSlideList::NextMenuPage(int slideMenuNum, int& first, int& end) {
    const int n = MenuPageSize(slideMenuNum);
    first = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(n) * (m_menuPage + 1),
                                                    std::numeric_limits<int>::max()));
    if (first >= GetCount()) {
        first = 0;
        m_menuPage = 0;
    } else {
        ++m_menuPage;
    }
    end = std::min(first + n, GetCount());
}
