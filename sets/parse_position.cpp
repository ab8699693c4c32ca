// ParsePosition, and the out-of-line destructor of the SymbolTable interface.
#include "zyl/parse_position.h"

#include "zyl/symbol_table.h"

// Holds the copy, comparison and clone of a parse position: both indexes count, so positions that
// differ only in the error index are unequal, and the caller owns what clone allocates.
U_NAMESPACE_BEGIN

ZYL_DEFINE_CLASS_ID(ParsePosition)

ParsePosition::~ParsePosition() {}

ParsePosition &ParsePosition::operator=(const ParsePosition &copy) {
    index = copy.index;
    errorIndex = copy.errorIndex;
    return *this;
}

UBool ParsePosition::operator==(const ParsePosition &that) const {
    return (UBool)(index == that.index && errorIndex == that.errorIndex);
}

ParsePosition *ParsePosition::clone() const {
    return new ParsePosition(*this);
}

SymbolTable::~SymbolTable() {}

U_NAMESPACE_END
