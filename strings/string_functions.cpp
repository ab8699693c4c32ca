// zyl: length, copying, searching and tokenising of UTF-16 strings.
//
// Searches never report a match that begins or ends in the middle of a
// surrogate pair: a match at [match, matchLimit) is rejected when it starts
// with a trail unit preceded by a lead unit, or ends with a lead unit followed
// by a trail unit (both looked at only inside the text).
#include "zyl/string_functions.h"
#include "foundation/memory.h"
#include "zyl/utf16.h"

namespace {

/* limit is null for NUL-terminated text: the unit after the match is then read
 * (it may be the terminator, which is no trail). */
inline bool isMatchAtCodePointBoundary(const UChar *start, const UChar *match,
                                       const UChar *matchLimit, const UChar *limit) {
    // The test against start comes before the read of match - 1, so nothing ahead of the text is
    // touched. For example, searching for a lone DE00 in D83D DE00 is refused here.
    if (U16_IS_TRAIL(*match) && start != match && U16_IS_LEAD(*(match - 1))) {
        return false;  // would start inside a pair
    }
    // With a null limit the inequality holds for any match end, so the following unit is read;
    // with a real limit, a match that ends the text skips that read.
    if (U16_IS_LEAD(*(matchLimit - 1)) && matchLimit != limit && U16_IS_TRAIL(*matchLimit)) {
        return false;  // would end inside a pair
    }
    return true;
}

/* Walks string by code points and finds the first one that is (polarity true)
 * or is not (polarity false) in matchSet. Returns its index, or the string
 * length with *found false. */
int32_t matchFromSet(const UChar *string, const UChar *matchSet, bool polarity, bool *found) {
    // Splitting the set saves work: a surrogate in the string cannot equal anything in this
    // prefix. For the set "a", D83D DE00, "b", matchBMPLength is 1 and matchLength is 4.
    int32_t matchBMPLength = 0;  // leading run of non-surrogate units of the set
    UChar c;
    while ((c = matchSet[matchBMPLength]) != 0 && !U16_IS_SURROGATE(c)) {
        ++matchBMPLength;
    }
    int32_t matchLength = matchBMPLength;
    while (matchSet[matchLength] != 0) {
        ++matchLength;
    }
    int32_t i = 0;
    while ((c = string[i]) != 0) {
        ++i;
        bool member = false;
        int32_t cpStart = i - 1;
        if (!U16_IS_SURROGATE(c)) {
            // The whole set is scanned, since BMP characters may also follow the first surrogate,
            // like the "b" in the example above.
            for (int32_t m = 0; m < matchLength; ++m) {
                if (c == matchSet[m]) {
                    member = true;
                    break;
                }
            }
        } else {
            UChar32 cp = c;
            UChar c2;
            // Reading string[i] is within bounds because c was not the terminator; at worst this
            // reads the NUL, which is no trail, and a lone lead then stays a code point of its
            // own.
            if (U16_IS_SURROGATE_LEAD(c) && U16_IS_TRAIL(c2 = string[i])) {
                ++i;
                cp = U16_GET_SUPPLEMENTARY(c, c2);
            }
            for (int32_t m = matchBMPLength; m < matchLength;) {
                UChar32 matchCp;
                // Decoding the set by code points keeps an unpaired surrogate in the string from
                // matching half of a pair in the set.
                U16_NEXT(matchSet, m, matchLength, matchCp);
                if (cp == matchCp) {
                    member = true;
                    break;
                }
            }
        }
        if (member == polarity) {
            *found = true;
            return cpStart;
        }
    }
    *found = false;
    // i stands on the terminator here, so it equals the string length in units.
    return i;
}

}  // namespace

/* ---- Length and counting ---- */

U_CAPI int32_t U_EXPORT2 u_strlen(const UChar *s) {
    const UChar *t = s;
    while (*t != 0) {
        ++t;
    }
    return (int32_t)(t - s);
}

