// Resource bundle operations the class interface shares with the flat one.
#ifndef ZYL_LOCALE_RESOURCE_BUNDLE_INTERNAL_H
#define ZYL_LOCALE_RESOURCE_BUNDLE_INTERNAL_H

#include "zyl/resource_bundle.h"

// A copy of original in r (or in a new record when r is null): the same
// resource, its own references on the data and its own resource path.
U_HIDDEN UResourceBundle *ures_copyResb(UResourceBundle *r, const UResourceBundle *original,
                                        UErrorCode *status);

#endif
