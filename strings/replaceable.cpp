// Replaceable: the abstract editable text. It holds no data; a subclass that
// carries metadata (styles and the like) keeps hasMetaData() TRUE so that
// algorithms move text with copy() instead of rebuilding it.

#include "zyl/unicode_string.h"

U_NAMESPACE_BEGIN

Replaceable::~Replaceable() {}

UBool Replaceable::hasMetaData() const {
    return true;
}

Replaceable *Replaceable::clone() const {
    return nullptr;
}

U_NAMESPACE_END
