// Dictionary-based breaking: Thai words from our dictionary in word and line
// iteration, over UTF-16 and UTF-8 text alike; the trie dictionaries against
// a naive model of "the words that are prefixes of the text", their round
// trip between the mutable and compact forms, and compact blocks damaged
// field by field.
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "break_test_support.h"
#include "breakiter/trie_dictionary.h"
#include "zyl/utf16.h"

namespace {

using zyl::CompactTrieDictionary;
using zyl::MutableTrieDictionary;
using zyl::UnicodeString;
using zyltest::fromUTF8;

// The pieces of text (UTF-8) between the boundaries of bi over it, walked
// over a UTF-16 and a UTF-8 UText; the two must agree.
std::vector<std::string> pieces(zyl::RuleBasedBreakIterator &bi, const std::string &text) {
    std::vector<std::string> utf8Pieces;
    UErrorCode status = U_ZERO_ERROR;
    UText ut = UTEXT_INITIALIZER;
    // Native indexes of a UTF-8 UText are byte offsets, so the boundaries below cut the
    // std::string directly.
    utext_openUTF8(&ut, text.data(), (int64_t)text.size(), &status);
    bi.setText(&ut, status);
    int32_t start = 0;
    // The walk starts at 0 and each step yields the piece that ends at the new boundary. An empty
    // text has no boundary after 0 and gives no pieces.
    for (int32_t end = bi.next(); end != UBRK_DONE; end = bi.next()) {
        utf8Pieces.push_back(text.substr((size_t)start, (size_t)(end - start)));
        start = end;
    }
    utext_close(&ut);

    UnicodeString s = fromUTF8(text);
    // Replaces the UTF-8 text, closed above, before the iterator moves again. The UText and s are
    // both gone when this function returns, so a caller must set a text before using the iterator
    // further.
    bi.setText(s);
    std::vector<std::string> utf16Pieces;
    start = 0;
    for (int32_t end = bi.next(); end != UBRK_DONE; end = bi.next()) {
        UnicodeString piece(s, start, end - start);
        std::string utf8;
        int32_t length = 0;
        // One UTF-16 unit needs at most 3 bytes in UTF-8 (a surrogate pair takes 4 for its two
        // units), and 1 more is for the terminating NUL. "ภาษา" has 4 units, so the buffer is 13
        // bytes and 12 are used.
        std::vector<char> buffer((size_t)piece.length() * 3 + 1);
        u_strToUTF8(buffer.data(), (int32_t)buffer.size(), &length, piece.getBuffer(),
                    piece.length(), &status);
        utf16Pieces.emplace_back(buffer.data(), (size_t)length);
        start = end;
    }
    EXPECT_EQ(utf8Pieces, utf16Pieces) << "UTF-8 and UTF-16 disagree on " << text;
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return utf16Pieces;
}

TEST(ThaiBreaking, SentencesBreakIntoDictionaryWords) {
    struct Case {
        const char *text;
        std::vector<std::string> words;
        const char *why;
    } const cases[] = {
        {"ภาษาไทย", {"ภาษา", "ไทย"}, "two dictionary words: one boundary, none at the end"},
        {"แมวกินปลา", {"แมว", "กิน", "ปลา"}, "three short words"},
        {"ฉันรักเมืองไทย", {"ฉัน", "รัก", "เมือง", "ไทย"}, "leading vowel sign SARA E"},
        {"คนไทยชอบกินข้าวเหนียว",
         {"คน", "ไทย", "ชอบ", "กิน", "ข้าวเหนียว"},
         "the longest word where a shorter one also fits"},
        {"ซอฟต์แวร์คอมพิวเตอร์", {"ซอฟต์แวร์", "คอมพิวเตอร์"}, "tone marks and THANTHAKHAT inside"},
        {"ภาษาไทย 123 abc ภาษา",
         {"ภาษา", "ไทย", " ", "123", " ", "abc", " ", "ภาษา"},
         "Thai runs between other text"},
        {"กกก", {"กกก"}, "a run shorter than 4 units stays whole"},
        {"ขขขขขขภาษา", {"ขขขขขข", "ภาษา"}, "an unknown word, split where a dictionary word starts"},
        {"ดีๆนะ", {"ดีๆ", "นะ"}, "MAIYAMOK joins the word before it"},
        {"มากๆ", {"มากๆ"}, "... also at the end of the run"},
        {"ສະບາຍດີ", {"ສະບາຍດີ"}, "Lao: dictionary characters without a dictionary stay whole"},
    };
    // Both iterators serve all the cases, since pieces sets a new text each time.
    auto word = zyltest::built(zyltest::kWord);
    auto line = zyltest::built(zyltest::kLine);
    ASSERT_TRUE(word && line);
    for (const Case &c : cases) {
        EXPECT_EQ(pieces(*word, c.text), c.words) << c.text << ": " << c.why;
    }
    // Line breaks inside Thai are the word boundaries (the space stays with
    // the word before it).
    std::vector<std::string> expected = {"ภาษา", "ไทย ", "ภาษา"};
    EXPECT_EQ(pieces(*line, "ภาษาไทย ภาษา"), expected);
}

TEST(ThaiBreaking, RandomAccessInsideADictionaryRun) {
    auto bi = zyltest::built(zyltest::kWord);
    ASSERT_TRUE(bi);
    UnicodeString text = fromUTF8("abc แมวกินปลา def");
    bi->setText(text);
    std::vector<int32_t> forward = zyltest::forwardBoundaries(*bi);
    // The run takes up 4 to 13, with breaks between its words at 7 and 10. The neighbours at 3, 4,
    // 13 and 14 come from the spaces.
    std::vector<int32_t> expected = {0, 3, 4, 7, 10, 13, 14, 17};
    EXPECT_EQ(forward, expected);
    // Going backward enters the run from its end, and preceding enters it from any offset, yet
    // both must find the same breaks as the forward walk.
    EXPECT_EQ(zyltest::backwardBoundaries(*bi), expected);
    EXPECT_EQ(zyltest::precedingBoundaries(*bi, text.length()), expected);
    // 8 lies inside the second word, which spans 7 to 10, so the answers are the two ends of that
    // word and not those of the whole run. Likewise 11 lies inside the third.
    EXPECT_EQ(bi->following(8), 10);
    EXPECT_EQ(bi->preceding(8), 7);
    EXPECT_TRUE(bi->isBoundary(10));
    EXPECT_FALSE(bi->isBoundary(11));
}

// ---- the dictionaries ----

std::u16string u16(const std::string &utf8) {
    UnicodeString s = fromUTF8(utf8);
    return std::u16string(reinterpret_cast<const char16_t *>(s.getBuffer()), (size_t)s.length());
}

// Reads a dictionary back through its enumeration, checking order, uniqueness and the reported
// count on the way. The result can be compared directly with a model set.
std::set<std::u16string> words(const zyl::TrieWordDictionary &dict) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<zyl::StringEnumeration> e(dict.openWords(status));
    std::set<std::u16string> result;
    std::vector<std::u16string> inOrder;
    for (const UnicodeString *s; e && (s = e->snext(status)) != nullptr;) {
        // Each word is copied at once, because the string that snext returns belongs to the
        // enumeration and is good only until the next call.
        inOrder.emplace_back(reinterpret_cast<const char16_t *>(s->getBuffer()),
                             (size_t)s->length());
    }
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    EXPECT_TRUE(std::is_sorted(inOrder.begin(), inOrder.end())) << "words come in UTF-16 order";
    result.insert(inOrder.begin(), inOrder.end());
    // The set drops duplicates and the vector keeps them, so equal sizes mean that no word came
    // twice.
    EXPECT_EQ(result.size(), inOrder.size()) << "each word once";
    if (e) {
        EXPECT_EQ(e->count(status), (int32_t)inOrder.size());
    }
    return result;
}

