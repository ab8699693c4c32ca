// UnicodeSetIterator: code points, ranges, then strings of a set.
#include "zyl/unicode_set_iterator.h"

// Walks a UnicodeSet through a cursor that reset() places and next() or nextRange() advances.
// Ranges come first, with nextElement to endElement holding the unread part of the current one,
// then strings by index. The set is held by pointer and its counts are read at reset(), so it must
// outlive the iteration, and a change to it calls for another reset().
U_NAMESPACE_BEGIN

ZYL_DEFINE_CLASS_ID(UnicodeSetIterator)

UnicodeSetIterator::UnicodeSetIterator(const UnicodeSet &s)
    : codepoint(0), codepointEnd(0), string(nullptr), set(&s), endRange(-1), range(0),
      endElement(-1), nextElement(0), nextString(0), stringCount(0), cpString(nullptr) {
    reset();
}

UnicodeSetIterator::UnicodeSetIterator()
    : codepoint(0), codepointEnd(0), string(nullptr), set(nullptr), endRange(-1), range(0),
      endElement(-1), nextElement(0), nextString(0), stringCount(0), cpString(nullptr) {
    reset();
}

UnicodeSetIterator::~UnicodeSetIterator() {
    // Only cpString is owned; string may point to it or to a string obtained from the set.
    delete cpString;
}

UBool UnicodeSetIterator::next() {
    if (nextElement <= endElement) {
        codepoint = codepointEnd = nextElement++;
        string = nullptr;
        return true;
    }
    // reset() already loaded range 0, so the index moves on before loading.
    if (range < endRange) {
        loadRange(++range);
        codepoint = codepointEnd = nextElement++;
        string = nullptr;
        return true;
    }
    if (nextString >= stringCount) {
        return false;
    }
    // codepointEnd keeps its old value here, so test codepoint for IS_STRING first.
    codepoint = (UChar32)IS_STRING;
    string = set->getString(nextString++);
    return true;
}

UBool UnicodeSetIterator::nextRange() {
    string = nullptr;
    // Both calls share the cursor: after next() returns a from a-e, this yields b-e.
    if (nextElement <= endElement) {
        codepointEnd = endElement;
        codepoint = nextElement;
        nextElement = endElement + 1;
        return true;
    }
    if (range < endRange) {
        loadRange(++range);
        codepointEnd = endElement;
        codepoint = nextElement;
        nextElement = endElement + 1;
        return true;
    }
    if (nextString >= stringCount) {
        return false;
    }
    codepoint = (UChar32)IS_STRING;
    string = set->getString(nextString++);
    return true;
}

void UnicodeSetIterator::reset(const UnicodeSet &uSet) {
    set = &uSet;
    reset();
}

void UnicodeSetIterator::reset() {
    if (set == nullptr) {
        endRange = -1;
        stringCount = 0;
    } else {
        endRange = set->getRangeCount() - 1;
        stringCount = set->getStringCount();
    }
    range = 0;
    // With no ranges, 0 <= -1 fails, so iteration goes straight to the strings.
    endElement = -1;
    nextElement = 0;
    if (endRange >= 0) {
        loadRange(range);
    }
    nextString = 0;
    string = nullptr;
}

void UnicodeSetIterator::loadRange(int32_t aRange) {
    nextElement = set->getRangeStart(aRange);
    endElement = set->getRangeEnd(aRange);
}

const UnicodeString &UnicodeSetIterator::getString() {
    // Built on first request and kept until the next step; cpString is reused, so a later code
    // point overwrites the text returned earlier.
    if (string == nullptr && codepoint != (UChar32)IS_STRING) {
        if (cpString == nullptr) {
            cpString = new UnicodeString();
        }
        if (cpString == nullptr) {
            // Out of memory: an empty string is still a valid answer.
            static const UnicodeString emptyString;
            return emptyString;
        }
        cpString->setTo((UChar32)codepoint);
        string = cpString;
    }
    return *string;
}

U_NAMESPACE_END
