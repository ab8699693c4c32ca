/*
 * zyl: core character properties (UCD 5.1.0).
 *
 * General category, numeric type and value, script, block, age, East Asian
 * width, the line/word/sentence/grapheme-cluster break classes, decomposition
 * type, Hangul syllable type and the binary properties, from compiled-in
 * tables; the classic classification functions (u_isalpha and its family);
 * the generic property interface (u_hasBinaryProperty, u_getIntPropertyValue)
 * that also answers the bidi, case and normalization properties; script runs;
 * and the property starts from which sets derive property sets.
 *
 * Values outside 0..0x10FFFF are no error: they answer as unassigned (Cn, no
 * script data, age 0.0); only uscript_getScript reports them.
 */
#ifndef ZYL_CHAR_PROPERTIES_H
#define ZYL_CHAR_PROPERTIES_H

#include "zyl/bidi_properties.h"
#include "zyl/block.h"
#include "zyl/platform.h"
#include "zyl/script.h"
#include "zyl/set_sink.h"
#include "zyl/status.h"
#include "zyl/version.h"

/* ---- General category ---------------------------------------------------- */

/* Normalization forms, and the answers of the quick checks (the values of
 * the NF*_Quick_Check properties). The normalization functions are in
 * zyl/normalization.h. */
typedef enum UNormalizationMode {
    UNORM_NONE = 1, /* no normalization: copy */
    UNORM_NFD = 2,  /* canonical decomposition */
    UNORM_NFKD = 3, /* compatibility decomposition */
    UNORM_NFC = 4,  /* canonical decomposition followed by canonical composition */
    UNORM_DEFAULT = UNORM_NFC,
    UNORM_NFKC = 5, /* compatibility decomposition followed by canonical composition */
    UNORM_FCD = 6,  /* "fast C or D": canonically ordered without reordering across characters */
    UNORM_MODE_COUNT
} UNormalizationMode;

typedef enum UNormalizationCheckResult {
    UNORM_NO = 0,
    UNORM_YES = 1,
    UNORM_MAYBE = 2
} UNormalizationCheckResult;

typedef enum UCharCategory {
    U_UNASSIGNED = 0,             /* Cn */
    U_GENERAL_OTHER_TYPES = 0,    /* Cn */
    U_UPPERCASE_LETTER = 1,       /* Lu */
    U_LOWERCASE_LETTER = 2,       /* Ll */
    U_TITLECASE_LETTER = 3,       /* Lt */
    U_MODIFIER_LETTER = 4,        /* Lm */
    U_OTHER_LETTER = 5,           /* Lo */
    U_NON_SPACING_MARK = 6,       /* Mn */
    U_ENCLOSING_MARK = 7,         /* Me */
    U_COMBINING_SPACING_MARK = 8, /* Mc */
    U_DECIMAL_DIGIT_NUMBER = 9,   /* Nd */
    U_LETTER_NUMBER = 10,         /* Nl */
    U_OTHER_NUMBER = 11,          /* No */
    U_SPACE_SEPARATOR = 12,       /* Zs */
    U_LINE_SEPARATOR = 13,        /* Zl */
    U_PARAGRAPH_SEPARATOR = 14,   /* Zp */
    U_CONTROL_CHAR = 15,          /* Cc */
    U_FORMAT_CHAR = 16,           /* Cf */
    U_PRIVATE_USE_CHAR = 17,      /* Co */
    U_SURROGATE = 18,             /* Cs */
    U_DASH_PUNCTUATION = 19,      /* Pd */
    U_START_PUNCTUATION = 20,     /* Ps */
    U_END_PUNCTUATION = 21,       /* Pe */
    U_CONNECTOR_PUNCTUATION = 22, /* Pc */
    U_OTHER_PUNCTUATION = 23,     /* Po */
    U_MATH_SYMBOL = 24,           /* Sm */
    U_CURRENCY_SYMBOL = 25,       /* Sc */
    U_MODIFIER_SYMBOL = 26,       /* Sk */
    U_OTHER_SYMBOL = 27,          /* So */
    U_INITIAL_PUNCTUATION = 28,   /* Pi */
    U_FINAL_PUNCTUATION = 29,     /* Pf */
    U_CHAR_CATEGORY_COUNT
} UCharCategory;

