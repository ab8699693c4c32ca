/*
 * zyl: the Unicode Bidirectional Algorithm (UAX #9) over UTF-16 text.
 *
 * A UBiDi object resolves a text of one or more paragraphs (ubidi_setPara):
 * every code unit gets an embedding level (explicit embeddings and overrides,
 * weak and neutral types, implicit levels, whitespace at the line end). Lines
 * cut from a paragraph (ubidi_setLine) have their own runs and trailing
 * whitespace. Runs, levels and the logical <-> visual index maps are
 * answered for a paragraph or a line, and ubidi_writeReordered writes the
 * text in visual order, optionally mirrored, with marks inserted or bidi
 * controls removed.
 *
 * Besides the standard algorithm there are reordering modes for special
 * needs, among them inverse bidi: visually ordered text is resolved so that
 * writing it out in visual order gives logical order again (with marks
 * where the round trip needs them).
 *
 * The object does not copy the text: it must stay valid while the object
 * (and its lines) are used. A line object refers to its paragraph object and
 * becomes invalid when the paragraph is set again. Objects are used by one
 * thread at a time; even the getters compute runs lazily.
 *
 * Every function with a status returns at once (with 0, -1 or null) when the
 * status already holds a failure; a null status makes it do nothing.
 */
#ifndef ZYL_BIDI_H
#define ZYL_BIDI_H

#include "zyl/bidi_properties.h"
#include "zyl/platform.h"
#include "zyl/status.h"

/* A level: 0..61 is an embedding level (even LTR, odd RTL); with
 * UBIDI_LEVEL_OVERRIDE set in a caller's level array the character's
 * direction is overridden to that of the level. */
typedef uint8_t UBiDiLevel;

/* Paragraph levels that take the level from the first strong character of
 * each paragraph, falling back to LTR (0xfe) or RTL (0xff); bit 0 is the
 * fallback direction. */
#define UBIDI_DEFAULT_LTR 0xfe
#define UBIDI_DEFAULT_RTL 0xff
#define UBIDI_MAX_EXPLICIT_LEVEL 61
#define UBIDI_LEVEL_OVERRIDE 0x80

/* An index result that has no counterpart: an inserted mark or a removed
 * control. */
#define UBIDI_MAP_NOWHERE (-1)

typedef enum UBiDiDirection { UBIDI_LTR, UBIDI_RTL, UBIDI_MIXED } UBiDiDirection;

typedef struct UBiDi UBiDi;

/* Reordering modes. The first two are logical-to-visual; the others ignore
 * explicit embedding codes within one paragraph. */
typedef enum UBiDiReorderingMode {
    UBIDI_REORDER_DEFAULT = 0,              /* the standard algorithm */
    UBIDI_REORDER_NUMBERS_SPECIAL = 1,      /* L, then numbers, then R: "1.2 ABC" stays together */
    UBIDI_REORDER_GROUP_NUMBERS_WITH_R = 2, /* numbers take the direction of R around them */
    UBIDI_REORDER_RUNS_ONLY = 3,            /* reorder runs of L and R, never within them */
    UBIDI_REORDER_INVERSE_NUMBERS_AS_L = 4, /* inverse bidi, numbers treated as L */
    UBIDI_REORDER_INVERSE_LIKE_DIRECT = 5,  /* inverse bidi by the standard algorithm */
    UBIDI_REORDER_INVERSE_FOR_NUMBERS_SPECIAL = 6, /* inverse of mode 1 */
    UBIDI_REORDER_COUNT
} UBiDiReorderingMode;

/* Reordering options (bits). */
typedef enum UBiDiReorderingOption {
    UBIDI_OPTION_DEFAULT = 0,
    UBIDI_OPTION_INSERT_MARKS = 1,    /* LRM/RLM where a round trip needs them */
    UBIDI_OPTION_REMOVE_CONTROLS = 2, /* drop U+200C..U+200F and U+202A..U+202E in the output */
    UBIDI_OPTION_STREAMING = 4        /* the text may end inside a paragraph: process only
                                         up to its last complete paragraph */
} UBiDiReorderingOption;

/* Options of ubidi_writeReordered and ubidi_writeReverse (bits). */
#define UBIDI_KEEP_BASE_COMBINING 1    /* combining marks stay after their base when reversed */
#define UBIDI_DO_MIRRORING 2           /* mirrored characters in RTL runs take their mirror glyph */
#define UBIDI_INSERT_LRM_FOR_NUMERIC 4 /* write the marks of inverse bidi */
#define UBIDI_REMOVE_BIDI_CONTROLS 8   /* leave out the bidi controls */
#define UBIDI_OUTPUT_REVERSE 16        /* write the runs from the last to the first */

