// Rule white space and the shared helpers of pattern and rule parsers:
// numbers, escapes, white space, keyword patterns and rule quoting.
#include "sets/rule_utility.h"

#include "zyl/case_properties.h"
#include "zyl/char_properties.h"
#include "zyl/unicode_filter.h"
#include "zyl/unicode_set.h"
#include "zyl/utf16.h"

namespace {

// Reads and writes the small pieces of rule syntax: white space, numbers, identifiers, keyword
// patterns, escapes and quotes. The parse functions that take a position by reference leave it
// unchanged on failure, so a caller detects failure from the position or from the result. The
// white space test serves skipping and matching as well as the decision to quote. appendToRule
// keeps state between calls: characters that need quotes gather in the caller's quoteBuf and reach
// the rule only when a later literal or escaped character, or a closing call with isLiteral set
// and c equal to -1, flushes them.
const UChar kApostrophe = 0x27;
const UChar kBackslash = 0x5c;

inline UChar digitChar(int32_t d) {
    return (UChar)(d < 10 ? 0x30 + d : 0x41 + d - 10);
}

inline bool isAsciiAlnum(UChar32 c) {
    return (c >= 0x30 && c <= 0x39) || (c >= 0x41 && c <= 0x5a) || (c >= 0x61 && c <= 0x7a);
}

}  // namespace

