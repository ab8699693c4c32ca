/*
 * zyl: internationalized domain names (IDNA 2003, RFC 3490) and Punycode.
 *
 * Converts domain name labels and whole domain names between their Unicode
 * form and the ASCII-compatible encoding: nameprep (the StringPrep profile
 * "uidna", RFC 3491), the STD3 ASCII rules when asked for, the ACE prefix
 * "xn--" and Punycode (RFC 3492). Labels are separated by any of U+002E,
 * U+3002, U+FF0E and U+FF61; names converted to ASCII use U+002E.
 *
 * Every conversion takes (src, srcLength or -1 for NUL-terminated, dest,
 * destCapacity, options, parseError or null, status), returns the length of
 * the result and terminates it as u_terminateUChars does: NUL when there is
 * room, U_STRING_NOT_TERMINATED_WARNING when it exactly fills dest,
 * U_BUFFER_OVERFLOW_ERROR (with the length needed) when it does not fit.
 * U_ILLEGAL_ARGUMENT_ERROR for a null src, srcLength < -1, a negative
 * capacity or a null dest with a positive capacity.
 *
 * Failures: the StringPrep codes of nameprep (zyl/stringprep.h),
 * U_IDNA_ZERO_LENGTH_LABEL_ERROR (an empty label), U_IDNA_STD3_ASCII_RULES_ERROR,
 * U_IDNA_ACE_PREFIX_ERROR (a non-ASCII label that starts with "xn--"),
 * U_IDNA_LABEL_TOO_LONG_ERROR (more than 63 units of ASCII),
 * U_IDNA_DOMAIN_NAME_TOO_LONG_ERROR (a name of 256 units or more),
 * U_INVALID_CHAR_FOUND (an unpaired surrogate), U_INDEX_OUTOFBOUNDS_ERROR (a
 * label of more than 200 code points to encode). parseError points into the
 * label (as nameprep left it) that failed.
 */
#ifndef ZYL_IDNA_H
#define ZYL_IDNA_H

#include "zyl/parse_error.h"
#include "zyl/platform.h"
#include "zyl/status.h"

#define uidna_toASCII uidna_toASCII_4_1
#define uidna_toUnicode uidna_toUnicode_4_1
#define uidna_IDNToASCII uidna_IDNToASCII_4_1
#define uidna_IDNToUnicode uidna_IDNToUnicode_4_1
#define uidna_compare uidna_compare_4_1

/* Options (bits). */
#define UIDNA_DEFAULT 0x0000
#define UIDNA_ALLOW_UNASSIGNED 0x0001 /* nameprep lets unassigned code points through */
#define UIDNA_USE_STD3_RULES 0x0002   /* only letters, digits and inner hyphens in ASCII */

/*
 * One label to ASCII (RFC 3490 ToASCII): an all-ASCII label is kept as it is
 * (its case too); otherwise it is nameprepped and, unless that leaves ASCII,
 * Punycode-encoded after "xn--".
 */
U_CAPI int32_t U_EXPORT2 uidna_toASCII(const UChar *src, int32_t srcLength, UChar *dest,
                                       int32_t destCapacity, int32_t options,
                                       UParseError *parseError, UErrorCode *status);

/*
 * One label to Unicode (RFC 3490 ToUnicode): a label starting with "xn--"
 * (after nameprep) is decoded when the result converts back to the same
 * ASCII form (ignoring ASCII case). Never fails on the label's content: a
 * label that cannot be decoded or verified comes back unchanged.
 */
U_CAPI int32_t U_EXPORT2 uidna_toUnicode(const UChar *src, int32_t srcLength, UChar *dest,
                                         int32_t destCapacity, int32_t options,
                                         UParseError *parseError, UErrorCode *status);

/*
 * A whole domain name to ASCII: each label as uidna_toASCII does it, joined
 * with U+002E. A name ending in a separator keeps it; any other empty label
 * is U_IDNA_ZERO_LENGTH_LABEL_ERROR.
 */
U_CAPI int32_t U_EXPORT2 uidna_IDNToASCII(const UChar *src, int32_t srcLength, UChar *dest,
                                          int32_t destCapacity, int32_t options,
                                          UParseError *parseError, UErrorCode *status);

/* A whole domain name to Unicode: each label as uidna_toUnicode does it,
 * between the separators of the source. */
U_CAPI int32_t U_EXPORT2 uidna_IDNToUnicode(const UChar *src, int32_t srcLength, UChar *dest,
                                            int32_t destCapacity, int32_t options,
                                            UParseError *parseError, UErrorCode *status);

/*
 * Compares two domain names by their ASCII forms (uidna_IDNToASCII with the
 * options), ignoring ASCII case: 0 when equivalent, otherwise the sign tells
 * the order. Meaningful only when status is a success.
 */
U_CAPI int32_t U_EXPORT2 uidna_compare(const UChar *s1, int32_t length1, const UChar *s2,
                                       int32_t length2, int32_t options, UErrorCode *status);

#endif /* ZYL_IDNA_H */
