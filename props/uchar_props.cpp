// Core character properties: classification, numbers, age, blocks, scripts,
// the generic property interface and the property starts.
#include "zyl/char_properties.h"

#include <string.h>

#include "data/trie.h"
#include "props/char_properties.h"
#include "props/locale_scripts.h"
#include "props/normalization_queries.h"
#include "props/uchar_props_data.h"
#include "zyl/case_properties.h"
#include "zyl/property_names.h"

namespace {

using namespace zyl_4_1;

// ---- the props word and the vectors ------------------------------------------

enum {
    GC_MASK = 0x1f,
    NUMERIC_TYPE_SHIFT = 5,
    NUMERIC_TYPE_MASK = 0xe0,
    NUMERIC_VALUE_SHIFT = 8,

    // Internal numeric types beyond UNumericType.
    NT_FRACTION = 4,
    NT_LARGE = 5,
};

// Vector word 0.
const uint32_t kAgeShift = 24;
const uint32_t kEastAsianShift = 17, kEastAsianMask = 0x000e0000;
const uint32_t kBlockShift = 8, kBlockMask = 0x0001ff00;
const uint32_t kScriptMask = 0x000000ff;
// Vector word 2.
const uint32_t kLineBreakShift = 20, kLineBreakMask = 0x03f00000;
const uint32_t kSentenceBreakShift = 15, kSentenceBreakMask = 0x000f8000;
const uint32_t kWordBreakShift = 10, kWordBreakMask = 0x00007c00;
const uint32_t kGcbShift = 5, kGcbMask = 0x000003e0;
const uint32_t kDtMask = 0x0000001f;

// Word 1 bits of the binary properties stored in the vectors.
enum {
    PV_WHITE_SPACE,
    PV_DASH,
    PV_HYPHEN,
    PV_QUOTATION_MARK,
    PV_TERMINAL_PUNCTUATION,
    PV_MATH,
    PV_HEX_DIGIT,
    PV_ASCII_HEX_DIGIT,
    PV_ALPHABETIC,
    PV_IDEOGRAPHIC,
    PV_DIACRITIC,
    PV_EXTENDER,
    PV_NONCHARACTER_CODE_POINT,
    PV_GRAPHEME_EXTEND,
    PV_GRAPHEME_LINK,
    PV_IDS_BINARY_OPERATOR,
    PV_IDS_TRINARY_OPERATOR,
    PV_RADICAL,
    PV_UNIFIED_IDEOGRAPH,
    PV_DEFAULT_IGNORABLE_CODE_POINT,
    PV_DEPRECATED,
    PV_LOGICAL_ORDER_EXCEPTION,
    PV_XID_START,
    PV_XID_CONTINUE,
    PV_ID_START,
    PV_ID_CONTINUE,
    PV_GRAPHEME_BASE,
    PV_S_TERM,
    PV_VARIATION_SELECTOR,
    PV_PATTERN_SYNTAX,
    PV_PATTERN_WHITE_SPACE,
};

// Below the surrogates (nearly all text) a value is two reads straight from the
// generated array: the index entry, then the data entry it points at.
inline uint16_t lookupBelowSurrogates(const uint16_t *trie, UChar32 c) {
    uint32_t u = (uint32_t)c;  // unsigned arithmetic: no sign extensions
    return trie[((uint32_t)trie[u >> UTRIE_SHIFT] << UTRIE_INDEX_SHIFT) + (u & UTRIE_MASK)];
}

// From U+D800 on, inline too: the compiled-in tries fold by default, so the
// supplementary planes take four reads and no call (the lead unit's value is
// the index offset of its 1024 code points).
inline uint16_t propsWord(UChar32 c) {
    if ((uint32_t)c < 0xd800) {
        return lookupBelowSurrogates(gPropsTrieArray, c);
    }
    // initial value 0 (Cn) outside the range
    return utrie_lookup16DefaultFoldingIn(gPropsTrieArray, gPropsTrie.indexLength, 0, c);
}

inline int32_t category(UChar32 c) {
    return propsWord(c) & GC_MASK;
}
inline uint32_t gcMask(UChar32 c) {
    return U_MASK(propsWord(c) & GC_MASK);
}

// The offset of the vector of c from U+D800 on, or -1 for values outside
// 0..0x10FFFF, which read no vector: they answer with all-zero words (vector
// 0 is the vector of unassigned code points, script Unknown).
inline int32_t vectorOffsetFromD800(UChar32 c) {
    if ((uint32_t)c > 0x10ffff) {
        return -1;
    }
    return utrie_lookup16DefaultFoldingIn(gPropsVectorsTrieArray, gPropsVectorsTrie.indexLength, 0,
                                          c);
}

inline uint32_t vectorWord(UChar32 c, int32_t column) {
    if ((uint32_t)c < 0xd800) {
        return gPropsVectors[lookupBelowSurrogates(gPropsVectorsTrieArray, c) + column];
    }
    int32_t offset = vectorOffsetFromD800(c);
    return offset < 0 ? 0 : gPropsVectors[offset + column];
}

// Control characters that count as spaces: TAB, LF, VT, FF, CR, FS..US, NEL.
inline bool isControlSpace(UChar32 c) {
    return (c >= 9 && c <= 0xd) || (c >= 0x1c && c <= 0x1f) || c == 0x85;
}

inline bool isISOControl(UChar32 c) {
    return (uint32_t)c <= 0x9f && (c <= 0x1f || c >= 0x7f);
}

bool isBlank(UChar32 c) {
    if ((uint32_t)c <= 0x9f) {
        return c == 9 || c == 0x20;  // TAB and SPACE only among the C0/C1 range
    }
    return category(c) == U_SPACE_SEPARATOR;
}

bool isHexDigit(UChar32 c) {
    // ASCII and full-width Latin letters A..F and a..f, then the decimal digits.
    if ((c <= 0x66 && c >= 0x41 && (c <= 0x46 || c >= 0x61)) ||
        (c >= 0xff21 && c <= 0xff46 && (c <= 0xff26 || c >= 0xff41))) {
        return true;
    }
    return category(c) == U_DECIMAL_DIGIT_NUMBER;
}

// POSIX graph: every category but Cn, Cc, Cs, Zs, Zl, Zp (format and private
// use characters count, unlike u_isgraph which excludes Cf).
bool isPosixGraph(UChar32 c) {
    return (gcMask(c) & (U_GC_CN_MASK | U_GC_CC_MASK | U_GC_CS_MASK | U_GC_Z_MASK)) == 0;
}

// ---- numeric values -------------------------------------------------------------

double numericValue(uint16_t props) {
    int32_t type = (props & NUMERIC_TYPE_MASK) >> NUMERIC_TYPE_SHIFT;
    int32_t value = props >> NUMERIC_VALUE_SHIFT;
    switch (type) {
    case U_NT_DECIMAL:
    case U_NT_DIGIT:
    case U_NT_NUMERIC: return value;
    case NT_FRACTION: {
        int32_t numerator = value >> 3;
        if (numerator == 0) {
            numerator = -1;  // 0 stands for -1 (U+0F33 TIBETAN DIGIT HALF ZERO is -1/2)
        }
        return (double)numerator / ((value & 7) + 2);
    }
    case NT_LARGE: {
        int32_t mantissa = value >> 4, exponent = value & 0xf;
        if (mantissa == 0) {
            mantissa = 1;
            exponent += 18;  // 10^18..10^33
        } else if (mantissa > 9) {
            return U_NO_NUMERIC_VALUE;
        } else {
            exponent += 2;  // m * 10^2..10^17
        }
        // Powers of ten by factors that are exact in a double.
        double result = mantissa;
        for (; exponent >= 4; exponent -= 4) {
            result *= 10000.;
        }
        static const double kRest[4] = {1., 10., 100., 1000.};
        return result * kRest[exponent];
    }
    default: return U_NO_NUMERIC_VALUE;
    }
}

// ---- Hangul syllable type (computed, no table) -----------------------------------

const UChar32 kHangulBase = 0xac00, kHangulLimit = 0xd7a4, kJamoTCount = 28;

int32_t hangulSyllableType(UChar32 c) {
    if (c < 0x1100) {
        return U_HST_NOT_APPLICABLE;
    }
    if (c <= 0x115f) {  // leading consonants; U+115A..U+115E are unassigned in 5.1
        return (c < 0x115a || c == 0x115f || category(c) == U_OTHER_LETTER) ? U_HST_LEADING_JAMO
                                                                            : U_HST_NOT_APPLICABLE;
    }
    if (c <= 0x11a7) {  // vowels
        return (c < 0x11a3 || category(c) == U_OTHER_LETTER) ? U_HST_VOWEL_JAMO
                                                             : U_HST_NOT_APPLICABLE;
    }
    if (c <= 0x11ff) {  // trailing consonants
        return (c < 0x11fa || category(c) == U_OTHER_LETTER) ? U_HST_TRAILING_JAMO
                                                             : U_HST_NOT_APPLICABLE;
    }
    if (kHangulBase <= c && c < kHangulLimit) {
        return (c - kHangulBase) % kJamoTCount == 0 ? U_HST_LV_SYLLABLE : U_HST_LVT_SYLLABLE;
    }
    return U_HST_NOT_APPLICABLE;
}

// ---- property starts and enumeration ---------------------------------------------

UBool U_CALLCONV addRangeStart(const void *context, UChar32 start, UChar32, uint32_t) {
    const USetSink *sa = static_cast<const USetSink *>(context);
    sa->add(sa->set, start);
    return true;
}

struct EnumTypesContext {
    UCharEnumTypeRange *enumRange;
    const void *context;
};

uint32_t U_CALLCONV categoryOfValue(const void *, uint32_t value) {
    return value & GC_MASK;
}

UBool U_CALLCONV callEnumTypeRange(const void *context, UChar32 start, UChar32 limit,
                                   uint32_t value) {
    const EnumTypesContext *ctx = static_cast<const EnumTypesContext *>(context);
    return ctx->enumRange(ctx->context, start, limit, (UCharCategory)value);
}

bool sinkUsable(const USetSink *sa, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return false;
    }
    if (sa == nullptr || sa->add == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return false;
    }
    return true;
}

