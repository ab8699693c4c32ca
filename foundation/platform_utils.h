// zyl: platform utilities shared by the library's modules.
//
// The small layer between the library and the operating system: IEEE 754
// double helpers, the current UTC time, the time-zone offset and name, the
// default code page name, and byte-string helpers for invariant-character
// names and keys (ASCII and EBCDIC case mapping, integer formatting,
// case-insensitive comparison, duplication).
//
// These functions are internal to the library family: they take no status
// and report no errors.
#ifndef ZYL_FOUNDATION_PLATFORM_UTILS_H
#define ZYL_FOUNDATION_PLATFORM_UTILS_H

#include "zyl/platform.h"

#define uprv_isNaN uprv_isNaN_4_1
#define uprv_isInfinite uprv_isInfinite_4_1
#define uprv_isPositiveInfinity uprv_isPositiveInfinity_4_1
#define uprv_isNegativeInfinity uprv_isNegativeInfinity_4_1
#define uprv_getNaN uprv_getNaN_4_1
#define uprv_getInfinity uprv_getInfinity_4_1
#define uprv_floor uprv_floor_4_1
#define uprv_ceil uprv_ceil_4_1
#define uprv_fabs uprv_fabs_4_1
#define uprv_modf uprv_modf_4_1
#define uprv_fmod uprv_fmod_4_1
#define uprv_pow uprv_pow_4_1
#define uprv_pow10 uprv_pow10_4_1
#define uprv_log uprv_log_4_1
#define uprv_round uprv_round_4_1
#define uprv_fmax uprv_fmax_4_1
#define uprv_fmin uprv_fmin_4_1
#define uprv_trunc uprv_trunc_4_1
#define uprv_maxMantissa uprv_maxMantissa_4_1
#define uprv_maximumPtr uprv_maximumPtr_4_1
#define uprv_max uprv_max_4_1
#define uprv_min uprv_min_4_1

#define uprv_getUTCtime uprv_getUTCtime_4_1
#define uprv_tzset uprv_tzset_4_1
#define uprv_timezone uprv_timezone_4_1
#define uprv_tzname uprv_tzname_4_1

#define uprv_getDefaultCodepage uprv_getDefaultCodepage_4_1

#define uprv_toupper uprv_toupper_4_1
#define uprv_asciitolower uprv_asciitolower_4_1
#define uprv_ebcdictolower uprv_ebcdictolower_4_1
#define T_CString_toLowerCase T_CString_toLowerCase_4_1
#define T_CString_toUpperCase T_CString_toUpperCase_4_1
#define T_CString_integerToString T_CString_integerToString_4_1
#define T_CString_int64ToString T_CString_int64ToString_4_1
#define T_CString_stringToInteger T_CString_stringToInteger_4_1
#define T_CString_stricmp T_CString_stricmp_4_1
#define T_CString_strnicmp T_CString_strnicmp_4_1
#define uprv_strdup uprv_strdup_4_1
#define uprv_strndup uprv_strndup_4_1

/* ---- Floating point (IEEE 754 binary64) ---- */

/* True when x is a NaN (exponent all ones, mantissa non-zero). */
U_CAPI UBool U_EXPORT2 uprv_isNaN(double x);
/* True for either infinity (never for NaN). */
U_CAPI UBool U_EXPORT2 uprv_isInfinite(double x);
U_CAPI UBool U_EXPORT2 uprv_isPositiveInfinity(double x);
U_CAPI UBool U_EXPORT2 uprv_isNegativeInfinity(double x);
/* The quiet NaN 0x7FF8000000000000 and positive infinity. */
U_CAPI double U_EXPORT2 uprv_getNaN(void);
U_CAPI double U_EXPORT2 uprv_getInfinity(void);

U_CAPI double U_EXPORT2 uprv_floor(double x);
U_CAPI double U_EXPORT2 uprv_ceil(double x);
U_CAPI double U_EXPORT2 uprv_fabs(double x);
U_CAPI double U_EXPORT2 uprv_modf(double x, double *wholePart);
U_CAPI double U_EXPORT2 uprv_fmod(double x, double y);
U_CAPI double U_EXPORT2 uprv_pow(double x, double y);
/* 10 raised to n. */
U_CAPI double U_EXPORT2 uprv_pow10(int32_t n);
U_CAPI double U_EXPORT2 uprv_log(double x);
/* floor(x + 0.5): halves round up, so -2.5 gives -2. */
U_CAPI double U_EXPORT2 uprv_round(double x);
/* NaN if either is NaN; otherwise the larger (equal values give y). */
U_CAPI double U_EXPORT2 uprv_fmax(double x, double y);
/* NaN if either is NaN; otherwise the smaller (equal values give x). */
U_CAPI double U_EXPORT2 uprv_fmin(double x, double y);
/* Drops the fraction towards zero; NaN and the infinities pass unchanged. */
U_CAPI double U_EXPORT2 uprv_trunc(double x);
/* 2^54 - 1, the largest whole number a double holds exactly in this use. */
U_CAPI double U_EXPORT2 uprv_maxMantissa(void);

