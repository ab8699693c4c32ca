// The break-iterator tree of our data package: where its items are found
// and what its bundles say about dictionaries.
#ifndef ZYL_BREAKITER_BRKITR_TREE_H
#define ZYL_BREAKITER_BRKITR_TREE_H

#include "zyl/platform.h"
#include "zyl/status.h"

U_NAMESPACE_BEGIN

// The data path of the tree: items "zyldt41l/brkitr/<name>.<type>".
constexpr char kBrkitrTree[] = "zyldt41l-brkitr";

// The dictionary item of a script ("name.type", by its short name: "Thai")
// into dest (capacity bytes), NUL-terminated; returns its length. A name of
// capacity bytes or more: U_BUFFER_OVERFLOW_ERROR; no dictionary:
// U_MISSING_RESOURCE_ERROR.
int32_t brkitrDictionaryName(const char *scriptShortName, char *dest, int32_t capacity,
                             UErrorCode &status);

U_NAMESPACE_END

#endif