U_CAPI UBool U_EXPORT2 uprv_isRuleWhiteSpace(UChar32 c) {
    return (UBool)((c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0x200e ||
                   c == 0x200f || c == 0x2028 || c == 0x2029);
}

// Holds the same code points as uprv_isRuleWhiteSpace, so the two lists must change together. The
// caller owns the returned set; null means failure.
U_CAPI USet *U_EXPORT2 uprv_openRuleWhiteSpaceSet(UErrorCode *ec) {
    if (ec == nullptr || U_FAILURE(*ec)) {
        return nullptr;
    }
    zyl_4_1::UnicodeSet *set = new zyl_4_1::UnicodeSet(9, 0xd);
    if (set == nullptr || set->isBogus()) {
        delete set;
        *ec = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    set->add(0x20).add(0x85).add(0x200e, 0x200f).add(0x2028, 0x2029);
    if (set->isBogus()) {
        delete set;
        *ec = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    return set->toUSet();
}

// Digits are produced lowest first, padded with zeros and then reversed. With i = 255, radix 16
// and minwidth 4 the buffer goes from "FF00" to "00FF" and 4 is returned. If capacity runs out,
// the low digits are the ones kept: 12345 in three units gives "345".
U_CAPI int32_t U_EXPORT2 uprv_itou(UChar *buffer, int32_t capacity, uint32_t i, uint32_t radix,
                                   int32_t minwidth) {
    if (buffer == nullptr || capacity <= 0) {
        return 0;
    }
    if (radix < 2 || radix > 36) {
        buffer[0] = 0;  // no digits in a radix that has none
        return 0;
    }
    int32_t length = 0;
    do {
        buffer[length++] = digitChar((int32_t)(i % radix));
        i /= radix;
    } while (i != 0 && length < capacity);
    while (length < minwidth && length < capacity) {
        buffer[length++] = 0x30;
    }
    // A result that fills the buffer exactly has no terminator, so callers must use the returned
    // length.
    if (length < capacity) {
        buffer[length] = 0;
    }
    for (int32_t j = 0; j < length / 2; ++j) {
        UChar t = buffer[j];
        buffer[j] = buffer[length - 1 - j];
        buffer[length - 1 - j] = t;
    }
    return length;
}

U_NAMESPACE_BEGIN

UnicodeString &U_EXPORT2 ZYL_Utility::appendNumber(UnicodeString &result, int32_t n, int32_t radix,
                                                   int32_t minDigits) {
    if (radix < 2 || radix > 36) {
        return result.append((UChar)0x3f);  // '?'
    }
    int64_t value = n;
    if (value < 0) {
        value = -value;
        result.append((UChar)0x2d);
    }
    UChar digits[40];
    int32_t count = 0;
    do {
        digits[count++] = digitChar((int32_t)(value % radix));
        value /= radix;
    } while (value != 0);
    for (int32_t k = count; k < minDigits; ++k) {
        result.append((UChar)0x30);
    }
    while (count > 0) {
        result.append(digits[--count]);
    }
    return result;
}

UBool U_EXPORT2 ZYL_Utility::isUnprintable(UChar32 c) {
    return (UBool)(c < 0x20 || c > 0x7e);
}

UBool U_EXPORT2 ZYL_Utility::escapeUnprintable(UnicodeString &result, UChar32 c) {
    if (!isUnprintable(c)) {
        return false;
    }
    result.append(kBackslash);
    int32_t width = 4;
    if ((c & ~0xffff) != 0) {
        result.append((UChar)0x55);  // 'U'
        width = 8;
    } else {
        result.append((UChar)0x75);  // 'u'
    }
    for (int32_t shift = (width - 1) * 4; shift >= 0; shift -= 4) {
        result.append(digitChar((c >> shift) & 0xf));
    }
    return true;
}

// Returns the index after the white space in either case; pos is written only when advance is set.
// A negative pos is read as 0.
int32_t U_EXPORT2 ZYL_Utility::skipWhitespace(const UnicodeString &str, int32_t &pos,
                                              UBool advance) {
    int32_t p = pos < 0 ? 0 : pos;
    while (p < str.length()) {
        UChar32 c = str.char32At(p);
        if (!uprv_isRuleWhiteSpace(c)) {
            break;
        }
        p += U16_LENGTH(c);
    }
    if (advance) {
        pos = p;
    }
    return p;
}

UBool U_EXPORT2 ZYL_Utility::parseChar(const UnicodeString &text, int32_t &pos, UChar ch) {
    int32_t start = pos;
    skipWhitespace(text, pos, true);
    if (pos >= text.length() || text.charAt(pos) != ch) {
        pos = start;
        return false;
    }
    ++pos;
    return true;
}

// Matches pat against text and returns the index after the match, or -1. With pat "~=" and text "
// =" from 0, the blanks move index to 2, '=' ends the '~' and is then matched itself, and 3 is
// returned. An empty pattern matches at once.
int32_t U_EXPORT2 ZYL_Utility::parsePattern(const UnicodeString &pat, const Replaceable &text,
                                            int32_t index, int32_t limit) {
    int32_t ipat = 0;
    if (ipat == pat.length()) {
        return index;
    }
    UChar32 cpat = pat.char32At(ipat);
    while (index < limit) {
        UChar32 c = text.char32At(index);
        if (cpat == 0x7e) {  // '~': zero or more white space
            if (uprv_isRuleWhiteSpace(c)) {
                index += U16_LENGTH(c);
                continue;
            }
            // The character that ends the white space is not consumed; the next round compares it
            // with the following pattern character.
            if (++ipat == pat.length()) {
                return index;
            }
        } else if (c == cpat) {
            int32_t n = U16_LENGTH(c);
            index += n;
            ipat += n;
            if (ipat == pat.length()) {
                return index;
            }
        } else {
            return -1;
        }
        cpat = pat.char32At(ipat);
    }
    return -1;  // the text ended first
}

int32_t U_EXPORT2 ZYL_Utility::parsePattern(const UnicodeString &rule, int32_t pos, int32_t limit,
                                            const UnicodeString &pattern, int32_t *parsedInts) {
    int32_t intCount = 0;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        UChar cpat = pattern.charAt(i);
        switch (cpat) {
        case 0x20:  // one white space unit, then any more
            if (pos >= limit || !uprv_isRuleWhiteSpace(rule.charAt(pos))) {
                return -1;
            }
            ++pos;
            [[fallthrough]];
        case 0x7e:  // '~': optional white space
            pos = skipWhitespace(rule, pos);
            break;
        case 0x23: {  // '#': an integer
            if (parsedInts == nullptr) {
                return -1;
            }
            int32_t p = pos;
            parsedInts[intCount++] = parseInteger(rule, p, limit);
            if (p == pos) {
                return -1;
            }
            pos = p;
            break;
        }
        default:
            if (pos >= limit || (UChar)u_tolower(rule.charAt(pos)) != cpat) {
                return -1;
            }
            ++pos;
            break;
        }
    }
    return pos;
}

// The prefix picks the radix: "0x1F" gives 31, "017" gives 15 and "25" gives 25. In "08" the 8 is
// no octal digit, so the result is 0 with pos after the '0'.
int32_t U_EXPORT2 ZYL_Utility::parseInteger(const UnicodeString &rule, int32_t &pos,
                                            int32_t limit) {
    int32_t count = 0;
    int64_t value = 0;
    int32_t p = pos;
    int8_t radix = 10;
    if (p < limit && rule.charAt(p) == 0x30) {
        if (p + 1 < limit && (rule.charAt(p + 1) == 0x78 || rule.charAt(p + 1) == 0x58)) {
            p += 2;
            radix = 16;
        } else {
            ++p;
            count = 1;  // the leading octal '0' is a digit
            radix = 8;
        }
    }
    while (p < limit) {
        int32_t d = u_digit(rule.charAt(p), radix);
        if (d < 0) {
            break;
        }
        ++p;
        ++count;
        // The previous value fits in 31 bits, so this 64-bit product cannot overflow before the
        // range check.
        int64_t v = value * radix + d;
        if (v <= value || v > 0x7fffffff) {
            return 0;  // every digit must make the value grow
        }
        value = v;
    }
    // A bare "0x" has no digits, so pos stays in front of it.
    if (count > 0) {
        pos = p;
    }
    return (int32_t)value;
}

int32_t U_EXPORT2 ZYL_Utility::parseNumber(const UnicodeString &text, int32_t &pos, int8_t radix) {
    int64_t n = 0;
    int32_t p = pos;
    while (p < text.length()) {
        int32_t d = u_digit(text.char32At(p), radix);
        if (d < 0) {
            break;
        }
        n = radix * n + d;
        if (n > 0x7fffffff) {
            return -1;
        }
        ++p;
    }
    if (p == pos) {
        return -1;
    }
    pos = p;
    return (int32_t)n;
}

UnicodeString U_EXPORT2 ZYL_Utility::parseUnicodeIdentifier(const UnicodeString &str,
                                                            int32_t &pos) {
    UnicodeString buf;
    int32_t p = pos;
    while (p < str.length()) {
        UChar32 ch = str.char32At(p);
        // An empty buf marks the first character, which has to pass the stricter start test.
        if (buf.isEmpty() ? !u_isIDStart(ch) : !u_isIDPart(ch)) {
            break;
        }
        buf.append(ch);
        p += U16_LENGTH(ch);
    }
    if (!buf.isEmpty()) {
        pos = p;
    }
    return buf;
}

// Appending 'a', ';' and 'b' as non-literals and then flushing gives a';b': the semicolon opens
// the quote, and 'b' joins it because quoteBuf is no longer empty. Without the closing flush, the
// quoted part would be missing from the rule.
void U_EXPORT2 ZYL_Utility::appendToRule(UnicodeString &rule, UChar32 c, UBool isLiteral,
                                         UBool escapeUnprintable, UnicodeString &quoteBuf) {
    if (isLiteral || (escapeUnprintable && isUnprintable(c))) {
        if (quoteBuf.length() > 0) {
            // Backslash-apostrophe reads better than a doubled apostrophe: move
            // doubled apostrophes at either end of the quote out as \'.
            while (quoteBuf.length() >= 2 && quoteBuf.charAt(0) == kApostrophe &&
                   quoteBuf.charAt(1) == kApostrophe) {
                rule.append(kBackslash).append(kApostrophe);
                quoteBuf.remove(0, 2);
            }
            // Pairs removed from the end are counted and written after the closing quote, which
            // keeps their order: a quoteBuf of ;'' becomes ';'\' in the rule.
            int32_t trailingCount = 0;
            while (quoteBuf.length() >= 2 &&
                   quoteBuf.charAt(quoteBuf.length() - 2) == kApostrophe &&
                   quoteBuf.charAt(quoteBuf.length() - 1) == kApostrophe) {
                quoteBuf.truncate(quoteBuf.length() - 2);
                ++trailingCount;
            }
            // If only apostrophe pairs were present, nothing is left and no empty quotes are
            // written.
            if (quoteBuf.length() > 0) {
                rule.append(kApostrophe).append(quoteBuf).append(kApostrophe);
                quoteBuf.truncate(0);
            }
            while (trailingCount-- > 0) {
                rule.append(kBackslash).append(kApostrophe);
            }
        }
        // With -1 the call only flushes.
        if (c != -1) {
            if (c == 0x20) {
                // One space at most, and none at the start.
                int32_t len = rule.length();
                if (len > 0 && rule.charAt(len - 1) != 0x20) {
                    rule.append((UChar)0x20);
                }
            } else if (!escapeUnprintable || !ZYL_Utility::escapeUnprintable(rule, c)) {
                rule.append(c);
            }
        }
    } else if (quoteBuf.length() == 0 && (c == kApostrophe || c == kBackslash)) {
        // With no quote open, a backslash is enough and the following characters stay unquoted.
        rule.append(kBackslash).append(c);
    } else if (quoteBuf.length() > 0 || (c >= 0x21 && c <= 0x7e && !isAsciiAlnum(c)) ||
               uprv_isRuleWhiteSpace(c)) {
        // Once a quote is open, letters and digits are gathered here too, so one run is not split
        // into several quotes.
        quoteBuf.append(c);
        if (c == kApostrophe) {
            quoteBuf.append(c);  // doubled inside a quote
        }
    } else {
        rule.append(c);
    }
}

void U_EXPORT2 ZYL_Utility::appendToRule(UnicodeString &rule, const UnicodeString &text,
                                         UBool isLiteral, UBool escapeUnprintable,
                                         UnicodeString &quoteBuf) {
    for (int32_t i = 0; i < text.length(); ++i) {
        appendToRule(rule, text.charAt(i), isLiteral, escapeUnprintable, quoteBuf);
    }
}

void U_EXPORT2 ZYL_Utility::appendToRule(UnicodeString &rule, const UnicodeMatcher *matcher,
                                         UBool escapeUnprintable, UnicodeString &quoteBuf) {
    if (matcher != nullptr) {
        UnicodeString pat;
        appendToRule(rule, matcher->toPattern(pat, escapeUnprintable), true, escapeUnprintable,
                     quoteBuf);
    }
}

U_NAMESPACE_END
