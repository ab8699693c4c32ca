// RBBISymbolTable: variables of break rules for the set pattern parser.
#include "breakiter/rule_symbol_table.h"

#include "breakiter/rule_node.h"
#include "zyl/char_properties.h"
#include "zyl/unicode_set.h"

// Maps variable names to the nodes that define them and answers a set pattern parser that meets a
// name inside a set. The name is cut out by parseVariableName, lookupText gives its replacement,
// and lookupPlaceholder turns a U+FFFF in that replacement into the set it stands for. The two
// lookups share one cached set pointer, so a placeholder has to be resolved before the next name
// is looked up.
U_NAMESPACE_BEGIN

namespace {

// Deleting an entry deletes the definition's expression, then its node.
void U_CALLCONV deleteVariable(void *obj) {
    RBBIRuleNode *ref = static_cast<RBBIRuleNode *>(obj);
    delete ref->fLeftChild;
    delete ref;
}

}  // namespace

RBBISymbolTable::RBBISymbolTable(RBBIRuleScanner *, const UnicodeString &, UErrorCode &status)
    : fVariables(status), fPlaceholderText((UChar)0xffff), fCachedSetLookup(nullptr) {
    fVariables.setValueDeleter(deleteVariable);
}

RBBISymbolTable::~RBBISymbolTable() {}

const UnicodeString *RBBISymbolTable::lookupText(const UnicodeString &name) const {
    RBBIRuleNode *ref = findVariableNode(name);
    if (ref == nullptr || ref->fLeftChild == nullptr) {
        return nullptr;
    }
    RBBIRuleNode *expr = ref->fLeftChild;
    if (expr->fKind == RBBIRuleNode::kSetRef && expr->fLeftChild != nullptr) {
        // A single set: handed over whole, through the placeholder.
        fCachedSetLookup = expr->fLeftChild->fInputSet;
        return &fPlaceholderText;
    }
    // Drops the set of an earlier lookup, so that a U+FFFF in this text can't resolve to it.
    fCachedSetLookup = nullptr;
    return &expr->fText;
}

const UnicodeFunctor *RBBISymbolTable::lookupPlaceholder(UChar32 c) const {
    if (c != 0xffff) {
        return nullptr;
    }
    // Hands the set out once: a second call without a new lookupText returns null.
    const UnicodeSet *set = fCachedSetLookup;
    fCachedSetLookup = nullptr;
    return set;
}

UnicodeString RBBISymbolTable::parseVariableName(const UnicodeString &text, ParsePosition &pos,
                                                 int32_t limit) const {
    int32_t start = pos.getIndex();
    int32_t i = start;
    // For "$ab-c" with the index at 1, the loop stops at '-', returns "ab" and moves the index to
    // 3. Without a name the index stays put.
    while (i < limit) {
        UChar c = text.charAt(i);
        if ((i == start && !u_isIDStart(c)) || !u_isIDPart(c)) {
            break;
        }
        ++i;
    }
    if (i == start) {
        return UnicodeString();
    }
    pos.setIndex(i);
    return UnicodeString(text, start, i - start);
}

RBBIRuleNode *RBBISymbolTable::findVariableNode(const UnicodeString &name) const {
    return static_cast<RBBIRuleNode *>(fVariables.get(name));
}

void RBBISymbolTable::defineVariable(const UnicodeString &name, RBBIRuleNode *node,
                                     UErrorCode &status) {
    // A redefinition deletes the new node; the first definition stays in the table.
    if (U_SUCCESS(status) && fVariables.get(name) != nullptr) {
        status = U_BRK_VARIABLE_REDFINITION;
    }
    if (U_FAILURE(status)) {
        deleteVariable(node);
        return;
    }
    // On failure the table deletes the node itself.
    fVariables.put(name, node, status);
}

U_NAMESPACE_END
