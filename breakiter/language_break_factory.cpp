// ZYLLanguageBreakFactory: the built-in engines, one per script with a
// dictionary, made on first use and kept until u_cleanup.
#include <string.h>

#include "breakiter/brkitr_tree.h"
#include "breakiter/dictionary_break_engine.h"
#include "breakiter/trie_dictionary.h"
#include "foundation/mutex.h"
#include "foundation/vector.h"

U_NAMESPACE_BEGIN

namespace {

void U_CALLCONV deleteEngine(void *obj) {
    delete static_cast<LanguageBreakEngine *>(obj);
}

// The engine of engines that claims c for breakType, searched from the most
// recently added; null when none does. Called under the global mutex.
const LanguageBreakEngine *findEngine(const UStack *engines, UChar32 c, int32_t breakType) {
    for (int32_t i = engines != nullptr ? engines->size() - 1 : -1; i >= 0; --i) {
        const LanguageBreakEngine *engine =
            static_cast<const LanguageBreakEngine *>(engines->elementAt(i));
        if (engine->claimsCharacter(c, breakType)) {
            return engine;
        }
    }
    return nullptr;
}

// The dictionary item of a script: "name.type" from the break-iterator
// tree, split at its first '.' (the type is at most 4 characters). A string
// without '.' gives an empty name and type, which no item has.
bool dictionaryItemFor(const char *scriptName, char name[256], char type[5], UErrorCode &status) {
    char item[256];
    brkitrDictionaryName(scriptName, item, (int32_t)sizeof(item), status);
    if (U_FAILURE(status)) {
        return false;
    }
    const char *dot = strchr(item, '.');
    if (dot == nullptr) {
        name[0] = type[0] = 0;
        return true;
    }
    size_t nameLength = (size_t)(dot - item);
    memcpy(name, item, nameLength);
    name[nameLength] = 0;
    size_t typeLength = strlen(dot + 1);
    if (typeLength > 4) {
        typeLength = 4;
    }
    memcpy(type, dot + 1, typeLength);
    type[typeLength] = 0;
    return true;
}

}  // namespace

// The engine stack is made with the factory (itself made on first use), not
// on the first request: a stack created lazily would be read unlocked by
// one thread while another installs it.
ZYLLanguageBreakFactory::ZYLLanguageBreakFactory(UErrorCode &status) : fEngines(nullptr) {
    if (U_FAILURE(status)) {
        return;
    }
    fEngines = new UStack(deleteEngine, nullptr, status);
    if (fEngines == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
    } else if (U_FAILURE(status)) {
        delete fEngines;
        fEngines = nullptr;
    }
}

ZYLLanguageBreakFactory::~ZYLLanguageBreakFactory() {
    delete fEngines;
}

const LanguageBreakEngine *ZYLLanguageBreakFactory::engineFor(UChar32 c, int32_t breakType) {
    {
        Mutex lock;
        const LanguageBreakEngine *engine = findEngine(fEngines, c, breakType);
        if (engine != nullptr) {
            return engine;
        }
    }
    if (fEngines == nullptr) {
        return nullptr;  // the factory could not be made whole
    }
    // Made outside the mutex: opening a dictionary takes locks of its own.
    const LanguageBreakEngine *made = createEngineFor(c, breakType);
    Mutex lock;
    const LanguageBreakEngine *engine = findEngine(fEngines, c, breakType);
    if (engine == nullptr && made != nullptr) {
        UErrorCode status = U_ZERO_ERROR;
        fEngines->push(const_cast<LanguageBreakEngine *>(made), status);
        if (U_FAILURE(status)) {
            delete made;  // the stack's deleter did not take it
            return nullptr;
        }
        return made;
    }
    delete made;  // another thread made one first, or none claims c
    return engine;
}

const LanguageBreakEngine *ZYLLanguageBreakFactory::createEngineFor(UChar32 c, int32_t breakType) {
    UErrorCode status = U_ZERO_ERROR;
    UScriptCode script = uscript_getScript(c, &status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    const CompactTrieDictionary *dict = openDictionaryFor(script, breakType);
    if (dict == nullptr) {
        return nullptr;
    }
    if (script != USCRIPT_THAI) {
        delete dict;  // a dictionary, but no engine for its script
        return nullptr;
    }
    ThaiBreakEngine *engine = new ThaiBreakEngine(dict, status);
    if (engine == nullptr) {
        delete dict;
        return nullptr;
    }
    if (U_FAILURE(status)) {
        delete engine;  // and the dictionary with it
        return nullptr;
    }
    return engine;
}

// The break type does not choose the dictionary: one per script.
const CompactTrieDictionary *ZYLLanguageBreakFactory::openDictionaryFor(UScriptCode script,
                                                                        int32_t) {
    const char *scriptName = uscript_getShortName(script);
    if (scriptName == nullptr) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    char name[256], type[5];
    if (!dictionaryItemFor(scriptName, name, type, status)) {
        return nullptr;
    }
    UDataMemory *item = udata_open(kBrkitrTree, type, name, &status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    CompactTrieDictionary *dict = new CompactTrieDictionary(item, status);
    if (dict == nullptr) {
        udata_close(item);
        return nullptr;
    }
    if (U_FAILURE(status)) {
        delete dict;  // it closes the item
        return nullptr;
    }
    return dict;
}

U_NAMESPACE_END
