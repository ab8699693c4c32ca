// CompactTrieDictionary: the checked reading of a compact trie block, prefix
// matching and word enumeration over it, and the compaction of a mutable
// dictionary into one. The layout is described in trie_dictionary.h.
#include <string.h>

#include "breakiter/trie_dictionary.h"
#include "breakiter/trie_dictionary_internal.h"
#include "foundation/hash.h"
#include "foundation/memory.h"
#include "foundation/vector.h"
#include "zyl/string_functions.h"
#include "zyl/unicode_string.h"

U_NAMESPACE_BEGIN

namespace {

constexpr uint32_t kHeaderSize = 12;
constexpr uint16_t kCountMask = 0x0fff;
constexpr uint16_t kVerticalNode = 0x1000;
constexpr uint16_t kParentEndsWord = 0x2000;
constexpr int32_t kMaxNodes = 0xffff;  // node numbers and the count are 16 bits
constexpr uint16_t kTerminalNode = 1;

// Reads of a block that need no alignment: a caller's block may have none.
inline uint16_t read16(const uint8_t *block, uint32_t offset) {
    uint16_t v;
    memcpy(&v, block + offset, 2);
    return v;
}
inline uint32_t read32(const uint8_t *block, uint32_t offset) {
    uint32_t v;
    memcpy(&v, block + offset, 4);
    return v;
}

// A view of a checked block.
struct CompactTrie {
    const uint8_t *block;

    uint16_t nodeCount() const { return read16(block, 8); }
    uint16_t root() const { return read16(block, 10); }
    uint32_t offset(uint16_t node) const { return read32(block, kHeaderSize + 4u * node); }
    uint16_t flags(uint16_t node) const { return read16(block, offset(node)); }
    // Vertical: the node that follows and the i-th unit.
    uint16_t verticalEqual(uint16_t node) const { return read16(block, offset(node) + 2); }
    UChar verticalUnit(uint16_t node, int32_t i) const {
        return read16(block, offset(node) + 4 + 2 * (uint32_t)i);
    }
    // Horizontal: the i-th entry's unit and node.
    UChar entryUnit(uint16_t node, int32_t i) const {
        return read16(block, offset(node) + 2 + 4 * (uint32_t)i);
    }
    uint16_t entryNode(uint16_t node, int32_t i) const {
        return read16(block, offset(node) + 4 + 4 * (uint32_t)i);
    }
};

// Every word of a block in UTF-16 order: a walk with an explicit stack of
// (node, next entry, depth).
class CompactTrieEnumeration : public TrieWords<CompactTrieEnumeration, const uint8_t *> {
public:
    CompactTrieEnumeration(const uint8_t *block, UErrorCode &status)
        : TrieWords(block), fTrie{block} {
        reset(status);
    }
    virtual const UnicodeString *snext(UErrorCode &status) override {
        if (U_FAILURE(status)) {
            return nullptr;
        }
        while (fStack.size() > 0) {
            Frame &f = fStack.top();
            uint16_t node = f.node;
            uint16_t flags = fTrie.flags(node);
            int32_t count = flags & kCountMask;
            int32_t depth = f.depth;
            if (f.entry < 0) {
                f.entry = 0;
                if ((flags & kParentEndsWord) != 0 && depth > 0) {
                    fWord.truncate(depth);
                    unistr = fWord;
                    return &unistr;
                }
                continue;
            }
            if ((flags & kVerticalNode) != 0) {
                if (f.entry == 0 && count > 0) {
                    f.entry = 1;
                    fWord.truncate(depth);
                    for (int32_t i = 0; i < count; ++i) {
                        fWord.append(fTrie.verticalUnit(node, i));
                    }
                    fStack.push({fTrie.verticalEqual(node), -1, depth + count}, status);
                } else {
                    fStack.pop();
                }
            } else if (f.entry < count) {
                int32_t i = f.entry++;
                fWord.truncate(depth);
                fWord.append(fTrie.entryUnit(node, i));
                fStack.push({fTrie.entryNode(node, i), -1, depth + 1}, status);
            } else {
                fStack.pop();
            }
            if (U_FAILURE(status)) {
                return nullptr;
            }
        }
        return nullptr;
    }
    virtual void reset(UErrorCode &status) override {
        fStack.clear();
        fWord.remove();
        fStack.push({fTrie.root(), -1, 0}, status);
    }

private:
    struct Frame {
        uint16_t node;
        int32_t entry;  // -1: not yet at the node; else the next entry to take
        int32_t depth;
    };
    CompactTrie fTrie;
    FrameStack<Frame> fStack;
    UnicodeString fWord;
};

}  // namespace