/* The highest address a length counted from base may reach: base + 0x7FFFFFFF,
 * or the top of the address space where that would wrap around. */
U_CAPI void *U_EXPORT2 uprv_maximumPtr(void *base);

U_CAPI int32_t U_EXPORT2 uprv_max(int32_t a, int32_t b);
U_CAPI int32_t U_EXPORT2 uprv_min(int32_t a, int32_t b);

/* ---- Time ---- */

/* Whole milliseconds since 1970-01-01 00:00 UTC, as a double. */
U_CAPI double U_EXPORT2 uprv_getUTCtime(void);
/* Makes the runtime library read the time-zone settings (TZ) again. */
U_CAPI void U_EXPORT2 uprv_tzset(void);
/* The runtime library's standard-time offset in seconds west of UTC. */
U_CAPI int32_t U_EXPORT2 uprv_timezone(void);
/* The Olson ID of the current time zone when it can be found (TZ, then the
 * /etc/localtime link, then /etc/timezone; found once per process), else the
 * runtime library's name n (0 standard time, 1 daylight time). The result
 * belongs to the library. */
U_CAPI const char *U_EXPORT2 uprv_tzname(int n);

/* ---- Defaults ---- */

/* The converter name of the process's default code page, from the POSIX
 * locale environment (LC_ALL, LC_CTYPE, LANG): "UTF-8", "ISO-8859-1", ...;
 * "US-ASCII" for the C locale. Found once; the same pointer on every call. */
U_CAPI const char *U_EXPORT2 uprv_getDefaultCodepage(void);

/* ---- Invariant-character byte strings ---- */

/* 'a'..'z' to upper case, every other byte unchanged. */
U_CAPI char U_EXPORT2 uprv_toupper(char c);
/* 'A'..'Z' to lower case, every other byte unchanged. */
U_CAPI char U_EXPORT2 uprv_asciitolower(char c);
/* The EBCDIC capital letters (0xC1..0xC9, 0xD1..0xD9, 0xE2..0xE9) to lower
 * case, every other byte unchanged. */
U_CAPI char U_EXPORT2 uprv_ebcdictolower(char c);

/* Map every byte in place; return the string (null for null). */
U_CAPI char *U_EXPORT2 T_CString_toLowerCase(char *str);
U_CAPI char *U_EXPORT2 T_CString_toUpperCase(char *str);

/* Write value in radix 2..36 (digits 0-9, then upper-case A-Z), NUL-terminated,
 * and return the number of digits and sign written. A negative value prints
 * with '-' in radix 10 and as its two's-complement unsigned value in every
 * other radix. The buffer must hold the digits (33 bytes cover any int32,
 * 65 any int64). A radix outside 2..36 writes an empty string and returns 0. */
U_CAPI int32_t U_EXPORT2 T_CString_integerToString(char *buffer, int32_t value, int32_t radix);
U_CAPI int32_t U_EXPORT2 T_CString_int64ToString(char *buffer, int64_t value, int32_t radix);

/* The string read as a 32-bit unsigned long in that radix (leading white space
 * and one sign accepted, "0x" in radix 16 and 0), returned as int32. A value
 * out of range gives 0xFFFFFFFF (-1); a string with no digits gives 0. */
U_CAPI int32_t U_EXPORT2 T_CString_stringToInteger(const char *str, int32_t radix);

/* Compare after mapping 'A'..'Z' to lower case; null sorts before any string.
 * strnicmp stops after n byte pairs. */
U_CAPI int U_EXPORT2 T_CString_stricmp(const char *str1, const char *str2);
U_CAPI int U_EXPORT2 T_CString_strnicmp(const char *str1, const char *str2, uint32_t n);

/* Copies in blocks from the library allocator (free with uprv_free); null
 * when allocation fails or src is null. strndup keeps at most n bytes (all of
 * src for a negative n) and always NUL-terminates. */
U_CAPI char *U_EXPORT2 uprv_strdup(const char *src);
U_CAPI char *U_EXPORT2 uprv_strndup(const char *src, int32_t n);

/* Byte-string helpers used throughout the library. */
#include <string.h>
#ifndef uprv_strlen
#define uprv_strlen(str) strlen(str)
#define uprv_strcpy(dst, src) strcpy(dst, src)
#define uprv_strncpy(dst, src, size) strncpy(dst, src, size)
#define uprv_strcat(dst, src) strcat(dst, src)
#define uprv_strncat(dst, src, n) strncat(dst, src, n)
#define uprv_strcmp(s1, s2) strcmp(s1, s2)
#define uprv_strncmp(s1, s2, n) strncmp(s1, s2, n)
#define uprv_strchr(s, c) strchr(s, c)
#define uprv_strrchr(s, c) strrchr(s, c)
#define uprv_strstr(s, c) strstr(s, c)
#define uprv_stricmp(str1, str2) T_CString_stricmp(str1, str2)
#define uprv_strnicmp(str1, str2, n) T_CString_strnicmp(str1, str2, n)
#endif

#endif /* ZYL_FOUNDATION_PLATFORM_UTILS_H */
