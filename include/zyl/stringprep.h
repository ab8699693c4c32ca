/*
 * zyl: StringPrep (RFC 3454): preparing strings with a profile.
 *
 * A profile is a data item of type "spp" that says, for every code point,
 * whether it is unassigned, mapped (to a sequence, or deleted) or prohibited,
 * and whether prepared text is normalized to NFKC and checked with the bidi
 * rule of RFC 3454 section 6. usprep_open loads a profile once per process
 * and counts its users; usprep_prepare maps, normalizes and checks a UTF-16
 * string with it.
 *
 * The package holds "uidna" (RFC 3491 nameprep, used by IDNA) and the other
 * RFC profiles listed in the README (SASLprep, XMPP, LDAP, iSCSI, NFS
 * version 4, trace). Their tables are those of Unicode 3.2; the bidi rule
 * uses the library's Unicode 5.1 bidi classes.
 */
#ifndef ZYL_STRINGPREP_H
#define ZYL_STRINGPREP_H

#include "zyl/parse_error.h"
#include "zyl/platform.h"
#include "zyl/status.h"

#define usprep_open usprep_open_4_1
#define usprep_close usprep_close_4_1
#define usprep_prepare usprep_prepare_4_1

/* A loaded profile, shared by every user; opaque. */
typedef struct UStringPrepProfile UStringPrepProfile;

/* Options of usprep_prepare. */
#define USPREP_DEFAULT 0x0000
#define USPREP_ALLOW_UNASSIGNED 0x0001 /* unassigned code points pass unchanged */

/*
 * Opens the profile named fileName (an item of type "spp") from path, as
 * udata_openChoice finds it: null for the library's own package, else a
 * package name or file. The first open loads and validates the item; later
 * opens return the same object and count one more user. Returns null with
 * the loading status (U_FILE_ACCESS_ERROR, U_INVALID_FORMAT_ERROR when the
 * item is malformed or needs newer normalization data,
 * U_MEMORY_ALLOCATION_ERROR).
 */
U_CAPI UStringPrepProfile *U_EXPORT2 usprep_open(const char *path, const char *fileName,
                                                 UErrorCode *status);

/* Counts one user less. The profile stays loaded until u_cleanup. Null is ignored. */
U_CAPI void U_EXPORT2 usprep_close(UStringPrepProfile *profile);

/*
 * Prepares src (srcLength units, or -1 for NUL-terminated) with the profile:
 * mapping and deletion, NFKC (Unicode 3.2) when the profile asks for it, then
 * the prohibited check and, when the profile asks for it, the bidi rule.
 * Returns the length of the result, terminated as u_terminateUChars does.
 * Failures: U_STRINGPREP_UNASSIGNED_ERROR (without USPREP_ALLOW_UNASSIGNED),
 * U_STRINGPREP_PROHIBITED_ERROR, U_STRINGPREP_CHECK_BIDI_ERROR, each with
 * parseError (when not null) at the offending code point: in src for
 * unassigned code points, in the mapped and normalized text otherwise;
 * U_ILLEGAL_ARGUMENT_ERROR for a null profile or src, srcLength < -1, a
 * negative capacity or a null dest with a positive capacity;
 * U_BUFFER_OVERFLOW_ERROR when the result does not fit (the return value is
 * then the length needed).
 */
U_CAPI int32_t U_EXPORT2 usprep_prepare(const UStringPrepProfile *profile, const UChar *src,
                                        int32_t srcLength, UChar *dest, int32_t destCapacity,
                                        int32_t options, UParseError *parseError,
                                        UErrorCode *status);

#endif /* ZYL_STRINGPREP_H */