// ---- construction and checking ----

CompactTrieDictionary::CompactTrieDictionary(UDataMemory *dataObj, UErrorCode &status)
    : fData(nullptr), fOwnData(false), fUData(dataObj) {
    if (U_FAILURE(status)) {
        return;
    }
    if (dataObj == nullptr) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    fData = static_cast<const uint8_t *>(udata_getMemory(dataObj));
    check(udata_getLength(dataObj), status);
}

CompactTrieDictionary::CompactTrieDictionary(const void *data, int32_t length, UErrorCode &status)
    : fData(static_cast<const uint8_t *>(data)), fOwnData(false), fUData(nullptr) {
    if (U_FAILURE(status)) {
        fData = nullptr;
        return;
    }
    check(length, status);
}

CompactTrieDictionary::CompactTrieDictionary(const MutableTrieDictionary &dict, UErrorCode &status)
    : fData(nullptr), fOwnData(true), fUData(nullptr) {
    uint32_t size = 0;
    fData = static_cast<const uint8_t *>(compactMutableTrieDictionary(dict, &size, status));
}

CompactTrieDictionary::~CompactTrieDictionary() {
    if (fOwnData) {
        uprv_free(const_cast<uint8_t *>(fData));
    }
    udata_close(fUData);
}

// Checks the whole block against length bytes (-1: its own size field);
// on failure the dictionary keeps no block.
void CompactTrieDictionary::check(int32_t length, UErrorCode &status) {
    const uint8_t *block = fData;
    fData = nullptr;
    if (U_FAILURE(status)) {
        return;
    }
    if (block == nullptr) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    if (length >= 0 && length < (int32_t)kHeaderSize) {
        status = U_INVALID_FORMAT_ERROR;
        return;
    }
    if (read32(block, 4) != kCompactTrieMagic) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    uint32_t size = read32(block, 0);
    CompactTrie trie{block};
    uint32_t n = trie.nodeCount();
    uint32_t nodesStart = kHeaderSize + 4 * n;
    if ((length >= 0 && size > (uint32_t)length) || n < 2 || nodesStart > size ||
        trie.root() == 0 || trie.root() >= n) {
        status = U_INVALID_FORMAT_ERROR;
        return;
    }
    // Every node inside the block, every node it names a node of the block.
    for (uint32_t node = 1; node < n; ++node) {  // n fits in 16 bits
        uint32_t offset = trie.offset(node);
        if (offset < nodesStart || offset % 2 != 0 || offset > size - 2) {
            status = U_INVALID_FORMAT_ERROR;
            return;
        }
        uint16_t flags = trie.flags(node);
        uint32_t count = flags & kCountMask;
        bool vertical = (flags & kVerticalNode) != 0;
        uint64_t end = (uint64_t)offset + (vertical ? 4 + 2 * count : 2 + 4 * count);
        if (count == 0) {
            end = (uint64_t)offset + 2;
        }
        if (end > size) {
            status = U_INVALID_FORMAT_ERROR;
            return;
        }
        if (count == 0) {
            continue;
        }
        if (vertical) {
            uint16_t next = trie.verticalEqual(node);
            if (next == 0 || next >= n) {
                status = U_INVALID_FORMAT_ERROR;
                return;
            }
        } else {
            for (uint32_t i = 0; i < count; ++i) {
                uint16_t next = trie.entryNode(node, (int32_t)i);
                if (next == 0 || next >= n ||
                    (i > 0 &&
                     trie.entryUnit(node, (int32_t)i) <= trie.entryUnit(node, (int32_t)i - 1))) {
                    status = U_INVALID_FORMAT_ERROR;
                    return;
                }
            }
        }
    }
    // No path may come back to a node on it (the walks would never end): a
    // depth-first walk from the root with a colour per node (0 unseen, 1 on
    // the current path, 2 done).
    uint8_t *colour = static_cast<uint8_t *>(uprv_malloc(n));
    if (colour == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    memset(colour, 0, n);
    struct Frame {
        uint16_t node;
        int32_t next;
    };
    FrameStack<Frame> stack;
    stack.push({trie.root(), 0}, status);
    colour[trie.root()] = 1;
    while (U_SUCCESS(status) && stack.size() > 0) {
        Frame &f = stack.top();
        uint16_t flags = trie.flags(f.node);
        int32_t count = flags & kCountMask;
        int32_t children = count == 0 ? 0 : (flags & kVerticalNode) != 0 ? 1 : count;
        if (f.next >= children) {
            colour[f.node] = 2;
            stack.pop();
            continue;
        }
        int32_t i = f.next++;
        uint16_t child =
            (flags & kVerticalNode) != 0 ? trie.verticalEqual(f.node) : trie.entryNode(f.node, i);
        if (colour[child] == 1) {
            status = U_INVALID_FORMAT_ERROR;
        } else if (colour[child] == 0) {
            colour[child] = 1;
            stack.push({child, 0}, status);
        }
    }
    uprv_free(colour);
    if (U_SUCCESS(status)) {
        fData = block;
    }
}

uint32_t CompactTrieDictionary::dataSize() const {
    return fData != nullptr ? read32(fData, 0) : 0;
}

const void *CompactTrieDictionary::data() const {
    return fData;
}

// ---- reading ----

int32_t CompactTrieDictionary::matches(UText *text, int32_t maxLength, int32_t *lengths, int &count,
                                       int limit) const {
    count = 0;
    if (fData == nullptr) {
        return 0;
    }
    CompactTrie trie{fData};
    UnitReader in(text, maxLength);
    int32_t matched = 0;
    uint16_t node = trie.root();
    for (;;) {
        uint16_t flags = trie.flags(node);
        if ((flags & kParentEndsWord) != 0 && count < limit && in.atCodePointBoundary()) {
            lengths[count++] = in.length();
        }
        int32_t units = flags & kCountMask;
        if (units == 0 || in.atEnd()) {
            break;
        }
        if ((flags & kVerticalNode) != 0) {
            int32_t i = 0;
            while (i < units && !in.atEnd() && in.unit() == trie.verticalUnit(node, i)) {
                in.step();
                if (in.atCodePointBoundary()) {
                    matched = in.length();
                }
                ++i;
            }
            if (i < units) {
                break;
            }
            node = trie.verticalEqual(node);
        } else {
            UChar unit = in.unit();
            int32_t low = 0, high = units - 1;
            int32_t found = -1;
            while (low <= high) {
                int32_t middle = (low + high) / 2;
                UChar c = trie.entryUnit(node, middle);
                if (unit < c) {
                    high = middle - 1;
                } else if (unit > c) {
                    low = middle + 1;
                } else {
                    found = middle;
                    break;
                }
            }
            if (found < 0) {
                break;
            }
            in.step();
            if (in.atCodePointBoundary()) {
                matched = in.length();
            }
            node = trie.entryNode(node, found);
        }
    }
    in.moveTo(matched);
    return matched;
}

StringEnumeration *CompactTrieDictionary::openWords(UErrorCode &status) const {
    if (U_SUCCESS(status) && fData == nullptr) {
        status = U_INVALID_STATE_ERROR;
    }
    return CompactTrieEnumeration::open(fData, status);
}

MutableTrieDictionary *CompactTrieDictionary::cloneMutable(UErrorCode &status) const {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    if (fData == nullptr) {
        status = U_INVALID_STATE_ERROR;
        return nullptr;
    }
    // The root of the clone holds the middle unit of the root's entries, to
    // keep the rebuilt tree about as balanced as the one compacted.
    CompactTrie trie{fData};
    uint16_t rootFlags = trie.flags(trie.root());
    int32_t rootUnits = rootFlags & kCountMask;
    UChar median = 0x0e40;
    if (rootUnits > 0) {
        median = (rootFlags & kVerticalNode) != 0 ? trie.verticalUnit(trie.root(), 0)
                                                  : trie.entryUnit(trie.root(), rootUnits / 2);
    }
    MutableTrieDictionary *clone = new MutableTrieDictionary(median, status);
    if (clone == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    CompactTrieEnumeration words(fData, status);
    for (const UnicodeString *word; U_SUCCESS(status) && (word = words.snext(status)) != nullptr;) {
        clone->addWord(word->getBuffer(), word->length(), status);
    }
    if (U_FAILURE(status)) {
        delete clone;
        return nullptr;
    }
    return clone;
}

// ---- compaction ----

namespace {

// One node of the block being built; equal nodes are built once (a node is
// looked up by its contents before it is added), so the tails that words
// share are merged as they are built.
struct BuildNode : public UMemory {
    BuildNode(uint16_t f, const UnicodeString &b) : flags(f), body(b) {}
    uint16_t flags;      // kVerticalNode, kParentEndsWord and the count
    UnicodeString body;  // vertical: next node, then the units; horizontal: (unit, node) pairs
};

class CompactBuilder {
public:
    explicit CompactBuilder(UErrorCode &status)
        : fNodes(deleteBuildNode, nullptr, status), fIndex(status) {
        // Node 0 stands for no node, node 1 is the shared end of words.
        add(0, UnicodeString(), status);
        add(kParentEndsWord, UnicodeString(), status);
    }

    // The number of the compact node for a ternary subtree; 0 on failure.
    uint16_t build(const TernaryNode *node, bool parentEndsWord, UErrorCode &status);
    // A horizontal node without entries (not the terminal node: no word ends there).
    uint16_t emptyRoot(UErrorCode &status) { return add(0, UnicodeString(), status); }
    void *write(uint16_t root, uint32_t *size, UErrorCode &status);

private:
    static void deleteBuildNode(void *obj) { delete static_cast<BuildNode *>(obj); }
    uint16_t add(uint16_t flags, const UnicodeString &body, UErrorCode &status);

    UVector fNodes;    // BuildNode by number
    Hashtable fIndex;  // contents -> number
};

uint16_t CompactBuilder::add(uint16_t flags, const UnicodeString &body, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return 0;
    }
    UnicodeString key((UChar)flags);
    key.append(body);
    if (key.isBogus()) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return 0;
    }
    int32_t existing = fIndex.geti(key);
    if (existing != 0) {
        return (uint16_t)existing;
    }
    int32_t number = fNodes.size();
    if (number > kMaxNodes - 1) {
        status = U_ILLEGAL_ARGUMENT_ERROR;  // more nodes than 16 bits number
        return 0;
    }
    BuildNode *node = new BuildNode(flags, body);
    if (node == nullptr || node->body.isBogus()) {
        delete node;
        status = U_MEMORY_ALLOCATION_ERROR;
        return 0;
    }
    fNodes.addElement(node, status);
    if (U_FAILURE(status)) {
        delete node;
        return 0;
    }
    if (number >= 2) {
        fIndex.puti(key, number, status);
    }
    return U_SUCCESS(status) ? (uint16_t)number : 0;
}

uint16_t CompactBuilder::build(const TernaryNode *node, bool parentEndsWord, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return 0;
    }
    uint16_t flags = parentEndsWord ? kParentEndsWord : 0;
    UnicodeString body;
    if (node->low != nullptr || node->high != nullptr) {
        // A branch point: the siblings at this position in unit order (an
        // in-order walk of the lower and higher links).
        FrameStack<const TernaryNode *> pending;
        const TernaryNode *sibling = node;
        int32_t count = 0;
        while (U_SUCCESS(status) && (sibling != nullptr || pending.size() > 0)) {
            while (sibling != nullptr && U_SUCCESS(status)) {
                pending.push(sibling, status);
                sibling = sibling->low;
            }
            if (U_FAILURE(status)) {
                break;
            }
            sibling = pending.top();
            pending.pop();
            uint16_t next = 0;
            bool endsWord = (sibling->flags & kEndsWord) != 0;
            if (sibling->equal != nullptr) {
                next = build(sibling->equal, endsWord, status);
            } else if (endsWord) {
                next = kTerminalNode;
            }
            if (next != 0) {
                body.append(sibling->ch).append((UChar)next);
                ++count;
            }
            sibling = sibling->high;
        }
        if (U_FAILURE(status)) {
            return 0;
        }
        if (count > kCountMask) {
            status = U_ILLEGAL_ARGUMENT_ERROR;
            return 0;
        }
        return add((uint16_t)(flags | count), body, status);
    }
    // A chain without siblings: the units up to the next branch point or
    // word end, in one vertical node.
    UnicodeString units;
    const TernaryNode *last = node;
    units.append(node->ch);
    while (last->equal != nullptr && (last->flags & kEndsWord) == 0 &&
           last->equal->low == nullptr && last->equal->high == nullptr &&
           units.length() < kCountMask) {
        last = last->equal;
        units.append(last->ch);
    }
    uint16_t next;
    bool endsWord = (last->flags & kEndsWord) != 0;
    if (last->equal != nullptr) {
        next = build(last->equal, endsWord, status);
    } else if (endsWord) {
        next = kTerminalNode;
    } else {
        status = U_ILLEGAL_ARGUMENT_ERROR;  // a path that ends without a word
        return 0;
    }
    if (next == 0) {
        return 0;
    }
    body.append((UChar)next).append(units);
    if (body.isBogus()) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return 0;
    }
    return add((uint16_t)(flags | kVerticalNode | units.length()), body, status);
}

