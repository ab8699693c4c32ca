/*
 * zyl: character iterators, the class interface for walking UTF-16 text.
 *
 * ForwardCharacterIterator steps forward only; CharacterIterator adds a
 * position inside an iteration range [begin, end] of a text of known length,
 * moving by code units or by code points in both directions.
 * UCharCharacterIterator walks a caller-owned UChar array (the text must
 * outlive the iterator); StringCharacterIterator keeps its own copy of a
 * UnicodeString. Positions are pinned to the range, never reported as errors;
 * every unit or code point operation that finds no text returns DONE (0xFFFF),
 * which hasNext()/hasPrevious() tell apart from a real U+FFFF.
 */
#ifndef ZYL_CHARACTER_ITERATOR_H
#define ZYL_CHARACTER_ITERATOR_H

#include "zyl/object.h"
#include "zyl/unicode_string.h"

#ifdef __cplusplus

U_NAMESPACE_BEGIN

/*
 * Forward-only iteration. Virtual slots after the destructor and
 * getDynamicClassID: operator==, hashCode, nextPostInc, next32PostInc, hasNext.
 */
class U_COMMON_API ForwardCharacterIterator : public UObject {
public:
    /* Returned when there is no text at the position. */
    enum { DONE = 0xffff };

    virtual ~ForwardCharacterIterator();

    /* Same class, same text and same iteration state. */
    virtual UBool operator==(const ForwardCharacterIterator &that) const = 0;
    inline UBool operator!=(const ForwardCharacterIterator &that) const {
        return (UBool) !operator==(that);
    }
    virtual int32_t hashCode() const = 0;

    /* The unit / code point at the position, then moves past it; DONE at the end. */
    virtual UChar nextPostInc() = 0;
    virtual UChar32 next32PostInc() = 0;
    virtual UBool hasNext() = 0;

protected:
    ForwardCharacterIterator() {}
    ForwardCharacterIterator(const ForwardCharacterIterator &other) : UObject(other) {}
    ForwardCharacterIterator &operator=(const ForwardCharacterIterator &) { return *this; }
};

/*
 * Bidirectional iteration over the range [startIndex(), endIndex()] of a text
 * of getLength() units; 0 <= begin <= position <= end <= length always holds.
 */
class U_COMMON_API CharacterIterator : public ForwardCharacterIterator {
public:
    /* Origins of move and move32. */
    enum EOrigin { kStart, kCurrent, kEnd };

    virtual ~CharacterIterator();

    /* A new iterator over the same text in the same state; null when memory runs out. */
    virtual CharacterIterator *clone() const = 0;

    /* Position = begin; the unit there (DONE for an empty range). */
    virtual UChar first() = 0;
    /* Position = begin; the unit there, and position + 1. */
    virtual UChar firstPostInc();
    virtual UChar32 first32() = 0;
    virtual UChar32 first32PostInc();
    inline int32_t setToStart() { return move(0, kStart); }

    /* Position = end - 1 (one code point back for last32); the unit there, or
     * position = end and DONE for an empty range. */
    virtual UChar last() = 0;
    virtual UChar32 last32() = 0;
    inline int32_t setToEnd() { return move(0, kEnd); }

    /* Position pinned to [begin, end]; the unit (code point) there, DONE at end.
     * setIndex32 moves back onto the lead when it lands on the trail of a pair. */
    virtual UChar setIndex(int32_t position) = 0;
    virtual UChar32 setIndex32(int32_t position) = 0;

    /* The unit / the code point containing the position; DONE outside [begin, end). */
    virtual UChar current() const = 0;
    virtual UChar32 current32() const = 0;

    /* Moves forward one unit / code point and returns what starts there. */
    virtual UChar next() = 0;
    virtual UChar32 next32() = 0;
    /* Moves back one unit / code point and returns it; DONE at begin. */
    virtual UChar previous() = 0;
    virtual UChar32 previous32() = 0;
    virtual UBool hasPrevious() = 0;

    inline int32_t startIndex() const { return begin; }
    inline int32_t endIndex() const { return end; }
    inline int32_t getIndex() const { return pos; }
    inline int32_t getLength() const { return textLength; }

