// UCaseMap, the reusable case mapper, and case mapping of UTF-8 strings.
//
// The UTF-8 functions read code points strictly: an ill-formed or truncated
// sequence is no code point; it is copied through byte for byte and the
// context iterator stops at it.

#include <string.h>

#include "foundation/memory.h"
#include "props/case_fast_path.h"
#include "strings/case_context.h"
#include "strings/string_case.h"
#include "strings/title_word_breaks.h"
#include "zyl/case_properties.h"
#include "zyl/string_case.h"
#include "zyl/string_functions.h"
#include "zyl/utext.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

struct UCaseMap {
    const UCaseData *csp;
    UBreakIterator *iter;  // for titlecasing: owned, opened by the first title call
    char locale[32];       // the normalized ID, or its language only; "" is root
    char lang[4];          // the case-relevant language of locale
    int32_t locCache;      // the case locale of lang, 0 until computed
    uint32_t options;
};

namespace casecontext = U_NAMESPACE_QUALIFIER casecontext;
namespace casefast = U_NAMESPACE_QUALIFIER casefast;
namespace titlebreaks = U_NAMESPACE_QUALIFIER titlebreaks;

namespace {

using UTF8CaseContext = casecontext::CaseContext<uint8_t>;
constexpr UCaseContextIterator *utf8CaseContextIterator = casecontext::iterate<uint8_t>;

// ---- the mapping loop ---------------------------------------------------------------------

inline int32_t utf8Length(UChar32 c) {
    return c <= 0x7f ? 1 : c <= 0x7ff ? 2 : c <= 0xffff ? 3 : 4;
}

// Writes the UTF-8 of code point c (known to fit).
inline void putUTF8(uint8_t *dest, int32_t i, UChar32 c) {
    U8_APPEND_UNSAFE(dest, i, c);
}

enum MapKind { kLower = casefast::kLower, kUpper = casefast::kUpper, kFold = casefast::kFold };

// Appends one mapping result (see ucase_toFullLower) for the code point at
// src[cpStart, cpLimit): ASCII directly, other code points as UTF-8, strings
// converted; nothing of it unless all of it fits, its length always counted.
void appendMapped(uint8_t *dest, int64_t &destIndex, int32_t destCapacity, int32_t result,
                  const UChar *s, const uint8_t *src, int32_t cpStart) {
    if (result < 0 || result > UCASE_MAX_STRING_LENGTH) {
        UChar32 r = result < 0 ? ~result : result;
        if (r <= 0x7f && destIndex < destCapacity) {
            dest[destIndex++] = (uint8_t)r;
            return;
        }
        int32_t length = utf8Length(r);
        if (length <= destCapacity - destIndex) {
            if (result < 0) {
                memcpy(dest + destIndex, src + cpStart, (size_t)length);  // unchanged
            } else {
                putUTF8(dest, (int32_t)destIndex, r);
            }
        }
        destIndex += length;
        return;
    }
    // A string of result UTF-16 units (well-formed, from the case data).
    int32_t length8 = 0;
    for (int32_t i = 0; i < result;) {
        UChar32 u;
        U16_NEXT(s, i, result, u);
        length8 += utf8Length(u);
    }
    if (length8 <= destCapacity - destIndex) {
        int32_t j = (int32_t)destIndex;
        for (int32_t i = 0; i < result;) {
            UChar32 u;
            U16_NEXT(s, i, result, u);
            putUTF8(dest, j, u);
            j += utf8Length(u);
        }
    }
    destIndex += length8;
}

// Copies src[start, limit) unchanged as far as it fits; counts all of it.
void copyBytes(uint8_t *dest, int64_t &destIndex, int32_t destCapacity, const uint8_t *src,
               int32_t start, int32_t limit) {
    for (int32_t i = start; i < limit; ++i, ++destIndex) {
        if (destIndex < destCapacity) {
            dest[destIndex] = src[i];
        }
    }
}

// Maps src[srcStart, srcLimit) into dest from destIndex on (the context is
// all of src[0, srcLength)); returns the new destIndex.
template <MapKind kind>
int64_t mapUTF8(const UCaseMap *csm, int32_t *locCache, uint8_t *dest, int64_t destIndex,
                int32_t destCapacity, const uint8_t *src, int32_t srcStart, int32_t srcLimit,
                int32_t srcLength) {
    const UCaseData *csp = csm->csp;
    UTF8CaseContext csc = {src, 0, 0, srcLength, 0, 0, 0};
    const uint16_t *index = casefast::trieIndex(csp);
    int32_t srcIndex = srcStart;
    while (srcIndex < srcLimit) {
        int32_t cpStart = srcIndex;
        UChar32 c;
        U8_NEXT(src, srcIndex, srcLimit, c);
        if (c < 0) {
            // Ill-formed: copied unchanged as far as it fits, counted in full.
            copyBytes(dest, destIndex, destCapacity, src, cpStart, srcIndex);
            continue;
        }
        const UChar *s = nullptr;
        int32_t result;
        uint16_t props;
        if (c <= 0xffff && !U16_IS_SURROGATE(c) &&
            !casefast::hasException(props = casefast::bmpProps(index, (uint32_t)c))) {
            // Full mapping = simple mapping, a BMP code point, no context.
            UChar32 r = casefast::mapByDelta<(casefast::MapKind)kind>(c, props);
            if (r <= 0x7f && destIndex < destCapacity) {
                dest[destIndex++] = (uint8_t)r;
                continue;
            }
            result = r == c ? ~c : r;
        } else {
            csc.cpStart = cpStart;
            csc.cpLimit = srcIndex;
            if (kind == kLower) {
                result = ucase_toFullLower(csp, c, utf8CaseContextIterator, &csc, &s, csm->lang,
                                           locCache);
            } else if (kind == kUpper) {
                result = ucase_toFullUpper(csp, c, utf8CaseContextIterator, &csc, &s, csm->lang,
                                           locCache);
            } else {
                result = ucase_toFullFolding(csp, c, &s, csm->options);
            }
        }
        appendMapped(dest, destIndex, destCapacity, result, s, src, cpStart);
    }
    return destIndex;
}

// Titlecases src[0, srcLength) at the word boundaries of bi, as the UTF-16
// form does (see titleUTF16 in string_case.cpp), on bytes; ill-formed
// sequences are never title candidates and are copied unchanged.
int64_t titleUTF8(const UCaseMap *csm, int32_t *locCache, UBreakIterator *bi, uint8_t *dest,
                  int32_t destCapacity, const uint8_t *src, int32_t srcLength) {
    const UCaseData *csp = csm->csp;
    UTF8CaseContext csc = {src, 0, 0, srcLength, 0, 0, 0};
    int64_t destIndex = 0;
    int32_t prev = 0;
    bool started = false;
    while (prev < srcLength) {
        int32_t index = titlebreaks::nextSegmentEnd(bi, started, srcLength);
        if (index <= prev) {
            continue;
        }
        int32_t titleStart = prev;
        int32_t titleLimit = prev;
        UChar32 c;
        U8_NEXT(src, titleLimit, index, c);
        if ((csm->options & U_TITLE_NO_BREAK_ADJUSTMENT) == 0 &&
            (c < 0 || ucase_getType(csp, c) == UCASE_NONE)) {
            for (;;) {
                titleStart = titleLimit;
                if (titleLimit == index) {
                    break;
                }
                U8_NEXT(src, titleLimit, index, c);
                if (c >= 0 && ucase_getType(csp, c) != UCASE_NONE) {
                    break;
                }
            }
            copyBytes(dest, destIndex, destCapacity, src, prev, titleStart);
        }
        if (titleStart < titleLimit) {
            if (c < 0) {
                // No break adjustment and an ill-formed start: kept as it is.
                copyBytes(dest, destIndex, destCapacity, src, titleStart, titleLimit);
            } else {
                csc.cpStart = titleStart;
                csc.cpLimit = titleLimit;
                const UChar *s = nullptr;
                int32_t result = ucase_toFullTitle(csp, c, utf8CaseContextIterator, &csc, &s,
                                                   csm->lang, locCache);
                appendMapped(dest, destIndex, destCapacity, result, s, src, titleStart);
            }
            // Dutch IJ.
            if (titleStart + 1 < index && *locCache == UCASE_LOC_DUTCH &&
                (src[titleStart] == 0x49 || src[titleStart] == 0x69) &&
                (src[titleStart + 1] == 0x4a || src[titleStart + 1] == 0x6a)) {
                appendMapped(dest, destIndex, destCapacity, 0x4a, nullptr, src, titleStart + 1);
                ++titleLimit;
            }
            if (titleLimit < index) {
                if ((csm->options & U_TITLE_NO_LOWERCASE) != 0) {
                    copyBytes(dest, destIndex, destCapacity, src, titleLimit, index);
                } else {
                    destIndex = mapUTF8<kLower>(csm, locCache, dest, destIndex, destCapacity, src,
                                                titleLimit, index, srcLength);
                }
            }
        }
        prev = index;
    }
    return destIndex;
}

// The UTF-8 frame: argument checks, NUL-terminated sources, termination.
bool checkUTF8Arguments(const UCaseMap *csm, const char *dest, int32_t destCapacity,
                        const char *src, int32_t *pSrcLength, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return false;
    }
    if (csm == nullptr || destCapacity < 0 || (dest == nullptr && destCapacity > 0) ||
        src == nullptr || *pSrcLength < -1) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return false;
    }
    if (*pSrcLength == -1) {
        *pSrcLength = (int32_t)strlen(src);
    }
    // No temporary buffer in UTF-8: overlapping buffers are refused.
    if (dest != nullptr && src < dest + destCapacity && dest < src + *pSrcLength) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return false;
    }
    return true;
}