// ---- the generic interface ---------------------------------------------------------

struct BinaryProperty {
    int8_t source;  // UPropertySource
    int8_t bit;     // word 1 bit for UPROPS_SRC_PROPSVEC
};

const BinaryProperty kBinaryProperties[UCHAR_BINARY_LIMIT] = {
    {UPROPS_SRC_PROPSVEC, PV_ALPHABETIC},
    {UPROPS_SRC_PROPSVEC, PV_ASCII_HEX_DIGIT},
    {UPROPS_SRC_BIDI, 0},  // Bidi_Control
    {UPROPS_SRC_BIDI, 0},  // Bidi_Mirrored
    {UPROPS_SRC_PROPSVEC, PV_DASH},
    {UPROPS_SRC_PROPSVEC, PV_DEFAULT_IGNORABLE_CODE_POINT},
    {UPROPS_SRC_PROPSVEC, PV_DEPRECATED},
    {UPROPS_SRC_PROPSVEC, PV_DIACRITIC},
    {UPROPS_SRC_PROPSVEC, PV_EXTENDER},
    {UPROPS_SRC_NORM, 0},  // Full_Composition_Exclusion
    {UPROPS_SRC_PROPSVEC, PV_GRAPHEME_BASE},
    {UPROPS_SRC_PROPSVEC, PV_GRAPHEME_EXTEND},
    {UPROPS_SRC_PROPSVEC, PV_GRAPHEME_LINK},
    {UPROPS_SRC_PROPSVEC, PV_HEX_DIGIT},
    {UPROPS_SRC_PROPSVEC, PV_HYPHEN},
    {UPROPS_SRC_PROPSVEC, PV_ID_CONTINUE},
    {UPROPS_SRC_PROPSVEC, PV_ID_START},
    {UPROPS_SRC_PROPSVEC, PV_IDEOGRAPHIC},
    {UPROPS_SRC_PROPSVEC, PV_IDS_BINARY_OPERATOR},
    {UPROPS_SRC_PROPSVEC, PV_IDS_TRINARY_OPERATOR},
    {UPROPS_SRC_BIDI, 0},  // Join_Control
    {UPROPS_SRC_PROPSVEC, PV_LOGICAL_ORDER_EXCEPTION},
    {UPROPS_SRC_CASE, 0},  // Lowercase
    {UPROPS_SRC_PROPSVEC, PV_MATH},
    {UPROPS_SRC_PROPSVEC, PV_NONCHARACTER_CODE_POINT},
    {UPROPS_SRC_PROPSVEC, PV_QUOTATION_MARK},
    {UPROPS_SRC_PROPSVEC, PV_RADICAL},
    {UPROPS_SRC_CASE, 0},  // Soft_Dotted
    {UPROPS_SRC_PROPSVEC, PV_TERMINAL_PUNCTUATION},
    {UPROPS_SRC_PROPSVEC, PV_UNIFIED_IDEOGRAPH},
    {UPROPS_SRC_CASE, 0},  // Uppercase
    {UPROPS_SRC_PROPSVEC, PV_WHITE_SPACE},
    {UPROPS_SRC_PROPSVEC, PV_XID_CONTINUE},
    {UPROPS_SRC_PROPSVEC, PV_XID_START},
    {UPROPS_SRC_CASE, 0},  // Case_Sensitive
    {UPROPS_SRC_PROPSVEC, PV_S_TERM},
    {UPROPS_SRC_PROPSVEC, PV_VARIATION_SELECTOR},
    {UPROPS_SRC_NORM, 0},  // NFD_Inert
    {UPROPS_SRC_NORM, 0},  // NFKD_Inert
    {UPROPS_SRC_NORM, 0},  // NFC_Inert
    {UPROPS_SRC_NORM, 0},  // NFKC_Inert
    {UPROPS_SRC_NORM, 0},  // Segment_Starter
    {UPROPS_SRC_PROPSVEC, PV_PATTERN_SYNTAX},
    {UPROPS_SRC_PROPSVEC, PV_PATTERN_WHITE_SPACE},
    {UPROPS_SRC_CHAR_AND_PROPSVEC, 0},  // POSIX alnum
    {UPROPS_SRC_CHAR, 0},               // POSIX blank
    {UPROPS_SRC_CHAR, 0},               // POSIX graph
    {UPROPS_SRC_CHAR, 0},               // POSIX print
    {UPROPS_SRC_CHAR, 0},               // POSIX xdigit
};

