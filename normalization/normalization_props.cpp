// zyl: per-code-point normalization properties: combining class, quick-check
// values, lead and trail combining class, full composition exclusion,
// segment starter, NF*-skippable, FC_NFKC_Closure, decompositions, canonical
// start sets, and the property starts for the set layer.
#include "foundation/memory.h"
#include "normalization/norm_core.h"
#include "props/normalization_queries.h"
#include "zyl/set.h"
#include "zyl/string_functions.h"

using namespace U_NAMESPACE_QUALIFIER norm;

namespace {

/* The quick-check mask of mode 2..5 (NFD, NFKD, NFC, NFKC), or 0. */
uint32_t qcMaskOf(UNormalizationMode mode) {
    switch (mode) {
    case UNORM_NFD: return QC_NFD;
    case UNORM_NFKD: return QC_NFKD;
    case UNORM_NFC: return QC_NFC;
    case UNORM_NFKC: return QC_NFKC;
    // The mask 0 makes unorm_getQuickCheck() answer UNORM_YES for UNORM_NONE, UNORM_FCD and
    // unknown modes.
    default: return 0;
    }
}

// Records only where a range starts, since its limit is the start of the next one. Returning true
// keeps utrie_enum() going.
UBool U_CALLCONV addRangeStart(const void *context, UChar32 start, UChar32 /*limit*/,
                               uint32_t /*value*/) {
    const USetSink *sa = static_cast<const USetSink *>(context);
    sa->add(sa->set, start);
    return true;
}

}  // namespace

// A code point above U+10FFFF has the main value 0 and so class 0. The Hangul and Jamo values also
// give 0, as their bits 8 to 15 are clear.
U_CAPI uint8_t U_EXPORT2 u_getCombiningClass(UChar32 c) {
    return ccOf(norm32OfCodePoint(c));
}

U_CAPI UNormalizationCheckResult U_EXPORT2 unorm_getQuickCheck(UChar32 c, UNormalizationMode mode) {
    uint32_t q = qcMaskOf(mode);
    uint32_t v = norm32OfCodePoint(c) & q;
    if (v == 0) {
        return UNORM_YES;
    }
    // A "no" bit wins over a "maybe" bit. A Jamo V (0xfff200b0) under the NFC mask 0x11 leaves
    // 0x10, hence UNORM_MAYBE.
    return (v & QC_ANY_NO) != 0 ? UNORM_NO : UNORM_MAYBE;
}

U_CAPI uint16_t U_EXPORT2 unorm_getFCD16(UChar32 c) {
    // The high byte is the lead combining class, the low byte the trail class.
    return utrie_lookup16(&gFcdTrie, c);
}

U_CAPI UBool U_EXPORT2 unorm_internalIsFullCompositionExclusion(UChar32 c) {
    return (aux16(c) & AUX_COMP_EX) != 0;
}

U_CAPI UBool U_EXPORT2 unorm_isCanonSafeStart(UChar32 c) {
    return (aux16(c) & AUX_UNSAFE) == 0;
}

U_CAPI UBool U_EXPORT2 unorm_isNFSkippable(UChar32 c, UNormalizationMode mode) {
    uint32_t mask;
    switch (mode) {
    case UNORM_NONE: return true;
    case UNORM_NFD: mask = CC_MASK | QC_NFD; break;
    case UNORM_NFKD: mask = CC_MASK | QC_NFKD; break;
    // QC_NFC & QC_ANY_NO is 0x11 & 0x0f = 0x01, so the "maybe" bit is not tested here; a Jamo V,
    // for one, is refused by its COMBINES_BACK bit.
    case UNORM_NFC: mask = CC_MASK | COMBINES_ANY | (QC_NFC & QC_ANY_NO); break;
    case UNORM_NFKC: mask = CC_MASK | COMBINES_ANY | (QC_NFKC & QC_ANY_NO); break;
    case UNORM_FCD: {
        uint16_t fcd = unorm_getFCD16(c);
        // Lead class 0 and trail class 0 or 1: no following mark can have a nonzero class below 1,
        // so none can be out of order after it.
        return fcd <= 1;
    }
    default: return false;
    }
    uint32_t v = norm32OfCodePoint(c);
    if ((v & mask) != 0) {
        return false;
    }
    if (mode == UNORM_NFD || mode == UNORM_NFKD) {
        return true;
    }
    if ((v & QC_NFD) == 0) {
        return true;
    }
    // HANGUL_VALUE has none of the mask bits, so LV and LVT syllables both get this far and only
    // arithmetic separates them: U+AC00 gives 0 and is refused, U+AC01 gives 1 and passes.
    if (isHangulSyllableValue(v)) {
        return (c - HANGUL_BASE) % JAMO_T_COUNT != 0;  // an LV syllable may still take a T
    }
    return (aux16(c) & AUX_NFC_SKIP_F) == 0;
}