// The full length, checked against int32_t, terminated as the frame says.
int32_t finishUTF8(char *dest, int32_t destCapacity, int64_t length, UErrorCode *pErrorCode) {
    if (length > INT32_MAX) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;  // counts beyond int32_t are reported, not wrapped
        return 0;
    }
    if (length > destCapacity) {
        *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
    }
    return u_terminateChars(dest, destCapacity, (int32_t)length, pErrorCode);
}

template <MapKind kind>
int32_t caseMapUTF8(const UCaseMap *csm, char *dest, int32_t destCapacity, const char *src,
                    int32_t srcLength, UErrorCode *pErrorCode) {
    if (!checkUTF8Arguments(csm, dest, destCapacity, src, &srcLength, pErrorCode)) {
        return 0;
    }
    int32_t locCache = csm->locCache;
    int64_t length =
        mapUTF8<kind>(csm, &locCache, reinterpret_cast<uint8_t *>(dest), 0, destCapacity,
                      reinterpret_cast<const uint8_t *>(src), 0, srcLength, srcLength);
    return finishUTF8(dest, destCapacity, length, pErrorCode);
}

// Stores the locale and its case language; the case locale is computed at once.
void setLocale(UCaseMap *csm, const char *locale, UErrorCode *pErrorCode) {
    csm->locCache = UCASE_LOC_UNKNOWN;
    uprv_getCaseMapLocale(locale, csm->locale, sizeof(csm->locale), pErrorCode);
    if (U_SUCCESS(*pErrorCode)) {
        uprv_getCaseLanguage(csm->locale, csm->lang);
        ucase_classifyCaseLocale(csm->lang, &csm->locCache);
    } else {
        csm->locale[0] = 0;
        csm->lang[0] = 0;
    }
}

}  // namespace

