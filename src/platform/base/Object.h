#pragma once
// CObject and its run-time class records: what the documents, views and serialisable
// records use of them (IsKindOf, dynamic creation by class record or by name, and
// serialisation through CArchive with a schema number). Classes join with the macros
// below; class records are built at static initialisation and never change after.
#include "platform/base/Types.h"

class CArchive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF for classes that are not serialisable
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new object of the class, or null when the class cannot be created dynamically.
    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    // The record of a class that declared dynamic creation, by name; null when none.
    static const CRuntimeClass* FromName(const char* className);
    // Called by the IMPLEMENT_ macros.
    static bool Register(const CRuntimeClass* rc);
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* rc) const;
    bool IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
    virtual void Serialize(CArchive& ar);

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static const CRuntimeClass class##class_name;                                                  \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define LM_IMPLEMENT_RUNTIMECLASS(class_name, base_name, schema, create)                           \
    const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), schema, \
                                                         create, RUNTIME_CLASS(base_name)};        \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); } \
    [[maybe_unused]] static const bool lm_registered_##class_name =        \
        CRuntimeClass::Register(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_name)                                                   \
    LM_IMPLEMENT_RUNTIMECLASS(class_name, base_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_name)                                                 \
    CObject* class_name::CreateObject() { return new class_name; }                                 \
    LM_IMPLEMENT_RUNTIMECLASS(class_name, base_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_name, schema)                                            \
    CObject* class_name::CreateObject() { return new class_name; }                                 \
    LM_IMPLEMENT_RUNTIMECLASS(class_name, base_name, schema, class_name::CreateObject)
