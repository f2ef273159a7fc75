#pragma once
// Copies of the settings file's bytes, for the QSettings that the profile store reads and
// writes them with (QtProfileStore.h). QSettings keeps what it parsed of a file for the whole
// process, so every copy gets a name never used before in the process.
//
// A copy is made in the first of these places that takes it:
//  - the user's runtime folder (RuntimeFolder.h): in memory on most systems, so a copy costs
//    no disk write;
//  - the shared memory folder (/dev/shm), for a run without a runtime folder (root, a
//    session without a login manager): in memory too; used only where its sticky bit keeps
//    others from renaming or removing this user's files in it, or where it is this user's own;
//  - beside the settings file, where the file's own rights and room decide; only by a holder
//    of the file's lock;
//  - the temporary folder, where its path is absolute.
// None of them is needed: where one is missing, full or read-only, the next serves.
//
// A copy goes with the object that made it, with what QSettings made beside it (its lock, its
// temporary). A run killed meanwhile leaves them behind: every copy beside the file that a
// holder of its lock finds is such a leftover (as is a temporary of the write layer's for the
// file), and so is a copy in the runtime, shared memory or temporary folder whose process is
// gone;
// RemoveLeftovers removes them.
#include <vector>

#include <QByteArray>
#include <QString>

#include "platform/base/CString.h"

class CSettingsCopies {
public:
    enum class Place { kRuntime, kMemory, kBeside, kTemporary };

    explicit CSettingsCopies(const CString& settingsPath);
    // The shared memory folder of every later object of the process; empty for none.
    // "/dev/shm" unless set.
    static void SetMemoryFolder(const CString& folder);
    // Removes every copy it made.
    ~CSettingsCopies() { RemoveMade(); }
    CSettingsCopies(const CSettingsCopies&) = delete;
    CSettingsCopies& operator=(const CSettingsCopies&) = delete;

    // The places there are, in the order they are tried.
    std::vector<Place> Places() const;
    // The folder of a place.
    const CString& Folder(Place place) const;

    // A new copy holding `bytes`; empty, with the failure's sentence, where none could be made.
    // A failure beside the file names the settings file: its folder's room and rights are the
    // file's.
    QString Make(Place place, const QByteArray& bytes, CString& failure);
    // The copy under a new name of its own, so that a new QSettings reads it afresh; empty,
    // with the failure's sentence, where it could not be renamed.
    QString Rename(Place place, const QString& copy, CString& failure);
    // Why `size` bytes could not be written at the place now (the sentence of the system's
    // refusal, naming the settings file where the place is beside it); empty where they can.
    CString WhyNotWritten(Place place, qint64 size);

    // Removes every copy made so far: their room is the file's, where they lie beside it.
    void RemoveMade();
    // Removes the leftovers of killed runs at the place; beside the file only under its lock.
    void RemoveLeftovers(Place place) const;

private:
    CString NewName(Place place) const;
    // The name a failure at the place gives.
    CString Shown(Place place, const CString& copy) const;

    CString m_path;
    CString m_name;
    CString m_folders[4];
    std::vector<CString> m_made;
};

// The bytes of the settings file (or a copy) as they are now; empty when they were read, else
// the failure's sentence. A file that is not there reads as no bytes (`exists` false); anything
// but a regular file (a folder, a pipe) is refused unread.
CString ReadSettingsFile(const CString& path, QByteArray& bytes, bool& exists);
