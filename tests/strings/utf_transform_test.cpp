// Transformations between UTF-16 and UTF-8, UTF-32 and wchar_t.
//
// UTF-8 results are checked against a small reference decoder written from
// Unicode 5.1 table 3-7 (well-formed byte sequences), not from the library.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "zyl/string_functions.h"

namespace {

using U16 = std::u16string;
using Bytes = std::string;

// ---- Reference codec ----

// Unicode 5.1 table 3-7: lead range, number of trail bytes, range of the
// first trail byte (the others are always 80..BF).
struct WellFormedRow {
    // Bounds are inclusive at both ends, and the lead ranges of the rows don't overlap, so at most
    // one row can match a lead byte.
    uint8_t leadLo, leadHi;
    int trails;
    // For a row with trails == 0 these two stay 0 and are not read, because the trail loop in
    // refDecode doesn't run.
    uint8_t firstLo, firstHi;
};
// Bytes 80..C1 and F5..FF have no row, so refDecode treats them as ill-formed leads. The narrowed
// first-trail ranges do the rest: E0 with A0.. and F0 with 90.. shut out non-shortest forms, ED up
// to 9F shuts out surrogates, and F4 up to 8F stops at U+10FFFF.
const WellFormedRow kTable37[] = {
    {0x00, 0x7f, 0, 0, 0},       {0xc2, 0xdf, 1, 0x80, 0xbf}, {0xe0, 0xe0, 2, 0xa0, 0xbf},
    {0xe1, 0xec, 2, 0x80, 0xbf}, {0xed, 0xed, 2, 0x80, 0x9f}, {0xee, 0xef, 2, 0x80, 0xbf},
    {0xf0, 0xf0, 3, 0x90, 0xbf}, {0xf1, 0xf3, 3, 0x80, 0xbf}, {0xf4, 0xf4, 3, 0x80, 0x8f},
};

// How many trail bytes an ill-formed sequence may swallow after its lead byte
// (the legacy UTF-8 lengths: C0..DF 1, E0..EF 2, F0..F7 3, F8..FB 4, FC..FD 5).
int legacyTrails(uint8_t b) {
    // The tests run from the highest range down, so each one needs only a lower bound. FE and FF
    // fail this test and must then be turned away by the upper bound in the next one, which gives
    // them 0.
    if (b >= 0xfc && b <= 0xfd) return 5;
    if (b >= 0xf8) return b <= 0xfb ? 4 : 0;
    if (b >= 0xf0) return 3;
    if (b >= 0xe0) return 2;
    if (b >= 0xc0) return 1;
    // ASCII and stray trail bytes (80..BF) end up here. A stray trail therefore consumes only
    // itself and counts as one error.
    return 0;
}

bool isTrail(uint8_t b) {
    return b >= 0x80 && b <= 0xbf;
}

// Decodes one code point at i; returns it (or -1 for an ill-formed sequence)
// and moves i past what it consumed.
int32_t refDecode(const Bytes &s, size_t &i) {
    // char may be signed, so the byte is made unsigned before it is compared with the table;
    // otherwise 0xe2 would compare as a negative number.
    uint8_t lead = (uint8_t)s[i];
    for (const WellFormedRow &row : kTable37) {
        if (lead < row.leadLo || lead > row.leadHi) continue;
        // i + row.trails is the index of the last trail byte, so it must be below the size. With
        // E2 82 at i = 0 and size 2, 0 + 2 >= 2 means the sequence is cut off.
        if (row.trails > 0 && i + row.trails >= s.size()) {
            break;  // truncated
        }
        // The shift leaves the payload bits of the lead: 0x1f, 0x0f or 0x07 for 1, 2 or 3 trails.
        // For E2 82 AC: 0xe2 & 0x0f = 2, then 0x82 after the first trail, then 0x20ac after the
        // second.
        int32_t c = row.trails == 0 ? lead : lead & (0x3f >> row.trails);
        bool ok = true;
        for (int k = 1; k <= row.trails; ++k) {
            uint8_t t = (uint8_t)s[i + k];
            // Only the first trail has a range that depends on the lead. This is the check that
            // rejects E0 9F BF, although both of its trails lie in 80..BF.
            uint8_t lo = k == 1 ? row.firstLo : 0x80, hi = k == 1 ? row.firstHi : 0xbf;
            if (t < lo || t > hi) {
                ok = false;
                break;
            }
            c = (c << 6) | (t & 0x3f);
        }
        // i has not moved yet, so the ill-formed path below starts again from the lead byte.
        if (!ok) break;
        i += 1 + row.trails;
        return c;
    }
    // The whole legacy-length sequence is one error, so ED A0 80 gives one substitution and not
    // three. The scan stops early at a byte that is not a trail: E2 82 78 consumes two bytes and
    // the 'x' is decoded next.
    int n = legacyTrails(lead);
    // Moving past the lead unconditionally guarantees progress, which the loop in refFromUTF8
    // relies on because it has no increment of its own.
    ++i;
    while (n-- > 0 && i < s.size() && isTrail((uint8_t)s[i])) ++i;
    return -1;
}

// Appends one or two units. Surrogate values are not checked and would go out as a single unit;
// the callers here pass scalar values or U+FFFD.
void refAppend16(U16 &out, int32_t c) {
    if (c <= 0xffff) {
        out += (char16_t)c;
    } else {
        // 0xd7c0 is 0xd800 - (0x10000 >> 10), which folds the subtraction of 0x10000 into the
        // lead. For U+1F600: 0x1f600 >> 10 = 0x7d gives the lead 0xd83d, and the low ten bits
        // 0x200 give the trail 0xde00.
        out += (char16_t)(0xd7c0 + (c >> 10));
        out += (char16_t)(0xdc00 | (c & 0x3ff));
    }
}

// Picks the shortest form by range and then emits six bits per trail byte: U+20AC becomes E2 82
// AC. The argument must be a scalar value, since surrogates would be encoded without complaint.
Bytes refEncode8(int32_t c) {
    Bytes b;
    if (c < 0x80) {
        b += (char)c;
    } else if (c < 0x800) {
        b += (char)(0xc0 | (c >> 6));
        b += (char)(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        b += (char)(0xe0 | (c >> 12));
        b += (char)(0x80 | ((c >> 6) & 0x3f));
        b += (char)(0x80 | (c & 0x3f));
    } else {
        b += (char)(0xf0 | (c >> 18));
        b += (char)(0x80 | ((c >> 12) & 0x3f));
        b += (char)(0x80 | ((c >> 6) & 0x3f));
        b += (char)(0x80 | (c & 0x3f));
    }
    return b;
}

// Reference UTF-8 -> UTF-16 with U+FFFD; returns the substitution count.
int refFromUTF8(const Bytes &s, U16 &out) {
    // out is appended to, not cleared, so callers pass an empty string. The count covers
    // substitutions only; a U+FFFD that is well-formed in the input is not counted.
    int subs = 0;
    for (size_t i = 0; i < s.size();) {
        int32_t c = refDecode(s, i);
        if (c < 0) {
            c = 0xfffd;
            ++subs;
        }
        refAppend16(out, c);
    }
    return subs;
}

// ---- Library wrappers ----

struct Result16 {
    U16 text;
    int32_t length = -7;
    int32_t subs = -7;
    UErrorCode status = U_ZERO_ERROR;
};

Result16 fromUTF8(const Bytes &s, UChar32 subchar, int32_t capacity = 256) {
    Result16 r;
    std::vector<UChar> buf(capacity + 1, 0x5555);
    UChar *p = u_strFromUTF8WithSub(capacity ? buf.data() : nullptr, capacity, &r.length, s.data(),
                                    (int32_t)s.size(), subchar, &r.subs, &r.status);
    if (p != nullptr) {
        r.text.assign(buf.data(), std::min(r.length, capacity));
    }
    return r;
}

struct Result8 {
    Bytes text;
    int32_t length = -7;
    int32_t subs = -7;
    UErrorCode status = U_ZERO_ERROR;
};

Result8 toUTF8(const U16 &s, UChar32 subchar, int32_t capacity = 256) {
    Result8 r;
    std::vector<char> buf(capacity + 1, '\xff');  // never part of a result
    char *p = u_strToUTF8WithSub(capacity ? buf.data() : nullptr, capacity, &r.length,
                                 static_cast<const UChar *>(s.data()), (int32_t)s.size(), subchar,
                                 &r.subs, &r.status);
    if (p != nullptr) {
        r.text.assign(buf.data(), std::min(r.length, capacity));
    }
    return r;
}

// Every scalar value, U+0000..U+10FFFF without the surrogates.
std::vector<UChar32> allScalarValues() {
    std::vector<UChar32> v;
    for (UChar32 c = 0; c <= 0x10ffff; ++c) {
        if (c < 0xd800 || c > 0xdfff) v.push_back(c);
    }
    return v;
}

// ---- Round trips ----

TEST(UtfRoundTrip, EveryScalarValueThroughAllForms) {
    std::vector<UChar32> cps = allScalarValues();
    U16 refUtf16;
    Bytes refUtf8;
    for (UChar32 c : cps) {
        refAppend16(refUtf16, c);
        refUtf8 += refEncode8(c);
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;

    // UTF-32 -> UTF-16
    U16 utf16(refUtf16.size(), u'\0');
    u_strFromUTF32(static_cast<UChar *>(utf16.data()), (int32_t)utf16.size() + 0, &length,
                   cps.data(), (int32_t)cps.size(), &status);
    EXPECT_EQ(status, U_STRING_NOT_TERMINATED_WARNING);
    ASSERT_EQ(utf16, refUtf16);

    // UTF-16 -> UTF-8 -> UTF-16
    Result8 r8 = toUTF8(utf16, -1, 1 << 23);
    ASSERT_EQ(r8.status, U_ZERO_ERROR);
    ASSERT_EQ(r8.text, refUtf8);
    Result16 r16 = fromUTF8(r8.text, -1, 1 << 22);
    ASSERT_EQ(r16.status, U_ZERO_ERROR);
    ASSERT_EQ(r16.text, refUtf16);

    // Lenient agrees on well-formed input.
    std::vector<UChar> lenient(refUtf8.size());
    status = U_ZERO_ERROR;
    u_strFromUTF8Lenient(lenient.data(), (int32_t)lenient.size(), &length, refUtf8.data(),
                         (int32_t)refUtf8.size(), &status);
    ASSERT_TRUE(U_SUCCESS(status));
    ASSERT_EQ(U16(lenient.data(), length), refUtf16);

    // UTF-16 -> UTF-32 and wchar_t
    std::vector<UChar32> back(cps.size() + 1);
    status = U_ZERO_ERROR;
    u_strToUTF32(back.data(), (int32_t)back.size(), &length,
                 static_cast<const UChar *>(utf16.data()), (int32_t)utf16.size(), &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    back.resize(length);
    ASSERT_EQ(back, cps);
    std::vector<wchar_t> wide(cps.size() + 1);
    status = U_ZERO_ERROR;
    u_strToWCS(wide.data(), (int32_t)wide.size(), &length, static_cast<const UChar *>(utf16.data()),
               (int32_t)utf16.size(), &status);
    ASSERT_EQ(length, (int32_t)cps.size());
    U16 fromWide(utf16.size(), u'\0');
    status = U_ZERO_ERROR;
    u_strFromWCS(static_cast<UChar *>(fromWide.data()), (int32_t)fromWide.size(), &length,
                 wide.data(), (int32_t)cps.size(), &status);
    ASSERT_TRUE(U_SUCCESS(status));
    ASSERT_EQ(fromWide, refUtf16);
}

TEST(UtfRoundTrip, NulTerminatedSourcesStopAtTheNul) {
    UErrorCode status = U_ZERO_ERROR;
    UChar buf[16];
    int32_t length;
    u_strFromUTF8(buf, 16, &length, "a\xc3\xa9\xf0\x9f\x98\x80", -1, &status);
    EXPECT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(U16(static_cast<const char16_t *>(buf), length), u"a\u00e9\U0001F600");
    char out[16];
    status = U_ZERO_ERROR;
    u_strToUTF8(out, 16, &length, buf, -1, &status);
    EXPECT_EQ(Bytes(out, length), "a\xc3\xa9\xf0\x9f\x98\x80");
    const UChar32 u32[] = {0x61, 0x1f600, 0};
    status = U_ZERO_ERROR;
    u_strFromUTF32(buf, 16, &length, u32, -1, &status);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(buf[3], 0);
}

// ---- Ill-formed UTF-8 ----

struct IllFormedCase {
    const char *bytes;
    // Byte count handed to the library, so that a sequence cut short meets the end of the source
    // and not a NUL.
    int length;
    const char16_t *expected;  // with subchar U+FFFD
    int subs;
    const char *why;
};

const IllFormedCase kIllFormed[] = {
    {"\xc0\x80", 2, u"\ufffd", 1, "non-shortest NUL is one substitution"},
    {"\xc1\xbf", 2, u"\ufffd", 1, "non-shortest U+007F"},
    {"\xe0\x80\x80", 3, u"\ufffd", 1, "three-byte non-shortest"},
    {"\xe0\x9f\xbf", 3, u"\ufffd", 1, "U+07FF in three bytes"},
    {"\xf0\x8f\xbf\xbf", 4, u"\ufffd", 1, "U+FFFF in four bytes"},
    {"\xed\xa0\x80", 3, u"\ufffd", 1, "lead surrogate code point"},
    {"\xed\xbf\xbf", 3, u"\ufffd", 1, "trail surrogate code point"},
    {"\xed\xa0\x80\xed\xb0\x80", 6, u"\ufffd\ufffd", 2, "CESU-8 pair is two errors"},
    {"\xf4\x90\x80\x80", 4, u"\ufffd", 1, "U+110000"},
    {"\xf5\x80\x80\x80", 4, u"\ufffd", 1, "F5 lead"},
    {"\xf7\xbf\xbf\xbf", 4, u"\ufffd", 1, "F7 lead"},
    {"\xf8\x88\x80\x80\x80", 5, u"\ufffd", 1, "five-byte legacy form"},
    {"\xfc\x84\x80\x80\x80\x80", 6, u"\ufffd", 1, "six-byte legacy form"},
    {"\xfe", 1, u"\ufffd", 1, "FE never appears"},
    {"\xff\x80", 2, u"\ufffd\ufffd", 2, "FF does not swallow a trail"},
    {"\x80", 1, u"\ufffd", 1, "stray trail"},
    {"\x80\xbf\x80", 3, u"\ufffd\ufffd\ufffd", 3, "each stray trail counts"},
    {"\xc3", 1, u"\ufffd", 1, "truncated at the end"},
    {"\xe2\x82", 2, u"\ufffd", 1, "truncated three-byte"},
    {"\xf0\x9f\x98", 3, u"\ufffd", 1, "truncated four-byte"},
    {"\xe2\x82x", 3, u"\ufffdx", 1, "cut by an ASCII byte, which survives"},
    {"\xc3\xc3\xa9", 3, u"\ufffd\u00e9", 1, "a lead byte is not swallowed as trail"},
    {"a\xe0\x80\x80"
     "b",
     5, u"a\ufffdb", 1, "inside text"},
    {"\xe1\x80\xe1\x80\x80", 5, u"\ufffd\u1000", 1, "recovery at the next lead"},
};

TEST(UtfFromUTF8, IllFormedSequencesAgreeWithTheReference) {
    for (const IllFormedCase &c : kIllFormed) {
        Bytes in(c.bytes, c.length);
        U16 ref;
        // The reference is held to the handwritten expectation first. A failure here points at
        // refDecode or the table, and a failure further down at the library.
        EXPECT_EQ(refFromUTF8(in, ref), c.subs) << c.why;
        EXPECT_EQ(ref, U16(c.expected)) << c.why;

        Result16 sub = fromUTF8(in, 0xfffd);
        EXPECT_EQ(sub.status, U_ZERO_ERROR) << c.why;
        EXPECT_EQ(sub.text, U16(c.expected)) << c.why;
        EXPECT_EQ(sub.subs, c.subs) << c.why;

        // Without substitution: an error, nothing stored.
        Result16 strict = fromUTF8(in, -1);
        // Both output parameters must still carry their marker values, so a caller can't mistake a
        // partial count for a result.
        EXPECT_EQ(strict.status, U_INVALID_CHAR_FOUND) << c.why;
        EXPECT_EQ(strict.length, -7) << c.why;
        EXPECT_EQ(strict.subs, -7) << c.why;

        // Preflighting reports the same length and, without sub, the same error.
        Result16 pre = fromUTF8(in, 0xfffd, 0);
        // Every row expects at least one unit, so measuring with capacity 0 ends in overflow while
        // still reporting the full length.
        EXPECT_EQ(pre.status, U_BUFFER_OVERFLOW_ERROR) << c.why;
        EXPECT_EQ(pre.length, (int32_t)ref.size()) << c.why;
        EXPECT_EQ(fromUTF8(in, -1, 0).status, U_INVALID_CHAR_FOUND) << c.why;
    }
}

// Every two-byte string, and every four-byte string over bytes that sit on
// the boundaries of table 3-7, decode exactly as the reference says, with a
// BMP and a supplementary substitution character, through the block loop
// and the checked loop.
TEST(UtfFromUTF8, ExhaustiveShortSequencesAgreeWithTheReference) {
    const uint8_t edges[] = {0x41, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xc2, 0xdf,
                             0xe0, 0xe1, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xf8, 0xfc, 0xfe};
    std::vector<Bytes> inputs;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) inputs.push_back(Bytes{(char)a, (char)b});
    for (uint8_t a : edges)
        for (uint8_t b : edges)
            for (uint8_t c : edges)
                for (uint8_t d : edges) inputs.push_back(Bytes{(char)a, (char)b, (char)c, (char)d});
    // Padded, the input meets the block loop (after the wide ASCII loop) at
    // an odd offset, with a destination that still has room.
    const Bytes head = "\xc3\xa9" + Bytes(13, 'x'), tail(40, 'x');
    for (const Bytes &in : inputs) {
        for (const Bytes &text : {in, head + in + tail}) {
            U16 ref;
            int subs = refFromUTF8(text, ref);
            Result16 r = fromUTF8(text, 0xfffd, 128);
            ASSERT_EQ(r.text, ref) << testing::PrintToString(text);
            ASSERT_EQ(r.subs, subs);
            U16 refSupp;
            for (char16_t u : ref) {
                if (u == 0xfffd)
                    refSupp += u"\U0010FFFD";
                else
                    refSupp += u;
            }
            Result16 s = fromUTF8(text, 0x10fffd, 128);
            ASSERT_EQ(s.text, refSupp) << testing::PrintToString(text);
            ASSERT_EQ(fromUTF8(text, -1, 128).status, subs ? U_INVALID_CHAR_FOUND : U_ZERO_ERROR);
        }
    }
}

TEST(UtfFromUTF8, SupplementaryMeetingOneFreeUnitWritesTheLead) {
    // The pair is D83D DE00. With capacity 1 the lead is stored, the trail is only counted, and
    // the length is still 2.
    Result16 r = fromUTF8("\xf0\x9f\x98\x80", 0xfffd, 1);
    EXPECT_EQ(r.status, U_BUFFER_OVERFLOW_ERROR);
    EXPECT_EQ(r.length, 2);
    EXPECT_EQ(r.text, U16(u"\xd83d"));
}

// Every capacity from 0 to past the end: the written prefix is the full
// result cut at the capacity (a pair that does not fit leaves its lead), the
// length is always the full one, and the termination rule holds.
TEST(UtfTermination, EveryCapacityKeepsTheDestinationConvention) {
    const Bytes text = "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z\xe4\xb8\xad";
    const U16 full = u"A\u00e9\u20ac\U0001F600z\u4e2d";
    for (int32_t cap = 0; cap <= (int32_t)full.size() + 2; ++cap) {
        std::vector<UChar> buf(cap + 1, 0x5555);
        UErrorCode status = U_STRING_NOT_TERMINATED_WARNING;  // cleared when terminated
        int32_t length = -1;
        u_strFromUTF8(cap ? buf.data() : nullptr, cap, &length, text.data(), (int32_t)text.size(),
                      &status);
        EXPECT_EQ(length, (int32_t)full.size());
        int32_t n = std::min(cap, (int32_t)full.size());
        EXPECT_EQ(U16(static_cast<const char16_t *>(buf.data()), n), full.substr(0, n)) << cap;
        if (cap < (int32_t)full.size()) {
            EXPECT_EQ(status, U_BUFFER_OVERFLOW_ERROR);
        } else if (cap == (int32_t)full.size()) {
            EXPECT_EQ(status, U_STRING_NOT_TERMINATED_WARNING);
        } else {
            EXPECT_EQ(status, U_ZERO_ERROR);
            EXPECT_EQ(buf[full.size()], 0);
        }
    }
    for (int32_t cap = 0; cap <= (int32_t)text.size() + 2; ++cap) {
        Result8 r = toUTF8(full, -1, cap);
        EXPECT_EQ(r.length, (int32_t)text.size());
        // Only whole code points are written.
        Bytes written = r.text.substr(0, r.text.find('\xff'));
        Result16 back = fromUTF8(written, -1);
        EXPECT_EQ(back.status, U_ZERO_ERROR) << cap;
        EXPECT_EQ(full.compare(0, back.text.size(), back.text), 0) << cap;
    }
}

TEST(UtfTermination, EuroIntoTwoAndThreeBytes) {
    Result8 two = toUTF8(u"\u20ac", -1, 2);
    EXPECT_EQ(two.status, U_BUFFER_OVERFLOW_ERROR);
    EXPECT_EQ(two.length, 3);
    EXPECT_EQ(two.text, "\xff\xff");  // nothing written
    Result8 three = toUTF8(u"\u20ac", -1, 3);
    EXPECT_EQ(three.status, U_STRING_NOT_TERMINATED_WARNING);
    EXPECT_EQ(three.text, "\xe2\x82\xac");
}

TEST(UtfTermination, TerminatorFunctions) {
    struct Row {
        int32_t capacity, length;
        UErrorCode in, out;
        bool nul;
    } rows[] = {
        {4, 2, U_ZERO_ERROR, U_ZERO_ERROR, true},
        {4, 2, U_STRING_NOT_TERMINATED_WARNING, U_ZERO_ERROR, true},
        {4, 4, U_ZERO_ERROR, U_STRING_NOT_TERMINATED_WARNING, false},
        {4, 5, U_ZERO_ERROR, U_BUFFER_OVERFLOW_ERROR, false},
        {4, 2, U_ILLEGAL_ARGUMENT_ERROR, U_ILLEGAL_ARGUMENT_ERROR, false},  // failure kept
        {4, -1, U_ZERO_ERROR, U_ZERO_ERROR, false},                         // error length
    };
    for (const Row &r : rows) {
        char c[5] = {'x', 'x', 'x', 'x', 'x'};
        UChar u[5] = {1, 1, 1, 1, 1};
        UChar32 u32[5] = {1, 1, 1, 1, 1};
        wchar_t w[5] = {1, 1, 1, 1, 1};
        UErrorCode s1 = r.in, s2 = r.in, s3 = r.in, s4 = r.in;
        EXPECT_EQ(u_terminateChars(c, r.capacity, r.length, &s1), r.length);
        u_terminateUChars(u, r.capacity, r.length, &s2);
        u_terminateUChar32s(u32, r.capacity, r.length, &s3);
        u_terminateWChars(w, r.capacity, r.length, &s4);
        EXPECT_EQ(s1, r.out);
        EXPECT_EQ(s2, r.out);
        EXPECT_EQ(s3, r.out);
        EXPECT_EQ(s4, r.out);
        if (r.length >= 0 && r.length < 5) {
            EXPECT_EQ(c[r.length] == 0, r.nul);
            EXPECT_EQ(u[r.length] == 0, r.nul);
            EXPECT_EQ(u32[r.length] == 0, r.nul);
            EXPECT_EQ(w[r.length] == 0, r.nul);
        }
    }
}

// ---- UTF-16 to UTF-8: unpaired surrogates ----

struct LoneSurrogateCase {
    // The unit count is given separately in length, and the text may end in the middle of a pair.
    const char16_t *text;
    int length;
    const char *withSub;  // subchar U+FFFD
    int subs;
    const char *why;
};

const LoneSurrogateCase kLoneSurrogates[] = {
    {u"\xd800", 1, "\xef\xbf\xbd", 1, "lead at the end"},
    {u"\xdc00", 1, "\xef\xbf\xbd", 1, "lone trail"},
    {u"\xdc00\xd800", 2, "\xef\xbf\xbd\xef\xbf\xbd", 2, "reversed pair"},
    {u"a\xd800"
     "b",
     3,
     "a\xef\xbf\xbd"
     "b",
     1, "lead before ASCII"},
    {u"\xd800\xd800\xdc00", 3, "\xef\xbf\xbd\xf0\x90\x80\x80", 1, "lead, then a pair"},
    {u"\xd83d\xde00\xdc00", 3, "\xf0\x9f\x98\x80\xef\xbf\xbd", 1, "pair, then a trail"},
};

TEST(UtfToUTF8, UnpairedSurrogatesAreSubstitutedOrRejected) {
    for (const LoneSurrogateCase &c : kLoneSurrogates) {
        U16 in(c.text, c.length);
        // The padded variant puts the surrogate at unit 20 with well-formed text on both sides, so
        // the conversion has to resume correctly after it.
        for (const U16 &text : {in, U16(20, u'p') + in + U16(20, u'q')}) {
            Result8 r = toUTF8(text, 0xfffd);
            // The padded variant is recognized by its size; for the bare one both pads are empty.
            Bytes pad1 = text.size() > in.size() ? Bytes(20, 'p') : Bytes();
            Bytes pad2 = text.size() > in.size() ? Bytes(20, 'q') : Bytes();
            EXPECT_EQ(r.status, U_ZERO_ERROR) << c.why;
            EXPECT_EQ(r.text, pad1 + c.withSub + pad2) << c.why;
            EXPECT_EQ(r.subs, c.subs) << c.why;
            Result8 strict = toUTF8(text, -1);
            EXPECT_EQ(strict.status, U_INVALID_CHAR_FOUND) << c.why;
            EXPECT_EQ(strict.length, -7) << c.why;
            EXPECT_EQ(toUTF8(text, -1, 0).status, U_INVALID_CHAR_FOUND) << c.why;
            Result8 pre = toUTF8(text, 0x10ffff, 0);  // a 4-byte subchar counts 4 bytes
            // U+FFFD takes 3 bytes and U+10FFFF takes 4, so each substitution adds one byte to the
            // length in r. A lone trail gives 3 + 1 = 4.
            EXPECT_EQ(pre.length, (int32_t)(r.text.size() + c.subs)) << c.why;
        }
    }
}

// ---- Argument checks ----

TEST(UtfArguments, BadArgumentsAndFailedStatus) {
    UChar u[4];
    char b[4];
    int32_t length = -7;
    struct Call {
        UErrorCode status;
        const void *result;
    };
    auto from8 = [&](UChar *d, int32_t cap, const char *s, int32_t n, UChar32 sub) {
        UErrorCode st = U_ZERO_ERROR;
        const void *p = u_strFromUTF8WithSub(d, cap, &length, s, n, sub, nullptr, &st);
        return Call{st, p};
    };
    auto to8 = [&](char *d, int32_t cap, const UChar *s, int32_t n, UChar32 sub) {
        UErrorCode st = U_ZERO_ERROR;
        const void *p = u_strToUTF8WithSub(d, cap, &length, s, n, sub, nullptr, &st);
        return Call{st, p};
    };
    for (Call c : {from8(u, 4, nullptr, 1, -1), from8(u, 4, "a", -2, -1), from8(u, -1, "a", 1, -1),
                   from8(nullptr, 4, "a", 1, -1), from8(u, 4, "a", 1, 0xd800),
                   from8(u, 4, "a", 1, 0x110000), to8(b, 4, nullptr, 1, -1), to8(b, 4, u, -2, -1),
                   to8(nullptr, 1, u, 0, -1), to8(b, 4, u, 0, 0xdfff)}) {
        EXPECT_EQ(c.status, U_ILLEGAL_ARGUMENT_ERROR);
        EXPECT_EQ(c.result, nullptr);
    }
    EXPECT_EQ(length, -7);
    UErrorCode failed = U_INVALID_FORMAT_ERROR;
    EXPECT_EQ(u_strFromUTF8(u, 4, &length, "a", 1, &failed), nullptr);
    EXPECT_EQ(failed, U_INVALID_FORMAT_ERROR);
    EXPECT_EQ(u_strToUTF32(nullptr, 0, &length, u, 0, nullptr), nullptr);
}

// ---- Lenient ----

TEST(UtfLenient, ExplicitLengthBoundsTheResultBySourceLength) {
    UChar buf[8];
    int32_t length = -7;
    UErrorCode status = U_ZERO_ERROR;
    // 6 bytes, 2 units: the capacity check is against the source length.
    EXPECT_EQ(u_strFromUTF8Lenient(buf, 4, &length, "\xe2\x82\xac\xe2\x82\xac", 6, &status),
              nullptr);
    EXPECT_EQ(status, U_BUFFER_OVERFLOW_ERROR);
    EXPECT_EQ(length, 6);
    status = U_ZERO_ERROR;
    u_strFromUTF8Lenient(buf, 8, &length, "\xe2\x82\xac\xe2\x82", 5, &status);
    EXPECT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(U16(static_cast<const char16_t *>(buf), length),
              u"\u20ac\ufffd");  // cut short at the end
}

TEST(UtfLenient, NulTerminatedCutShortAndCounting) {
    UChar buf[8];
    int32_t length = -7;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8Lenient(buf, 8, &length, "a\xf0\x9f\x98\x80\xe2\x82", -1, &status);
    EXPECT_EQ(U16(static_cast<const char16_t *>(buf), length), u"a\U0001F600\ufffd");
    status = U_ZERO_ERROR;
    u_strFromUTF8Lenient(buf, 2, &length,
                         "a\xf0\x9f\x98\x80"
                         "bc",
                         -1, &status);
    EXPECT_EQ(status, U_BUFFER_OVERFLOW_ERROR);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(buf[1], 0xd83d);  // the lead of the pair that met one free unit
    status = U_ZERO_ERROR;
    u_strFromUTF8Lenient(nullptr, 0, &length, "ab\xe2\x82", -1, &status);
    EXPECT_EQ(length, 3);  // the cut-short sequence counts 1
}

// ---- UTF-32 and wchar_t ----

TEST(UtfUTF32, ValuesWithoutUTF16FormFailWhateverTheCapacity) {
    // The value is rejected the same way when measuring as when converting,
    // so a preflight never promises a length that the real call refuses.
    const UChar32 bad[][3] = {{0x110000, 0, 0}, {0x41, 0x7fffffff, 0}, {0x41, 0x42, -1}};
    for (const UChar32 *src : bad) {
        // Capacities 1 and 2 can fill up before the bad value is reached, as with 0x41, 0x42, -1.
        // The rest of the source must still be checked while it is only being counted.
        for (int32_t cap : {0, 1, 2, 16}) {
            UChar buf[16];
            int32_t length = -7;
            UErrorCode status = U_ZERO_ERROR;
            EXPECT_EQ(u_strFromUTF32(cap ? buf : nullptr, cap, &length, src, 3, &status), nullptr);
            EXPECT_EQ(status, U_INVALID_CHAR_FOUND) << cap;
            EXPECT_EQ(length, -7);
            // The casts keep values such as 0x110000 only where wchar_t has 32 bits; a 16-bit type
            // would turn that one into 0 and the expected error would not occur.
            const wchar_t wsrc[3] = {(wchar_t)src[0], (wchar_t)src[1], (wchar_t)src[2]};
            status = U_ZERO_ERROR;
            EXPECT_EQ(u_strFromWCS(cap ? buf : nullptr, cap, &length, wsrc, 3, &status), nullptr);
            EXPECT_EQ(status, U_INVALID_CHAR_FOUND) << cap;
        }
    }
}

TEST(UtfUTF32, SurrogatesPassAndPairsSplitAtTheCapacity) {
    const UChar32 src[] = {0xd800, 0x10000, 0x41};
    UChar buf[4] = {0, 0, 0, 0};
    int32_t length;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF32(buf, 2, &length, src, 3, &status);
    EXPECT_EQ(status, U_BUFFER_OVERFLOW_ERROR);
    // 1 unit for the surrogate, 2 for U+10000 and 1 for 'A', counted in full although the buffer
    // ends after the second.
    EXPECT_EQ(length, 4);
    EXPECT_EQ(buf[0], 0xd800);
    EXPECT_EQ(buf[1], 0xd800);  // the lead of U+10000
    // To UTF-32 keeps unpaired surrogates as their own values.
    const UChar in[] = {0xdc00, 0xd800, 0xdc00, 0xd800};
    UChar32 out[4];
    status = U_ZERO_ERROR;
    u_strToUTF32(out, 4, &length, in, 4, &status);
    // DC00 stands alone, D800 DC00 combine to U+10000, and the final D800 has no trail. Three
    // values leave one element for the terminator checked below.
    EXPECT_EQ(length, 3);
    EXPECT_EQ(out[0], 0xdc00);
    EXPECT_EQ(out[1], 0x10000);
    EXPECT_EQ(out[2], 0xd800);
    EXPECT_EQ(out[3], 0);
    status = U_ZERO_ERROR;
    u_strToUTF32(nullptr, 0, &length, in, 4, &status);
    EXPECT_EQ(status, U_BUFFER_OVERFLOW_ERROR);
    EXPECT_EQ(length, 3);
}

// ---- Long inputs: the vector loops and their hand-over to the scalar code ----
//
// Long well-formed stretches run many bytes at a time; errors, four-byte
// sequences, surrogates, block ends and a destination that runs out all hand
// over to the code point loop. These tests put such things at every offset of
// long inputs and compare with the reference codec.

// Pieces of UTF-8 to build inputs from: well-formed edge values and every kind
// of ill-formed sequence.
const char *const kGoodPieces[] = {
    "a",
    "Hello, world. ",
    "\x7f",
    "\xc2\x80",
    "\xdf\xbf",
    "\xd0\x96",
    "\xc3\xa9",
    "\xe0\xa0\x80",
    "\xef\xbf\xbf",
    "\xed\x9f\xbf",
    "\xee\x80\x80",
    "\xe4\xb8\xad",
    "\xe3\x81\x82",
    "\xf0\x90\x80\x80",
    "\xf4\x8f\xbf\xbf",
};
const char *const kBadPieces[] = {
    "\x80",         "\xbf",     "\xc0\x80", "\xc1\xbf",         "\xe0\x9f\xbf",     "\xed\xa0\x80",
    "\xed\xbf\xbf", "\xe4\xb8", "\xc3",     "\xf0\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xf5\x80",
    "\xf8\x88\x80", "\xfe",     "\xff",
};

// Text of 1-, 2- and 3-byte characters as the vector loops take it.
Bytes fastText(std::mt19937 &rng, size_t minBytes) {
    static const char *const kRun[] = {"word ",
                                       "\xd0\xb1\xd1\x83\xd0\xbb",
                                       "\xc3\xa9t\xc3\xa9",
                                       "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97",
                                       "\xe3\x81\x82\xe3\x81\x84",
                                       "1234567890"};
    Bytes s;
    while (s.size() < minBytes) s += kRun[rng() % 6];
    return s;
}

Bytes randomUTF8(std::mt19937 &rng, size_t minBytes, bool withErrors) {
    Bytes s;
    while (s.size() < minBytes) {
        unsigned r = rng() % 16;
        // Out of 16 draws, 8 take a fast stretch of at least 1 to 40 bytes, 5 a good piece and 3 a
        // bad one. Without errors those last 3 go to the good pieces too.
        if (r < 8) {
            s += fastText(rng, 1 + rng() % 40);
        } else if (r < 13 || !withErrors) {
            s += kGoodPieces[rng() % (sizeof(kGoodPieces) / sizeof(kGoodPieces[0]))];
        } else {
            s += kBadPieces[rng() % (sizeof(kBadPieces) / sizeof(kBadPieces[0]))];
        }
    }
    return s;
}

// Checks one UTF-8 input against the reference: with U+FFFD, without a
// subchar, NUL-terminated, and into destinations that end anywhere.
void expectFromUTF8MatchesReference(const Bytes &s, std::mt19937 &rng) {
    U16 expected;
    int expectedSubs = refFromUTF8(s, expected);
    Result16 r = fromUTF8(s, 0xfffd, (int32_t)expected.size() + 1);
    ASSERT_EQ(r.status, U_ZERO_ERROR);
    EXPECT_EQ(r.text, expected);
    EXPECT_EQ(r.subs, expectedSubs);
    Result16 strict = fromUTF8(s, -1, (int32_t)expected.size() + 1);
    EXPECT_EQ(strict.status, expectedSubs ? U_INVALID_CHAR_FOUND : U_ZERO_ERROR);
    if (s.find('\0') == Bytes::npos) {
        std::vector<UChar> buf(expected.size() + 1);
        int32_t length = -1, subs = -1;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8WithSub(buf.data(), (int32_t)buf.size(), &length, s.c_str(), -1, 0xfffd, &subs,
                             &status);
        EXPECT_EQ(status, U_ZERO_ERROR);
        EXPECT_EQ(U16(static_cast<const char16_t *>(buf.data()), length), expected);
        EXPECT_EQ(subs, expectedSubs);
    }
    for (int k = 0; k < 4; ++k) {
        int32_t cap = (int32_t)(rng() % (expected.size() + 1));
        Result16 cut = fromUTF8(s, 0xfffd, cap);
        EXPECT_EQ(cut.length, (int32_t)expected.size()) << cap;
        EXPECT_EQ(cut.subs, expectedSubs) << cap;
        EXPECT_EQ(cut.status, cap < (int32_t)expected.size() ? U_BUFFER_OVERFLOW_ERROR
                                                             : U_STRING_NOT_TERMINATED_WARNING);
        EXPECT_EQ(cut.text, expected.substr(0, cap)) << cap;
    }
}

TEST(UtfLongInput, RandomUTF8AgreesWithTheReference) {
    // The seed is fixed and the generator's sequence is defined by the standard, so a reported
    // input number can be reproduced by running again.
    std::mt19937 rng(20260101);
    for (int n = 0; n < 3000; ++n) {
        // Every third input is built without bad pieces, so that strict conversion also gets to
        // succeed on long text.
        Bytes s = randomUTF8(rng, 1 + rng() % 400, n % 3 != 0);
        expectFromUTF8MatchesReference(s, rng);
        if (HasFailure()) {
            ADD_FAILURE() << "input #" << n << " of " << s.size() << " bytes";
            return;
        }
    }
}

// Every ill-formed piece and every well-formed edge value (the first and last
// code point of each length, those around the surrogates) at every offset
// of a well-formed text: inside, at the start and at the end of every
// window, and cutting sequences of every length. Fast paths are tested with
// inputs long enough to enter them and each boundary value at each position
// of the block.
TEST(UtfLongInput, ErrorAtEveryOffsetOfFastText) {
    std::mt19937 rng(7);
    const Bytes base = fastText(rng, 100);
    std::vector<const char *> inserts(std::begin(kBadPieces), std::end(kBadPieces));
    inserts.insert(inserts.end(), std::begin(kGoodPieces) + 2, std::end(kGoodPieces));
    inserts.push_back("\xf0\x9f\x98\x80");
    for (size_t at = 0; at <= base.size(); ++at) {
        for (const char *piece : inserts) {
            expectFromUTF8MatchesReference(base.substr(0, at) + piece + base.substr(at), rng);
            if (HasFailure()) {
                ADD_FAILURE() << "piece at offset " << at;
                return;
            }
        }
    }
}

// Four-byte sequences inside a vector window: every well-formed edge value
// and its near misses at every offset of a 64-byte stretch, into every
// destination capacity around the surrogate pair.
TEST(UtfLongInput, FourByteSequenceAtEveryOffsetOfAWindow) {
    std::mt19937 rng(21);
    const Bytes base = fastText(rng, 160);
    const char *const kFourByte[] = {
        "\xf0\x90\x80\x80",
        "\xf0\x9f\x98\x80",
        "\xf1\x80\x80\x80",
        "\xf3\xbf\xbf\xbf",
        "\xf4\x8f\xbf\xbf",
        "\xf0\x8f\xbf\xbf",                  // overlong
        "\xf4\x90\x80\x80",                  // above U+10FFFF
        "\xf0\x9f\x98",                      // cut short
        "\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf",  // two in a row
    };
    for (size_t at = 0; at < 64; ++at) {
        for (const char *piece : kFourByte) {
            const Bytes s = base.substr(0, at) + piece + base.substr(at);
            U16 expected;
            const int expectedSubs = refFromUTF8(s, expected);
            const Bytes prefix = base.substr(0, at);
            U16 prefix16;
            refFromUTF8(prefix, prefix16);
            const int32_t pairAt = (int32_t)prefix16.size();
            for (int32_t cap = std::max(0, pairAt - 20); cap <= pairAt + 20; ++cap) {
                Result16 cut = fromUTF8(s, 0xfffd, cap);
                EXPECT_EQ(cut.length, (int32_t)expected.size());
                EXPECT_EQ(cut.subs, expectedSubs);
                EXPECT_EQ(cut.text, expected.substr(0, cap));
                if (HasFailure()) {
                    ADD_FAILURE() << "offset " << at << ", capacity " << cap;
                    return;
                }
            }
            expectFromUTF8MatchesReference(s, rng);
            if (HasFailure()) {
                ADD_FAILURE() << "offset " << at;
                return;
            }
        }
    }
}

// UTF-16 units: ASCII, two- and three-byte units, pairs and lone surrogates.
U16 randomUTF16(std::mt19937 &rng, size_t minUnits, bool withLoneSurrogates) {
    U16 s;
    while (s.size() < minUnits) {
        // The kind is drawn once per run and not per unit, which yields stretches of 1 to 24
        // characters of the same encoded size.
        unsigned r = rng() % 20;
        size_t run = 1 + rng() % 24;
        for (size_t k = 0; k < run; ++k) {
            if (r < 5) {
                s += (char16_t)(0x20 + rng() % 0x60);
            } else if (r < 10) {
                s += (char16_t)(0x80 + rng() % 0x780);
            } else if (r < 15) {
                char16_t c = (char16_t)(0x800 + rng() % 0xf800);
                // The flip of one bit moves D800..DFFF to 9800..9FFF, so surrogates are kept out
                // of this branch without drawing again.
                if ((c & 0xf800) == 0xd800) c = (char16_t)(c ^ 0x4000);
                s += c;
            } else if (r < 18 || !withLoneSurrogates) {
                // Lead and trail are appended together, so a pair is complete even at the end of
                // the string. With lone surrogates turned off, draws 18 and 19 come here too.
                s += (char16_t)(0xd800 + rng() % 0x400);
                s += (char16_t)(0xdc00 + rng() % 0x400);
            } else {
                // The break ends the run after a single surrogate. Two such runs in a row can
                // still form a valid pair by chance, so the caller must work out the substitutions
                // from the finished string.
                s += (char16_t)(0xd800 + rng() % 0x800);  // lead or trail
                break;
            }
        }
    }
    return s;
}

// Checks one UTF-16 input against the reference, code point by code point:
// with U+FFFD, without a subchar, and into destinations that end anywhere
// (only whole code points are written there).
void expectToUTF8MatchesReference(const U16 &s, std::mt19937 &rng) {
    Bytes expected;
    std::vector<size_t> ends;
    int expectedSubs = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        int32_t c = s[i];
        if (c >= 0xd800 && c <= 0xdbff && i + 1 < s.size() && s[i + 1] >= 0xdc00 &&
            s[i + 1] <= 0xdfff) {
            c = 0x10000 + ((c - 0xd800) << 10) + (s[++i] - 0xdc00);
        } else if (c >= 0xd800 && c <= 0xdfff) {
            c = 0xfffd;
            ++expectedSubs;
        }
        expected += refEncode8(c);
        ends.push_back(expected.size());
    }
    Result8 r = toUTF8(s, 0xfffd, (int32_t)expected.size() + 1);
    ASSERT_EQ(r.status, U_ZERO_ERROR);
    EXPECT_EQ(r.text, expected);
    EXPECT_EQ(r.subs, expectedSubs);
    EXPECT_EQ(toUTF8(s, -1, (int32_t)expected.size() + 1).status,
              expectedSubs ? U_INVALID_CHAR_FOUND : U_ZERO_ERROR);
    for (int k = 0; k < 4; ++k) {
        int32_t cap = (int32_t)(rng() % (expected.size() + 1));
        Result8 cut = toUTF8(s, 0xfffd, cap);
        EXPECT_EQ(cut.length, (int32_t)expected.size()) << cap;
        EXPECT_EQ(cut.subs, expectedSubs);
        // Only whole code points are written; the byte after them is untouched.
        size_t whole = 0;
        for (size_t e : ends) {
            if (e <= (size_t)cap) whole = e;
        }
        EXPECT_EQ(cut.text.substr(0, cut.text.find('\xff')), expected.substr(0, whole)) << cap;
    }
}

TEST(UtfLongInput, RandomUTF16AgreesWithTheReference) {
    std::mt19937 rng(99);
    for (int n = 0; n < 3000; ++n) {
        U16 s = randomUTF16(rng, 1 + rng() % 300, n % 3 != 0);
        expectToUTF8MatchesReference(s, rng);
        if (HasFailure()) {
            ADD_FAILURE() << "input #" << n << " of " << s.size() << " units";
            return;
        }
    }
}

// Every edge unit (the first and last of each UTF-8 length, those around and
// of the surrogates, unpaired or paired) at every offset of a text of 1-, 2-
// and 3-byte units long enough for the vector loop: fast paths are tested
// with inputs long enough to enter them and each boundary value at each
// position of the block.
TEST(UtfLongInput, EdgeUnitAtEveryOffsetOfFastUTF16) {
    std::mt19937 rng(11);
    U16 base;
    while (base.size() < 100) {
        base += u"word \u0431\u0443\u043b \u00e9t\u00e9 \u4e2d\u6587\u5b57\u3042";
    }
    const U16 inserts[] = {
        u"\u007f",      u"\u0080",      u"\u07ff",      u"\u0800",      u"\ud7ff",
        u"\ue000",      u"\uffff",      u"\U00010000",  u"\U0010ffff",  U16(1, 0xd800),
        U16(1, 0xdbff), U16(1, 0xdc00), U16(1, 0xdfff), U16(2, 0xd800), U16(u"\xdc00\xd800", 2)};
    for (size_t at = 0; at <= base.size(); ++at) {
        for (const U16 &piece : inserts) {
            expectToUTF8MatchesReference(base.substr(0, at) + piece + base.substr(at), rng);
            if (HasFailure()) {
                ADD_FAILURE() << "piece " << piece.size() << " units at offset " << at;
                return;
            }
        }
    }
}

}  // namespace
