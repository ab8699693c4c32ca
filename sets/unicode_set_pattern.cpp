// UnicodeSet patterns: parsing "[a-z{ch}[:Lu:]&[^\p{Greek}]]" in one pass over a
// RuleCharacterIterator, the pattern kept from parsing, and pattern output.
#include <string.h>

#include "foundation/memory.h"
#include "sets/rule_char_iterator.h"
#include "sets/rule_utility.h"
#include "zyl/unicode_set.h"
#include "zyl/utf16.h"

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

enum LastItem { kNone = 0, kChar = 1, kSet = 2 };
enum SetItem { kNoSet = 0, kNested = 1, kProperty = 2, kPlaceholder = 3 };

inline bool isHex(UChar c) {
    return (c >= 0x30 && c <= 0x39) || (c >= 0x41 && c <= 0x46) || (c >= 0x61 && c <= 0x66);
}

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
        ZYL_Utility::skipWhitespace(pattern, i, TRUE);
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

// One set from the iterator, per the grammar: literals, ranges, {strings},
// nested sets, property sets and placeholders combined by union, '&' and '-'.
// On a failure errorIndex is the pattern index of the item that failed.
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
    const int32_t opts =
        RuleCharacterIterator::PARSE_VARIABLES | RuleCharacterIterator::PARSE_ESCAPES |
        ((options & USET_IGNORE_WHITE) != 0 ? RuleCharacterIterator::SKIP_WHITESPACE : 0);
    UnicodeString patLocal;
    UnicodeString buf;
    ScratchSet scratch;
    UBool usePat = FALSE;
    UBool invert = FALSE;
    int32_t mode = 0;  // 0 before '[', 1 inside, 2 after ']'
    int32_t lastItem = kNone;
    UChar32 lastChar = 0;
    UChar op = 0;
    RuleCharacterIterator::Pos backup;

