// UnicodeString: the code page constructors and extract forms. Bytes in a
// code page convert through the converter framework (the default converter
// for a null code page name, one opened by name otherwise). A converter that
// cannot be opened leaves a constructed string bogus and makes extract write
// nothing and return 0. The empty code page name "" means invariant
// characters and needs no converter.

#include <stdint.h>

#include "foundation/platform_utils.h"
#include "zyl/converter.h"
#include "zyl/string_functions.h"
#include "zyl/unicode_string.h"

// Bytes become UTF-16 here and UTF-16 becomes bytes, with a converter that is borrowed or opened
// for one call and handed back before the call returns. Construction funnels into two
// doCodepageCreate overloads: one resolves a code page name to a converter, the other runs the
// conversion loop and grows the string's array. Extraction funnels into doExtract, which fills the
// caller's buffer and then keeps counting, so the result is the full length even when the output
// did not fit. A converter from u_getDefaultConverter must go back through
// u_releaseDefaultConverter, while one from ucnv_open is closed.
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
    // A failure already present on entry returns before the check at the end, so the string stays
    // empty instead of becoming bogus.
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
            if (cnv != nullptr) {
                // The caller's converter may hold state from earlier input. Only its to-Unicode
                // side is reset, leaving the other direction alone.
                ucnv_resetToUnicode(cnv);
                doCodepageCreate(src, srcLength, cnv, errorCode);
            } else {
                // If no converter can be had, errorCode is a failure and cnv is null. The
                // conversion then returns at once, the release ignores null, and the final check
                // makes the string bogus.
                cnv = u_getDefaultConverter(&errorCode);
                doCodepageCreate(src, srcLength, cnv, errorCode);
                u_releaseDefaultConverter(cnv);
            }
        }
    }
    if (U_FAILURE(errorCode)) {
        setToBogus();
    }
}

void UnicodeString::doCodepageCreate(const char *codepageData, int32_t dataLength,
                                     const char *codepage) {
    // A length below -1 leaves the string empty here, whereas the constructor taking a converter
    // reports it as an illegal argument.
    if (codepageData == nullptr || dataLength == 0 || dataLength < -1) {
        return;
    }
    if (dataLength == -1) {
        dataLength = (int32_t)uprv_strlen(codepageData);
    }
    if (codepage != nullptr && *codepage == 0) {
        // No converter: the bytes are invariant characters.
        if (cloneArrayIfNeeded(dataLength, dataLength, false)) {
            // One byte becomes one unit, so dataLength is the exact array size and no retry is
            // needed.
            u_charsToUChars(codepageData, getArrayStart(), dataLength);
            setLength(dataLength);
        } else {
            setToBogus();
        }
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter =
        codepage == nullptr ? u_getDefaultConverter(&status) : ucnv_open(codepage, &status);
    if (U_FAILURE(status) || converter == nullptr) {
        setToBogus();
        return;
    }
    doCodepageCreate(codepageData, dataLength, converter, status);
    if (U_FAILURE(status)) {
        setToBogus();
    }
    if (codepage == nullptr) {
        u_releaseDefaultConverter(converter);
    } else {
        ucnv_close(converter);
    }
}

// Appends from length() onwards and resumes after each overflow, because ucnv_toUnicode advances
// source past what it has consumed. The converter stays with the caller.
void UnicodeString::doCodepageCreate(const char *codepageData, int32_t dataLength,
                                     UConverter *converter, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return;
    }
    const char *source = codepageData;
    const char *sourceLimit = codepageData + dataLength;
    // A first guess; the sum is kept in 64 bits so that huge inputs ask for
    // an impossible buffer (and fail) instead of wrapping around.
    int64_t wanted = dataLength <= US_STACKBUF_SIZE ? (int64_t)US_STACKBUF_SIZE
                                                    : (int64_t)dataLength + dataLength / 4;
    // The first pass has nothing to keep. Later passes must copy the array when it is replaced, or
    // the units already converted would be lost.
    UBool doCopyArray = false;
    for (;;) {
        int32_t arraySize = wanted > INT32_MAX ? INT32_MAX : (int32_t)wanted;
        if (!cloneArrayIfNeeded(arraySize, arraySize, doCopyArray)) {
            setToBogus();
            break;
        }
        UChar *array = getArrayStart();
        UChar *target = array + length();
        ucnv_toUnicode(converter, &target, array + getCapacity(), &source, sourceLimit, nullptr,
                       true, &status);
        // The length is stored before any retry, since both the copy into a larger array and the
        // next target position depend on it.
        setLength((int32_t)(target - array));
        if (status != U_BUFFER_OVERFLOW_ERROR) {
            break;
        }
        status = U_ZERO_ERROR;
        // Allows two units for each remaining byte: 40 units done and 100 bytes left ask for 240.
        // If all input is consumed and a capacity of 300 is full, this gives 300, so the next step
        // raises it to 316 and the loop still advances.
        wanted = (int64_t)length() + 2 * (int64_t)(sourceLimit - source);
        if (wanted <= getCapacity()) {
            wanted = (int64_t)getCapacity() + 16;  // pending output: make room anyway
        }
        doCopyArray = true;
    }
}

