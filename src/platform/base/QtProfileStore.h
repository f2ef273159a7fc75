#pragma once
// The program's profile store on QSettings: organisation "Tavro Corporation", application
// "5849 Lumetra English", in the user's native settings location. Texts that are valid
// UTF-8 are kept as text; other bytes (Shift-JIS comments) as byte arrays, so every value
// reads back byte for byte.
#include <memory>

#include "platform/base/Profile.h"

class QSettings;

class CQtProfileStore : public CProfileStore {
public:
    static constexpr const char* kOrganisation = "Tavro Corporation";
    static constexpr const char* kApplication = "5849 Lumetra English";

    // The user's settings of the program.
    CQtProfileStore();
    // A settings file of the given path (INI format): for tools and tests.
    explicit CQtProfileStore(const char* iniPath);
    ~CQtProfileStore() override;

    bool ReadInt(const char* section, const char* key, int& value) const override;
    bool ReadString(const char* section, const char* key, CString& value) const override;
    bool ReadBinary(const char* section, const char* key, std::vector<BYTE>& value) const override;
    bool WriteInt(const char* section, const char* key, int value) override;
    bool WriteString(const char* section, const char* key, const char* value) override;
    bool WriteBinary(const char* section, const char* key, const void* data, UINT size) override;
    bool Remove(const char* section, const char* key) override;
    void Sync() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
