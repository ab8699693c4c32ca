// Word dictionaries for the dictionary break engines: which words of a
// dictionary are prefixes of a text.
//
// MutableTrieDictionary is the form we build a dictionary in: a ternary
// search tree of UTF-16 units (each node: a unit, a word-end flag, a lower,
// an equal and a higher child), with words added one at a time.
// CompactTrieDictionary is the form the engines read at run time and the
// data item stores: the same trie with every run of single-child nodes in
// one "vertical" node, every branch point in one "horizontal" node of
// sorted (unit, node) entries, and equal subtrees merged, so that the words
// ending alike share their tails. Our Thai word list (datapkg/brkitr: 25,110
// words, 154,068 units) is a ternary tree of 72,343 nodes, about 2.3 MB in
// memory; compacted it is a block of 13,781 nodes and 250,618 bytes.
//
// The compact block (a data item "TrDc" 1.0 holds it after its data header),
// in the platform's byte order:
//   0  uint32 size      bytes of the block: header, offsets and nodes
//   4  uint32 magic     0x44696301
//   8  uint16 nodeCount n, node 0 included
//  10  uint16 root      the root's node number
//  12  uint32 offsets[n] of each node from the start of the block (0 for node 0)
//  then the nodes, each starting with a flag word: bits 0..11 the count,
//  0x1000 vertical, 0x2000 "the text up to here is a word".
//   vertical:   flags, equal node (uint16), count units that follow one another
//   horizontal: flags, count entries (unit, equal node: 2 x uint16) ascending by unit
// A count of 0 ends the path; node 1 is the shared end of every word (0x2000,
// count 0). Node 0 stands for "no node" and is never followed.
//
// A block read from outside (a data item, a caller's memory) is checked
// completely before use: its lengths against the bytes there are, every
// node and node number inside the block, entries ascending, and no path
// that leads back to a node it came from. A block that fails is rejected
// with U_INVALID_FORMAT_ERROR (U_ILLEGAL_ARGUMENT_ERROR for a wrong magic);
// none is ever read out of bounds.
#ifndef ZYL_BREAKITER_TRIE_DICTIONARY_H
#define ZYL_BREAKITER_TRIE_DICTIONARY_H

#include "zyl/data.h"
#include "zyl/object.h"
#include "zyl/string_enumeration.h"
#include "zyl/utext.h"

U_NAMESPACE_BEGIN

class CompactTrieDictionary;

// The dictionary data item's format, "TrDc", and the block's magic.
constexpr uint8_t kTrieDictionaryDataFormat[4] = {0x54, 0x72, 0x44, 0x63};
constexpr uint32_t kCompactTrieMagic = 0x44696301;

class U_COMMON_API TrieWordDictionary : public UMemory {
public:
    virtual ~TrieWordDictionary();
    // From the text's current position: the lengths of the dictionary words
    // that are prefixes of the text (at most limit of them, shortest first)
    // in lengths, their number in count; reads at most maxLength. Returns the
    // length of the longest prefix of the text on any path of the trie
    // (which may be longer than the longest word) and leaves the text just
    // after it. Lengths count the text's native units (UTF-16 units for
    // UTF-16 text); a supplementary code point matches as its two units.
    virtual int32_t matches(UText *text, int32_t maxLength, int32_t *lengths, int &count,
                            int limit) const = 0;
    // Every word of the dictionary.
    virtual StringEnumeration *openWords(UErrorCode &status) const = 0;
};

struct TernaryNode;

class U_COMMON_API MutableTrieDictionary : public TrieWordDictionary {
public:
    // An empty dictionary whose root holds median, a unit near the middle
    // of the alphabet expected, to keep the tree balanced.
    MutableTrieDictionary(UChar median, UErrorCode &status);
    virtual ~MutableTrieDictionary();

    virtual int32_t matches(UText *text, int32_t maxLength, int32_t *lengths, int &count,
                            int limit) const override;
    virtual StringEnumeration *openWords(UErrorCode &status) const override;

    // Adds a word (length -1: NUL-terminated); an empty word adds nothing.
    virtual void addWord(const UChar *word, int32_t length, UErrorCode &status);

    const TernaryNode *getRoot() const { return fTrie; }

protected:
    // The walk behind matches and addWord: returns the UTF-16 units matched
    // along the equal path and leaves the text after the last whole code
    // point of them; parent is the last node visited, matched whether the
    // walk ended on the equal path.
    virtual int32_t search(UText *text, int32_t maxLength, int32_t *lengths, int &count, int limit,
                           TernaryNode *&parent, UBool &matched) const;

private:
    friend class CompactTrieDictionary;
    // Without a root, for cloneMutable (which adds one).
    explicit MutableTrieDictionary(UErrorCode &status);

    TernaryNode *fTrie;
    UText *fIter;  // reused to read the words being added
};

class U_COMMON_API CompactTrieDictionary : public TrieWordDictionary {
public:
    // Over a dictionary data item, which it adopts (and closes, also on failure).
    CompactTrieDictionary(UDataMemory *dataObj, UErrorCode &status);
    // Over a caller's block, which must outlive it; length: the bytes there
    // are (-1: trust the block's own size field).
    CompactTrieDictionary(const void *data, int32_t length, UErrorCode &status);
    // The compact form of dict, in a block of its own.
    CompactTrieDictionary(const MutableTrieDictionary &dict, UErrorCode &status);
    virtual ~CompactTrieDictionary();

    virtual int32_t matches(UText *text, int32_t maxLength, int32_t *lengths, int &count,
                            int limit) const override;
    virtual StringEnumeration *openWords(UErrorCode &status) const override;

    // The block (null when construction failed) and its size in bytes.
    virtual uint32_t dataSize() const;
    virtual const void *data() const;
    // A mutable dictionary holding the same words.
    virtual MutableTrieDictionary *cloneMutable(UErrorCode &status) const;

private:
    void check(int32_t length, UErrorCode &status);

    const uint8_t *fData;  // the block, checked
    UBool fOwnData;        // built here: freed by the destructor
    UDataMemory *fUData;   // the data item the block lies in, closed by the destructor
};

// The compact block of a mutable dictionary, allocated with uprv_malloc (the
// caller frees it); its size in *size. Null with U_ILLEGAL_ARGUMENT_ERROR
// for a path that ends without a word or more nodes than 16 bits number,
// U_MEMORY_ALLOCATION_ERROR when memory runs out.
U_COMMON_API void *compactMutableTrieDictionary(const MutableTrieDictionary &dict, uint32_t *size,
                                                UErrorCode &status);

U_NAMESPACE_END

#endif