// Enumerated properties 0x1000..0x1014: their source and, for vector
// fields, the column, mask and shift (maxima follow the data's max words).
struct IntProperty {
    int8_t source;
    int8_t column;  // -1: not a vector field
    uint32_t mask;
    uint8_t shift;
    int32_t constantMax;  // for properties not answered from a field here
};

const IntProperty kIntProperties[UCHAR_INT_LIMIT - UCHAR_INT_START] = {
    {UPROPS_SRC_BIDI, -1, 0, 0, 0},                                // Bidi_Class
    {UPROPS_SRC_PROPSVEC, 0, kBlockMask, kBlockShift, 0},          // Block
    {UPROPS_SRC_NORM, -1, 0, 0, 0xff},                             // Canonical_Combining_Class
    {UPROPS_SRC_PROPSVEC, 2, kDtMask, 0, 0},                       // Decomposition_Type
    {UPROPS_SRC_PROPSVEC, 0, kEastAsianMask, kEastAsianShift, 0},  // East_Asian_Width
    {UPROPS_SRC_CHAR, -1, 0, 0, U_CHAR_CATEGORY_COUNT - 1},        // General_Category
    {UPROPS_SRC_BIDI, -1, 0, 0, 0},                                // Joining_Group
    {UPROPS_SRC_BIDI, -1, 0, 0, 0},                                // Joining_Type
    {UPROPS_SRC_PROPSVEC, 2, kLineBreakMask, kLineBreakShift, 0},  // Line_Break
    {UPROPS_SRC_CHAR, -1, 0, 0, U_NT_COUNT - 1},                   // Numeric_Type
    {UPROPS_SRC_PROPSVEC, 0, kScriptMask, 0, 0},                   // Script
    {UPROPS_SRC_HST, -1, 0, 0, U_HST_COUNT - 1},                   // Hangul_Syllable_Type
    {UPROPS_SRC_NORM, -1, 0, 0, 1},                                // NFD_Quick_Check
    {UPROPS_SRC_NORM, -1, 0, 0, 1},                                // NFKD_Quick_Check
    {UPROPS_SRC_NORM, -1, 0, 0, 2},                                // NFC_Quick_Check
    {UPROPS_SRC_NORM, -1, 0, 0, 2},                                // NFKC_Quick_Check
    {UPROPS_SRC_NORM, -1, 0, 0, 0xff},                             // Lead_Canonical_Combining_Class
    {UPROPS_SRC_NORM, -1, 0, 0, 0xff},                 // Trail_Canonical_Combining_Class
    {UPROPS_SRC_PROPSVEC, 2, kGcbMask, kGcbShift, 0},  // Grapheme_Cluster_Break
    {UPROPS_SRC_PROPSVEC, 2, kSentenceBreakMask, kSentenceBreakShift, 0},  // Sentence_Break
    {UPROPS_SRC_PROPSVEC, 2, kWordBreakMask, kWordBreakShift, 0},          // Word_Break
};

