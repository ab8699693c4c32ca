// zyl: vector kernels behind the explicit-length UTF-8 <-> UTF-16 loops.
//
// Each kernel runs the common, well-formed part of the input many units at a
// time and stops, without consuming it, at anything it does not handle: an
// ill-formed sequence, a surrogate unit (UTF-16 -> UTF-8), or too little room
// left in the block. The caller's
// scalar loop then takes over, so every error, substitution and bound is
// handled exactly once, by the scalar code.
//
// Block contract (the caller's "steps", see utf_transform.cpp): `steps` is at
// most the free destination units and at most a third of the remaining
// source bytes (UTF-8 -> UTF-16), or at most the remaining source units and a
// third of the free destination bytes (UTF-16 -> UTF-8). A kernel works only
// while at least kMinSteps steps remain and never reads or writes beyond
// what those steps allow.
//
// The kernels are chosen once per process from the CPU's features; a null
// kernel means "none available", and the scalar loops do all the work.
#ifndef ZYL_STRINGS_UTF_SIMD_H
#define ZYL_STRINGS_UTF_SIMD_H

#include "zyl/platform.h"

U_NAMESPACE_BEGIN

namespace utfsimd {

/* Steps a kernel needs in hand to run one more vector iteration. */
constexpr int32_t kMinSteps = 16;

/* UTF-8 -> UTF-16: validates and widens whole well-formed sequences from s
 * into d; a four-byte one becomes two units and so uses two steps. Returns
 * the bytes consumed (a sequence boundary) and stores the units written,
 * which is also the steps used, through *pUnits. */
typedef int32_t (*ValidateAndWidenUtf8Fn)(const uint8_t *s, UChar *d, int32_t steps,
                                          int32_t *pUnits);

/* UTF-16 -> UTF-8: narrows units below U+D800 and from U+E000 (no
 * surrogates) from s into d. Returns the units consumed, which is also the
 * steps used, and stores the bytes written through *pBytes. */
typedef int32_t (*NarrowUtf16ToUtf8Fn)(const UChar *s, uint8_t *d, int32_t steps, int32_t *pBytes);

/* The best kernel this CPU runs, or nullptr. Thread-safe; resolved once. */
ValidateAndWidenUtf8Fn validateAndWidenUtf8Kernel();
NarrowUtf16ToUtf8Fn narrowUtf16ToUtf8Kernel();

}  // namespace utfsimd

U_NAMESPACE_END

#endif  // ZYL_STRINGS_UTF_SIMD_H
