/*
 * zyl: SymbolTable, the variables and placeholders of a pattern.
 *
 * A pattern parser asks the table for the text of a "$name" variable
 * (parseVariableName reads the name after the '$', lookupText gives its
 * text) and for the object that a placeholder code point stands for (rule
 * parsers replace a variable that names a set by one private-use code point).
 * The table keeps ownership of everything it returns.
 */
#ifndef ZYL_SYMBOL_TABLE_H
#define ZYL_SYMBOL_TABLE_H

#include "zyl/object.h"
#include "zyl/parse_position.h"
#include "zyl/unicode_string.h"

#ifdef __cplusplus

U_NAMESPACE_BEGIN

class UnicodeFunctor;

/* The character that starts a variable reference. */
#define SymbolTable_SYMBOL_REF ((UChar)0x0024)

class U_COMMON_API SymbolTable : public UMemory {
public:
    virtual ~SymbolTable();
    /* The text of the variable, or null when there is no such variable. */
    virtual const UnicodeString *lookupText(const UnicodeString &name) const = 0;
    /* The functor that the placeholder c stands for, or null. */
    virtual const UnicodeFunctor *lookupPlaceholder(UChar32 c) const = 0;
    /* The variable name that starts at pos (just after the '$'), with pos moved past
     * it; an empty result means that there is no name there. */
    virtual UnicodeString parseVariableName(const UnicodeString &text, ParsePosition &pos,
                                            int32_t limit) const = 0;
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_SYMBOL_TABLE_H */