// The script names, from the one script list (zyl/script.h).
struct ScriptName {
    const char *shortName;
    const char *longName;
};
#define ZYL_SCRIPT_NAME_ROW(code, shortName, longName) {shortName, longName},
const ScriptName kScriptNames[USCRIPT_CODE_LIMIT] = {ZYL_SCRIPT_LIST(ZYL_SCRIPT_NAME_ROW)};
#undef ZYL_SCRIPT_NAME_ROW

// A script code from its long or short name, through the property value names
// (loose matching; Zinh is an alias of Qaai there).
int32_t scriptFromName(const char *name) {
    int32_t code = u_getPropertyValueEnum(UCHAR_SCRIPT, name);
    return code >= 0 ? code : USCRIPT_INVALID_CODE;
}

}  // namespace

// ---- classification ------------------------------------------------------------------

U_CAPI int8_t U_EXPORT2 u_charType(UChar32 c) {
    return (int8_t)category(c);
}

U_CAPI UBool U_EXPORT2 u_isdefined(UChar32 c) {
    return category(c) != U_UNASSIGNED;
}
U_CAPI UBool U_EXPORT2 u_islower(UChar32 c) {
    return category(c) == U_LOWERCASE_LETTER;
}
U_CAPI UBool U_EXPORT2 u_isupper(UChar32 c) {
    return category(c) == U_UPPERCASE_LETTER;
}
U_CAPI UBool U_EXPORT2 u_istitle(UChar32 c) {
    return category(c) == U_TITLECASE_LETTER;
}
U_CAPI UBool U_EXPORT2 u_isdigit(UChar32 c) {
    return category(c) == U_DECIMAL_DIGIT_NUMBER;
}
U_CAPI UBool U_EXPORT2 u_isxdigit(UChar32 c) {
    return isHexDigit(c);
}
U_CAPI UBool U_EXPORT2 u_isalpha(UChar32 c) {
    return (gcMask(c) & U_GC_L_MASK) != 0;
}

U_CAPI UBool U_EXPORT2 u_isalnum(UChar32 c) {
    return (gcMask(c) & (U_GC_L_MASK | U_GC_ND_MASK)) != 0;
}

U_CAPI UBool U_EXPORT2 u_isbase(UChar32 c) {
    return (gcMask(c) & (U_GC_L_MASK | U_GC_N_MASK | U_GC_MC_MASK | U_GC_ME_MASK)) != 0;
}

U_CAPI UBool U_EXPORT2 u_iscntrl(UChar32 c) {
    return (gcMask(c) & (U_GC_ZL_MASK | U_GC_ZP_MASK | U_GC_CC_MASK | U_GC_CF_MASK)) != 0;
}

U_CAPI UBool U_EXPORT2 u_isISOControl(UChar32 c) {
    return isISOControl(c);
}

