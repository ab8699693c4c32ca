// zyl: Punycode (RFC 3492) with mixed-case annotation.
#include "idna/punycode.h"

#include "idna/uchar_buffer.h"
#include "zyl/string_functions.h"
#include "zyl/termination.h"
#include "zyl/utf16.h"

// Converts labels between UTF-16 and Punycode in both directions. The encoder writes the ASCII
// units first, then a variable-length delta for each other code point in ascending order; the
// decoder copies the ASCII part and replays the deltas, inserting each code point at its place.
// Both derive digit thresholds and bias from the same helpers and must update them at the same
// moments, or the deltas stop matching. All state is local to a call, and output beyond the
// capacity is only counted.
U_NAMESPACE_BEGIN
namespace idna {
namespace {

// RFC 3492 5: the bootstring parameters of Punycode.
constexpr int32_t kBase = 36, kTMin = 1, kTMax = 26, kSkew = 38, kDamp = 700;
constexpr int32_t kInitialBias = 72, kInitialN = 0x80;
constexpr UChar kDelimiter = 0x2d;  // "-"
// Sizes the encoder's stack array and bounds what one pass can add to delta.
constexpr int32_t kMaxCodePoints = 200;
constexpr int32_t kMaxInt = 0x7fffffff;

inline bool isUpperBasic(UChar c) {
    return c >= 0x41 && c <= 0x5a;
}

// RFC 3492 5: digits 0..25 are letters, 26..35 the decimal digits.
inline UChar digitToBasic(int32_t digit, bool upper) {
    return digit < 26 ? (UChar)((upper ? 0x41 : 0x61) + digit) : (UChar)(0x30 + digit - 26);
}

// Accepts both letter cases, so "a" and "A" are both 0, while "0" is 26 and "9" is 35.
inline int32_t basicToDigit(UChar c) {
    return c >= 0x30 && c <= 0x39   ? c - 0x30 + 26
           : c >= 0x41 && c <= 0x5a ? c - 0x41
           : c >= 0x61 && c <= 0x7a ? c - 0x61
                                    : -1;
}

// RFC 3492 6.1: the threshold of the digit at k.
inline int32_t threshold(int32_t k, int32_t bias) {
    // With the initial bias 72, the thresholds at k = 36, 72 and 108 are 1, 1 and 26.
    int32_t t = k - bias;
    return t < kTMin ? kTMin : t > kTMax ? kTMax : t;
}

// RFC 3492 6.1: bias adaptation.
int32_t adapt(int32_t delta, int32_t length, bool firstTime) {
    // Length includes the code point just handled, so it is at least 1 and the division below is
    // defined.
    delta = firstTime ? delta / kDamp : delta / 2;
    delta += delta / length;
    int32_t k = 0;
    for (; delta > ((kBase - kTMin) * kTMax) / 2; k += kBase) {
        delta /= kBase - kTMin;
    }
    return k + ((kBase - kTMin + 1) * delta) / (delta + kSkew);
}

inline void put(UChar *dest, int32_t capacity, int32_t &length, UChar c) {
    if (length < capacity) {
        dest[length] = c;
    }
    ++length;
}

}  // namespace

// RFC 3492 6.3.
int32_t punycodeEncode(const UChar *src, int32_t srcLength, UChar *dest, int32_t destCapacity,
                       const UBool *caseFlags, UErrorCode *status) {
    if (U_FAILURE(*status) || badArguments(src, srcLength, dest, destCapacity, status)) {
        return 0;
    }
    // The code points, basic ones as 0, others with their case flag in bit 31.
    uint32_t cps[kMaxCodePoints];
    int32_t count = 0, length = 0;
    for (int32_t j = 0; srcLength < 0 ? src[j] != 0 : j < srcLength; ++j) {
        if (count == kMaxCodePoints) {
            *status = U_INDEX_OUTOFBOUNDS_ERROR;
            return 0;
        }
        UChar c = src[j];
        bool upper = caseFlags != nullptr && caseFlags[j];
        if (c < 0x80) {
            cps[count++] = 0;
            // Without flags, ASCII letters keep the case they came in.
            if (caseFlags != nullptr) {
                if (upper && c >= 0x61 && c <= 0x7a) {
                    c = (UChar)(c - 0x20);
                } else if (!upper && isUpperBasic(c)) {
                    c = (UChar)(c + 0x20);
                }
            }
            put(dest, destCapacity, length, c);
            continue;
        }
        uint32_t cp = c;
        if (U16_IS_SURROGATE(c)) {
            // In NUL-terminated text src[j + 1] is at worst the terminator, which is not a trail
            // surrogate.
            bool havePair =
                U16_IS_LEAD(c) && (srcLength < 0 || j + 1 < srcLength) && U16_IS_TRAIL(src[j + 1]);
            if (!havePair) {
                *status = U_INVALID_CHAR_FOUND;
                return 0;
            }
            cp = (uint32_t)U16_GET_SUPPLEMENTARY(c, src[++j]);
        }
        cps[count++] = cp | (upper ? 0x80000000u : 0);
    }
    // So far each code point gave one output unit, so this is also the number of code points
    // already handled.
    int32_t basicLength = length;
    // A label with no ASCII gets no delimiter, while an all-ASCII one ends with it: "abc" becomes
    // "abc-".
    if (basicLength > 0) {
        put(dest, destCapacity, length, kDelimiter);
    }
    int32_t n = kInitialN, delta = 0, bias = kInitialBias;
    for (int32_t handled = basicLength; handled < count;) {
        // The smallest code point not handled yet.
        int32_t m = kMaxInt;
        // A match always exists, because handled < count leaves a code point at or above n; the
        // zeros standing for ASCII never match.
        for (int32_t j = 0; j < count; ++j) {
            int32_t q = (int32_t)(cps[j] & 0x7fffffff);
            if (n <= q && q < m) {
                m = q;
            }
        }
        // Each pass adds at most kMaxCodePoints to delta besides this step.
        int64_t grown = delta + (int64_t)(m - n) * (handled + 1);
        if (grown > kMaxInt - kMaxCodePoints) {
            *status = U_INTERNAL_PROGRAM_ERROR;
            return 0;
        }
        // Each value skipped costs handled + 1, one per possible insertion place. For "bücher",
        // (0xfc - 0x80) * 6 = 744.
        delta = (int32_t)grown;
        n = m;
        for (int32_t j = 0; j < count; ++j) {
            int32_t q = (int32_t)(cps[j] & 0x7fffffff);
            // Each smaller code point passed moves the insertion place by one; the "b" before "ü"
            // brings 744 to 745.
            if (q < n) {
                ++delta;
            } else if (q == n) {
                // delta as a variable-length integer; only the final digit carries the case.
                q = delta;
                // Least significant digit first; a digit below its threshold ends the number. 745
                // gives 10, 21, 0, written "kva", so "bücher" encodes as "bcher-kva".
                for (int32_t k = kBase;; k += kBase) {
                    int32_t t = threshold(k, bias);
                    if (q < t) {
                        break;
                    }
                    put(dest, destCapacity, length, digitToBasic(t + (q - t) % (kBase - t), false));
                    q = (q - t) / (kBase - t);
                }
                put(dest, destCapacity, length, digitToBasic(q, (cps[j] & 0x80000000u) != 0));
                // Must run before delta is cleared and handled grows, since it needs both old
                // values.
                bias = adapt(delta, handled + 1, handled == basicLength);
                delta = 0;
                ++handled;
            }
        }
        // Steps past the end of the string, to the first place for the next n.
        ++delta;
        ++n;
    }
    return u_terminateUChars(dest, destCapacity, length, status);
}

// RFC 3492 6.2.
int32_t punycodeDecode(const UChar *src, int32_t srcLength, UChar *dest, int32_t destCapacity,
                       UBool *caseFlags, UErrorCode *status) {
    if (U_FAILURE(*status) || badArguments(src, srcLength, dest, destCapacity, status)) {
        return 0;
    }
    if (srcLength < 0) {
        srcLength = u_strlen(src);
    }
    // The basic code points: everything before the last delimiter.
    int32_t basicLength = srcLength;
    while (basicLength > 0 && src[basicLength - 1] != kDelimiter) {
        --basicLength;
    }
    // Without a delimiter this stays 0 and all units are digits. A "-" found only at index 0 also
    // gives 0, and is then rejected as a digit.
    basicLength = basicLength > 0 ? basicLength - 1 : 0;
    for (int32_t j = 0; j < basicLength; ++j) {
        UChar b = src[j];
        if (b >= 0x80) {
            *status = U_INVALID_CHAR_FOUND;
            return 0;
        }
        if (j < destCapacity) {
            dest[j] = b;
            if (caseFlags != nullptr) {
                caseFlags[j] = isUpperBasic(b);
            }
        }
    }
    int32_t length = basicLength;  // UTF-16 units
    int32_t count = basicLength;   // code points
    // Code point indexes up to this one are UTF-16 indexes as well.
    constexpr int32_t kNoSupplementary = kMaxInt;
    // Lets insertions before any surrogate pair use the code point index directly, without walking
    // the string.
    int32_t firstSupplementary = kNoSupplementary;
    int32_t n = kInitialN, i = 0, bias = kInitialBias;
    // After the delimiter, if there were basic code points.
    for (int32_t in = basicLength > 0 ? basicLength + 1 : 0; in < srcLength;) {
        // A variable-length integer: i grows by its value.
        int32_t oldi = i, w = 1;
        for (int32_t k = kBase;; k += kBase) {
            if (in >= srcLength) {
                *status = U_ILLEGAL_CHAR_FOUND;  // the integer is cut short
                return 0;
            }
            int32_t digit = basicToDigit(src[in++]);
            if (digit < 0) {
                *status = U_INVALID_CHAR_FOUND;
                return 0;
            }
            // Overflow checks in 64 bits: no divisions on the way.
            int64_t next = i + (int64_t)digit * w;
            if (next > kMaxInt) {
                *status = U_ILLEGAL_CHAR_FOUND;
                return 0;
            }
            i = (int32_t)next;
            int32_t t = threshold(k, bias);
            if (digit < t) {
                break;
            }
            int64_t weight = (int64_t)w * (kBase - t);
            if (weight > kMaxInt) {
                *status = U_ILLEGAL_CHAR_FOUND;
                return 0;
            }
            w = (int32_t)weight;
        }
        ++count;
        // Later rounds start with i at least 1 because of the ++i below, so oldi == 0 marks the
        // first delta, matching the encoder's test.
        bias = adapt(i - oldi, count, oldi == 0);
        // The quotient advances n and the remainder is the insertion index. For "bcher-kva", i =
        // 745 and count = 6 give 124 and 1: 0x80 + 124 = 0xfc goes in after "b".
        int32_t step = i / count;
        if (step > kMaxInt - n) {
            *status = U_ILLEGAL_CHAR_FOUND;
            return 0;
        }
        n += step;
        i -= step * count;
        if (n > 0x10ffff || U_IS_SURROGATE(n)) {
            *status = U_ILLEGAL_CHAR_FOUND;
            return 0;
        }
        // Insert n at code point index i.
        int32_t units = U16_LENGTH(n);
        // Once one insertion does not fit, length exceeds the capacity and no later one fits
        // either, so dest is never edited with a gap in it.
        if (length + units <= destCapacity) {
            int32_t at;
            if (i <= firstSupplementary) {
                at = i;
                if (units > 1) {
                    firstSupplementary = i;
                } else if (firstSupplementary != kNoSupplementary) {
                    // A single unit inserted at or before the first pair pushes that pair along by
                    // one.
                    ++firstSupplementary;
                }
            } else {
                at = firstSupplementary;
                // Beyond the first pair, indexes and units differ, so the remaining code points
                // are stepped over from there.
                U16_FWD_N(dest, at, length, i - firstSupplementary);
            }
            if (at < length) {
                u_memmove(dest + at + units, dest + at, length - at);
                if (caseFlags != nullptr) {
                    // Runs from the end down because the ranges overlap; going upward would
                    // overwrite flags not yet moved.
                    for (int32_t j = length - 1; j >= at; --j) {
                        caseFlags[j + units] = caseFlags[j];
                    }
                }
            }
            if (units == 1) {
                dest[at] = (UChar)n;
            } else {
                dest[at] = U16_LEAD(n);
                dest[at + 1] = U16_TRAIL(n);
            }
            if (caseFlags != nullptr) {
                // The unit at in - 1 is the final digit of the delta just read, which carries the
                // case.
                caseFlags[at] = isUpperBasic(src[in - 1]);
                if (units > 1) {
                    caseFlags[at + 1] = false;
                }
            }
        }
        length += units;
        // The next delta counts from the place after this code point.
        ++i;
    }
    return u_terminateUChars(dest, destCapacity, length, status);
}

}  // namespace idna
U_NAMESPACE_END