void *CompactBuilder::write(uint16_t root, uint32_t *size, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    int32_t n = fNodes.size();
    uint32_t total = kHeaderSize + 4 * (uint32_t)n;
    for (int32_t i = 1; i < n; ++i) {
        total += 2 + 2 * (uint32_t) static_cast<BuildNode *>(fNodes.elementAt(i))->body.length();
    }
    uint8_t *block = static_cast<uint8_t *>(uprv_malloc(total));
    if (block == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    memset(block, 0, total);
    uint16_t header16[2] = {(uint16_t)n, root};
    memcpy(block, &total, 4);
    memcpy(block + 8, header16, 4);
    uint32_t offset = kHeaderSize + 4 * (uint32_t)n;
    for (int32_t i = 1; i < n; ++i) {
        const BuildNode *node = static_cast<BuildNode *>(fNodes.elementAt(i));
        memcpy(block + kHeaderSize + 4 * (uint32_t)i, &offset, 4);
        memcpy(block + offset, &node->flags, 2);
        int32_t units = node->body.length();
        if (units > 0) {
            memcpy(block + offset + 2, node->body.getBuffer(), 2 * (size_t)units);
        }
        offset += 2 + 2 * (uint32_t)units;
    }
    // The magic goes in last: a block is valid only once complete.
    memcpy(block + 4, &kCompactTrieMagic, 4);
    *size = total;
    return block;
}

}  // namespace

void *compactMutableTrieDictionary(const MutableTrieDictionary &dict, uint32_t *size,
                                   UErrorCode &status) {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    CompactBuilder builder(status);
    const TernaryNode *root = dict.getRoot();
    uint16_t rootNumber;
    if (root == nullptr || (root->low == nullptr && root->high == nullptr &&
                            root->equal == nullptr && (root->flags & kEndsWord) == 0)) {
        // No words: a root without entries, which matches nothing.
        rootNumber = builder.emptyRoot(status);
    } else {
        rootNumber = builder.build(root, false, status);
    }
    return builder.write(rootNumber, size, status);
}

U_NAMESPACE_END