U_CAPI UBool U_EXPORT2 u_isspace(UChar32 c) {
    return (gcMask(c) & U_GC_Z_MASK) != 0 || isControlSpace(c);
}

U_CAPI UBool U_EXPORT2 u_isJavaSpaceChar(UChar32 c) {
    return (gcMask(c) & U_GC_Z_MASK) != 0;
}

U_CAPI UBool U_EXPORT2 u_isWhitespace(UChar32 c) {
    // The no-break spaces U+00A0, U+2007 and U+202F are not whitespace here.
    return ((gcMask(c) & U_GC_Z_MASK) != 0 && c != 0xa0 && c != 0x2007 && c != 0x202f) ||
           isControlSpace(c);
}

U_CAPI UBool U_EXPORT2 u_isblank(UChar32 c) {
    return isBlank(c);
}

U_CAPI UBool U_EXPORT2 u_isprint(UChar32 c) {
    return (gcMask(c) &
            (U_GC_CN_MASK | U_GC_CC_MASK | U_GC_CF_MASK | U_GC_CO_MASK | U_GC_CS_MASK)) == 0;
}

U_CAPI UBool U_EXPORT2 u_isgraph(UChar32 c) {
    return (gcMask(c) &
            (U_GC_CN_MASK | U_GC_CC_MASK | U_GC_CF_MASK | U_GC_CS_MASK | U_GC_Z_MASK)) == 0;
}

U_CAPI UBool U_EXPORT2 u_ispunct(UChar32 c) {
    return (gcMask(c) & U_GC_P_MASK) != 0;
}

U_CAPI UBool U_EXPORT2 u_isIDStart(UChar32 c) {
    return (gcMask(c) & (U_GC_L_MASK | U_GC_NL_MASK)) != 0;
}

U_CAPI UBool U_EXPORT2 u_isIDIgnorable(UChar32 c) {
    if ((uint32_t)c <= 0x9f) {
        return isISOControl(c) && !isControlSpace(c);
    }
    return category(c) == U_FORMAT_CHAR;
}

U_CAPI UBool U_EXPORT2 u_isIDPart(UChar32 c) {
    return (gcMask(c) & (U_GC_L_MASK | U_GC_NL_MASK | U_GC_MN_MASK | U_GC_MC_MASK | U_GC_ND_MASK |
                         U_GC_PC_MASK)) != 0 ||
           u_isIDIgnorable(c);
}

U_CAPI UBool U_EXPORT2 u_isJavaIDStart(UChar32 c) {
    return (gcMask(c) & (U_GC_L_MASK | U_GC_SC_MASK | U_GC_PC_MASK)) != 0;
}

U_CAPI UBool U_EXPORT2 u_isJavaIDPart(UChar32 c) {
    return (gcMask(c) & (U_GC_L_MASK | U_GC_NL_MASK | U_GC_MN_MASK | U_GC_MC_MASK | U_GC_ND_MASK |
                         U_GC_PC_MASK | U_GC_SC_MASK)) != 0 ||
           u_isIDIgnorable(c);
}

U_CAPI UBool U_EXPORT2 u_isUAlphabetic(UChar32 c) {
    return (vectorWord(c, 1) >> PV_ALPHABETIC) & 1;
}

U_CAPI UBool U_EXPORT2 u_isUWhiteSpace(UChar32 c) {
    return (vectorWord(c, 1) >> PV_WHITE_SPACE) & 1;
}

// ---- numbers -----------------------------------------------------------------------------

U_CAPI int32_t U_EXPORT2 u_charDigitValue(UChar32 c) {
    uint16_t props = propsWord(c);
    if (((props & NUMERIC_TYPE_MASK) >> NUMERIC_TYPE_SHIFT) == U_NT_DECIMAL) {
        return props >> NUMERIC_VALUE_SHIFT;
    }
    return -1;
}

U_CAPI double U_EXPORT2 u_getNumericValue(UChar32 c) {
    return numericValue(propsWord(c));
}

U_CAPI int32_t U_EXPORT2 u_digit(UChar32 ch, int8_t radix) {
    if (radix < 2 || radix > 36) {
        return -1;
    }
    int8_t value = (int8_t)u_charDigitValue(ch);
    if (value < 0) {
        // Latin letters, ASCII and full-width: a or A is 10.
        if (ch >= 0x61 && ch <= 0x7a) {
            value = (int8_t)(ch - 0x57);
        } else if (ch >= 0x41 && ch <= 0x5a) {
            value = (int8_t)(ch - 0x37);
        } else if (ch >= 0xff41 && ch <= 0xff5a) {
            value = (int8_t)(ch - 0xff37);
        } else if (ch >= 0xff21 && ch <= 0xff3a) {
            value = (int8_t)(ch - 0xff17);
        }
    }
    return (value >= 0 && value < radix) ? value : -1;
}

U_CAPI UChar32 U_EXPORT2 u_forDigit(int32_t digit, int8_t radix) {
    if (radix < 2 || radix > 36 || (uint32_t)digit >= (uint32_t)radix) {
        return 0;
    }
    return digit < 10 ? 0x30 + digit : 0x61 - 10 + digit;
}

