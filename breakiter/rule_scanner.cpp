// RBBIRuleScanner: the state machine that reads break rule source text, and
// the actions that build the parse trees.
#include "breakiter/rule_scanner.h"

#include "breakiter/rule_builder.h"
#include "breakiter/rule_symbol_table.h"
#include "foundation/vector.h"
#include "sets/rule_utility.h"
#include "zyl/char_properties.h"

// Reads break rule source with a table-driven state machine and builds parse trees from it. parse
// finds the table row that fits the current character and runs its action through doParseAction;
// return states live on one stack, operators and operands on another. nextChar resolves quotes,
// comments and escapes beforehand, so the table sees only plain or escaped characters. fixOpStack
// turns the node stack into trees by precedence, and findSetFor gives equal set texts one shared
// leaf. Finished rules are joined into the builder's trees, and definitions go to the symbol
// table.
U_NAMESPACE_BEGIN

namespace {

// Character classes of the rows: a character up to 126 matches itself
// (unescaped); 128..132 are the sets of fRuleSets[class - 128].
enum : uint8_t {
    kDigit = 128,      // [0-9]
    kName = 129,       // [_\p{L}\p{N}]
    kNameStart = 130,  // [_\p{L}]
    kRuleChar = 131,   // literal characters of rules: not ASCII, not space
    kSpace = 132,      // rule white space
    kEnd = 252,
    kEscaped = 254,
    kDefault = 255
};

enum Action : uint8_t {
    aNone,
    aExprStart,
    aReverseRule,
    aOptionStart,
    aOptionEnd,
    aLiteralChar,
    aDot,
    aScanSet,
    aLeftParen,
    aRightParen,
    aVarRef,
    aVarNameEnd,
    aCheckVarDef,
    aStar,
    aPlus,
    aQuestion,
    aConcat,
    aAlternation,
    aLookahead,
    aTagStart,
    aTagDigit,
    aTagEnd,
    aAssignStart,
    aAssignEnd,
    aEndOfRule,
    aSyntaxError,
    aAssignError,
    aMalformedTag,
    aExit
};

// Lies outside the 96 row numbers, so it cannot be mistaken for a state.
constexpr uint8_t kPop = 255;

// One transition. parse runs the action first, while the matching character is still current, then
// pushes, then reads, then moves to next. A push of 0 can mean none because row 0 is not a state
// that is returned to.
struct Row {
    uint8_t charClass;
    Action action;
    uint8_t next;  // kPop: pop the state stack
    uint8_t push;  // 0: none
    bool read;
};

// The states of the scanner: a state is the number of its first row, and
// its rows run up to the next state's first row. Each state ends with a
// default row.
const Row kRows[] = {
    {kDefault, aExit, 0, 0, false},  // row 0: not used
    // State 1: start of a statement.
    {kEscaped, aExprStart, 21, 8, false},
    {kSpace, aNone, 1, 0, true},
    {'$', aExprStart, 80, 90, false},
    {'!', aNone, 11, 0, true},
    {';', aNone, 1, 0, true},
    {kEnd, aNone, 0, 0, false},
    {kDefault, aExprStart, 21, 8, false},
    // State 8: end of a rule.
    {';', aEndOfRule, 1, 0, true},
    {kSpace, aNone, 8, 0, true},
    {kDefault, aSyntaxError, 95, 0, false},
    // State 11: after '!'.
    {'!', aNone, 13, 0, true},
    {kDefault, aReverseRule, 20, 8, false},
    // State 13: option name start.
    {kNameStart, aOptionStart, 15, 0, true},
    {kDefault, aSyntaxError, 95, 0, false},
    // State 15: option name.
    {kName, aNone, 15, 0, true},
    {kDefault, aOptionEnd, 17, 0, false},
    // State 17: after an option.
    {';', aNone, 1, 0, true},
    {kSpace, aNone, 17, 0, true},
    {kDefault, aSyntaxError, 95, 0, false},
    // State 20: reverse rule.
    {kDefault, aExprStart, 21, 8, false},
    // State 21: term.
    {kEscaped, aLiteralChar, 30, 0, true},
    {kSpace, aNone, 21, 0, true},
    {kRuleChar, aLiteralChar, 30, 0, true},
    {'[', aNone, 86, 30, false},
    {'(', aLeftParen, 21, 30, true},
    {'$', aNone, 80, 29, false},
    {'.', aDot, 30, 0, true},
    {kDefault, aSyntaxError, 95, 0, false},
    // State 29: after a variable in a term.
    {kDefault, aCheckVarDef, 30, 0, false},
    // State 30: after a term.
    {kSpace, aNone, 30, 0, true},
    {'*', aStar, 35, 0, true},
    {'+', aPlus, 35, 0, true},
    {'?', aQuestion, 35, 0, true},
    {kDefault, aNone, 35, 0, false},
    // State 35: expression continues.
    {kEscaped, aConcat, 21, 0, false},
    {kSpace, aNone, 35, 0, true},
    {kRuleChar, aConcat, 21, 0, false},
    {'[', aConcat, 21, 0, false},
    {'(', aConcat, 21, 0, false},
    {'$', aConcat, 21, 0, false},
    {'.', aConcat, 21, 0, false},
    {'/', aConcat, 47, 0, false},
    {'{', aConcat, 59, 0, true},
    {'|', aAlternation, 21, 0, true},
    {')', aRightParen, kPop, 0, true},
    {kDefault, aNone, kPop, 0, false},
    // State 47: lookahead.
    {'/', aLookahead, 49, 0, true},
    {kDefault, aNone, 95, 0, false},
    // State 49: expression continues after '/'.
    {kEscaped, aConcat, 21, 0, false},
    {kSpace, aNone, 35, 0, true},
    {kRuleChar, aConcat, 21, 0, false},
    {'[', aConcat, 21, 0, false},
    {'(', aConcat, 21, 0, false},
    {'$', aConcat, 21, 0, false},
    {'.', aConcat, 21, 0, false},
    {'|', aAlternation, 21, 0, true},
    {')', aRightParen, kPop, 0, true},
    {kDefault, aNone, kPop, 0, false},
    // State 59: tag opened.
    {kSpace, aNone, 59, 0, true},
    {kDigit, aTagStart, 62, 0, false},
    {kDefault, aMalformedTag, 95, 0, false},
    // State 62: tag value.
    {kSpace, aNone, 66, 0, true},
    {'}', aNone, 66, 0, false},
    {kDigit, aTagDigit, 62, 0, true},
    {kDefault, aMalformedTag, 95, 0, false},
    // State 66: tag close.
    {kSpace, aNone, 66, 0, true},
    {'}', aTagEnd, 69, 0, true},
    {kDefault, aMalformedTag, 95, 0, false},
    // State 69: expression continues after a tag.
    {kEscaped, aConcat, 21, 0, false},
    {kSpace, aNone, 69, 0, true},
    {kRuleChar, aConcat, 21, 0, false},
    {'[', aConcat, 21, 0, false},
    {'(', aConcat, 21, 0, false},
    {'$', aConcat, 21, 0, false},
    {'.', aConcat, 21, 0, false},
    {'/', aConcat, 47, 0, false},
    {'|', aAlternation, 21, 0, true},
    {')', aRightParen, kPop, 0, true},
    {kDefault, aNone, kPop, 0, false},
    // State 80: variable reference.
    {'$', aVarRef, 82, 0, true},
    {kDefault, aSyntaxError, 95, 0, false},
    // State 82: variable name start.
    {kNameStart, aNone, 84, 0, true},
    {kDefault, aSyntaxError, 95, 0, false},
    // State 84: variable name.
    {kName, aNone, 84, 0, true},
    {kDefault, aVarNameEnd, kPop, 0, false},
    // State 86: set.
    {'[', aScanSet, kPop, 0, true},
    {'p', aScanSet, kPop, 0, true},
    {'P', aScanSet, kPop, 0, true},
    {kDefault, aNone, 95, 0, false},
    // State 90: assignment or rule.
    {kSpace, aNone, 90, 0, true},
    {'=', aAssignStart, 21, 93, true},
    {kDefault, aNone, 29, 8, false},
    // State 93: end of an assignment.
    {';', aAssignEnd, 1, 0, true},
    {kDefault, aAssignError, 95, 0, false},
    // State 95: stop.
    {kDefault, aExit, 95, 0, true},
};
// Row order within a state matters, since the first match wins. Tabs and line ends belong to both
// kSpace and kRuleChar, so kSpace has to come first to have them skipped. The rule "a;" runs 1
// (expression start, push 8), 21 (literal), 30, 35 (pop), 8 (end of rule), 1.
constexpr int32_t kRowCount = (int32_t)(sizeof(kRows) / sizeof(kRows[0]));
// States are row numbers written by hand in the next and push columns. Adding or removing a row
// shifts each later state, so those numbers have to be corrected together with this count.
static_assert(kRowCount == 96, "scanner rows");

constexpr UChar32 kCR = 0x0d, kLF = 0x0a, kNEL = 0x85, kLS = 0x2028;

bool isLineEnd(UChar32 c) {
    return c == kCR || c == kLF || c == kNEL || c == kLS;
}

}  // namespace

