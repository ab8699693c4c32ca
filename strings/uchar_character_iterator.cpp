// zyl: UCharCharacterIterator, a CharacterIterator over a caller-owned UChar
// array. Every step stays inside the range [begin, end]: a surrogate pair is
// only joined when both halves lie in the range.
#include "foundation/hash.h"
#include "zyl/character_iterator.h"
#include "zyl/string_functions.h"
#include "zyl/utf16.h"

// Walks a UChar array forwards and backwards, by single units or by whole code points. The state
// is the text pointer plus textLength, begin, end and pos from the base class; moves keep pos
// between begin and end, where end is a valid resting place with no character. Methods with 32 in
// their name join surrogate pairs, and the others return one unit. The PostInc methods read at pos
// and then step, whereas next and next32 step first and then read. DONE is returned when there is
// nothing to read in the requested direction.
U_NAMESPACE_BEGIN

namespace {

// The length the constructors use: a negative one measures up to the NUL.
int32_t measuredLength(const UChar *text, int32_t length) {
    // Length 0 for a null pointer, whatever length was passed, so a null text is never measured.
    if (text == nullptr) {
        return 0;
    }
    return length < 0 ? u_strlen(text) : length;
}

// Pins a 64-bit position into [lo, hi].
int32_t pin(int64_t p, int32_t lo, int32_t hi) {
    // The cast is reached only for values already between lo and hi, so it cannot lose bits.
    return p < lo ? lo : (p > hi ? hi : (int32_t)p);
}

}  // namespace

ZYL_DEFINE_CLASS_ID(UCharCharacterIterator)

UCharCharacterIterator::UCharCharacterIterator() : CharacterIterator(), text(nullptr) {}

// Only the pointer is stored. The caller's array must outlive this iterator and its clones,
// because copies share the same pointer.
UCharCharacterIterator::UCharCharacterIterator(const UChar *textPtr, int32_t length)
    : CharacterIterator(measuredLength(textPtr, length)), text(textPtr) {}

UCharCharacterIterator::UCharCharacterIterator(const UChar *textPtr, int32_t length,
                                               int32_t position)
    : CharacterIterator(measuredLength(textPtr, length), position), text(textPtr) {}

UCharCharacterIterator::UCharCharacterIterator(const UChar *textPtr, int32_t length,
                                               int32_t textBegin, int32_t textEnd, int32_t position)
    : CharacterIterator(measuredLength(textPtr, length), textBegin, textEnd, position),
      text(textPtr) {}

UCharCharacterIterator::UCharCharacterIterator(const UCharCharacterIterator &that)
    : CharacterIterator(that), text(that.text) {}

UCharCharacterIterator &UCharCharacterIterator::operator=(const UCharCharacterIterator &that) {
    if (this != &that) {
        CharacterIterator::operator=(that);
        text = that.text;
    }
    return *this;
}

UCharCharacterIterator::~UCharCharacterIterator() {}

UBool UCharCharacterIterator::operator==(const ForwardCharacterIterator &that) const {
    if (this == &that) {
        return true;
    }
    if (getDynamicClassID() != that.getDynamicClassID()) {
        return false;
    }
    const UCharCharacterIterator &o = static_cast<const UCharCharacterIterator &>(that);
    return (UBool)(text == o.text && textLength == o.textLength && pos == o.pos &&
                   begin == o.begin && end == o.end);
}

// Hashes the units rather than the pointer. Iterators that operator== calls equal share text,
// length and indices, so their codes agree.
int32_t UCharCharacterIterator::hashCode() const {
    return uhash_hashUCharsN(text, textLength) ^ pos ^ begin ^ end;
}

CharacterIterator *UCharCharacterIterator::clone() const {
    return new UCharCharacterIterator(*this);
}

UChar UCharCharacterIterator::first() {
    pos = begin;
    return pos < end ? text[pos] : (UChar)DONE;
}

UChar UCharCharacterIterator::firstPostInc() {
    pos = begin;
    return pos < end ? text[pos++] : (UChar)DONE;
}

UChar32 UCharCharacterIterator::first32() {
    pos = begin;
    if (pos < end) {
        // Reads through a local index so that pos stays on the first code point; first32PostInc
        // passes pos itself and so ends up behind it.
        int32_t i = pos;
        UChar32 c;
        U16_NEXT(text, i, end, c);
        return c;
    }
    return DONE;
}

UChar32 UCharCharacterIterator::first32PostInc() {
    pos = begin;
    if (pos < end) {
        UChar32 c;
        U16_NEXT(text, pos, end, c);
        return c;
    }
    return DONE;
}

// Leaves pos on the last unit, so current returns the same unit afterwards. In an empty range pos
// stays at end.
UChar UCharCharacterIterator::last() {
    pos = end;
    return pos > begin ? text[--pos] : (UChar)DONE;
}