/* Category masks: bit n stands for category n. */
#define U_MASK(x) ((uint32_t)1 << (x))
#define U_GET_GC_MASK(c) U_MASK(u_charType(c))
#define U_GC_CN_MASK U_MASK(U_GENERAL_OTHER_TYPES)
#define U_GC_LU_MASK U_MASK(U_UPPERCASE_LETTER)
#define U_GC_LL_MASK U_MASK(U_LOWERCASE_LETTER)
#define U_GC_LT_MASK U_MASK(U_TITLECASE_LETTER)
#define U_GC_LM_MASK U_MASK(U_MODIFIER_LETTER)
#define U_GC_LO_MASK U_MASK(U_OTHER_LETTER)
#define U_GC_MN_MASK U_MASK(U_NON_SPACING_MARK)
#define U_GC_ME_MASK U_MASK(U_ENCLOSING_MARK)
#define U_GC_MC_MASK U_MASK(U_COMBINING_SPACING_MARK)
#define U_GC_ND_MASK U_MASK(U_DECIMAL_DIGIT_NUMBER)
#define U_GC_NL_MASK U_MASK(U_LETTER_NUMBER)
#define U_GC_NO_MASK U_MASK(U_OTHER_NUMBER)
#define U_GC_ZS_MASK U_MASK(U_SPACE_SEPARATOR)
#define U_GC_ZL_MASK U_MASK(U_LINE_SEPARATOR)
#define U_GC_ZP_MASK U_MASK(U_PARAGRAPH_SEPARATOR)
#define U_GC_CC_MASK U_MASK(U_CONTROL_CHAR)
#define U_GC_CF_MASK U_MASK(U_FORMAT_CHAR)
#define U_GC_CO_MASK U_MASK(U_PRIVATE_USE_CHAR)
#define U_GC_CS_MASK U_MASK(U_SURROGATE)
#define U_GC_PD_MASK U_MASK(U_DASH_PUNCTUATION)
#define U_GC_PS_MASK U_MASK(U_START_PUNCTUATION)
#define U_GC_PE_MASK U_MASK(U_END_PUNCTUATION)
#define U_GC_PC_MASK U_MASK(U_CONNECTOR_PUNCTUATION)
#define U_GC_PO_MASK U_MASK(U_OTHER_PUNCTUATION)
#define U_GC_SM_MASK U_MASK(U_MATH_SYMBOL)
#define U_GC_SC_MASK U_MASK(U_CURRENCY_SYMBOL)
#define U_GC_SK_MASK U_MASK(U_MODIFIER_SYMBOL)
#define U_GC_SO_MASK U_MASK(U_OTHER_SYMBOL)
#define U_GC_PI_MASK U_MASK(U_INITIAL_PUNCTUATION)
#define U_GC_PF_MASK U_MASK(U_FINAL_PUNCTUATION)
#define U_GC_L_MASK (U_GC_LU_MASK | U_GC_LL_MASK | U_GC_LT_MASK | U_GC_LM_MASK | U_GC_LO_MASK)
#define U_GC_LC_MASK (U_GC_LU_MASK | U_GC_LL_MASK | U_GC_LT_MASK)
#define U_GC_M_MASK (U_GC_MN_MASK | U_GC_ME_MASK | U_GC_MC_MASK)
#define U_GC_N_MASK (U_GC_ND_MASK | U_GC_NL_MASK | U_GC_NO_MASK)
#define U_GC_Z_MASK (U_GC_ZS_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK)
#define U_GC_C_MASK (U_GC_CN_MASK | U_GC_CC_MASK | U_GC_CF_MASK | U_GC_CO_MASK | U_GC_CS_MASK)
#define U_GC_P_MASK                                                                            \
    (U_GC_PD_MASK | U_GC_PS_MASK | U_GC_PE_MASK | U_GC_PC_MASK | U_GC_PO_MASK | U_GC_PI_MASK | \
     U_GC_PF_MASK)
#define U_GC_S_MASK (U_GC_SM_MASK | U_GC_SC_MASK | U_GC_SK_MASK | U_GC_SO_MASK)

/* ---- Enumerated property values ------------------------------------------ */

typedef enum UNumericType {
    U_NT_NONE,
    U_NT_DECIMAL,
    U_NT_DIGIT,
    U_NT_NUMERIC,
    U_NT_COUNT
} UNumericType;

