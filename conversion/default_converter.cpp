// zyl: conversion between UChar strings and the default codepage.
//
// One default converter is kept between uses: u_getDefaultConverter takes it
// (or opens a new one), u_releaseDefaultConverter puts it back if the slot is
// empty. When no default converter can be opened the four copy functions
// produce an empty string.
#include "conversion/converter_impl.h"
#include "foundation/mutex.h"
#include "zyl/string_functions.h"

U_NAMESPACE_USE

namespace {

const int32_t kMaxStringLength = 0x0fffffff;
UConverter *gDefaultConverter = nullptr;

// The length of s up to its NUL, at most n units.
template <typename Unit>
int32_t boundedLength(const Unit *s, int32_t n) {
    int32_t length = 0;
    while (length < n && s[length] != 0) {
        ++length;
    }
    return length;
}

}  // namespace

void u_flushDefaultConverter() {
    UConverter *cnv = nullptr;
    {
        Mutex lock;
        cnv = gDefaultConverter;
        gDefaultConverter = nullptr;
    }
    ucnv_close(cnv);
}

U_CAPI UConverter *U_EXPORT2 u_getDefaultConverter(UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    // The slot is only read and written under the mutex (no unlocked peek).
    UConverter *cnv = nullptr;
    {
        Mutex lock;
        cnv = gDefaultConverter;
        gDefaultConverter = nullptr;
    }
    if (cnv == nullptr) {
        cnv = ucnv_open(nullptr, status);
        if (U_FAILURE(*status)) {
            ucnv_close(cnv);
            cnv = nullptr;
        }
    }
    return cnv;
}

U_CAPI void U_EXPORT2 u_releaseDefaultConverter(UConverter *converter) {
    if (converter == nullptr) {
        return;
    }
    ucnv_reset(converter);
    {
        Mutex lock;
        if (gDefaultConverter == nullptr) {
            gDefaultConverter = converter;
            converter = nullptr;
        }
    }
    ucnv_close(converter);
}

namespace {

// Converts at most n units of src (up to its NUL) into dst[0..n) with the
// default converter, terminating dst when there is room; convert is
// ucnv_toUnicode or ucnv_fromUnicode.
template <typename Dest, typename Src>
Dest *convertBounded(void (*convert)(UConverter *, Dest **, const Dest *, const Src **, const Src *,
                                     int32_t *, UBool, UErrorCode *),
                     Dest *dst, const Src *src, int32_t n) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = u_getDefaultConverter(&status);
    if (U_SUCCESS(status) && cnv != nullptr) {
        Dest *target = dst;
        const Src *source = src;
        ucnv_reset(cnv);
        convert(cnv, &target, dst + n, &source, src + boundedLength(src, n), nullptr, true,
                &status);
        ucnv_reset(cnv);
        u_releaseDefaultConverter(cnv);
        if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) {
            if (n > 0) {
                *dst = 0;
            }
        } else if (target < dst + n) {
            *target = 0;
        }
    } else if (n > 0) {
        *dst = 0;
    }
    return dst;
}

}  // namespace

U_CAPI UChar *U_EXPORT2 u_uastrcpy(UChar *dst, const char *src) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = u_getDefaultConverter(&status);
    if (U_SUCCESS(status) && cnv != nullptr) {
        ucnv_toUChars(cnv, dst, kMaxStringLength, src, -1, &status);
        u_releaseDefaultConverter(cnv);
        if (U_FAILURE(status)) {
            *dst = 0;
        }
    } else {
        *dst = 0;
    }
    return dst;
}

U_CAPI UChar *U_EXPORT2 u_uastrncpy(UChar *dst, const char *src, int32_t n) {
    return convertBounded(ucnv_toUnicode, dst, src, n);
}

U_CAPI char *U_EXPORT2 u_austrcpy(char *dst, const UChar *src) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = u_getDefaultConverter(&status);
    if (U_SUCCESS(status) && cnv != nullptr) {
        int32_t length = ucnv_fromUChars(cnv, dst, kMaxStringLength, src, -1, &status);
        u_releaseDefaultConverter(cnv);
        dst[U_FAILURE(status) ? 0 : length] = 0;
    } else {
        *dst = 0;
    }
    return dst;
}

U_CAPI char *U_EXPORT2 u_austrncpy(char *dst, const UChar *src, int32_t n) {
    return convertBounded(ucnv_fromUnicode, dst, src, n);
}