// Counts a surrogate pair as one and an unpaired surrogate as one. With an explicit length, NULs
// inside the text are counted too; with -1 the first NUL ends it. Null text or a length below -1
// gives 0.
U_CAPI int32_t U_EXPORT2 u_countChar32(const UChar *s, int32_t length) {
    if (s == nullptr || length < -1) {
        return 0;
    }
    int32_t count = 0;
    if (length >= 0) {
        while (length > 0) {
            ++count;
            // The length test precedes the read of s[1], so a lead at the very end is counted
            // alone without looking past the text.
            if (U16_IS_LEAD(*s) && length >= 2 && U16_IS_TRAIL(s[1])) {
                s += 2;
                length -= 2;
            } else {
                ++s;
                --length;
            }
        }
    } else {
        UChar c;
        while ((c = *s++) != 0) {
            ++count;
            if (U16_IS_LEAD(c) && U16_IS_TRAIL(*s)) {
                ++s;
            }
        }
    }
    return count;
}

// Answers whether the text has more than number code points, stopping as early as it can instead
// of counting to the end. A negative number is exceeded by any text, even a null one.
U_CAPI UBool U_EXPORT2 u_strHasMoreChar32Than(const UChar *s, int32_t length, int32_t number) {
    if (number < 0) {
        return true;
    }
    if (s == nullptr || length < -1) {
        return false;
    }
    if (length == -1) {
        for (;;) {
            // The end is tested before number, so an exact count is not "more": "ab" with number 2
            // reaches the NUL and gives false, while with number 1 it still sees "b" and gives
            // true.
            if (*s == 0) {
                return false;
            }
            if (number == 0) {
                return true;
            }
            UChar c = *s++;
            if (U16_IS_LEAD(c) && U16_IS_TRAIL(*s)) {
                ++s;
            }
            --number;
        }
    }
    // Every code point takes at most two units.
    if (((int64_t)length + 1) / 2 > number) {
        // Five units hold at least three code points, so number 2 is exceeded without reading the
        // text. The 64-bit sum keeps length + 1 from overflowing.
        return true;
    }
    // Each pair makes the code point count one less than the unit count, so the answer is true
    // just when there are fewer pairs than this. With length 5 and number 3 the value is 2, and a
    // second pair leaves 3 code points, which is not more than 3.
    int32_t maxSupplementary = length - number;
    if (maxSupplementary <= 0) {
        return false;
    }
    const UChar *limit = s + length;
    for (;;) {
        if (s == limit) {
            return false;
        }
        if (number == 0) {
            return true;
        }
        if (U16_IS_LEAD(*s++) && s != limit && U16_IS_TRAIL(*s)) {
            ++s;
            if (--maxSupplementary <= 0) {
                return false;  // too many pairs for more than number code points
            }
        }
        --number;
    }
}

/* ---- Copying and filling ---- */

U_CAPI UChar *U_EXPORT2 u_strcpy(UChar *dst, const UChar *src) {
    UChar *d = dst;
    while ((*d++ = *src++) != 0) {
    }
    return dst;
}

// Copies at most n units and stops after a NUL. When src has n or more units before its NUL, dst
// is left unterminated; a shorter src is not padded.
U_CAPI UChar *U_EXPORT2 u_strncpy(UChar *dst, const UChar *src, int32_t n) {
    UChar *d = dst;
    while (n > 0 && (*d++ = *src++) != 0) {
        --n;
    }
    return dst;
}

U_CAPI UChar *U_EXPORT2 u_strcat(UChar *dst, const UChar *src) {
    UChar *d = dst;
    while (*d != 0) {
        ++d;
    }
    while ((*d++ = *src++) != 0) {
    }
    return dst;
}

// Appends at most n units and, unlike u_strncpy, terminates the result, so dst needs room for n +
// 1 units after its present text.
U_CAPI UChar *U_EXPORT2 u_strncat(UChar *dst, const UChar *src, int32_t n) {
    if (n > 0) {
        UChar *d = dst;
        while (*d != 0) {
            ++d;
        }
        while ((*d = *src) != 0) {
            ++d;
            if (--n == 0) {
                *d = 0;
                break;
            }
            ++src;
        }
    }
    return dst;
}

// A count of zero or less copies nothing; without the test a negative count would become a huge
// size_t. The ranges must not overlap, which is what u_memmove is for.
U_CAPI UChar *U_EXPORT2 u_memcpy(UChar *dest, const UChar *src, int32_t count) {
    if (count > 0) {
        uprv_memcpy(dest, src, (size_t)count * sizeof(UChar));
    }
    return dest;
}

