// UnicodeSet patterns: parsing "[a-z{ch}[:Lu:]&[^\p{Greek}]]" in one pass over a
// RuleCharacterIterator, the pattern kept from parsing, and pattern output.
#include <string.h>

#include "foundation/memory.h"
#include "sets/rule_char_iterator.h"
#include "sets/rule_utility.h"
#include "zyl/unicode_set.h"
#include "zyl/utf16.h"

// Parses set patterns into a UnicodeSet and turns sets back into patterns. The applyPattern
// overloads lead to applyPatternFrom, a recursive descent over a RuleCharacterIterator that reads
// one set, parses nested sets into a scratch set and hands property items to applyPropertyPattern.
// Along the way it rebuilds a normalized text of the pattern. setPattern stores that text after
// the parse, because the edits made while parsing release a stored pattern. For output,
// appendPattern uses the stored text if there is one, and otherwise generatePattern derives a
// pattern from the ranges and strings.
U_NAMESPACE_BEGIN

namespace {

const UChar kSetOpen = 0x5b;       // '['
const UChar kSetClose = 0x5d;      // ']'
const UChar kHyphen = 0x2d;        // '-'
const UChar kComplement = 0x5e;    // '^'
const UChar kIntersection = 0x26;  // '&'
const UChar kBackslash = 0x5c;
const UChar kOpenBrace = 0x7b;
const UChar kCloseBrace = 0x7d;
const UChar kColon = 0x3a;
const UChar kDollar = 0x24;

// Deeper nesting is refused rather than risking the stack.
const int32_t kMaxNesting = 100;

inline bool isHex(UChar c) {
    return (c >= 0x30 && c <= 0x39) || (c >= 0x41 && c <= 0x46) || (c >= 0x61 && c <= 0x66);
}

// Expects a digit that isHex accepts. The comparisons rely on digits sorting before upper-case
// letters and those before lower-case ones.
inline int32_t hexValue(UChar c) {
    return c <= 0x39 ? c - 0x30 : (c <= 0x46 ? c - 0x41 + 10 : c - 0x61 + 10);
}

// TRUE when buf ends with an (unescaped) \uXXXX escape of a lead surrogate.
// A trail surrogate written right after it would be read back as one pair.
bool endsWithLeadEscape(const UnicodeString &buf) {
    int32_t n = buf.length();
    if (n < 6 || buf.charAt(n - 6) != kBackslash || buf.charAt(n - 5) != 0x75) {
        return false;
    }
    int32_t v = 0;
    for (int32_t i = n - 4; i < n; ++i) {
        if (!isHex(buf.charAt(i))) {
            return false;
        }
        v = (v << 4) | hexValue(buf.charAt(i));
    }
    // An odd run of backslashes before the escape means that its own backslash is escaped: the
    // text is then a literal backslash followed by plain letters and digits.
    int32_t backslashes = 0;
    for (int32_t i = n - 7; i >= 0 && buf.charAt(i) == kBackslash; --i) {
        ++backslashes;
    }
    return (backslashes & 1) == 0 && U16_IS_LEAD(v);
}

// Owns a scratch set made on first use.
struct ScratchSet {
    UnicodeSet *set = nullptr;
    ~ScratchSet() { delete set; }
    // One set serves the nested items of a level in turn, so a result must be combined before the
    // next item is parsed.
    UnicodeSet *get() {
        if (set == nullptr) {
            set = new UnicodeSet();
        }
        return set;
    }
};

}  // namespace

// --- construction from patterns ---------------------------------------------------

UnicodeSet::UnicodeSet(const UnicodeString &pattern, UErrorCode &status) : UnicodeSet() {
    // The delegated constructor may have run out of memory. An error already in status is kept.
    if (isBogus()) {
        if (U_SUCCESS(status)) {
            status = U_MEMORY_ALLOCATION_ERROR;
        }
        return;
    }
    applyPattern(pattern, USET_IGNORE_WHITE, nullptr, status);
}

UnicodeSet::UnicodeSet(const UnicodeString &pattern, uint32_t options, const SymbolTable *symbols,
                       UErrorCode &status)
    : UnicodeSet() {
    if (isBogus()) {
        if (U_SUCCESS(status)) {
            status = U_MEMORY_ALLOCATION_ERROR;
        }
        return;
    }
    applyPattern(pattern, options, symbols, status);
}

