/*
 * Keeps one field kind's recent texts in the profile and its fixed word list, read from a
 * word-list file or from string-resource defaults. Load must run first: it stores the section, key
 * prefix and file name that LoadHistory and SaveHistory depend on. It then reloads the history,
 * clears the fixed list and group names, and tries the folders in order. AddHistory changes only
 * the in-memory list; the profile is written only when SaveHistory or Save runs.
 */
#include "tooldialogs/channel/CommentManager.h"

#include <algorithm>
#include <fstream>
#include <string>

#include <QCoreApplication>
#include <QStandardPaths>

#include "common/controls/PathFunctions.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"

namespace {
// First string-resource IDs of the two default lists; default entry i is loaded from the ID plus
// i, for i from 0 to 19.
constexpr UINT kIdsDefaultComments = 29010;
constexpr UINT kIdsDefaultUnits = 29040;
}  // namespace

// Empty without a Qt application object or when Qt reports no writable configuration location;
// otherwise a trailing '/' is added so a file name can be appended directly.
CString CCommentManager::GetUserConfigDirectory() {
    if (!QCoreApplication::instance())
        return CString();
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (dir.isEmpty())
        return CString();
    return CString(dir.toLocal8Bit().constData()) + "/";
}

bool CCommentManager::Load(int kind, const char* section, const char* keyPrefix, const std::vector<CString>& folders,
                           const char* fileName) {
    // Null names become empty. An empty section or prefix makes LoadHistory and SaveHistory return
    // false and leaves the history as it was.
    m_section = section ? section : "";
    m_keyPrefix = keyPrefix ? keyPrefix : "";
    m_fileName = fileName ? fileName : "";
    LoadHistory();
    // A second Load starts afresh rather than appending the word list again.
    m_groupNames.clear();
    m_fixed.clear();
    bool loaded = false;
    // Only the first folder holding the file is read. If that file yields no slot, later folders
    // are not tried and the defaults are used.
    if (!m_fileName.IsEmpty())
        for (const CString& folder : folders) {
            if (folder.IsEmpty())
                continue;
            CString path = folder;
            // The path is non-empty here, so the last character can be read.
            if (path[path.GetLength() - 1] != '/')
                path += "/";
            path += m_fileName;
            if (!FileExists(path))
                continue;
            loaded = LoadFix(path);
            break;
        }
    if (!loaded)
        ResetFix(kind);
    return true;
}

bool CCommentManager::LoadHistory() {
    if (m_section.IsEmpty() || m_keyPrefix.IsEmpty())
        return false;
    m_history.clear();
    // Keys run from prefix01 to prefix20. Empty values are skipped, so gaps in the profile close
    // up while the order is kept.
    for (int i = 1; i <= kMaxEntries; ++i) {
        CString key;
        key.Format("%s%02d", m_keyPrefix.GetString(), i);
        const CString v = GetProfileString(m_section, key, "");
        if (!v.IsEmpty())
            m_history.push_back(v);
    }
    return true;
}

bool CCommentManager::SaveHistory() {
    if (m_section.IsEmpty() || m_keyPrefix.IsEmpty())
        return false;
    CString key;
    // All twenty keys are blanked first, so entries dropped from the list cannot survive from an
    // earlier save. The non-empty texts are then renumbered from 01 without gaps, stopping at
    // twenty.
    for (int i = 1; i <= kMaxEntries; ++i) {
        key.Format("%s%02d", m_keyPrefix.GetString(), i);
        WriteProfileString(m_section, key, "");
    }
    int n = 0;
    for (const CString& v : m_history) {
        if (v.IsEmpty())
            continue;
        key.Format("%s%02d", m_keyPrefix.GetString(), ++n);
        WriteProfileString(m_section, key, v);
        if (n == kMaxEntries)
            break;
    }
    return true;
}

// An identical text already in the list moves to the front rather than appearing twice. With 20
// entries and a new text, the insert makes 21 and the oldest is popped.
void CCommentManager::AddHistory(const CString& text) {
    auto it = std::find(m_history.begin(), m_history.end(), text);
    if (it != m_history.end())
        m_history.erase(it);
    m_history.insert(m_history.begin(), text);
    if (m_history.size() > static_cast<size_t>(kMaxEntries))
        m_history.pop_back();
}

bool CCommentManager::LoadFix(const CString& path) {
    std::ifstream in(path.GetString(), std::ios::binary);
    if (!in)
        return false;
    std::string line;
    int group = -1;    // the current group, -1 before the first
    int inGroup = 0;   // entries of the current group
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // A header's name is listed before the limit check, so the 17th header's name is kept even
        // though reading stops there. When the next group opens, the current group is padded with
        // blanks to 20 so slot 20 x group + index stays valid: a group of 3 entries gets 17
        // blanks. The last group is never padded.
        if (line[0] == ';') {
            m_groupNames.push_back(CString(line.c_str() + 1));
            if (group + 1 >= kMaxGroups)
                break;
            if (group >= 0)
                for (; inGroup < kMaxEntries; ++inGroup) m_fixed.push_back(CString());
            ++group;
            inGroup = 0;
            continue;
        }
        // Entries before any header open an unnamed group 0, so each group still has one name.
        if (group < 0) {
            m_groupNames.push_back(CString());
            group = 0;
            inGroup = 0;
        }
        // Entries past the twentieth of a group are dropped.
        if (inGroup < kMaxEntries) {
            m_fixed.push_back(CString(line.c_str()));
            ++inGroup;
        }
    }
    // A file with only headers or empty lines counts as not loaded, and Load then replaces its
    // group names with the defaults.
    return !m_fixed.empty();
}

// Both lists are cleared first, so the defaults never append to a partly read file.
void CCommentManager::ResetFix(int kind) {
    m_groupNames.clear();
    m_fixed.clear();
    if (kind == kUnit)
        SetDefaultUnits();
    else
        SetDefaultComments();
}

void CCommentManager::SetDefaultComments() {
    for (UINT i = 0; i < kMaxEntries; ++i) m_fixed.push_back(LoadStringResource(kIdsDefaultComments + i));
}

void CCommentManager::SetDefaultUnits() {
    for (UINT i = 0; i < kMaxEntries; ++i) m_fixed.push_back(LoadStringResource(kIdsDefaultUnits + i));
}
