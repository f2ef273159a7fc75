#pragma once
// CSettingsFileLock: the lock that QSettings takes on a settings file while it writes it, so
// that the profile store and every program that writes the file through QSettings wait for
// one another. It is QSettings' own: the file "<settings file>.lock" made by QLockFile, whose
// rules say when a lock left behind is stale (its process gone, or older than 30 seconds).
//
// Take waits while the lock changes hands (other writers at work, however many) and gives up
// once one holder has kept it for the whole bound: a program that hangs while it holds the
// lock, or a lock left on another host of a shared home folder, which QLockFile takes as
// stale only after its 30 seconds. The lock goes with the object. One thread at a time.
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

    // Takes the lock, waiting as said above. Empty when it is held; else the sentence that
    // tells the user why the settings file cannot be written, naming it.
    CString Take(std::chrono::milliseconds bound);
    // After a Take that failed: true where another holder kept the lock for the whole bound,
    // false where no lock could be made.
    bool HeldByAnother() const { return m_heldByAnother; }

private:
    CString m_path;
    bool m_heldByAnother = false;
    std::unique_ptr<QLockFile> m_lock;
};
