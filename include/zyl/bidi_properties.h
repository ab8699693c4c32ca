/*
 * zyl: bidi and joining properties of code points.
 *
 * Bidi_Class, Bidi_Mirrored with the mirroring glyph, Bidi_Control,
 * Join_Control, Joining_Type and Joining_Group (UCD 5.1.0), answered from a
 * compiled-in table. The bidi algorithm reads classes through
 * ubidi_getClass (ubidi_getSingleton ()); applications use u_charDirection,
 * u_isMirrored and u_charMirror, or the generic property interface of
 * zyl/char_properties.h. Nothing here fails or allocates; values outside
 * 0..0x10FFFF answer as L, not mirrored, no joining.
 */
#ifndef ZYL_BIDI_PROPERTIES_H
#define ZYL_BIDI_PROPERTIES_H

#include "zyl/platform.h"
#include "zyl/set_sink.h"
#include "zyl/status.h"

/* Bidi_Class values (UCD short names in the comments). */
typedef enum UCharDirection {
    U_LEFT_TO_RIGHT = 0,              /* L */
    U_RIGHT_TO_LEFT = 1,              /* R */
    U_EUROPEAN_NUMBER = 2,            /* EN */
    U_EUROPEAN_NUMBER_SEPARATOR = 3,  /* ES */
    U_EUROPEAN_NUMBER_TERMINATOR = 4, /* ET */
    U_ARABIC_NUMBER = 5,              /* AN */
    U_COMMON_NUMBER_SEPARATOR = 6,    /* CS */
    U_BLOCK_SEPARATOR = 7,            /* B */
    U_SEGMENT_SEPARATOR = 8,          /* S */
    U_WHITE_SPACE_NEUTRAL = 9,        /* WS */
    U_OTHER_NEUTRAL = 10,             /* ON */
    U_LEFT_TO_RIGHT_EMBEDDING = 11,   /* LRE */
    U_LEFT_TO_RIGHT_OVERRIDE = 12,    /* LRO */
    U_RIGHT_TO_LEFT_ARABIC = 13,      /* AL */
    U_RIGHT_TO_LEFT_EMBEDDING = 14,   /* RLE */
    U_RIGHT_TO_LEFT_OVERRIDE = 15,    /* RLO */
    U_POP_DIRECTIONAL_FORMAT = 16,    /* PDF */
    U_DIR_NON_SPACING_MARK = 17,      /* NSM */
    U_BOUNDARY_NEUTRAL = 18,          /* BN */
    U_CHAR_DIRECTION_COUNT
} UCharDirection;

typedef enum UJoiningType {
    U_JT_NON_JOINING = 0,   /* U */
    U_JT_JOIN_CAUSING = 1,  /* C */
    U_JT_DUAL_JOINING = 2,  /* D */
    U_JT_LEFT_JOINING = 3,  /* L */
    U_JT_RIGHT_JOINING = 4, /* R */
    U_JT_TRANSPARENT = 5,   /* T */
    U_JT_COUNT
} UJoiningType;

typedef enum UJoiningGroup {
    U_JG_NO_JOINING_GROUP,
    U_JG_AIN,
    U_JG_ALAPH,
    U_JG_ALEF,
    U_JG_BEH,
    U_JG_BETH,
    U_JG_DAL,
    U_JG_DALATH_RISH,
    U_JG_E,
    U_JG_FEH,
    U_JG_FINAL_SEMKATH,
    U_JG_GAF,
    U_JG_GAMAL,
    U_JG_HAH,
    U_JG_HAMZA_ON_HEH_GOAL,
    U_JG_HE,
    U_JG_HEH,
    U_JG_HEH_GOAL,
    U_JG_HETH,
    U_JG_KAF,
    U_JG_KAPH,
    U_JG_KNOTTED_HEH,
    U_JG_LAM,
    U_JG_LAMADH,
    U_JG_MEEM,
    U_JG_MIM,
    U_JG_NOON,
    U_JG_NUN,
    U_JG_PE,
    U_JG_QAF,
    U_JG_QAPH,
    U_JG_REH,
    U_JG_REVERSED_PE,
    U_JG_SAD,
    U_JG_SADHE,
    U_JG_SEEN,
    U_JG_SEMKATH,
    U_JG_SHIN,
    U_JG_SWASH_KAF,
    U_JG_SYRIAC_WAW,
    U_JG_TAH,
    U_JG_TAW,
    U_JG_TEH_MARBUTA,
    U_JG_TETH,
    U_JG_WAW,
    U_JG_YEH,
    U_JG_YEH_BARREE,
    U_JG_YEH_WITH_TAIL,
    U_JG_YUDH,
    U_JG_YUDH_HE,
    U_JG_ZAIN,
    U_JG_FE,
    U_JG_KHAPH,
    U_JG_ZHAIN,
    U_JG_BURUSHASKI_YEH_BARREE, /* 54 */
    U_JG_COUNT
} UJoiningGroup;

