/*
 * zyl: converter names and the alias table.
 *
 * A charset is known by many names (IANA and MIME names, Windows names, CCSID
 * names, table names). The alias table, the data item "cnvalias", maps each of
 * them to one canonical converter name and lists, for every converter, its
 * names under each naming standard ("tag"), the standard's preferred name
 * first. The table is loaded on first use and kept until u_cleanup.
 *
 * Names are compared in compare form: only ASCII letters and digits count,
 * letters in lower case, and a '0' is dropped when it does not follow a digit
 * but precedes one. So "ISO_8859-1", "iso88591" and "ISO-8859-01" are one
 * name, "cp-0437" is "cp437", and "10" keeps its zero.
 *
 * Every function that takes an alias sets U_ILLEGAL_ARGUMENT_ERROR for a null
 * alias and returns null/0 for an empty or unknown one. A name that different
 * standards give to different converters is ambiguous: lookups set
 * U_AMBIGUOUS_ALIAS_WARNING and answer with the table's untagged mapping.
 */
#ifndef ZYL_CONVERTER_NAMES_H
#define ZYL_CONVERTER_NAMES_H

#include "zyl/enumeration.h"
#include "zyl/status.h"

#define ucnv_compareNames ucnv_compareNames_4_1
#define ucnv_io_stripASCIIForCompare ucnv_io_stripASCIIForCompare_4_1
#define ucnv_io_stripEBCDICForCompare ucnv_io_stripEBCDICForCompare_4_1
#define ucnv_countAliases ucnv_countAliases_4_1
#define ucnv_getAlias ucnv_getAlias_4_1
#define ucnv_getAliases ucnv_getAliases_4_1
#define ucnv_countStandards ucnv_countStandards_4_1
#define ucnv_getStandard ucnv_getStandard_4_1
#define ucnv_getStandardName ucnv_getStandardName_4_1
#define ucnv_getCanonicalName ucnv_getCanonicalName_4_1
#define ucnv_openStandardNames ucnv_openStandardNames_4_1
#define ucnv_openAllNames ucnv_openAllNames_4_1
#define ucnv_io_findCanonicalName ucnv_io_findCanonicalName_4_1
#define ucnv_io_countConverters ucnv_io_countConverters_4_1

/* A converter name holds at most 59 characters (a 60-byte field with its
 * NUL); longer names are never found in the alias table. */
#define UCNV_MAX_CONVERTER_NAME_LENGTH 60

/* 0 when the names are equal in compare form, otherwise the difference of the
 * first differing compare-form bytes (as unsigned values); a name that ends
 * first compares as a 0 byte. */
U_CAPI int U_EXPORT2 ucnv_compareNames(const char *name1, const char *name2);

/* Writes name in compare form into dst, NUL-terminated, and returns dst; dst
 * needs at most strlen(name) + 1 bytes. The EBCDIC form works on EBCDIC bytes:
 * letters become EBCDIC lower-case letters, F0..F9 are the digits, and every
 * byte below 0x80 is dropped. */
U_CAPI char *U_EXPORT2 ucnv_io_stripASCIIForCompare(char *dst, const char *name);
U_CAPI char *U_EXPORT2 ucnv_io_stripEBCDICForCompare(char *dst, const char *name);

/* The number of names of alias's converter (all standards and untagged ones,
 * the canonical name first); 0 when alias is unknown. */
U_CAPI uint16_t U_EXPORT2 ucnv_countAliases(const char *alias, UErrorCode *status);

/* Name n of that list; null with U_INDEX_OUTOFBOUNDS_ERROR when n is not
 * below ucnv_countAliases. The strings belong to the alias table. */
U_CAPI const char *U_EXPORT2 ucnv_getAlias(const char *alias, uint16_t n, UErrorCode *status);

/* Fills aliases[0 .. ucnv_countAliases(alias)) with that list. */
U_CAPI void U_EXPORT2 ucnv_getAliases(const char *alias, const char **aliases, UErrorCode *status);

/* The number of naming standards (the hidden all-names tag not counted); 0
 * without alias data. */
U_CAPI uint16_t U_EXPORT2 ucnv_countStandards(void);

/* The name of standard n ("ORV", "IANA", "MIME", ...); null with
 * U_INDEX_OUTOFBOUNDS_ERROR when n is not below ucnv_countStandards. */
U_CAPI const char *U_EXPORT2 ucnv_getStandard(uint16_t n, UErrorCode *status);

/* The preferred name under standard (matched case-insensitively) of alias's
 * converter; null when the standard is unknown or prefers no name there. */
U_CAPI const char *U_EXPORT2 ucnv_getStandardName(const char *alias, const char *standard,
                                                  UErrorCode *status);

/* The canonical name of the converter to which standard gives the name alias;
 * null when that standard does not know alias. */
U_CAPI const char *U_EXPORT2 ucnv_getCanonicalName(const char *alias, const char *standard,
                                                   UErrorCode *status);

/* The names that standard gives to converterName's converter, preferred name
 * first. Null (and no error) when the standard or the converter is unknown; an
 * empty enumeration when the standard has no name for it. Close with
 * uenum_close. */
U_CAPI UEnumeration *U_EXPORT2 ucnv_openStandardNames(const char *converterName,
                                                      const char *standard, UErrorCode *status);

/* All canonical converter names in the table's order. Close with uenum_close. */
U_CAPI UEnumeration *U_EXPORT2 ucnv_openAllNames(UErrorCode *status);

/* For the converter framework: the canonical name of alias (null when
 * unknown); *containsOption says whether that canonical name may carry
 * options ("ISO_2022,locale=ja,version=0"). An alias of 60 or more bytes
 * gives U_BUFFER_OVERFLOW_ERROR. */
U_CAPI const char *U_EXPORT2 ucnv_io_findCanonicalName(const char *alias, UBool *containsOption,
                                                       UErrorCode *status);

/* The number of converters the alias table knows; 0 (and the loader's
 * failure) without alias data. */
U_CAPI uint16_t U_EXPORT2 ucnv_io_countConverters(UErrorCode *status);

#endif /* ZYL_CONVERTER_NAMES_H */
