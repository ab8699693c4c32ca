// zyl: CanonicalIterator.
//
// Canonical equivalence is decided segment by segment: a segment of the NFD
// source runs from a segment starter to the next one, and no equivalent string
// can combine across that boundary. The forms of one segment are found in two
// steps:
//  1. compositions: for every code point of the segment, each character of
//     its canonical start set (the characters whose decomposition begins with
//     it) is tried in its place; when the rest of that character's
//     decomposition can be taken out of the segment after it, the leftover is
//     treated the same way recursively (getEquivalents2 / extract);
//  2. orderings: every permutation of the code points of such a string whose
//     NFD is the segment is one form (permute; class 0 code points other than
//     the first never move to the front).
#include "zyl/canonical_iterator.h"

#include "foundation/hash.h"
#include "foundation/memory.h"
#include "props/normalization_queries.h"
#include "zyl/normalizer.h"
#include "zyl/set.h"
#include "zyl/string_functions.h"
#include "zyl/utf16.h"

namespace {

/* The longest segment (in UTF-16 units) the iterator works on. */
constexpr int32_t kSegmentCapacity = 256;

}  // namespace

U_NAMESPACE_BEGIN

ZYL_DEFINE_CLASS_ID(CanonicalIterator)

namespace {

/* A table of strings whose values are owned copies of the keys. */
class StringTable : public Hashtable {
public:
    explicit StringTable(UErrorCode &status) : Hashtable(status) {
        setValueDeleter(uhash_deleteUnicodeString);
    }

    /* Adds s (keyed by itself). */
    void add(const UnicodeString &s, UErrorCode &status) {
        if (U_FAILURE(status)) {
            return;
        }
        UnicodeString *value = new UnicodeString(s);
        if (value == nullptr || value->isBogus()) {
            delete value;
            status = U_MEMORY_ALLOCATION_ERROR;
            return;
        }
        put(s, value, status);
    }
};

inline const UnicodeString &valueOf(const UHashElement *e) {
    return *static_cast<const UnicodeString *>(e->value.pointer);
}

}  // namespace

CanonicalIterator::CanonicalIterator(const UnicodeString &sourceStr, UErrorCode &status)
    : UObject(), source(), done(true), pieces(nullptr), pieces_length(0), pieces_lengths(nullptr),
      current(nullptr), current_length(0), buffer() {
    if (U_SUCCESS(status)) {
        setSource(sourceStr, status);
    }
}

CanonicalIterator::~CanonicalIterator() {
    cleanPieces();
}

void CanonicalIterator::cleanPieces() {
    if (pieces != nullptr) {
        for (int32_t i = 0; i < pieces_length; ++i) {
            delete[] pieces[i];
        }
        uprv_free(pieces);
        pieces = nullptr;
    }
    pieces_length = 0;
    uprv_free(pieces_lengths);
    pieces_lengths = nullptr;
    uprv_free(current);
    current = nullptr;
    current_length = 0;
}

UnicodeString CanonicalIterator::getSource() {
    return source;
}

void CanonicalIterator::reset() {
    // Without pieces (no source, or a failed one) there is nothing to return.
    done = (UBool)(pieces == nullptr);
    for (int32_t i = 0; i < current_length; ++i) {
        current[i] = 0;
    }
}

UnicodeString CanonicalIterator::next() {
    if (done) {
        buffer.setToBogus();
        return buffer;
    }
    buffer.remove();
    for (int32_t i = 0; i < pieces_length; ++i) {
        buffer.append(pieces[i][current[i]]);
    }
    // Advance the choices like an odometer, the last segment fastest.
    for (int32_t i = current_length - 1;; --i) {
        if (i < 0) {
            done = true;
            break;
        }
        if (++current[i] < pieces_lengths[i]) {
            break;
        }
        current[i] = 0;
    }
    return buffer;
}