#define u_charDirection u_charDirection_4_1
#define u_isMirrored u_isMirrored_4_1
#define u_charMirror u_charMirror_4_1
#define ubidi_getSingleton ubidi_getSingleton_4_1
#define ubidi_getClass ubidi_getClass_4_1
#define ubidi_isMirrored ubidi_isMirrored_4_1
#define ubidi_getMirror ubidi_getMirror_4_1
#define ubidi_isBidiControl ubidi_isBidiControl_4_1
#define ubidi_isJoinControl ubidi_isJoinControl_4_1
#define ubidi_getJoiningType ubidi_getJoiningType_4_1
#define ubidi_getJoiningGroup ubidi_getJoiningGroup_4_1
#define ubidi_getMaxValue ubidi_getMaxValue_4_1
#define ubidi_addPropertyStarts ubidi_addPropertyStarts_4_1

/* The Bidi_Class of c. */
U_CAPI UCharDirection U_EXPORT2 u_charDirection(UChar32 c);

/* Bidi_Mirrored. */
U_CAPI UBool U_EXPORT2 u_isMirrored(UChar32 c);

/* The Bidi_Mirroring_Glyph of c, or c itself when it has none. */
U_CAPI UChar32 U_EXPORT2 u_charMirror(UChar32 c);

/* ---- The bidi properties object, for the bidi algorithm, shaping, sets and
 * StringPrep. Every function is a pure function of its arguments; a null
 * object answers like an out-of-range code point. ---- */

typedef struct UBiDiProps UBiDiProps;

/* The built-in object; null on an incoming failure (or a null status). */
U_CAPI const UBiDiProps *U_EXPORT2 ubidi_getSingleton(UErrorCode *pErrorCode);

U_CAPI UCharDirection U_EXPORT2 ubidi_getClass(const UBiDiProps *bdp, UChar32 c);
U_CAPI UBool U_EXPORT2 ubidi_isMirrored(const UBiDiProps *bdp, UChar32 c);
U_CAPI UChar32 U_EXPORT2 ubidi_getMirror(const UBiDiProps *bdp, UChar32 c);
U_CAPI UBool U_EXPORT2 ubidi_isBidiControl(const UBiDiProps *bdp, UChar32 c);
U_CAPI UBool U_EXPORT2 ubidi_isJoinControl(const UBiDiProps *bdp, UChar32 c);
U_CAPI UJoiningType U_EXPORT2 ubidi_getJoiningType(const UBiDiProps *bdp, UChar32 c);
U_CAPI UJoiningGroup U_EXPORT2 ubidi_getJoiningGroup(const UBiDiProps *bdp, UChar32 c);

/* The largest value of Bidi_Class (0x1000), Joining_Group (0x1006) or
 * Joining_Type (0x1007) in the data; -1 for any other property or a null object. */
U_CAPI int32_t U_EXPORT2 ubidi_getMaxValue(const UBiDiProps *bdp, int32_t which);

/* Adds every code point where one of these properties may change value
 * (nothing on an incoming failure). */
U_CAPI void U_EXPORT2 ubidi_addPropertyStarts(const UBiDiProps *bdp, const USetSink *sa,
                                              UErrorCode *pErrorCode);

#endif /* ZYL_BIDI_PROPERTIES_H */
