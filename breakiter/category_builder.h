// RBBICategoryBuilder: divides the code points into character categories,
// one per distinct combination of rule sets a code point belongs to, and
// stores them in the trie of the break data.
//
// The code points start as one range U+0000..U+10FFFF; every set leaf
// splits the ranges at its own range ends and adds itself to the ranges it
// covers. Ranges with the same sets (in the same order) share a category;
// real categories are numbered from 3 (1 and 2 are the end and the
// beginning of input). Under each set leaf hangs the alternation of the
// category leaves of its categories, which the table builder expands the
// set's references into.
#ifndef ZYL_BREAKITER_CATEGORY_BUILDER_H
#define ZYL_BREAKITER_CATEGORY_BUILDER_H

#include "data/trie.h"
#include "zyl/object.h"

U_NAMESPACE_BEGIN

class RBBIRuleBuilder;
class RBBIRuleNode;
class UVector;

struct RBBICategoryRange : public UMemory {
    UChar32 fStartChar;
    UChar32 fEndChar;  // inclusive
    int32_t fNum;      // the category, with the dictionary flag
    UVector *fIncludesSets;
    RBBICategoryRange *fNext;

    explicit RBBICategoryRange(UErrorCode &status);
    ~RBBICategoryRange();
    // Splits at where: a new range [where, end] after this one, which keeps [start, where).
    void split(UChar32 where, UErrorCode &status);
    // Whether one of the set leaves defines $dictionary.
    UBool isDictionaryRange() const;
};

class RBBICategoryBuilder : public UMemory {
public:
    explicit RBBICategoryBuilder(RBBIRuleBuilder *builder);
    ~RBBICategoryBuilder();

    void build();
    // Real categories + 3.
    int32_t getNumCharCategories() const { return fGroupCount + 3; }
    UBool sawBOF() const { return fSawBOF; }
    // The first code point of the category val (dictionary flag included), or -1.
    UChar32 getFirstChar(int32_t val) const;
    int32_t getTrieSize();
    void serializeTrie(uint8_t *where);

private:
    void addValToSets(UVector *sets, uint32_t val);
    void addValToSet(RBBIRuleNode *leaf, uint32_t val);

    RBBIRuleBuilder *fRB;
    UErrorCode &fStatus;
    RBBICategoryRange *fRangeList;
    UTrieBuilder *fTrie;
    int32_t fTrieSize;
    int32_t fGroupCount;
    UBool fSawBOF;

    RBBICategoryBuilder(const RBBICategoryBuilder &) = delete;
    RBBICategoryBuilder &operator=(const RBBICategoryBuilder &) = delete;
};

U_NAMESPACE_END

#endif