void CanonicalIterator::setSource(const UnicodeString &newSource, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return;
    }
    Normalizer::normalize(newSource, UNORM_NFD, 0, source, status);
    cleanPieces();
    done = true;  // until the pieces are complete
    if (U_FAILURE(status)) {
        return;
    }
    int32_t segmentCount = 1;
    if (!source.isEmpty()) {
        UChar32 cp;
        for (int32_t i = U16_LENGTH(source.char32At(0)); i < source.length(); i += U16_LENGTH(cp)) {
            cp = source.char32At(i);
            if (unorm_isCanonSafeStart(cp)) {
                ++segmentCount;
            }
        }
    }
    pieces = static_cast<UnicodeString **>(uprv_malloc(segmentCount * sizeof(UnicodeString *)));
    pieces_lengths = static_cast<int32_t *>(uprv_malloc(segmentCount * sizeof(int32_t)));
    current = static_cast<int32_t *>(uprv_malloc(segmentCount * sizeof(int32_t)));
    if (pieces == nullptr || pieces_lengths == nullptr || current == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        cleanPieces();
        return;
    }
    for (int32_t i = 0; i < segmentCount; ++i) {
        pieces[i] = nullptr;
        pieces_lengths[i] = 0;
        current[i] = 0;
    }
    pieces_length = current_length = segmentCount;
    if (source.isEmpty()) {
        // One segment whose only form is the empty string.
        pieces[0] = new UnicodeString[1];
        pieces_lengths[0] = 1;
        if (pieces[0] == nullptr) {
            status = U_MEMORY_ALLOCATION_ERROR;
        }
    } else {
        int32_t segment = 0, start = 0;
        UChar32 cp;
        for (int32_t i = U16_LENGTH(source.char32At(0));; i += U16_LENGTH(cp)) {
            cp = i < source.length() ? source.char32At(i) : 0;
            if (i == source.length() || unorm_isCanonSafeStart(cp)) {
                UnicodeString piece(source, start, i - start);
                pieces[segment] = getEquivalents(piece, pieces_lengths[segment], status);
                if (U_FAILURE(status)) {
                    break;
                }
                ++segment;
                start = i;
                if (i == source.length()) {
                    break;
                }
            }
        }
    }
    if (U_FAILURE(status)) {
        cleanPieces();
        return;
    }
    done = false;
}

void U_EXPORT2 CanonicalIterator::permute(UnicodeString &source, UBool skipZeros, Hashtable *result,
                                          UErrorCode &status) {
    if (U_FAILURE(status)) {
        return;
    }
    if (result == nullptr) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    if (source.length() <= 2 && source.countChar32() <= 1) {
        UnicodeString *value = new UnicodeString(source);
        if (value == nullptr) {
            status = U_MEMORY_ALLOCATION_ERROR;
            return;
        }
        result->put(source, value, status);
        return;
    }
    StringTable subpermute(status);
    UChar32 cp;
    for (int32_t i = 0; i < source.length() && U_SUCCESS(status); i += U16_LENGTH(cp)) {
        cp = source.char32At(i);
        // A starter after the first never begins a permutation: it cannot move
        // in front of the marks before it without changing the NFD.
        if (skipZeros && i != 0 && u_getCombiningClass(cp) == 0) {
            continue;
        }
        subpermute.removeAll();
        UnicodeString rest(source, 0, i);
        rest.append(source, i + U16_LENGTH(cp), INT32_MAX);
        permute(rest, skipZeros, &subpermute, status);
        int32_t pos = -1;
        const UHashElement *e;
        while (U_SUCCESS(status) && (e = subpermute.nextElement(pos)) != nullptr) {
            UnicodeString *chStr = new UnicodeString(cp);
            if (chStr == nullptr) {
                status = U_MEMORY_ALLOCATION_ERROR;
                return;
            }
            chStr->append(valueOf(e));
            result->put(*chStr, chStr, status);
        }
    }
}

