// Dictionary break engines: the boundaries inside a run of characters that
// the rules cannot split (Thai, written without spaces between words) from
// a word dictionary, and the built-in factory that makes them from the
// dictionaries the break-iterator tree names.
#ifndef ZYL_BREAKITER_DICTIONARY_BREAK_ENGINE_H
#define ZYL_BREAKITER_DICTIONARY_BREAK_ENGINE_H

#include "breakiter/language_break_engine.h"
#include "zyl/char_properties.h"
#include "zyl/unicode_set.h"

U_NAMESPACE_BEGIN

class CompactTrieDictionary;
class TrieWordDictionary;

// An engine for the characters of one set: finds the run of them at the
// text's position and hands it to splitDictionaryRange.
class DictionaryBreakEngine : public LanguageBreakEngine {
public:
    // types: bit t set for each break type t the engine serves.
    explicit DictionaryBreakEngine(uint32_t types);
    virtual ~DictionaryBreakEngine();
    virtual UBool claimsCharacter(UChar32 c, int32_t breakType) const override;
    // The run starts at the text's position and ends before rangeEnd or the
    // first character outside the set. Runs over text whose native indexes
    // are not UTF-16 offsets (UTF-8, say) are split over a UTF-16 copy and
    // their boundaries mapped back, so that every form of a text breaks alike.
    virtual int32_t findBoundaries(UText *text, int32_t rangeStart, int32_t rangeEnd, UBool reverse,
                                   int32_t breakType, UStack &found) const override;

protected:
    // The set is copied and frozen.
    virtual void setCharacters(const UnicodeSet &set);
    // Pushes the boundaries inside [rangeStart, rangeEnd) of UTF-16 text
    // onto found, ascending; returns how many.
    virtual int32_t divideUpDictionaryRange(UText *text, int32_t rangeStart, int32_t rangeEnd,
                                            UStack &found) const = 0;

    UnicodeSet fSet;
    uint32_t fTypes;

private:
    int32_t divideNative(UText *text, int32_t rangeStart, int32_t rangeEnd, int32_t units,
                         UStack &found) const;
};

// Thai words from a dictionary, with the heuristics for text the dictionary
// does not cover (unknown words, marks, the repetition and abbreviation signs).
class ThaiBreakEngine : public DictionaryBreakEngine {
public:
    // Adopts the dictionary (deleted with the engine, also on failure).
    ThaiBreakEngine(const TrieWordDictionary *adoptDictionary, UErrorCode &status);
    virtual ~ThaiBreakEngine();

protected:
    virtual int32_t divideUpDictionaryRange(UText *text, int32_t rangeStart, int32_t rangeEnd,
                                            UStack &found) const override;

private:
    UnicodeSet fThaiWordSet;
    UnicodeSet fEndWordSet;
    UnicodeSet fBeginWordSet;
    UnicodeSet fSuffixSet;
    UnicodeSet fMarkSet;
    const TrieWordDictionary *fDictionary;
};

// The process-wide built-in factory: an engine per script that has a
// dictionary in the break-iterator tree ("dictionaries" of its root bundle),
// made the first time a character of the script is met and shared by every
// iterator from then on.
class ZYLLanguageBreakFactory : public LanguageBreakFactory {
public:
    explicit ZYLLanguageBreakFactory(UErrorCode &status);
    virtual ~ZYLLanguageBreakFactory();
    virtual const LanguageBreakEngine *engineFor(UChar32 c, int32_t breakType) override;

protected:
    virtual const LanguageBreakEngine *createEngineFor(UChar32 c, int32_t breakType);
    virtual const CompactTrieDictionary *openDictionaryFor(UScriptCode script, int32_t breakType);

private:
    UStack *fEngines;
};

U_NAMESPACE_END

#endif
