// zyl: access to the compiled-in normalization tables and the process-wide
// cache of exclusion sets.
//
// The tables are constant. The exclusion sets (Hangul syllables, CJK
// compatibility ideographs, code points unassigned in Unicode 3.2, and their
// unions) are built on first use, compacted, and published under the global
// mutex; the first stored set wins and stays until cleanup.
#include <atomic>

#include "foundation/lifecycle.h"
#include "foundation/mutex.h"
#include "normalization/norm_core.h"
#include "zyl/set.h"

U_NAMESPACE_BEGIN
namespace norm {

int32_t U_CALLCONV mainFoldingOffset(uint32_t value) {
    return isSurrogateLead(value) ? 2048 + 32 * (int32_t)((value >> 16) & 0x3ff) : 0;
}

int32_t U_CALLCONV auxFoldingOffset(uint32_t value) {
    return (int32_t)(value & AUX_FNC_MASK) << 5;
}

}  // namespace norm
U_NAMESPACE_END

using namespace U_NAMESPACE_QUALIFIER norm;

namespace {

const int32_t kSlotCount = 128;
std::atomic<const UnicodeSet *> gNxCache[kSlotCount];

UBool U_CALLCONV normalizationCleanup() {
    for (int32_t i = 0; i < kSlotCount; ++i) {
        delete gNxCache[i].exchange(nullptr);
    }
    return true;
}

/* Adds every range of the serialized set at [start, limit) of the canonical start set array. */
bool addSerialized(UnicodeSet &set, int32_t start, int32_t limit) {
    USetSerialRecord record;
    if (!uset_getSerializedSet(&record, gCanonStartSets + start, limit - start)) {
        return false;
    }
    int32_t count = uset_getSerializedRangeCount(&record);
    for (int32_t i = 0; i < count; ++i) {
        UChar32 first, last;
        if (uset_getSerializedRange(&record, i, &first, &last)) {
            set.add(first, last);
        }
    }
    return true;
}

/* Builds the set of one selector (never cached here). */
UnicodeSet *buildSet(int32_t options, UErrorCode *pErrorCode) {
    UnicodeSet *set = new UnicodeSet();
    if (set == nullptr) {
        *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    if (options == UNORM_EXCLUDE_HANGUL) {
        set->add(HANGUL_BASE, HANGUL_BASE + HANGUL_COUNT - 1);
    } else if (options == UNORM_EXCLUDE_CJK_COMPAT) {
        addSerialized(*set, gCanonStartSets[SET_INDEX_CJK_COMPAT_SET_START],
                      gCanonStartSets[SET_INDEX_UNICODE_3_2_SET_START]);
    } else if (options == UNORM_REPERTOIRE_3_2) {
        addSerialized(*set, gCanonStartSets[SET_INDEX_UNICODE_3_2_SET_START],
                      gCanonStartSets[SET_INDEX_UNICODE_3_2_SET_END]);
    } else {
        // A union of the member sets it names; other bits name no code points.
        static const int32_t kMembers[] = {UNORM_EXCLUDE_HANGUL, UNORM_EXCLUDE_CJK_COMPAT,
                                           UNORM_REPERTOIRE_3_2};
        for (int32_t bit : kMembers) {
            if ((options & bit) != 0) {
                const UnicodeSet *member = unorm_getNX(bit, pErrorCode);
                if (U_FAILURE(*pErrorCode)) {
                    delete set;
                    return nullptr;
                }
                if (member != nullptr) {
                    set->addAll(*member);
                }
            }
        }
    }
    if (set->isBogus()) {
        delete set;
        *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    set->compact();
    return set;
}

}  // namespace

U_CAPI const UnicodeSet *U_EXPORT2 unorm_getNX(int32_t options, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    options &= UNORM_EXCLUSION_MASK;
    if (options == 0) {
        return nullptr;
    }
    if ((options & 0x40) != 0) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    // A slot is filled once, fully built, under the global mutex; reading it needs no lock.
    const UnicodeSet *cached = gNxCache[options].load(std::memory_order_acquire);
    if (cached != nullptr) {
        return cached;
    }
    UnicodeSet *set = buildSet(options, pErrorCode);
    if (set == nullptr) {
        return nullptr;
    }
    {
        zyl::Mutex lock;
        cached = gNxCache[options].load(std::memory_order_relaxed);
        if (cached == nullptr) {
            gNxCache[options].store(set, std::memory_order_release);
            cached = set;
            set = nullptr;
            ucln_registerCommonCleanup(UCLN_COMMON_NORMALIZATION, normalizationCleanup);
        }
    }
    delete set;
    return cached;
}