UnicodeSet::UnicodeSet(const UnicodeString &pattern, ParsePosition &pos, uint32_t options,
                       const SymbolTable *symbols, UErrorCode &status)
    : UnicodeSet() {
    if (isBogus()) {
        if (U_SUCCESS(status)) {
            status = U_MEMORY_ALLOCATION_ERROR;
        }
        return;
    }
    applyPattern(pattern, pos, options, symbols, status);
}

// --- applyPattern ----------------------------------------------------------------

UnicodeSet &UnicodeSet::applyPattern(const UnicodeString &pattern, UErrorCode &status) {
    return applyPattern(pattern, USET_IGNORE_WHITE, nullptr, status);
}

UnicodeSet &UnicodeSet::applyPattern(const UnicodeString &pattern, uint32_t options,
                                     const SymbolTable *symbols, UErrorCode &status) {
    if (U_FAILURE(status) || isFrozen()) {
        return *this;
    }
    ParsePosition pos(0);
    applyPattern(pattern, pos, options, symbols, status);
    if (U_FAILURE(status)) {
        return *this;
    }
    int32_t i = pos.getIndex();
    if ((options & USET_IGNORE_WHITE) != 0) {
        ZYL_Utility::skipWhitespace(pattern, i, true);
    }
    if (i != pattern.length()) {
        status = U_ILLEGAL_ARGUMENT_ERROR;  // text after the set; the set keeps what was parsed
    }
    return *this;
}

UnicodeSet &UnicodeSet::applyPattern(const UnicodeString &pattern, ParsePosition &pos,
                                     uint32_t options, const SymbolTable *symbols,
                                     UErrorCode &status) {
    if (U_FAILURE(status) || isFrozen()) {
        return *this;
    }
    if (pattern.isBogus()) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
        return *this;
    }
    UnicodeString rebuiltPat;
    RuleCharacterIterator chars(pattern, symbols, pos);
    // -1 stands for an index that was not set; the current parse position is reported instead.
    int32_t errorIndex = -1;
    applyPatternFrom(chars, symbols, rebuiltPat, options, 0, errorIndex, status);
    if (U_SUCCESS(status) && chars.inVariable()) {
        // The set ended inside a variable's text: "[a $v" with $v = "]b".
        status = U_MALFORMED_SET;
        errorIndex = pos.getIndex();
    }
    if (U_FAILURE(status)) {
        releasePattern();
        pos.setErrorIndex(errorIndex >= 0 ? errorIndex : pos.getIndex());
        return *this;
    }
    setPattern(rebuiltPat);
    return *this;
}

// --- the parser ---------------------------------------------------------------------

// One set from the iterator, per the grammar: literals, ranges, {strings}, nested sets,
// property sets and placeholders, combined by union, '&' and '-'. The set is built as
// its items are read, and the pattern rebuilt beside it. On a failure errorIndex is the
// pattern index of the item that failed.
class UnicodeSetPatternParser {
public:
    UnicodeSetPatternParser(UnicodeSet &set, RuleCharacterIterator &chars,
                            const SymbolTable *symbols, uint32_t options, int32_t depth,
                            int32_t &errorIndex, UErrorCode &ec)
        : set(set), chars(chars), symbols(symbols), options(options), depth(depth),
          iterOptions(
              RuleCharacterIterator::PARSE_VARIABLES | RuleCharacterIterator::PARSE_ESCAPES |
              ((options & USET_IGNORE_WHITE) != 0 ? RuleCharacterIterator::SKIP_WHITESPACE : 0)),
          errorIndex(errorIndex), ec(ec) {}

    // Parses the set (which is empty) and appends its pattern to rebuiltPat.
    void parse(UnicodeString &rebuiltPat);

private:
    // Where the parse stands with respect to the set's brackets.
    enum class Mode { kBeforeOpen, kInside, kAfterClose };
    // The item before the current one: nothing to combine with, a character that may
    // still start a range, or a set that an operator may follow.
    enum class LastItem { kNone, kChar, kSet };
    enum class ItemKind { kChar, kNested, kProperty, kPlaceholder };
    // What comes after a step: the item read goes on to be added (kItem), the next item
    // (kNext), no more items (kEnd), or the failure.
    enum class Step { kItem, kNext, kEnd, kFailed };

