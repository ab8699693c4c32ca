// zyl: IDNA 2003 (RFC 3490): ToASCII and ToUnicode for labels and whole
// domain names, and comparison of domain names, over nameprep (the profile
// "uidna", RFC 3491) and Punycode (RFC 3492).
//
// Intermediate results use 100-unit stack buffers (256 for the names that
// uidna_compare converts), enough for real labels; longer ones allocate once,
// at the size a first pass measured.
#include "zyl/idna.h"
#include "idna/punycode.h"
#include "idna/stringprep_impl.h"
#include "idna/uchar_buffer.h"
#include "zyl/string_functions.h"
#include "zyl/stringprep.h"
#include "zyl/termination.h"

namespace {

using namespace U_NAMESPACE_QUALIFIER idna;
using U_NAMESPACE_QUALIFIER sprep::nameprepProfile;

constexpr int32_t kLabelBufferCapacity = 100;
constexpr int32_t kNameBufferCapacity = 256;
constexpr int32_t kMaxLabelLength = 63;        // RFC 3490 5, in ASCII
constexpr int32_t kMaxDomainNameLength = 255;  // RFC 1034 3.1
constexpr UChar kFullStop = 0x2e;
constexpr UChar kHyphen = 0x2d;
const UChar kACEPrefix[] = {0x78, 0x6e, 0x2d, 0x2d};  // "xn--"
constexpr int32_t kACEPrefixLength = 4;

inline UChar asciiLower(UChar c) {
    return c >= 0x41 && c <= 0x5a ? (UChar)(c + 0x20) : c;
}

// Letters, digits and hyphen (RFC 1123 2.1, the STD3 ASCII rules).
inline bool isLDH(UChar c) {
    return c == kHyphen || (c >= 0x30 && c <= 0x39) || (c >= 0x41 && c <= 0x5a) ||
           (c >= 0x61 && c <= 0x7a);
}

// RFC 3490 3.1: full stop, ideographic full stop, fullwidth full stop,
// halfwidth ideographic full stop.
inline bool isLabelSeparator(UChar c) {
    return c == kFullStop || (c >= 0x3002 && (c == 0x3002 || c == 0xff0e || c == 0xff61));
}

bool startsWithACEPrefix(const UChar *s, int32_t length) {
    if (length < kACEPrefixLength) {
        return false;
    }
    for (int32_t k = 0; k < kACEPrefixLength; ++k) {
        if (asciiLower(s[k]) != kACEPrefix[k]) {
            return false;
        }
    }
    return true;
}

// Whether s is all ASCII; *failPos is the last ASCII unit that is not LDH,
// or -1 (the STD3 rules look at the ASCII units of any label).
bool scanLabel(const UChar *s, int32_t length, int32_t *failPos) {
    *failPos = -1;
    UChar all = 0;
    for (int32_t k = 0; k < length; ++k) {
        UChar c = s[k];
        all |= c;
        if (c < 0x80 && !isLDH(c)) {
            *failPos = k;
        }
    }
    return all < 0x80;
}

bool isASCII(const UChar *s, int32_t length) {
    for (int32_t k = 0; k < length; ++k) {
        if (s[k] >= 0x80) {
            return false;
        }
    }
    return true;
}

// Compares with A-Z lowered: the first difference, else the shorter first.
int32_t compareIgnoringASCIICase(const UChar *s1, int32_t length1, const UChar *s2,
                                 int32_t length2) {
    int32_t common = length1 < length2 ? length1 : length2;
    for (int32_t k = 0; k < common; ++k) {
        UChar c1 = asciiLower(s1[k]), c2 = asciiLower(s2[k]);
        if (c1 != c2) {
            return (int32_t)c1 - (int32_t)c2;
        }
    }
    return length1 == length2 ? 0 : length1 < length2 ? -1 : 1;
}

// Copies the result when it fits and terminates it.
int32_t copyResult(const UChar *s, int32_t length, UChar *dest, int32_t destCapacity,
                   UErrorCode *status) {
    if (length > 0 && length <= destCapacity) {
        u_memcpy(dest, s, length);
    }
    return u_terminateUChars(dest, destCapacity, length, status);
}

int32_t nameprep(const UStringPrepProfile *profile, const UChar *src, int32_t srcLength,
                 UCharBuffer<kLabelBufferCapacity> &out, int32_t options, UParseError *parseError,
                 UErrorCode *status) {
    return out.fill(
        [&](UChar *d, int32_t capacity, UErrorCode *ec) {
            return usprep_prepare(profile, src, srcLength, d, capacity,
                                  options & UIDNA_ALLOW_UNASSIGNED, parseError, ec);
        },
        status);
}

// RFC 3490 4.1 ToASCII of one label.
int32_t labelToASCII(const UStringPrepProfile *profile, const UChar *src, int32_t srcLength,
                     UChar *dest, int32_t destCapacity, int32_t options, UParseError *parseError,
                     UErrorCode *status) {
    if (srcLength < 0) {
        srcLength = u_strlen(src);
    }
    // Steps 1-2: nameprep, unless the label is ASCII (then it keeps its case).
    UCharBuffer<kLabelBufferCapacity> prepared;
    const UChar *label = src;
    int32_t length = srcLength;
    int32_t failPos;  // the last ASCII unit that is not LDH, or -1
    bool allASCII = scanLabel(src, srcLength, &failPos);
    if (!allASCII) {
        length = nameprep(profile, src, srcLength, prepared, options, parseError, status);
        if (U_FAILURE(*status)) {
            return 0;
        }
        label = prepared.data();
        allASCII = scanLabel(label, length, &failPos);
    }
    if (length == 0) {
        *status = U_IDNA_ZERO_LENGTH_LABEL_ERROR;
        return 0;
    }
    // Step 3: the STD3 ASCII rules.
    bool allLDH = failPos < 0;
    if ((options & UIDNA_USE_STD3_RULES) != 0 &&
        (!allLDH || label[0] == kHyphen || label[length - 1] == kHyphen)) {
        int32_t at = failPos >= 0 ? failPos : label[0] == kHyphen ? 0 : length - 1;
        uprv_syntaxError(label, at, length, parseError);
        *status = U_IDNA_STD3_ASCII_RULES_ERROR;
        return 0;
    }
    if (allASCII) {
        // Step 4 skipped: the label as it is. A label that does not fit reports
        // the overflow and its length, even when it is too long (step 8).
        if (length > destCapacity) {
            *status = U_BUFFER_OVERFLOW_ERROR;
            return length;
        }
        copyResult(label, length, dest, destCapacity, status);
    } else {
        // Steps 5-7: refuse an ACE prefix already there, Punycode, add the prefix.
        if (startsWithACEPrefix(label, length)) {
            uprv_syntaxError(label, 0, length, parseError);
            *status = U_IDNA_ACE_PREFIX_ERROR;
            return 0;
        }
        UCharBuffer<kLabelBufferCapacity> encoded;
        int32_t encodedLength = encoded.fill(
            [&](UChar *d, int32_t capacity, UErrorCode *ec) {
                return punycodeEncode(label, length, d, capacity, nullptr, ec);
            },
            status);
        if (U_FAILURE(*status)) {
            return 0;
        }
        length = kACEPrefixLength + encodedLength;
        if (length <= destCapacity) {
            u_memcpy(dest, kACEPrefix, kACEPrefixLength);
            u_memcpy(dest + kACEPrefixLength, encoded.data(), encodedLength);
        }
        u_terminateUChars(dest, destCapacity, length, status);
    }
    // Step 8.
    if (length > kMaxLabelLength) {
        *status = U_IDNA_LABEL_TOO_LONG_ERROR;
    }
    return length;
}

// RFC 3490 4.2 ToUnicode of one label. It never fails on the label's content:
// whatever goes wrong, the result is the label as it came.
int32_t labelToUnicode(const UStringPrepProfile *profile, const UChar *src, int32_t srcLength,
                       UChar *dest, int32_t destCapacity, int32_t options, UErrorCode *status) {
    if (srcLength < 0) {
        srcLength = u_strlen(src);
    } else if (srcLength == 0) {
        return 0;
    }
    UErrorCode labelStatus = U_ZERO_ERROR;
    UCharBuffer<kLabelBufferCapacity> prepared, decoded, reencoded;
    // Steps 1-2.
    const UChar *label = src;
    int32_t length = srcLength;
    if (!isASCII(src, srcLength)) {
        length = nameprep(profile, src, srcLength, prepared, options, nullptr, &labelStatus);
        label = prepared.data();
    }
    // Steps 3-7: decode, then verify that ToASCII gives the label back.
    if (U_SUCCESS(labelStatus) && startsWithACEPrefix(label, length)) {
        int32_t decodedLength = decoded.fill(
            [&](UChar *d, int32_t capacity, UErrorCode *ec) {
                return punycodeDecode(label + kACEPrefixLength, length - kACEPrefixLength, d,
                                      capacity, nullptr, ec);
            },
            &labelStatus);
        int32_t asciiLength = reencoded.fill(
            [&](UChar *d, int32_t capacity, UErrorCode *ec) {
                return labelToASCII(profile, decoded.data(), decodedLength, d, capacity, options,
                                    nullptr, ec);
            },
            &labelStatus);
        if (U_SUCCESS(labelStatus) &&
            compareIgnoringASCIICase(label, length, reencoded.data(), asciiLength) != 0) {
            labelStatus = U_IDNA_VERIFICATION_ERROR;
        }
        if (U_SUCCESS(labelStatus)) {
            return copyResult(decoded.data(), decodedLength, dest, destCapacity, status);
        }
    }
    if (labelStatus == U_MEMORY_ALLOCATION_ERROR) {
        *status = labelStatus;  // not the label's fault: report it
        return 0;
    }
    return copyResult(src, srcLength, dest, destCapacity, status);
}

// Runs convert(label, length, dest, capacity, status) over the labels of a
// domain name and joins the results with the separator separatorFor(c)
// gives for the source's separator c. convertEmptyLast says whether a name's
// empty last label (a name ending in a separator, or an empty name) is
// converted. A label that does not fit leaves the rest of the name counting
// only, so that the call ends with U_BUFFER_OVERFLOW_ERROR and the full length.
template <typename Convert, typename Separator>
int32_t convertName(const UChar *src, int32_t srcLength, UChar *dest, int32_t destCapacity,
                    bool convertEmptyLast, Convert convert, Separator separatorFor,
                    UErrorCode *status) {
    if (srcLength < 0) {
        srcLength = u_strlen(src);
    }
    int32_t length = 0;
    bool overflow = false;
    for (int32_t start = 0;;) {
        int32_t limit = start;
        while (limit < srcLength && !isLabelSeparator(src[limit])) {
            ++limit;
        }
        bool last = limit == srcLength;
        if (!last || limit > start || convertEmptyLast) {
            UErrorCode labelStatus = U_ZERO_ERROR;
            int32_t room = overflow ? 0 : destCapacity - length;
            int32_t n = convert(src + start, limit - start, room > 0 ? dest + length : nullptr,
                                room, &labelStatus);
            if (labelStatus == U_BUFFER_OVERFLOW_ERROR) {
                overflow = true;
            } else if (U_FAILURE(labelStatus)) {
                *status = labelStatus;
                return 0;
            }
            length += n;
        }
        if (last) {
            break;
        }
        if (!overflow && length < destCapacity) {
            dest[length] = separatorFor(src[limit]);
        } else {
            overflow = true;
        }
        ++length;
        start = limit + 1;
    }
    if (length > kMaxDomainNameLength) {
        *status = U_IDNA_DOMAIN_NAME_TOO_LONG_ERROR;
        return length;
    }
    return u_terminateUChars(dest, destCapacity, length, status);
}

int32_t nameToASCII(const UStringPrepProfile *profile, const UChar *src, int32_t srcLength,
                    UChar *dest, int32_t destCapacity, int32_t options, UParseError *parseError,
                    UErrorCode *status) {
    return convertName(
        src, srcLength, dest, destCapacity, false,
        [&](const UChar *label, int32_t length, UChar *d, int32_t capacity, UErrorCode *ec) {
            return labelToASCII(profile, label, length, d, capacity, options, parseError, ec);
        },
        [](UChar) { return kFullStop; }, status);
}

// The start of the four conversions: the checks of status and arguments, then
// run(profile) with the nameprep profile (a failure to load it returns
// openFailure). The profile stays open between calls, until u_cleanup,
// instead of being opened and closed each time: a cached profile stays
// loaded anyway, and a conversion then costs no cache lookup.
template <typename Run>
int32_t withNameprep(const UChar *src, int32_t srcLength, const UChar *dest, int32_t destCapacity,
                     int32_t openFailure, UErrorCode *status, Run run) {
    if (status == nullptr || U_FAILURE(*status) ||
        badArguments(src, srcLength, dest, destCapacity, status)) {
        return 0;
    }
    const UStringPrepProfile *profile = nameprepProfile(status);
    return U_FAILURE(*status) ? openFailure : run(profile);
}

}  // namespace

