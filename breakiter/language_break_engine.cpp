// The engine interfaces, the unhandled-character engine and the
// process-wide list of language break factories.
#include "breakiter/language_break_engine.h"

#include "breakiter/dictionary_break_engine.h"

#include <atomic>

#include "foundation/lifecycle.h"
#include "foundation/mutex.h"
#include "foundation/vector.h"
#include "zyl/char_properties.h"
#include "zyl/unicode_set.h"

U_NAMESPACE_BEGIN

LanguageBreakEngine::~LanguageBreakEngine() {}
LanguageBreakFactory::~LanguageBreakFactory() {}

UnhandledEngine::UnhandledEngine(UErrorCode &) {
    for (int32_t i = 0; i < kTypes; ++i) {
        fHandled[i] = nullptr;
    }
}

UnhandledEngine::~UnhandledEngine() {
    for (int32_t i = 0; i < kTypes; ++i) {
        delete fHandled[i];
    }
}

UBool UnhandledEngine::claimsCharacter(UChar32 c, int32_t breakType) const {
    return breakType >= 0 && breakType < kTypes && fHandled[breakType] != nullptr &&
           fHandled[breakType]->contains(c);
}

int32_t UnhandledEngine::findBoundaries(UText *text, int32_t rangeStart, int32_t rangeEnd,
                                        UBool reverse, int32_t breakType, UStack &) const {
    if (breakType < 0 || breakType >= kTypes || fHandled[breakType] == nullptr) {
        return 0;
    }
    const UnicodeSet *set = fHandled[breakType];
    if (reverse) {
        while ((int32_t)utext_getNativeIndex(text) > rangeStart &&
               set->contains(utext_current32(text))) {
            utext_previous32(text);
        }
    } else {
        while ((int32_t)utext_getNativeIndex(text) < rangeEnd &&
               set->contains(utext_current32(text))) {
            utext_next32(text);
        }
    }
    return 0;
}

void UnhandledEngine::absorbCharacter(UChar32 c, int32_t breakType) {
    if (breakType < 0 || breakType >= kTypes) {
        return;
    }
    if (fHandled[breakType] == nullptr) {
        fHandled[breakType] = new UnicodeSet();
        if (fHandled[breakType] == nullptr) {
            return;
        }
    }
    UnicodeSet *set = fHandled[breakType];
    if (!set->contains(c)) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t script = u_getIntPropertyValue(c, UCHAR_SCRIPT);
        set->applyIntPropertyValue(UCHAR_SCRIPT, script, status);
        if (U_FAILURE(status) || !set->contains(c)) {
            // Without the script's set at least the character itself is passed over.
            set->clear();
            set->add(c);
        }
    }
}

namespace {

// The factories, created on first use under the global mutex; u_cleanup
// deletes them (slot UCLN_COMMON_BREAK_ENGINES).
std::atomic<UStack *> gFactories{nullptr};

void U_CALLCONV deleteFactory(void *obj) {
    delete static_cast<LanguageBreakFactory *>(obj);
}

UBool U_CALLCONV breakEnginesCleanup() {
    delete gFactories.exchange(nullptr);
    return true;
}

}  // namespace

namespace {

// The factories, created with the built-in one at the bottom; null when
// memory ran out.
UStack *factories() {
    UStack *list = gFactories.load(std::memory_order_acquire);
    if (list != nullptr) {
        return list;
    }
    Mutex lock;
    list = gFactories.load(std::memory_order_relaxed);
    if (list != nullptr) {
        return list;
    }
    UErrorCode status = U_ZERO_ERROR;
    list = new UStack(deleteFactory, nullptr, status);
    LanguageBreakFactory *builtIn = new ZYLLanguageBreakFactory(status);
    if (list == nullptr || builtIn == nullptr || U_FAILURE(status)) {
        delete list;
        delete builtIn;
        return nullptr;
    }
    list->push(builtIn, status);
    if (U_FAILURE(status)) {
        delete list;  // the deleter did not take the factory
        delete builtIn;
        return nullptr;
    }
    gFactories.store(list, std::memory_order_release);
    ucln_registerCommonCleanup(UCLN_COMMON_BREAK_ENGINES, breakEnginesCleanup);
    return list;
}

}  // namespace

void rbbiAddLanguageBreakFactory(LanguageBreakFactory *factory, UErrorCode &status) {
    if (U_FAILURE(status) || factory == nullptr) {
        delete factory;
        return;
    }
    UStack *list = factories();
    if (list == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        delete factory;
        return;
    }
    Mutex lock;
    list->push(factory, status);
    if (U_FAILURE(status)) {
        delete factory;
    }
}

const LanguageBreakEngine *rbbiEngineFromFactories(UChar32 c, int32_t breakType) {
    if (factories() == nullptr) {
        return nullptr;
    }
    // Factories take the global mutex themselves (it is not recursive), so
    // they are asked outside it, from a copy of the list taken under it.
    // Factories are only ever added, and deleted only by u_cleanup.
    enum { kMaxAsked = 16 };
    LanguageBreakFactory *asked[kMaxAsked];
    int32_t count = 0;
    {
        Mutex lock;
        UStack *factories = gFactories.load(std::memory_order_relaxed);
        for (int32_t i = factories != nullptr ? factories->size() - 1 : -1;
             i >= 0 && count < kMaxAsked; --i) {
            asked[count++] = static_cast<LanguageBreakFactory *>(factories->elementAt(i));
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        const LanguageBreakEngine *engine = asked[i]->engineFor(c, breakType);
        if (engine != nullptr) {
            return engine;
        }
    }
    return nullptr;
}

U_NAMESPACE_END