    struct Item {
        ItemKind kind = ItemKind::kChar;
        UChar32 c = 0;
        UBool literal = false;  // escaped (or a hyphen first in the set): never syntax
        const UnicodeSet *placeholder = nullptr;
        int32_t start = 0;  // its pattern index, for errors
    };

    Step parseItem();
    Step readItem(Item &item);
    Step openSet(Item &item);
    Step addSetItem(Item &item);
    Step syntaxCharacter(Item &item);
    Step closeSet(int32_t at);
    Step hyphen(Item &item);
    Step stringInBraces(int32_t at);
    Step variableOrAnchor(Item &item);
    Step literal(const Item &item);
    void finish(UnicodeString &rebuiltPat);

    // The pending character becomes a member.
    void addLastChar() {
        set.add(lastChar, lastChar);
        UnicodeSet::appendToPat(pattern, lastChar, false);
    }
    bool next(UChar32 &c, UBool &literal, int32_t at) {
        c = chars.next(iterOptions, literal, ec);
        if (U_FAILURE(ec)) {
            errorIndex = at;
            return false;
        }
        return true;
    }
    Step fail(UErrorCode code, int32_t at) {
        errorIndex = at;
        ec = code;
        return Step::kFailed;
    }

    UnicodeSet &set;
    RuleCharacterIterator &chars;
    const SymbolTable *const symbols;
    const uint32_t options;
    const int32_t depth;
    const int32_t iterOptions;
    int32_t &errorIndex;
    UErrorCode &ec;

    UnicodeString pattern;  // this set's pattern as rebuilt from its items
    ScratchSet scratch;     // nested and property sets are parsed into it
    bool usePat = false;    // the rebuilt pattern is kept (else one is generated)
    bool invert = false;    // '^' after the opening '['
    Mode mode = Mode::kBeforeOpen;
    LastItem lastItem = LastItem::kNone;
    UChar32 lastChar = 0;
    UChar op = 0;  // a pending '-' or '&'
    RuleCharacterIterator::Pos backup;
};

void UnicodeSetPatternParser::parse(UnicodeString &rebuiltPat) {
    while (mode != Mode::kAfterClose && !chars.atEnd()) {
        Step step = parseItem();
        if (step == Step::kFailed) {
            return;
        }
        if (step == Step::kEnd) {
            break;
        }
    }
    if (mode != Mode::kAfterClose) {
        fail(U_MALFORMED_SET, chars.patternIndex());  // no closing ']'
        return;
    }
    finish(rebuiltPat);
}

UnicodeSetPatternParser::Step UnicodeSetPatternParser::parseItem() {
    Item item;
    item.start = chars.patternIndex();
    if (UnicodeSet::resemblesPropertyPattern(chars, iterOptions)) {
        item.kind = ItemKind::kProperty;
    } else {
        Step step = readItem(item);
        if (step != Step::kItem) {
            return step;
        }
    }
    if (item.kind != ItemKind::kChar) {
        return addSetItem(item);
    }
    if (mode == Mode::kBeforeOpen) {
        return fail(U_MALFORMED_SET, item.start);  // a set starts with '['
    }
    if (!item.literal) {
        Step step = syntaxCharacter(item);
        if (step != Step::kItem) {
            return step;
        }
    }
    return literal(item);
}

// Reads the item's first character: the opening of the set, a nested set, a placeholder
// or a character.
UnicodeSetPatternParser::Step UnicodeSetPatternParser::readItem(Item &item) {
    chars.getPos(backup);
    if (!next(item.c, item.literal, item.start)) {
        return Step::kFailed;
    }
    if (item.c == RuleCharacterIterator::DONE) {
        return Step::kEnd;  // only white space or empty variables were left
    }
    if (item.c == kSetOpen && !item.literal) {
        if (mode == Mode::kInside) {
            chars.setPos(backup);  // a nested set: parse it from its '['
            item.kind = ItemKind::kNested;
            return Step::kItem;
        }
        return openSet(item);
    }
    if (symbols != nullptr) {
        const UnicodeFunctor *m = symbols->lookupPlaceholder(item.c);
        if (m != nullptr) {
            if (m->getDynamicClassID() != UnicodeSet::getStaticClassID()) {
                return fail(U_MALFORMED_SET, item.start);  // a placeholder that is not a set
            }
            item.placeholder = static_cast<const UnicodeSet *>(m);
            item.kind = ItemKind::kPlaceholder;
        }
    }
    return Step::kItem;
}