// Slot 0 of both stacks is a filler: a pointer of 0 means empty, and the first push goes to slot
// 1. The character classes are built before the symbol table, and a failure among them leaves the
// symbol table null.
RBBIRuleScanner::RBBIRuleScanner(RBBIRuleBuilder *builder)
    : fRB(builder), fScanIndex(0), fNextIndex(0), fQuoteMode(false), fLineNum(1), fCharNum(0),
      fLastChar(0), fStackPtr(0), fNodeStackPtr(0), fReverseRule(false), fLookAheadRule(false),
      fSymbolTable(nullptr), fSetTable(builder->fStatus), fRuleNum(0), fOptionStart(0) {
    fC.fChar = 0;
    fC.fEscaped = false;
    fStack[0] = 0;
    fNodeStack[0] = nullptr;
    UErrorCode &status = builder->fStatus;
    if (U_FAILURE(status)) {
        return;
    }
    // The complement applies to the whole difference, so letters and digits, ASCII ones included,
    // end up inside the set. 'a' is therefore a literal of a rule, while '*' and other ASCII
    // punctuation must be quoted or escaped.
    fRuleSets[kRuleChar - 128].applyPattern(
        UnicodeString("[^[\\p{Z}\\u0020-\\u007f]-[\\p{L}]-[\\p{N}]]", -1,
                      UnicodeString::kInvariant),
        status);
    USet *white = uprv_openRuleWhiteSpaceSet(&status);
    if (white != nullptr) {
        // The opened set belongs to the caller, so it is copied into the class table and then
        // freed.
        fRuleSets[kSpace - 128] = *UnicodeSet::fromUSet(white);
        delete UnicodeSet::fromUSet(white);
    }
    fRuleSets[kName - 128].applyPattern(
        UnicodeString("[_\\p{L}\\p{N}]", -1, UnicodeString::kInvariant), status);
    fRuleSets[kNameStart - 128].applyPattern(
        UnicodeString("[_\\p{L}]", -1, UnicodeString::kInvariant), status);
    fRuleSets[kDigit - 128].applyPattern(UnicodeString("[0-9]", -1, UnicodeString::kInvariant),
                                         status);
    // The status was good on entry, so an illegal argument here stems from the fixed patterns
    // above, not from the rule text.
    if (status == U_ILLEGAL_ARGUMENT_ERROR) {
        status = U_BRK_INIT_ERROR;
    }
    if (U_FAILURE(status)) {
        return;
    }
    fSymbolTable = new RBBISymbolTable(this, builder->fRules, status);
    if (fSymbolTable == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
    }
}

