/*
 * Profile settings go through one replaceable store, which starts as an in-memory one. Reads fall
 * back across types: an integer can be read from a string entry, and a string from an integer
 * entry. A read that ends on the caller's default reports it to the store through TookDefault.
 * CMemoryProfileStore keeps typed values in nested maps under its own mutex.
 */
#include "platform/base/Profile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace {

// Guards only the choice of store; each store locks its own data.
std::mutex g_storeMutex;
// Never destroyed: static objects write settings as they end.
std::unique_ptr<CProfileStore>& Store() {
    static std::unique_ptr<CProfileStore>& store =
        *new std::unique_ptr<CProfileStore>(std::make_unique<CMemoryProfileStore>());
    return store;
}

// A decimal integer with nothing else but blanks around it.
bool TextToInt(const char* text, int& value) {
    if (!text)
        return false;
    // strtol sets errno only on failure, so it is cleared first to make ERANGE mean this call.
    // Leading blanks are skipped by strtol itself.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // Values up to UINT_MAX pass and keep their bit pattern: "4294967295" is stored as -1, which
    // GetProfileInt hands back as 4294967295.
    if (end == text || errno == ERANGE || v < INT_MIN || v > UINT_MAX)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Only trailing blanks or tabs may follow the digits: " 42 " reads as 42, "42x" fails.
    if (*end)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

std::unique_ptr<CProfileStore> SetProfileStore(std::unique_ptr<CProfileStore> store) {
    std::lock_guard lock(g_storeMutex);
    // Passing null installs a fresh empty memory store, so the profile never lacks a store; the
    // caller receives the one replaced.
    if (!store)
        store = std::make_unique<CMemoryProfileStore>();
    std::swap(Store(), store);
    return store;
}

CProfileStore& GetProfileStore() {
    std::lock_guard lock(g_storeMutex);
    return *Store();
}

UINT GetProfileInt(const char* section, const char* key, int defaultValue) {
    int v = defaultValue;
    // The default is reported as decimal text, the same form a string entry would hold.
    if (!ReadProfileInt(section, key, v))
        GetProfileStore().TookDefault(section, key, CString::Formatted("%d", defaultValue));
    // A negative int comes back as a large UINT: a default of -1 returns 4294967295.
    return static_cast<UINT>(v);
}

bool ReadProfileInt(const char* section, const char* key, int& value) {
    int v = 0;
    CString text;
    // An int entry is tried first, then a string entry parsed as decimal. On failure, value is
    // left untouched.
    if (!GetProfileStore().ReadInt(section, key, v) &&
        !(GetProfileStore().ReadString(section, key, text) && TextToInt(text, v)))
        return false;
    value = v;
    return true;
}

CString GetProfileString(const char* section, const char* key, const char* defaultValue) {
    CString v;
    if (GetProfileStore().ReadString(section, key, v))
        return v;
    int i = 0;
    // An int entry answers as text: 7 gives "7".
    if (GetProfileStore().ReadInt(section, key, i))
        return CString::Formatted("%d", i);
    GetProfileStore().TookDefault(section, key, defaultValue);
    return CString(defaultValue);
}

bool GetProfileBinary(const char* section, const char* key, std::vector<BYTE>& data) {
    // Cleared first, so a failed read leaves the vector empty, not holding stale bytes.
    data.clear();
    return GetProfileStore().ReadBinary(section, key, data);
}

bool WriteProfileInt(const char* section, const char* key, int value) {
    return GetProfileStore().WriteInt(section, key, value);
}

bool WriteProfileString(const char* section, const char* key, const char* value) {
    // A null key removes the whole section and a null value removes one key, as the profile API
    // uses them.
    if (!key)
        return GetProfileStore().Remove(section, nullptr);
    if (!value)
        return GetProfileStore().Remove(section, key);
    return GetProfileStore().WriteString(section, key, value);
}

bool WriteProfileBinary(const char* section, const char* key, const void* data, UINT size) {
    // Null data writes an entry of size 0 rather than reading from a null pointer.
    return GetProfileStore().WriteBinary(section, key, data, data ? size : 0);
}

// --- CMemoryProfileStore ---

struct CMemoryProfileStore::Impl {
    using Value = std::variant<int, std::string, std::vector<BYTE>>;
    // One lock for all sections; every public method takes it before touching the maps.
    mutable std::mutex mutex;
    std::map<std::string, std::map<std::string, Value>> sections;

    // A null section or key is looked up as "", the same name Put stores it under.
    const Value* Find(const char* section, const char* key) const {
        auto s = sections.find(section ? section : "");
        if (s == sections.end())
            return nullptr;
        auto k = s->second.find(key ? key : "");
        return k == s->second.end() ? nullptr : &k->second;
    }
    void Put(const char* section, const char* key, Value v) {
        // Overwrites any earlier value, whatever its type: a string written over an int makes
        // later ReadInt calls fail.
        sections[section ? section : ""][key ? key : ""] = std::move(v);
    }
};

CMemoryProfileStore::CMemoryProfileStore() : m_impl(std::make_unique<Impl>()) {}
CMemoryProfileStore::~CMemoryProfileStore() = default;

bool CMemoryProfileStore::ReadInt(const char* section, const char* key, int& value) const {
    std::lock_guard lock(m_impl->mutex);
    const auto* v = m_impl->Find(section, key);
    // A value of another type counts as missing, which lets the free functions fall back to the
    // other type.
    if (!v || !std::holds_alternative<int>(*v))
        return false;
    value = std::get<int>(*v);
    return true;
}

bool CMemoryProfileStore::ReadString(const char* section, const char* key, CString& value) const {
    std::lock_guard lock(m_impl->mutex);
    const auto* v = m_impl->Find(section, key);
    if (!v || !std::holds_alternative<std::string>(*v))
        return false;
    value = CString(std::get<std::string>(*v));
    return true;
}

bool CMemoryProfileStore::ReadBinary(const char* section, const char* key, std::vector<BYTE>& value) const {
    std::lock_guard lock(m_impl->mutex);
    const auto* v = m_impl->Find(section, key);
    if (!v || !std::holds_alternative<std::vector<BYTE>>(*v))
        return false;
    value = std::get<std::vector<BYTE>>(*v);
    return true;
}

bool CMemoryProfileStore::WriteInt(const char* section, const char* key, int value) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->Put(section, key, value);
    return true;
}

bool CMemoryProfileStore::WriteString(const char* section, const char* key, const char* value) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->Put(section, key, std::string(value ? value : ""));
    return true;
}

bool CMemoryProfileStore::WriteBinary(const char* section, const char* key, const void* data, UINT size) {
    std::lock_guard lock(m_impl->mutex);
    const auto* p = static_cast<const BYTE*>(data);
    m_impl->Put(section, key, std::vector<BYTE>(p, p + (p ? size : 0)));
    return true;
}

bool CMemoryProfileStore::Remove(const char* section, const char* key) {
    std::lock_guard lock(m_impl->mutex);
    auto s = m_impl->sections.find(section ? section : "");
    // Removing from a missing section still succeeds, as does removing a missing key.
    if (s == m_impl->sections.end())
        return true;
    if (!key)
        m_impl->sections.erase(s);
    else
        s->second.erase(key);
    return true;
}