// ---- versions, blocks, scripts --------------------------------------------------------

U_CAPI void U_EXPORT2 u_getUnicodeVersion(UVersionInfo versionArray) {
    if (versionArray != nullptr) {
        versionArray[0] = 5;
        versionArray[1] = 1;
        versionArray[2] = 0;
        versionArray[3] = 0;
    }
}

U_CAPI void U_EXPORT2 u_charAge(UChar32 c, UVersionInfo versionArray) {
    if (versionArray != nullptr) {
        uint32_t age = vectorWord(c, 0) >> kAgeShift;
        versionArray[0] = (uint8_t)(age >> 4);
        versionArray[1] = (uint8_t)(age & 0xf);
        versionArray[2] = versionArray[3] = 0;
    }
}

U_CAPI UBlockCode U_EXPORT2 ublock_getCode(UChar32 c) {
    return (UBlockCode)((vectorWord(c, 0) & kBlockMask) >> kBlockShift);
}

U_CAPI UScriptCode U_EXPORT2 uscript_getScript(UChar32 c, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return USCRIPT_INVALID_CODE;
    }
    if ((uint32_t)c > 0x10ffff) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return USCRIPT_INVALID_CODE;
    }
    if ((uint32_t)c < 0xd800) {
        return (UScriptCode)(lookupBelowSurrogates(gScriptLineBreakTrieArray, c) & 0xff);
    }
    return (UScriptCode)(vectorWord(c, 0) & kScriptMask);
}

U_CAPI const char *U_EXPORT2 uscript_getName(UScriptCode scriptCode) {
    return (uint32_t)scriptCode < USCRIPT_CODE_LIMIT ? kScriptNames[scriptCode].longName : nullptr;
}

U_CAPI const char *U_EXPORT2 uscript_getShortName(UScriptCode scriptCode) {
    return (uint32_t)scriptCode < USCRIPT_CODE_LIMIT ? kScriptNames[scriptCode].shortName : nullptr;
}

U_CAPI int32_t U_EXPORT2 uscript_getCode(const char *nameOrAbbrOrLocale, UScriptCode *fillIn,
                                         int32_t capacity, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (nameOrAbbrOrLocale == nullptr || fillIn == nullptr || capacity < 0) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // A script name (long or ISO 15924) gives its code; any other name is
    // taken for a locale, whose scripts its locale data lists. IDs with '-'
    // or '_' are never script names.
    int32_t code = USCRIPT_INVALID_CODE;
    if (strpbrk(nameOrAbbrOrLocale, "-_") == nullptr) {
        code = scriptFromName(nameOrAbbrOrLocale);
    }
    if (code == USCRIPT_INVALID_CODE) {
        int32_t count = uprv_getLocaleScriptCodes(nameOrAbbrOrLocale, fillIn, capacity, pErrorCode);
        if (count > 0 || U_FAILURE(*pErrorCode)) {
            return count;
        }
        code = scriptFromName(nameOrAbbrOrLocale);
        if (code == USCRIPT_INVALID_CODE) {
            return 0;
        }
    }
    if (capacity == 0) {
        *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
        return 0;
    }
    fillIn[0] = (UScriptCode)code;
    return 1;
}

// ---- generic interface ------------------------------------------------------------------

U_CAPI UBool U_EXPORT2 u_hasBinaryProperty(UChar32 c, UProperty which) {
    if (which < UCHAR_BINARY_START || which >= UCHAR_BINARY_LIMIT) {
        return false;
    }
    const BinaryProperty &p = kBinaryProperties[which];
    switch (p.source) {
    case UPROPS_SRC_PROPSVEC: return (vectorWord(c, 1) >> p.bit) & 1;
    case UPROPS_SRC_BIDI: {
        UErrorCode status = U_ZERO_ERROR;
        const UBiDiProps *bdp = ubidi_getSingleton(&status);
        switch (which) {
        case UCHAR_BIDI_CONTROL: return ubidi_isBidiControl(bdp, c);
        case UCHAR_BIDI_MIRRORED: return ubidi_isMirrored(bdp, c);
        default: return ubidi_isJoinControl(bdp, c);
        }
    }
    case UPROPS_SRC_CASE: return ucase_binaryProperty(c, which);
    case UPROPS_SRC_NORM:
        // Answered by the normalization tables (pure functions of the code point).
        switch (which) {
        case UCHAR_FULL_COMPOSITION_EXCLUSION: return unorm_internalIsFullCompositionExclusion(c);
        case UCHAR_SEGMENT_STARTER: return unorm_isCanonSafeStart(c);
        default:  // NFD_Inert .. NFKC_Inert
            return unorm_isNFSkippable(c,
                                       (UNormalizationMode)(which - UCHAR_NFD_INERT + UNORM_NFD));
        }
    default:
        switch (which) {
        case UCHAR_POSIX_ALNUM: return u_isUAlphabetic(c) || category(c) == U_DECIMAL_DIGIT_NUMBER;
        case UCHAR_POSIX_BLANK: return isBlank(c);
        case UCHAR_POSIX_GRAPH: return isPosixGraph(c);
        case UCHAR_POSIX_PRINT: return category(c) == U_SPACE_SEPARATOR || isPosixGraph(c);
        default: return isHexDigit(c);
        }
    }
}