// Nodes are still on the stack when parsing stopped on an error. Whatever an action has handed to
// a tree or to the symbol table must already be off the stack, or it would be deleted twice.
RBBIRuleScanner::~RBBIRuleScanner() {
    delete fSymbolTable;
    while (fNodeStackPtr > 0) {
        delete fNodeStack[fNodeStackPtr--];
    }
}

// The first error wins: later calls leave status and position as they are. Callers that hold a
// failure in status and want its position recorded must therefore reset status first, or collect
// the failure in a status of their own.
void RBBIRuleScanner::error(UErrorCode code) {
    UErrorCode &status = fRB->fStatus;
    if (U_FAILURE(status)) {
        return;
    }
    status = code;
    if (fRB->fParseError != nullptr) {
        fRB->fParseError->line = fLineNum;
        fRB->fParseError->offset = fCharNum;
        fRB->fParseError->preContext[0] = 0;
        fRB->fParseError->postContext[0] = 0;
    }
}

UnicodeString RBBIRuleScanner::sourceText(int32_t start, int32_t limit) const {
    return UnicodeString(fRB->fRules, start, limit - start);
}

// ---- Reading ----

UChar32 RBBIRuleScanner::nextCharLL() {
    // Reads one code point with no regard to syntax, but keeps the line and column. Code that
    // skips source text should go through here, or error positions drift.
    const UnicodeString &rules = fRB->fRules;
    if (fNextIndex >= rules.length()) {
        return -1;
    }
    UChar32 ch = rules.char32At(fNextIndex);
    fNextIndex = rules.moveIndex32(fNextIndex, 1);
    if (ch == kCR || ch == kNEL || ch == kLS || (ch == kLF && fLastChar != kCR)) {
        ++fLineNum;
        fCharNum = 0;
        if (fQuoteMode) {
            error(U_BRK_NEW_LINE_IN_QUOTED_STRING);
            fQuoteMode = false;
        }
    } else if (ch != kLF) {
        ++fCharNum;
    }
    fLastChar = ch;
    return ch;
}

