// zyl: helpers shared by the UText core and its providers (internal).
#ifndef ZYL_STRINGS_UTEXT_SHARED_H
#define ZYL_STRINGS_UTEXT_SHARED_H

#include "zyl/utext.h"

#define UTEXT_PROP(bit) ((int32_t)1 << (bit))
#define UTEXT_HAS_PROP(ut, bit) (((ut)->providerProperties & UTEXT_PROP(bit)) != 0)
#define UTEXT_SET_PROP(ut, bit) ((ut)->providerProperties |= UTEXT_PROP(bit))
#define UTEXT_CLEAR_PROP(ut, bit) ((ut)->providerProperties &= ~UTEXT_PROP(bit))

/* The shallow clone every provider's clone starts with: dest (set up with the
 * source's extra size) becomes a copy of src whose pointers into src's record
 * or extra storage point into dest's. The copy never owns the text. */
U_HIDDEN UText *utext_shallowCloneRecord(UText *dest, const UText *src, UErrorCode *status);

#endif