U_CAPI UChar *U_EXPORT2 u_memmove(UChar *dest, const UChar *src, int32_t count) {
    if (count > 0) {
        uprv_memmove(dest, src, (size_t)count * sizeof(UChar));
    }
    return dest;
}

U_CAPI UChar *U_EXPORT2 u_memset(UChar *dest, UChar c, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        dest[i] = c;
    }
    return dest;
}

/* ---- Searching ---- */

U_CAPI UChar *U_EXPORT2 u_strFindFirst(const UChar *s, int32_t length, const UChar *sub,
                                       int32_t subLength) {
    // A null or invalid sub is treated like an empty one and matches at s. This is checked before
    // s, so a null s comes back as null.
    if (sub == nullptr || subLength < -1) {
        return const_cast<UChar *>(s);
    }
    if (s == nullptr || length < -1) {
        return nullptr;
    }
    const UChar *start = s;
    if (subLength < 0) {
        subLength = u_strlen(sub);
    }
    if (subLength == 0) {
        return const_cast<UChar *>(s);
    }
    UChar cs = *sub++;  // first unit of sub; sub is now the rest
    --subLength;
    // Single non-surrogate units go to the simpler scans. Those send surrogates back here with a
    // length of 1, so excluding surrogates in this test is what stops the two from calling each
    // other endlessly.
    if (subLength == 0 && !U16_IS_SURROGATE(cs)) {
        return length < 0 ? u_strchr(s, cs) : u_memchr(s, cs, length);
    }
    // For a single surrogate the rest is empty, so the inner loops go straight to the boundary
    // check.
    const UChar *subLimit = sub + subLength;
    if (length < 0) {
        UChar c;
        while ((c = *s++) != 0) {
            if (c != cs) {
                continue;
            }
            const UChar *p = s;
            const UChar *q = sub;
            for (;;) {
                if (q == subLimit) {
                    if (isMatchAtCodePointBoundary(start, s - 1, p, nullptr)) {
                        return const_cast<UChar *>((s - 1));
                    }
                    break;
                }
                if ((c = *p) == 0) {
                    // Giving up entirely is right: a later start would have even fewer units left
                    // before the end.
                    return nullptr;  // the text ends inside a candidate
                }
                if (c != *q) {
                    break;
                }
                ++p;
                ++q;
            }
        }
        return nullptr;
    }
    // subLength no longer counts the first unit, so equality already means the text is one unit
    // short.
    if (length <= subLength) {
        return nullptr;  // sub is longer than the text
    }
    const UChar *limit = s + length;
    // Start positions end here, so the inner loop can read p without a limit check. With 10 units
    // of text and a sub of 3, subLength is 2 and starts 0 to 7 are tried.
    const UChar *preLimit = limit - subLength;
    while (s != preLimit) {
        if (*s++ != cs) {
            continue;
        }
        const UChar *p = s;
        const UChar *q = sub;
        for (;;) {
            if (q == subLimit) {
                if (isMatchAtCodePointBoundary(start, s - 1, p, limit)) {
                    return const_cast<UChar *>((s - 1));
                }
                break;
            }
            if (*p != *q) {
                break;
            }
            ++p;
            ++q;
        }
    }
    return nullptr;
}

U_CAPI UChar *U_EXPORT2 u_strstr(const UChar *s, const UChar *substring) {
    return u_strFindFirst(s, -1, substring, -1);
}

// Mirror of u_strFindFirst: it anchors on the last unit of sub and compares backwards. An empty
// sub gives the start of s here as well, not its end.
U_CAPI UChar *U_EXPORT2 u_strFindLast(const UChar *s, int32_t length, const UChar *sub,
                                      int32_t subLength) {
    if (sub == nullptr || subLength < -1) {
        return const_cast<UChar *>(s);
    }
    if (s == nullptr || length < -1) {
        return nullptr;
    }
    if (subLength < 0) {
        subLength = u_strlen(sub);
    }
    if (subLength == 0) {
        return const_cast<UChar *>(s);
    }
    const UChar *subLimit = sub + subLength - 1;  // at the last unit of sub
    UChar cs = *subLimit;
    --subLength;
    if (subLength == 0 && !U16_IS_SURROGATE(cs)) {
        return length < 0 ? u_strrchr(s, cs) : u_memrchr(s, cs, length);
    }
    if (length < 0) {
        length = u_strlen(s);
    }
    if (length <= subLength) {
        return nullptr;
    }
    const UChar *start = s;
    const UChar *textLimit = s + length;
    const UChar *limit = textLimit;
    // With a sub of 3 units in a text of 10, subLength is 2, so the last unit is looked for at
    // indexes 9 down to 2 and the backward comparison cannot run ahead of start.
    s += subLength;  // the last unit of sub cannot match before here
    while (s != limit) {
        if (*(--limit) != cs) {
            continue;
        }
        const UChar *p = limit;
        const UChar *q = subLimit;
        for (;;) {
            if (q == sub) {
                if (isMatchAtCodePointBoundary(start, p, limit + 1, textLimit)) {
                    return const_cast<UChar *>(p);
                }
                break;
            }
            if (*(--p) != *(--q)) {
                break;
            }
        }
    }
    return nullptr;
}