// Returns the full decomposition length, or the negated number of units of c itself when it does
// not decompose, or 0 for bad arguments. The output is not terminated, and a result above
// destCapacity means that it did not fit.
U_CAPI int32_t U_EXPORT2 unorm_getDecomposition(UChar32 c, UBool compat, UChar *dest,
                                                int32_t destCapacity) {
    if ((uint32_t)c > 0x10ffff || destCapacity < 0 || (dest == nullptr && destCapacity > 0)) {
        return 0;
    }
    UChar32 minNo = compat ? 0xa0 : 0xc0;
    uint32_t qcMask = compat ? QC_NFKD : QC_NFD;
    uint32_t v = c < minNo ? 0 : norm32OfCodePoint(c);
    if ((v & qcMask) == 0) {
        if (c <= 0xffff) {
            if (destCapacity > 0) {
                dest[0] = (UChar)c;
            }
            return -1;
        }
        if (destCapacity >= 2) {
            dest[0] = U16_LEAD(c);
            dest[1] = U16_TRAIL(c);
        }
        return -2;
    }
    if (isHangulSyllableValue(v)) {
        UChar buffer[3];
        int32_t length = decomposeHangul(c, buffer);
        // Writes as many Jamo as fit: U+AC01 with capacity 2 gets its L and V, and 3 is returned.
        // Stored decompositions below are written whole or not at all.
        for (int32_t i = 0; i < length && i < destCapacity; ++i) {
            dest[i] = buffer[i];
        }
        return length;
    }
    int32_t length;
    uint8_t cc, trailCC;
    const UChar *p = decomposition(v, qcMask, length, cc, trailCC);
    if (length <= destCapacity) {
        uprv_memcpy(dest, p, (size_t)length * U_SIZEOF_UCHAR);
    }
    return length;
}

// The result points into buffer for a Hangul syllable but into the static extra data otherwise, so
// callers must read through the returned pointer. On null, *pLength is not set.
U_CAPI const UChar *U_EXPORT2 unorm_getCanonicalDecomposition(UChar32 c, UChar buffer[4],
                                                              int32_t *pLength) {
    uint32_t v = c < 0xc0 ? 0 : norm32OfCodePoint(c);
    if ((v & QC_NFD) == 0) {
        return nullptr;
    }
    if (isHangulSyllableValue(v)) {
        *pLength = decomposeHangul(c, buffer);
        return buffer;
    }
    uint8_t cc, trailCC;
    return decomposition(v, QC_NFD, *pLength, cc, trailCC);
}

