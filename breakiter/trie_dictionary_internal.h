// What the two dictionary forms share inside the library: the mutable
// tree's node, the reading of a UText as UTF-16 units, and a small stack of
// frames for the walks that must come back.
#ifndef ZYL_BREAKITER_TRIE_DICTIONARY_INTERNAL_H
#define ZYL_BREAKITER_TRIE_DICTIONARY_INTERNAL_H

#include "foundation/memory.h"
#include "zyl/string_enumeration.h"
#include "zyl/utext.h"
#include "zyl/utf16.h"

U_NAMESPACE_BEGIN

// Bit 0 of a node's flags: a word ends with this unit.
constexpr uint16_t kEndsWord = 1;

struct TernaryNode {
    UChar ch;
    uint16_t flags;
    TernaryNode *low;    // alternatives below ch at this position
    TernaryNode *equal;  // what follows ch
    TernaryNode *high;   // alternatives above ch
};

// A UText read as UTF-16 units from its current position (a supplementary
// code point as its two surrogates), at most maxLength native units of it.
// length() is the native distance from the start to the code point being
// read.
class UnitReader {
public:
    UnitReader(UText *text, int32_t maxLength)
        : fText(text), fStart(utext_getNativeIndex(text)), fMax(maxLength),
          fChar(utext_current32(text)), fSecond(false) {}
    // No more units: the end of the text, or of maxLength (a code point
    // that would cross it is not read).
    bool atEnd() const {
        if (fSecond) {
            return false;
        }
        if (fChar < 0 || length() >= fMax) {
            return true;
        }
        if (fChar > 0xffff) {
            int64_t here = utext_getNativeIndex(fText);
            utext_next32(fText);
            int64_t limit = utext_getNativeIndex(fText);
            utext_setNativeIndex(fText, here);
            return limit - fStart > fMax;
        }
        return false;
    }
    UChar unit() const {
        if (fChar <= 0xffff) {
            return (UChar)fChar;
        }
        return fSecond ? U16_TRAIL(fChar) : U16_LEAD(fChar);
    }
    // Past the unit: into the trail of a pair, or on to the next code point.
    void step() {
        if (fChar > 0xffff && !fSecond) {
            fSecond = true;
            return;
        }
        utext_next32(fText);
        fChar = utext_current32(fText);
        fSecond = false;
    }
    bool atCodePointBoundary() const { return !fSecond; }
    int32_t length() const { return (int32_t)(utext_getNativeIndex(fText) - fStart); }
    void moveTo(int32_t length) { utext_setNativeIndex(fText, fStart + length); }

private:
    UText *fText;
    int64_t fStart;
    int32_t fMax;
    UChar32 fChar;
    bool fSecond;  // reading the trail of a supplementary code point
};

// A growing array of trivially copyable frames in library memory.
template <typename T>
class FrameStack {
public:
    FrameStack() : fItems(nullptr), fSize(0), fCapacity(0) {}
    ~FrameStack() { uprv_free(fItems); }
    FrameStack(const FrameStack &) = delete;
    FrameStack &operator=(const FrameStack &) = delete;

    void push(const T &item, UErrorCode &status) {
        if (U_FAILURE(status)) {
            return;
        }
        if (fSize == fCapacity) {
            int32_t capacity = fCapacity == 0 ? 32 : fCapacity * 2;
            T *items = static_cast<T *>(uprv_realloc(fItems, sizeof(T) * (size_t)capacity));
            if (items == nullptr) {
                status = U_MEMORY_ALLOCATION_ERROR;
                return;
            }
            fItems = items;
            fCapacity = capacity;
        }
        fItems[fSize++] = item;
    }
    T &top() { return fItems[fSize - 1]; }
    void pop() { --fSize; }
    int32_t size() const { return fSize; }
    void clear() { fSize = 0; }

private:
    T *fItems;
    int32_t fSize;
    int32_t fCapacity;
};

// The base of the word enumerations of both forms: Derived walks its
// Source (a tree root, a block) lazily; count() walks a fresh copy.
template <typename Derived, typename Source>
class TrieWords : public StringEnumeration {
public:
    static UClassID getStaticClassID() {
        static char classID = 0;
        return &classID;
    }
    virtual UClassID getDynamicClassID() const override { return getStaticClassID(); }
    virtual int32_t count(UErrorCode &status) const override {
        if (U_FAILURE(status)) {
            return 0;
        }
        Derived copy(fSource, status);
        int32_t n = 0;
        while (copy.snext(status) != nullptr) {
            ++n;
        }
        return n;
    }
    // A new enumeration over source (null, with the status set, on failure).
    static StringEnumeration *open(Source source, UErrorCode &status) {
        if (U_FAILURE(status)) {
            return nullptr;
        }
        StringEnumeration *words = new Derived(source, status);
        if (words == nullptr) {
            status = U_MEMORY_ALLOCATION_ERROR;
        } else if (U_FAILURE(status)) {
            delete words;
            words = nullptr;
        }
        return words;
    }

protected:
    explicit TrieWords(Source source) : fSource(source) {}
    Source fSource;
};

U_NAMESPACE_END

#endif
