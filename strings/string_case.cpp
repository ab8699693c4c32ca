// Case mapping of UTF-16 strings (lower, upper, fold) and case-insensitive
// comparison of their full case foldings.
//
// Each code point is mapped with the full mappings of the case properties;
// the context they ask for (Final_Sigma, After_Soft_Dotted, More_Above,
// Before_Dot, After_I of SpecialCasing.txt) is read by a context iterator
// that walks the whole source string around the code point being mapped.

#include <string.h>

#include "foundation/memory.h"
#include "props/case_fast_path.h"
#include "strings/case_context.h"
#include "strings/string_case.h"
#include "strings/title_word_breaks.h"
#include "zyl/case_properties.h"
#include "zyl/string_case.h"
#include "zyl/string_functions.h"
#include "zyl/utf16.h"

namespace casecontext = U_NAMESPACE_QUALIFIER casecontext;
namespace casefast = U_NAMESPACE_QUALIFIER casefast;
namespace titlebreaks = U_NAMESPACE_QUALIFIER titlebreaks;

namespace {

using UTF16CaseContext = casecontext::CaseContext<UChar>;
constexpr UCaseContextIterator *utf16CaseContextIterator = casecontext::iterate<UChar>;

// ---- the mapping loop ---------------------------------------------------------------------

// Appends a full-mapping result that did not take the one-unit fast path.
// Nothing is written unless all of it fits; its length always counts.
// Returns the new index, or -1 when the length would overflow int32_t.
int32_t appendResult(UChar *dest, int32_t destIndex, int32_t destCapacity, int32_t result,
                     const UChar *s) {
    UChar32 c;
    int32_t length;
    if (result < 0) {
        c = ~result;
        length = U16_LENGTH(c);
    } else if (result <= UCASE_MAX_STRING_LENGTH) {
        c = U_SENTINEL;
        length = result;
    } else {
        c = result;
        length = U16_LENGTH(c);
    }
    if (length > INT32_MAX - destIndex) {
        return -1;
    }
    if (length <= destCapacity - destIndex) {
        if (c >= 0) {
            if (length == 1) {
                dest[destIndex] = (UChar)c;
            } else {
                dest[destIndex] = U16_LEAD(c);
                dest[destIndex + 1] = U16_TRAIL(c);
            }
        } else {
            for (int32_t i = 0; i < length; ++i) {
                dest[destIndex + i] = s[i];
            }
        }
    }
    return destIndex + length;
}

enum MapKind {
    kLower = casefast::kLower,
    kUpper = casefast::kUpper,
    kFold = casefast::kFold,
    kTitle = kFold + 1
};

// Maps src[srcStart, srcLimit) into dest; the context is all of
// src[0, srcLength). Returns the full result length.
template <MapKind kind>
int32_t mapUTF16(const UCaseData *csp, UChar *dest, int32_t destCapacity, const UChar *src,
                 int32_t srcStart, int32_t srcLimit, int32_t srcLength, const char *lang,
                 int32_t *locCache, uint32_t options, UErrorCode *pErrorCode) {
    UTF16CaseContext csc = {src, 0, 0, srcLength, 0, 0, 0};
    int32_t destIndex = 0;
    int32_t srcIndex = srcStart;
    const uint16_t *index = casefast::trieIndex(csp);
    while (srcIndex < srcLimit) {
        UChar32 c = src[srcIndex];
        if (!U16_IS_SURROGATE(c)) {
            uint16_t props = casefast::bmpProps(index, (uint32_t)c);
            if (!casefast::hasException(props)) {
                // Full mapping = simple mapping, one BMP unit, no context.
                ++srcIndex;
                UChar32 r = casefast::mapByDelta<(casefast::MapKind)kind>(c, props);
                if (destIndex < destCapacity) {
                    dest[destIndex++] = (UChar)r;
                    continue;
                }
                destIndex = appendResult(dest, destIndex, destCapacity, r == c ? ~c : r, nullptr);
                if (destIndex < 0) {
                    *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
                    return 0;
                }
                continue;
            }
        }
        csc.cpStart = srcIndex;
        U16_NEXT(src, srcIndex, srcLimit, c);
        csc.cpLimit = srcIndex;
        const UChar *s = nullptr;
        int32_t result;
        if (kind == kLower) {
            result = ucase_toFullLower(csp, c, utf16CaseContextIterator, &csc, &s, lang, locCache);
        } else if (kind == kUpper) {
            result = ucase_toFullUpper(csp, c, utf16CaseContextIterator, &csc, &s, lang, locCache);
        } else {
            result = ucase_toFullFolding(csp, c, &s, options);
        }
        // BMP results go straight in while there is room.
        if (destIndex < destCapacity &&
            (result < 0 ? (~result <= 0xffff)
                        : (result > UCASE_MAX_STRING_LENGTH && result <= 0xffff))) {
            dest[destIndex++] = (UChar)(result < 0 ? ~result : result);
        } else {
            destIndex = appendResult(dest, destIndex, destCapacity, result, s);
            if (destIndex < 0) {
                *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
                return 0;
            }
        }
    }
    if (destIndex > destCapacity) {
        *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
    }
    return destIndex;
}

// Titlecases src[0, srcLength) into dest at the word boundaries of bi:
// in each word the first cased character (or, with
// U_TITLE_NO_BREAK_ADJUSTMENT, the first character) is titlecased and the
// rest lowercased (left as it is with U_TITLE_NO_LOWERCASE); in Dutch an
// "ij" at the start of a word becomes "IJ". Returns the full result length.
int32_t titleUTF16(const UCaseData *csp, UChar *dest, int32_t destCapacity, const UChar *src,
                   int32_t srcLength, UBreakIterator *bi, const char *lang, int32_t *locCache,
                   uint32_t options, UErrorCode *pErrorCode) {
    UTF16CaseContext csc = {src, 0, 0, srcLength, 0, 0, 0};
    int32_t destIndex = 0;
    int32_t prev = 0;
    bool started = false;
    auto copy = [&](int32_t start, int32_t limit) {
        int32_t length = limit - start;
        if (length > 0 && length <= destCapacity - destIndex) {
            u_memcpy(dest + destIndex, src + start, length);
        }
        destIndex += length;
    };
    while (prev < srcLength) {
        int32_t index = titlebreaks::nextSegmentEnd(bi, started, srcLength);
        if (index <= prev) {
            continue;  // the first boundary, 0
        }
        // The title candidate: the first cased code point of the word.
        int32_t titleStart = prev;
        int32_t titleLimit = prev;
        UChar32 c;
        U16_NEXT(src, titleLimit, index, c);
        if ((options & U_TITLE_NO_BREAK_ADJUSTMENT) == 0 && ucase_getType(csp, c) == UCASE_NONE) {
            for (;;) {
                titleStart = titleLimit;
                if (titleLimit == index) {
                    break;  // nothing cased: the word is copied as it is
                }
                U16_NEXT(src, titleLimit, index, c);
                if (ucase_getType(csp, c) != UCASE_NONE) {
                    break;
                }
            }
            copy(prev, titleStart);
        }
        if (titleStart < titleLimit) {
            csc.cpStart = titleStart;
            csc.cpLimit = titleLimit;
            const UChar *s = nullptr;
            int32_t result =
                ucase_toFullTitle(csp, c, utf16CaseContextIterator, &csc, &s, lang, locCache);
            destIndex = appendResult(dest, destIndex, destCapacity, result, s);
            if (destIndex < 0) {
                *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
                return 0;
            }
            // Dutch IJ: the j after a titlecased i is uppercased too.
            if (titleStart + 1 < index && *locCache == UCASE_LOC_DUTCH &&
                (src[titleStart] == 0x49 || src[titleStart] == 0x69) &&
                (src[titleStart + 1] == 0x4a || src[titleStart + 1] == 0x6a)) {
                destIndex = appendResult(dest, destIndex, destCapacity, 0x4a, nullptr);
                ++titleLimit;
            }
            if (titleLimit < index) {
                if ((options & U_TITLE_NO_LOWERCASE) != 0) {
                    copy(titleLimit, index);
                } else {
                    UErrorCode status = U_ZERO_ERROR;
                    bool room = destIndex < destCapacity;
                    int32_t length = mapUTF16<kLower>(
                        csp, room ? dest + destIndex : nullptr, room ? destCapacity - destIndex : 0,
                        src, titleLimit, index, srcLength, lang, locCache, 0, &status);
                    if (status == U_INDEX_OUTOFBOUNDS_ERROR || length > INT32_MAX - destIndex) {
                        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
                        return 0;
                    }
                    destIndex += length;
                }
            }
        }
        prev = index;
    }
    if (destIndex > destCapacity) {
        *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
    }
    return destIndex;
}

inline bool rangesOverlap(const UChar *dest, int32_t destCapacity, const UChar *src,
                          int32_t srcLength) {
    return dest != nullptr && src < dest + destCapacity && dest < src + srcLength;
}

// The preflighting frame around one mapping.
template <MapKind kind>
int32_t caseMapUTF16(UChar *dest, int32_t destCapacity, const UChar *src, int32_t srcLength,
                     const char *locale, uint32_t options, UBreakIterator *titleIter,
                     UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (destCapacity < 0 || (dest == nullptr && destCapacity > 0) || src == nullptr ||
        srcLength < -1) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    const UCaseData *csp = ucase_getSingleton(pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (srcLength == -1) {
        srcLength = u_strlen(src);
    }
    char lang[4] = "";
    if (kind != kFold) {
        uprv_getCaseLanguage(locale, lang);
    }
    int32_t locCache = UCASE_LOC_UNKNOWN;

    UChar stackBuffer[300];
    UChar *temp = nullptr;
    UChar *target = dest;
    if (rangesOverlap(dest, destCapacity, src, srcLength)) {
        if (destCapacity <= (int32_t)(sizeof(stackBuffer) / sizeof(UChar))) {
            temp = stackBuffer;
        } else {
            temp = static_cast<UChar *>(uprv_malloc((size_t)destCapacity * sizeof(UChar)));
            if (temp == nullptr) {
                *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
                return 0;
            }
        }
        target = temp;
    }
    int32_t length;
    if constexpr (kind == kTitle) {
        // The caller's iterator, or one of our own for the locale (closed after).
        UBreakIterator *bi = titleIter;
        if (bi == nullptr) {
            bi = titlebreaks::openWordIterator(locale, *pErrorCode);
        }
        titlebreaks::setText(bi, src, srcLength, *pErrorCode);
        length = U_SUCCESS(*pErrorCode) ? titleUTF16(csp, target, destCapacity, src, srcLength, bi,
                                                     lang, &locCache, options, pErrorCode)
                                        : 0;
        if (bi != titleIter) {
            titlebreaks::close(bi);
        }
    } else {
        length = mapUTF16<kind>(csp, target, destCapacity, src, 0, srcLength, srcLength, lang,
                                &locCache, options, pErrorCode);
    }
    if (temp != nullptr) {
        if (U_SUCCESS(*pErrorCode) || *pErrorCode == U_BUFFER_OVERFLOW_ERROR) {
            u_memcpy(dest, temp, length < destCapacity ? length : destCapacity);
        }
        if (temp != stackBuffer) {
            uprv_free(temp);
        }
    }
    if (U_FAILURE(*pErrorCode) && *pErrorCode != U_BUFFER_OVERFLOW_ERROR) {
        return 0;
    }
    return u_terminateUChars(dest, destCapacity, length, pErrorCode);
}

}  // namespace

U_CAPI int32_t U_EXPORT2 u_strToLower(UChar *dest, int32_t destCapacity, const UChar *src,
                                      int32_t srcLength, const char *locale,
                                      UErrorCode *pErrorCode) {
    return caseMapUTF16<kLower>(dest, destCapacity, src, srcLength, locale, 0, nullptr, pErrorCode);
}

U_CAPI int32_t U_EXPORT2 u_strToUpper(UChar *dest, int32_t destCapacity, const UChar *src,
                                      int32_t srcLength, const char *locale,
                                      UErrorCode *pErrorCode) {
    return caseMapUTF16<kUpper>(dest, destCapacity, src, srcLength, locale, 0, nullptr, pErrorCode);
}

U_CAPI int32_t U_EXPORT2 u_strFoldCase(UChar *dest, int32_t destCapacity, const UChar *src,
                                       int32_t srcLength, uint32_t options,
                                       UErrorCode *pErrorCode) {
    return caseMapUTF16<kFold>(dest, destCapacity, src, srcLength, nullptr, options, nullptr,
                               pErrorCode);
}

U_CAPI int32_t U_EXPORT2 u_strToTitle(UChar *dest, int32_t destCapacity, const UChar *src,
                                      int32_t srcLength, UBreakIterator *titleIter,
                                      const char *locale, UErrorCode *pErrorCode) {
    return caseMapUTF16<kTitle>(dest, destCapacity, src, srcLength, locale, 0, titleIter,
                                pErrorCode);
}

U_NAMESPACE_BEGIN

int32_t ustrcase_toTitle(UChar *dest, int32_t destCapacity, const UChar *src, int32_t srcLength,
                         UBreakIterator *titleIter, const char *locale, uint32_t options,
                         UErrorCode *pErrorCode) {
    return caseMapUTF16<kTitle>(dest, destCapacity, src, srcLength, locale, options, titleIter,
                                pErrorCode);
}

U_NAMESPACE_END

// ---- comparison ------------------------------------------------------------------------------

namespace {

// Bit of the options: a NUL ends a string even inside an explicit length.
const uint32_t kStrncmpStyle = 0x1000;

// One side of the comparison: the string, and the case folding of one of its
// code points while that is being read instead.
struct FoldSide {
    const UChar *s, *start, *limit;  // limit null: NUL-terminated
    // the saved position in the string while reading the folding
    const UChar *savedS, *savedStart, *savedLimit;
    bool inFolding;
    UChar folding[UCASE_MAX_STRING_LENGTH + 1];