U_CAPI UChar *U_EXPORT2 u_strrstr(const UChar *s, const UChar *substring) {
    return u_strFindLast(s, -1, substring, -1);
}

// The match is tested before the end, so searching for 0 returns the address of the terminator.
U_CAPI UChar *U_EXPORT2 u_strchr(const UChar *s, UChar c) {
    if (U16_IS_SURROGATE(c)) {
        return u_strFindFirst(s, -1, &c, 1);  // only an unpaired one counts
    }
    for (;;) {
        UChar cs = *s;
        if (cs == c) {
            return const_cast<UChar *>(s);
        }
        if (cs == 0) {
            return nullptr;
        }
        ++s;
    }
}

U_CAPI UChar *U_EXPORT2 u_memchr(const UChar *s, UChar c, int32_t count) {
    if (count <= 0) {
        return nullptr;
    }
    // The delegated search adds the pair boundary check, so half of a surrogate pair is not
    // reported.
    if (U16_IS_SURROGATE(c)) {
        return u_strFindFirst(s, count, &c, 1);
    }
    const UChar *limit = s + count;
    do {
        if (*s == c) {
            return const_cast<UChar *>(s);
        }
    } while (++s != limit);
    return nullptr;
}

// BMP values, lone surrogates included, go to u_strchr. Negative values become large when cast to
// unsigned and are refused with those above 0x10ffff.
U_CAPI UChar *U_EXPORT2 u_strchr32(const UChar *s, UChar32 c) {
    if ((uint32_t)c <= 0xffff) {
        return u_strchr(s, (UChar)c);
    }
    if ((uint32_t)c > 0x10ffff) {
        return nullptr;
    }
    UChar lead = U16_LEAD(c), trail = U16_TRAIL(c);
    for (UChar cs; (cs = *s) != 0; ++s) {
        // A lead directly followed by its trail is a complete pair, so no boundary check is
        // needed. s[1] is readable because *s is not the terminator.
        if (cs == lead && s[1] == trail) {
            return const_cast<UChar *>(s);
        }
    }
    return nullptr;
}

U_CAPI UChar *U_EXPORT2 u_memchr32(const UChar *s, UChar32 c, int32_t count) {
    if ((uint32_t)c <= 0xffff) {
        return u_memchr(s, (UChar)c, count);
    }
    if (count < 2 || (uint32_t)c > 0x10ffff) {
        return nullptr;
    }
    UChar lead = U16_LEAD(c), trail = U16_TRAIL(c);
    // For a count of 5, starts 0 to 3 are tried. The count < 2 test above guarantees at least one
    // start, which the do loop relies on.
    const UChar *limit = s + count - 1;  // the last position a pair can start
    do {
        if (*s == lead && s[1] == trail) {
            return const_cast<UChar *>(s);
        }
    } while (++s != limit);
    return nullptr;
}

// Needs one forward pass, remembering the latest hit, since the end is unknown. As in u_strchr,
// searching for 0 finds the terminator.
U_CAPI UChar *U_EXPORT2 u_strrchr(const UChar *s, UChar c) {
    if (U16_IS_SURROGATE(c)) {
        return u_strFindLast(s, -1, &c, 1);
    }
    const UChar *result = nullptr;
    for (;;) {
        UChar cs = *s;
        if (cs == c) {
            result = s;
        }
        if (cs == 0) {
            return const_cast<UChar *>(result);
        }
        ++s;
    }
}

