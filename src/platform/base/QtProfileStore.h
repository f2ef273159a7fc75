#pragma once
// The program's profile store: the settings file that QSettings keeps for organisation
// "Tavro Corporation" and application "5849 Lumetra English" in the user's settings location
// (on Linux "$XDG_CONFIG_HOME/Tavro Corporation/5849 Lumetra English.conf"). Texts that are
// valid UTF-8 are kept as text; other bytes (Shift-JIS comments) as byte arrays, so every
// value reads back byte for byte.
//
// The file's text is QSettings' own, read and written by QSettings alone, but never through a
// QSettings on the file itself: QSettings keeps what it parsed of a file for the whole
// process, and may answer with that after another program changed the file. Each read and
// write works on a copy of the file's bytes made for that moment (SettingsCopies.h: in the
// user's runtime folder, the shared memory folder, beside the file, or in the temporary
// folder, whichever takes it first; no one of them is needed), with a QSettings of its own;
// the bytes that QSettings wrote there are what the file gets. The store reads the file when
// it is made and at each write. The organisation's and the system's settings files below the
// user's, read once through QSettings, answer for keys that the user's file lacks, also for a
// key this store removed; they are never written.
//
// Other programs may share the file: another run of this one (another session of the user,
// another machine with the same home folder), a tool writing it through QSettings, the user in
// an editor. So each write takes the lock that QSettings takes (SettingsFileLock.h), copies
// the file as it is then, makes this store's own changes since its last write on the copy in
// the order they were made (values set, keys removed), and writes what QSettings made of it
// through the write layer (CReplaceFile): whatever else the file holds stays as it is there,
// and of two changes of one key the later write's stands, as between programs that all write
// through QSettings. During the run every value set is written, also one that the file held
// when the store last read it. At the run's end (SetRunEnding), the program writes all its
// settings again, so there a value equal to the one the run read or last wrote is not
// written, which leaves what others changed meanwhile; a default the run took for a key the
// file lacked is written only where the file still lacks it.
//
// QSettings' word that it wrote is not taken (QSaveFile renames a temporary whose last write
// failed; QSettings keeps the first status it met, such as a format error of a hand-written
// line): the text it made is read back by another QSettings and must hold the file's values
// with the store's changes made on them, worked out by the store itself, before it replaces
// the file. Under the lock, a write also removes what runs killed while writing left beside
// the file (the write layer's temporaries, copies). A write that fails leaves the earlier file
// byte for byte and names its cause, with one exception: a file that can only be written in
// place (one with further hard links, or whose owner, attributes or mount a new file could
// not take), which a failure midway (a full disk) leaves cut short, as its message then says.
// Where the lock cannot be made (a folder where the user may not create files, where QSettings
// could not write either) or is held for the whole bound (10 s), the write fails and nothing is
// written.
//
// A store that could not read the file when it was made says so once, and until a write
// reads the file, the values it sets are written only where the file lacks them: none of the
// defaults it answered with goes over settings it could not read.
//
// A change is written from the event loop soon after it, as QSettings wrote it. Such a write
// waits for the lock only a moment: where another holds it, the changes stay and the write is
// tried again a little later, so that a lock that another program keeps never freezes the
// window. Sync and SyncAtExit wait for the lock up to the bound. A failed write is told once
// per store, the first time, through the failure handler (a message box by default); the
// changes stay pending and every later write tries them again. SyncAtExit, the end of the run,
// tells again whenever a change of the run is still not written then, also where a failure was
// told before; after such an end the store writes nothing more (it would wait for the same
// lock again), while after one that wrote all, later changes are written as before.
//
// Any thread may read and change values. The file is written by the thread that made the
// store (its event loop) or by the caller of Sync, one write at a time, with no lock of the
// values held, so that reads and changes go on meanwhile; a change made during a write is
// written by the next. The failure handler runs in the writing thread, with no lock of the
// store held.
#include <chrono>
#include <functional>
#include <memory>

#include "platform/base/Profile.h"

class CQtProfileStore : public CProfileStore {
public:
    static constexpr const char* kOrganisation = "Tavro Corporation";
    static constexpr const char* kApplication = "5849 Lumetra English";

    // The user's settings of the program.
    CQtProfileStore();
    // A settings file of the given path: for tools and tests.
    explicit CQtProfileStore(const char* iniPath);
    // Writes what is pending (as Sync), unless SyncAtExit could not.
    ~CQtProfileStore() override;

    bool ReadInt(const char* section, const char* key, int& value) const override;
    bool ReadString(const char* section, const char* key, CString& value) const override;
    bool ReadBinary(const char* section, const char* key, std::vector<BYTE>& value) const override;
    bool WriteInt(const char* section, const char* key, int value) override;
    bool WriteString(const char* section, const char* key, const char* value) override;
    bool WriteBinary(const char* section, const char* key, const void* data, UINT size) override;
    bool Remove(const char* section, const char* key) override;
    void TookDefault(const char* section, const char* key, const char* value) const override;
    void SetRunEnding(bool ending) override;
    // Writes this store's changes since its last write over the file. False when that failed
    // (the earlier file then stays as it was, but for one written in place and cut short).
    bool Sync() override;
    // The last write of the run, as Sync; a failure is told even where one was told before.
    bool SyncAtExit() override;

    // The settings file.
    CString GetFilePath() const;

    // Tells the user that the settings file could not be written: `message` names the file
    // and the cause. Null: AfxMessageBox.
    using FailureHandler = std::function<void(const CString& message)>;
    void SetFailureHandler(FailureHandler handler);
    // How long Sync and SyncAtExit wait for a lock that one holder keeps (10 s): for tests.
    void SetLockWait(std::chrono::milliseconds wait);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
