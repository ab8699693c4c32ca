/*
 * zyl: the flat interface of sets of code points and strings, and the reading
 * of serialized sets.
 *
 * A USet is an opaque handle on a set object (the class in unicode_set.h);
 * uset_open/uset_clone/uset_cloneAsThawed create one and uset_close frees it.
 * A USetSerialRecord is a read-only view of the serialized form that
 * UnicodeSet::serialize writes (16-bit units: a length header, the BMP
 * boundaries one unit each, then supplementary boundaries as high/low pairs).
 */
#ifndef ZYL_SET_H
#define ZYL_SET_H

#include "zyl/char_properties.h"
#include "zyl/platform.h"
#include "zyl/set_sink.h"
#include "zyl/status.h"

/* Options of pattern parsing and case closure. */
enum {
    USET_IGNORE_WHITE = 1,
    USET_CASE_FOLD_CLOSURE = 2,
    USET_CASE_MAPPING_CLOSURE = 4,
    /* Other names of the same options. */
    USET_IGNORE_SPACE = USET_IGNORE_WHITE,
    USET_CASE_INSENSITIVE = USET_CASE_FOLD_CLOSURE,
    USET_ADD_CASE_MAPPINGS = USET_CASE_MAPPING_CLOSURE
};

/* What a span keeps going over. */
typedef enum USetSpanCondition {
    /* Code points (and string matches) not in the set. */
    USET_SPAN_NOT_CONTAINED = 0,
    /* Code points in the set, and any string matches that overlap them. */
    USET_SPAN_CONTAINED = 1,
    /* Code points in the set, and the longest string match from the earliest start. */
    USET_SPAN_SIMPLE = 2,
    USET_SPAN_CONDITION_COUNT
} USetSpanCondition;

enum { USET_SERIALIZED_STATIC_ARRAY_CAPACITY = 8 };

/* A read-only view of a serialized set; caller-owned, owns no memory. */
typedef struct USetSerialRecord {
    const uint16_t *array; /* the boundary units after the header */
    int32_t bmpLength;     /* one-unit BMP boundaries at the start of array */
    int32_t length;        /* all units of array */
    uint16_t staticArray[USET_SERIALIZED_STATIC_ARRAY_CAPACITY];
} USetSerialRecord;

/* Older name of the record. */
typedef USetSerialRecord USerializedSet;

#define uset_open uset_open_4_1
#define uset_openEmpty uset_openEmpty_4_1
#define uset_close uset_close_4_1
#define uset_clone uset_clone_4_1
#define uset_isFrozen uset_isFrozen_4_1
#define uset_freeze uset_freeze_4_1
#define uset_cloneAsThawed uset_cloneAsThawed_4_1
#define uset_set uset_set_4_1
#define uset_add uset_add_4_1
#define uset_addAll uset_addAll_4_1
#define uset_addRange uset_addRange_4_1
#define uset_addString uset_addString_4_1
#define uset_addAllCodePoints uset_addAllCodePoints_4_1
#define uset_remove uset_remove_4_1
#define uset_removeRange uset_removeRange_4_1
#define uset_removeString uset_removeString_4_1
#define uset_removeAll uset_removeAll_4_1
#define uset_retain uset_retain_4_1
#define uset_retainAll uset_retainAll_4_1
#define uset_compact uset_compact_4_1
#define uset_complement uset_complement_4_1
#define uset_complementAll uset_complementAll_4_1
#define uset_clear uset_clear_4_1
#define uset_isEmpty uset_isEmpty_4_1
#define uset_contains uset_contains_4_1
#define uset_containsRange uset_containsRange_4_1
#define uset_containsString uset_containsString_4_1
#define uset_indexOf uset_indexOf_4_1
#define uset_charAt uset_charAt_4_1
#define uset_size uset_size_4_1
#define uset_getItemCount uset_getItemCount_4_1
#define uset_getItem uset_getItem_4_1
#define uset_containsAll uset_containsAll_4_1
#define uset_containsAllCodePoints uset_containsAllCodePoints_4_1
#define uset_containsNone uset_containsNone_4_1
#define uset_containsSome uset_containsSome_4_1
#define uset_span uset_span_4_1
#define uset_spanBack uset_spanBack_4_1
#define uset_spanUTF8 uset_spanUTF8_4_1
#define uset_spanBackUTF8 uset_spanBackUTF8_4_1
#define uset_equals uset_equals_4_1
#define uset_serialize uset_serialize_4_1
#define uset_getSerializedSet uset_getSerializedSet_4_1
#define uset_setSerializedToOne uset_setSerializedToOne_4_1
#define uset_serializedContains uset_serializedContains_4_1
#define uset_getSerializedRangeCount uset_getSerializedRangeCount_4_1
#define uset_getSerializedRange uset_getSerializedRange_4_1
#define uset_openPattern uset_openPattern_4_1
#define uset_openPatternOptions uset_openPatternOptions_4_1
#define uset_applyPattern uset_applyPattern_4_1
#define uset_applyIntPropertyValue uset_applyIntPropertyValue_4_1
#define uset_applyPropertyAlias uset_applyPropertyAlias_4_1
#define uset_resemblesPattern uset_resemblesPattern_4_1
#define uset_toPattern uset_toPattern_4_1
#define uset_closeOver uset_closeOver_4_1