// After the opening '[': an optional '^', and a hyphen first in the set is a literal.
UnicodeSetPatternParser::Step UnicodeSetPatternParser::openSet(Item &item) {
    mode = Mode::kInside;
    pattern.append(kSetOpen);
    chars.getPos(backup);
    item.start = chars.patternIndex();
    if (!next(item.c, item.literal, item.start)) {
        return Step::kFailed;
    }
    if (item.c == kComplement && !item.literal) {
        invert = true;
        pattern.append(kComplement);
        chars.getPos(backup);
        item.start = chars.patternIndex();
        if (!next(item.c, item.literal, item.start)) {
            return Step::kFailed;
        }
    }
    if (item.c == kHyphen) {
        item.literal = true;  // a hyphen first in the set is literal
        return Step::kItem;
    }
    chars.setPos(backup);
    return Step::kNext;
}

// A nested set, a property set or a placeholder: combined with the set by the pending
// operator, or, before any '[', the whole pattern.
UnicodeSetPatternParser::Step UnicodeSetPatternParser::addSetItem(Item &item) {
    if (lastItem == LastItem::kChar) {
        if (op != 0) {
            return fail(U_MALFORMED_SET, item.start);  // "a-[b]": a char must follow '-'
        }
        addLastChar();
        lastItem = LastItem::kNone;
        op = 0;
    }
    if (op == kHyphen || op == kIntersection) {
        pattern.append(op);
    }
    const UnicodeSet *nested = item.placeholder;
    if (nested == nullptr) {
        UnicodeSet *s = scratch.get();
        if (s == nullptr || s->isBogus()) {
            return fail(U_MEMORY_ALLOCATION_ERROR, item.start);
        }
        if (item.kind == ItemKind::kNested) {
            s->applyPatternFrom(chars, symbols, pattern, options, depth + 1, errorIndex, ec);
            if (U_FAILURE(ec)) {
                return Step::kFailed;  // errorIndex was set where the nested set failed
            }
        } else {
            chars.skipIgnored(iterOptions);
            item.start = chars.patternIndex();
            s->applyPropertyPattern(chars, pattern, ec);
            if (U_FAILURE(ec)) {
                return fail(ec, chars.patternIndex());  // the item's start, or its bad character
            }
        }
        nested = s;
    } else {
        nested->appendPattern(pattern, false);
    }
    if (nested->isBogus()) {
        return fail(U_MEMORY_ALLOCATION_ERROR, item.start);
    }
    usePat = true;
    if (mode == Mode::kBeforeOpen) {
        // The whole pattern is one property set or placeholder.
        set.addAll(*nested);
        mode = Mode::kAfterClose;
        return Step::kEnd;
    }
    switch (op) {
    case kHyphen: set.removeAll(*nested); break;
    case kIntersection: set.retainAll(*nested); break;
    default: set.addAll(*nested); break;
    }
    op = 0;
    lastItem = LastItem::kSet;
    return Step::kNext;
}

// An unescaped character that may be syntax; kItem when it is a literal after all.
UnicodeSetPatternParser::Step UnicodeSetPatternParser::syntaxCharacter(Item &item) {
    switch (item.c) {
    case kSetClose: return closeSet(item.start);
    case kHyphen: return hyphen(item);
    case kIntersection:
        if (lastItem == LastItem::kSet && op == 0) {
            op = kIntersection;
            return Step::kNext;
        }
        return fail(U_MALFORMED_SET, item.start);                // '&' only right after a set
    case kComplement: return fail(U_MALFORMED_SET, item.start);  // '^' only right after '['
    case kOpenBrace: return stringInBraces(item.start);
    case kDollar: return variableOrAnchor(item);
    default: return Step::kItem;
    }
}

