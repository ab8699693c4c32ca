/*
 * zyl: conversion between UChar strings and the default codepage.
 *
 * These go through the converter framework (the default converter, cached
 * one at a time between uses). Until that framework is part of the library
 * no default converter can be opened: u_getDefaultConverter reports
 * U_UNSUPPORTED_ERROR and the four copy functions produce an empty string,
 * which is their documented result when no default converter is available.
 */
#include "zyl/string_functions.h"

U_CAPI UConverter *U_EXPORT2 u_getDefaultConverter(UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    *status = U_UNSUPPORTED_ERROR;
    return nullptr;
}

U_CAPI void U_EXPORT2 u_releaseDefaultConverter(UConverter *converter) {
    // Nothing can be cached or closed without the converter framework, and
    // u_getDefaultConverter never hands out a converter.
    (void)converter;
}

U_CAPI UChar *U_EXPORT2 u_uastrcpy(UChar *dst, const char *src) {
    if (dst != nullptr) {
        *dst = 0;
    }
    return dst;
}

U_CAPI UChar *U_EXPORT2 u_uastrncpy(UChar *dst, const char *src, int32_t n) {
    if (dst != nullptr && n > 0) {
        *dst = 0;
    }
    return dst;
}

U_CAPI char *U_EXPORT2 u_austrcpy(char *dst, const UChar *src) {
    if (dst != nullptr) {
        *dst = 0;
    }
    return dst;
}

U_CAPI char *U_EXPORT2 u_austrncpy(char *dst, const UChar *src, int32_t n) {
    if (dst != nullptr && n > 0) {
        *dst = 0;
    }
    return dst;
}
