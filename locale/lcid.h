// Windows locale identifiers (LCIDs) and the platform's default locale.
//
// An LCID is a 32-bit number whose low 10 bits are the primary language,
// bits 10..15 the sublanguage and bits 16..19 a sort order (0x10407 is
// German with phonebook collation). uloc_getLCID and uloc_getLocaleForLCID
// (zyl/locale_id.h) are the application's interface; these are the
// conversions behind them, internal to the library family.
#ifndef ZYL_LOCALE_LCID_H
#define ZYL_LOCALE_LCID_H

#include "zyl/platform.h"
#include "zyl/status.h"

#define uprv_convertToPosix uprv_convertToPosix_4_1
#define uprv_convertToLCID uprv_convertToLCID_4_1
#define uprv_getDefaultLocaleID uprv_getDefaultLocaleID_4_1

/* The locale ID of an LCID (a constant string): the exact entry, else the
 * bare language of its primary language; null with U_ILLEGAL_ARGUMENT_ERROR
 * when the primary language is unknown. */
U_CAPI const char *U_EXPORT2 uprv_convertToPosix(uint32_t hostid, UErrorCode *status);

/* The LCID of a locale ID whose language is langID: the entry equal to the
 * ID, else the longest entry that is a prefix of it ending at a '_' or '@'
 * of the ID (with U_USING_FALLBACK_WARNING); 0 with U_ILLEGAL_ARGUMENT_ERROR
 * when none matches; 0 without a status change for a null or 1-character
 * argument. */
U_CAPI uint32_t U_EXPORT2 uprv_convertToLCID(const char *langID, const char *posixID,
                                             UErrorCode *status);

/* The platform's default locale ID, not yet canonicalized: the first
 * non-empty one of the environment variables LC_ALL, LC_MESSAGES and LANG
 * ("de_DE.UTF-8@euro"), or "en_US_POSIX" for none, "C" and "POSIX" (with or
 * without a charset). Call it with the global mutex held: the result lives
 * in a static buffer until the next call. */
U_CAPI const char *U_EXPORT2 uprv_getDefaultLocaleID(void);

#endif
