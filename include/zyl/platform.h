/*
 * zyl: basic types, export and namespace macros.
 *
 * Every public header includes this one first. It fixes the code unit and
 * code point types, the boolean type, the export attribute of the flat and
 * class interfaces and the versioned namespace.
 *
 * Exported flat functions carry the version suffix _4_1: each header maps the
 * name a caller writes (u_strlen) to the exported symbol (u_strlen_4_1) with a
 * #define placed before the declaration, so callers never see the suffix.
 */
#ifndef ZYL_PLATFORM_H
#define ZYL_PLATFORM_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

/* Library family version, also the suffix of every exported flat symbol. */
#define U_ZYL_VERSION_MAJOR_NUM 4
#define U_ZYL_VERSION_MINOR_NUM 1
#define U_ZYL_VERSION_PATCHLEVEL_NUM 1
#define U_ZYL_VERSION "4.1.1"
#define U_ZYL_VERSION_SHORT "41"
#define U_UNICODE_VERSION "5.1.0"

/* Export attributes. The library is built with hidden visibility; only what
 * carries U_EXPORT is visible to applications. */
#if defined(__GNUC__)
#define U_EXPORT __attribute__((visibility("default")))
#define U_HIDDEN __attribute__((visibility("hidden")))
#else
#define U_EXPORT
#define U_HIDDEN
#endif
#define U_EXPORT2

#ifdef __cplusplus
#define U_CFUNC extern "C"
#define U_CDECL_BEGIN extern "C" {
#define U_CDECL_END }
#else
#define U_CFUNC extern
#define U_CDECL_BEGIN
#define U_CDECL_END
#endif

/* A flat function of the interface. */
#define U_CAPI U_CFUNC U_EXPORT
/* An exported class or exported data of the class interface. */
#define U_COMMON_API U_EXPORT
/* Exported data (tables shared with the macros). */
#define U_DATA_API U_EXPORT

/* Versioned namespace of the class interface; users may write zyl::. */
#ifdef __cplusplus
#define U_NAMESPACE_BEGIN namespace zyl_4_1 {
#define U_NAMESPACE_END }
#define U_NAMESPACE_USE using namespace zyl_4_1;
#define U_NAMESPACE_QUALIFIER zyl_4_1::
namespace zyl_4_1 {}
namespace zyl = zyl_4_1;
#endif

/* Code units, code points and booleans. */
#ifdef __cplusplus
typedef char16_t UChar;
#else
typedef uint16_t UChar;
#endif
typedef int32_t UChar32;
typedef int8_t UBool;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* Maximum code point values. */
#define UCHAR_MIN_VALUE 0
#define UCHAR_MAX_VALUE 0x10ffff

/* A value that means "no code point" or "end of text". */
#define U_SENTINEL (-1)

/* The size of a UChar in bytes and the platform's wide character: UTF-32. */
#define U_SIZEOF_UCHAR 2
#define U_SIZEOF_WCHAR_T 4

/* This build is little-endian and of the ASCII family. */
#define U_IS_BIG_ENDIAN 0
#define U_ASCII_FAMILY 0
#define U_EBCDIC_FAMILY 1
#define U_CHARSET_FAMILY U_ASCII_FAMILY

/* Pointer limit for a length counted from base, used with "unlimited" sizes. */
#define U_MAX_PTR(base)                                                                        \
    ((void *)(((char *)(base) + 0x7fffffffu) > (char *)(base) ? ((char *)(base) + 0x7fffffffu) \
                                                              : (char *)(uintptr_t)-1))

/* Build-time wrapper around a string literal used as a UChar array. */
#ifdef __cplusplus
#define U_STRING_LITERAL(s) u##s
#endif

#endif /* ZYL_PLATFORM_H */
