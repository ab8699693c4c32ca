// UnicodeString: case mapping in place and case-insensitive comparison, on
// top of the UTF-16 string case functions.

#include "foundation/memory.h"
#include "strings/string_case.h"
#include "zyl/case_properties.h"
#include "zyl/string_case.h"
#include "zyl/string_functions.h"
#include "zyl/unicode_string.h"

U_NAMESPACE_BEGIN

namespace {

enum { kToLower, kToUpper, kToTitle, kFoldCase };

const UChar kEmpty[1] = {0};

}  // namespace

// ---- comparison ----

int8_t UnicodeString::doCaseCompare(int32_t start, int32_t len, const UnicodeString &srcText,
                                    int32_t srcStart, int32_t srcLength, uint32_t options) const {
    if (srcText.isBogus()) {
        return (int8_t)(isBogus() ? 0 : 1);
    }
    srcText.pinIndices(srcStart, srcLength);
    return doCaseCompare(start, len, srcText.getArrayStart(), srcStart, srcLength, options);
}

int8_t UnicodeString::doCaseCompare(int32_t start, int32_t len, const UChar *srcChars,
                                    int32_t srcStart, int32_t srcLength, uint32_t options) const {
    if (isBogus()) {
        return -1;
    }
    pinIndices(start, len);
    if (srcChars == nullptr) {
        srcChars = kEmpty;
        srcStart = srcLength = 0;
    }
    const UChar *chars = getArrayStart() + start;
    srcChars += srcStart;
    if (srcLength < 0) {
        srcLength = -1;
    }
    if (chars == srcChars) {
        // The same text: only the lengths can differ.
        if (srcLength < 0) {
            srcLength = u_strlen(srcChars);
        }
        return (int8_t)(len == srcLength ? 0 : (len < srcLength ? -1 : 1));
    }
    if (len == 0) {
        chars = kEmpty;  // a zero-length stack string may sit anywhere
    }
    UErrorCode errorCode = U_ZERO_ERROR;
    int32_t result = ustr_compareFolded(chars, len, srcChars, srcLength,
                                        options | U_COMPARE_IGNORE_CASE, &errorCode);
    return result == 0 ? 0 : (int8_t)((result >> 24) | 1);
}

// ---- case mapping ----

UnicodeString &UnicodeString::caseMap(int32_t kind, const char *locale, uint32_t options,
                                      BreakIterator *titleIter) {
    if (isEmpty() || !isWritable()) {
        return *this;
    }
    UErrorCode errorCode = U_ZERO_ERROR;
    ucase_getSingleton(&errorCode);
    if (U_FAILURE(errorCode)) {
        setToBogus();
        return *this;
    }
    // The old contents stay readable while the new buffer is filled: a short
    // string is copied out of the stack buffer (which the new one reuses); a
    // heap block is kept alive through bufferToDelete.
    UChar oldStackBuffer[US_STACKBUF_SIZE];
    const UChar *oldArray;
    int32_t oldLength = length();
    if (fFlags & kUsingStackBuffer) {
        u_memcpy(oldStackBuffer, fUnion.fStackBuffer, oldLength);
        oldArray = oldStackBuffer;
    } else {
        oldArray = getArrayStart();
    }
    int32_t capacity = oldLength <= US_STACKBUF_SIZE ? US_STACKBUF_SIZE : oldLength + 20;
    int32_t *bufferToDelete = nullptr;
    if (!cloneArrayIfNeeded(capacity, capacity, false, &bufferToDelete, true)) {
        return *this;  // bogus: out of memory
    }
    int32_t newLength;
    for (;;) {
        errorCode = U_ZERO_ERROR;
        UChar *array = getArrayStart();
        int32_t arrayCapacity = getCapacity();
        switch (kind) {
        case kToLower:
            newLength = u_strToLower(array, arrayCapacity, oldArray, oldLength, locale, &errorCode);
            break;
        case kToUpper:
            newLength = u_strToUpper(array, arrayCapacity, oldArray, oldLength, locale, &errorCode);
            break;
        case kToTitle:
            // A BreakIterator is the flat interface's UBreakIterator.
            newLength = ustrcase_toTitle(array, arrayCapacity, oldArray, oldLength,
                                         reinterpret_cast<UBreakIterator *>(titleIter), locale,
                                         options, &errorCode);
            break;
        default:
            newLength =
                u_strFoldCase(array, arrayCapacity, oldArray, oldLength, options, &errorCode);
            break;
        }
        if (errorCode != U_BUFFER_OVERFLOW_ERROR) {
            break;
        }
        // Grow to exactly the reported length; the contents are mapped again.
        setLength(0);
        if (!cloneArrayIfNeeded(newLength, newLength, false)) {
            break;  // bogus: out of memory
        }
    }
    if (!isBogus()) {
        if (U_FAILURE(errorCode)) {
            setToBogus();
        } else {
            setLength(newLength);
        }
    }
    if (bufferToDelete != nullptr) {
        uprv_free(bufferToDelete);
    }
    return *this;
}

UnicodeString &UnicodeString::toLower() {
    return caseMap(kToLower, nullptr, 0, nullptr);
}

UnicodeString &UnicodeString::toUpper() {
    return caseMap(kToUpper, nullptr, 0, nullptr);
}

UnicodeString &UnicodeString::toLower(const char *locale) {
    return caseMap(kToLower, locale, 0, nullptr);  // null: the default locale
}

UnicodeString &UnicodeString::toUpper(const char *locale) {
    return caseMap(kToUpper, locale, 0, nullptr);
}

UnicodeString &UnicodeString::foldCase(uint32_t options) {
    return caseMap(kFoldCase, "", options, nullptr);
}

// Title words come from titleIter, or (null) from a word break iterator for
// the locale; the default locale when none is given.
UnicodeString &UnicodeString::toTitle(BreakIterator *titleIter) {
    return caseMap(kToTitle, nullptr, 0, titleIter);
}

UnicodeString &UnicodeString::toTitle(BreakIterator *titleIter, const char *locale) {
    return caseMap(kToTitle, locale, 0, titleIter);
}

UnicodeString &UnicodeString::toTitle(BreakIterator *titleIter, const char *locale,
                                      uint32_t options) {
    return caseMap(kToTitle, locale, options, titleIter);
}

U_NAMESPACE_END
