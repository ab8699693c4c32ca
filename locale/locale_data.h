// The lookup of locale data behind the display names and the orientation.
#ifndef ZYL_LOCALE_LOCALE_DATA_H
#define ZYL_LOCALE_LOCALE_DATA_H

#include "zyl/platform.h"
#include "zyl/status.h"

U_NAMESPACE_BEGIN
namespace locdata {

// The string at tableKey [/subTableKey] /itemKey in the bundle of locale
// (in the package path; null is our own), each level looked up with
// fallback through the locale's parents to root. A deprecated language or
// country code missing from "Languages" or "Countries" is looked up again
// under its current code (YU as RS). A table without the item may name, in
// its string "Fallback", another locale whose data is tried next. The
// bundle's fallback warning is reported in status; a missing item is
// U_MISSING_RESOURCE_ERROR, a "Fallback" chain that returns to a locale it
// came from U_INTERNAL_PROGRAM_ERROR. The string lives as long as the
// loaded bundle (until u_cleanup or a flush of the bundle cache).
U_COMMON_API const UChar *lookupTableString(const char *path, const char *locale,
                                            const char *tableKey, const char *subTableKey,
                                            const char *itemKey, int32_t *length,
                                            UErrorCode *status);

}  // namespace locdata
U_NAMESPACE_END

#endif
