// What the break-iterator tree says about dictionaries: its root bundle's
// "dictionaries" table, script short name to "name.type".
#include "breakiter/brkitr_tree.h"

#include "zyl/resource_bundle.h"
#include "zyl/string_functions.h"

U_NAMESPACE_BEGIN

int32_t brkitrDictionaryName(const char *scriptShortName, char *dest, int32_t capacity,
                             UErrorCode &status) {
    if (U_FAILURE(status)) {
        return 0;
    }
    UResourceBundle *root = ures_open(kBrkitrTree, "", &status);
    UResourceBundle dictionariesStack;
    UResourceBundle *dictionaries = &dictionariesStack;
    ures_initStackObject(dictionaries);
    dictionaries = ures_getByKeyWithFallback(root, "dictionaries", dictionaries, &status);
    int32_t length = 0;
    const UChar *name =
        ures_getStringByKeyWithFallback(dictionaries, scriptShortName, &length, &status);
    if (U_SUCCESS(status)) {
        if (length >= capacity) {
            status = U_BUFFER_OVERFLOW_ERROR;  // names are kept short: 255 units at most
        } else {
            u_UCharsToChars(name, dest, length);
            dest[length] = 0;
        }
    }
    ures_close(dictionaries);
    ures_close(root);
    return U_SUCCESS(status) ? length : 0;
}

U_NAMESPACE_END
