/*
 * Keeps the list of class records registered by the macros, for lookup by name. Answers derivation
 * queries by following base pointers from a record up to null.
 */
#include "platform/base/Object.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {
std::mutex& RegistryMutex() {
    // Function-local statics are built on first use, so a class registering from another file's
    // static initialiser always finds them ready.
    static std::mutex m;
    return m;
}
std::vector<const CRuntimeClass*>& Registry() {
    static std::vector<const CRuntimeClass*> classes;
    return classes;
}
} // namespace

// This record is never passed to Register, so FromName("CObject") returns null.
const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

bool CObject::IsKindOf(const CRuntimeClass* rc) const { return GetRuntimeClass()->IsDerivedFrom(rc); }

void CObject::Serialize(CArchive&) {}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* rc = this; rc; rc = rc->m_pBaseClass)
        if (rc == base)
            return true;
    return false;
}

// Always true: the value only initialises the macros' static flag.
bool CRuntimeClass::Register(const CRuntimeClass* rc) {
    std::lock_guard lock(RegistryMutex());
    Registry().push_back(rc);
    return true;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className) {
    if (!className)
        return nullptr;
    std::lock_guard lock(RegistryMutex());
    // Finds any class made with the IMPLEMENT_ macros, including ones without a creator, whose
    // CreateObject gives null. If two share a name, the first registered wins.
    for (const CRuntimeClass* rc : Registry())
        if (std::strcmp(rc->m_lpszClassName, className) == 0)
            return rc;
    return nullptr;
}