// Afterwards the current character covers fScanIndex up to fNextIndex in the source, with its
// escape sequence included. The actions take their text positions from these two indexes.
void RBBIRuleScanner::nextChar(RuleChar &c) {
    fScanIndex = fNextIndex;
    c.fChar = nextCharLL();
    c.fEscaped = false;
    if (c.fChar == -1) {
        return;  // the end, also inside quotes (an unclosed quote is then a syntax error)
    }
    if (c.fChar == '\'') {
        // This test precedes the toggle, so a doubled quote also works inside a quoted string:
        // 'it''s' reads as a group of i, t, a quote character and s.
        if (fRB->fRules.char32At(fNextIndex) == '\'') {
            // '' is one quote character.
            c.fChar = nextCharLL();
            c.fEscaped = true;
            return;
        }
        // A quoted string reads as a parenthesized group of escaped characters.
        fQuoteMode = !fQuoteMode;
        c.fChar = fQuoteMode ? '(' : ')';
        return;
    }
    // Has to come before the tests for '#' and backslash, which are ordinary characters inside
    // quotes.
    if (fQuoteMode) {
        c.fEscaped = true;
        return;
    }
    if (c.fChar == '#') {
        // A comment: its line end becomes the current character.
        do {
            c.fChar = nextCharLL();
        } while (c.fChar != -1 && !isLineEnd(c.fChar));
    }
    if (c.fChar == '\\') {
        c.fEscaped = true;
        int32_t startX = fNextIndex;
        c.fChar = fRB->fRules.unescapeAt(fNextIndex);
        if (fNextIndex == startX || c.fChar < 0) {
            error(U_BRK_HEX_DIGITS_EXPECTED);
            // Not the end of the source: the machine stops on the error.
            c.fChar = 0xfffd;
            if (fNextIndex == startX) {
                return;
            }
        }
        fCharNum += fNextIndex - startX;
    }
}

UBool RBBIRuleScanner::matchesClass(uint8_t charClass) const {
    // An escaped character fits neither a syntax character nor a set class, only kEscaped and
    // kDefault. That is what makes \* a literal instead of an operator.
    if (charClass <= 126) {
        return !fC.fEscaped && fC.fChar == (UChar32)charClass;
    }
    switch (charClass) {
    case kDefault: return true;
    case kEscaped: return fC.fEscaped;
    case kEnd: return fC.fChar == -1;
    case kDigit:
    case kName:
    case kNameStart:
    case kRuleChar:
    case kSpace:
        // The end of the source is -1, not a code point, so it is kept away from the set lookup.
        return !fC.fEscaped && fC.fChar != -1 && fRuleSets[charClass - 128].contains(fC.fChar);
    default: return false;
    }
}

// Ends normally when state 1 meets the end of the source and moves to state 0. An action that
// returns false also ends the loop, with any error already in status.
void RBBIRuleScanner::parse() {
    UErrorCode &status = fRB->fStatus;
    if (U_FAILURE(status)) {
        return;
    }
    int32_t state = 1;
    nextChar(fC);
    while (U_SUCCESS(status) && state != 0) {
        // The search starts at the state's first row and needs no end mark, since the default row
        // that closes each state accepts everything.
        int32_t r = state;
        while (r < kRowCount - 1 && !matchesClass(kRows[r].charClass)) {
            ++r;
        }
        const Row &row = kRows[r];
        if (!doParseAction(row.action)) {
            break;
        }
        if (row.push != 0) {
            // Nested parentheses use one entry per level, so very deep nesting ends in this error
            // instead of overrunning the array.
            if (fStackPtr + 1 >= kStackSize) {
                error(U_BRK_INTERNAL_ERROR);
                break;
            }
            // The pushed state is where the machine resumes after a nested part. '(' pushes 30, so
            // after the matching ')' the whole group can take a '*', '+' or '?' like any other
            // term.
            fStack[++fStackPtr] = row.push;
        }
        if (row.read) {
            nextChar(fC);
        }
        if (row.next != kPop) {
            state = row.next;
        } else {
            if (fStackPtr <= 0) {
                error(U_BRK_INTERNAL_ERROR);
                break;
            }
            state = fStack[fStackPtr--];
        }
    }
    if (U_FAILURE(status)) {
        return;
    }
    // Without reverse rules, the reverse tree is '.*': back to the start.
    RBBIRuleNode *&reverse = fRB->fTrees[RBBIRuleBuilder::kReverse];
    if (reverse == nullptr) {
        RBBIRuleNode *operand = new RBBIRuleNode(RBBIRuleNode::kSetRef, status);
        RBBIRuleNode *star = new RBBIRuleNode(RBBIRuleNode::kStar, status);
        if (operand == nullptr || star == nullptr || U_FAILURE(status)) {
            delete operand;
            delete star;
            error(U_MEMORY_ALLOCATION_ERROR);
            return;
        }
        // Uses the same key as the '.' action, so this operand shares its leaf with any '.' in the
        // rules.
        findSetFor(UnicodeString("any", -1, UnicodeString::kInvariant), operand, nullptr);
        star->fLeftChild = operand;
        operand->fParent = star;
        reverse = star;
        fRB->fDefaultReverseRule = true;
    }
}

