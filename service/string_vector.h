// The service's lists of IDs: vectors owning copies of UnicodeStrings.
#ifndef ZYL_SERVICE_STRING_VECTOR_H
#define ZYL_SERVICE_STRING_VECTOR_H

#include "foundation/vector.h"
#include "zyl/unicode_string.h"

U_NAMESPACE_BEGIN

inline void deleteString(void *obj) {
    delete static_cast<UnicodeString *>(obj);
}

// Appends a copy of s to v (whose deleter is deleteString); false with the
// status set when memory runs out.
inline bool addStringCopy(UVector &v, const UnicodeString &s, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return false;
    }
    UnicodeString *copy = new UnicodeString(s);
    if (copy == nullptr || copy->isBogus()) {
        delete copy;
        status = U_MEMORY_ALLOCATION_ERROR;
        return false;
    }
    v.addElement(copy, status);
    if (U_FAILURE(status)) {
        delete copy;
        return false;
    }
    return true;
}

U_NAMESPACE_END

#endif
