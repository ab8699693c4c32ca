// MutableTrieDictionary: the ternary search tree we build dictionaries in,
// with its prefix matching and its word enumeration. Every walk over the
// tree is a loop (with an explicit stack where it must come back), so that
// no word list, however long or skewed, can exhaust the call stack.
#include "breakiter/trie_dictionary.h"

#include <initializer_list>

#include "breakiter/trie_dictionary_internal.h"
#include "foundation/memory.h"
#include "foundation/vector.h"
#include "zyl/string_functions.h"
#include "zyl/unicode_string.h"

U_NAMESPACE_BEGIN

TrieWordDictionary::~TrieWordDictionary() {}

namespace {

TernaryNode *newNode(UChar c) {
    TernaryNode *node = static_cast<TernaryNode *>(uprv_malloc(sizeof(TernaryNode)));
    if (node != nullptr) {
        node->ch = c;
        node->flags = 0;
        node->low = node->equal = node->high = nullptr;
    }
    return node;
}

// Frees a tree without recursion: the nodes still to free form one list
// linked through their higher pointers, onto which each node's lower and
// equal subtrees are spliced (each with its chain of higher siblings) as it
// is freed.
void deleteTree(TernaryNode *root) {
    TernaryNode *list = nullptr;
    auto insert = [&list](TernaryNode *chain) {
        if (chain == nullptr) {
            return;
        }
        TernaryNode *last = chain;
        while (last->high != nullptr) {
            last = last->high;
        }
        last->high = list;
        list = chain;
    };
    insert(root);
    while (list != nullptr) {
        TernaryNode *node = list;
        list = node->high;
        insert(node->low);
        insert(node->equal);
        uprv_free(node);
    }
}

// Every word of the tree in UTF-16 order: an in-order walk with an explicit
// stack of (node, depth, state).
class MutableTrieEnumeration : public TrieWords<MutableTrieEnumeration, const TernaryNode *> {
public:
    MutableTrieEnumeration(const TernaryNode *root, UErrorCode &status) : TrieWords(root) {
        reset(status);
    }
    virtual const UnicodeString *snext(UErrorCode &status) override {
        if (U_FAILURE(status)) {
            return nullptr;
        }
        while (fStack.size() > 0) {
            Frame &f = fStack.top();
            if (f.state == 0) {
                f.state = 1;
                if (f.node->low != nullptr) {
                    push(f.node->low, f.depth, status);
                }
            } else if (f.state == 1) {
                f.state = 2;
                const TernaryNode *node = f.node;
                int32_t depth = f.depth;
                fWord.truncate(depth);
                fWord.append(node->ch);
                if (node->equal != nullptr) {
                    push(node->equal, depth + 1, status);
                }
                if ((node->flags & kEndsWord) != 0) {
                    unistr = fWord;
                    return &unistr;
                }
            } else {
                const TernaryNode *high = f.node->high;
                int32_t depth = f.depth;
                fStack.pop();
                if (high != nullptr) {
                    push(high, depth, status);
                }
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
        if (fSource != nullptr) {
            push(fSource, 0, status);
        }
    }

private:
    struct Frame {
        const TernaryNode *node;
        int32_t depth;
        int32_t state;  // 0: lower subtree next, 1: the node itself, 2: higher subtree
    };
    void push(const TernaryNode *node, int32_t depth, UErrorCode &status) {
        fStack.push({node, depth, 0}, status);
    }

    FrameStack<Frame> fStack;
    UnicodeString fWord;
};

}  // namespace

MutableTrieDictionary::MutableTrieDictionary(UChar median, UErrorCode &status)
    : fTrie(nullptr), fIter(nullptr) {
    if (U_FAILURE(status)) {
        return;
    }
    fTrie = newNode(median);
    fIter = utext_openUChars(nullptr, nullptr, 0, &status);
    if (U_SUCCESS(status) && (fTrie == nullptr || fIter == nullptr)) {
        status = U_MEMORY_ALLOCATION_ERROR;
    }
}

MutableTrieDictionary::MutableTrieDictionary(UErrorCode &status) : fTrie(nullptr), fIter(nullptr) {
    if (U_FAILURE(status)) {
        return;
    }
    fIter = utext_openUChars(nullptr, nullptr, 0, &status);
    if (U_SUCCESS(status) && fIter == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
    }
}

MutableTrieDictionary::~MutableTrieDictionary() {
    deleteTree(fTrie);
    utext_close(fIter);
}

int32_t MutableTrieDictionary::search(UText *text, int32_t maxLength, int32_t *lengths, int &count,
                                      int limit, TernaryNode *&parent, UBool &matched) const {
    TernaryNode *node = fTrie;
    parent = nullptr;
    matched = false;
    count = 0;
    UnitReader in(text, maxLength);
    int32_t matchedLength = 0;
    int32_t units = 0;
    while (node != nullptr && !in.atEnd()) {
        UChar unit = in.unit();
        parent = node;
        if (unit < node->ch) {
            matched = false;
            node = node->low;
        } else if (unit > node->ch) {
            matched = false;
            node = node->high;
        } else {
            matched = true;
            ++units;
            in.step();
            if (in.atCodePointBoundary()) {
                matchedLength = in.length();
                if ((node->flags & kEndsWord) != 0 && count < limit) {
                    lengths[count++] = matchedLength;
                }
            }
            node = node->equal;
        }
    }
    in.moveTo(matchedLength);
    return units;
}

int32_t MutableTrieDictionary::matches(UText *text, int32_t maxLength, int32_t *lengths, int &count,
                                       int limit) const {
    TernaryNode *parent;
    UBool matched;
    int64_t start = utext_getNativeIndex(text);
    search(text, maxLength, lengths, count, limit, parent, matched);
    return (int32_t)(utext_getNativeIndex(text) - start);  // on a code point boundary
}

void MutableTrieDictionary::addWord(const UChar *word, int32_t length, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return;
    }
    if (word == nullptr || length < -1) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    if (length == -1) {
        length = u_strlen(word);
    }
    if (length == 0) {
        return;
    }
    if (fTrie == nullptr) {
        fTrie = newNode(word[0]);
        if (fTrie == nullptr) {
            status = U_MEMORY_ALLOCATION_ERROR;
            return;
        }
    }
    // The search tells where the new nodes go: after the units it matched
    // along the equal path, below the last node it visited.
    utext_openUChars(fIter, word, length, &status);
    if (U_FAILURE(status)) {
        return;
    }
    TernaryNode *parent = nullptr;
    UBool matched = false;
    int count = 0;
    int32_t index = search(fIter, length, nullptr, count, 0, parent, matched);
    if (index == length && matched) {
        parent->flags |= kEndsWord;  // the whole word was there already
        return;
    }
    TernaryNode *first = newNode(word[index]);
    if (first == nullptr) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    TernaryNode *last = first;
    for (int32_t i = index + 1; i < length; ++i) {
        TernaryNode *next = newNode(word[i]);
        if (next == nullptr) {
            deleteTree(first);
            status = U_MEMORY_ALLOCATION_ERROR;
            return;
        }
        last->equal = next;
        last = next;
    }
    last->flags |= kEndsWord;
    if (matched) {
        parent->equal = first;
    } else if (word[index] < parent->ch) {
        parent->low = first;
    } else {
        parent->high = first;
    }
}

StringEnumeration *MutableTrieDictionary::openWords(UErrorCode &status) const {
    return MutableTrieEnumeration::open(fTrie, status);
}

U_NAMESPACE_END
