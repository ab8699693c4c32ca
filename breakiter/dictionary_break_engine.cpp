// DictionaryBreakEngine (the run of dictionary characters, and UTF-16 copies
// of runs in other text forms) and ThaiBreakEngine, Thai words by dictionary.
#include "breakiter/dictionary_break_engine.h"

#include <initializer_list>

#include "breakiter/trie_dictionary.h"
#include "foundation/memory.h"
#include "foundation/vector.h"
#include "zyl/break_iterator.h"
#include "zyl/utf16.h"

U_NAMESPACE_BEGIN

DictionaryBreakEngine::DictionaryBreakEngine(uint32_t types) : fTypes(types) {}

DictionaryBreakEngine::~DictionaryBreakEngine() {}

UBool DictionaryBreakEngine::claimsCharacter(UChar32 c, int32_t breakType) const {
    return breakType >= 0 && breakType < 32 && ((1u << breakType) & fTypes) != 0 &&
           fSet.contains(c);
}

void DictionaryBreakEngine::setCharacters(const UnicodeSet &set) {
    fSet = set;
    fSet.compact();
    fSet.freeze();
}

int32_t DictionaryBreakEngine::findBoundaries(UText *text, int32_t rangeStart, int32_t rangeEnd,
                                              UBool reverse, int32_t breakType,
                                              UStack &found) const {
    int32_t start = (int32_t)utext_getNativeIndex(text);
    int32_t current = start;
    int32_t runStart, runEnd;
    int32_t units = 0;  // UTF-16 units of the run
    UChar32 c = utext_current32(text);
    if (reverse) {
        bool inSet = fSet.contains(c);
        while ((current = (int32_t)utext_getNativeIndex(text)) > rangeStart && inSet) {
            units += U16_LENGTH(c);
            c = utext_previous32(text);
            inSet = fSet.contains(c);
        }
        runStart = current;
        if (!inSet) {
            // Stopped on a character outside the set: the run starts after it.
            utext_next32(text);
            runStart = (int32_t)utext_getNativeIndex(text);
            utext_setNativeIndex(text, current);
        } else if (current >= 0) {
            units += U16_LENGTH(c);
        }
        if (runStart < rangeStart) {
            runStart = rangeStart;
        }
        utext_setNativeIndex(text, start);
        utext_next32(text);
        runEnd = (int32_t)utext_getNativeIndex(text);
        utext_setNativeIndex(text, current);
    } else {
        while ((current = (int32_t)utext_getNativeIndex(text)) < rangeEnd && fSet.contains(c)) {
            units += U16_LENGTH(c);
            utext_next32(text);
            c = utext_current32(text);
        }
        runStart = start;
        runEnd = current;
    }
    if (breakType < 0 || breakType >= 32 || ((1u << breakType) & fTypes) == 0) {
        return 0;
    }
    int32_t result = runEnd - runStart == units
                         ? divideUpDictionaryRange(text, runStart, runEnd, found)
                         : divideNative(text, runStart, runEnd, units, found);
    utext_setNativeIndex(text, current);
    return result;
}

// The run [rangeStart, rangeEnd) of units UTF-16 units in text whose native
// indexes are not UTF-16 offsets: divided as a UTF-16 copy, each boundary
// mapped back to the native index of its code point.
int32_t DictionaryBreakEngine::divideNative(UText *text, int32_t rangeStart, int32_t rangeEnd,
                                            int32_t units, UStack &found) const {
    enum { kStackUnits = 128 };
    UChar stackBuffer[kStackUnits];
    int32_t stackMap[kStackUnits + 1];
    UChar *buffer = stackBuffer;
    int32_t *map = stackMap;
    if (units > kStackUnits) {
        buffer = static_cast<UChar *>(uprv_malloc(sizeof(UChar) * (size_t)units));
        map = static_cast<int32_t *>(uprv_malloc(sizeof(int32_t) * ((size_t)units + 1)));
        if (buffer == nullptr || map == nullptr) {
            uprv_free(buffer);
            uprv_free(map);
            return 0;  // no memory: the run stays whole
        }
    }
    int32_t length = 0;
    utext_setNativeIndex(text, rangeStart);
    int32_t position;
    while ((position = (int32_t)utext_getNativeIndex(text)) < rangeEnd && length < units) {
        UChar32 c = utext_next32(text);
        map[length] = position;
        if (c <= 0xffff) {
            buffer[length++] = (UChar)c;
        } else if (length + 1 < units) {
            buffer[length] = U16_LEAD(c);
            map[length + 1] = position;
            buffer[length + 1] = U16_TRAIL(c);
            length += 2;
        } else {
            break;
        }
    }
    map[length] = (int32_t)utext_getNativeIndex(text);
    UErrorCode status = U_ZERO_ERROR;
    UText copy = UTEXT_INITIALIZER;
    utext_openUChars(&copy, buffer, length, &status);
    UStack breaks(status);
    int32_t count = 0;
    if (U_SUCCESS(status)) {
        count = divideUpDictionaryRange(&copy, 0, length, breaks);
    }
    utext_close(&copy);
    int32_t pushed = 0;
    for (int32_t i = 0; U_SUCCESS(status) && i < breaks.size(); ++i) {
        int32_t b = breaks.elementAti(i);
        if (b > 0 && b < length) {
            found.push(map[b], status);
            ++pushed;
        }
    }
    if (buffer != stackBuffer) {
        uprv_free(buffer);
        uprv_free(map);
    }
    return count < pushed ? count : pushed;
}