struct Match {
    std::vector<int32_t> lengths;
    // Units of text matched along the trie, whether or not a word ends there. It can therefore
    // exceed the last of lengths.
    int32_t longest;
    int32_t position;  // of the text afterwards
    bool operator==(const Match &o) const {
        return lengths == o.lengths && longest == o.longest && position == o.position;
    }
};

void PrintTo(const Match &m, std::ostream *os) {
    *os << "lengths {";
    for (int32_t n : m.lengths) {
        *os << " " << n;
    }
    *os << " }, longest " << m.longest << ", position " << m.position;
}

// Runs one lookup from start and gathers its three results: the lengths, the return value and
// where the text was left. limit must not exceed the 64 slots of lengths; the callers go up to 20.
Match match(const zyl::TrieWordDictionary &dict, const std::u16string &text, int32_t start,
            int32_t maxLength, int limit) {
    UErrorCode status = U_ZERO_ERROR;
    UText ut = UTEXT_INITIALIZER;
    utext_openUChars(&ut, reinterpret_cast<const UChar *>(text.data()), (int64_t)text.size(),
                     &status);
    utext_setNativeIndex(&ut, start);
    int32_t lengths[64];
    // matches has to set count even when it finds nothing, since it gives the end of the range
    // copied below. -1 is a value no lookup can mean.
    int count = -1;
    Match m;
    m.longest = dict.matches(&ut, maxLength, lengths, count, limit);
    m.lengths.assign(lengths, lengths + count);
    m.position = (int32_t)utext_getNativeIndex(&ut);
    utext_close(&ut);
    return m;
}