/* A class callback's answer that means "use the character's own class". */
#define U_BIDI_CLASS_DEFAULT U_CHAR_DIRECTION_COUNT

/* Overrides the Bidi_Class of code points for one object. */
typedef UCharDirection U_CALLCONV UBiDiClassCallback(const void *context, UChar32 c);

#define ubidi_open ubidi_open_4_1
#define ubidi_openSized ubidi_openSized_4_1
#define ubidi_close ubidi_close_4_1
#define ubidi_setInverse ubidi_setInverse_4_1
#define ubidi_isInverse ubidi_isInverse_4_1
#define ubidi_orderParagraphsLTR ubidi_orderParagraphsLTR_4_1
#define ubidi_isOrderParagraphsLTR ubidi_isOrderParagraphsLTR_4_1
#define ubidi_setReorderingMode ubidi_setReorderingMode_4_1
#define ubidi_getReorderingMode ubidi_getReorderingMode_4_1
#define ubidi_setReorderingOptions ubidi_setReorderingOptions_4_1
#define ubidi_getReorderingOptions ubidi_getReorderingOptions_4_1
#define ubidi_setPara ubidi_setPara_4_1
#define ubidi_setLine ubidi_setLine_4_1
#define ubidi_getDirection ubidi_getDirection_4_1
#define ubidi_getText ubidi_getText_4_1
#define ubidi_getLength ubidi_getLength_4_1
#define ubidi_getProcessedLength ubidi_getProcessedLength_4_1
#define ubidi_getResultLength ubidi_getResultLength_4_1
#define ubidi_getParaLevel ubidi_getParaLevel_4_1
#define ubidi_countParagraphs ubidi_countParagraphs_4_1
#define ubidi_getParagraph ubidi_getParagraph_4_1
#define ubidi_getParagraphByIndex ubidi_getParagraphByIndex_4_1
#define ubidi_getLevelAt ubidi_getLevelAt_4_1
#define ubidi_getLevels ubidi_getLevels_4_1
#define ubidi_getLogicalRun ubidi_getLogicalRun_4_1
#define ubidi_countRuns ubidi_countRuns_4_1
#define ubidi_getVisualRun ubidi_getVisualRun_4_1
#define ubidi_getVisualIndex ubidi_getVisualIndex_4_1
#define ubidi_getLogicalIndex ubidi_getLogicalIndex_4_1
#define ubidi_getLogicalMap ubidi_getLogicalMap_4_1
#define ubidi_getVisualMap ubidi_getVisualMap_4_1
#define ubidi_reorderLogical ubidi_reorderLogical_4_1
#define ubidi_reorderVisual ubidi_reorderVisual_4_1
#define ubidi_invertMap ubidi_invertMap_4_1
#define ubidi_setClassCallback ubidi_setClassCallback_4_1
#define ubidi_getClassCallback ubidi_getClassCallback_4_1
#define ubidi_getCustomizedClass ubidi_getCustomizedClass_4_1
#define ubidi_writeReordered ubidi_writeReordered_4_1
#define ubidi_writeReverse ubidi_writeReverse_4_1

/* ---- Objects ---- */

/* An object that allocates its buffers as texts need them; null on failure. */
U_CAPI UBiDi *U_EXPORT2 ubidi_open(void);

/* An object whose buffers are allocated now and never grow: maxLength > 0
 * preallocates text-sized buffers for maxLength units (a longer text is
 * U_MEMORY_ALLOCATION_ERROR), 0 allocates on demand; maxRunCount 0 allocates
 * runs on demand, 1 allows only one run, more preallocates that many.
 * Negative arguments are U_ILLEGAL_ARGUMENT_ERROR. */
U_CAPI UBiDi *U_EXPORT2 ubidi_openSized(int32_t maxLength, int32_t maxRunCount,
                                        UErrorCode *pErrorCode);

/* Frees the object (null is ignored). Its lines become invalid. */
U_CAPI void U_EXPORT2 ubidi_close(UBiDi *pBiDi);

/* Inverse bidi: true selects mode 4 (UBIDI_REORDER_INVERSE_NUMBERS_AS_L),
 * false mode 0. */
U_CAPI void U_EXPORT2 ubidi_setInverse(UBiDi *pBiDi, UBool isInverse);
U_CAPI UBool U_EXPORT2 ubidi_isInverse(UBiDi *pBiDi);