// ---- Thai ----

namespace {

constexpr UChar32 kPaiyannoi = 0x0e2f;
constexpr UChar32 kMaiyamok = 0x0e46;

// The heuristic's constants, in UTF-16 units (Thai is all in the BMP).
constexpr int32_t kMinimumRange = 4;   // shorter runs stay whole
constexpr int32_t kLookahead = 3;      // candidate words kept for the next steps
constexpr int32_t kRootCombine = 3;    // a word this short may take the unknown text after it
constexpr int32_t kPrefixCombine = 3;  // ... when no longer prefix of a word follows
constexpr int32_t kMaxCandidates = 20;

// The candidate words at one position of the text.
class PossibleWord {
public:
    PossibleWord() : fCount(0), fPrefix(0), fOffset(-1), fMark(0), fCurrent(0) {}

    // The words of dict that start at the text's position (ending before
    // rangeEnd); leaves the text after the longest. Computed once per position.
    int32_t candidates(UText *text, const TrieWordDictionary *dict, int32_t rangeEnd) {
        int32_t start = (int32_t)utext_getNativeIndex(text);
        if (start != fOffset) {
            fOffset = start;
            fPrefix = dict->matches(text, rangeEnd - start, fLengths, fCount, kMaxCandidates);
            if (fCount <= 0) {
                utext_setNativeIndex(text, start);
            }
        }
        if (fCount > 0) {
            utext_setNativeIndex(text, start + fLengths[fCount - 1]);
        }
        fCurrent = fCount - 1;
        fMark = fCurrent;
        return fCount;
    }
    // Takes the marked candidate: the text moves after it.
    int32_t acceptMarked(UText *text) {
        utext_setNativeIndex(text, fOffset + fLengths[fMark]);
        return fLengths[fMark];
    }
    // The next shorter candidate, if any (the text moves after it).
    bool backUp(UText *text) {
        if (fCurrent > 0) {
            utext_setNativeIndex(text, fOffset + fLengths[--fCurrent]);
            return true;
        }
        return false;
    }
    int32_t longestPrefix() const { return fPrefix; }
    void markCurrent() { fMark = fCurrent; }

private:
    int32_t fLengths[kMaxCandidates];
    int fCount;
    int32_t fPrefix;
    int32_t fOffset;
    int fMark;
    int fCurrent;
};

}  // namespace

ThaiBreakEngine::ThaiBreakEngine(const TrieWordDictionary *adoptDictionary, UErrorCode &status)
    : DictionaryBreakEngine((1u << UBRK_WORD) | (1u << UBRK_LINE)), fDictionary(adoptDictionary) {
    if (U_FAILURE(status)) {
        return;
    }
    fThaiWordSet.applyPattern(UnicodeString(true, u"[[:Thai:]&[:LineBreak=SA:]]", -1), status);
    if (U_SUCCESS(status)) {
        setCharacters(fThaiWordSet);
    }
    fMarkSet.applyPattern(UnicodeString(true, u"[[:Thai:]&[:LineBreak=SA:]&[:M:]]", -1), status);
    fMarkSet.add(0x0020);
    fEndWordSet = fThaiWordSet;
    fEndWordSet.remove(0x0e31);          // MAI HAN-AKAT
    fEndWordSet.remove(0x0e40, 0x0e44);  // SARA E through SARA AI MAIMALAI
    fBeginWordSet.add(0x0e01, 0x0e2e);   // KO KAI through HO NOKHUK
    fBeginWordSet.add(0x0e40, 0x0e44);   // SARA E through SARA AI MAIMALAI
    fSuffixSet.add(kPaiyannoi);
    fSuffixSet.add(kMaiyamok);
    // Frozen: shared by every iterator, and fast to test.
    for (UnicodeSet *set : {&fThaiWordSet, &fMarkSet, &fEndWordSet, &fBeginWordSet, &fSuffixSet}) {
        set->compact();
        set->freeze();
    }
    if (U_SUCCESS(status) &&
        (fThaiWordSet.isBogus() || fMarkSet.isBogus() || fEndWordSet.isBogus() || fSet.isBogus())) {
        status = U_MEMORY_ALLOCATION_ERROR;
    }
}

ThaiBreakEngine::~ThaiBreakEngine() {
    delete fDictionary;
}