    void init(const UChar *text, int32_t length) {
        s = start = text;
        limit = length == -1 ? nullptr : text + length;
        inFolding = false;
    }

    // The next unit, or -1 at the end.
    int32_t next(uint32_t options) {
        for (;;) {
            UChar c;
            if (s == limit ||
                ((c = *s) == 0 && (limit == nullptr || (options & kStrncmpStyle) != 0))) {
                if (!inFolding) {
                    return -1;
                }
                inFolding = false;
                s = savedS;
                start = savedStart;
                limit = savedLimit;
                continue;
            }
            ++s;
            return c;
        }
    }

    // The code point around the unit c just read.
    UChar32 codePoint(int32_t c) const {
        if (U16_IS_SURROGATE(c)) {
            if (U16_IS_SURROGATE_LEAD(c)) {
                if (s != limit && U16_IS_TRAIL(*s)) {
                    return U16_GET_SUPPLEMENTARY(c, *s);
                }
            } else if (start <= s - 2 && U16_IS_LEAD(*(s - 2))) {
                return U16_GET_SUPPLEMENTARY(*(s - 2), c);
            }
        }
        return c;
    }

    // Continues from the folding (length units at p, or the code point length).
    void pushFolding(int32_t length, const UChar *p) {
        savedS = s;
        savedStart = start;
        savedLimit = limit;
        inFolding = true;
        if (length <= UCASE_MAX_STRING_LENGTH) {
            u_memcpy(folding, p, length);
        } else {
            int32_t i = 0;
            U16_APPEND_UNSAFE(folding, i, length);
            length = i;
        }
        s = start = folding;
        limit = folding + length;
    }

