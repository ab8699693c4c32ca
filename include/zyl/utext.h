/*
 * zyl: UText, the abstract text handle.
 *
 * A UText lets an algorithm walk text of any storage by code point, forwards
 * and backwards, with random access by "native" index (the storage's own
 * units: UTF-16 units, UTF-8 bytes, positions of a Replaceable or of a
 * CharacterIterator). The text is shown to the caller as a window (a chunk)
 * of UTF-16 units; a provider, through its function table, moves the window
 * and maps between chunk offsets and native indexes. The record is public so
 * that callers can iterate over the chunk directly (see the UTEXT_ macros).
 */
#ifndef ZYL_UTEXT_H
#define ZYL_UTEXT_H

#include "zyl/status.h"

#ifdef __cplusplus
U_NAMESPACE_BEGIN
class UnicodeString;
class Replaceable;
class CharacterIterator;
U_NAMESPACE_END
#endif

#define utext_setup utext_setup_4_1
#define utext_close utext_close_4_1
#define utext_openUTF8 utext_openUTF8_4_1
#define utext_openUChars utext_openUChars_4_1
#define utext_openUnicodeString utext_openUnicodeString_4_1
#define utext_openConstUnicodeString utext_openConstUnicodeString_4_1
#define utext_openReplaceable utext_openReplaceable_4_1
#define utext_openCharacterIterator utext_openCharacterIterator_4_1
#define utext_clone utext_clone_4_1
#define utext_equals utext_equals_4_1
#define utext_nativeLength utext_nativeLength_4_1
#define utext_isLengthExpensive utext_isLengthExpensive_4_1
#define utext_char32At utext_char32At_4_1
#define utext_current32 utext_current32_4_1
#define utext_next32 utext_next32_4_1
#define utext_previous32 utext_previous32_4_1
#define utext_next32From utext_next32From_4_1
#define utext_previous32From utext_previous32From_4_1
#define utext_getNativeIndex utext_getNativeIndex_4_1
#define utext_setNativeIndex utext_setNativeIndex_4_1
#define utext_moveIndex32 utext_moveIndex32_4_1
#define utext_getPreviousNativeIndex utext_getPreviousNativeIndex_4_1
#define utext_extract utext_extract_4_1
#define utext_isWritable utext_isWritable_4_1
#define utext_hasMetaData utext_hasMetaData_4_1
#define utext_freeze utext_freeze_4_1
#define utext_replace utext_replace_4_1
#define utext_copy utext_copy_4_1

typedef struct UText UText;

/* Provider properties (bit values in UText.providerProperties). */
enum {
    UTEXT_PROVIDER_LENGTH_IS_EXPENSIVE = 1, /* bit value 2: length not known yet */
    UTEXT_PROVIDER_STABLE_CHUNKS = 2,       /* bit value 4 */
    UTEXT_PROVIDER_WRITABLE = 3,            /* bit value 8 */
    UTEXT_PROVIDER_HAS_META_DATA = 4,       /* bit value 16 */
    UTEXT_PROVIDER_OWNS_TEXT = 5            /* bit value 32: close releases the context */
};

/* Allocation flags (UText.flags). */
enum {
    UTEXT_HEAP_ALLOCATED = 1,       /* the record itself came from the library */
    UTEXT_EXTRA_HEAP_ALLOCATED = 2, /* the extra storage is a separate allocation */
    UTEXT_OPEN = 4
};

enum { UTEXT_MAGIC = 0x345ad82c };

/* Provider function slots. */
typedef UText *U_EXPORT2 UTextClone(UText *dest, const UText *src, UBool deep, UErrorCode *status);
typedef int64_t U_EXPORT2 UTextNativeLength(UText *ut);
typedef UBool U_EXPORT2 UTextAccess(UText *ut, int64_t nativeIndex, UBool forward);
typedef int32_t U_EXPORT2 UTextExtract(UText *ut, int64_t nativeStart, int64_t nativeLimit,
                                       UChar *dest, int32_t destCapacity, UErrorCode *status);
typedef int32_t U_EXPORT2 UTextReplace(UText *ut, int64_t nativeStart, int64_t nativeLimit,
                                       const UChar *replacementText, int32_t replacmentLength,
                                       UErrorCode *status);
typedef void U_EXPORT2 UTextCopy(UText *ut, int64_t nativeStart, int64_t nativeLimit,
                                 int64_t nativeDest, UBool move, UErrorCode *status);
