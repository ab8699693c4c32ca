/*
 * zyl: CanonicalIterator, the enumeration of every string canonically
 * equivalent to a given one.
 *
 * The NFD form of the source is cut into segments, each starting at a segment
 * starter (a code point where the canonical closure cannot reach back across).
 * For each segment the iterator collects every canonically equivalent form:
 * compositions found through the canonical start sets, then all orderings of
 * their code points whose NFD equals the segment. next() walks the product of
 * the segments' forms like an odometer. The number of results grows with the
 * factorial of the number of non-starters in a segment.
 */
#ifndef ZYL_CANONICAL_ITERATOR_H
#define ZYL_CANONICAL_ITERATOR_H

#include "zyl/normalization.h"

#ifdef __cplusplus

#include "zyl/object.h"
#include "zyl/unicode_string.h"

U_NAMESPACE_BEGIN

class Hashtable;

class U_COMMON_API CanonicalIterator : public UObject {
public:
    /* Enumerates the strings canonically equivalent to source. */
    CanonicalIterator(const UnicodeString &source, UErrorCode &status);
    virtual ~CanonicalIterator();

    /* The NFD form of the source last set. */
    UnicodeString getSource();
    /* Starts the enumeration again. */
    void reset();
    /* The next equivalent string; a bogus string once all were returned
     * (or after a failed setSource). */
    UnicodeString next();
    /* Sets a new source and resets. A segment longer than 256 units gives
     * U_BUFFER_OVERFLOW_ERROR, out of memory U_MEMORY_ALLOCATION_ERROR; the
     * iterator then returns nothing. */
    void setSource(const UnicodeString &newSource, UErrorCode &status);

    /*
     * Adds to result (a table of strings whose values are owned UnicodeString
     * copies of their keys) every permutation of the code points of source;
     * with skipZeros, a combining class 0 code point other than the first
     * never begins a permutation.
     */
    static void permute(UnicodeString &source, UBool skipZeros, Hashtable *result,
                        UErrorCode &status);

    ZYL_DECLARE_CLASS_ID;

private:
    CanonicalIterator() = delete;
    CanonicalIterator(const CanonicalIterator &) = delete;
    CanonicalIterator &operator=(const CanonicalIterator &) = delete;

    /* The equivalent forms of one segment, a new array of *resultCount strings. */
    UnicodeString *getEquivalents(const UnicodeString &segment, int32_t &resultCount,
                                  UErrorCode &status);
    /* Adds to fillinResult the segment and the strings that compose into it. */
    Hashtable *getEquivalents2(Hashtable *fillinResult, const UChar *segment, int32_t segLen,
                               UErrorCode &status);
    /* Whether comp's decomposition can be taken out of segment[segmentPos..]:
     * then fillinResult gets the equivalents of what is left over. */
    Hashtable *extract(Hashtable *fillinResult, UChar32 comp, const UChar *segment, int32_t segLen,
                       int32_t segmentPos, UErrorCode &status);
    void cleanPieces();

    UnicodeString source; /* NFD of the text last given */
    UBool done;
    UnicodeString **pieces; /* per segment, its forms */
    int32_t pieces_length;
    int32_t *pieces_lengths; /* number of forms of each segment */
    int32_t *current;        /* the form chosen for each segment */
    int32_t current_length;
    UnicodeString buffer; /* the string last returned */
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_CANONICAL_ITERATOR_H */
