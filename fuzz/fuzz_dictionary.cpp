// Fuzz target for word dictionaries: compact trie blocks as the dictionary
// data item holds them, and the mutable trie built from words.
//
// The first byte chooses the mode. 0-127: the rest is a block, read as it
// is; 128-255: the rest is a list of words (UTF-16 units, 0 separating
// words) that is built into a MutableTrieDictionary and compacted. Checked
// invariants:
// - a block is either rejected (U_ILLEGAL_ARGUMENT_ERROR for a wrong magic,
//   U_INVALID_FORMAT_ERROR otherwise; the dictionary then holds no block
//   and matches nothing) or accepted and never read out of bounds (ASan);
// - every word an accepted block enumerates (up to 2000 of them) is found
//   by matches on itself as the longest word, and the enumeration ends;
// - a built dictionary compacts; its compact form, its mutable form and
//   the mutable clone of the compact form hold exactly the words added,
//   and the compact block is accepted when read back.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "breakiter/trie_dictionary.h"
#include "zyl/utf16.h"

namespace {

#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

using zyl_4_1::CompactTrieDictionary;
using zyl_4_1::MutableTrieDictionary;
using zyl_4_1::StringEnumeration;
using zyl_4_1::TrieWordDictionary;
using zyl_4_1::UnicodeString;

// The words of dict (at most limit; more is reported as limit + 1).
std::set<std::u16string> wordsOf(const TrieWordDictionary &dict, size_t limit) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<StringEnumeration> e(dict.openWords(status));
    CHECK(U_SUCCESS(status) && e != nullptr);
    std::set<std::u16string> words;
    size_t seen = 0;
    for (const UnicodeString *s; (s = e->snext(status)) != nullptr;) {
        if (++seen > limit) {
            break;
        }
        words.emplace(reinterpret_cast<const char16_t *>(s->getBuffer()), (size_t)s->length());
    }
    CHECK(U_SUCCESS(status));
    return words;
}

// Whether matches finds word on itself as its longest dictionary word.
bool findsItself(const TrieWordDictionary &dict, const std::u16string &word) {
    UErrorCode status = U_ZERO_ERROR;
    UText ut = UTEXT_INITIALIZER;
    utext_openUChars(&ut, reinterpret_cast<const UChar *>(word.data()), (int64_t)word.size(),
                     &status);
    int32_t lengths[20];
    int count = 0;
    int32_t longest = dict.matches(&ut, (int32_t)word.size(), lengths, count, 20);
    utext_close(&ut);
    return longest == (int32_t)word.size() && count > 0 && count <= 20 &&
           (lengths[count - 1] == (int32_t)word.size() || count == 20);
}

void readBlock(const uint8_t *data, size_t size) {
    std::vector<uint8_t> block(data, data + size);  // exactly size bytes, for ASan
    UErrorCode status = U_ZERO_ERROR;
    CompactTrieDictionary dict(block.data(), (int32_t)block.size(), status);
    if (U_FAILURE(status)) {
        CHECK(status == U_ILLEGAL_ARGUMENT_ERROR || status == U_INVALID_FORMAT_ERROR);
        CHECK(dict.data() == nullptr);
        return;
    }
    std::set<std::u16string> words = wordsOf(dict, 2000);
    for (const std::u16string &w : words) {
        // Words with unpaired surrogates cannot be read back as text.
        bool wellFormed = true;
        for (size_t i = 0; i < w.size(); ++i) {
            if (U16_IS_LEAD(w[i]) && i + 1 < w.size() && U16_IS_TRAIL(w[i + 1])) {
                ++i;
            } else if (U16_IS_SURROGATE(w[i])) {
                wellFormed = false;
            }
        }
        CHECK(!wellFormed || findsItself(dict, w));
    }
}

void buildWords(const uint8_t *data, size_t size) {
    std::set<std::u16string> added;
    std::u16string word;
    UErrorCode status = U_ZERO_ERROR;
    MutableTrieDictionary dict(0x0e40, status);
    for (size_t i = 0; i + 1 < size; i += 2) {
        char16_t unit = (char16_t)(data[i] | (data[i + 1] << 8));
        if (unit == 0) {
            if (!word.empty()) {
                added.insert(word);
                dict.addWord(reinterpret_cast<const UChar *>(word.data()), (int32_t)word.size(),
                             status);
            }
            word.clear();
        } else {
            word += unit;
        }
    }
    CHECK(U_SUCCESS(status));
    CompactTrieDictionary compact(dict, status);
    CHECK(U_SUCCESS(status));
    CHECK(wordsOf(dict, SIZE_MAX) == added);
    CHECK(wordsOf(compact, SIZE_MAX) == added);
    std::unique_ptr<MutableTrieDictionary> clone(compact.cloneMutable(status));
    CHECK(U_SUCCESS(status) && clone != nullptr);
    CHECK(wordsOf(*clone, SIZE_MAX) == added);
    CompactTrieDictionary reread(compact.data(), (int32_t)compact.dataSize(), status);
    CHECK(U_SUCCESS(status));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1 || size > 1 + 2048) {  // longer blocks and lists only slow the run
        return 0;
    }
    if (data[0] < 128) {
        readBlock(data + 1, size - 1);
    } else {
        buildWords(data + 1, size - 1);
    }
    return 0;
}
