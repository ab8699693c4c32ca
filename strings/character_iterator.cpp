// zyl: the abstract character iterator bases: the range bookkeeping of
// CharacterIterator and the two post-increment forms of first.
#include "zyl/character_iterator.h"

// The constructors clamp bad arguments instead of reporting them, so every new object satisfies 0
// <= begin <= pos <= end <= textLength. Copying and assignment carry the four values over as they
// are, and the first forms rewind before they delegate the read.
U_NAMESPACE_BEGIN

ForwardCharacterIterator::~ForwardCharacterIterator() {}

CharacterIterator::CharacterIterator() : textLength(0), pos(0), begin(0), end(0) {}

CharacterIterator::CharacterIterator(int32_t length)
    : textLength(length), pos(0), begin(0), end(length) {
    if (textLength < 0) {
        textLength = end = 0;
    }
}

CharacterIterator::CharacterIterator(int32_t length, int32_t position)
    : textLength(length), pos(position), begin(0), end(length) {
    if (textLength < 0) {
        // end was initialised from the same negative length, so it is zeroed too; otherwise the
        // clamp below could set pos to a negative end.
        textLength = end = 0;
    }
    if (pos < 0) {
        pos = 0;
    } else if (pos > end) {
        pos = end;
    }
}

CharacterIterator::CharacterIterator(int32_t length, int32_t textBegin, int32_t textEnd,
                                     int32_t position)
    : textLength(length), pos(position), begin(textBegin), end(textEnd) {
    // The order matters, as each value is bounded by ones already corrected: length 10, begin 4,
    // end 2, position 7 gives end 4, then pos 4, an empty range.
    if (textLength < 0) {
        textLength = 0;
    }
    if (begin < 0) {
        begin = 0;
    } else if (begin > textLength) {
        begin = textLength;
    }
    if (end < begin) {
        end = begin;
    } else if (end > textLength) {
        end = textLength;
    }
    if (pos < begin) {
        pos = begin;
    } else if (pos > end) {
        pos = end;
    }
}

CharacterIterator::CharacterIterator(const CharacterIterator &that)
    : ForwardCharacterIterator(that), textLength(that.textLength), pos(that.pos), begin(that.begin),
      end(that.end) {}

CharacterIterator &CharacterIterator::operator=(const CharacterIterator &that) {
    ForwardCharacterIterator::operator=(that);
    textLength = that.textLength;
    pos = that.pos;
    begin = that.begin;
    end = that.end;
    return *this;
}

CharacterIterator::~CharacterIterator() {}

UChar CharacterIterator::firstPostInc() {
    // Rewinding first discards the current position.
    setToStart();
    return nextPostInc();
}

UChar32 CharacterIterator::first32PostInc() {
    setToStart();
    return next32PostInc();
}

U_NAMESPACE_END
