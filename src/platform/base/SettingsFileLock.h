#pragma once
// CSettingsFileLock: the lock that QSettings takes on a settings file while it writes it, so
// that the profile store and every program that writes the file through QSettings wait for
// one another. It is QSettings' own: the file "<settings file>.lock" made by QLockFile, whose
// rules say when a lock left behind is stale: its process is gone (on this host), or its file
// was not touched for 30 seconds. A holder that keeps touching it never goes stale. A lock file
// that holds nothing 5 seconds after it was made is stale too: its maker was killed between
// making it and writing who it is, which QLockFile does at once (it would wait its 30 s).
//
// Take waits for the lock at most its bound, whoever holds it meanwhile: other writers taking
// turns, a program that hangs while it holds the lock, one that keeps its lock fresh, a lock
// left on another host of a shared home folder. The lock goes with the object. One thread at
// a time.
#include <chrono>
#include <memory>

#include "platform/base/CString.h"

class QLockFile;

class CSettingsFileLock {
public:
    explicit CSettingsFileLock(const CString& settingsPath);
    ~CSettingsFileLock();
    CSettingsFileLock(const CSettingsFileLock&) = delete;
    CSettingsFileLock& operator=(const CSettingsFileLock&) = delete;

    // Takes the lock, waiting no longer than `bound`. Empty when it is held; else the sentence
    // that tells the user why the settings file cannot be written, naming it.
    CString Take(std::chrono::milliseconds bound);
    // After a Take that failed: true where others held the lock for the whole bound, false
    // where no lock could be made.
    bool HeldByAnother() const { return m_heldByAnother; }

private:
    CString m_path;
    bool m_heldByAnother = false;
    std::unique_ptr<QLockFile> m_lock;
};
