#pragma once
// The profile store: the per-user settings of the program, as sections of keys holding
// integers, texts (bytes, as CString keeps them) or binary values. The program installs
// the QSettings-backed store (QtProfileStore.h) at start-up; until then, and in tests, an
// in-memory store answers, so nothing touches the user's real settings by accident.
// The functions below may be called from any thread; stores lock internally.
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CProfileStore {
public:
    virtual ~CProfileStore() = default;
    // False when the key is absent or does not hold a value of the kind asked for.
    virtual bool ReadInt(const char* section, const char* key, int& value) const = 0;
    virtual bool ReadString(const char* section, const char* key, CString& value) const = 0;
    virtual bool ReadBinary(const char* section, const char* key, std::vector<BYTE>& value) const = 0;
    virtual bool WriteInt(const char* section, const char* key, int value) = 0;
    virtual bool WriteString(const char* section, const char* key, const char* value) = 0;
    virtual bool WriteBinary(const char* section, const char* key, const void* data, UINT size) = 0;
    // Deletes one key, or the whole section when key is null.
    virtual bool Remove(const char* section, const char* key) = 0;
    // The run took `value` as the default of a key that the store has no value for.
    virtual void TookDefault(const char* /*section*/, const char* /*key*/,
                             const char* /*value*/) const {}
    // While the run's end writes its settings again (true), a store shared with other
    // programs writes only what the run changed (see CQtProfileStore); false where the end
    // was called off and the run goes on.
    virtual void SetRunEnding(bool /*ending*/) {}
    // Writes pending changes to permanent storage. False when that failed; a store that
    // tells the user of its failures has told this one (see CQtProfileStore).
    virtual bool Sync() { return true; }
    // The last write of the run: as Sync, for a store that tells of failures also where it
    // told one before.
    virtual bool SyncAtExit() { return Sync(); }
};

// Installs a store (null: a fresh in-memory store) and returns the previous one.
std::unique_ptr<CProfileStore> SetProfileStore(std::unique_ptr<CProfileStore> store);
CProfileStore& GetProfileStore();

// The stored integer (a text holding a decimal integer also counts), else the default.
UINT GetProfileInt(const char* section, const char* key, int defaultValue);
// The same reading, for callers that must tell a stored value from an absent one: false
// (value untouched) when the key holds neither an integer nor a decimal text.
bool ReadProfileInt(const char* section, const char* key, int& value);
// The stored text, else the default.
CString GetProfileString(const char* section, const char* key, const char* defaultValue = nullptr);
// False when the key holds no binary value; `data` is then emptied.
bool GetProfileBinary(const char* section, const char* key, std::vector<BYTE>& data);
bool WriteProfileInt(const char* section, const char* key, int value);
// A null value deletes the key; a null key and value delete the section.
bool WriteProfileString(const char* section, const char* key, const char* value);
bool WriteProfileBinary(const char* section, const char* key, const void* data, UINT size);

// The in-memory store: a plain map, for tests and for runs that must not persist.
class CMemoryProfileStore : public CProfileStore {
public:
    CMemoryProfileStore();
    ~CMemoryProfileStore() override;
    bool ReadInt(const char* section, const char* key, int& value) const override;
    bool ReadString(const char* section, const char* key, CString& value) const override;
    bool ReadBinary(const char* section, const char* key, std::vector<BYTE>& value) const override;
    bool WriteInt(const char* section, const char* key, int value) override;
    bool WriteString(const char* section, const char* key, const char* value) override;
    bool WriteBinary(const char* section, const char* key, const void* data, UINT size) override;
    bool Remove(const char* section, const char* key) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
