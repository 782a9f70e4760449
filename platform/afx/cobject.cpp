/*
 * Answers class questions by walking the chain of base records, which ends at CObject's own record
 * with its null base.
 */
#include "platform/afx/cobject.h"

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), nullptr,
                                             nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

// Records are compared by address. A class counts as derived from itself, and a null base gives
// FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* current = this; current; current = current->m_pBaseClass) {
        if (current == base) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}