UnicodeString *CanonicalIterator::getEquivalents(const UnicodeString &segment, int32_t &resultCount,
                                                 UErrorCode &status) {
    StringTable result(status), permutations(status), basic(status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    int32_t length = segment.length();
    if (length > kSegmentCapacity) {
        status = U_BUFFER_OVERFLOW_ERROR;
        return nullptr;
    }
    UChar work[kSegmentCapacity];
    segment.extract(0, length, work);
    getEquivalents2(&basic, work, length, status);
    int32_t pos = -1;
    const UHashElement *be;
    UnicodeString nfd;
    while (U_SUCCESS(status) && (be = basic.nextElement(pos)) != nullptr) {
        UnicodeString b(valueOf(be));
        permutations.removeAll();
        permute(b, true, &permutations, status);
        int32_t ppos = -1;
        const UHashElement *pe;
        while (U_SUCCESS(status) && (pe = permutations.nextElement(ppos)) != nullptr) {
            const UnicodeString &p = valueOf(pe);
            Normalizer::decompose(p, false, 0, nfd, status);
            if (U_SUCCESS(status) && nfd == segment) {
                result.add(p, status);
            }
        }
    }
    if (U_FAILURE(status)) {
        return nullptr;
    }
    if (result.count() == 0) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    UnicodeString *finalResult = new UnicodeString[result.count()];
    if (finalResult == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    resultCount = 0;
    pos = -1;
    const UHashElement *re;
    while ((re = result.nextElement(pos)) != nullptr) {
        finalResult[resultCount++] = valueOf(re);
    }
    return finalResult;
}

Hashtable *CanonicalIterator::getEquivalents2(Hashtable *fillinResult, const UChar *segment,
                                              int32_t segLen, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    UnicodeString toPut(segment, segLen);
    static_cast<StringTable *>(fillinResult)->add(toPut, status);
    USerializedSet starts;
    UChar32 cp;
    for (int32_t i = 0; i < segLen && U_SUCCESS(status); i += U16_LENGTH(cp)) {
        int32_t next = i;
        U16_NEXT(segment, next, segLen, cp);
        if (!unorm_getCanonStartSet(cp, &starts)) {
            continue;
        }
        // Each character whose decomposition begins with cp may replace it.
        UChar32 rangeStart, rangeEnd;
        for (int32_t j = 0; uset_getSerializedRange(&starts, j, &rangeStart, &rangeEnd); ++j) {
            for (UChar32 comp = rangeStart; comp <= rangeEnd && U_SUCCESS(status); ++comp) {
                StringTable remainder(status);
                if (extract(&remainder, comp, segment, segLen, i, status) == nullptr) {
                    continue;
                }
                UnicodeString prefix(segment, i);
                prefix.append(comp);
                int32_t pos = -1;
                const UHashElement *e;
                while (U_SUCCESS(status) && (e = remainder.nextElement(pos)) != nullptr) {
                    UnicodeString item(prefix);
                    item.append(valueOf(e));
                    static_cast<StringTable *>(fillinResult)->add(item, status);
                }
            }
        }
    }
    return U_SUCCESS(status) ? fillinResult : nullptr;
}

Hashtable *CanonicalIterator::extract(Hashtable *fillinResult, UChar32 comp, const UChar *segment,
                                      int32_t segLen, int32_t segmentPos, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    // work = comp, then what remains of the segment once comp's decomposition is taken out.
    UChar work[kSegmentCapacity + 2];
    int32_t inputLen = 0;
    U16_APPEND_UNSAFE(work, inputLen, comp);
    const int32_t compLen = inputLen;
    UChar decompBuffer[32];
    int32_t decompLen = unorm_getDecomposition(comp, false, decompBuffer, 32);
    if (decompLen < 0) {
        decompLen = -decompLen;  // comp itself, already in decompBuffer
    } else if (decompLen > 32) {
        return nullptr;
    }
    int32_t decompPos = 0;
    UChar32 decompCp;
    U16_NEXT(decompBuffer, decompPos, decompLen, decompCp);
    UBool ok = false;
    UChar32 cp;
    for (int32_t i = segmentPos; i < segLen;) {
        U16_NEXT(segment, i, segLen, cp);
        if (cp == decompCp) {
            if (decompPos == decompLen) {
                // The whole decomposition was found: keep the rest of the segment.
                int32_t restLen = segLen - i;
                if (inputLen - compLen + restLen > kSegmentCapacity) {
                    return nullptr;
                }
                u_memcpy(work + inputLen, segment + i, restLen);
                inputLen += restLen;
                ok = true;
                break;
            }
            U16_NEXT(decompBuffer, decompPos, decompLen, decompCp);
        } else if (inputLen - compLen + U16_LENGTH(cp) <= kSegmentCapacity) {
            U16_APPEND_UNSAFE(work, inputLen, cp);
        }
    }
    if (!ok) {
        return nullptr;
    }
    if (inputLen == compLen) {
        // Nothing left over: comp alone replaces the rest of the segment.
        static_cast<StringTable *>(fillinResult)->add(UnicodeString(), status);
        return U_SUCCESS(status) ? fillinResult : nullptr;
    }
    // comp + remainder must decompose back into the rest of the segment.
    UChar trial[kSegmentCapacity];
    UErrorCode trialStatus = U_ZERO_ERROR;
    int32_t trialLen =
        unorm_decompose(trial, kSegmentCapacity, work, inputLen, false, 0, &trialStatus);
    if (U_FAILURE(trialStatus) || trialLen != segLen - segmentPos ||
        u_memcmp(trial, segment + segmentPos, trialLen) != 0) {
        return nullptr;
    }
    return getEquivalents2(fillinResult, work + compLen, inputLen - compLen, status);
}

U_NAMESPACE_END
