// RuleCharacterIterator: reads the code points of a pattern for the set
// parser (and the rule parsers), expanding $variables through a SymbolTable,
// decoding backslash escapes and skipping rule white space on request.
// Internal to the library.
#ifndef ZYL_SETS_RULE_CHAR_ITERATOR_H
#define ZYL_SETS_RULE_CHAR_ITERATOR_H

#include "zyl/parse_position.h"
#include "zyl/symbol_table.h"
#include "zyl/unicode_string.h"

U_NAMESPACE_BEGIN

class RuleCharacterIterator : public UMemory {
public:
    // Options of next().
    enum {
        PARSE_VARIABLES = 1,  // "$name" is replaced by the variable's text
        PARSE_ESCAPES = 2,    // backslash escapes are decoded
        SKIP_WHITESPACE = 4   // rule white space is skipped
    };
    static const UChar32 DONE = -1;

    // A saved position: the active variable text, the position in it, and the
    // position in the pattern.
    struct Pos {
        const UnicodeString *buf;
        int32_t bufPos;
        int32_t pos;
    };

    RuleCharacterIterator(const UnicodeString &text, const SymbolTable *sym, ParsePosition &pos);

    // No active variable and the pattern read to its end.
    UBool atEnd() const;
    // The next code point (DONE at the end or on a failure); isEscaped tells
    // whether it came from an escape.
    UChar32 next(int32_t options, UBool &isEscaped, UErrorCode &ec);
    // A variable's text is being read.
    inline UBool inVariable() const { return (UBool)(buf != nullptr); }

    void getPos(Pos &p) const;
    void setPos(const Pos &p);
    // Skips rule white space when options has SKIP_WHITESPACE.
    void skipIgnored(int32_t options);
    // A read-only alias of the rest of the active variable text or of the pattern
    // (at most maxLookAhead units when that is >= 0).
    UnicodeString &lookahead(UnicodeString &result, int32_t maxLookAhead = -1) const;
    // Moves ahead by count units (within the variable text or the pattern).
    void jumpahead(int32_t count);
    // The position in the pattern (past any variable reference being read).
    inline int32_t patternIndex() const { return pos.getIndex(); }

private:
    UChar32 current() const;
    void advance(int32_t count);

    const UnicodeString &text;
    ParsePosition &pos;
    const SymbolTable *sym;
    const UnicodeString *buf;  // the active variable text, or null
    int32_t bufPos;
};

U_NAMESPACE_END

#endif