// The model: the words that are prefixes of text[start, start + maxLength)
// ending on code points, shortest first, at most limit; the longest prefix
// of the text that begins some word.
Match naiveMatch(const std::set<std::u16string> &dict, const std::u16string &text, int32_t start,
                 int32_t maxLength, int limit) {
    // substr clips at the end of the text, so maxLength may be larger than what is left, but start
    // must not lie beyond the end.
    std::u16string rest = text.substr((size_t)start, (size_t)maxLength);
    Match m{{}, 0, start};
    for (size_t n = 1; n <= rest.size(); ++n) {
        std::u16string prefix = rest.substr(0, n);
        size_t end = (size_t)start + n;
        // Looks at the whole text and not at rest, because maxLength can cut a pair in two. With a
        // supplementary letter at start and maxLength 1, the only prefix is its lead surrogate, so
        // longest stays 0.
        bool splitsPair =
            end < text.size() && U16_IS_TRAIL(text[end]) && U16_IS_LEAD(text[end - 1]);
        // Words that share a prefix stand together in the set, and lower_bound finds the first of
        // them. With car, cart and carton, "carto" finds carton: it begins a word but is none, so
        // longest becomes 5 and no length is added. "cartoo" finds nothing, and no longer prefix
        // can match either.
        auto it = dict.lower_bound(prefix);
        if (it == dict.end() || it->compare(0, n, prefix) != 0) {
            break;
        }
        if (!splitsPair) {
            m.longest = (int32_t)n;
            // A full list does not end the loop: longest goes on growing past the limit, which is
            // what a lookup with limit 0 must report too.
            if (*it == prefix && (int)m.lengths.size() < limit) {
                m.lengths.push_back((int32_t)n);
            }
        }
    }
    m.position = start + m.longest;
    return m;
}