U_CAPI UCaseMap *U_EXPORT2 ucasemap_open(const char *locale, uint32_t options,
                                         UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    UCaseMap *csm = static_cast<UCaseMap *>(uprv_malloc(sizeof(UCaseMap)));
    if (csm == nullptr) {
        *pErrorCode = U_MEMORY_ALLOCATION_ERROR;  // a null result must say why
        return nullptr;
    }
    memset(csm, 0, sizeof(UCaseMap));
    csm->csp = ucase_getSingleton(pErrorCode);
    ucasemap_setLocale(csm, locale, pErrorCode);
    if (U_FAILURE(*pErrorCode)) {
        uprv_free(csm);
        return nullptr;
    }
    csm->options = options;
    return csm;
}

U_CAPI void U_EXPORT2 ucasemap_close(UCaseMap *csm) {
    if (csm != nullptr) {
        titlebreaks::close(csm->iter);
        uprv_free(csm);
    }
}

U_CAPI const char *U_EXPORT2 ucasemap_getLocale(const UCaseMap *csm) {
    return csm == nullptr ? nullptr : csm->locale;
}

U_CAPI uint32_t U_EXPORT2 ucasemap_getOptions(const UCaseMap *csm) {
    return csm == nullptr ? 0 : csm->options;
}

U_CAPI void U_EXPORT2 ucasemap_setLocale(UCaseMap *csm, const char *locale,
                                         UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return;
    }
    if (csm == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    setLocale(csm, locale, pErrorCode);
}