/* Paragraph separators get level 0 and count as L, so that paragraphs are
 * laid out left to right one below the other. */
U_CAPI void U_EXPORT2 ubidi_orderParagraphsLTR(UBiDi *pBiDi, UBool orderParagraphsLTR);
U_CAPI UBool U_EXPORT2 ubidi_isOrderParagraphsLTR(UBiDi *pBiDi);

/* Modes outside 0..6 are ignored. */
U_CAPI void U_EXPORT2 ubidi_setReorderingMode(UBiDi *pBiDi, UBiDiReorderingMode reorderingMode);
U_CAPI UBiDiReorderingMode U_EXPORT2 ubidi_getReorderingMode(UBiDi *pBiDi);

/* UBiDiReorderingOption bits; with REMOVE_CONTROLS, INSERT_MARKS is dropped. */
U_CAPI void U_EXPORT2 ubidi_setReorderingOptions(UBiDi *pBiDi, uint32_t reorderingOptions);
U_CAPI uint32_t U_EXPORT2 ubidi_getReorderingOptions(UBiDi *pBiDi);

/* ---- Paragraphs and lines ---- */

/* Resolves text[0..length) (-1: NUL-terminated) at paraLevel (0..61 or a
 * default level). embeddingLevels, if not null, gives every unit's explicit
 * level (possibly with UBIDI_LEVEL_OVERRIDE); it is used in place, written
 * to, and must stay valid as long as the text. U_ILLEGAL_ARGUMENT_ERROR for
 * a null object or text, length < -1, a bad level or a level array that
 * breaks the rules (a level above 61, or below the paragraph level except 0
 * on a paragraph separator). */
U_CAPI void U_EXPORT2 ubidi_setPara(UBiDi *pBiDi, const UChar *text, int32_t length,
                                    UBiDiLevel paraLevel, UBiDiLevel *embeddingLevels,
                                    UErrorCode *pErrorCode);

/* Makes pLineBiDi the line [start, limit) of the paragraph object pParaBiDi
 * (both ends inside one paragraph). U_INVALID_STATE_ERROR if pParaBiDi holds
 * no paragraph, U_ILLEGAL_ARGUMENT_ERROR for a bad range or a null line. */
U_CAPI void U_EXPORT2 ubidi_setLine(const UBiDi *pParaBiDi, int32_t start, int32_t limit,
                                    UBiDi *pLineBiDi, UErrorCode *pErrorCode);

/* Fields of a paragraph or line object (0 or null for an invalid one). */
U_CAPI UBiDiDirection U_EXPORT2 ubidi_getDirection(const UBiDi *pBiDi);
U_CAPI const UChar *U_EXPORT2 ubidi_getText(const UBiDi *pBiDi);
U_CAPI int32_t U_EXPORT2 ubidi_getLength(const UBiDi *pBiDi);
/* Shorter than the length only with UBIDI_OPTION_STREAMING. */
U_CAPI int32_t U_EXPORT2 ubidi_getProcessedLength(const UBiDi *pBiDi);
/* The length of the visual output: with marks inserted or controls removed. */
U_CAPI int32_t U_EXPORT2 ubidi_getResultLength(const UBiDi *pBiDi);
U_CAPI UBiDiLevel U_EXPORT2 ubidi_getParaLevel(const UBiDi *pBiDi);
U_CAPI int32_t U_EXPORT2 ubidi_countParagraphs(UBiDi *pBiDi);

/* The paragraph that contains charIndex (an index into the paragraph
 * object's text, also for a line): its index, or -1 on error; start, limit
 * and level out (each may be null). */
U_CAPI int32_t U_EXPORT2 ubidi_getParagraph(const UBiDi *pBiDi, int32_t charIndex,
                                            int32_t *pParaStart, int32_t *pParaLimit,
                                            UBiDiLevel *pParaLevel, UErrorCode *pErrorCode);
U_CAPI void U_EXPORT2 ubidi_getParagraphByIndex(const UBiDi *pBiDi, int32_t paraIndex,
                                                int32_t *pParaStart, int32_t *pParaLimit,
                                                UBiDiLevel *pParaLevel, UErrorCode *pErrorCode);

/* ---- Levels and runs ---- */

/* The level of one unit; 0 for an invalid object or index. */
U_CAPI UBiDiLevel U_EXPORT2 ubidi_getLevelAt(const UBiDi *pBiDi, int32_t charIndex);