int32_t ThaiBreakEngine::divideUpDictionaryRange(UText *text, int32_t rangeStart, int32_t rangeEnd,
                                                 UStack &found) const {
    if (rangeEnd - rangeStart < kMinimumRange) {
        return 0;  // too short to hold two words
    }
    UErrorCode status = U_ZERO_ERROR;
    PossibleWord words[kLookahead];
    int32_t wordsFound = 0;
    int32_t initialSize = found.size();
    int32_t current;
    utext_setNativeIndex(text, rangeStart);
    while (U_SUCCESS(status) && (current = (int32_t)utext_getNativeIndex(text)) < rangeEnd) {
        int32_t wordLength = 0;
        PossibleWord &here = words[wordsFound % kLookahead];
        PossibleWord &next = words[(wordsFound + 1) % kLookahead];
        PossibleWord &afterNext = words[(wordsFound + 2) % kLookahead];
        int32_t candidates = here.candidates(text, fDictionary, rangeEnd);
        if (candidates == 1) {
            wordLength = here.acceptMarked(text);
            ++wordsFound;
        } else if (candidates > 1) {
            // Of several candidates, the longest one after which two more
            // words follow; else the longest after which one follows; else
            // the longest.
            if ((int32_t)utext_getNativeIndex(text) < rangeEnd) {
                bool best = false;
                bool marked = false;
                do {
                    if (next.candidates(text, fDictionary, rangeEnd) > 0) {
                        if (!marked) {
                            here.markCurrent();
                            marked = true;
                        }
                        if ((int32_t)utext_getNativeIndex(text) >= rangeEnd) {
                            break;
                        }
                        do {
                            if (afterNext.candidates(text, fDictionary, rangeEnd) > 0) {
                                here.markCurrent();
                                best = true;
                                break;
                            }
                        } while (next.backUp(text));
                    }
                } while (!best && here.backUp(text));
            }
            wordLength = here.acceptMarked(text);
            ++wordsFound;
        }

        // Text the dictionary does not know: a short word (or none) takes
        // the characters after it up to where a plausible word starts, a
        // character that may end a word followed by one that may begin one
        // and a dictionary word from there.
        if ((int32_t)utext_getNativeIndex(text) < rangeEnd && wordLength < kRootCombine) {
            PossibleWord &unknown = words[wordsFound % kLookahead];
            if (unknown.candidates(text, fDictionary, rangeEnd) <= 0 &&
                (wordLength == 0 || unknown.longestPrefix() < kPrefixCombine)) {
                int32_t remaining = rangeEnd - (current + wordLength);
                UChar32 pc = utext_current32(text);
                int32_t chars = 0;
                for (;;) {
                    utext_next32(text);
                    UChar32 uc = utext_current32(text);
                    ++chars;
                    if (--remaining <= 0) {
                        break;
                    }
                    if (fEndWordSet.contains(pc) && fBeginWordSet.contains(uc)) {
                        int32_t n = words[(wordsFound + 1) % kLookahead].candidates(
                            text, fDictionary, rangeEnd);
                        utext_setNativeIndex(text, current + wordLength + chars);
                        if (n > 0) {
                            break;
                        }
                    }
                    pc = uc;
                }
                if (wordLength <= 0) {
                    ++wordsFound;
                }
                wordLength += chars;
            } else {
                utext_setNativeIndex(text, current + wordLength);
            }
        }

        // Never a boundary before a combining mark.
        int32_t position;
        while ((position = (int32_t)utext_getNativeIndex(text)) < rangeEnd &&
               fMarkSet.contains(utext_current32(text))) {
            utext_next32(text);
            wordLength += (int32_t)utext_getNativeIndex(text) - position;
        }

        // PAIYANNOI (abbreviation) and MAIYAMOK (repetition) join the word
        // before them when no dictionary word follows.
        if ((int32_t)utext_getNativeIndex(text) < rangeEnd && wordLength > 0) {
            UChar32 uc;
            if (words[wordsFound % kLookahead].candidates(text, fDictionary, rangeEnd) <= 0 &&
                fSuffixSet.contains(uc = utext_current32(text))) {
                if (uc == kPaiyannoi) {
                    if (!fSuffixSet.contains(utext_previous32(text))) {
                        // Skip over the previous character and the PAIYANNOI.
                        utext_next32(text);
                        utext_next32(text);
                        wordLength += 1;
                        uc = utext_current32(text);
                    } else {
                        utext_next32(text);  // back to the PAIYANNOI
                    }
                }
                if (uc == kMaiyamok) {
                    if (utext_previous32(text) != kMaiyamok) {
                        utext_next32(text);
                        utext_next32(text);
                        wordLength += 1;
                    } else {
                        utext_next32(text);
                    }
                }
            } else {
                utext_setNativeIndex(text, current + wordLength);
            }
        }

        if (wordLength > 0) {
            found.push(current + wordLength, status);
        } else {
            break;  // nothing was taken: the walk would stand still
        }
    }
    // The end of the run is the rules' boundary, not ours.
    if (found.size() > initialSize && found.peeki() >= rangeEnd) {
        found.popi();
        --wordsFound;
    }
    return wordsFound;
}

U_NAMESPACE_END
