// zyl: the small text utilities of pattern and rule parsers.
//
// Rule white space is exactly U+0009..U+000D, U+0020, U+0085, U+200E,
// U+200F, U+2028 and U+2029: the characters that patterns and rules may
// put between tokens. ZYL_Utility collects the number, escape, white-space,
// keyword and quoting helpers that the set pattern parser and the rule
// parsers of the layers above share.
#ifndef ZYL_SETS_RULE_UTILITY_H
#define ZYL_SETS_RULE_UTILITY_H

#include "zyl/platform.h"
#include "zyl/set_sink.h"
#include "zyl/status.h"

#define uprv_isRuleWhiteSpace uprv_isRuleWhiteSpace_4_1
#define uprv_openRuleWhiteSpaceSet uprv_openRuleWhiteSpaceSet_4_1
#define uprv_itou uprv_itou_4_1

/* TRUE for the rule white space code points. */
U_CAPI UBool U_EXPORT2 uprv_isRuleWhiteSpace(UChar32 c);

/* A new set of the rule white space code points (uset_close it); null with
 * U_MEMORY_ALLOCATION_ERROR when it cannot be allocated. */
U_CAPI USet *U_EXPORT2 uprv_openRuleWhiteSpaceSet(UErrorCode *ec);

/* Writes the digits of i in radix (0-9, then A-Z), at least minwidth of them
 * (leading '0's, within capacity), NUL-terminated when there is room; returns
 * the number of digits written. */
U_CAPI int32_t U_EXPORT2 uprv_itou(UChar *buffer, int32_t capacity, uint32_t i, uint32_t radix,
                                   int32_t minwidth);

#ifdef __cplusplus

#include "zyl/unicode_string.h"

U_NAMESPACE_BEGIN

class UnicodeMatcher;

class U_COMMON_API ZYL_Utility {
public:
    /* Appends n in radix 2..36 ("?" for another radix), with a '-' when negative and
     * at least minDigits digits. */
    static UnicodeString &U_EXPORT2 appendNumber(UnicodeString &result, int32_t n,
                                                 int32_t radix = 10, int32_t minDigits = 1);
    /* c < 0x20 or c > 0x7E. */
    static UBool U_EXPORT2 isUnprintable(UChar32 c);
    /* For an unprintable c appends \uXXXX (or \UXXXXXXXX above U+FFFF) and returns TRUE;
     * otherwise appends nothing and returns FALSE. */
    static UBool U_EXPORT2 escapeUnprintable(UnicodeString &result, UChar32 c);
    /* The first index at or after pos that is not rule white space; stored into pos when
     * advance is TRUE. */
    static int32_t U_EXPORT2 skipWhitespace(const UnicodeString &str, int32_t &pos,
                                            UBool advance = false);
    /* Skips white space; if the next unit is ch moves past it and returns TRUE, else
     * leaves pos where it was and returns FALSE. */
    static UBool U_EXPORT2 parseChar(const UnicodeString &text, int32_t &pos, UChar ch);
    /* Matches pat against text from index ('~' in pat: any rule white space); the index
     * after the match, or -1. */
    static int32_t U_EXPORT2 parsePattern(const UnicodeString &pat, const Replaceable &text,
                                          int32_t index, int32_t limit);
    /* Matches a lower-case keyword pattern (' ' one or more white space, '~' optional
     * white space, '#' an integer into the next parsedInts slot); the position after
     * the match, or -1. */
    static int32_t U_EXPORT2 parsePattern(const UnicodeString &rule, int32_t pos, int32_t limit,
                                          const UnicodeString &pattern, int32_t *parsedInts);
    /* A decimal, 0x/0X hexadecimal or 0-octal integer; 0 with pos unmoved when the value
     * would not grow with every digit. */
    static int32_t U_EXPORT2 parseInteger(const UnicodeString &rule, int32_t &pos, int32_t limit);
    /* An unsigned number of u_digit digits in radix; -1 when there is none or it does
     * not fit into 31 bits. */
    static int32_t U_EXPORT2 parseNumber(const UnicodeString &text, int32_t &pos, int8_t radix);
    /* The longest identifier (an ID start, then ID parts) at pos; empty when none. */
    static UnicodeString U_EXPORT2 parseUnicodeIdentifier(const UnicodeString &str, int32_t &pos);
    /* Appends c to rule text, quoting what needs it through quoteBuf; c = -1 (with
     * isLiteral) flushes the quote buffer. */
    static void U_EXPORT2 appendToRule(UnicodeString &rule, UChar32 c, UBool isLiteral,
                                       UBool escapeUnprintable, UnicodeString &quoteBuf);
    static void U_EXPORT2 appendToRule(UnicodeString &rule, const UnicodeString &text,
                                       UBool isLiteral, UBool escapeUnprintable,
                                       UnicodeString &quoteBuf);
    /* The matcher's pattern, as literal text. */
    static void U_EXPORT2 appendToRule(UnicodeString &rule, const UnicodeMatcher *matcher,
                                       UBool escapeUnprintable, UnicodeString &quoteBuf);

private:
    ZYL_Utility() = delete;
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_SETS_RULE_UTILITY_H */