/* A new set of start..end (inclusive; empty when start > end); null when memory runs out. */
U_CAPI USet *U_EXPORT2 uset_open(UChar32 start, UChar32 end);
/* A new empty set; null when memory runs out. */
U_CAPI USet *U_EXPORT2 uset_openEmpty(void);
U_CAPI void U_EXPORT2 uset_close(USet *set);
U_CAPI USet *U_EXPORT2 uset_clone(const USet *set);
U_CAPI UBool U_EXPORT2 uset_isFrozen(const USet *set);
U_CAPI void U_EXPORT2 uset_freeze(USet *set);
U_CAPI USet *U_EXPORT2 uset_cloneAsThawed(const USet *set);

U_CAPI void U_EXPORT2 uset_set(USet *set, UChar32 start, UChar32 end);
U_CAPI void U_EXPORT2 uset_add(USet *set, UChar32 c);
U_CAPI void U_EXPORT2 uset_addAll(USet *set, const USet *additionalSet);
U_CAPI void U_EXPORT2 uset_addRange(USet *set, UChar32 start, UChar32 end);
U_CAPI void U_EXPORT2 uset_addString(USet *set, const UChar *str, int32_t strLen);
U_CAPI void U_EXPORT2 uset_addAllCodePoints(USet *set, const UChar *str, int32_t strLen);
U_CAPI void U_EXPORT2 uset_remove(USet *set, UChar32 c);
U_CAPI void U_EXPORT2 uset_removeRange(USet *set, UChar32 start, UChar32 end);
U_CAPI void U_EXPORT2 uset_removeString(USet *set, const UChar *str, int32_t strLen);
U_CAPI void U_EXPORT2 uset_removeAll(USet *set, const USet *removeSet);
U_CAPI void U_EXPORT2 uset_retain(USet *set, UChar32 start, UChar32 end);
U_CAPI void U_EXPORT2 uset_retainAll(USet *set, const USet *retain);
U_CAPI void U_EXPORT2 uset_compact(USet *set);
U_CAPI void U_EXPORT2 uset_complement(USet *set);
U_CAPI void U_EXPORT2 uset_complementAll(USet *set, const USet *complement);
U_CAPI void U_EXPORT2 uset_clear(USet *set);

U_CAPI UBool U_EXPORT2 uset_isEmpty(const USet *set);
U_CAPI UBool U_EXPORT2 uset_contains(const USet *set, UChar32 c);
U_CAPI UBool U_EXPORT2 uset_containsRange(const USet *set, UChar32 start, UChar32 end);
U_CAPI UBool U_EXPORT2 uset_containsString(const USet *set, const UChar *str, int32_t strLen);
U_CAPI int32_t U_EXPORT2 uset_indexOf(const USet *set, UChar32 c);
U_CAPI UChar32 U_EXPORT2 uset_charAt(const USet *set, int32_t charIndex);
U_CAPI int32_t U_EXPORT2 uset_size(const USet *set);
/* Ranges followed by strings. */
U_CAPI int32_t U_EXPORT2 uset_getItemCount(const USet *set);
/* A range item stores start and end and returns 0; a string item returns its length. */
U_CAPI int32_t U_EXPORT2 uset_getItem(const USet *set, int32_t itemIndex, UChar32 *start,
                                      UChar32 *end, UChar *str, int32_t strCapacity,
                                      UErrorCode *ec);
U_CAPI UBool U_EXPORT2 uset_containsAll(const USet *set1, const USet *set2);
U_CAPI UBool U_EXPORT2 uset_containsAllCodePoints(const USet *set, const UChar *str,
                                                  int32_t strLen);
