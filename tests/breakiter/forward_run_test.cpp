// The forward run's ways of reading text agree with each other and with a
// naive model: long random texts (every script our rules tell apart, Thai
// dictionary runs, supplementary code points, unpaired surrogates, ill-formed
// UTF-8) walked by every kind of rules over
//   - UTF-16 through utext_openUChars (one chunk: the BMP category table),
//   - UTF-16 through a character iterator's UText (16-unit chunks),
//   - UTF-8 through utext_openUTF8 (its bytes decoded directly), and
//   - the same UTF-8 text through its 32-unit chunks (the UText with a copy of
//     its function table, which the direct reading does not recognise),
// giving the same boundaries and rule statuses, forward and backward, and
// from following(), preceding() and isBoundary() at every offset (inside the
// characters that start and end the text too); and, for text without
// dictionary characters, the boundaries and statuses of a model that runs the
// forward table as the rules define it, reading the categories from the
// serialized trie itself.
#include <gtest/gtest.h>
#include <string.h>

#include <random>

#include "tests/breakiter/break_test_support.h"
#include "zyl/character_iterator.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

namespace {

using namespace zyltest;

// A boundary and the status of the rule that made it.
struct Piece {
    int32_t boundary;
    int32_t status;
    bool operator==(const Piece &o) const { return boundary == o.boundary && status == o.status; }
};

std::vector<Piece> walkForward(RuleBasedBreakIterator &bi) {
    std::vector<Piece> out;
    for (int32_t p = bi.first(); p != UBRK_DONE; p = bi.next()) {
        out.push_back({p, bi.getRuleStatus()});
    }
    return out;
}

std::string describe(const std::vector<Piece> &a, const std::vector<Piece> &b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) {
        ++i;
    }
    std::string s = "first difference at piece " + std::to_string(i) + ":";
    for (const std::vector<Piece> *v : {&a, &b}) {
        s += i < v->size() ? " {" + std::to_string((*v)[i].boundary) + ", " +
                                 std::to_string((*v)[i].status) + "}"
                           : " (end)";
    }
    return s;
}

// ---- Random text ----

// Ranges of code points, by what the rules tell apart: ASCII letters, digits,
// punctuation and controls; Latin-1 and combining marks; Greek, Cyrillic,
// Hebrew, Arabic, Devanagari; Thai and Lao (dictionary characters); Hangul
// jamo and syllables; kana (small ones too) and ideographs; quotes, dashes,
// spaces and format characters; fullwidth forms and specials above the
// surrogates; supplementary letters, ideographs and emoji.
const UChar32 kRanges[][2] = {
    {0x20, 0x7e},       {0x09, 0x0d},       {0x30, 0x39},       {0x61, 0x7a},
    {0xa0, 0xff},       {0x300, 0x36f},     {0x370, 0x3ff},     {0x400, 0x4ff},
    {0x5d0, 0x5ea},     {0x600, 0x6ff},     {0x900, 0x97f},     {0xe01, 0xe5b},
    {0xe81, 0xedd},     {0x1100, 0x11ff},   {0xac00, 0xd7a3},   {0x3040, 0x30ff},
    {0x4e00, 0x9fff},   {0x2000, 0x206f},   {0x3000, 0x303f},   {0xfe30, 0xfe4f},
    {0xff00, 0xffef},   {0xfff9, 0xfffd},   {0x10000, 0x1004d}, {0x1d400, 0x1d7ff},
    {0x1f300, 0x1f64f}, {0x20000, 0x2a6d6}, {0xe0001, 0xe007f}, {0x0, 0x10ffff},
};
constexpr int kRangeCount = (int)(sizeof(kRanges) / sizeof(kRanges[0]));

bool isDictionary(UChar32 c) {
    return (c >= 0xe00 && c <= 0xe7f) || (c >= 0xe80 && c <= 0xeff);
}

