// Malformed break data is rejected with U_INVALID_FORMAT_ERROR, never read
// out of bounds; and the iterator's edge cases over good data.
#include <gtest/gtest.h>

#include <string.h>

#include "tests/breakiter/break_test_support.h"

namespace {

using namespace zyltest;

// Returns a copy of the built word rules' binary block, so a test can alter bytes after the
// iterator that supplied them is gone. If the item cannot be opened, the pointer is null and the
// length 0, which gives an empty vector; the caller has to check the size before touching any
// field.
std::vector<uint8_t> wordData() {
    std::unique_ptr<RuleBasedBreakIterator> bi = built(kWord);
    uint32_t length = 0;
    const uint8_t *data = bi != nullptr ? bi->getBinaryRules(length) : nullptr;
    return std::vector<uint8_t>(data, data + length);
}

// The index counts 32-bit words, while setField() and setShort() take byte offsets: field(d, 2)
// reads the word that setField(d, 8, v) writes. There is no bounds check, and memcpy keeps the
// read valid whatever the alignment.
uint32_t field(const std::vector<uint8_t> &d, int index) {
    uint32_t v;
    memcpy(&v, d.data() + 4 * index, 4);
    return v;
}
void setField(std::vector<uint8_t> &d, size_t byteOffset, uint32_t v) {
    memcpy(d.data() + byteOffset, &v, 4);
}
void setShort(std::vector<uint8_t> &d, size_t byteOffset, uint16_t v) {
    memcpy(d.data() + byteOffset, &v, 2);
}

// One way of spoiling a good block. The lambdas capture nothing, which lets them convert to a
// plain function pointer; what they need they read from the block itself.
struct Damage {
    const char *what;
    void (*apply)(std::vector<uint8_t> &d);
};

// Applies one damage at a time to a fresh copy of the block and expects the C++ constructor and
// the flat function to refuse it with the same error; then tries shortened blocks and finally the
// intact one.
TEST(BreakData, MalformedDataIsRejected) {
    std::vector<uint8_t> good = wordData();
    // The fixed offsets written below reach byte 67, so a shorter or empty block must stop the
    // test here.
    ASSERT_GT(good.size(), 96u);
    const Damage kDamage[] = {
        {"wrong magic", [](std::vector<uint8_t> &d) { setField(d, 0, 0xB1A1); }},
        {"format version 2", [](std::vector<uint8_t> &d) { d[4] = 2; }},
        {"length beyond the bytes",
         [](std::vector<uint8_t> &d) { setField(d, 8, field(d, 2) + 4); }},
        {"length below the header", [](std::vector<uint8_t> &d) { setField(d, 8, 40); }},
        {"too few categories", [](std::vector<uint8_t> &d) { setField(d, 12, 2); }},
        {"more categories than columns",
         [](std::vector<uint8_t> &d) { setField(d, 12, field(d, 3) + 1); }},
        {"forward table past the end",
         [](std::vector<uint8_t> &d) { setField(d, 20, field(d, 2)); }},
        {"misaligned forward table", [](std::vector<uint8_t> &d) { setField(d, 16, 98); }},
        {"no trie", [](std::vector<uint8_t> &d) { setField(d, 52, 0); }},
        {"trie cut short", [](std::vector<uint8_t> &d) { setField(d, 52, 20); }},
        {"status table overlaps the header", [](std::vector<uint8_t> &d) { setField(d, 64, 8); }},
        {"odd rule source length", [](std::vector<uint8_t> &d) { setField(d, 60, 3); }},
        {"a next state past the last state",
         [](std::vector<uint8_t> &d) {
             // Word 4 (byte 16) is the byte offset of the forward table, whose first word is its
             // number of states. States count from 0, so the number itself is the first invalid
             // one: with 50 states, 49 is the last. The 16 bytes skipped are the table's header,
             // the next 8 the start of row 0 before its columns.
             uint32_t table = field(d, 4);
             uint32_t states = field(d, table / 4);
             setShort(d, table + 16 + 8, (uint16_t)states);  // state 0, column 0
         }},
        {"a row length too short for the categories",
         [](std::vector<uint8_t> &d) {
             // A row spends 8 bytes before its first column, so a row length of 8 leaves no room
             // for even one category.
             uint32_t table = field(d, 4);
             setField(d, table + 4, 8);
         }},
        {"more states than the table holds",
         [](std::vector<uint8_t> &d) {
             uint32_t table = field(d, 4);
             setField(d, table, field(d, table / 4) + 1);
         }},
        {"a tag index outside the status table",
         [](std::vector<uint8_t> &d) {
             uint32_t table = field(d, 4);
             setShort(d, table + 16 + 4, 0x7fff);  // state 0's tag index
         }},
        {"a status group running past the table",
         [](std::vector<uint8_t> &d) { setField(d, field(d, 16), 1000); }},
        {"a category outside the table in the trie",
         [](std::vector<uint8_t> &d) {
             // The data of a 16-bit trie follows its index; its first block
             // (the initial value) serves most supplementary code points.
             uint32_t trie = field(d, 12);
             // The index holds 16-bit units after a 16-byte trie header, hence the factor 2: an
             // index length of 2000 would put the data at trie + 16 + 4000.
             uint32_t indexLength;
             memcpy(&indexLength, d.data() + trie + 8, 4);
             setShort(d, trie + 16 + 2 * indexLength, 0x3fff);
         }},
    };
    for (const Damage &damage : kDamage) {
        std::vector<uint8_t> bad = good;
        damage.apply(bad);
        UErrorCode status = U_ZERO_ERROR;
        RuleBasedBreakIterator bi(bad.data(), (uint32_t)bad.size(), status);
        EXPECT_EQ(status, U_INVALID_FORMAT_ERROR) << damage.what;
        // A failed constructor must still leave an object that takes a text and reports no
        // boundaries.
        UnicodeString text("ab cd", -1, UnicodeString::kInvariant);
        bi.setText(text);
        EXPECT_EQ(bi.next(), UBRK_DONE) << damage.what;
        // The flat form too.
        status = U_ZERO_ERROR;
        // The status was reset just before because a failure code passed in would make the call
        // return at once, and the old error would then pass for a new one.
        EXPECT_EQ(ubrk_openBinaryRules(bad.data(), (int32_t)bad.size(), nullptr, 0, &status),
                  nullptr)
            << damage.what;
        EXPECT_EQ(status, U_INVALID_FORMAT_ERROR) << damage.what;
    }
    // Every truncation of the block is rejected.
    for (size_t length = 0; length < good.size(); length += 97) {
        // Lengths are sampled at 0, 97, 194 and so on; as 97 is odd, the cuts fall at differing
        // alignments. Just a failure is required here, not a particular code.
        UErrorCode status = U_ZERO_ERROR;
        RuleBasedBreakIterator bi(good.data(), (uint32_t)length, status);
        EXPECT_TRUE(U_FAILURE(status)) << "length " << length;
    }
    // The undamaged block is accepted, from an unaligned copy as well.
    std::vector<uint8_t> shifted(good.size() + 1);
    memcpy(shifted.data() + 1, good.data(), good.size());
    UErrorCode status = U_ZERO_ERROR;
    RuleBasedBreakIterator bi(shifted.data() + 1, (uint32_t)good.size(), status);
    EXPECT_EQ(status, U_ZERO_ERROR);
}

// One iterator is carried through the steps, so their order matters: some expectations depend on
// the position left by the call before.
TEST(BreakIterator, EdgeCases) {
    std::unique_ptr<RuleBasedBreakIterator> bi = built(kChar);
    ASSERT_NE(bi, nullptr);
    // Empty text.
    UnicodeString empty;
    bi->setText(empty);
    EXPECT_EQ(bi->first(), 0);
    EXPECT_EQ(bi->next(), UBRK_DONE);
    EXPECT_EQ(bi->last(), 0);
    EXPECT_EQ(bi->previous(), UBRK_DONE);
    // Offsets inside a surrogate pair never give a boundary between its units.
    UnicodeString pair = UnicodeString("a\\U0001F600b", -1, UnicodeString::kInvariant).unescape();
    // The units are a at 0, the pair at 1 and 2, and b at 3, so the boundaries are 0, 1, 3 and 4.
    bi->setText(pair);
    EXPECT_EQ(bi->following(2), 3);
    EXPECT_EQ(bi->preceding(2), 1);
    EXPECT_FALSE(bi->isBoundary(2));
    // Offsets outside the text are clamped: a negative one yields the start, and 14 below yields
    // the end, 4.
    EXPECT_EQ(bi->following(-5), 0);
    EXPECT_EQ(bi->following(4), UBRK_DONE);
    EXPECT_EQ(bi->preceding(14), 4);
    EXPECT_EQ(bi->preceding(0), UBRK_DONE);
    EXPECT_EQ(bi->next(2), 3);  // two boundaries on from 0 (preceding(0) went to 0)
    // No data: every movement is DONE.
    RuleBasedBreakIterator none;
    none.setText(pair);
    EXPECT_EQ(none.next(), UBRK_DONE);
    EXPECT_EQ(none.following(1), UBRK_DONE);
    EXPECT_EQ(none.getRules().length(), 0);
    // adoptText with an iterator whose range does not start at 0: empty text.
    bi->adoptText(new zyl::StringCharacterIterator(pair, 1, 4, 1));
    EXPECT_EQ(bi->last(), 0);
}

// Runs the C functions over a one-rule iterator: cloning, exporting and reopening binary rules,
// and sharing the caller's text.
TEST(BreakIterator, ClonesAndTheFlatInterface) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError pe;
    static const UChar rules[] = {'[', 'a', '-', 'z', ']', '+', ';', 0};
    static const UChar text[] = {'a', 'b', ' ', 'c', 0};
    UBreakIterator *bi = ubrk_openRules(rules, -1, text, -1, &pe, &status);
    ASSERT_NE(bi, nullptr) << u_errorName(status);
    // The rule [a-z]+ takes "ab" whole, and the space, which no rule matches, stands alone: the
    // boundaries are 0, 2, 3 and 4. Position 2 is what the clones start from.
    EXPECT_EQ(ubrk_next(bi), 2);
    int32_t size = 0;
    // A size of 0 only asks how large a buffer is needed; no clone is made.
    EXPECT_EQ(ubrk_safeClone(bi, nullptr, &size, &status), nullptr);
    EXPECT_EQ(size, U_BRK_SAFECLONE_BUFFERSIZE);
    // In a caller's buffer: the clone works where the original was.
    alignas(8) char buffer[U_BRK_SAFECLONE_BUFFERSIZE];
    size = sizeof(buffer);
    UBreakIterator *clone = ubrk_safeClone(bi, buffer, &size, &status);
    EXPECT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(static_cast<void *>(clone), static_cast<void *>(buffer));
    EXPECT_EQ(ubrk_current(clone), 2);
    EXPECT_EQ(ubrk_next(clone), 3);
    EXPECT_EQ(ubrk_next(clone), 4);
    // Closed before the same buffer is offered again below.
    ubrk_close(clone);
    // A 224-byte buffer that is not 8-byte aligned: a heap clone and a warning.
    size = 224;
    clone = ubrk_safeClone(bi, buffer + 1, &size, &status);
    EXPECT_EQ(status, U_SAFECLONE_ALLOCATED_WARNING);
    EXPECT_NE(static_cast<void *>(clone), static_cast<void *>(buffer + 1));
    EXPECT_EQ(ubrk_following(clone, 0), 2);
    ubrk_close(clone);
    // Binary rules round-trip.
    status = U_ZERO_ERROR;
    // With no room given, the call reports the needed length and an overflow error, so the status
    // must be cleared before the real copy.
    int32_t length = ubrk_getBinaryRules(bi, nullptr, 0, &status);
    EXPECT_EQ(status, U_BUFFER_OVERFLOW_ERROR);
    std::vector<uint8_t> bytes((size_t)length);
    status = U_ZERO_ERROR;
    ubrk_getBinaryRules(bi, bytes.data(), length, &status);
    UBreakIterator *copy = ubrk_openBinaryRules(bytes.data(), length, text, 4, &status);
    ASSERT_NE(copy, nullptr) << u_errorName(status);
    EXPECT_EQ(ubrk_following(copy, 2), 3);
    ubrk_close(copy);
    // The text is not copied: a change shows.
    UChar mutableText[] = {'a', 'b', 'c', 0};
    ubrk_setText(bi, mutableText, -1, &status);
    // Changed after setText(): a private copy would still read "abc" and give 3, while the shared
    // text now reads "a c" and breaks at 1.
    mutableText[1] = ' ';
    EXPECT_EQ(ubrk_next(bi), 1);
    ubrk_close(bi);
    // Closing null must do nothing.
    ubrk_close(nullptr);
}

}  // namespace
