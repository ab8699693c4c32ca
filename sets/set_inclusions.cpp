// The property inclusion sets: for each source of property data, the code
// points at which a property of that source may change value. Property sets
// test their property only at these points. Built once per source, kept
// process-wide until u_cleanup.
#include "foundation/lifecycle.h"
#include "foundation/mutex.h"
#include "props/normalization_queries.h"
#include "zyl/bidi_properties.h"
#include "zyl/case_properties.h"
#include "zyl/char_properties.h"
#include "zyl/unicode_set.h"

U_NAMESPACE_BEGIN

namespace {

UnicodeSet *gInclusions[UPROPS_SRC_COUNT];

UBool U_CALLCONV cleanupInclusions() {
    for (int32_t i = 0; i < UPROPS_SRC_COUNT; ++i) {
        delete gInclusions[i];
        gInclusions[i] = nullptr;
    }
    return true;
}

// Fills set with the starts of one source.
void addStarts(int32_t src, const USetSink &sa, UErrorCode &status) {
    switch (src) {
    case UPROPS_SRC_CHAR: uchar_addPropertyStarts(&sa, &status); break;
    case UPROPS_SRC_PROPSVEC: upropsvec_addPropertyStarts(&sa, &status); break;
    case UPROPS_SRC_CHAR_AND_PROPSVEC:
        uchar_addPropertyStarts(&sa, &status);
        upropsvec_addPropertyStarts(&sa, &status);
        break;
    case UPROPS_SRC_HST: uhst_addPropertyStarts(&sa, &status); break;
    case UPROPS_SRC_CASE: {
        const UCaseData *csp = ucase_getSingleton(&status);
        ucase_addRangeStarts(csp, &sa, &status);
        break;
    }
    case UPROPS_SRC_BIDI: {
        const UBiDiProps *bdp = ubidi_getSingleton(&status);
        ubidi_addPropertyStarts(bdp, &sa, &status);
        break;
    }
    case UPROPS_SRC_NORM: unorm_addPropertyStarts(&sa, &status); break;
    default:
        status = U_INTERNAL_PROGRAM_ERROR;  // names and "none" have no inclusions
        break;
    }
}

}  // namespace

const UnicodeSet *U_EXPORT2 UnicodeSet::getInclusions(int32_t src, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    if (src <= UPROPS_SRC_NONE || src >= UPROPS_SRC_COUNT) {
        status = U_INTERNAL_PROGRAM_ERROR;
        return nullptr;
    }
    UnicodeSet *cached = __atomic_load_n(&gInclusions[src], __ATOMIC_ACQUIRE);
    if (cached != nullptr) {
        return cached;
    }
    UnicodeSet *incl = new UnicodeSet();
    if (incl == nullptr || incl->isBogus() || !incl->ensureCapacity(3072)) {
        delete incl;
        status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    USetSink sa = incl->getSink();
    addStarts(src, sa, status);
    incl->add(0);  // the walk over the inclusions starts at U+0000
    if (U_SUCCESS(status) && incl->isBogus()) {
        status = U_MEMORY_ALLOCATION_ERROR;
    }
    if (U_FAILURE(status)) {
        delete incl;
        return nullptr;
    }
    incl->compact();
    {
        Mutex lock(nullptr);
        if (gInclusions[src] == nullptr) {
            __atomic_store_n(&gInclusions[src], incl, __ATOMIC_RELEASE);
            incl = nullptr;
            ucln_registerCommonCleanup(UCLN_COMMON_SET_INCLUSIONS, cleanupInclusions);
        }
        cached = gInclusions[src];
    }
    delete incl;  // lost the race: another thread stored its set first
    return cached;
}

U_NAMESPACE_END