typedef enum UEastAsianWidth {
    U_EA_NEUTRAL,
    U_EA_AMBIGUOUS,
    U_EA_HALFWIDTH,
    U_EA_FULLWIDTH,
    U_EA_NARROW,
    U_EA_WIDE,
    U_EA_COUNT
} UEastAsianWidth;

typedef enum UDecompositionType {
    U_DT_NONE,
    U_DT_CANONICAL,
    U_DT_COMPAT,
    U_DT_CIRCLE,
    U_DT_FINAL,
    U_DT_FONT,
    U_DT_FRACTION,
    U_DT_INITIAL,
    U_DT_ISOLATED,
    U_DT_MEDIAL,
    U_DT_NARROW,
    U_DT_NOBREAK,
    U_DT_SMALL,
    U_DT_SQUARE,
    U_DT_SUB,
    U_DT_SUPER,
    U_DT_VERTICAL,
    U_DT_WIDE,
    U_DT_COUNT
} UDecompositionType;

typedef enum UGraphemeClusterBreak {
    U_GCB_OTHER,
    U_GCB_CONTROL,
    U_GCB_CR,
    U_GCB_EXTEND,
    U_GCB_L,
    U_GCB_LF,
    U_GCB_LV,
    U_GCB_LVT,
    U_GCB_T,
    U_GCB_V,
    U_GCB_SPACING_MARK,
    U_GCB_PREPEND,
    U_GCB_COUNT
} UGraphemeClusterBreak;

typedef enum UWordBreakValues {
    U_WB_OTHER,
    U_WB_ALETTER,
    U_WB_FORMAT,
    U_WB_KATAKANA,
    U_WB_MIDLETTER,
    U_WB_MIDNUM,
    U_WB_NUMERIC,
    U_WB_EXTENDNUMLET,
    U_WB_CR,
    U_WB_EXTEND,
    U_WB_LF,
    U_WB_MIDNUMLET,
    U_WB_NEWLINE,
    U_WB_COUNT
} UWordBreakValues;

typedef enum USentenceBreak {
    U_SB_OTHER,
    U_SB_ATERM,
    U_SB_CLOSE,
    U_SB_FORMAT,
    U_SB_LOWER,
    U_SB_NUMERIC,
    U_SB_OLETTER,
    U_SB_SEP,
    U_SB_SP,
    U_SB_STERM,
    U_SB_UPPER,
    U_SB_CR,
    U_SB_EXTEND,
    U_SB_LF,
    U_SB_SCONTINUE,
    U_SB_COUNT
} USentenceBreak;

typedef enum ULineBreak {
    U_LB_UNKNOWN,
    U_LB_AMBIGUOUS,
    U_LB_ALPHABETIC,
    U_LB_BREAK_BOTH,
    U_LB_BREAK_AFTER,
    U_LB_BREAK_BEFORE,
    U_LB_MANDATORY_BREAK,
    U_LB_CONTINGENT_BREAK,
    U_LB_CLOSE_PUNCTUATION,
    U_LB_COMBINING_MARK,
    U_LB_CARRIAGE_RETURN,
    U_LB_EXCLAMATION,
    U_LB_GLUE,
    U_LB_HYPHEN,
    U_LB_IDEOGRAPHIC,
    U_LB_INSEPARABLE,
    U_LB_INFIX_NUMERIC,
    U_LB_LINE_FEED,
    U_LB_NONSTARTER,
    U_LB_NUMERIC,
    U_LB_OPEN_PUNCTUATION,
    U_LB_POSTFIX_NUMERIC,
    U_LB_PREFIX_NUMERIC,
    U_LB_QUOTATION,
    U_LB_COMPLEX_CONTEXT,
    U_LB_SURROGATE,
    U_LB_SPACE,
    U_LB_BREAK_SYMBOLS,
    U_LB_ZWSPACE,
    U_LB_NEXT_LINE,
    U_LB_WORD_JOINER,
    U_LB_H2,
    U_LB_H3,
    U_LB_JL,
    U_LB_JT,
    U_LB_JV,
    U_LB_COUNT
} ULineBreak;