// n code points from the ranges, surrogates excluded unless allowed (then an
// unpaired one now and then). Runs of one range keep the scripts' rules busy.
std::vector<UChar32> randomCodePoints(std::mt19937 &rng, size_t n, bool surrogates,
                                      bool dictionary) {
    std::vector<UChar32> out;
    while (out.size() < n) {
        int r = (int)(rng() % kRangeCount);
        size_t run = 1 + rng() % 12;
        for (size_t k = 0; k < run && out.size() < n; ++k) {
            UChar32 c = kRanges[r][0] + (UChar32)(rng() % (kRanges[r][1] - kRanges[r][0] + 1));
            if (surrogates && rng() % 200 == 0) {
                c = 0xd800 + (UChar32)(rng() % 0x800);
            } else if (U_IS_SURROGATE(c) || (!dictionary && isDictionary(c))) {
                continue;
            }
            out.push_back(c);
        }
    }
    return out;
}

std::u16string toUTF16(const std::vector<UChar32> &cps) {
    std::u16string s;
    for (UChar32 c : cps) {
        if (c <= 0xffff) {
            s.push_back((char16_t)c);
        } else {
            s.push_back((char16_t)U16_LEAD(c));
            s.push_back((char16_t)U16_TRAIL(c));
        }
    }
    return s;
}

std::string toUTF8(const std::vector<UChar32> &cps) {
    std::string s;
    for (UChar32 c : cps) {
        uint8_t buf[4];
        int32_t n = 0;
        U8_APPEND_UNSAFE(buf, n, c);
        s.append(reinterpret_cast<const char *>(buf), (size_t)n);
    }
    return s;
}

// Damages UTF-8: stray trail bytes, truncated sequences, overlong and
// surrogate forms, bytes that never occur.
void damage(std::mt19937 &rng, std::string &s) {
    static const char *const kBad[] = {
        "\x80",         "\xbf\xbf",     "\xe4\xb8", "\xf0\x9f\x98",     "\xc0\xaf",
        "\xe0\x80\x80", "\xed\xa0\x80", "\xff",     "\xf4\x90\x80\x80", "\xc2"};
    for (int k = 0; k < 40 && !s.empty(); ++k) {
        size_t at = rng() % s.size();
        s.insert(at, kBad[rng() % (sizeof(kBad) / sizeof(kBad[0]))]);
    }
}

int utf16Units(UChar32 c) {
    return c <= 0xffff ? 1 : 2;
}
int utf8Bytes(UChar32 c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c <= 0xffff ? 3 : 4;
}

// ---- The texts of one walk ----

// A UTF-8 UText whose function table is a copy of the UTF-8 provider's: the
// same text, read only through its chunks. The copy is static: iterators keep
// clones of the text, which call its close when they let go of it.
struct ChunkedUTF8 {
    UText ut = UTEXT_INITIALIZER;
    explicit ChunkedUTF8(const std::string &s) {
        static UTextFunctionTable funcs;
        UErrorCode status = U_ZERO_ERROR;
        utext_openUTF8(&ut, s.data(), (int64_t)s.size(), &status);
        funcs = *ut.pFuncs;
        ut.pFuncs = &funcs;
    }
    ~ChunkedUTF8() { utext_close(&ut); }
};

