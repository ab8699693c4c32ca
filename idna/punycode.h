// Punycode (RFC 3492): the bootstring encoding of Unicode labels in the
// letters, digits and hyphen of ASCII, used by IDNA after the prefix "xn--".
// Internal to the library; the IDNA operations call these without case flags.
//
// Both functions take the source and its length (-1: NUL-terminated), return
// the full length of the result and terminate it as u_terminateUChars does
// (writing only as much as fits). caseFlags, when not null, has one entry per
// UTF-16 unit: encoding reads it at each code point's first unit (true: the
// final digit, or a basic letter, in upper case; false: lower case), decoding
// fills it for each unit written (a basic letter's case, the case of the
// final digit of an inserted code point, false for a trail surrogate).
#ifndef ZYL_IDNA_PUNYCODE_H
#define ZYL_IDNA_PUNYCODE_H

#include "zyl/platform.h"
#include "zyl/status.h"

U_NAMESPACE_BEGIN
namespace idna {

// At most 200 code points per label: U_INDEX_OUTOFBOUNDS_ERROR beyond.
// U_INVALID_CHAR_FOUND for an unpaired surrogate; U_INTERNAL_PROGRAM_ERROR
// when a delta would overflow.
int32_t punycodeEncode(const UChar *src, int32_t srcLength, UChar *dest, int32_t destCapacity,
                       const UBool *caseFlags, UErrorCode *status);

// U_INVALID_CHAR_FOUND for a non-ASCII unit before the last "-" or a unit that
// is not a digit after it; U_ILLEGAL_CHAR_FOUND for an overflow, a digit
// sequence cut short, or a decoded value beyond U+10FFFF or a surrogate.
int32_t punycodeDecode(const UChar *src, int32_t srcLength, UChar *dest, int32_t destCapacity,
                       UBool *caseFlags, UErrorCode *status);

}  // namespace idna
U_NAMESPACE_END

#endif  // ZYL_IDNA_PUNYCODE_H
