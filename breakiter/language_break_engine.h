// Language break engines: where the rule-based iterator hands over runs of
// dictionary characters (characters whose category carries the dictionary
// flag), and the engine that passes over runs no engine handles.
//
// An iterator asks, for the first dictionary character of a run: its own
// engines (found before), then the process-wide factories (last added first),
// and otherwise its UnhandledEngine, which from then on claims that
// character's whole script. Dictionary engines (a Thai engine, say) plug in
// as a factory through rbbiAddLanguageBreakFactory.
#ifndef ZYL_BREAKITER_LANGUAGE_BREAK_ENGINE_H
#define ZYL_BREAKITER_LANGUAGE_BREAK_ENGINE_H

#include "zyl/object.h"
#include "zyl/utext.h"

U_NAMESPACE_BEGIN

class UStack;
class UnicodeSet;

class LanguageBreakEngine : public UMemory {
public:
    virtual ~LanguageBreakEngine();
    // Whether this engine finds breaks in text of c for breakType (0..4).
    virtual UBool claimsCharacter(UChar32 c, int32_t breakType) const = 0;
    // The text is at the first character of a run inside [rangeStart,
    // rangeEnd). Pushes the boundaries found strictly inside the run, in
    // ascending order, onto found (32-bit positions), leaves the text at the
    // end of the run it handled and returns how many it pushed.
    virtual int32_t findBoundaries(UText *text, int32_t rangeStart, int32_t rangeEnd, UBool reverse,
                                   int32_t breakType, UStack &found) const = 0;
};

class LanguageBreakFactory : public UMemory {
public:
    virtual ~LanguageBreakFactory();
    // An engine for c and breakType, owned by the factory and safe to share
    // between threads; null when the factory has none.
    virtual const LanguageBreakEngine *engineFor(UChar32 c, int32_t breakType) = 0;
};

// Passes over runs of characters no engine handles, without boundaries.
class UnhandledEngine : public LanguageBreakEngine {
public:
    explicit UnhandledEngine(UErrorCode &status);
    virtual ~UnhandledEngine();
    virtual UBool claimsCharacter(UChar32 c, int32_t breakType) const override;
    virtual int32_t findBoundaries(UText *text, int32_t rangeStart, int32_t rangeEnd, UBool reverse,
                                   int32_t breakType, UStack &found) const override;
    // From now on claims c and every character of its script (the set holds
    // the most recently absorbed script only) for breakType 0..3.
    virtual void absorbCharacter(UChar32 c, int32_t breakType);

private:
    enum { kTypes = 4 };
    UnicodeSet *fHandled[kTypes];
};

// Adds a factory (adopted) to the process-wide factories; they are deleted
// by u_cleanup. Failure deletes the factory.
void rbbiAddLanguageBreakFactory(LanguageBreakFactory *factory, UErrorCode &status);

// The first engine that one of the process-wide factories offers for c and
// breakType, asking the last added first; null when none does.
const LanguageBreakEngine *rbbiEngineFromFactories(UChar32 c, int32_t breakType);

U_NAMESPACE_END

#endif