// ---- The node stack ----

RBBIRuleNode *RBBIRuleScanner::pushNewNode(RBBIRuleNode::Kind kind) {
    UErrorCode &status = fRB->fStatus;
    if (U_FAILURE(status)) {
        return nullptr;
    }
    if (fNodeStackPtr + 1 >= kStackSize) {
        error(U_BRK_INTERNAL_ERROR);
        return nullptr;
    }
    RBBIRuleNode *node = new RBBIRuleNode(kind, status);
    if (node == nullptr || U_FAILURE(status)) {
        delete node;
        // error ignores calls made while status holds a failure, so status is cleared to let the
        // source position be recorded.
        status = U_ZERO_ERROR;
        error(U_MEMORY_ALLOCATION_ERROR);
        return nullptr;
    }
    fNodeStack[++fNodeStackPtr] = node;
    return node;
}

// The node leaves the stack, so the caller owns it and must attach it somewhere or delete it.
RBBIRuleNode *RBBIRuleScanner::popOperand() {
    if (fNodeStackPtr < 1) {
        error(U_BRK_INTERNAL_ERROR);
        return nullptr;
    }
    return fNodeStack[fNodeStackPtr--];
}

// Binds pending operators of at least this precedence to their right
// operands. Precedence 2 (a closing parenthesis) and 1 (the end of an
// expression) then remove the matching opening node.
void RBBIRuleScanner::fixOpStack(int32_t precedence) {
    // Take "a b | c", with S as the opening node. At '|' the stack is S, concat(a), b; the
    // concatenation takes b as its right child. At the end it is S, alt(concat), c; the
    // alternation takes c, then the tree moves into S's slot and S is deleted.
    RBBIRuleNode *n;
    for (;;) {
        if (fNodeStackPtr < 2) {
            error(U_BRK_INTERNAL_ERROR);
            return;
        }
        n = fNodeStack[fNodeStackPtr - 1];
        // Below the top operand there must be an operator or an opening node; precedence 0 means
        // two operands are adjacent with nothing to join them.
        if (n->fPrecedence == 0) {
            error(U_BRK_INTERNAL_ERROR);
            return;
        }
        // Opening nodes stop the loop at any precedence, so an operator inside parentheses never
        // reaches operands outside them.
        if (n->fPrecedence < precedence || n->fPrecedence <= 2) {
            break;
        }
        n->fRightChild = fNodeStack[fNodeStackPtr];
        fNodeStack[fNodeStackPtr]->fParent = n;
        --fNodeStackPtr;
    }
    if (precedence <= 2) {
        // In "(a;" the end of the rule asks for 1 and finds the parenthesis with 2; in "a);" the
        // parenthesis asks for 2 and finds the expression start with 1. Both report mismatched
        // parentheses.
        if (n->fPrecedence != precedence) {
            error(U_BRK_MISMATCHED_PAREN);
        }
        fNodeStack[fNodeStackPtr - 1] = fNodeStack[fNodeStackPtr];
        --fNodeStackPtr;
        delete n;
    }
}

// ---- Sets ----

void RBBIRuleScanner::findSetFor(const UnicodeString &text, RBBIRuleNode *ref,
                                 UnicodeSet *setToAdopt) {
    // setToAdopt belongs to this function from here on: it is deleted when the text is already
    // known or a step fails, and otherwise goes to the new leaf. The key is the text, not the
    // contents, so [ab] and [ba] get separate leaves.
    UErrorCode &status = fRB->fStatus;
    RBBIRuleNode *leaf = static_cast<RBBIRuleNode *>(fSetTable.get(text));
    if (leaf != nullptr) {
        delete setToAdopt;
        ref->fLeftChild = leaf;
        return;
    }
    // Without a set, the text is either "any" or a single literal character, whose code point
    // becomes a one-element set.
    if (setToAdopt == nullptr) {
        if (text == UnicodeString("any", -1, UnicodeString::kInvariant)) {
            setToAdopt = new UnicodeSet(0, 0x10ffff);
        } else {
            UChar32 c = text.char32At(0);
            setToAdopt = new UnicodeSet(c, c);
        }
        if (setToAdopt == nullptr) {
            error(U_MEMORY_ALLOCATION_ERROR);
            return;
        }
    }
    leaf = new RBBIRuleNode(RBBIRuleNode::kSetLeaf, status);
    if (leaf == nullptr || U_FAILURE(status)) {
        delete leaf;
        delete setToAdopt;
        status = U_ZERO_ERROR;
        error(U_MEMORY_ALLOCATION_ERROR);
        return;
    }
    leaf->fInputSet = setToAdopt;
    // Names only the first reference; later references to the same text leave it unchanged.
    leaf->fParent = ref;
    leaf->fText = text;
    ref->fLeftChild = leaf;
    fRB->fSetLeaves->addElement(leaf, status);
    if (U_FAILURE(status)) {
        // The leaf is deleted here, together with its set, so the reference must not keep pointing
        // at it.
        ref->fLeftChild = nullptr;
        delete leaf;
        return;
    }
    fSetTable.put(text, leaf, status);
}