    // The unit c just read is not part of a surrogate pair in its string.
    bool isUnpaired(int32_t c) const {
        if (c <= 0xdbff) {
            return !(s != limit && U16_IS_TRAIL(*s));
        }
        if (U16_IS_TRAIL(c)) {
            return !(start != s - 1 && U16_IS_LEAD(*(s - 2)));
        }
        return true;
    }
};

}  // namespace

U_CAPI int32_t U_EXPORT2 ustr_compareFolded(const UChar *s1, int32_t length1, const UChar *s2,
                                            int32_t length2, uint32_t options,
                                            UErrorCode *pErrorCode) {
    const UCaseData *csp = ucase_getSingleton(pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    FoldSide side1, side2;
    side1.init(s1, length1);
    side2.init(s2, length2);
    int32_t c1 = -2, c2 = -2;  // -2: fetch the next unit
    for (;;) {
        if (c1 == -2) {
            c1 = side1.next(options);
        }
        if (c2 == -2) {
            c2 = side2.next(options);
        }
        if (c1 == c2) {
            if (c1 < 0) {
                return 0;
            }
            c1 = c2 = -2;
            continue;
        }
        if (c1 < 0) {
            return -1;
        }
        if (c2 < 0) {
            return 1;
        }
        // Different units: compare the case foldings of their code points.
        UChar32 cp1 = side1.codePoint(c1);
        UChar32 cp2 = side2.codePoint(c2);
        const UChar *p;
        int32_t length;
        if (!side1.inFolding && (length = ucase_toFullFolding(csp, cp1, &p, options)) >= 0) {
            if (U16_IS_SURROGATE(c1)) {
                if (U16_IS_SURROGATE_LEAD(c1)) {
                    ++side1.s;  // the pair folds: consume its trail too
                } else {
                    // The pair was formed backwards from its trail; side 2 read
                    // the same lead, so it steps back to compare that lead
                    // against the folding.
                    --side2.s;
                    c2 = *(side2.s - 1);
                }
            }
            side1.pushFolding(length, p);
            c1 = -2;
            continue;
        }
        if (!side2.inFolding && (length = ucase_toFullFolding(csp, cp2, &p, options)) >= 0) {
            if (U16_IS_SURROGATE(c2)) {
                if (U16_IS_SURROGATE_LEAD(c2)) {
                    ++side2.s;
                } else {
                    --side1.s;
                    c1 = *(side1.s - 1);
                }
            }
            side2.pushFolding(length, p);
            c2 = -2;
            continue;
        }
        if (c1 >= 0xd800 && c2 >= 0xd800 && (options & U_COMPARE_CODE_POINT_ORDER) != 0) {
            // Code point order: U+E000..U+FFFF sort below supplementary code points.
            if (side1.isUnpaired(c1)) {
                c1 -= 0x2800;
            }
            if (side2.isUnpaired(c2)) {
                c2 -= 0x2800;
            }
        }
        return c1 - c2;
    }
}

U_CAPI int32_t U_EXPORT2 u_strCaseCompare(const UChar *s1, int32_t length1, const UChar *s2,
                                          int32_t length2, uint32_t options,
                                          UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (s1 == nullptr || length1 < -1 || s2 == nullptr || length2 < -1) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    return ustr_compareFolded(s1, length1, s2, length2, options | U_COMPARE_IGNORE_CASE,
                              pErrorCode);
}

U_CAPI int32_t U_EXPORT2 u_strcasecmp(const UChar *s1, const UChar *s2, uint32_t options) {
    UErrorCode errorCode = U_ZERO_ERROR;
    return ustr_compareFolded(s1, -1, s2, -1, options | U_COMPARE_IGNORE_CASE, &errorCode);
}

U_CAPI int32_t U_EXPORT2 u_memcasecmp(const UChar *s1, const UChar *s2, int32_t length,
                                      uint32_t options) {
    UErrorCode errorCode = U_ZERO_ERROR;
    if (length <= 0) {
        return 0;  // nothing to compare (a negative length is not "NUL-terminated" here)
    }
    return ustr_compareFolded(s1, length, s2, length, options | U_COMPARE_IGNORE_CASE, &errorCode);
}

U_CAPI int32_t U_EXPORT2 u_strncasecmp(const UChar *s1, const UChar *s2, int32_t n,
                                       uint32_t options) {
    UErrorCode errorCode = U_ZERO_ERROR;
    if (n <= 0) {
        return 0;
    }
    return ustr_compareFolded(s1, n, s2, n, options | (U_COMPARE_IGNORE_CASE | kStrncmpStyle),
                              &errorCode);
}