    /* Moves by delta units / code points from an origin, pinned to the range;
     * returns the new position. */
    virtual int32_t move(int32_t delta, EOrigin origin) = 0;
    virtual int32_t move32(int32_t delta, EOrigin origin) = 0;

    /* Replaces result with the whole text (the range does not matter). */
    virtual void getText(UnicodeString &result) = 0;

protected:
    CharacterIterator();
    explicit CharacterIterator(int32_t length);
    CharacterIterator(int32_t length, int32_t position);
    CharacterIterator(int32_t length, int32_t textBegin, int32_t textEnd, int32_t position);
    CharacterIterator(const CharacterIterator &that);
    CharacterIterator &operator=(const CharacterIterator &that);

    int32_t textLength; /* length of the whole text */
    int32_t pos;        /* current position */
    int32_t begin;      /* start of the iteration range */
    int32_t end;        /* limit of the iteration range */
};

/* Iterates over a UChar array that the caller keeps alive. */
class U_COMMON_API UCharCharacterIterator : public CharacterIterator {
public:
    /* length < 0 measures the NUL-terminated text; a null text is empty. */
    UCharCharacterIterator(const UChar *textPtr, int32_t length);
    UCharCharacterIterator(const UChar *textPtr, int32_t length, int32_t position);
    UCharCharacterIterator(const UChar *textPtr, int32_t length, int32_t textBegin, int32_t textEnd,
                           int32_t position);
    UCharCharacterIterator(const UCharCharacterIterator &that);
    virtual ~UCharCharacterIterator();
    UCharCharacterIterator &operator=(const UCharCharacterIterator &that);

    /* Same class, same text pointer, same length, position and range. */
    virtual UBool operator==(const ForwardCharacterIterator &that) const override;
    virtual int32_t hashCode() const override;
    virtual CharacterIterator *clone() const override;

    virtual UChar first() override;
    virtual UChar firstPostInc() override;
    virtual UChar32 first32() override;
    virtual UChar32 first32PostInc() override;
    virtual UChar last() override;
    virtual UChar32 last32() override;
    virtual UChar setIndex(int32_t position) override;
    virtual UChar32 setIndex32(int32_t position) override;
    virtual UChar current() const override;
    virtual UChar32 current32() const override;
    virtual UChar next() override;
    virtual UChar nextPostInc() override;
    virtual UChar32 next32() override;
    virtual UChar32 next32PostInc() override;
    virtual UBool hasNext() override;
    virtual UChar previous() override;
    virtual UChar32 previous32() override;
    virtual UBool hasPrevious() override;
    virtual int32_t move(int32_t delta, EOrigin origin) override;
    virtual int32_t move32(int32_t delta, EOrigin origin) override;
    virtual void getText(UnicodeString &result) override;

    /* A null text or a negative length gives an empty text (no measuring);
     * range [0, length], position 0. */
    void setText(const UChar *newText, int32_t newTextLength);

    ZYL_DECLARE_CLASS_ID;

protected:
    UCharCharacterIterator();

    const UChar *text; /* not owned */
};

/* Iterates over its own copy of a UnicodeString. */
class U_COMMON_API StringCharacterIterator : public UCharCharacterIterator {
public:
    StringCharacterIterator(const UnicodeString &textStr);
    StringCharacterIterator(const UnicodeString &textStr, int32_t textPos);
    StringCharacterIterator(const UnicodeString &textStr, int32_t textBegin, int32_t textEnd,
                            int32_t textPos);
    StringCharacterIterator(const StringCharacterIterator &that);
    virtual ~StringCharacterIterator();
    StringCharacterIterator &operator=(const StringCharacterIterator &that);

    /* Same class, equal string contents, same position and range. */
    virtual UBool operator==(const ForwardCharacterIterator &that) const override;
    virtual CharacterIterator *clone() const override;

    /* Copies newText; range [0, length], position 0. */
    void setText(const UnicodeString &newText);
    virtual void getText(UnicodeString &result) override;

    ZYL_DECLARE_CLASS_ID;

protected:
    StringCharacterIterator();
    /* Hidden: the iterator always walks its own copy. */
    void setText(const UChar *newText, int32_t newTextLength);

    UnicodeString ownedText;
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_CHARACTER_ITERATOR_H */