void RBBIRuleScanner::scanSet() {
    UErrorCode &status = fRB->fStatus;
    if (U_FAILURE(status)) {
        return;
    }
    int32_t startPos = fScanIndex;
    ParsePosition pos(startPos);
    // A separate status keeps the builder's status good, so that error can still record the
    // position of a failure in the set.
    UErrorCode setStatus = U_ZERO_ERROR;
    UnicodeSet *set = new UnicodeSet(fRB->fRules, pos, USET_IGNORE_WHITE, fSymbolTable, setStatus);
    if (set == nullptr) {
        error(U_MEMORY_ALLOCATION_ERROR);
        return;
    }
    if (U_FAILURE(setStatus)) {
        delete set;
        error(setStatus);
        return;
    }
    // A set matches its code points and, as the pseudo-characters of the
    // start and the end of the text, the strings "bof" and "eof"; other
    // strings match nothing, so a set with nothing else is empty.
    UBool empty = set->getRangeCount() == 0 &&
                  !set->contains(UnicodeString("eof", -1, UnicodeString::kInvariant)) &&
                  !set->contains(UnicodeString("bof", -1, UnicodeString::kInvariant));
    if (empty) {
        delete set;
        error(U_BRK_RULE_EMPTY_SET);
        return;
    }
    int32_t limit = pos.getIndex();
    // The set parser read the rules on its own index. Catching up through nextCharLL, instead of
    // assigning fNextIndex, keeps the line count right for sets that span several lines.
    while (fNextIndex < limit && nextCharLL() != -1) {
    }
    RBBIRuleNode *ref = pushNewNode(RBBIRuleNode::kSetRef);
    if (ref == nullptr) {
        delete set;
        return;
    }
    ref->fFirstPos = startPos;
    ref->fLastPos = fNextIndex;
    ref->fText = sourceText(startPos, fNextIndex);
    findSetFor(ref->fText, ref, set);
}

// ---- Actions ----