typedef int64_t U_EXPORT2 UTextMapOffsetToNative(const UText *ut);
typedef int32_t U_EXPORT2 UTextMapNativeIndexToUTF16(const UText *ut, int64_t nativeIndex);
typedef void U_EXPORT2 UTextClose(UText *ut);

/* 112 bytes: the size, three reserved words and twelve slots. */
typedef struct UTextFunctionTable {
    int32_t tableSize;
    int32_t reserved1, reserved2, reserved3;
    UTextClone *clone;
    UTextNativeLength *nativeLength;
    UTextAccess *access;
    UTextExtract *extract;
    UTextReplace *replace;
    UTextCopy *copy;
    UTextMapOffsetToNative *mapOffsetToNative;
    UTextMapNativeIndexToUTF16 *mapNativeIndexToUTF16;
    UTextClose *close;
    UTextClose *spare1;
    UTextClose *spare2;
    UTextClose *spare3;
} UTextFunctionTable;

/* 144 bytes on a 64-bit platform. */
struct UText {
    uint32_t magic;              /* UTEXT_MAGIC in every valid record */
    int32_t flags;               /* allocation flags */
    int32_t providerProperties;  /* bit set of 1 << UTEXT_PROVIDER_* */
    int32_t sizeOfStruct;        /* size of the record as created */
    int64_t chunkNativeLimit;    /* native index just after the chunk */
    int32_t extraSize;           /* bytes of extra storage */
    int32_t nativeIndexingLimit; /* offsets up to this map to native by addition */
    int64_t chunkNativeStart;    /* native index of the chunk's first unit */
    int32_t chunkOffset;         /* current position in the chunk */
    int32_t chunkLength;         /* UTF-16 units in the chunk */
    const UChar *chunkContents;
    const UTextFunctionTable *pFuncs;
    void *pExtra;        /* provider scratch space */
    const void *context; /* the text */
    const void *p;       /* provider use */
    const void *q;
    const void *r;
    void *privP; /* reserved */
    int64_t a;   /* provider use */
    int32_t b;
    int32_t c;
    int64_t privA; /* reserved */
    int32_t privB;
    int32_t privC;
};

/* A caller-declared record must start out as this template. */
#define UTEXT_INITIALIZER                                                                          \
    {                                                                                              \
        UTEXT_MAGIC, 0, 0, (int32_t)sizeof(UText), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, \
            0, 0, 0, 0                                                                             \
    }

/* ---- Life cycle ---- */

/* For providers: a record (ut, or a new one when ut is null) that is open,
 * cleared and has at least extraSpace bytes of extra storage. */
U_CAPI UText *U_EXPORT2 utext_setup(UText *ut, int32_t extraSpace, UErrorCode *status);
/* Closes ut; returns null when the library allocated the record, else ut. */
U_CAPI UText *U_EXPORT2 utext_close(UText *ut);

/* UTF-8 bytes (length -1: NUL-terminated); native indexes are byte offsets. */
U_CAPI UText *U_EXPORT2 utext_openUTF8(UText *ut, const char *s, int64_t length,
                                       UErrorCode *status);
/* A UChar array (length -1: NUL-terminated). */
U_CAPI UText *U_EXPORT2 utext_openUChars(UText *ut, const UChar *s, int64_t length,
                                         UErrorCode *status);
#ifdef __cplusplus
/* A UnicodeString, writable. */
U_CAPI UText *U_EXPORT2 utext_openUnicodeString(UText *ut, U_NAMESPACE_QUALIFIER UnicodeString *s,
                                                UErrorCode *status);
/* A UnicodeString, read-only. */
U_CAPI UText *U_EXPORT2 utext_openConstUnicodeString(UText *ut,
                                                     const U_NAMESPACE_QUALIFIER UnicodeString *s,
                                                     UErrorCode *status);
/* Any Replaceable, writable. */
U_CAPI UText *U_EXPORT2 utext_openReplaceable(UText *ut, U_NAMESPACE_QUALIFIER Replaceable *rep,
                                              UErrorCode *status);
/* A CharacterIterator whose range starts at 0, read-only. */
U_CAPI UText *U_EXPORT2 utext_openCharacterIterator(UText *ut,
                                                    U_NAMESPACE_QUALIFIER CharacterIterator *ci,
                                                    UErrorCode *status);
#endif

/* The source provider's clone into dest (null: a new record); a deep clone
 * copies the text. With readOnly the result is frozen. */
U_CAPI UText *U_EXPORT2 utext_clone(UText *dest, const UText *src, UBool deep, UBool readOnly,
                                    UErrorCode *status);
