// The scripts of a locale, for uscript_getCode: answered by the locale
// module, which reads them from the locale data ("LocaleScript"). Not
// installed.
#ifndef ZYL_PROPS_LOCALE_SCRIPTS_H
#define ZYL_PROPS_LOCALE_SCRIPTS_H

#include "zyl/script.h"
#include "zyl/status.h"

#define uprv_getLocaleScriptCodes uprv_getLocaleScriptCodes_4_1

/* Appends the codes of the locale's scripts to fillIn while fewer than
 * capacity are stored and returns how many it stored; U_BUFFER_OVERFLOW_ERROR
 * when one more did not fit. 0 without an error when the locale has no data
 * of its own (a bundle found only through the default locale or root) or
 * none of that item. */
U_CAPI int32_t U_EXPORT2 uprv_getLocaleScriptCodes(const char *locale, UScriptCode *fillIn,
                                                   int32_t capacity, UErrorCode *status);

#endif
