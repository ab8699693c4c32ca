// RuleCharacterIterator: pattern characters with variables, escapes and white space.
#include "sets/rule_char_iterator.h"

#include "sets/rule_utility.h"
#include "zyl/utf16.h"

// Turns a pattern into a stream of code points, reading either from the pattern itself or from the
// text of one variable at a time. The buf pointer picks the source: current, advance and lookahead
// all test it, and next sets it when it meets a variable reference. The place in the pattern lives
// in the caller's ParsePosition, so the caller sees each move at once. That position already
// stands past the reference while variable text is read, so reading resumes there when the text
// runs out.
U_NAMESPACE_BEGIN

namespace {

// An escape is decoded from at most this many units after the backslash
// ("U0010FFFF" and the trail of a pair as "\uDC00" need 11).
const int32_t kMaxEscapeLength = 12;

}  // namespace

RuleCharacterIterator::RuleCharacterIterator(const UnicodeString &theText,
                                             const SymbolTable *theSym, ParsePosition &thePos)
    : text(theText), pos(thePos), sym(theSym), buf(nullptr), bufPos(0) {
    if (pos.getIndex() < 0) {
        pos.setIndex(0);
    } else if (pos.getIndex() > text.length()) {
        pos.setIndex(text.length());
    }
}

UBool RuleCharacterIterator::atEnd() const {
    return (UBool)(buf == nullptr && pos.getIndex() == text.length());
}

UChar32 RuleCharacterIterator::next(int32_t options, UBool &isEscaped, UErrorCode &ec) {
    isEscaped = false;
    if (U_FAILURE(ec)) {
        return DONE;
    }
    for (;;) {
        UChar32 c = current();
        if (c == DONE) {
            return DONE;
        }
        advance(U16_LENGTH(c));
        // Requiring a null buf means variable text is never expanded again: a '$' inside it comes
        // back as an ordinary character.
        if (c == SymbolTable_SYMBOL_REF && buf == nullptr && (options & PARSE_VARIABLES) != 0 &&
            sym != nullptr) {
            ParsePosition namePos(pos.getIndex());
            UnicodeString name = sym->parseVariableName(text, namePos, text.length());
            if (name.isEmpty()) {
                return c;  // no name: the '$' itself
            }
            // A reported end that is not ahead of the current position, or lies past the text, is
            // ignored, so the index stays in range.
            if (namePos.getIndex() > pos.getIndex() && namePos.getIndex() <= text.length()) {
                pos.setIndex(namePos.getIndex());
            }
            bufPos = 0;
            buf = sym->lookupText(name);
            if (buf == nullptr) {
                ec = U_UNDEFINED_VARIABLE;
                return DONE;
            }
            if (buf->isEmpty()) {
                buf = nullptr;  // an empty text is not activated
            }
            continue;
        }
        // This test runs before escapes are decoded, so a white space character written as an
        // escape is returned, not skipped.
        if ((options & SKIP_WHITESPACE) != 0 && uprv_isRuleWhiteSpace(c)) {
            continue;
        }
        if (c == 0x5c && (options & PARSE_ESCAPES) != 0) {
            UnicodeString escape;
            lookahead(escape, kMaxEscapeLength);
            int32_t offset = 0;
            c = escape.unescapeAt(offset);
            if (c < 0 || offset == 0) {
                ec = U_MALFORMED_UNICODE_ESCAPE;
                return DONE;
            }
            jumpahead(offset);
            isEscaped = true;
        }
        return c;
    }
}

// Only the pointer to the variable text is saved, so that text must stay alive until setPos is
// done with it.
void RuleCharacterIterator::getPos(Pos &p) const {
    p.buf = buf;
    p.bufPos = bufPos;
    p.pos = pos.getIndex();
}

void RuleCharacterIterator::setPos(const Pos &p) {
    buf = p.buf;
    bufPos = p.bufPos;
    pos.setIndex(p.pos);
}

void RuleCharacterIterator::skipIgnored(int32_t options) {
    if ((options & SKIP_WHITESPACE) != 0) {
        for (;;) {
            UChar32 c = current();
            if (!uprv_isRuleWhiteSpace(c)) {
                break;
            }
            advance(U16_LENGTH(c));
        }
    }
}

UnicodeString &RuleCharacterIterator::lookahead(UnicodeString &result, int32_t maxLookAhead) const {
    const UnicodeString &source = buf != nullptr ? *buf : text;
    int32_t start = buf != nullptr ? bufPos : pos.getIndex();
    int32_t length = source.length() - start;
    if (maxLookAhead >= 0 && maxLookAhead < length) {
        length = maxLookAhead;
    }
    const UChar *units = source.getBuffer();
    if (units == nullptr || length <= 0) {
        result.truncate(0);
    } else {
        result.setTo(false, units + start, length);  // an alias: no copy per look
    }
    return result;
}

void RuleCharacterIterator::jumpahead(int32_t count) {
    advance(count);
}

UChar32 RuleCharacterIterator::current() const {
    if (buf != nullptr) {
        return buf->char32At(bufPos);
    }
    int32_t i = pos.getIndex();
    return i < text.length() ? text.char32At(i) : DONE;
}

// Dropping buf as soon as its last unit is consumed lets atEnd and inVariable rely on a plain null
// test.
void RuleCharacterIterator::advance(int32_t count) {
    if (buf != nullptr) {
        bufPos += count;
        if (bufPos >= buf->length()) {
            buf = nullptr;  // leaving the variable text at its end
        }
    } else {
        int32_t i = pos.getIndex() + count;
        pos.setIndex(i > text.length() ? text.length() : i);
    }
}

U_NAMESPACE_END