typedef enum UHangulSyllableType {
    U_HST_NOT_APPLICABLE,
    U_HST_LEADING_JAMO,
    U_HST_VOWEL_JAMO,
    U_HST_TRAILING_JAMO,
    U_HST_LV_SYLLABLE,
    U_HST_LVT_SYLLABLE,
    U_HST_COUNT
} UHangulSyllableType;

/* ---- Property numbers of the generic interface ---------------------------- */

typedef enum UProperty {
    UCHAR_ALPHABETIC = 0,
    UCHAR_BINARY_START = UCHAR_ALPHABETIC,
    UCHAR_ASCII_HEX_DIGIT = 1,
    UCHAR_BIDI_CONTROL = 2,
    UCHAR_BIDI_MIRRORED = 3,
    UCHAR_DASH = 4,
    UCHAR_DEFAULT_IGNORABLE_CODE_POINT = 5,
    UCHAR_DEPRECATED = 6,
    UCHAR_DIACRITIC = 7,
    UCHAR_EXTENDER = 8,
    UCHAR_FULL_COMPOSITION_EXCLUSION = 9,
    UCHAR_GRAPHEME_BASE = 10,
    UCHAR_GRAPHEME_EXTEND = 11,
    UCHAR_GRAPHEME_LINK = 12,
    UCHAR_HEX_DIGIT = 13,
    UCHAR_HYPHEN = 14,
    UCHAR_ID_CONTINUE = 15,
    UCHAR_ID_START = 16,
    UCHAR_IDEOGRAPHIC = 17,
    UCHAR_IDS_BINARY_OPERATOR = 18,
    UCHAR_IDS_TRINARY_OPERATOR = 19,
    UCHAR_JOIN_CONTROL = 20,
    UCHAR_LOGICAL_ORDER_EXCEPTION = 21,
    UCHAR_LOWERCASE = 22,
    UCHAR_MATH = 23,
    UCHAR_NONCHARACTER_CODE_POINT = 24,
    UCHAR_QUOTATION_MARK = 25,
    UCHAR_RADICAL = 26,
    UCHAR_SOFT_DOTTED = 27,
    UCHAR_TERMINAL_PUNCTUATION = 28,
    UCHAR_UNIFIED_IDEOGRAPH = 29,
    UCHAR_UPPERCASE = 30,
    UCHAR_WHITE_SPACE = 31,
    UCHAR_XID_CONTINUE = 32,
    UCHAR_XID_START = 33,
    UCHAR_CASE_SENSITIVE = 34,
    UCHAR_S_TERM = 35,
    UCHAR_VARIATION_SELECTOR = 36,
    UCHAR_NFD_INERT = 37,
    UCHAR_NFKD_INERT = 38,
    UCHAR_NFC_INERT = 39,
    UCHAR_NFKC_INERT = 40,
    UCHAR_SEGMENT_STARTER = 41,
    UCHAR_PATTERN_SYNTAX = 42,
    UCHAR_PATTERN_WHITE_SPACE = 43,
    UCHAR_POSIX_ALNUM = 44,
    UCHAR_POSIX_BLANK = 45,
    UCHAR_POSIX_GRAPH = 46,
    UCHAR_POSIX_PRINT = 47,
    UCHAR_POSIX_XDIGIT = 48,
    UCHAR_BINARY_LIMIT = 49,

    UCHAR_BIDI_CLASS = 0x1000,
    UCHAR_INT_START = UCHAR_BIDI_CLASS,
    UCHAR_BLOCK = 0x1001,
    UCHAR_CANONICAL_COMBINING_CLASS = 0x1002,
    UCHAR_DECOMPOSITION_TYPE = 0x1003,
    UCHAR_EAST_ASIAN_WIDTH = 0x1004,
    UCHAR_GENERAL_CATEGORY = 0x1005,
    UCHAR_JOINING_GROUP = 0x1006,
    UCHAR_JOINING_TYPE = 0x1007,
    UCHAR_LINE_BREAK = 0x1008,
    UCHAR_NUMERIC_TYPE = 0x1009,
    UCHAR_SCRIPT = 0x100A,
    UCHAR_HANGUL_SYLLABLE_TYPE = 0x100B,
    UCHAR_NFD_QUICK_CHECK = 0x100C,
    UCHAR_NFKD_QUICK_CHECK = 0x100D,
    UCHAR_NFC_QUICK_CHECK = 0x100E,
    UCHAR_NFKC_QUICK_CHECK = 0x100F,
    UCHAR_LEAD_CANONICAL_COMBINING_CLASS = 0x1010,
    UCHAR_TRAIL_CANONICAL_COMBINING_CLASS = 0x1011,
    UCHAR_GRAPHEME_CLUSTER_BREAK = 0x1012,
    UCHAR_SENTENCE_BREAK = 0x1013,
    UCHAR_WORD_BREAK = 0x1014,
    UCHAR_INT_LIMIT = 0x1015,

    UCHAR_GENERAL_CATEGORY_MASK = 0x2000,
    UCHAR_MASK_START = UCHAR_GENERAL_CATEGORY_MASK,
    UCHAR_MASK_LIMIT = 0x2001,
    UCHAR_NUMERIC_VALUE = 0x3000,
    UCHAR_DOUBLE_START = UCHAR_NUMERIC_VALUE,
    UCHAR_DOUBLE_LIMIT = 0x3001,
    UCHAR_AGE = 0x4000,
    UCHAR_STRING_START = UCHAR_AGE,
    UCHAR_BIDI_MIRRORING_GLYPH = 0x4001,
    UCHAR_CASE_FOLDING = 0x4002,
    UCHAR_ISO_COMMENT = 0x4003,
    UCHAR_LOWERCASE_MAPPING = 0x4004,
    UCHAR_NAME = 0x4005,
    UCHAR_SIMPLE_CASE_FOLDING = 0x4006,
    UCHAR_SIMPLE_LOWERCASE_MAPPING = 0x4007,
    UCHAR_SIMPLE_TITLECASE_MAPPING = 0x4008,
    UCHAR_SIMPLE_UPPERCASE_MAPPING = 0x4009,
    UCHAR_TITLECASE_MAPPING = 0x400A,
    UCHAR_UNICODE_1_NAME = 0x400B,
    UCHAR_UPPERCASE_MAPPING = 0x400C,
    UCHAR_STRING_LIMIT = 0x400D,
    UCHAR_INVALID_CODE = -1
} UProperty;

