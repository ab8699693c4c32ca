/*
 * zyl: the set sink (USetSink).
 *
 * Property, case, normalization and converter code report code points and
 * strings to a set through this record of a target and five functions, so
 * that none of them depends on the set class. The set module supplies one
 * for its sets; tests may supply their own.
 */
#ifndef ZYL_SET_SINK_H
#define ZYL_SET_SINK_H

#include "zyl/platform.h"

#ifndef U_CALLCONV
#define U_CALLCONV
#endif

/* An opaque set of code points and strings. */
struct USet;
typedef struct USet USet;

typedef void U_CALLCONV USetAdd(USet *set, UChar32 c);
typedef void U_CALLCONV USetAddRange(USet *set, UChar32 start, UChar32 end); /* end inclusive */
typedef void U_CALLCONV USetAddString(USet *set, const UChar *str, int32_t length);
typedef void U_CALLCONV USetRemove(USet *set, UChar32 c);
typedef void U_CALLCONV USetRemoveRange(USet *set, UChar32 start, UChar32 end);

typedef struct USetSink {
    USet *set;
    USetAdd *add;
    USetAddRange *addRange;
    USetAddString *addString;
    USetRemove *remove;
    USetRemoveRange *removeRange;
} USetSink;

/* Older name of the record. */
typedef USetSink USetAdder;

#endif /* ZYL_SET_SINK_H */
