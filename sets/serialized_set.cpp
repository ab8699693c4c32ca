// Reading serialized sets in place: membership and ranges without building a set.
#include "zyl/set.h"

U_CAPI UBool U_EXPORT2 uset_getSerializedSet(USetSerialRecord *fillSet, const uint16_t *src,
                                             int32_t srcLength) {
    if (fillSet == nullptr) {
        return false;
    }
    if (src != nullptr && srcLength > 0) {
        int32_t h = src[0];
        if (h & 0x8000) {
            int32_t length = h & 0x7fff;
            // Also the BMP count must lie within the data.
            if (srcLength >= 2 + length && src[1] <= length && ((length - src[1]) & 1) == 0) {
                fillSet->length = length;
                fillSet->bmpLength = src[1];
                fillSet->array = src + 2;
                return true;
            }
        } else if (srcLength >= 1 + h) {
            fillSet->bmpLength = fillSet->length = h;
            fillSet->array = src + 1;
            return true;
        }
    }
    fillSet->bmpLength = fillSet->length = 0;
    return false;
}

U_CAPI void U_EXPORT2 uset_setSerializedToOne(USetSerialRecord *fillSet, UChar32 c) {
    if (fillSet == nullptr || (uint32_t)c > 0x10ffff) {
        return;
    }
    uint16_t *a = fillSet->staticArray;
    // The record points at its own storage, so a plain copy of it would still refer to this one.
    fillSet->array = a;
    if (c < 0xffff) {
        fillSet->bmpLength = fillSet->length = 2;
        a[0] = (uint16_t)c;
        a[1] = (uint16_t)(c + 1);
    } else if (c == 0xffff) {
        // The range ends at the supplementary boundary 0x10000.
        fillSet->bmpLength = 1;
        fillSet->length = 3;
        a[0] = 0xffff;
        a[1] = 1;
        a[2] = 0;
    } else if (c < 0x10ffff) {
        fillSet->bmpLength = 0;
        fillSet->length = 4;
        a[0] = (uint16_t)(c >> 16);
        a[1] = (uint16_t)c;
        // Adding before the split carries into the high unit: 0x1ffff gives 1, 0xffff, then 2, 0.
        ++c;
        a[2] = (uint16_t)(c >> 16);
        a[3] = (uint16_t)c;
    } else {
        // One boundary: the range runs to the end of the code space.
        fillSet->bmpLength = 0;
        fillSet->length = 2;
        a[0] = 0x10;
        a[1] = 0xffff;
    }
}

U_CAPI UBool U_EXPORT2 uset_serializedContains(const USetSerialRecord *set, UChar32 c) {
    if (set == nullptr || (uint32_t)c > 0x10ffff) {
        return false;
    }
    const uint16_t *array = set->array;
    if (c <= 0xffff) {
        int32_t n = set->bmpLength;
        if (n == 0 || c < array[0]) {
            return false;
        }
        if (c >= array[n - 1]) {
            return (UBool)(n & 1);
        }
        int32_t lo = 0;
        int32_t hi = n - 1;
        for (;;) {
            int32_t mid = (lo + hi) >> 1;
            if (mid == lo) {
                break;
            }
            if (c < array[mid]) {
                hi = mid;
            } else {
                lo = mid;
            }
        }
        return (UBool)(hi & 1);
    }
    // Supplementary boundaries: pairs (high, low) after the BMP boundaries.
    uint16_t high = (uint16_t)(c >> 16);
    uint16_t low = (uint16_t)c;
    const uint16_t *supp = array + set->bmpLength;
    int32_t suppLength = set->length - set->bmpLength;
    if (suppLength < 2) {
        return (UBool)(set->bmpLength & 1);
    }
    if (high < supp[0] || (high == supp[0] && low < supp[1])) {
        return (UBool)(set->bmpLength & 1);
    }
    int32_t last = suppLength - 2;
    if (high > supp[last] || (high == supp[last] && low >= supp[last + 1])) {
        return (UBool)(((set->length + set->bmpLength) / 2) & 1);
    }
    int32_t lo = 0;
    int32_t hi = last;
    for (;;) {
        int32_t mid = ((lo + hi) >> 1) & ~1;
        if (mid == lo) {
            break;
        }
        if (high < supp[mid] || (high == supp[mid] && low < supp[mid + 1])) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return (UBool)(((hi / 2) + set->bmpLength) & 1);
}

U_CAPI int32_t U_EXPORT2 uset_getSerializedRangeCount(const USetSerialRecord *set) {
    if (set == nullptr) {
        return 0;
    }
    // A pair counts as one boundary, and the + 1 lets a last range without an end count too:
    // bmpLength 1 and length 3 give (1 + 1 + 1) / 2 = 1.
    return (set->bmpLength + (set->length - set->bmpLength) / 2 + 1) / 2;
}

U_CAPI UBool U_EXPORT2 uset_getSerializedRange(const USetSerialRecord *set, int32_t rangeIndex,
                                               UChar32 *pStart, UChar32 *pEnd) {
    if (set == nullptr || rangeIndex < 0 || pStart == nullptr || pEnd == nullptr) {
        return false;
    }
    const uint16_t *array = set->array;
    int32_t length = set->length;
    int32_t bmpLength = set->bmpLength;
    int32_t i = rangeIndex * 2;
    if (i < bmpLength) {
        *pStart = array[i];
        if (i + 1 < bmpLength) {
            *pEnd = array[i + 1] - 1;
        } else if (i + 1 < length) {
            *pEnd = (((UChar32)array[i + 1] << 16) | array[i + 2]) - 1;
        } else {
            *pEnd = 0x10ffff;
        }
        return true;
    }
    i -= bmpLength;  // boundaries into the supplementary part
    int32_t j = i * 2;
    int32_t suppLength = length - bmpLength;
    if (j >= suppLength) {
        return false;
    }
    const uint16_t *supp = array + bmpLength;
    *pStart = ((UChar32)supp[j] << 16) | supp[j + 1];
    if (j + 2 < suppLength) {
        *pEnd = (((UChar32)supp[j + 2] << 16) | supp[j + 3]) - 1;
    } else {
        *pEnd = 0x10ffff;
    }
    return true;
}
