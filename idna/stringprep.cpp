// zyl: preparing a string with a StringPrep profile (RFC 3454 section 3):
// map (section 3), normalize with NFKC (section 4), check for prohibited
// output (section 5) and apply the bidi rule (section 6).
//
// Both intermediate results live in 300-unit stack buffers, enough for the
// labels and identifiers profiles are made for; longer text allocates each
// buffer once, at the size a first pass measured.
#include "idna/stringprep_impl.h"
#include "idna/uchar_buffer.h"
#include "zyl/normalization.h"
#include "zyl/string_functions.h"
#include "zyl/termination.h"
#include "zyl/utf16.h"

namespace {

using namespace U_NAMESPACE_QUALIFIER sprep;
using namespace U_NAMESPACE_QUALIFIER idna;

constexpr int32_t kScratchCapacity = 300;

// Appends units while they fit; length always counts them.
inline void append(UChar *dest, int32_t capacity, int32_t &length, const UChar *s, int32_t n) {
    for (int32_t k = 0; k < n; ++k, ++length) {
        if (length < capacity) {
            dest[length] = s[k];
        }
    }
}

inline void appendCodePoint(UChar *dest, int32_t capacity, int32_t &length, UChar32 c) {
    UChar units[2];
    int32_t n = 0;
    U16_APPEND_UNSAFE(units, n, c);
    append(dest, capacity, length, units, n);
}

// RFC 3454 3: every code point of src replaced by its mapping, deletions
// dropped, unassigned code points an error unless allowed. Unpaired
// surrogates are looked up as the code points they are.
int32_t map(const UStringPrepProfile *profile, const UChar *src, int32_t srcLength, UChar *dest,
            int32_t destCapacity, bool allowUnassigned, UParseError *parseError,
            UErrorCode *status) {
    int32_t length = 0;
    for (int32_t i = 0; i < srcLength;) {
        int32_t start = i;
        UChar32 c;
        U16_NEXT(src, i, srcLength, c);
        Decoded d = decodeValue(utrie_lookup16(&profile->trie, c));
        if (d.type == kUnassigned && !allowUnassigned) {
            uprv_syntaxError(src, start, srcLength, parseError);
            *status = U_STRINGPREP_UNASSIGNED_ERROR;
            return 0;
        }
        if (d.type == kMap && d.isIndex) {
            int32_t n;
            int32_t start = replacementStart(profile, d.value, &n);
            append(dest, destCapacity, length, profile->mapping + start, n);
        } else if (d.type == kMap) {
            appendCodePoint(dest, destCapacity, length, c - d.value);
        } else if (d.type != kDelete) {
            append(dest, destCapacity, length, src + start, i - start);
        }
    }
    return u_terminateUChars(dest, destCapacity, length, status);
}

// RFC 3454 5 and 6: prohibited code points, and the bidi rule: text with an
// RandALCat character (R or AL) has no LCat character (L) and starts and
// ends with RandALCat characters. Bidi classes are the library's (Unicode
// 5.1), not the Unicode 3.2 tables D.1 and D.2.
void check(const UStringPrepProfile *profile, const UChar *s, int32_t length,
           UParseError *parseError, UErrorCode *status) {
    UCharDirection first = U_CHAR_DIRECTION_COUNT, last = U_CHAR_DIRECTION_COUNT;
    int32_t lPos = -1, rPos = -1;  // the last unit of the last L, and of R or AL
    for (int32_t i = 0; i < length;) {
        int32_t start = i;
        UChar32 c;
        U16_NEXT(s, i, length, c);
        if (isProhibited(utrie_lookup16(&profile->trie, c))) {
            uprv_syntaxError(s, start, length, parseError);
            *status = U_STRINGPREP_PROHIBITED_ERROR;
            return;
        }
        if (profile->checkBidi) {
            last = ubidi_getClass(profile->bidi, c);
            if (first == U_CHAR_DIRECTION_COUNT) {
                first = last;
            }
            if (last == U_LEFT_TO_RIGHT) {
                lPos = i - 1;
            } else if (last == U_RIGHT_TO_LEFT || last == U_RIGHT_TO_LEFT_ARABIC) {
                rPos = i - 1;
            }
        }
    }
    if (rPos < 0) {
        return;
    }
    auto isRandAL = [](UCharDirection d) {
        return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC;
    };
    if (lPos >= 0) {  // RFC 3454 6.2
        uprv_syntaxError(s, lPos > rPos ? lPos : rPos, length, parseError);
        *status = U_STRINGPREP_CHECK_BIDI_ERROR;
    } else if (!isRandAL(first) || !isRandAL(last)) {  // RFC 3454 6.3
        uprv_syntaxError(s, rPos, length, parseError);
        *status = U_STRINGPREP_CHECK_BIDI_ERROR;
    }
}

}  // namespace

U_CAPI int32_t U_EXPORT2 usprep_prepare(const UStringPrepProfile *profile, const UChar *src,
                                        int32_t srcLength, UChar *dest, int32_t destCapacity,
                                        int32_t options, UParseError *parseError,
                                        UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return 0;
    }
    if (badArguments(src, srcLength, dest, destCapacity, status)) {
        return 0;
    }
    if (profile == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    if (srcLength == -1) {
        srcLength = u_strlen(src);
    }
    bool allowUnassigned = (options & USPREP_ALLOW_UNASSIGNED) != 0;
    UCharBuffer<kScratchCapacity> mapped;
    int32_t mappedLength = mapped.fill(
        [&](UChar *d, int32_t capacity, UErrorCode *ec) {
            return map(profile, src, srcLength, d, capacity, allowUnassigned, parseError, ec);
        },
        status);
    const UChar *prepared = mapped.data();
    int32_t preparedLength = mappedLength;
    UCharBuffer<kScratchCapacity> normalized;
    if (profile->doNFKC) {
        // Unicode 3.2 normalization, with composition as it was before
        // Corrigendum 5 (public review issue 29), as RFC 3454 4 fixes it.
        preparedLength = normalized.fill(
            [&](UChar *d, int32_t capacity, UErrorCode *ec) {
                return unorm_normalize(mapped.data(), mappedLength, UNORM_NFKC,
                                       UNORM_UNICODE_3_2 | UNORM_LEGACY_BLOCKING, d, capacity, ec);
            },
            status);
        prepared = normalized.data();
    }
    if (U_SUCCESS(*status)) {
        check(profile, prepared, preparedLength, parseError, status);
    }
    if (U_FAILURE(*status)) {
        return 0;
    }
    if (preparedLength > 0 && preparedLength <= destCapacity) {
        u_memcpy(dest, prepared, preparedLength);
    }
    return u_terminateUChars(dest, destCapacity, preparedLength, status);
}

U_CAPI void U_EXPORT2 uprv_syntaxError(const UChar *text, int32_t index, int32_t textLength,
                                       UParseError *parseError) {
    if (parseError == nullptr) {
        return;
    }
    parseError->line = 0;
    parseError->offset = index;
    int32_t start = index - (U_PARSE_CONTEXT_LEN - 1);
    if (start < 0) {
        start = 0;
    }
    u_memcpy(parseError->preContext, text + start, index - start);
    parseError->preContext[index - start] = 0;
    int32_t limit = index + (U_PARSE_CONTEXT_LEN - 1);
    if (limit > textLength) {
        limit = textLength;
    }
    int32_t n = limit > index ? limit - index : 0;
    u_memcpy(parseError->postContext, text + index, n);
    parseError->postContext[n] = 0;
}
