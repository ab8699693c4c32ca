// UnicodeString: the code page constructors and extract forms. Bytes in a
// code page convert through the converter framework (the default converter
// for a null code page name, one opened by name otherwise). Until that
// framework is in the library, a conversion that needs a converter fails
// cleanly: the constructors leave the string bogus and extract writes nothing
// and returns 0. The empty code page name "" means invariant characters and
// needs no converter.

#include "zyl/platform_utils.h"
#include "zyl/string_functions.h"
#include "zyl/unicode_string.h"

// Converts between byte strings and the string's UTF-16 units, in both directions. The
// constructors start from an empty short string and feed their bytes to doCodepageCreate; the form
// taking a code page name picks a converter, hands over to the form taking a converter, and then
// gives the converter back. The extract forms choose converter and capacity in a similar way, and
// doExtract fills the caller's buffer and counts whatever did not fit. Both directions go on after
// a buffer overflow from the place where the converter stopped.
U_NAMESPACE_BEGIN

UnicodeString::UnicodeString(const char *codepageData, const char *codepage)
    : fShortLength(0), fFlags(kShortString) {
    if (codepageData != nullptr) {
        doCodepageCreate(codepageData, (int32_t)uprv_strlen(codepageData), codepage);
    }
}

UnicodeString::UnicodeString(const char *codepageData, int32_t dataLength, const char *codepage)
    : fShortLength(0), fFlags(kShortString) {
    if (codepageData != nullptr) {
        doCodepageCreate(codepageData, dataLength, codepage);
    }
}

UnicodeString::UnicodeString(const char *src, int32_t srcLength, UConverter *cnv,
                             UErrorCode &errorCode)
    : fShortLength(0), fFlags(kShortString) {
    if (U_FAILURE(errorCode) || src == nullptr) {
        return;
    }
    if (srcLength < -1) {
        errorCode = U_ILLEGAL_ARGUMENT_ERROR;
    } else {
        if (srcLength == -1) {
            srcLength = (int32_t)uprv_strlen(src);
        }
        if (srcLength > 0) {
            doCodepageCreate(src, srcLength, cnv, errorCode);
        }
    }
    if (U_FAILURE(errorCode)) {
        setToBogus();
    }
}

void UnicodeString::doCodepageCreate(const char *codepageData, int32_t dataLength,
                                     const char *codepage) {
    if (codepageData == nullptr || dataLength == 0 || dataLength < -1) {
        return;
    }
    if (dataLength == -1) {
        dataLength = (int32_t)uprv_strlen(codepageData);
    }
    if (codepage != nullptr && *codepage == 0) {
        // No converter: the bytes are invariant characters.
        if (cloneArrayIfNeeded(dataLength, dataLength, FALSE)) {
            u_charsToUChars(codepageData, getArrayStart(), dataLength);
            setLength(dataLength);
        } else {
            setToBogus();
        }
        return;
    }
    // Needs a converter from the converter framework.
    UErrorCode status = U_ZERO_ERROR;
    doCodepageCreate(codepageData, dataLength, (UConverter *)nullptr, status);
    if (U_FAILURE(status)) {
        setToBogus();
    }
}

void UnicodeString::doCodepageCreate(const char *, int32_t, UConverter *, UErrorCode &status) {
    // Conversion through the converter framework; not available yet.
    if (U_SUCCESS(status)) {
        status = U_UNSUPPORTED_ERROR;
    }
}

int32_t UnicodeString::doExtract(int32_t, int32_t, char *dest, int32_t destCapacity,
                                 UConverter *, UErrorCode &errorCode) const {
    // Conversion through the converter framework; not available yet.
    if (U_FAILURE(errorCode)) {
        if (destCapacity != 0 && dest != nullptr) {
            *dest = 0;
        }
        return 0;
    }
    errorCode = U_UNSUPPORTED_ERROR;
    return 0;
}

int32_t UnicodeString::extract(int32_t start, int32_t len, char *target, uint32_t dstSize,
                               const char *codepage) const {
    if (dstSize != 0 && target == nullptr) {
        return 0;
    }
    pinIndices(start, len);
    int32_t capacity = dstSize >= 0x80000000u ? INT32_MAX : (int32_t)dstSize;
    UErrorCode status = U_ZERO_ERROR;
    if (len == 0) {
        return u_terminateChars(target, capacity, 0, &status);
    }
    if (codepage != nullptr && *codepage == 0) {
        int32_t n = len < capacity ? len : capacity;
        u_UCharsToChars(getArrayStart() + start, target, n);
        return u_terminateChars(target, capacity, len, &status);
    }
    // Needs a converter from the converter framework (dstSize 0xFFFFFFFF
    // is then the unbounded capacity -1): nothing is written for now.
    return 0;
}

int32_t UnicodeString::extract(int32_t start, int32_t len, char *target,
                               const char *codepage) const {
    // A null target only measures, while any other target is taken as unbounded, so the caller
    // must provide enough room.
    return extract(start, len, target, target != nullptr ? 0xffffffffu : 0u, codepage);
}

int32_t UnicodeString::extract(char *dest, int32_t destCapacity, UConverter *cnv,
                               UErrorCode &errorCode) const {
    if (U_FAILURE(errorCode)) {
        return 0;
    }
    if (isBogus() || destCapacity < 0 || (destCapacity > 0 && dest == nullptr)) {
        errorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    if (isEmpty()) {
        return u_terminateChars(dest, destCapacity, 0, &errorCode);
    }
    // Needs a converter from the converter framework.
    return doExtract(0, length(), nullptr, 0, cnv, errorCode);
}

U_NAMESPACE_END