U_CAPI UBool U_EXPORT2 uset_containsNone(const USet *set1, const USet *set2);
U_CAPI UBool U_EXPORT2 uset_containsSome(const USet *set1, const USet *set2);
U_CAPI int32_t U_EXPORT2 uset_span(const USet *set, const UChar *s, int32_t length,
                                   USetSpanCondition spanCondition);
U_CAPI int32_t U_EXPORT2 uset_spanBack(const USet *set, const UChar *s, int32_t length,
                                       USetSpanCondition spanCondition);
U_CAPI int32_t U_EXPORT2 uset_spanUTF8(const USet *set, const char *s, int32_t length,
                                       USetSpanCondition spanCondition);
U_CAPI int32_t U_EXPORT2 uset_spanBackUTF8(const USet *set, const char *s, int32_t length,
                                           USetSpanCondition spanCondition);
U_CAPI UBool U_EXPORT2 uset_equals(const USet *set1, const USet *set2);

/* Writes the serialized form of the set's code points; returns its length in units. */
U_CAPI int32_t U_EXPORT2 uset_serialize(const USet *set, uint16_t *dest, int32_t destCapacity,
                                        UErrorCode *ec);
/* Points fillSet at serialized data; FALSE (and an empty record) when it is too short. */
U_CAPI UBool U_EXPORT2 uset_getSerializedSet(USetSerialRecord *fillSet, const uint16_t *src,
                                             int32_t srcLength);
U_CAPI void U_EXPORT2 uset_setSerializedToOne(USetSerialRecord *fillSet, UChar32 c);
U_CAPI UBool U_EXPORT2 uset_serializedContains(const USetSerialRecord *set, UChar32 c);
U_CAPI int32_t U_EXPORT2 uset_getSerializedRangeCount(const USetSerialRecord *set);
U_CAPI UBool U_EXPORT2 uset_getSerializedRange(const USetSerialRecord *set, int32_t rangeIndex,
                                               UChar32 *pStart, UChar32 *pEnd);

/* ---- Patterns and property sets (the syntax is described in unicode_set.h) ---- */

/* A new set of the whole pattern (patternLength -1: NUL-terminated), white space
 * ignored; null with the error (U_MALFORMED_SET, U_ILLEGAL_ARGUMENT_ERROR, ...). */
U_CAPI USet *U_EXPORT2 uset_openPattern(const UChar *pattern, int32_t patternLength,
                                        UErrorCode *ec);
/* The same with options (USET_IGNORE_WHITE, USET_CASE_FOLD_CLOSURE, USET_CASE_MAPPING_CLOSURE). */
U_CAPI USet *U_EXPORT2 uset_openPatternOptions(const UChar *pattern, int32_t patternLength,
                                               uint32_t options, UErrorCode *ec);
/* Replaces the set with the set of the pattern that starts at index 0; returns the index
 * after it (0 on an incoming failure or a null status). */
U_CAPI int32_t U_EXPORT2 uset_applyPattern(USet *set, const UChar *pattern, int32_t patternLength,
                                           uint32_t options, UErrorCode *status);
/* All code points with that value of a binary, enumerated or category-mask property. */
U_CAPI void U_EXPORT2 uset_applyIntPropertyValue(USet *set, UProperty prop, int32_t value,
                                                 UErrorCode *ec);
/* The same by names (lengths -1: NUL-terminated), as in \p{prop=value}. */
U_CAPI void U_EXPORT2 uset_applyPropertyAlias(USet *set, const UChar *prop, int32_t propLength,
                                              const UChar *value, int32_t valueLength,
                                              UErrorCode *ec);
/* TRUE when the text at pos looks like the start of a set pattern. */
U_CAPI UBool U_EXPORT2 uset_resemblesPattern(const UChar *pattern, int32_t patternLength,
                                             int32_t pos);
/* Writes the pattern of the set and returns its length, with the usual termination and
 * overflow rules. */
U_CAPI int32_t U_EXPORT2 uset_toPattern(const USet *set, UChar *result, int32_t resultCapacity,
                                        UBool escapeUnprintable, UErrorCode *ec);
/* Closes the set over case (USET_CASE_FOLD_CLOSURE or USET_CASE_MAPPING_CLOSURE). */
U_CAPI void U_EXPORT2 uset_closeOver(USet *set, int32_t attributes);

#endif /* ZYL_SET_H */