UChar32 UCharCharacterIterator::last32() {
    pos = end;
    if (pos > begin) {
        UChar32 c;
        U16_PREV(text, begin, pos, c);
        return c;
    }
    return DONE;
}

UChar UCharCharacterIterator::setIndex(int32_t position) {
    pos = pin(position, begin, end);
    return pos < end ? text[pos] : (UChar)DONE;
}

// Moves back to the lead when position falls on the trail of a pair. For the units 0061 D83D DE00,
// setIndex32(2) sets pos to 1 and returns 0x1F600.
UChar32 UCharCharacterIterator::setIndex32(int32_t position) {
    position = pin(position, begin, end);
    if (position < end) {
        U16_SET_CP_START(text, begin, position);
        int32_t i = pos = position;
        UChar32 c;
        U16_NEXT(text, i, end, c);
        return c;
    }
    pos = position;
    return DONE;
}

UChar UCharCharacterIterator::current() const {
    return (pos >= begin && pos < end) ? text[pos] : (UChar)DONE;
}

UChar32 UCharCharacterIterator::current32() const {
    if (pos >= begin && pos < end) {
        UChar32 c;
        // U16_GET joins the pair from either half, and pos does not move even if it stands on the
        // trail.
        U16_GET(text, begin, pos, end, c);
        return c;
    }
    return DONE;
}

// Steps, then reads. When no unit follows, pos goes to end, so previous afterwards returns the
// last unit.
UChar UCharCharacterIterator::next() {
    if (pos + 1 < end) {
        return text[++pos];
    }
    pos = end;
    return DONE;
}

UChar UCharCharacterIterator::nextPostInc() {
    return pos < end ? text[pos++] : (UChar)DONE;
}

UChar32 UCharCharacterIterator::next32() {
    if (pos < end) {
        // Skips the whole code point at pos before reading the following one, again through a
        // local index so that pos stays at its start.
        U16_FWD_1(text, pos, end);
        if (pos < end) {
            int32_t i = pos;
            UChar32 c;
            U16_NEXT(text, i, end, c);
            return c;
        }
    }
    pos = end;
    return DONE;
}

UChar32 UCharCharacterIterator::next32PostInc() {
    if (pos < end) {
        UChar32 c;
        U16_NEXT(text, pos, end, c);
        return c;
    }
    return DONE;
}

// The reliable loop condition, since a unit in the text that happens to equal DONE cannot be told
// from the end by the return value alone.
UBool UCharCharacterIterator::hasNext() {
    return (UBool)(pos < end);
}

// Steps back and then reads, so the unit returned is the one at the new pos. At begin, pos does
// not move.
UChar UCharCharacterIterator::previous() {
    return pos > begin ? text[--pos] : (UChar)DONE;
}

UChar32 UCharCharacterIterator::previous32() {
    if (pos > begin) {
        UChar32 c;
        U16_PREV(text, begin, pos, c);
        return c;
    }
    return DONE;
}

UBool UCharCharacterIterator::hasPrevious() {
    return (UBool)(pos > begin);
}

int32_t UCharCharacterIterator::move(int32_t delta, EOrigin origin) {
    // 64-bit sums: a huge delta pins instead of wrapping around.
    switch (origin) {
    case kStart: pos = pin((int64_t)begin + delta, begin, end); break;
    case kCurrent: pos = pin((int64_t)pos + delta, begin, end); break;
    case kEnd: pos = pin((int64_t)end + delta, begin, end); break;
    default: pos = pin(pos, begin, end); break;
    }
    return pos;
}

int32_t UCharCharacterIterator::move32(int32_t delta, EOrigin origin) {
    // Step counts as 64-bit values so that -INT32_MIN is representable.
    int64_t forward = 0, backward = 0;
    switch (origin) {
    case kStart:
        pos = begin;
        forward = delta > 0 ? delta : 0;
        break;
    case kCurrent:
        if (delta > 0) {
            forward = delta;
        } else {
            backward = -(int64_t)delta;
        }
        break;
    case kEnd:
        pos = end;
        backward = delta < 0 ? -(int64_t)delta : 0;
        break;
    default: break;
    }
    for (; forward > 0 && pos < end; --forward) {
        U16_FWD_1(text, pos, end);
    }
    for (; backward > 0 && pos > begin; --backward) {
        U16_BACK_1(text, begin, pos);
    }
    return pos;
}

void UCharCharacterIterator::getText(UnicodeString &result) {
    if (text == nullptr) {
        result.remove();
    } else {
        // Hands over the whole array, not just the part between begin and end.
        result.setTo(text, textLength);
    }
}

// Unlike in the constructors, a negative length means empty here and is not measured. The range is
// reset to the whole new text and pos to its start.
void UCharCharacterIterator::setText(const UChar *newText, int32_t newTextLength) {
    text = newText;
    if (newText == nullptr || newTextLength < 0) {
        newTextLength = 0;
    }
    textLength = end = newTextLength;
    pos = begin = 0;
}

U_NAMESPACE_END