/* Every unit's level (owned by the object, valid until it changes). */
U_CAPI const UBiDiLevel *U_EXPORT2 ubidi_getLevels(UBiDi *pBiDi, UErrorCode *pErrorCode);

/* The run that contains logicalPosition: its logical limit and level. */
U_CAPI void U_EXPORT2 ubidi_getLogicalRun(const UBiDi *pBiDi, int32_t logicalPosition,
                                          int32_t *pLogicalLimit, UBiDiLevel *pLevel);

/* The number of runs (maximal stretches of one level, in visual order), or -1. */
U_CAPI int32_t U_EXPORT2 ubidi_countRuns(UBiDi *pBiDi, UErrorCode *pErrorCode);

/* Run runIndex in visual order: its logical start and length, and its
 * direction (UBIDI_LTR or UBIDI_RTL; UBIDI_LTR for a bad index). */
U_CAPI UBiDiDirection U_EXPORT2 ubidi_getVisualRun(UBiDi *pBiDi, int32_t runIndex,
                                                   int32_t *pLogicalStart, int32_t *pLength);

/* ---- Index maps ---- */

/* Index of a unit in the visual output, or UBIDI_MAP_NOWHERE for a removed
 * control; index in [0, processed length). */
U_CAPI int32_t U_EXPORT2 ubidi_getVisualIndex(UBiDi *pBiDi, int32_t logicalIndex,
                                              UErrorCode *pErrorCode);
/* Logical index of a visual position, or UBIDI_MAP_NOWHERE for an inserted
 * mark; index in [0, result length). */
U_CAPI int32_t U_EXPORT2 ubidi_getLogicalIndex(UBiDi *pBiDi, int32_t visualIndex,
                                               UErrorCode *pErrorCode);
/* indexMap[logical] = visual, processed-length entries. */
U_CAPI void U_EXPORT2 ubidi_getLogicalMap(UBiDi *pBiDi, int32_t *indexMap, UErrorCode *pErrorCode);
/* indexMap[visual] = logical, result-length entries. */
U_CAPI void U_EXPORT2 ubidi_getVisualMap(UBiDi *pBiDi, int32_t *indexMap, UErrorCode *pErrorCode);

/* Reordering of a plain level array (levels 0..62): the logical map
 * (indexMap[logical] = visual) or the visual map (indexMap[visual] =
 * logical). Nothing is written for a null array, length < 1 or a level
 * above 62. */
U_CAPI void U_EXPORT2 ubidi_reorderLogical(const UBiDiLevel *levels, int32_t length,
                                           int32_t *indexMap);
U_CAPI void U_EXPORT2 ubidi_reorderVisual(const UBiDiLevel *levels, int32_t length,
                                          int32_t *indexMap);

/* destMap[srcMap[i]] = i; entries no source maps to become -1. destMap needs
 * (largest srcMap entry + 1) entries. */
U_CAPI void U_EXPORT2 ubidi_invertMap(const int32_t *srcMap, int32_t *destMap, int32_t length);

/* ---- Class callback ---- */

U_CAPI void U_EXPORT2 ubidi_setClassCallback(UBiDi *pBiDi, UBiDiClassCallback *newFn,
                                             const void *newContext, UBiDiClassCallback **oldFn,
                                             const void **oldContext, UErrorCode *pErrorCode);
U_CAPI void U_EXPORT2 ubidi_getClassCallback(UBiDi *pBiDi, UBiDiClassCallback **fn,
                                             const void **context);
/* The class the object uses for c: the callback's, unless it answers
 * U_BIDI_CLASS_DEFAULT, else the Bidi_Class. */
U_CAPI UCharDirection U_EXPORT2 ubidi_getCustomizedClass(UBiDi *pBiDi, UChar32 c);

/* ---- Output ---- */

/* Writes the paragraph's or line's text in visual order with the
 * UBIDI_* write options; returns the output length (termination as
 * u_terminateUChars). The destination must not overlap the text. */
U_CAPI int32_t U_EXPORT2 ubidi_writeReordered(UBiDi *pBiDi, UChar *dest, int32_t destSize,
                                              uint16_t options, UErrorCode *pErrorCode);

/* Writes src reversed by code point, with KEEP_BASE_COMBINING, DO_MIRRORING
 * and REMOVE_BIDI_CONTROLS. */
U_CAPI int32_t U_EXPORT2 ubidi_writeReverse(const UChar *src, int32_t srcLength, UChar *dest,
                                            int32_t destSize, uint16_t options,
                                            UErrorCode *pErrorCode);

#endif /* ZYL_BIDI_H */
