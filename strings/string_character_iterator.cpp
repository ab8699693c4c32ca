// zyl: StringCharacterIterator, a UCharCharacterIterator over its own copy of
// a UnicodeString. Copies of the string share its buffer, so copying the
// iterator is cheap; the inherited text pointer always points into the copy.
#include "zyl/character_iterator.h"

U_NAMESPACE_BEGIN

ZYL_DEFINE_CLASS_ID(StringCharacterIterator)

namespace {

// A string the iterator can walk: a bogus one (failed copy) counts as empty.
const UChar *bufferOf(const UnicodeString &s) {
    return s.getBuffer();
}

int32_t lengthOf(const UnicodeString &s) {
    return s.getBuffer() != nullptr ? s.length() : 0;
}

}  // namespace

StringCharacterIterator::StringCharacterIterator() : UCharCharacterIterator(), ownedText() {
    text = ownedText.getBuffer();
}

StringCharacterIterator::StringCharacterIterator(const UnicodeString &textStr)
    : UCharCharacterIterator(bufferOf(textStr), lengthOf(textStr)), ownedText(textStr) {
    text = ownedText.getBuffer();
    if (text == nullptr) {  // the copy failed: walk nothing rather than freed memory
        setText(ownedText);
    }
}

StringCharacterIterator::StringCharacterIterator(const UnicodeString &textStr, int32_t textPos)
    : UCharCharacterIterator(bufferOf(textStr), lengthOf(textStr), textPos), ownedText(textStr) {
    text = ownedText.getBuffer();
    if (text == nullptr) {
        setText(ownedText);
    }
}

StringCharacterIterator::StringCharacterIterator(const UnicodeString &textStr, int32_t textBegin,
                                                 int32_t textEnd, int32_t textPos)
    : UCharCharacterIterator(bufferOf(textStr), lengthOf(textStr), textBegin, textEnd, textPos),
      ownedText(textStr) {
    text = ownedText.getBuffer();
    if (text == nullptr) {
        setText(ownedText);
    }
}

StringCharacterIterator::StringCharacterIterator(const StringCharacterIterator &that)
    : UCharCharacterIterator(that), ownedText(that.ownedText) {
    text = ownedText.getBuffer();
    if (text == nullptr) {
        setText(ownedText);
    }
}

StringCharacterIterator::~StringCharacterIterator() {}

StringCharacterIterator &StringCharacterIterator::operator=(const StringCharacterIterator &that) {
    if (this != &that) {
        UCharCharacterIterator::operator=(that);
        ownedText = that.ownedText;
        text = ownedText.getBuffer();
        if (text == nullptr) {
            setText(ownedText);
        }
    }
    return *this;
}

UBool StringCharacterIterator::operator==(const ForwardCharacterIterator &that) const {
    if (this == &that) {
        return true;
    }
    if (getDynamicClassID() != that.getDynamicClassID()) {
        return false;
    }
    const StringCharacterIterator &o = static_cast<const StringCharacterIterator &>(that);
    return (UBool)(ownedText == o.ownedText && pos == o.pos && begin == o.begin && end == o.end);
}

CharacterIterator *StringCharacterIterator::clone() const {
    return new StringCharacterIterator(*this);
}

void StringCharacterIterator::setText(const UnicodeString &newText) {
    ownedText = newText;
    UCharCharacterIterator::setText(ownedText.getBuffer(), lengthOf(ownedText));
}

void StringCharacterIterator::setText(const UChar *newText, int32_t newTextLength) {
    // Keep the invariant: the iterator walks its own copy, never foreign memory.
    if (newText == nullptr || newTextLength < 0) {
        ownedText.remove();
    } else {
        ownedText.setTo(newText, newTextLength);
    }
    UCharCharacterIterator::setText(ownedText.getBuffer(), lengthOf(ownedText));
}

void StringCharacterIterator::getText(UnicodeString &result) {
    result = ownedText;
}

U_NAMESPACE_END
