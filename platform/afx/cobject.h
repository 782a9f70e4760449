/*
 * Lets a program ask an object for its class and make objects from a class record. The DECLARE
 * macros go in the class body and the matching IMPLEMENT macros in one source file, where they
 * define the record and the GetRuntimeClass override; IsKindOf then starts from the record that
 * override returns.
 */
#pragma once

// Run-time class information: every class that declares itself dynamic has one CRuntimeClass
// record naming it and its base, so that IsKindOf can walk the chain; a class declared
// DYNCREATE can also be made from its record.

#include "platform/base/win_types.h"

class CObject;

// IMPLEMENT_RUNTIMECLASS_ fills this by position, so the order of the fields must stay in step
// with it.
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // Null for a class that cannot be made (not DYNCREATE).
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    // A derived class without the macros inherits the override of its nearest base that has them,
    // and so reports that base's record.
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
};

#define RUNTIME_CLASS(className) (&className::class##className)

// Leaves the access at public, so whatever follows it in the class needs its own specifier.
#define DECLARE_DYNAMIC(className)                                                                 \
public:                                                                                            \
    static const CRuntimeClass class##className;                                                   \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(className)                                                               \
    DECLARE_DYNAMIC(className)                                                                     \
    static CObject* CreateObject();

#define IMPLEMENT_RUNTIMECLASS_(className, baseClassName, creator)                                 \
    const CRuntimeClass className::class##className = {                                            \
        #className, static_cast<int>(sizeof(className)), creator, RUNTIME_CLASS(baseClassName)};   \
    const CRuntimeClass* className::GetRuntimeClass() const {                                      \
        return RUNTIME_CLASS(className);                                                           \
    }

// The null creator is what makes CreateObject on the record return null.
#define IMPLEMENT_DYNAMIC(className, baseClassName)                                                \
    IMPLEMENT_RUNTIMECLASS_(className, baseClassName, nullptr)

// The class needs a default constructor. Whoever calls CreateObject owns the new object and can
// delete it through CObject, whose destructor is virtual.
#define IMPLEMENT_DYNCREATE(className, baseClassName)                                              \
    CObject* className::CreateObject() {                                                           \
        return new className;                                                                      \
    }                                                                                              \
    IMPLEMENT_RUNTIMECLASS_(className, baseClassName, className::CreateObject)