U_CAPI int32_t U_EXPORT2 uidna_toASCII(const UChar *src, int32_t srcLength, UChar *dest,
                                       int32_t destCapacity, int32_t options,
                                       UParseError *parseError, UErrorCode *status) {
    return withNameprep(src, srcLength, dest, destCapacity, -1, status,
                        [&](const UStringPrepProfile *profile) {
                            return labelToASCII(profile, src, srcLength, dest, destCapacity,
                                                options, parseError, status);
                        });
}

// parseError is never filled: the operation does not fail on the label.
U_CAPI int32_t U_EXPORT2 uidna_toUnicode(const UChar *src, int32_t srcLength, UChar *dest,
                                         int32_t destCapacity, int32_t options, UParseError *,
                                         UErrorCode *status) {
    return withNameprep(
        src, srcLength, dest, destCapacity, -1, status, [&](const UStringPrepProfile *profile) {
            int32_t length =
                labelToUnicode(profile, src, srcLength, dest, destCapacity, options, status);
            // An empty label given by length: terminated like every result.
            return u_terminateUChars(dest, destCapacity, length, status);
        });
}

U_CAPI int32_t U_EXPORT2 uidna_IDNToASCII(const UChar *src, int32_t srcLength, UChar *dest,
                                          int32_t destCapacity, int32_t options,
                                          UParseError *parseError, UErrorCode *status) {
    return withNameprep(src, srcLength, dest, destCapacity, 0, status,
                        [&](const UStringPrepProfile *profile) {
                            return nameToASCII(profile, src, srcLength, dest, destCapacity, options,
                                               parseError, status);
                        });
}