#define FAIL(code, at)     \
    do {                   \
        errorIndex = (at); \
        ec = (code);       \
        return;            \
    } while (false)

    while (mode != 2 && !chars.atEnd()) {
        UChar32 c = 0;
        UBool literal = FALSE;
        const UnicodeSet *nested = nullptr;
        int32_t setItem = kNoSet;
        int32_t itemStart = chars.patternIndex();

        if (resemblesPropertyPattern(chars, opts)) {
            setItem = kProperty;
        } else {
            chars.getPos(backup);
            c = chars.next(opts, literal, ec);
            if (U_FAILURE(ec)) {
                FAIL(ec, itemStart);
            }
            if (c == RuleCharacterIterator::DONE) {
                break;  // only white space or empty variables were left
            }
            if (c == kSetOpen && !literal) {
                if (mode == 1) {
                    chars.setPos(backup);  // a nested set: parse it from its '['
                    setItem = kNested;
                } else {
                    mode = 1;
                    patLocal.append(kSetOpen);
                    chars.getPos(backup);
                    itemStart = chars.patternIndex();
                    c = chars.next(opts, literal, ec);
                    if (U_FAILURE(ec)) {
                        FAIL(ec, itemStart);
                    }
                    if (c == kComplement && !literal) {
                        invert = TRUE;
                        patLocal.append(kComplement);
                        chars.getPos(backup);
                        itemStart = chars.patternIndex();
                        c = chars.next(opts, literal, ec);
                        if (U_FAILURE(ec)) {
                            FAIL(ec, itemStart);
                        }
                    }
                    if (c == kHyphen) {
                        literal = TRUE;  // a hyphen first in the set is literal
                    } else {
                        chars.setPos(backup);
                        continue;
                    }
                }
            } else if (symbols != nullptr) {
                const UnicodeFunctor *m = symbols->lookupPlaceholder(c);
                if (m != nullptr) {
                    if (m->getDynamicClassID() != UnicodeSet::getStaticClassID()) {
                        FAIL(U_MALFORMED_SET, itemStart);  // a placeholder that is not a set
                    }
                    nested = static_cast<const UnicodeSet *>(m);
                    setItem = kPlaceholder;
                }
            }
        }

        if (setItem != kNoSet) {
            if (lastItem == kChar) {
                if (op != 0) {
                    FAIL(U_MALFORMED_SET, itemStart);  // "a-[b]": a char must follow '-'
                }
                add(lastChar, lastChar);
                appendToPat(patLocal, lastChar, FALSE);
                lastItem = kNone;
                op = 0;
            }
            if (op == kHyphen || op == kIntersection) {
                patLocal.append(op);
            }
            if (nested == nullptr) {
                UnicodeSet *s = scratch.get();
                if (s == nullptr || s->isBogus()) {
                    FAIL(U_MEMORY_ALLOCATION_ERROR, itemStart);
                }
                if (setItem == kNested) {
                    s->applyPatternFrom(chars, symbols, patLocal, options, depth + 1, errorIndex,
                                        ec);
                    if (U_FAILURE(ec)) {
                        return;  // errorIndex was set where the nested set failed
                    }
                } else {
                    chars.skipIgnored(opts);
                    itemStart = chars.patternIndex();
                    s->applyPropertyPattern(chars, patLocal, ec);
                    if (U_FAILURE(ec)) {
                        FAIL(ec, chars.patternIndex());  // the item's start, or its bad character
                    }
                }
                nested = s;
            } else {
                nested->appendPattern(patLocal, FALSE);
            }
            if (nested->isBogus()) {
                FAIL(U_MEMORY_ALLOCATION_ERROR, itemStart);
            }
            usePat = TRUE;
            if (mode == 0) {
                // The whole pattern is one property set or placeholder.
                addAll(*nested);
                mode = 2;
                break;
            }
            switch (op) {
            case kHyphen: removeAll(*nested); break;
            case kIntersection: retainAll(*nested); break;
            default: addAll(*nested); break;
            }
            op = 0;
            lastItem = kSet;
            continue;
        }

        if (mode == 0) {
            FAIL(U_MALFORMED_SET, itemStart);  // a set starts with '['
        }

        if (!literal) {
            switch (c) {
            case kSetClose:
                if (lastItem == kChar) {
                    add(lastChar, lastChar);
                    appendToPat(patLocal, lastChar, FALSE);
                }
                if (op == kHyphen) {
                    add(kHyphen, kHyphen);  // "[a-]": the hyphen is literal
                    patLocal.append(kHyphen);
                } else if (op == kIntersection) {
                    FAIL(U_MALFORMED_SET, itemStart);  // "[[a]&]"
                }
                patLocal.append(kSetClose);
                mode = 2;
                continue;
            case kHyphen:
                if (op == 0) {
                    if (lastItem != kNone) {
                        op = kHyphen;
                        continue;
                    }
                    // A hyphen with nothing before it must end the set: "[a-c-]".
                    add(c, c);
                    c = chars.next(opts, literal, ec);
                    if (U_FAILURE(ec)) {
                        FAIL(ec, itemStart);
                    }
                    if (c == kSetClose && !literal) {
                        patLocal.append(kHyphen).append(kSetClose);
                        mode = 2;
                        continue;
                    }
                }
                FAIL(U_MALFORMED_SET, itemStart);  // misplaced '-'
            case kIntersection:
                if (lastItem == kSet && op == 0) {
                    op = kIntersection;
                    continue;
                }
                FAIL(U_MALFORMED_SET, itemStart);                // '&' only right after a set
            case kComplement: FAIL(U_MALFORMED_SET, itemStart);  // '^' only right after '['
            case kOpenBrace: {
                if (op != 0) {
                    FAIL(U_MALFORMED_SET, itemStart);  // "[a-{bc}]"
                }
                if (lastItem == kChar) {
                    add(lastChar, lastChar);
                    appendToPat(patLocal, lastChar, FALSE);
                }
                lastItem = kNone;
                UBool closed = FALSE;
                buf.truncate(0);
                while (!chars.atEnd()) {
                    int32_t charStart = chars.patternIndex();
                    c = chars.next(opts, literal, ec);
                    if (U_FAILURE(ec)) {
                        FAIL(ec, charStart);
                    }
                    if (c == RuleCharacterIterator::DONE) {
                        break;
                    }
                    if (c == kCloseBrace && !literal) {
                        closed = TRUE;
                        break;
                    }
                    buf.append(c);
                }
                if (!closed || buf.isEmpty()) {
                    FAIL(U_MALFORMED_SET, itemStart);  // "{}" or no '}'
                }
                add(buf);
                patLocal.append(kOpenBrace);
                appendToPat(patLocal, buf, FALSE);
                patLocal.append(kCloseBrace);
                continue;
            }
            case kDollar: {
                chars.getPos(backup);
                c = chars.next(opts, literal, ec);
                if (U_FAILURE(ec)) {
                    FAIL(ec, itemStart);
                }
                UBool anchor = (UBool)(c == kSetClose && !literal);
                if (symbols == nullptr && !anchor) {
                    c = kDollar;  // without a table a '$' is a literal
                    chars.setPos(backup);
                    break;
                }
                if (anchor && op == 0) {
                    if (lastItem == kChar) {
                        add(lastChar, lastChar);
                        appendToPat(patLocal, lastChar, FALSE);
                    }
                    add((UChar32)0xffff);  // the end-of-text anchor
                    patLocal.append(kDollar).append(kSetClose);
                    mode = 2;
                    continue;
                }
                FAIL(U_MALFORMED_SET, itemStart);  // a '$' that is neither anchor nor variable
            }
            default: break;
            }
        }

        // A literal code point.
        switch (lastItem) {
        case kNone:
            lastItem = kChar;
            lastChar = c;
            break;
        case kChar:
            if (op == kHyphen) {
                if (lastChar >= c) {
                    FAIL(U_MALFORMED_SET, itemStart);  // "[c-a]" and "[a-a]"
                }
                add(lastChar, c);
                appendToPat(patLocal, lastChar, FALSE);
                patLocal.append(op);
                appendToPat(patLocal, c, FALSE);
                lastItem = kNone;
                op = 0;
            } else {
                add(lastChar, lastChar);
                appendToPat(patLocal, lastChar, FALSE);
                lastChar = c;
            }
            break;
        default:  // after a set
            if (op != 0) {
                FAIL(U_MALFORMED_SET, itemStart);  // "[[a]-b]": a set must follow the operator
            }
            lastChar = c;
            lastItem = kChar;
            break;
        }
    }

    if (mode != 2) {
        FAIL(U_MALFORMED_SET, chars.patternIndex());  // no closing ']'
    }