// A random dictionary over a small alphabet (with a supplementary letter),
// checked in both forms against the model at every position of random text.
TEST(TrieDictionary, BothFormsMatchTheNaiveModel) {
    const std::u16string alphabet = u"abc\u0e01\u0e02\U00010400";
    // The seed is fixed, so each run tests the same dictionaries and texts and a failing round can
    // be repeated.
    std::mt19937 random(51);
    auto randomString = [&](size_t maxLength) {
        std::u16string s;
        // n counts letters, not units. Letters 0 to 4 are one unit each and letter 5 is the
        // surrogate pair at index 5, so a word of 6 letters has at most 12 units.
        size_t n = 1 + random() % maxLength;
        for (size_t i = 0; i < n; ++i) {
            size_t k = random() % 6;
            s += k < 5 ? alphabet.substr(k, 1) : alphabet.substr(5, 2);
        }
        return s;
    };
    for (int round = 0; round < 20; ++round) {
        std::set<std::u16string> model;
        UErrorCode status = U_ZERO_ERROR;
        MutableTrieDictionary mutableDict(u'b', status);
        for (int i = 0; i < 40; ++i) {
            std::u16string w = randomString(6);
            // Short words over six letters often repeat. The set drops a repeat, and addWord must
            // do the same for the comparison to hold.
            model.insert(w);
            mutableDict.addWord(reinterpret_cast<const UChar *>(w.data()), (int32_t)w.size(),
                                status);
        }
        CompactTrieDictionary compact(mutableDict, status);
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        EXPECT_EQ(words(mutableDict), model);
        EXPECT_EQ(words(compact), model);
        // Completes the round trip: the words must survive going from the mutable form to the
        // compact one and back.
        std::unique_ptr<MutableTrieDictionary> clone(compact.cloneMutable(status));
        ASSERT_TRUE(clone);
        EXPECT_EQ(words(*clone), model);

        std::u16string text = randomString(30);
        for (int32_t start = 0; start < (int32_t)text.size(); ++start) {
            if (U16_IS_TRAIL(text[(size_t)start])) {
                continue;  // matching starts on code points
            }
            // 0 records nothing, 1 stops after the shortest word, and 20 never cuts anything off
            // because no word has more than 12 units.
            for (int limit : {0, 1, 20}) {
                // Up to 2 units short of the end, so that some lookups stop inside a word or a
                // surrogate pair. Near the end this can fall below 0: one unit left less 2 is -1.
                // The model's cast to size_t would turn that into a huge length, hence the clamp.
                int32_t maxLength = (int32_t)text.size() - start - (int32_t)(random() % 3);
                if (maxLength < 0) {
                    maxLength = 0;
                }
                Match expected = naiveMatch(model, text, start, maxLength, limit);
                EXPECT_EQ(match(mutableDict, text, start, maxLength, limit), expected)
                    << "mutable, round " << round << " at " << start << " limit " << limit;
                EXPECT_EQ(match(compact, text, start, maxLength, limit), expected)
                    << "compact, round " << round << " at " << start << " limit " << limit;
            }
        }
    }
}

