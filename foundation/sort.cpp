// uprv_sortArray: insertion sort for short or stable sorts, quicksort
// otherwise, over items of any size.
#include "foundation/sort.h"

#include "foundation/memory.h"

namespace {

// Ranges of at most this many items are finished with insertion sort.
const int32_t kMinQuicksort = 9;
// Items up to this size use temporaries on the stack.
const int32_t kStackItemSize = 200;

struct SortContext {
    char *array;
    int32_t itemSize;
    UComparator *cmp;
    const void *context;

    char *item(int32_t i) const { return array + (ptrdiff_t)i * itemSize; }
    int32_t compare(const void *left, const void *right) const { return cmp(context, left, right); }
    void copy(void *dst, const void *src) const { uprv_memcpy(dst, src, (size_t)itemSize); }
};

// Stable: an item moves only past items that rank strictly above it.
void insertionSort(const SortContext &s, int32_t start, int32_t limit, void *x) {
    for (int32_t j = start + 1; j < limit; ++j) {
        s.copy(x, s.item(j));
        int32_t i = j;
        while (i > start && s.compare(x, s.item(i - 1)) < 0) {
            s.copy(s.item(i), s.item(i - 1));
            --i;
        }
        if (i != j) {
            s.copy(s.item(i), x);
        }
    }
}

// Sorts [start, limit): partitions around a copy of the middle item, recurses
// into the smaller part and loops on the larger one, so the stack depth stays
// logarithmic in the length.
void quickSort(const SortContext &s, int32_t start, int32_t limit, void *x, void *w) {
    do {
        if (start + kMinQuicksort >= limit) {
            insertionSort(s, start, limit, x);
            break;
        }
        int32_t left = start;
        int32_t right = limit;
        s.copy(x, s.item(start + (limit - start) / 2));  // (start + limit) / 2
        do {
            // The bounds never bind for a consistent comparator (the scans
            // stop at the pivot's slot or at an item swapped past it); they
            // keep an inconsistent one inside the array.
            while (left < limit && s.compare(s.item(left), x) < 0) {
                ++left;
            }
            while (right > start && s.compare(x, s.item(right - 1)) < 0) {
                --right;
            }
            if (left < right) {
                --right;
                if (left < right) {
                    s.copy(w, s.item(left));
                    s.copy(s.item(left), s.item(right));
                    s.copy(s.item(right), w);
                }
                ++left;
            }
        } while (left < right);
        if (left <= start || right >= limit) {
            // No progress: only an inconsistent comparator gets here.
            insertionSort(s, start, limit, x);
            break;
        }

        if ((right - start) < (limit - left)) {
            if (start < right - 1) {
                quickSort(s, start, right, x, w);
            }
            start = left;
        } else {
            if (left < limit - 1) {
                quickSort(s, left, limit, x, w);
            }
            limit = right;
        }
    } while (start < limit - 1);
}

}  // namespace

U_CAPI void U_EXPORT2 uprv_sortArray(void *array, int32_t length, int32_t itemSize,
                                     UComparator *cmp, const void *context, UBool sortStable,
                                     UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    if ((array == nullptr && length > 0) || length < 0 || itemSize <= 0 || cmp == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    if (length <= 1) {
        return;
    }
    SortContext s = {static_cast<char *>(array), itemSize, cmp, context};
    bool quick = length >= kMinQuicksort && !sortStable;
    size_t temporaries = quick ? 2 : 1;

    // Two item-sized temporaries, kept 8-aligned for the comparator's sake.
    alignas(8) char stackTemps[2 * kStackItemSize];
    char *temps = stackTemps;
    if (itemSize > kStackItemSize) {
        temps = static_cast<char *>(uprv_malloc(temporaries * (size_t)itemSize));
        if (temps == nullptr) {
            *status = U_MEMORY_ALLOCATION_ERROR;
            return;
        }
    }
    if (quick) {
        quickSort(s, 0, length, temps, temps + itemSize);
    } else {
        insertionSort(s, 0, length, temps);
    }
    if (temps != stackTemps) {
        uprv_free(temps);
    }
}

U_CAPI int32_t U_EXPORT2 uprv_uint16Comparator(const void *, const void *left, const void *right) {
    return (int32_t) * static_cast<const uint16_t *>(left) -
           (int32_t) * static_cast<const uint16_t *>(right);
}

U_CAPI int32_t U_EXPORT2 uprv_int32Comparator(const void *, const void *left, const void *right) {
    // Not a difference: that overflows for operands of opposite sign.
    int32_t a = *static_cast<const int32_t *>(left);
    int32_t b = *static_cast<const int32_t *>(right);
    return a < b ? -1 : (a == b ? 0 : 1);
}

U_CAPI int32_t U_EXPORT2 uprv_uint32Comparator(const void *, const void *left, const void *right) {
    uint32_t a = *static_cast<const uint32_t *>(left);
    uint32_t b = *static_cast<const uint32_t *>(right);
    return a < b ? -1 : (a == b ? 0 : 1);
}