U_CAPI void U_EXPORT2 ucasemap_setOptions(UCaseMap *csm, uint32_t options, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return;
    }
    if (csm == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    csm->options = options;
}

U_CAPI const UBreakIterator *U_EXPORT2 ucasemap_getBreakIterator(const UCaseMap *csm) {
    return csm == nullptr ? nullptr : csm->iter;
}

U_CAPI void U_EXPORT2 ucasemap_setBreakIterator(UCaseMap *csm, UBreakIterator *iterToAdopt,
                                                UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return;
    }
    if (csm == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    titlebreaks::close(csm->iter);
    csm->iter = iterToAdopt;
}

U_CAPI int32_t U_EXPORT2 ucasemap_toTitle(UCaseMap *csm, UChar *dest, int32_t destCapacity,
                                          const UChar *src, int32_t srcLength,
                                          UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (csm == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // The mapper keeps the iterator it opens, for the next call.
    if (csm->iter == nullptr && destCapacity >= 0 && src != nullptr && srcLength >= -1) {
        csm->iter = titlebreaks::openWordIterator(csm->locale, *pErrorCode);
        if (U_FAILURE(*pErrorCode)) {
            return 0;
        }
    }
    return U_NAMESPACE_QUALIFIER ustrcase_toTitle(dest, destCapacity, src, srcLength, csm->iter,
                                                  csm->locale, csm->options, pErrorCode);
}

U_CAPI int32_t U_EXPORT2 ucasemap_utf8ToLower(const UCaseMap *csm, char *dest, int32_t destCapacity,
                                              const char *src, int32_t srcLength,
                                              UErrorCode *pErrorCode) {
    return caseMapUTF8<kLower>(csm, dest, destCapacity, src, srcLength, pErrorCode);
}

U_CAPI int32_t U_EXPORT2 ucasemap_utf8ToUpper(const UCaseMap *csm, char *dest, int32_t destCapacity,
                                              const char *src, int32_t srcLength,
                                              UErrorCode *pErrorCode) {
    return caseMapUTF8<kUpper>(csm, dest, destCapacity, src, srcLength, pErrorCode);
}

U_CAPI int32_t U_EXPORT2 ucasemap_utf8FoldCase(const UCaseMap *csm, char *dest,
                                               int32_t destCapacity, const char *src,
                                               int32_t srcLength, UErrorCode *pErrorCode) {
    return caseMapUTF8<kFold>(csm, dest, destCapacity, src, srcLength, pErrorCode);
}

U_CAPI int32_t U_EXPORT2 ucasemap_utf8ToTitle(UCaseMap *csm, char *dest, int32_t destCapacity,
                                              const char *src, int32_t srcLength,
                                              UErrorCode *pErrorCode) {
    if (!checkUTF8Arguments(csm, dest, destCapacity, src, &srcLength, pErrorCode)) {
        return 0;
    }
    UText text = UTEXT_INITIALIZER;
    utext_openUTF8(&text, src, srcLength, pErrorCode);
    if (csm->iter == nullptr) {
        csm->iter = titlebreaks::openWordIterator(csm->locale, *pErrorCode);
    }
    titlebreaks::setUText(csm->iter, &text, *pErrorCode);
    int64_t length = 0;
    if (U_SUCCESS(*pErrorCode)) {
        length = titleUTF8(csm, &csm->locCache, csm->iter, reinterpret_cast<uint8_t *>(dest),
                           destCapacity, reinterpret_cast<const uint8_t *>(src), srcLength);
    }
    utext_close(&text);
    if (U_FAILURE(*pErrorCode)) {
        return 0;
    }
    return finishUTF8(dest, destCapacity, length, pErrorCode);
}