TEST(TrieDictionary, EdgeCases) {
    UErrorCode status = U_ZERO_ERROR;
    // No words: the compact form matches nothing.
    MutableTrieDictionary empty(u'm', status);
    CompactTrieDictionary emptyCompact(empty, status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    EXPECT_TRUE(words(emptyCompact).empty());
    EXPECT_EQ(match(emptyCompact, u"abc", 0, 3, 20).longest, 0);

    // Limit 0 records no word but still says how far the trie matched.
    MutableTrieDictionary dict(u'm', status);
    for (const char16_t *w : {u"car", u"cart", u"carton"}) {
        // A length of -1 means that the word ends at its NUL.
        dict.addWord(reinterpret_cast<const UChar *>(w), -1, status);
    }
    dict.addWord(reinterpret_cast<const UChar *>(u"car"), 3, status);  // again: no change
    dict.addWord(reinterpret_cast<const UChar *>(u""), 0, status);     // nothing
    CompactTrieDictionary compact(dict, status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    Match m = match(compact, u"cartoon", 0, 7, 0);
    EXPECT_TRUE(m.lengths.empty());
    EXPECT_EQ(m.longest, 5) << "\"carto\" lies on the path to \"carton\"";
    // After "cart" the text follows the path to carton for one more unit, then has o where the
    // word has n, so only car and cart are found.
    EXPECT_EQ(match(compact, u"cartoon", 0, 7, 20).lengths, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(match(compact, u"carton", 0, 4, 20).lengths, (std::vector<int32_t>{3, 4}))
        << "maxLength bounds the reading";
    // Comes last because it leaves a failure in the status that all the calls above share.
    dict.addWord(nullptr, 1, status);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
}

// The dictionary item as built: its header, and every word of the list
// found again, in both forms.
TEST(TrieDictionary, BuiltThaiDictionaryHoldsTheWordList) {
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *item = udata_open("zyldt41l-brkitr", "dict", "thaidict", &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    UDataInfo info;
    // The caller states the size of its struct beforehand; udata_getInfo fills in no more than
    // that.
    info.size = sizeof(info);
    udata_getInfo(item, &info);
    EXPECT_EQ(memcmp(info.dataFormat, "TrDc", 4), 0);
    EXPECT_EQ(info.formatVersion[0], 1);
    // The item is handed to the dictionary, and the test does not close it itself.
    CompactTrieDictionary dict(item, status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);

    std::set<std::u16string> list;
    std::istringstream in(
        zyltest::readFile(std::string(ZYL_TEST_SOURCE_DIR) + "/datapkg/brkitr/thai_words.txt"));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            list.insert(u16(line));
        }
    }
    // Makes sure the list was really read before it is compared, as a missing file would leave it
    // empty or nearly so.
    ASSERT_GT(list.size(), 20000u);
    EXPECT_EQ(words(dict), list);
    for (const std::u16string &w : {u16("ภาษา"), u16("คอมพิวเตอร์")}) {
        Match m = match(dict, w, 0, (int32_t)w.size(), 20);
        ASSERT_FALSE(m.lengths.empty());
        // Lengths come shortest first and the text is the word itself, so the last one must be the
        // whole word. Shorter words that begin it may come before.
        EXPECT_EQ(m.lengths.back(), (int32_t)w.size());
    }
}

// ---- damaged blocks ----

std::vector<uint8_t> smallBlock() {
    UErrorCode status = U_ZERO_ERROR;
    MutableTrieDictionary dict(u'b', status);
    for (const char16_t *w : {u"ab", u"abc", u"b", u"cab"}) {
        dict.addWord(reinterpret_cast<const UChar *>(w), -1, status);
    }
    CompactTrieDictionary compact(dict, status);
    EXPECT_TRUE(U_SUCCESS(status));
    const uint8_t *p = static_cast<const uint8_t *>(compact.data());
    return std::vector<uint8_t>(p, p + compact.dataSize());
}

// memcpy works at any offset, aligned or not, and in the byte order of the machine, the same order
// in which the block was built. The offset must leave room for the whole value.
void put16(std::vector<uint8_t> &b, size_t at, uint16_t v) {
    memcpy(&b[at], &v, 2);
}
void put32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
    memcpy(&b[at], &v, 4);
}
uint16_t get16(const std::vector<uint8_t> &b, size_t at) {
    uint16_t v;
    memcpy(&v, &b[at], 2);
    return v;
}
uint32_t get32(const std::vector<uint8_t> &b, size_t at) {
    uint32_t v;
    memcpy(&v, &b[at], 4);
    return v;
}

// The offset of the first node with the given vertical flag.
size_t firstNode(const std::vector<uint8_t> &b, bool vertical) {
    uint16_t n = get16(b, 8);
    // Node numbers below 2 are passed over; 0 is not a valid target for an entry, as the cases
    // below show.
    for (uint16_t i = 2; i < n; ++i) {
        uint32_t offset = get32(b, 12 + 4 * i);
        uint16_t flags = get16(b, offset);
        // More than one entry is required because a case below changes the second entry of a
        // horizontal node.
        if ((flags & 0xfff) > 1 && ((flags & 0x1000) != 0) == vertical) {
            return offset;
        }
    }
    ADD_FAILURE() << "no such node";
    return 0;
}

TEST(TrieDictionary, DamagedBlocksAreRejected) {
    // Stays unchanged; every case damages its own copy, so no damage carries over to the next.
    const std::vector<uint8_t> good = smallBlock();
    ASSERT_FALSE(good.empty());
    const uint16_t n = get16(good, 8);
    struct Case {
        const char *damage;
        // A plain function pointer, which a lambda converts to only if it captures nothing. That
        // is why the node count comes in as a parameter.
        void (*apply)(std::vector<uint8_t> &, uint16_t n);
        int32_t length;  // -1: the block's size; -2: the damaged vector's size
        UErrorCode expected;
    } const cases[] = {
        {"none", [](std::vector<uint8_t> &, uint16_t) {}, -2, U_ZERO_ERROR},
        {"magic", [](std::vector<uint8_t> &b, uint16_t) { b[4] ^= 1; }, -2,
         U_ILLEGAL_ARGUMENT_ERROR},
        {"size beyond the bytes there are",
         [](std::vector<uint8_t> &b, uint16_t) { put32(b, 0, get32(b, 0) + 2); }, -2,
         U_INVALID_FORMAT_ERROR},
        {"fewer bytes than a header", [](std::vector<uint8_t> &, uint16_t) {}, 11,
         U_INVALID_FORMAT_ERROR},
        {"node count beyond the offsets",
         [](std::vector<uint8_t> &b, uint16_t) { put16(b, 8, 9999); }, -2, U_INVALID_FORMAT_ERROR},
        {"node count below 2", [](std::vector<uint8_t> &b, uint16_t) { put16(b, 8, 1); }, -2,
         U_INVALID_FORMAT_ERROR},
        {"root 0", [](std::vector<uint8_t> &b, uint16_t) { put16(b, 10, 0); }, -2,
         U_INVALID_FORMAT_ERROR},
        {"root beyond the nodes", [](std::vector<uint8_t> &b, uint16_t n) { put16(b, 10, n); }, -2,
         U_INVALID_FORMAT_ERROR},
        {"node offset inside the offsets",
         [](std::vector<uint8_t> &b, uint16_t) { put32(b, 12 + 4 * 2, 12); }, -2,
         U_INVALID_FORMAT_ERROR},
        {"node offset past the end",
         [](std::vector<uint8_t> &b, uint16_t) { put32(b, 12 + 4 * 2, get32(b, 0)); }, -2,
         U_INVALID_FORMAT_ERROR},
        {"odd node offset",
         [](std::vector<uint8_t> &b, uint16_t) { put32(b, 12 + 4 * 2, get32(b, 12 + 8) + 1); }, -2,
         U_INVALID_FORMAT_ERROR},
        {"count running past the end",
         [](std::vector<uint8_t> &b, uint16_t n) {
             // Raises the last node's count to 4095, far more than this small block can hold, and
             // keeps the top four bits so that the node stays of the same kind.
             uint32_t last = get32(b, 12 + 4u * (n - 1u));
             put16(b, last, (uint16_t)((get16(b, last) & 0xf000) | 0xfff));
         },
         -2, U_INVALID_FORMAT_ERROR},
        {"entry naming node 0",
         [](std::vector<uint8_t> &b, uint16_t) { put16(b, firstNode(b, false) + 4, 0); }, -2,
         U_INVALID_FORMAT_ERROR},
        {"entry naming a node beyond the count",
         [](std::vector<uint8_t> &b, uint16_t n) { put16(b, firstNode(b, false) + 4, n); }, -2,
         U_INVALID_FORMAT_ERROR},
        {"entries out of order",
         [](std::vector<uint8_t> &b, uint16_t) {
             // A horizontal node's entries are pairs of a character and a node number, 4 bytes
             // each, after the 2 bytes of flags. Copying the first character (at 2) over the
             // second (at 6) makes them equal, which already breaks the strictly rising order.
             size_t at = firstNode(b, false);
             put16(b, at + 6, get16(b, at + 2));
         },
         -2, U_INVALID_FORMAT_ERROR},
        {"a path back to the root",
         [](std::vector<uint8_t> &b, uint16_t) { put16(b, firstNode(b, true) + 2, get16(b, 10)); },
         -2, U_INVALID_FORMAT_ERROR},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> block = good;
        c.apply(block, n);
        // A length given in the table is passed as it stands: 11 is one byte less than the 12
        // before the offset table, with the block itself undamaged.
        int32_t length = c.length == -2 ? (int32_t)block.size() : c.length;
        UErrorCode status = U_ZERO_ERROR;
        // block is declared before dict and so outlives it, along with the bytes the dictionary
        // was given.
        CompactTrieDictionary dict(block.data(), length, status);
        EXPECT_EQ(status, c.expected) << c.damage << ": " << u_errorName(status);
        // A rejected block must leave an object that can still be called: it has no data, and a
        // lookup matches nothing instead of reading the damaged bytes.
        if (U_FAILURE(status)) {
            EXPECT_EQ(dict.data(), nullptr) << c.damage;
            EXPECT_EQ(match(dict, u"abc", 0, 3, 20).longest, 0) << c.damage;
        }
    }
}

}  // namespace