/* Same provider, same text, same native index. */
U_CAPI UBool U_EXPORT2 utext_equals(const UText *a, const UText *b);

/* ---- Length and properties ---- */

U_CAPI int64_t U_EXPORT2 utext_nativeLength(UText *ut);
U_CAPI UBool U_EXPORT2 utext_isLengthExpensive(const UText *ut);
U_CAPI UBool U_EXPORT2 utext_isWritable(const UText *ut);
U_CAPI UBool U_EXPORT2 utext_hasMetaData(const UText *ut);
/* Clears the writable property until the record is reopened. */
U_CAPI void U_EXPORT2 utext_freeze(UText *ut);

/* ---- Iteration (U_SENTINEL at the ends) ---- */

U_CAPI UChar32 U_EXPORT2 utext_char32At(UText *ut, int64_t nativeIndex);
U_CAPI UChar32 U_EXPORT2 utext_current32(UText *ut);
U_CAPI UChar32 U_EXPORT2 utext_next32(UText *ut);
U_CAPI UChar32 U_EXPORT2 utext_previous32(UText *ut);
U_CAPI UChar32 U_EXPORT2 utext_next32From(UText *ut, int64_t nativeIndex);
U_CAPI UChar32 U_EXPORT2 utext_previous32From(UText *ut, int64_t nativeIndex);
U_CAPI int64_t U_EXPORT2 utext_getNativeIndex(const UText *ut);
/* Moves to nativeIndex, snapped to the start of the code point holding it. */
U_CAPI void U_EXPORT2 utext_setNativeIndex(UText *ut, int64_t nativeIndex);
/* Moves by delta code points; FALSE (stopping at the end) when the text ends first. */
U_CAPI UBool U_EXPORT2 utext_moveIndex32(UText *ut, int32_t delta);
U_CAPI int64_t U_EXPORT2 utext_getPreviousNativeIndex(UText *ut);

/* ---- Text operations ---- */

/* The UTF-16 form of [nativeStart, nativeLimit), with the usual termination
 * rule; the position ends at the limit. */
U_CAPI int32_t U_EXPORT2 utext_extract(UText *ut, int64_t nativeStart, int64_t nativeLimit,
                                       UChar *dest, int32_t destCapacity, UErrorCode *status);
/* Returns the change in native length; U_NO_WRITE_PERMISSION when not writable. */
U_CAPI int32_t U_EXPORT2 utext_replace(UText *ut, int64_t nativeStart, int64_t nativeLimit,
                                       const UChar *replacementText, int32_t replacementLength,
                                       UErrorCode *status);
/* Copies (or moves) [nativeStart, nativeLimit) to nativeDest. */
U_CAPI void U_EXPORT2 utext_copy(UText *ut, int64_t nativeStart, int64_t nativeLimit,
                                 int64_t nativeDest, UBool move, UErrorCode *status);

/* ---- Fast access over the chunk; each falls back to the function ---- */

#define UTEXT_NEXT32(ut)                                                                        \
    ((ut)->chunkOffset < (ut)->chunkLength && ((ut)->chunkContents)[(ut)->chunkOffset] < 0xd800 \
         ? ((ut)->chunkContents)[((ut)->chunkOffset)++]                                         \
         : utext_next32(ut))

#define UTEXT_PREVIOUS32(ut)                                                      \
    ((ut)->chunkOffset > 0 && (ut)->chunkContents[(ut)->chunkOffset - 1] < 0xd800 \
         ? (ut)->chunkContents[--((ut)->chunkOffset)]                             \
         : utext_previous32(ut))

#define UTEXT_GETNATIVEINDEX(ut)                                                                 \
    ((ut)->chunkOffset <= (ut)->nativeIndexingLimit ? (ut)->chunkNativeStart + (ut)->chunkOffset \
                                                    : (ut)->pFuncs->mapOffsetToNative(ut))

/* Inside the plainly indexed part of the chunk and not on a trail surrogate:
 * set the offset directly. */
#define UTEXT_SETNATIVEINDEX(ut, ix)                                          \
    do {                                                                      \
        int64_t __offset = (ix) - (ut)->chunkNativeStart;                     \
        if (__offset >= 0 && __offset < (int64_t)(ut)->nativeIndexingLimit && \
            (ut)->chunkContents[__offset] < 0xdc00) {                         \
            (ut)->chunkOffset = (int32_t)__offset;                            \
        } else {                                                              \
            utext_setNativeIndex((ut), (ix));                                 \
        }                                                                     \
    } while (0)

#endif