// parseError is never filled: the operation does not fail on the labels.
U_CAPI int32_t U_EXPORT2 uidna_IDNToUnicode(const UChar *src, int32_t srcLength, UChar *dest,
                                            int32_t destCapacity, int32_t options, UParseError *,
                                            UErrorCode *status) {
    return withNameprep(
        src, srcLength, dest, destCapacity, 0, status, [&](const UStringPrepProfile *profile) {
            return convertName(
                src, srcLength, dest, destCapacity, true,
                [&](const UChar *label, int32_t length, UChar *d, int32_t capacity,
                    UErrorCode *ec) {
                    return labelToUnicode(profile, label, length, d, capacity, options, ec);
                },
                [](UChar separator) { return separator; }, status);
        });
}

U_CAPI int32_t U_EXPORT2 uidna_compare(const UChar *s1, int32_t length1, const UChar *s2,
                                       int32_t length2, int32_t options, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return -1;
    }
    if (s1 == nullptr || s2 == nullptr || length1 < -1 || length2 < -1) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return -1;
    }
    const UStringPrepProfile *profile = nameprepProfile(status);
    if (U_FAILURE(*status)) {
        return -1;
    }
    UCharBuffer<kNameBufferCapacity> ascii1, ascii2;
    auto toASCII = [&](const UChar *s, int32_t length, UCharBuffer<kNameBufferCapacity> &out) {
        return out.fill(
            [&](UChar *d, int32_t capacity, UErrorCode *ec) {
                return nameToASCII(profile, s, length, d, capacity, options, nullptr, ec);
            },
            status);
    };
    int32_t n1 = toASCII(s1, length1, ascii1);
    int32_t n2 = toASCII(s2, length2, ascii2);
    if (U_FAILURE(*status)) {
        return -1;
    }
    return compareIgnoringASCIICase(ascii1.data(), n1, ascii2.data(), n2);
}