#undef FAIL

    chars.skipIgnored(opts);
    if ((options & USET_CASE_FOLD_CLOSURE) != 0) {
        closeOver(USET_CASE_FOLD_CLOSURE);
    } else if ((options & USET_CASE_MAPPING_CLOSURE) != 0) {
        closeOver(USET_CASE_MAPPING_CLOSURE);
    }
    if (invert) {
        complement();
    }
    if (usePat) {
        rebuiltPat.append(patLocal);
    } else {
        generatePattern(rebuiltPat, FALSE);
    }
    if (isBogus() && U_SUCCESS(ec)) {
        errorIndex = chars.patternIndex();
        ec = U_MEMORY_ALLOCATION_ERROR;
    }
}

// --- property pattern recognition -------------------------------------------------

UBool U_EXPORT2 UnicodeSet::resemblesPattern(const UnicodeString &pattern, int32_t pos) {
    return (UBool)((pos >= 0 && pos + 1 < pattern.length() && pattern.charAt(pos) == kSetOpen) ||
                   resemblesPropertyPattern(pattern, pos));
}

UBool UnicodeSet::resemblesPropertyPattern(const UnicodeString &pattern, int32_t pos) {
    if (pos < 0 || pos + 5 > pattern.length()) {
        return FALSE;
    }
    UChar c = pattern.charAt(pos);
    UChar d = pattern.charAt(pos + 1);
    return (UBool)((c == kSetOpen && d == kColon) ||
                   (c == kBackslash && (d == 0x70 || d == 0x50 || d == 0x4e)));
}

UBool UnicodeSet::resemblesPropertyPattern(RuleCharacterIterator &chars, int32_t iterOpts) {
    // Read the opening without decoding escapes, then restore the position.
    UBool result = FALSE;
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
    UBool posix = FALSE;
    UBool isName = FALSE;
    UBool invert = FALSE;
    if (pattern.charAt(pos) == kSetOpen && pattern.charAt(pos + 1) == kColon) {
        posix = TRUE;
        pos += 2;
        ZYL_Utility::skipWhitespace(pattern, pos, TRUE);
        if (pos < pattern.length() && pattern.charAt(pos) == kComplement) {
            ++pos;
            invert = TRUE;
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
        ZYL_Utility::skipWhitespace(pattern, pos, TRUE);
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
    pat = (UChar *)uprv_malloc(sizeof(UChar) * (newLen + 1));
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
    if (pat == nullptr) {
        return generatePattern(result, escapeUnprintable);
    }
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
        UChar32 start = inverted ? getRangeEnd(i - 1) + 1 : getRangeStart(i);
        UChar32 end = inverted ? getRangeStart(i) - 1 : getRangeEnd(i);
        appendToPat(result, start, escapeUnprintable);
        if (start != end) {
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
