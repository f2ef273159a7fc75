#pragma once
// An in-memory profile store that also keeps every write in order, so a test can say what
// was written, and that nothing was.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Profile.h"

class CRecordingProfileStore : public CProfileStore {
public:
    // "Section/Key" -> value text (integers as decimal text).
    std::map<std::string, std::string> values;
    std::vector<std::string> writes; // "Section/Key=value"

    static std::string Name(const char* s, const char* k) { return std::string(s) + "/" + k; }
    bool ReadInt(const char* s, const char* k, int& v) const override {
        auto it = values.find(Name(s, k));
        if (it == values.end())
            return false;
        try {
            size_t used = 0;
            v = std::stoi(it->second, &used);
            return used == it->second.size();
        } catch (...) {
            return false;
        }
    }
    bool ReadString(const char* s, const char* k, CString& v) const override {
        auto it = values.find(Name(s, k));
        if (it == values.end())
            return false;
        v = it->second.c_str();
        return true;
    }
    bool ReadBinary(const char*, const char*, std::vector<BYTE>&) const override { return false; }
    bool WriteInt(const char* s, const char* k, int v) override {
        return WriteString(s, k, std::to_string(v).c_str());
    }
    bool WriteString(const char* s, const char* k, const char* v) override {
        values[Name(s, k)] = v;
        writes.push_back(Name(s, k) + "=" + v);
        return true;
    }
    bool WriteBinary(const char*, const char*, const void*, UINT) override { return true; }
    bool Remove(const char* s, const char* k) override {
        values.erase(Name(s, k));
        return true;
    }
};

// Installs a recording store for the scope and puts a fresh in-memory store back after.
class ScopedRecordingProfile {
public:
    ScopedRecordingProfile() {
        auto store = std::make_unique<CRecordingProfileStore>();
        m_store = store.get();
        SetProfileStore(std::move(store));
    }
    ~ScopedRecordingProfile() { SetProfileStore(nullptr); }
    CRecordingProfileStore& operator*() { return *m_store; }
    CRecordingProfileStore* operator->() { return m_store; }

private:
    CRecordingProfileStore* m_store;
};
