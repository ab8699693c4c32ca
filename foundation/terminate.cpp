// zyl: destination termination, shared by every preflighting function.
//
// result length <  capacity: NUL after the result, a pending
//                            U_STRING_NOT_TERMINATED_WARNING is cleared;
// result length == capacity: no NUL, U_STRING_NOT_TERMINATED_WARNING;
// result length >  capacity: U_BUFFER_OVERFLOW_ERROR.
// Nothing happens when the status is already a failure or length < 0.
#include "zyl/termination.h"

namespace {

template <typename T>
int32_t terminate(T *dest, int32_t destCapacity, int32_t length, UErrorCode *pErrorCode) {
    if (pErrorCode != nullptr && U_SUCCESS(*pErrorCode)) {
        if (length < 0) {
            // nothing to do: an error length from the caller
        } else if (length < destCapacity) {
            if (dest != nullptr) {
                dest[length] = 0;
            }
            if (*pErrorCode == U_STRING_NOT_TERMINATED_WARNING) {
                *pErrorCode = U_ZERO_ERROR;
            }
        } else if (length == destCapacity) {
            *pErrorCode = U_STRING_NOT_TERMINATED_WARNING;
        } else {
            *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
        }
    }
    return length;
}

}  // namespace

U_CAPI int32_t U_EXPORT2 u_terminateChars(char *dest, int32_t destCapacity, int32_t length,
                                          UErrorCode *pErrorCode) {
    return terminate(dest, destCapacity, length, pErrorCode);
}

U_CAPI int32_t U_EXPORT2 u_terminateUChars(UChar *dest, int32_t destCapacity, int32_t length,
                                           UErrorCode *pErrorCode) {
    return terminate(dest, destCapacity, length, pErrorCode);
}

U_CAPI int32_t U_EXPORT2 u_terminateWChars(wchar_t *dest, int32_t destCapacity, int32_t length,
                                           UErrorCode *pErrorCode) {
    return terminate(dest, destCapacity, length, pErrorCode);
}

U_CAPI int32_t U_EXPORT2 u_terminateUChar32s(UChar32 *dest, int32_t destCapacity, int32_t length,
                                             UErrorCode *pErrorCode) {
    return terminate(dest, destCapacity, length, pErrorCode);
}