U_CAPI UChar *U_EXPORT2 u_memrchr(const UChar *s, UChar c, int32_t count) {
    if (count <= 0) {
        return nullptr;
    }
    if (U16_IS_SURROGATE(c)) {
        return u_strFindLast(s, count, &c, 1);
    }
    const UChar *limit = s + count;
    do {
        if (*(--limit) == c) {
            return const_cast<UChar *>(limit);
        }
    } while (s != limit);
    return nullptr;
}

U_CAPI UChar *U_EXPORT2 u_strrchr32(const UChar *s, UChar32 c) {
    if ((uint32_t)c <= 0xffff) {
        return u_strrchr(s, (UChar)c);
    }
    if ((uint32_t)c > 0x10ffff) {
        return nullptr;
    }
    UChar lead = U16_LEAD(c), trail = U16_TRAIL(c);
    const UChar *result = nullptr;
    for (UChar cs; (cs = *s) != 0; ++s) {
        if (cs == lead && s[1] == trail) {
            result = s;
        }
    }
    return const_cast<UChar *>(result);
}

U_CAPI UChar *U_EXPORT2 u_memrchr32(const UChar *s, UChar32 c, int32_t count) {
    if ((uint32_t)c <= 0xffff) {
        return u_memrchr(s, (UChar)c, count);
    }
    if (count < 2 || (uint32_t)c > 0x10ffff) {
        return nullptr;
    }
    UChar lead = U16_LEAD(c), trail = U16_TRAIL(c);
    // Walks down looking for the trail first and stops before p reaches s, so p - 1 stays inside
    // the text.
    const UChar *p = s + count - 1;  // at the last unit
    do {
        if (*p == trail && *(p - 1) == lead) {
            return const_cast<UChar *>((p - 1));
        }
    } while (--p != s);
    return nullptr;
}

U_CAPI UChar *U_EXPORT2 u_strpbrk(const UChar *string, const UChar *matchSet) {
    bool found;
    int32_t idx = matchFromSet(string, matchSet, true, &found);
    // found is needed because a miss also yields a valid index, that of the terminator.
    return found ? const_cast<UChar *>((string + idx)) : nullptr;
}

// Length of the leading run with no member of matchSet; without any member that is the whole
// string length, so found can be ignored.
U_CAPI int32_t U_EXPORT2 u_strcspn(const UChar *string, const UChar *matchSet) {
    bool found;
    return matchFromSet(string, matchSet, true, &found);
}

// Length of the leading run made up of members, found by looking for the first code point outside
// the set. An empty set gives 0.
U_CAPI int32_t U_EXPORT2 u_strspn(const UChar *string, const UChar *matchSet) {
    bool found;
    return matchFromSet(string, matchSet, false, &found);
}

// Cuts tokens out of src in place: pass the text on the first call and null afterwards, with the
// same saveState. For "a;;b" and ";", the calls give "a", "b", then null. Runs of delimiters count
// as one, so no empty tokens appear.
U_CAPI UChar *U_EXPORT2 u_strtok_r(UChar *src, const UChar *delim, UChar **saveState) {
    UChar *tokSource;
    if (src != nullptr) {
        tokSource = src;
        *saveState = src;
    } else if (*saveState != nullptr) {
        tokSource = *saveState;
    } else {
        return nullptr;
    }
    tokSource += u_strspn(tokSource, delim);  // skip leading delimiters
    if (*tokSource == 0) {
        *saveState = nullptr;
        // The cleared state makes further calls with a null src return null as well.
        return nullptr;
    }
    UChar *nextToken = u_strpbrk(tokSource, delim);
    if (nextToken != nullptr) {
        UChar32 c;
        int32_t i = 0;
        int32_t length = U16_IS_LEAD(nextToken[0]) ? 2 : 1;
        // The delimiter has to be decoded before its first unit is overwritten with NUL, as its
        // length is needed to step over it. A supplementary delimiter takes two units, and
        // resuming after one would leave a stray trail at the front of the next token.
        U16_NEXT(nextToken, i, length, c);
        *nextToken = 0;
        *saveState = nextToken + U16_LENGTH(c);  // after the whole delimiter
    } else {
        *saveState = nullptr;  // the last token
    }
    return tokSource;
}