/* Where the values of a property come from; sets use it to know where a
 * property can change value (see the *_addPropertyStarts functions). */
typedef enum UPropertySource {
    UPROPS_SRC_NONE = 0,
    UPROPS_SRC_CHAR = 1,     /* main trie and hard-coded rules: uchar_addPropertyStarts */
    UPROPS_SRC_PROPSVEC = 2, /* property vectors: upropsvec_addPropertyStarts */
    UPROPS_SRC_HST = 3,      /* Hangul syllable type: uhst_addPropertyStarts */
    UPROPS_SRC_NAMES = 4,
    UPROPS_SRC_NORM = 5,
    UPROPS_SRC_CASE = 6,
    UPROPS_SRC_BIDI = 7, /* ubidi_addPropertyStarts */
    UPROPS_SRC_CHAR_AND_PROPSVEC = 8,
    UPROPS_SRC_COUNT
} UPropertySource;

#define u_getCombiningClass u_getCombiningClass_4_1
#define u_charType u_charType_4_1
#define u_isdefined u_isdefined_4_1
#define u_islower u_islower_4_1
#define u_isupper u_isupper_4_1
#define u_istitle u_istitle_4_1
#define u_isdigit u_isdigit_4_1
#define u_isxdigit u_isxdigit_4_1
#define u_isalpha u_isalpha_4_1
#define u_isalnum u_isalnum_4_1
#define u_isbase u_isbase_4_1
#define u_iscntrl u_iscntrl_4_1
#define u_isISOControl u_isISOControl_4_1
#define u_isspace u_isspace_4_1
#define u_isJavaSpaceChar u_isJavaSpaceChar_4_1
#define u_isWhitespace u_isWhitespace_4_1
#define u_isblank u_isblank_4_1
#define u_isprint u_isprint_4_1
#define u_isgraph u_isgraph_4_1
#define u_ispunct u_ispunct_4_1
#define u_isIDStart u_isIDStart_4_1
#define u_isIDPart u_isIDPart_4_1
#define u_isIDIgnorable u_isIDIgnorable_4_1
#define u_isJavaIDStart u_isJavaIDStart_4_1
#define u_isJavaIDPart u_isJavaIDPart_4_1
#define u_isUAlphabetic u_isUAlphabetic_4_1
#define u_isUWhiteSpace u_isUWhiteSpace_4_1
#define u_charDigitValue u_charDigitValue_4_1
#define u_getNumericValue u_getNumericValue_4_1
#define u_digit u_digit_4_1
#define u_forDigit u_forDigit_4_1
#define u_getUnicodeVersion u_getUnicodeVersion_4_1
#define u_charAge u_charAge_4_1
#define ublock_getCode ublock_getCode_4_1
#define uscript_getScript uscript_getScript_4_1
#define uscript_getName uscript_getName_4_1
#define uscript_getShortName uscript_getShortName_4_1
#define uscript_getCode uscript_getCode_4_1
#define u_hasBinaryProperty u_hasBinaryProperty_4_1
#define u_getIntPropertyValue u_getIntPropertyValue_4_1
#define u_getIntPropertyMinValue u_getIntPropertyMinValue_4_1
#define u_getIntPropertyMaxValue u_getIntPropertyMaxValue_4_1
#define u_enumCharTypes u_enumCharTypes_4_1
#define u_getUnicodeProperties u_getUnicodeProperties_4_1
#define uprops_getSource uprops_getSource_4_1
#define uchar_addPropertyStarts uchar_addPropertyStarts_4_1
#define upropsvec_addPropertyStarts upropsvec_addPropertyStarts_4_1
#define uhst_addPropertyStarts uhst_addPropertyStarts_4_1
#define uscript_openRun uscript_openRun_4_1
#define uscript_setRunText uscript_setRunText_4_1
#define uscript_resetRun uscript_resetRun_4_1
#define uscript_closeRun uscript_closeRun_4_1
#define uscript_nextRun uscript_nextRun_4_1

