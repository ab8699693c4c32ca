// The process-wide objects of the Locale class (the default locales, the
// common locales, the installed locales as objects) share one cleanup slot,
// UCLN_COMMON_LOCALE_CLASS: its function releases them all.
#ifndef ZYL_LOCALE_LOCALE_STATICS_H
#define ZYL_LOCALE_LOCALE_STATICS_H

#include "zyl/platform.h"

U_NAMESPACE_BEGIN
namespace locstatics {

// Registers the slot's cleanup function (call with the global mutex held, as
// the structure it protects is published).
void registerCleanup();

void releaseDefaultLocales();
void releaseCommonLocales();
void releaseAvailableLocales();

}  // namespace locstatics
U_NAMESPACE_END

#endif