UnicodeSetPatternParser::Step UnicodeSetPatternParser::closeSet(int32_t at) {
    if (lastItem == LastItem::kChar) {
        addLastChar();
    }
    if (op == kHyphen) {
        set.add(kHyphen, kHyphen);  // "[a-]": the hyphen is literal
        pattern.append(kHyphen);
    } else if (op == kIntersection) {
        return fail(U_MALFORMED_SET, at);  // "[[a]&]"
    }
    pattern.append(kSetClose);
    mode = Mode::kAfterClose;
    return Step::kNext;
}

// The operator of a range or a difference, or a hyphen that ends the set.
UnicodeSetPatternParser::Step UnicodeSetPatternParser::hyphen(Item &item) {
    if (op == 0) {
        if (lastItem != LastItem::kNone) {
            op = kHyphen;
            return Step::kNext;
        }
        // A hyphen with nothing before it must end the set: "[a-c-]".
        set.add(item.c, item.c);
        if (!next(item.c, item.literal, item.start)) {
            return Step::kFailed;
        }
        if (item.c == kSetClose && !item.literal) {
            pattern.append(kHyphen).append(kSetClose);
            mode = Mode::kAfterClose;
            return Step::kNext;
        }
    }
    return fail(U_MALFORMED_SET, item.start);  // misplaced '-'
}

// "{...}": a string member, read with escapes and variables.
UnicodeSetPatternParser::Step UnicodeSetPatternParser::stringInBraces(int32_t at) {
    if (op != 0) {
        return fail(U_MALFORMED_SET, at);  // "[a-{bc}]"
    }
    if (lastItem == LastItem::kChar) {
        addLastChar();
    }
    lastItem = LastItem::kNone;
    bool closed = false;
    UnicodeString str;
    while (!chars.atEnd()) {
        UChar32 c;
        UBool literal;
        if (!next(c, literal, chars.patternIndex())) {
            return Step::kFailed;
        }
        if (c == RuleCharacterIterator::DONE) {
            break;
        }
        if (c == kCloseBrace && !literal) {
            closed = true;
            break;
        }
        str.append(c);
    }
    if (!closed || str.isEmpty()) {
        return fail(U_MALFORMED_SET, at);  // "{}" or no '}'
    }
    set.add(str);
    pattern.append(kOpenBrace);
    UnicodeSet::appendToPat(pattern, str, false);
    pattern.append(kCloseBrace);
    return Step::kNext;
}

// A '$' the iterator did not expand: the end-of-text anchor "$]", without a symbol
// table a literal (kItem), else an error.
UnicodeSetPatternParser::Step UnicodeSetPatternParser::variableOrAnchor(Item &item) {
    chars.getPos(backup);
    UChar32 c;
    if (!next(c, item.literal, item.start)) {
        return Step::kFailed;
    }
    bool anchor = c == kSetClose && !item.literal;
    if (symbols == nullptr && !anchor) {
        chars.setPos(backup);  // without a table a '$' is a literal
        return Step::kItem;
    }
    if (anchor && op == 0) {
        if (lastItem == LastItem::kChar) {
            addLastChar();
        }
        set.add((UChar32)0xffff);  // the end-of-text anchor
        pattern.append(kDollar).append(kSetClose);
        mode = Mode::kAfterClose;
        return Step::kNext;
    }
    return fail(U_MALFORMED_SET, item.start);  // a '$' that is neither anchor nor variable
}

// A literal code point: the start of a range, its end, or a member.
UnicodeSetPatternParser::Step UnicodeSetPatternParser::literal(const Item &item) {
    switch (lastItem) {
    case LastItem::kNone:
        lastItem = LastItem::kChar;
        lastChar = item.c;
        break;
    case LastItem::kChar:
        if (op == kHyphen) {
            if (lastChar >= item.c) {
                return fail(U_MALFORMED_SET, item.start);  // "[c-a]" and "[a-a]"
            }
            set.add(lastChar, item.c);
            UnicodeSet::appendToPat(pattern, lastChar, false);
            pattern.append(op);
            UnicodeSet::appendToPat(pattern, item.c, false);
            lastItem = LastItem::kNone;
            op = 0;
        } else {
            addLastChar();
            lastChar = item.c;
        }
        break;
    case LastItem::kSet:
        if (op != 0) {
            return fail(U_MALFORMED_SET, item.start);  // "[[a]-b]": a set must follow the operator
        }
        lastChar = item.c;
        lastItem = LastItem::kChar;
        break;
    }
    return Step::kNext;
}