namespace {

// The enumerated properties not stored in the vectors.
__attribute__((noinline)) int32_t otherIntPropertyValue(UChar32 c, UProperty which) {
    UErrorCode status = U_ZERO_ERROR;
    switch (which) {
    case UCHAR_BIDI_CLASS: return u_charDirection(c);
    case UCHAR_GENERAL_CATEGORY: return category(c);
    case UCHAR_JOINING_GROUP: return ubidi_getJoiningGroup(ubidi_getSingleton(&status), c);
    case UCHAR_JOINING_TYPE: return ubidi_getJoiningType(ubidi_getSingleton(&status), c);
    case UCHAR_NUMERIC_TYPE: {
        int32_t type = (propsWord(c) & NUMERIC_TYPE_MASK) >> NUMERIC_TYPE_SHIFT;
        return type > U_NT_NUMERIC ? U_NT_NUMERIC : type;  // fraction, large: Numeric
    }
    case UCHAR_HANGUL_SYLLABLE_TYPE: return hangulSyllableType(c);
    case UCHAR_CANONICAL_COMBINING_CLASS: return u_getCombiningClass(c);
    case UCHAR_NFD_QUICK_CHECK:
    case UCHAR_NFKD_QUICK_CHECK:
    case UCHAR_NFC_QUICK_CHECK:
    case UCHAR_NFKC_QUICK_CHECK:
        return unorm_getQuickCheck(c,
                                   (UNormalizationMode)(which - UCHAR_NFD_QUICK_CHECK + UNORM_NFD));
    case UCHAR_LEAD_CANONICAL_COMBINING_CLASS: return unorm_getFCD16(c) >> 8;
    case UCHAR_TRAIL_CANONICAL_COMBINING_CLASS: return unorm_getFCD16(c) & 0xff;
    default: return 0;
    }
}

__attribute__((noinline)) int32_t nonEnumeratedPropertyValue(UChar32 c, UProperty which) {
    if (which >= UCHAR_BINARY_START && which < UCHAR_BINARY_LIMIT) {
        return u_hasBinaryProperty(c, which);
    }
    if (which == UCHAR_GENERAL_CATEGORY_MASK) {
        return (int32_t)gcMask(c);
    }
    return 0;  // negative, string, double and unknown property numbers
}

}  // namespace

U_CAPI int32_t U_EXPORT2 u_getIntPropertyValue(UChar32 c, UProperty which) {
    if ((uint32_t)c < 0xd800) {  // the most asked-for vector fields: two reads
        if (which == UCHAR_SCRIPT) {
            return (int32_t)(lookupBelowSurrogates(gScriptLineBreakTrieArray, c) & 0xff);
        }
        if (which == UCHAR_LINE_BREAK) {
            return (int32_t)(lookupBelowSurrogates(gScriptLineBreakTrieArray, c) >> 8);
        }
    }
    uint32_t i = (uint32_t)(which - UCHAR_INT_START);
    if (i < (uint32_t)(UCHAR_INT_LIMIT - UCHAR_INT_START)) {
        // Vector fields (block, break classes, ...) by table, with no call on
        // this path on any plane: the field's column, mask and shift load
        // while the trie is read.
        const IntProperty &p = kIntProperties[i];
        if (p.column >= 0) {
            return (int32_t)((vectorWord(c, p.column) & p.mask) >> p.shift);
        }
        if (which == UCHAR_GENERAL_CATEGORY) {
            return category(c);
        }
        return otherIntPropertyValue(c, which);
    }
    return nonEnumeratedPropertyValue(c, which);
}

U_CAPI int32_t U_EXPORT2 u_getIntPropertyMinValue(UProperty /*which*/) {
    return 0;
}

U_CAPI int32_t U_EXPORT2 u_getIntPropertyMaxValue(UProperty which) {
    if (which < UCHAR_BINARY_START) {
        return -1;
    }
    if (which < UCHAR_BINARY_LIMIT) {
        return 1;
    }
    if (which >= UCHAR_INT_START && which < UCHAR_INT_LIMIT) {
        const IntProperty &p = kIntProperties[which - UCHAR_INT_START];
        if (p.column >= 0) {
            return (int32_t)((gPropsMaxValues[p.column] & p.mask) >> p.shift);
        }
        if (p.source == UPROPS_SRC_BIDI) {
            UErrorCode status = U_ZERO_ERROR;
            return ubidi_getMaxValue(ubidi_getSingleton(&status), which);
        }
        return p.constantMax;
    }
    return -1;
}

U_CAPI void U_EXPORT2 u_enumCharTypes(UCharEnumTypeRange *enumRange, const void *context) {
    if (enumRange == nullptr) {
        return;
    }
    EnumTypesContext ctx = {enumRange, context};
    utrie_enum(&gPropsTrie, categoryOfValue, callEnumTypeRange, &ctx);
}

// ---- for other modules ---------------------------------------------------------------------

