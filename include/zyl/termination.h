/*
 * zyl: the termination rule for destinations.
 *
 * Every function that writes a result into a caller's buffer returns the
 * full result length and then: writes a NUL after a shorter result (and
 * clears a pending U_STRING_NOT_TERMINATED_WARNING); sets
 * U_STRING_NOT_TERMINATED_WARNING when the result exactly fills the buffer;
 * sets U_BUFFER_OVERFLOW_ERROR when it does not fit. These apply the rule
 * (returning length) for each unit type.
 */
#ifndef ZYL_TERMINATION_H
#define ZYL_TERMINATION_H

#include <wchar.h>

#include "zyl/status.h"

#define u_terminateChars u_terminateChars_4_1
#define u_terminateUChars u_terminateUChars_4_1
#define u_terminateWChars u_terminateWChars_4_1
#define u_terminateUChar32s u_terminateUChar32s_4_1

U_CAPI int32_t U_EXPORT2 u_terminateChars(char *dest, int32_t destCapacity, int32_t length,
                                          UErrorCode *pErrorCode);
U_CAPI int32_t U_EXPORT2 u_terminateUChars(UChar *dest, int32_t destCapacity, int32_t length,
                                           UErrorCode *pErrorCode);
U_CAPI int32_t U_EXPORT2 u_terminateWChars(wchar_t *dest, int32_t destCapacity, int32_t length,
                                           UErrorCode *pErrorCode);
U_CAPI int32_t U_EXPORT2 u_terminateUChar32s(UChar32 *dest, int32_t destCapacity, int32_t length,
                                             UErrorCode *pErrorCode);

#endif /* ZYL_TERMINATION_H */