// After the closing ']': case closure, then the complement, then the pattern.
void UnicodeSetPatternParser::finish(UnicodeString &rebuiltPat) {
    chars.skipIgnored(iterOptions);
    if ((options & USET_CASE_FOLD_CLOSURE) != 0) {
        set.closeOver(USET_CASE_FOLD_CLOSURE);
    } else if ((options & USET_CASE_MAPPING_CLOSURE) != 0) {
        set.closeOver(USET_CASE_MAPPING_CLOSURE);
    }
    if (invert) {
        set.complement();
    }
    if (usePat) {
        rebuiltPat.append(pattern);
    } else {
        set.generatePattern(rebuiltPat, false);
    }
    if (set.isBogus() && U_SUCCESS(ec)) {
        errorIndex = chars.patternIndex();
        ec = U_MEMORY_ALLOCATION_ERROR;
    }
}

void UnicodeSet::applyPatternFrom(RuleCharacterIterator &chars, const SymbolTable *symbols,
                                  UnicodeString &rebuiltPat, uint32_t options, int32_t depth,
                                  int32_t &errorIndex, UErrorCode &ec) {
    if (U_FAILURE(ec)) {
        return;
    }
    if (depth > kMaxNesting) {
        errorIndex = chars.patternIndex();
        ec = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    clear();
    UnicodeSetPatternParser(*this, chars, symbols, options, depth, errorIndex, ec)
        .parse(rebuiltPat);
}

// --- property pattern recognition -------------------------------------------------

UBool U_EXPORT2 UnicodeSet::resemblesPattern(const UnicodeString &pattern, int32_t pos) {
    // Looks at the opening characters alone, so TRUE does not mean that the pattern will parse.
    return (UBool)((pos >= 0 && pos + 1 < pattern.length() && pattern.charAt(pos) == kSetOpen) ||
                   resemblesPropertyPattern(pattern, pos));
}

UBool UnicodeSet::resemblesPropertyPattern(const UnicodeString &pattern, int32_t pos) {
    if (pos < 0 || pos + 5 > pattern.length()) {
        return false;
    }
    UChar c = pattern.charAt(pos);
    UChar d = pattern.charAt(pos + 1);
    return (UBool)((c == kSetOpen && d == kColon) ||
                   (c == kBackslash && (d == 0x70 || d == 0x50 || d == 0x4e)));
}

UBool UnicodeSet::resemblesPropertyPattern(RuleCharacterIterator &chars, int32_t iterOpts) {
    // Read the opening without decoding escapes, then restore the position.
    UBool result = false;
    UBool literal;
    UErrorCode ec = U_ZERO_ERROR;
    iterOpts &= ~RuleCharacterIterator::PARSE_ESCAPES;
    RuleCharacterIterator::Pos pos;
    chars.getPos(pos);
    UChar32 c = chars.next(iterOpts, literal, ec);
    if (c == kSetOpen || c == kBackslash) {
        UChar32 d = chars.next(iterOpts & ~RuleCharacterIterator::SKIP_WHITESPACE, literal, ec);
        result = (UBool)(c == kSetOpen ? d == kColon : (d == 0x4e || d == 0x70 || d == 0x50));
    }
    chars.setPos(pos);
    return (UBool)(result && U_SUCCESS(ec));
}

// [:name:], [:^name:], \p{name}, \P{name}, \p{prop=value}, \N{name}.
UnicodeSet &UnicodeSet::applyPropertyPattern(const UnicodeString &pattern, ParsePosition &ppos,
                                             UErrorCode &ec) {
    int32_t pos = ppos.getIndex();
    if (U_FAILURE(ec)) {
        return *this;
    }
    if (pos < 0 || pos + 5 > pattern.length()) {
        ec = U_ILLEGAL_ARGUMENT_ERROR;
        return *this;
    }
    UBool posix = false;
    UBool isName = false;
    UBool invert = false;
    if (pattern.charAt(pos) == kSetOpen && pattern.charAt(pos + 1) == kColon) {
        posix = true;
        pos += 2;
        ZYL_Utility::skipWhitespace(pattern, pos, true);
        if (pos < pattern.length() && pattern.charAt(pos) == kComplement) {
            ++pos;
            invert = true;
        }
    } else if (pattern.charAt(pos) == kBackslash) {
        UChar c = pattern.charAt(pos + 1);
        if (c != 0x70 && c != 0x50 && c != 0x4e) {
            ec = U_ILLEGAL_ARGUMENT_ERROR;
            return *this;
        }
        invert = (UBool)(c == 0x50);
        isName = (UBool)(c == 0x4e);
        pos += 2;
        ZYL_Utility::skipWhitespace(pattern, pos, true);
        if (pos >= pattern.length() || pattern.charAt(pos++) != kOpenBrace) {
            ec = U_ILLEGAL_ARGUMENT_ERROR;
            return *this;
        }
    } else {
        ec = U_ILLEGAL_ARGUMENT_ERROR;
        return *this;
    }
    static const UChar kPosixClose[] = {kColon, kSetClose};
    int32_t close =
        posix ? pattern.indexOf(kPosixClose, 2, pos) : pattern.indexOf(kCloseBrace, pos);
    if (close < 0) {
        ec = U_ILLEGAL_ARGUMENT_ERROR;  // no closing delimiter
        return *this;
    }
    // A property name or value is printable: a control character (other than
    // the white space that loose matching skips) would end the name where the
    // lookup reads it as a C string, and the set would not print back as the
    // pattern it came from.
    for (int32_t i = pos; i < close; ++i) {
        UChar c = pattern.charAt(i);
        if ((c < 0x20 && !(c >= 0x09 && c <= 0x0d)) || (c >= 0x7f && c <= 0x9f && c != 0x85)) {
            ppos.setErrorIndex(i);
            ec = U_ILLEGAL_ARGUMENT_ERROR;
            return *this;
        }
    }
    int32_t equals = pattern.indexOf((UChar)0x3d, pos);
    UnicodeString propName;
    UnicodeString valueName;
    if (equals >= 0 && equals < close && !isName) {
        pattern.extractBetween(pos, equals, propName);
        pattern.extractBetween(equals + 1, close, valueName);
    } else {
        pattern.extractBetween(pos, close, propName);
        if (isName) {
            valueName = propName;  // \N{name} is the value of the property "na"
            propName = UnicodeString("na", -1, UnicodeString::kInvariant);
        }
    }
    applyPropertyAlias(propName, valueName, ec);
    if (U_SUCCESS(ec)) {
        if (invert) {
            complement();
        }
        ppos.setIndex(close + (posix ? 2 : 1));
    }
    return *this;
}

void UnicodeSet::applyPropertyPattern(RuleCharacterIterator &chars, UnicodeString &rebuiltPat,
                                      UErrorCode &ec) {
    if (U_FAILURE(ec)) {
        return;
    }
    UnicodeString pattern;
    chars.lookahead(pattern);
    ParsePosition pos(0);
    applyPropertyPattern(pattern, pos, ec);
    if (U_FAILURE(ec)) {
        if (pos.getErrorIndex() > 0) {
            chars.jumpahead(pos.getErrorIndex());  // the error is reported where it is
        }
        return;
    }
    if (pos.getIndex() == 0) {
        ec = U_MALFORMED_SET;  // consumed nothing
        return;
    }
    // The property text as written, less any white space other than U+0020
    // inside it: the escaped form of the pattern would spell that as \uXXXX,
    // which a property name does not unescape, and the name ignores it.
    for (int32_t i = 0; i < pos.getIndex(); ++i) {
        UChar c = pattern.charAt(i);
        if (c == 0x20 || !uprv_isRuleWhiteSpace(c)) {
            rebuiltPat.append(c);
        }
    }
    chars.jumpahead(pos.getIndex());
}

// --- the kept pattern and pattern output ------------------------------------------

void UnicodeSet::setPattern(const UnicodeString &newPat) {
    releasePattern();
    int32_t newLen = newPat.length();
    pat = static_cast<UChar *>(uprv_malloc(sizeof(UChar) * (newLen + 1)));
    if (pat != nullptr) {
        patLen = newLen;
        newPat.extract(0, newLen, pat);
        pat[patLen] = 0;
    }
    // Without memory the pattern is generated when asked for: nothing is lost.
}

UnicodeString &UnicodeSet::toPattern(UnicodeString &result, UBool escapeUnprintable) const {
    result.truncate(0);
    return appendPattern(result, escapeUnprintable);
}

UnicodeString &UnicodeSet::appendPattern(UnicodeString &result, UBool escapeUnprintable) const {
    // Without a kept pattern, after an edit for example, one is generated from the current
    // contents.
    if (pat == nullptr) {
        return generatePattern(result, escapeUnprintable);
    }
    // The length of the run of backslashes right before c. An odd run means that c itself was
    // escaped.
    int32_t backslashCount = 0;
    for (int32_t i = 0; i < patLen;) {
        UChar32 c;
        U16_NEXT(pat, i, patLen, c);
        if (escapeUnprintable && ZYL_Utility::isUnprintable(c)) {
            // An escaped unprintable loses its backslash: "\<TAB>" becomes "\u0009".
            if ((backslashCount & 1) != 0) {
                result.truncate(result.length() - 1);
            }
            ZYL_Utility::escapeUnprintable(result, c);
            backslashCount = 0;
        } else {
            result.append(c);
            backslashCount = c == kBackslash ? backslashCount + 1 : 0;
        }
    }
    return result;
}

UnicodeString &UnicodeSet::generatePattern(UnicodeString &result, UBool escapeUnprintable) const {
    result.append(kSetOpen);
    int32_t count = getRangeCount();
    // A set with 0 and U+10FFFF and a few ranges reads better as its complement.
    bool inverted = count > 1 && getRangeStart(0) == 0 && getRangeEnd(count - 1) == 0x10ffff;
    if (inverted) {
        result.append(kComplement);
    }
    int32_t first = inverted ? 1 : 0;
    for (int32_t i = first; i < count; ++i) {
        // When inverted, the loop writes the gaps between the ranges. With the ranges 0 to 0x60
        // and 0x7b to 0x10ffff, start is 0x60 + 1 and end is 0x7b - 1, which gives "[^a-z]".
        UChar32 start = inverted ? getRangeEnd(i - 1) + 1 : getRangeStart(i);
        UChar32 end = inverted ? getRangeStart(i) - 1 : getRangeEnd(i);
        appendToPat(result, start, escapeUnprintable);
        if (start != end) {
            // Two neighbouring code points are written side by side, as in "[ab]"; a hyphen is
            // used from three on.
            if (start + 1 != end) {
                result.append(kHyphen);
            }
            appendToPat(result, end, escapeUnprintable);
        }
    }
    for (int32_t i = 0; i < getStringCount(); ++i) {
        result.append(kOpenBrace);
        appendToPat(result, *getString(i), escapeUnprintable);
        result.append(kCloseBrace);
    }
    return result.append(kSetClose);
}

void UnicodeSet::appendToPat(UnicodeString &buf, const UnicodeString &s, UBool escapeUnprintable) {
    // Steps by code point, so that a surrogate pair is passed on as one character and not escaped
    // as two lone surrogates.
    for (int32_t i = 0; i < s.length();) {
        UChar32 c = s.char32At(i);
        appendToPat(buf, c, escapeUnprintable);
        i += U16_LENGTH(c);
    }
}

void UnicodeSet::appendToPat(UnicodeString &buf, UChar32 c, UBool escapeUnprintable) {
    if (U_IS_SURROGATE(c)) {
        // A lone surrogate is always escaped, and a trail right after a lead gets an
        // empty set between them: unescaping would pair them into one code point.
        if (U16_IS_TRAIL(c) && endsWithLeadEscape(buf)) {
            buf.append(kSetOpen).append(kSetClose);
        }
        ZYL_Utility::escapeUnprintable(buf, c);
        return;
    }
    if (escapeUnprintable && ZYL_Utility::escapeUnprintable(buf, c)) {
        return;
    }
    switch (c) {
    case kSetOpen:
    case kSetClose:
    case kHyphen:
    case kComplement:
    case kIntersection:
    case kBackslash:
    case kOpenBrace:
    case kCloseBrace:
    case kColon:
    case kDollar: buf.append(kBackslash); break;
    default:
        if (uprv_isRuleWhiteSpace(c)) {
            buf.append(kBackslash);
        }
        break;
    }
    buf.append(c);
}

U_NAMESPACE_END
