#pragma once
// The program's profile store: a settings file in INI text, as QSettings keeps it, under
// organisation "Tavro Corporation" and application "5849 Lumetra English" in the user's
// settings location (on Linux "$XDG_CONFIG_HOME/Tavro Corporation/5849 Lumetra English.conf").
// Texts that are valid UTF-8 are kept as text; other bytes (Shift-JIS comments) as byte
// arrays, so every value reads back byte for byte.
//
// QSettings reads the file once, when the store is made (with the organisation's and the
// system's settings files below it, which answer for keys the file lacks and are never
// written). The store then keeps the values and writes the whole file itself (IniText.h)
// through the write layer (CReplaceFile), so a write that fails leaves the earlier file byte
// for byte and names its cause. A change is written from the event loop soon after it, as
// QSettings wrote it, and whatever is still pending by Sync. A failed write is told once per
// store, the first time, through the failure handler (a message box by default): the changes
// stay pending and every later write tries again, but none tells again.
//
// Any thread may read and change values. The file is written by the thread that made the
// store (its event loop) or by the caller of Sync; the failure handler runs there, with no
// lock of the store held.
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
    // Writes what is pending (as Sync).
    ~CQtProfileStore() override;

    bool ReadInt(const char* section, const char* key, int& value) const override;
    bool ReadString(const char* section, const char* key, CString& value) const override;
    bool ReadBinary(const char* section, const char* key, std::vector<BYTE>& value) const override;
    bool WriteInt(const char* section, const char* key, int value) override;
    bool WriteString(const char* section, const char* key, const char* value) override;
    bool WriteBinary(const char* section, const char* key, const void* data, UINT size) override;
    bool Remove(const char* section, const char* key) override;
    // Writes the file when anything changed since it was last written. False when that
    // failed (the earlier file then stays as it was).
    bool Sync() override;

    // The settings file.
    CString GetFilePath() const;

    // Tells the user that the settings file could not be written: `message` names the file
    // and the cause. Called once per store. Null: AfxMessageBox.
    using FailureHandler = std::function<void(const CString& message)>;
    void SetFailureHandler(FailureHandler handler);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