U_CAPI uint32_t U_EXPORT2 u_getUnicodeProperties(UChar32 c, int32_t column) {
    if (column < 0) {
        return propsWord(c);
    }
    if (column >= 3) {
        return 0;
    }
    return vectorWord(c, column);
}

U_CAPI int32_t U_EXPORT2 uprv_getMaxValues(int32_t column) {
    return (column >= 0 && column < 3) ? (int32_t)gPropsMaxValues[column] : 0;
}

U_CAPI UPropertySource U_EXPORT2 uprops_getSource(UProperty which) {
    if (which >= UCHAR_BINARY_START && which < UCHAR_BINARY_LIMIT) {
        return (UPropertySource)kBinaryProperties[which].source;
    }
    if (which >= UCHAR_INT_START && which < UCHAR_INT_LIMIT) {
        return (UPropertySource)kIntProperties[which - UCHAR_INT_START].source;
    }
    switch (which) {
    case UCHAR_GENERAL_CATEGORY_MASK:
    case UCHAR_NUMERIC_VALUE: return UPROPS_SRC_CHAR;
    case UCHAR_AGE: return UPROPS_SRC_PROPSVEC;
    case UCHAR_BIDI_MIRRORING_GLYPH: return UPROPS_SRC_BIDI;
    case UCHAR_ISO_COMMENT:
    case UCHAR_NAME:
    case UCHAR_UNICODE_1_NAME: return UPROPS_SRC_NAMES;
    case UCHAR_CASE_FOLDING:
    case UCHAR_LOWERCASE_MAPPING:
    case UCHAR_SIMPLE_CASE_FOLDING:
    case UCHAR_SIMPLE_LOWERCASE_MAPPING:
    case UCHAR_SIMPLE_TITLECASE_MAPPING:
    case UCHAR_SIMPLE_UPPERCASE_MAPPING:
    case UCHAR_TITLECASE_MAPPING:
    case UCHAR_UPPERCASE_MAPPING: return UPROPS_SRC_CASE;
    default: return UPROPS_SRC_NONE;
    }
}

U_CAPI void U_EXPORT2 uchar_addPropertyStarts(const USetSink *sa, UErrorCode *pErrorCode) {
    if (!sinkUsable(sa, pErrorCode)) {
        return;
    }
    utrie_enum(&gPropsTrie, nullptr, addRangeStart, sa);
    // Where the rules of this file that do not follow the props word change:
    // the control spaces and ISO controls (u_isspace, u_isWhitespace,
    // u_isIDIgnorable, u_isblank), space and format ranges, the no-break spaces
    // that u_isWhitespace excludes, the letters of u_digit and u_isxdigit, and
    // the ignorable ranges around U+2060, U+FFF0, U+E0000 and U+034F.
    static const UChar32 kStarts[] = {
        0x09,   0x0a,   0x0e,   0x1c,   0x20,   0x85,    0x86,    0x7f,   0x200a, 0x2010,
        0x206a, 0x2070, 0xfeff, 0xff00, 0xa0,   0xa1,    0x2007,  0x2008, 0x202f, 0x2030,
        0x61,   0x7b,   0x41,   0x5b,   0xff41, 0xff5b,  0xff21,  0xff3b, 0x67,   0x47,
        0xff47, 0xff27, 0x2060, 0xfff0, 0xfffc, 0xe0000, 0xe1000, 0x34f,  0x350,
    };
    for (UChar32 c : kStarts) {
        sa->add(sa->set, c);
    }
}

U_CAPI void U_EXPORT2 upropsvec_addPropertyStarts(const USetSink *sa, UErrorCode *pErrorCode) {
    if (!sinkUsable(sa, pErrorCode)) {
        return;
    }
    utrie_enum(&gPropsVectorsTrie, nullptr, addRangeStart, sa);
}

U_CAPI void U_EXPORT2 uhst_addPropertyStarts(const USetSink *sa, UErrorCode *pErrorCode) {
    if (!sinkUsable(sa, pErrorCode)) {
        return;
    }
    // The jamo ranges, each with a few unassigned code points at its end whose
    // type depends on the general category.
    static const struct {
        UChar32 start, tailStart, limit;
        int32_t type;
    } kJamo[] = {{0x1100, 0x115a, 0x1160, U_HST_LEADING_JAMO},
                 {0x1160, 0x11a3, 0x11a8, U_HST_VOWEL_JAMO},
                 {0x11a8, 0x11fa, 0x1200, U_HST_TRAILING_JAMO}};
    for (const auto &r : kJamo) {
        sa->add(sa->set, r.start);
        int32_t prev = r.type;
        for (UChar32 c = r.tailStart; c < r.limit; ++c) {
            int32_t type = hangulSyllableType(c);
            if (type != prev) {
                sa->add(sa->set, c);
                prev = type;
            }
        }
    }
    // Every LV syllable and the LVT syllable after it.
    for (UChar32 c = kHangulBase; c < kHangulLimit; c += kJamoTCount) {
        sa->add(sa->set, c);
        sa->add(sa->set, c + 1);
    }
    sa->add(sa->set, kHangulLimit);
}
