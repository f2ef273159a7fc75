#pragma once
// CCommentManager: the recent texts and the fixed word list of one kind of field of the
// Channel settings dialog (comments or units). The recent list lives in the profile section
// "History" under the key prefix with "01".."20" (01 newest); the fixed list comes from a
// word-list file ("Comment.txt", "Unit.txt"), or from the built-in defaults when there is no
// usable file. Texts are bytes (single-byte or Shift-JIS) and compared exactly.
//
// Word-list file: lines end in LF or CR LF; empty lines are skipped; a line beginning with
// ';' opens a group named by the rest of it; any other line is an entry of the current group
// (an unnamed group is opened for entries before the first header). A group keeps at most 20
// entries; every group but the last is padded to 20 slots, so slot 20 x group + index is an
// entry; reading stops at the header of a 17th group (its name is still listed).
#include <vector>

#include "platform/base/CString.h"

class CCommentManager {
public:
    enum : int { kComment = 0, kUnit = 1, kMaxEntries = 20, kMaxGroups = 16 };

    // Stores the names, loads the recent list and the word list (folders are tried in
    // order, the first that has the file wins); the defaults of the kind when no file gives
    // a slot. True.
    bool Load(int kind, const char* section, const char* keyPrefix, const std::vector<CString>& folders,
              const char* fileName);
    bool LoadHistory();
    bool SaveHistory();
    bool Save() { return SaveHistory(); }
    void AddHistory(const CString& text);
    // Reads one word-list file (appending); true when the fixed list then holds a slot.
    bool LoadFix(const CString& path);
    void ResetFix(int kind);
    void SetDefaultComments();
    void SetDefaultUnits();
    void ClearHistory() { m_history.clear(); }

    std::vector<CString>& History() { return m_history; }
    std::vector<CString>& GroupNames() { return m_groupNames; }
    std::vector<CString>& Fixed() { return m_fixed; }

    // The folder where the user's configuration (the profile) lives, ending in '/'.
    static CString GetUserConfigDirectory();

private:
    std::vector<CString> m_history;
    std::vector<CString> m_groupNames;
    std::vector<CString> m_fixed;
    CString m_section, m_keyPrefix, m_fileName;
};