// Returns false to stop the machine.
UBool RBBIRuleScanner::doParseAction(int32_t action) {
    // Cases that call error and then break also stop the machine, because the last line returns
    // whether status is still good.
    UErrorCode &status = fRB->fStatus;
    if (U_FAILURE(status)) {
        return false;
    }
    RBBIRuleNode *n = nullptr;
    switch (action) {
    case aNone: break;
    case aExprStart:
        pushNewNode(RBBIRuleNode::kExprStart);
        // An assignment uses up a number too, since the machine cannot yet tell it from a rule
        // that begins with a variable. For "$a=x; b;" the rule b has number 2: the numbers are
        // distinct but can have gaps.
        ++fRuleNum;
        break;
    case aReverseRule: fReverseRule = true; break;
    case aOptionStart: fOptionStart = fScanIndex; break;
    case aOptionEnd: {
        // The current character is the first one after the name, so its start is the limit of the
        // option text.
        UnicodeString option = sourceText(fOptionStart, fScanIndex);
        auto is = [&option](const char *name) {
            return option == UnicodeString(name, -1, UnicodeString::kInvariant);
        };
        if (is("chain")) {
            fRB->fChainRules = true;
        } else if (is("LBCMNoChain")) {
            fRB->fLBCMNoChain = true;
        } else if (is("forward")) {
            // A direction option stays in force for all following rules until another one replaces
            // it, whereas a single '!' sends just one rule to the reverse tree.
            fRB->fDefaultTree = &fRB->fTrees[RBBIRuleBuilder::kForward];
        } else if (is("reverse")) {
            fRB->fDefaultTree = &fRB->fTrees[RBBIRuleBuilder::kReverse];
        } else if (is("safe_forward")) {
            fRB->fDefaultTree = &fRB->fTrees[RBBIRuleBuilder::kSafeForward];
        } else if (is("safe_reverse")) {
            fRB->fDefaultTree = &fRB->fTrees[RBBIRuleBuilder::kSafeReverse];
        } else if (is("lookAheadHardBreak")) {
            fRB->fLookAheadHardBreak = true;
        } else {
            error(U_BRK_UNRECOGNIZED_OPTION);
        }
        break;
    }
    case aLiteralChar:
    case aDot:
        n = pushNewNode(RBBIRuleNode::kSetRef);
        if (n != nullptr) {
            findSetFor(action == aDot ? UnicodeString("any", -1, UnicodeString::kInvariant)
                                      : UnicodeString(fC.fChar),
                       n, nullptr);
            n->fFirstPos = fScanIndex;
            n->fLastPos = fNextIndex;
            n->fText = sourceText(n->fFirstPos, n->fLastPos);
        }
        break;
    case aScanSet: scanSet(); break;
    case aLeftParen: pushNewNode(RBBIRuleNode::kLeftParen); break;
    case aRightParen: fixOpStack(2); break;
    case aVarRef:
        n = pushNewNode(RBBIRuleNode::kVarRef);
        if (n != nullptr) {
            n->fFirstPos = fScanIndex;
        }
        break;
    case aVarNameEnd:
        n = fNodeStackPtr > 0 ? fNodeStack[fNodeStackPtr] : nullptr;
        if (n == nullptr || n->fKind != RBBIRuleNode::kVarRef) {
            error(U_BRK_INTERNAL_ERROR);
            break;
        }
        n->fLastPos = fScanIndex;
        // fFirstPos is at the '$', so one is added to leave it out of the name.
        n->fText = sourceText(n->fFirstPos + 1, n->fLastPos);
        // Null for a name not defined yet.
        n->fLeftChild = fSymbolTable->findVariableNode(n->fText);
        break;
    case aCheckVarDef:
        n = fNodeStackPtr > 0 ? fNodeStack[fNodeStackPtr] : nullptr;
        if (n == nullptr || n->fLeftChild == nullptr) {
            error(U_BRK_UNDEFINED_VARIABLE);
            return false;
        }
        break;
    case aStar:
    case aPlus:
    case aQuestion: {
        // The top of the stack is just the last term, so in "ab*" the star takes b alone. The new
        // node has precedence 0 and serves as a finished operand itself.
        RBBIRuleNode *operand = popOperand();
        if (operand == nullptr) {
            break;
        }
        n = pushNewNode(action == aStar   ? RBBIRuleNode::kStar
                        : action == aPlus ? RBBIRuleNode::kPlus
                                          : RBBIRuleNode::kQuestion);
        if (n == nullptr) {
            delete operand;
            break;
        }
        n->fLeftChild = operand;
        operand->fParent = n;
        break;
    }
    case aConcat:
    case aAlternation: {
        // Precedence 4 binds pending concatenations but leaves a pending '|' open. Concatenations
        // thus nest to the left, while a|b|c becomes a|(b|c), and in "a|b c" the concatenation
        // ends up below the alternation.
        fixOpStack(4);
        RBBIRuleNode *operand = U_SUCCESS(status) ? popOperand() : nullptr;
        if (operand == nullptr) {
            break;
        }
        n = pushNewNode(action == aConcat ? RBBIRuleNode::kConcat : RBBIRuleNode::kAlternation);
        if (n == nullptr) {
            delete operand;
            break;
        }
        n->fLeftChild = operand;
        operand->fParent = n;
        break;
    }
    case aLookahead:
        n = pushNewNode(RBBIRuleNode::kLookahead);
        if (n != nullptr) {
            // The end node that aEndOfRule adds carries the same number, which ties the '/' to its
            // rule. The '/' itself is an operand: the table joins it with concatenations, so a/b
            // becomes ((a /) b).
            n->fValue = fRuleNum;
            n->fFirstPos = fScanIndex;
            n->fLastPos = fNextIndex;
            n->fText = sourceText(n->fFirstPos, n->fLastPos);
            fLookAheadRule = true;
        }
        break;
    case aTagStart:
        n = pushNewNode(RBBIRuleNode::kTag);
        if (n != nullptr) {
            // The first digit is not consumed by this action. It comes round again in aTagDigit,
            // so the value has to begin at 0.
            n->fValue = 0;
            n->fFirstPos = fScanIndex;
            n->fLastPos = fNextIndex;
        }
        break;
    case aTagDigit:
        n = fNodeStack[fNodeStackPtr];
        // A value must fit the status table's 32-bit words.
        if (n->fValue > (INT32_MAX - 9) / 10) {
            error(U_BRK_MALFORMED_RULE_TAG);
            return false;
        }
        n->fValue = n->fValue * 10 + u_charDigitValue(fC.fChar);
        break;
    case aTagEnd:
        n = fNodeStack[fNodeStackPtr];
        n->fLastPos = fNextIndex;
        n->fText = sourceText(n->fFirstPos, n->fLastPos);
        break;
    case aAssignStart:
        if (fNodeStackPtr < 2) {
            error(U_BRK_INTERNAL_ERROR);
            break;
        }
        // The stack holds the statement's opening node and the variable. The opening node is no
        // longer needed for a rule, so it carries the position after '=' until aAssignEnd. A
        // second opening node then starts the definition's own expression.
        fNodeStack[fNodeStackPtr - 1]->fFirstPos = fNextIndex;
        pushNewNode(RBBIRuleNode::kExprStart);
        break;
    case aAssignEnd: {
        // Removes the inner opening node and leaves three entries: the outer opening node, the
        // variable and the finished expression.
        fixOpStack(1);
        if (U_FAILURE(status) || fNodeStackPtr < 3) {
            error(U_BRK_INTERNAL_ERROR);
            break;
        }
        RBBIRuleNode *start = fNodeStack[fNodeStackPtr - 2];
        RBBIRuleNode *varRef = fNodeStack[fNodeStackPtr - 1];
        RBBIRuleNode *expr = fNodeStack[fNodeStackPtr];
        expr->fFirstPos = start->fFirstPos;
        expr->fLastPos = fScanIndex;
        expr->fText = sourceText(expr->fFirstPos, expr->fLastPos);
        varRef->fLeftChild = expr;
        expr->fParent = varRef;
        // All three leave the stack before any is deleted or handed over, so neither an error nor
        // the destructor can free them again.
        fNodeStackPtr -= 3;
        delete start;
        // The table takes the definition, also when it fails.
        UErrorCode defineStatus = U_ZERO_ERROR;
        fSymbolTable->defineVariable(varRef->fText, varRef, defineStatus);
        if (U_FAILURE(defineStatus)) {
            error(defineStatus);
        }
        break;
    }
    case aEndOfRule: {
        fixOpStack(1);
        if (U_FAILURE(status)) {
            return false;
        }
        // Still on the stack while the lookahead nodes are allocated, so on failure there the
        // destructor frees the rule.
        RBBIRuleNode *rule = fNodeStack[fNodeStackPtr];
        if (fLookAheadRule) {
            RBBIRuleNode *end = new RBBIRuleNode(RBBIRuleNode::kRuleEnd, status);
            RBBIRuleNode *cat = new RBBIRuleNode(RBBIRuleNode::kConcat, status);
            if (end == nullptr || cat == nullptr || U_FAILURE(status)) {
                delete end;
                delete cat;
                status = U_ZERO_ERROR;
                error(U_MEMORY_ALLOCATION_ERROR);
                return false;
            }
            end->fValue = fRuleNum;
            end->fLookAheadEnd = true;
            cat->fLeftChild = rule;
            cat->fRightChild = end;
            rule->fParent = cat;
            end->fParent = cat;
            rule = cat;
        }
        // From here the rule belongs to this action and then to its tree, which is why the failure
        // path below deletes it.
        --fNodeStackPtr;
        RBBIRuleNode **dest =
            fReverseRule ? &fRB->fTrees[RBBIRuleBuilder::kReverse] : fRB->fDefaultTree;
        if (*dest == nullptr) {
            *dest = rule;
        } else {
            RBBIRuleNode *alt = new RBBIRuleNode(RBBIRuleNode::kAlternation, status);
            if (alt == nullptr || U_FAILURE(status)) {
                delete alt;
                delete rule;
                status = U_ZERO_ERROR;
                error(U_MEMORY_ALLOCATION_ERROR);
                return false;
            }
            // Each rule is added above the previous ones, so a; b; c; gives ((a|b)|c).
            alt->fLeftChild = *dest;
            alt->fRightChild = rule;
            (*dest)->fParent = alt;
            rule->fParent = alt;
            *dest = alt;
        }
        // Both flags describe a single rule, so the next one starts as a forward candidate without
        // lookahead.
        fReverseRule = false;
        fLookAheadRule = false;
        while (fNodeStackPtr > 0) {
            delete fNodeStack[fNodeStackPtr--];
        }
        break;
    }
    case aSyntaxError: error(U_BRK_RULE_SYNTAX); return false;
    case aAssignError: error(U_BRK_ASSIGN_ERROR); return false;
    case aMalformedTag: error(U_BRK_MALFORMED_RULE_TAG); return false;
    case aExit: return false;
    default: error(U_BRK_INTERNAL_ERROR); return false;
    }
    return U_SUCCESS(status);
}

U_NAMESPACE_END