/* ---- Classification ------------------------------------------------------ */

/* The general category (UCharCategory) of c; 0 (Cn) outside 0..0x10FFFF. */
U_CAPI int8_t U_EXPORT2 u_charType(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isdefined(UChar32 c);
U_CAPI UBool U_EXPORT2 u_islower(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isupper(UChar32 c);
U_CAPI UBool U_EXPORT2 u_istitle(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isdigit(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isxdigit(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isalpha(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isalnum(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isbase(UChar32 c);
U_CAPI UBool U_EXPORT2 u_iscntrl(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isISOControl(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isspace(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isJavaSpaceChar(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isWhitespace(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isblank(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isprint(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isgraph(UChar32 c);
U_CAPI UBool U_EXPORT2 u_ispunct(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isIDStart(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isIDPart(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isIDIgnorable(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isJavaIDStart(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isJavaIDPart(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isUAlphabetic(UChar32 c);
U_CAPI UBool U_EXPORT2 u_isUWhiteSpace(UChar32 c);

/* ---- Numbers --------------------------------------------------------------- */

/* The value of a decimal digit (Numeric_Type Decimal), else -1. */
U_CAPI int32_t U_EXPORT2 u_charDigitValue(UChar32 c);

/* The numeric value of c; U_NO_NUMERIC_VALUE when it has none. */
#define U_NO_NUMERIC_VALUE ((double)-123456789.)
U_CAPI double U_EXPORT2 u_getNumericValue(UChar32 c);

/* The value of c as a digit in radix 2..36 (decimal digits, then the Latin
 * and full-width letters a/A = 10 ..), or -1. */
U_CAPI int32_t U_EXPORT2 u_digit(UChar32 c, int8_t radix);

/* The character '0'..'9', 'a'..'z' for digit in radix, or 0. */
U_CAPI UChar32 U_EXPORT2 u_forDigit(int32_t digit, int8_t radix);

/* ---- Versions, blocks, scripts -------------------------------------------- */

/* Writes 5.1.0.0 (nothing for a null array). */
U_CAPI void U_EXPORT2 u_getUnicodeVersion(UVersionInfo versionArray);

/* The version of Unicode that first assigned c; 0.0.0.0 for unassigned. */
U_CAPI void U_EXPORT2 u_charAge(UChar32 c, UVersionInfo versionArray);

U_CAPI UBlockCode U_EXPORT2 ublock_getCode(UChar32 c);

/* The script of c; USCRIPT_INVALID_CODE with U_ILLEGAL_ARGUMENT_ERROR outside
 * 0..0x10FFFF. Unassigned code points have USCRIPT_UNKNOWN. */
U_CAPI UScriptCode U_EXPORT2 uscript_getScript(UChar32 c, UErrorCode *pErrorCode);

/* The long and short (ISO 15924) names of a script code, or null. */
U_CAPI const char *U_EXPORT2 uscript_getName(UScriptCode scriptCode);
U_CAPI const char *U_EXPORT2 uscript_getShortName(UScriptCode scriptCode);

/*
 * Writes the script codes for a script name (long or short) into fillIn and
 * returns their number. U_ILLEGAL_ARGUMENT_ERROR for a null name or fillIn or
 * a negative capacity; U_BUFFER_OVERFLOW_ERROR when capacity is too small.
 * Locale names (which list their scripts in locale data) are not resolved
 * yet: they give 0 codes.
 */
U_CAPI int32_t U_EXPORT2 uscript_getCode(const char *nameOrAbbrOrLocale, UScriptCode *fillIn,
                                         int32_t capacity, UErrorCode *pErrorCode);

/* ---- Generic property interface ------------------------------------------- */

U_CAPI UBool U_EXPORT2 u_hasBinaryProperty(UChar32 c, UProperty which);
U_CAPI int32_t U_EXPORT2 u_getIntPropertyValue(UChar32 c, UProperty which);
U_CAPI int32_t U_EXPORT2 u_getIntPropertyMinValue(UProperty which);
U_CAPI int32_t U_EXPORT2 u_getIntPropertyMaxValue(UProperty which);

/* Receives a run [start, limit) of code points of one general category;
 * returns whether to continue. */
typedef UBool U_CALLCONV UCharEnumTypeRange(const void *context, UChar32 start, UChar32 limit,
                                            UCharCategory type);

/* Calls enumRange for every run of equal general category over U+0000..U+10FFFF. */
U_CAPI void U_EXPORT2 u_enumCharTypes(UCharEnumTypeRange *enumRange, const void *context);

/* ---- For the other property modules and sets ------------------------------ */

/* Word column (0..2) of the property vector of c; 0 outside 0..0x10FFFF, and
 * for a column < 0 the main-trie props word. */
U_CAPI uint32_t U_EXPORT2 u_getUnicodeProperties(UChar32 c, int32_t column);

/* Where the values of property come from. */
U_CAPI UPropertySource U_EXPORT2 uprops_getSource(UProperty which);

/* Property starts, through the set sink; nothing on an incoming failure. */
U_CAPI void U_EXPORT2 uchar_addPropertyStarts(const USetSink *sa, UErrorCode *pErrorCode);
U_CAPI void U_EXPORT2 upropsvec_addPropertyStarts(const USetSink *sa, UErrorCode *pErrorCode);
U_CAPI void U_EXPORT2 uhst_addPropertyStarts(const USetSink *sa, UErrorCode *pErrorCode);

/* ---- Script runs ------------------------------------------------------------ */

/*
 * Splits text into runs of one script. Common and Inherited characters join
 * the run around them, and paired punctuation (parentheses, brackets, quotes)
 * takes the script of the run its opening character was in.
 */
typedef struct UScriptRunState UScriptRunState;
typedef UScriptRunState UScriptRun;

U_CAPI UScriptRun *U_EXPORT2 uscript_openRun(const UChar *src, int32_t length,
                                             UErrorCode *pErrorCode);
U_CAPI void U_EXPORT2 uscript_closeRun(UScriptRun *scriptRun);
U_CAPI void U_EXPORT2 uscript_resetRun(UScriptRun *scriptRun);
U_CAPI void U_EXPORT2 uscript_setRunText(UScriptRun *scriptRun, const UChar *src, int32_t length,
                                         UErrorCode *pErrorCode);
U_CAPI UBool U_EXPORT2 uscript_nextRun(UScriptRun *scriptRun, int32_t *pRunStart,
                                       int32_t *pRunLimit, UScriptCode *pRunScript);

/* The canonical combining class (0..255); 0 outside 0..0x10FFFF. Answered by
 * the normalization tables. */
U_CAPI uint8_t U_EXPORT2 u_getCombiningClass(UChar32 c);

#endif /* ZYL_CHAR_PROPERTIES_H */
