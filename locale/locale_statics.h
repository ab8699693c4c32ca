// The process-wide objects of the Locale class (the default locales, the
// common locales, the installed locales as objects) share one cleanup slot,
// UCLN_COMMON_LOCALE_CLASS: its function releases them all.
#ifndef ZYL_LOCALE_LOCALE_STATICS_H
#define ZYL_LOCALE_LOCALE_STATICS_H

#include <atomic>

#include "foundation/mutex.h"
#include "zyl/platform.h"

U_NAMESPACE_BEGIN

class Locale;

namespace locstatics {

// Registers the slot's cleanup function (call with the global mutex held, as
// the structure it protects is published).
void registerCleanup();

void releaseDefaultLocales();
void releaseCommonLocales();
void releaseAvailableLocales();

// Publishes *created in slot under the global mutex, unless another thread
// published first: then *created is left for the caller to free. Returns
// what the slot holds; stored() runs under the mutex when ours is taken.
template <typename T, typename Stored>
T *publish(std::atomic<T *> &slot, T **created, Stored stored) {
    Mutex lock;
    T *current = slot.load(std::memory_order_relaxed);
    if (current == nullptr) {
        current = *created;
        *created = nullptr;
        stored();
        slot.store(current, std::memory_order_release);
    }
    return current;
}

// An array of count locales in one block (constructed by the caller with
// placement new), and its destruction.
Locale *allocateLocales(int32_t count);
void deleteLocales(Locale *locales, int32_t count);

}  // namespace locstatics
U_NAMESPACE_END

#endif
