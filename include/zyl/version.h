/*
 * zyl: version arrays.
 *
 * A version is 4 bytes: major, minor, milli, micro. The library is 4.1.1;
 * its compiled-in Unicode data is 5.1.0.
 */
#ifndef ZYL_VERSION_H
#define ZYL_VERSION_H

#include "zyl/platform.h"

#define u_getVersion u_getVersion_4_1
#define u_versionFromString u_versionFromString_4_1
#define u_versionToString u_versionToString_4_1

#define U_MAX_VERSION_LENGTH 4
#define U_VERSION_DELIMITER '.'
/* Longest "255.255.255.255" plus the terminator. */
#define U_MAX_VERSION_STRING_LENGTH 20

typedef uint8_t UVersionInfo[U_MAX_VERSION_LENGTH];

/* Fills versionArray with the library's version, 4.1.1.0. */
U_CAPI void U_EXPORT2 u_getVersion(UVersionInfo versionArray);

/* Parses up to 4 '.'-separated decimal fields; missing fields are 0. */
U_CAPI void U_EXPORT2 u_versionFromString(UVersionInfo versionArray, const char *versionString);

/* Writes "4.1.1"-style text: trailing zero fields dropped, at least two
 * fields, NUL-terminated; at most 15 characters plus the terminator. */
U_CAPI void U_EXPORT2 u_versionToString(const UVersionInfo versionArray, char *versionString);

#endif /* ZYL_VERSION_H */