std::vector<Piece> walkUText(RuleBasedBreakIterator &bi, UText *ut) {
    UErrorCode status = U_ZERO_ERROR;
    bi.setText(ut, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return walkForward(bi);
}

// ---- The model ----

// The forward run written from the definitions of the break data: header
// fields, state table rows, the 16-bit trie with its lead-surrogate folding.
class ForwardModel {
public:
    explicit ForwardModel(RuleBasedBreakIterator &bi) {
        uint32_t length = 0;
        const uint8_t *block = bi.getBinaryRules(length);
        bytes_.assign(block, block + length);
        table_ = word(16);
        trie_ = word(48);
        status_ = word(64);
        indexLength_ = trieWord(8);
    }

    // Boundaries (offsets in units of the text, per code point unitsOf) and
    // rule statuses of the code points cps, as next() finds them from 0.
    std::vector<Piece> walk(const std::vector<UChar32> &cps, int (*unitsOf)(UChar32)) const {
        std::vector<int32_t> offsets{0};
        for (UChar32 c : cps) {
            offsets.push_back(offsets.back() + unitsOf(c));
        }
        std::vector<Piece> out{{0, 0}};
        size_t at = 0;
        while (at < cps.size()) {
            int32_t tag = 0;
            at = run(cps, at, tag);
            uint32_t count = word(status_ + 4 * (uint32_t)tag);
            out.push_back({offsets[at], (int32_t)word(status_ + 4 * ((uint32_t)tag + count))});
        }
        return out;
    }

private:
    uint32_t word(uint32_t at) const {
        uint32_t w;
        memcpy(&w, &bytes_[at], 4);
        return w;
    }
    uint16_t half(uint32_t at) const {
        uint16_t h;
        memcpy(&h, &bytes_[at], 2);
        return h;
    }
    uint32_t trieWord(uint32_t at) const { return word(trie_ + at); }
    uint16_t trieUnit(uint32_t i) const { return half(trie_ + 16 + 2 * i); }
    uint16_t trieBlock(uint32_t block, UChar32 c) const {
        return trieUnit(((uint32_t)trieUnit(block) << 2) + ((uint32_t)c & 31));
    }

    uint32_t category(UChar32 c) const {
        uint16_t v;
        if (c <= 0xffff) {
            v = trieBlock((uint32_t)(c >> 5) + (U_IS_LEAD(c) ? 0x2800 >> 5 : 0), c);
        } else {
            UChar lead = U16_LEAD(c);
            uint16_t leadValue = trieBlock(lead >> 5, lead);
            uint32_t offset = (leadValue & 0x8000) != 0 ? leadValue & 0x7fff : 0;
            v = offset > 0 && offset <= indexLength_ - 32
                    ? trieBlock(offset + ((c & 0x3ff) >> 5), c)
                    : trieUnit(indexLength_);  // the initial value
        }
        return v & ~0x4000u;
    }

    // Row fields of state s in the forward table.
    uint32_t row(uint32_t s) const { return table_ + 16 + word(table_ + 4) * s; }
    int16_t accepting(uint32_t s) const { return (int16_t)half(row(s)); }
    int16_t lookahead(uint32_t s) const { return (int16_t)half(row(s) + 2); }
    int16_t tag(uint32_t s) const { return (int16_t)half(row(s) + 4); }
    uint16_t nextState(uint32_t s, uint32_t cat) const { return half(row(s) + 8 + 2 * cat); }

    // One forward run from code point index start; returns the index of the
    // boundary and sets tagIdx.
    size_t run(const std::vector<UChar32> &cps, size_t start, int32_t &tagIdx) const {
        const uint32_t flags = word(table_ + 8);
        size_t pos = start + 1;  // after the code point being read
        size_t result = start;
        size_t lookaheadResult = 0;
        int32_t lookaheadStatus = 0, lookaheadTag = 0;
        uint32_t state = 1;
        enum { kStart, kRun, kEnd } mode = kRun;
        uint32_t cat = 3;
        if ((flags & 2) != 0) {
            mode = kStart;
            cat = 2;
        }
        tagIdx = 0;
        for (;;) {
            bool atEnd = pos > cps.size();
            if (atEnd) {
                if (mode == kEnd) {
                    if (lookaheadStatus != 0 && lookaheadResult > result) {
                        result = lookaheadResult;
                        tagIdx = lookaheadTag;
                    }
                    break;
                }
                mode = kEnd;
                cat = 1;
            } else if (mode == kRun) {
                cat = category(cps[pos - 1]);
            }
            state = nextState(state, cat);
            size_t here = atEnd ? cps.size() : pos;
            if (accepting(state) == -1 && mode != kStart) {
                result = here;
                tagIdx = tag(state);
            }
            if (lookahead(state) != 0) {
                if (lookaheadStatus != 0 && accepting(state) == lookaheadStatus) {
                    result = lookaheadResult;
                    tagIdx = lookaheadTag;
                    lookaheadStatus = 0;
                    if ((flags & 1) != 0) {
                        break;
                    }
                } else {
                    lookaheadResult = here;
                    lookaheadStatus = lookahead(state);
                    lookaheadTag = tag(state);
                }
            } else if (accepting(state) != 0) {
                lookaheadStatus = 0;
            }
            if (state == 0) {
                break;
            }
            if (mode == kRun) {
                ++pos;
            } else if (mode == kStart) {
                mode = kRun;
            }
        }
        if (result == start) {
            result = start + 1;  // a run always advances
            tagIdx = 0;
        }
        return result;
    }

    std::vector<uint8_t> bytes_;
    uint32_t table_, trie_, status_, indexLength_;
};

// ---- The tests ----

class ForwardRun : public ::testing::TestWithParam<Kind> {};

// Every way of reading the same well-formed text gives the same pieces; the
// UTF-8 walks give the UTF-16 walk's boundaries in bytes.
TEST_P(ForwardRun, EveryReadingOfTheTextAgrees) {
    std::unique_ptr<RuleBasedBreakIterator> bi = built(GetParam());
    ASSERT_NE(bi, nullptr);
    std::mt19937 rng(20240601u + (uint32_t)strlen(GetParam().item));
    // The texts start and end with characters of two, three and four UTF-8
    // bytes (the last a UTF-16 pair), in every pairing: offsets inside them
    // are where the runs that resynchronise meet the ends of the text.
    const UChar32 kEdges[] = {0xe9, 0x65e5, 0x1f600};
    for (int round = 0; round < 15; ++round) {
        // Short texts put boundaries on the first and last units; long ones
        // cross many chunk ends, with every sequence length straddling them.
        size_t n = round < 9 ? 2 + rng() % 40 : 2000 + rng() % 2000;
        std::vector<UChar32> cps = randomCodePoints(rng, n, false, true);
        cps.front() = kEdges[round % 3];
        cps.back() = kEdges[round / 3 % 3];
        std::u16string utf16 = toUTF16(cps);
        std::string utf8 = toUTF8(cps);

        UErrorCode status = U_ZERO_ERROR;
        UText ut16 = UTEXT_INITIALIZER;
        utext_openUChars(&ut16, reinterpret_cast<const UChar *>(utf16.data()),
                         (int64_t)utf16.size(), &status);
        std::vector<Piece> units = walkUText(*bi, &ut16);
        checkRandomAccess(*bi, (int32_t)utf16.size(), "UTF-16");

        zyl::UCharCharacterIterator ci(reinterpret_cast<const UChar *>(utf16.data()),
                                       (int32_t)utf16.size());
        UText utci = UTEXT_INITIALIZER;
        utext_openCharacterIterator(&utci, &ci, &status);
        std::vector<Piece> iterated = walkUText(*bi, &utci);
        ASSERT_EQ(iterated, units) << "character iterator, " << describe(iterated, units);

        UText ut8 = UTEXT_INITIALIZER;
        utext_openUTF8(&ut8, utf8.data(), (int64_t)utf8.size(), &status);
        std::vector<Piece> bytes = walkUText(*bi, &ut8);
        checkRandomAccess(*bi, (int32_t)utf8.size(), "UTF-8");
        ChunkedUTF8 chunked(utf8);
        std::vector<Piece> chunks = walkUText(*bi, &chunked.ut);
        ASSERT_EQ(bytes, chunks) << "UTF-8 bytes and chunks, " << describe(bytes, chunks);
        checkRandomAccess(*bi, (int32_t)utf8.size(), "UTF-8 chunks");

        // The same pieces in bytes: map each UTF-16 boundary.
        ASSERT_EQ(bytes.size(), units.size());
        std::vector<int32_t> byteAt{0};
        for (UChar32 c : cps) {
            for (int u = utf16Units(c); u > 0; --u) {
                byteAt.push_back(byteAt.back() + (u == 1 ? utf8Bytes(c) : 0));
            }
        }
        for (size_t i = 0; i < units.size(); ++i) {
            ASSERT_EQ(bytes[i].boundary, byteAt[(size_t)units[i].boundary]) << "piece " << i;
            ASSERT_EQ(bytes[i].status, units[i].status) << "piece " << i;
        }
        utext_close(&ut16);
        utext_close(&utci);
        utext_close(&ut8);
        ASSERT_TRUE(U_SUCCESS(status));
    }
}

// Text with unpaired surrogates (UTF-16) and ill-formed sequences (UTF-8):
// the direct readings agree with the chunks.
TEST_P(ForwardRun, MalformedTextReadsAlikeEveryWay) {
    std::unique_ptr<RuleBasedBreakIterator> bi = built(GetParam());
    ASSERT_NE(bi, nullptr);
    std::mt19937 rng(7u + (uint32_t)strlen(GetParam().item));
    for (int round = 0; round < 6; ++round) {
        std::vector<UChar32> cps = randomCodePoints(rng, 1500, true, true);
        std::u16string utf16 = toUTF16(cps);
        UErrorCode status = U_ZERO_ERROR;
        UText ut16 = UTEXT_INITIALIZER;
        utext_openUChars(&ut16, reinterpret_cast<const UChar *>(utf16.data()),
                         (int64_t)utf16.size(), &status);
        std::vector<Piece> units = walkUText(*bi, &ut16);
        zyl::UCharCharacterIterator ci(reinterpret_cast<const UChar *>(utf16.data()),
                                       (int32_t)utf16.size());
        UText utci = UTEXT_INITIALIZER;
        utext_openCharacterIterator(&utci, &ci, &status);
        std::vector<Piece> iterated = walkUText(*bi, &utci);
        ASSERT_EQ(iterated, units) << "unpaired surrogates, " << describe(iterated, units);

        std::vector<UChar32> wellFormed;
        for (UChar32 c : cps) {
            if (!U_IS_SURROGATE(c)) {
                wellFormed.push_back(c);
            }
        }
        std::string utf8 = toUTF8(wellFormed);
        damage(rng, utf8);
        UText ut8 = UTEXT_INITIALIZER;
        utext_openUTF8(&ut8, utf8.data(), (int64_t)utf8.size(), &status);
        std::vector<Piece> bytes = walkUText(*bi, &ut8);
        ChunkedUTF8 chunked(utf8);
        std::vector<Piece> chunks = walkUText(*bi, &chunked.ut);
        ASSERT_EQ(bytes, chunks) << "ill-formed UTF-8, " << describe(bytes, chunks);
        utext_close(&ut16);
        utext_close(&utci);
        utext_close(&ut8);
        ASSERT_TRUE(U_SUCCESS(status));
    }
}

// Without dictionary characters, the pieces are the model's.
TEST_P(ForwardRun, AgreesWithTheModelOfTheRules) {
    std::unique_ptr<RuleBasedBreakIterator> bi = built(GetParam());
    ASSERT_NE(bi, nullptr);
    ForwardModel model(*bi);
    std::mt19937 rng(99u + (uint32_t)strlen(GetParam().item));
    for (int round = 0; round < 8; ++round) {
        size_t n = round < 4 ? 1 + rng() % 30 : 3000;
        std::vector<UChar32> cps = randomCodePoints(rng, n, false, false);
        std::u16string utf16 = toUTF16(cps);
        std::string utf8 = toUTF8(cps);
        UErrorCode status = U_ZERO_ERROR;
        UText ut = UTEXT_INITIALIZER;
        utext_openUChars(&ut, reinterpret_cast<const UChar *>(utf16.data()), (int64_t)utf16.size(),
                         &status);
        std::vector<Piece> units = walkUText(*bi, &ut);
        std::vector<Piece> expectUnits = model.walk(cps, utf16Units);
        ASSERT_EQ(units, expectUnits) << "UTF-16, " << describe(units, expectUnits);
        utext_openUTF8(&ut, utf8.data(), (int64_t)utf8.size(), &status);
        std::vector<Piece> bytes = walkUText(*bi, &ut);
        std::vector<Piece> expectBytes = model.walk(cps, utf8Bytes);
        ASSERT_EQ(bytes, expectBytes) << "UTF-8, " << describe(bytes, expectBytes);
        utext_close(&ut);
        ASSERT_TRUE(U_SUCCESS(status));
    }
}

INSTANTIATE_TEST_SUITE_P(OurRules, ForwardRun,
                         ::testing::Values(kChar, kWord, kLine, kSentence, kTitle),
                         [](const ::testing::TestParamInfo<Kind> &info) {
                             return std::string(info.param.item);
                         });

}  // namespace