// Expects start and len already within the string and a usable converter, which it neither resets
// nor releases. With a capacity of 10 and 25 bytes of output, the first call writes 10, the
// scratch loop counts 15, and the total is 25.
int32_t UnicodeString::doExtract(int32_t start, int32_t len, char *dest, int32_t destCapacity,
                                 UConverter *cnv, UErrorCode &errorCode) const {
    if (U_FAILURE(errorCode)) {
        if (destCapacity != 0 && dest != nullptr) {
            *dest = 0;
        }
        return 0;
    }
    const UChar *source = getArrayStart() + start;
    const UChar *sourceLimit = source + len;
    char *originalDest = dest;
    const char *destLimit;
    if (destCapacity == 0) {
        // With no room at all, the first conversion stores nothing and the scratch loop counts the
        // output.
        destLimit = dest = nullptr;  // measure only
    } else if (destCapacity == -1) {
        // Unbounded: as far as 0x7FFFFFFF bytes, not past the top of memory.
        uintptr_t room = UINTPTR_MAX - (uintptr_t)dest;
        // With 32-bit pointers, a dest of 0xC0000000 leaves room for 0x3FFFFFFF bytes, so the
        // limit stops at 0xFFFFFFFF instead of wrapping below dest.
        destLimit = dest + (room < 0x7fffffffu ? room : 0x7fffffffu);
        destCapacity = 0x7fffffff;
    } else {
        destLimit = dest + destCapacity;
    }
    char *begin = dest;
    ucnv_fromUnicode(cnv, &dest, destLimit, &source, sourceLimit, nullptr, true, &errorCode);
    int32_t total = (int32_t)(dest - begin);
    // The rest only counts: it goes through a scratch buffer.
    while (errorCode == U_BUFFER_OVERFLOW_ERROR) {
        char buffer[1024];
        char *scratch = buffer;
        // The overflow must be cleared before converting again. Whether the whole output fitted is
        // judged afterwards from total and destCapacity.
        errorCode = U_ZERO_ERROR;
        ucnv_fromUnicode(cnv, &scratch, buffer + sizeof(buffer), &source, sourceLimit, nullptr,
                         true, &errorCode);
        total += (int32_t)(scratch - buffer);
    }
    return u_terminateChars(originalDest, destCapacity, total, &errorCode);
}

int32_t UnicodeString::extract(int32_t start, int32_t len, char *target, uint32_t dstSize,
                               const char *codepage) const {
    if (dstSize != 0 && target == nullptr) {
        return 0;
    }
    // Must come before start and len are used, as doExtract and the invariant copy do not check
    // them.
    pinIndices(start, len);
    int32_t capacity = dstSize >= 0x80000000u ? INT32_MAX : (int32_t)dstSize;
    UErrorCode status = U_ZERO_ERROR;
    if (len == 0) {
        return u_terminateChars(target, capacity, 0, &status);
    }
    if (codepage != nullptr && *codepage == 0) {
        // Copies what fits but returns the full length: 12 units into 8 bytes write 8 and return
        // 12.
        int32_t n = len < capacity ? len : capacity;
        u_UCharsToChars(getArrayStart() + start, target, n);
        return u_terminateChars(target, capacity, len, &status);
    }
    UConverter *converter =
        codepage == nullptr ? u_getDefaultConverter(&status) : ucnv_open(codepage, &status);
    if (U_FAILURE(status) || converter == nullptr) {
        return 0;
    }
    // Every size of 2 GB or more is the unbounded capacity.
    int32_t destCapacity = dstSize >= 0x80000000u ? -1 : (int32_t)dstSize;
    int32_t result = doExtract(start, len, target, destCapacity, converter, status);
    if (codepage == nullptr) {
        u_releaseDefaultConverter(converter);
    } else {
        ucnv_close(converter);
    }
    return result;
}

int32_t UnicodeString::extract(int32_t start, int32_t len, char *target,
                               const char *codepage) const {
    // A non-null target gets the largest size, which the overload above treats as unbounded, so
    // the caller must provide enough space. A null target just measures.
    return extract(start, len, target, target != nullptr ? 0xffffffffu : 0u, codepage);
}

int32_t UnicodeString::extract(char *dest, int32_t destCapacity, UConverter *cnv,
                               UErrorCode &errorCode) const {
    if (U_FAILURE(errorCode)) {
        return 0;
    }
    // Negative capacities are refused here, so the -1 that doExtract takes as unbounded cannot
    // come from this caller.
    if (isBogus() || destCapacity < 0 || (destCapacity > 0 && dest == nullptr)) {
        errorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    if (isEmpty()) {
        return u_terminateChars(dest, destCapacity, 0, &errorCode);
    }
    UBool isDefault = cnv == nullptr;
    if (isDefault) {
        cnv = u_getDefaultConverter(&errorCode);
        if (U_FAILURE(errorCode)) {
            return 0;
        }
    } else {
        ucnv_resetFromUnicode(cnv);
    }
    // errorCode goes straight through, so conversion failures reach the caller, unlike in the code
    // page name forms, which keep their status local.
    int32_t result = doExtract(0, length(), dest, destCapacity, cnv, errorCode);
    if (isDefault) {
        u_releaseDefaultConverter(cnv);
    }
    return result;
}

U_NAMESPACE_END
