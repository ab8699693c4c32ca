// IEEE 754 double helpers, pointer limits and int32 min/max.
//
// NaN and infinity are recognised from the bits, so the tests hold whatever
// the compiler assumes about comparisons with NaN.
#include <math.h>
#include <string.h>

#include "foundation/platform_utils.h"

namespace {

constexpr uint64_t kSignMask = 0x8000000000000000ULL;
constexpr uint64_t kInfinityBits = 0x7FF0000000000000ULL;
constexpr uint64_t kQuietNaNBits = 0x7FF8000000000000ULL;

inline uint64_t bitsOf(double x) {
    uint64_t bits;
    memcpy(&bits, &x, sizeof(bits));
    return bits;
}

inline double doubleOf(uint64_t bits) {
    double x;
    memcpy(&x, &bits, sizeof(x));
    return x;
}

}  // namespace

U_CAPI UBool U_EXPORT2 uprv_isNaN(double x) {
    // Exponent all ones and a non-zero mantissa.
    return (UBool)((bitsOf(x) & ~kSignMask) > kInfinityBits);
}

U_CAPI UBool U_EXPORT2 uprv_isInfinite(double x) {
    // Shifting out the sign leaves the exponent all ones and a zero mantissa.
    return (UBool)((bitsOf(x) << 1) == (kInfinityBits << 1));
}

U_CAPI UBool U_EXPORT2 uprv_isPositiveInfinity(double x) {
    return (UBool)(x > 0 && uprv_isInfinite(x));
}

U_CAPI UBool U_EXPORT2 uprv_isNegativeInfinity(double x) {
    return (UBool)(x < 0 && uprv_isInfinite(x));
}

U_CAPI double U_EXPORT2 uprv_getNaN(void) {
    return doubleOf(kQuietNaNBits);
}

U_CAPI double U_EXPORT2 uprv_getInfinity(void) {
    return doubleOf(kInfinityBits);
}

U_CAPI double U_EXPORT2 uprv_floor(double x) {
    return floor(x);
}

U_CAPI double U_EXPORT2 uprv_ceil(double x) {
    return ceil(x);
}

U_CAPI double U_EXPORT2 uprv_fabs(double x) {
    return fabs(x);
}

U_CAPI double U_EXPORT2 uprv_modf(double x, double *wholePart) {
    return modf(x, wholePart);
}

U_CAPI double U_EXPORT2 uprv_fmod(double x, double y) {
    return fmod(x, y);
}

U_CAPI double U_EXPORT2 uprv_pow(double x, double y) {
    return pow(x, y);
}

U_CAPI double U_EXPORT2 uprv_pow10(int32_t n) {
    return pow(10.0, (double)n);
}

U_CAPI double U_EXPORT2 uprv_log(double x) {
    return log(x);
}

U_CAPI double U_EXPORT2 uprv_round(double x) {
    return floor(x + 0.5);
}

U_CAPI double U_EXPORT2 uprv_fmax(double x, double y) {
    if (uprv_isNaN(x) || uprv_isNaN(y)) {
        return uprv_getNaN();
    }
    // Equal values, +0 and -0 included, give y.
    return x > y ? x : y;
}

U_CAPI double U_EXPORT2 uprv_fmin(double x, double y) {
    if (uprv_isNaN(x) || uprv_isNaN(y)) {
        return uprv_getNaN();
    }
    // Equal values, +0 and -0 included, give x.
    return x > y ? y : x;
}

U_CAPI double U_EXPORT2 uprv_trunc(double x) {
    if (uprv_isNaN(x)) {
        return uprv_getNaN();
    }
    if (uprv_isInfinite(x)) {
        return x;
    }
    return x < 0 ? ceil(x) : floor(x);
}

U_CAPI double U_EXPORT2 uprv_maxMantissa(void) {
    return pow(2.0, 54.0) - 1.0;
}

U_CAPI void *U_EXPORT2 uprv_maximumPtr(void *base) {
    // base + 0x7FFFFFFF wraps for base >= 0xFFFFFFFF80000001: clamp to the top.
    uintptr_t start = (uintptr_t)base;
    if (start > UINTPTR_MAX - 0x7FFFFFFFu) {
        return reinterpret_cast<void *>(UINTPTR_MAX);
    }
    return reinterpret_cast<void *>((start + 0x7FFFFFFFu));
}

U_CAPI int32_t U_EXPORT2 uprv_max(int32_t a, int32_t b) {
    return a > b ? a : b;
}

U_CAPI int32_t U_EXPORT2 uprv_min(int32_t a, int32_t b) {
    return a > b ? b : a;
}