U_CAPI int32_t U_EXPORT2 u_getFC_NFKC_Closure(UChar32 c, UChar *dest, int32_t destCapacity,
                                              UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (destCapacity < 0 || (dest == nullptr && destCapacity > 0)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    int32_t index = (uint32_t)c <= 0x10ffff ? (aux16(c) & AUX_FNC_MASK) : 0;
    int32_t length = 0;
    if (index != 0) {
        const UChar *p = reinterpret_cast<const UChar *>(gExtraData) + index;
        // A first unit from 0xff00 up is a length prefix: 0xff03 means that three units follow.
        // Anything lower is itself the whole one-unit string.
        if (*p >= 0xff00) {
            length = *p++ & 0xff;
        } else {
            length = 1;
        }
        if (length <= destCapacity) {
            uprv_memcpy(dest, p, (size_t)length * U_SIZEOF_UCHAR);
        }
    }
    return u_terminateUChars(dest, destCapacity, length, pErrorCode);
}

U_CAPI UBool U_EXPORT2 unorm_getCanonStartSet(UChar32 c, USerializedSet *fillSet) {
    if (fillSet == nullptr || (uint32_t)c > 0x10ffff) {
        return false;
    }
    const uint16_t *sets = gCanonStartSets;
    // The sets array holds the header and the serialized sets, then the BMP table, then the
    // supplementary table; all offsets and lengths count 16-bit units.
    const uint16_t *table = sets + sets[SET_INDEX_CANON_SETS_LENGTH];
    int32_t setAreaEnd = sets[SET_INDEX_CANON_SETS_LENGTH];
    uint16_t value;
    if (c <= 0xffff) {
        int32_t start = 0, limit = sets[SET_INDEX_CANON_BMP_TABLE_LENGTH];
        while (start < limit - 2) {
            // Entries are pairs (code point, value), so i must stay even: start 0 and limit 10
            // give 4. The loop ends with one candidate entry, which still has to be compared with
            // c.
            int32_t i = ((start + limit) / 4) * 2;
            if (c < table[i]) {
                limit = i;
            } else {
                start = i;
            }
        }
        if (limit == 0 || table[start] != c) {
            return false;
        }
        value = table[start + 1];
        // Top bits 01 mark a 14-bit offset of a serialized set: 0x4123 means offset 0x123. Other
        // values are the set's single code point, so one from U+4000 to U+7FFF cannot be stored
        // that way.
        if ((value & 0xc000) == 0x4000) {
            int32_t offset = value & 0x3fff;
            return uset_getSerializedSet(fillSet, sets + offset, setAreaEnd - offset);
        }
        uset_setSerializedToOne(fillSet, value);
        return true;
    }
    table += sets[SET_INDEX_CANON_BMP_TABLE_LENGTH];
    uint16_t high = (uint16_t)(c >> 16), low = (uint16_t)c;
    int32_t start = 0, limit = sets[SET_INDEX_CANON_SUPP_TABLE_LENGTH];
    while (start < limit - 3) {
        // Entries are triples here: bits 16 to 20 of the code point (in the low 5 bits), its low
        // 16 bits, and the value. Rounding to a multiple of 3 keeps i on an entry.
        int32_t i = ((start + limit) / 6) * 3;
        uint16_t h = table[i] & 0x1f;
        if (high < h || (high == h && low < table[i + 1])) {
            limit = i;
        } else {
            start = i;
        }
    }
    if (limit == 0 || (table[start] & 0x1f) != high || table[start + 1] != low) {
        return false;
    }
    uint16_t h = table[start];
    value = table[start + 2];
    // With bit 15 set the set is one code point, whose upper bits are in bits 8 to 12 of h: h
    // 0x8201 and value 0x1234 give U+21234.
    if ((h & 0x8000) != 0) {
        uset_setSerializedToOne(fillSet, (UChar32)value | ((UChar32)(h & 0x1f00) << 8));
        return true;
    }
    return uset_getSerializedSet(fillSet, sets + value, setAreaEnd - value);
}

U_CAPI void U_EXPORT2 unorm_getUnicodeVersion(uint8_t versionArray[4], UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode) || versionArray == nullptr) {
        return;
    }
    uprv_memcpy(versionArray, gDataVersion, 4);
}

U_CAPI const uint16_t *U_EXPORT2 unorm_getFCDTrie(UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    return gFcdTrieArray;
}

U_CAPI UBool U_EXPORT2 unorm_haveData(UErrorCode *pErrorCode) {
    // The tables are compiled in, so only the incoming error code decides.
    return pErrorCode != nullptr && U_SUCCESS(*pErrorCode);
}

U_CAPI void U_EXPORT2 unorm_addPropertyStarts(const USetSink *sa, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return;
    }
    if (sa == nullptr || sa->add == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    utrie_enum(&gMainTrie, nullptr, addRangeStart, sa);
    utrie_enum(&gFcdTrie, nullptr, addRangeStart, sa);
    utrie_enum(&gAuxTrie, nullptr, addRangeStart, sa);
    // Syllables share a main value, so the tries need not show a boundary between LV and LVT, yet
    // unorm_isNFSkippable() tells them apart. Each LV and the LVT after it therefore start a
    // range: U+AC00, U+AC01, U+AC1C, U+AC1D and so on.
    for (UChar32 s = HANGUL_BASE; s < HANGUL_BASE + HANGUL_COUNT; s += JAMO_T_COUNT) {
        sa->add(sa->set, s);
        sa->add(sa->set, s + 1);
    }
    // U+D7A4, the first code point after the syllables, closes the last LVT range.
    sa->add(sa->set, HANGUL_BASE + HANGUL_COUNT);
}
