// What the break-iterator tree says about dictionaries.
#include "breakiter/brkitr_tree.h"

#include <string.h>

U_NAMESPACE_BEGIN

namespace {

// The tree's "dictionaries": script short name to dictionary item.
struct DictionaryEntry {
    const char *script;
    const char *item;
} const kDictionaries[] = {
    {"Thai", "thaidict.dict"},
};

}  // namespace

int32_t brkitrDictionaryName(const char *scriptShortName, char *dest, int32_t capacity,
                             UErrorCode &status) {
    if (U_FAILURE(status)) {
        return 0;
    }
    for (const DictionaryEntry &entry : kDictionaries) {
        if (strcmp(entry.script, scriptShortName) == 0) {
            int32_t length = (int32_t)strlen(entry.item);
            if (length >= capacity) {
                status = U_BUFFER_OVERFLOW_ERROR;
                return length;
            }
            memcpy(dest, entry.item, (size_t)length + 1);
            return length;
        }
    }
    status = U_MISSING_RESOURCE_ERROR;
    return 0;
}

U_NAMESPACE_END
