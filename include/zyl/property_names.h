/*
 * zyl: property and value names.
 *
 * Maps the numbers of properties (UProperty) and of their values to their
 * names and aliases from the Unicode property alias files and back. Names
 * match loosely: letter case, spaces, hyphens, underscores and the controls
 * 0x09..0x0D do not count ("general category" is "General_Category").
 * The names are the data item "pnames", loaded on first use; while it cannot
 * be loaded the lookups answer null or -1, and the next call tries again.
 */
#ifndef ZYL_PROPERTY_NAMES_H
#define ZYL_PROPERTY_NAMES_H

#include "zyl/char_properties.h"
#include "zyl/platform.h"

/* Which name: 0 short, 1 long; 2 and above select further aliases. */
typedef enum UPropertyNameChoice {
    U_SHORT_PROPERTY_NAME = 0,
    U_LONG_PROPERTY_NAME = 1,
    U_PROPERTY_NAME_CHOICE_COUNT = 2
} UPropertyNameChoice;

#define u_getPropertyName u_getPropertyName_4_1
#define u_getPropertyEnum u_getPropertyEnum_4_1
#define u_getPropertyValueName u_getPropertyValueName_4_1
#define u_getPropertyValueEnum u_getPropertyValueEnum_4_1

/* The name of a property, or null (no such property or name choice). */
U_CAPI const char *U_EXPORT2 u_getPropertyName(UProperty property, UPropertyNameChoice nameChoice);

/* The property with that name, or UCHAR_INVALID_CODE (-1). */
U_CAPI UProperty U_EXPORT2 u_getPropertyEnum(const char *alias);

/* The name of a value of a property, or null. */
U_CAPI const char *U_EXPORT2 u_getPropertyValueName(UProperty property, int32_t value,
                                                    UPropertyNameChoice nameChoice);

/* The value of a property with that name, or -1. */
U_CAPI int32_t U_EXPORT2 u_getPropertyValueEnum(UProperty property, const char *alias);

#endif /* ZYL_PROPERTY_NAMES_H */
