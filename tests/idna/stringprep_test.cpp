// StringPrep: nameprep (RFC 3491 over RFC 3454) on a table of cases, the
// termination rule and argument checks of usprep_prepare, the profile cache,
// and every profile of the package checked code point by code point against
// a model read from its source text.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/counting_heap.h"
#include "support/utf16_text.h"
#include "zyl/bidi_properties.h"
#include "zyl/idna.h"
#include "zyl/lifecycle.h"
#include "zyl/normalization.h"
#include "zyl/stringprep.h"

namespace {

// The outcome of one usprep_prepare call. SourceModel::expect returns the same type, so want and
// got compare field by field; the model leaves parseError zeroed, and it is not compared there.
struct Prepared {
    UErrorCode status;
    std::u16string text;
    UParseError parseError;
};

// Runs one call with a fresh status. The source goes in by pointer and length, so a U+0000 inside
// it counts as text and does not end it.
Prepared prepare(const UStringPrepProfile *profile, const std::u16string &src, int32_t options) {
    Prepared p{U_ZERO_ERROR, u"", {}};
    // The table expects offsets from 0 up, so a failing call that never writes the parse error
    // leaves -1 and is caught, even where offset 0 is expected.
    p.parseError.offset = -1;
    // Room for the largest growth tested: U+FDFA becomes 18 units, below the 20 allowed per source
    // unit. The extra 16 give an empty source a real buffer and leave space for the NUL, so a
    // success is plain U_ZERO_ERROR and not the not-terminated warning.
    std::vector<UChar> dest(src.size() * 20 + 16);
    int32_t length = usprep_prepare(profile, src.data(), (int32_t)src.size(), dest.data(),
                                    (int32_t)dest.size(), options, &p.parseError, &p.status);
    // After a failure the length need not describe text in dest (on overflow it exceeds the
    // buffer), so text stays empty.
    if (U_SUCCESS(p.status)) {
        p.text.assign(dest.data(), (size_t)length);
    }
    return p;
}

// Opens the nameprep profile anew for each test and closes it afterwards.
class Nameprep : public ::testing::Test {
protected:
    void SetUp() override {
        UErrorCode status = U_ZERO_ERROR;
        profile = usprep_open(nullptr, "uidna", &status);
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
        // then closes whatever the open returned.
        ASSERT_EQ(U_ZERO_ERROR, status) << u_errorName(status);
    }
    void TearDown() override { usprep_close(profile); }
    UStringPrepProfile *profile = nullptr;
};

struct Case {
    const char16_t *input;
    int32_t options;
    // Compared exactly: a warning in place of U_ZERO_ERROR fails the row.
    UErrorCode expected;
    const char16_t *output;  // on success
    // Counted in UTF-16 units. For an unassigned code point it refers to the source, for
    // prohibited and bidi errors to the mapped text. In the row U+00C4 U+FB01 U+2FF0, the first
    // becomes one unit and the ligature two, so U+2FF0 is reported at 3 although it stands at 2 in
    // the source.
    int32_t errorOffset;     // on failure: where the parse error points
    const char *why;
};

constexpr int32_t kAllow = USPREP_ALLOW_UNASSIGNED;

// Rows are independent and their order does not matter. Each prohibited character is chosen to
// survive NFKC, since the check looks at the normalized text: U+3000 is in C.1.2 as well, yet
// passes because it has become U+0020 by then.
const Case kNameprepCases[] = {
    // RFC 3454 B.1: mapped to nothing.
    {u"a\u00ADb", 0, U_ZERO_ERROR, u"ab", 0, "soft hyphen"},
    {u"x\u200By\uFE0F\u2060", 0, U_ZERO_ERROR, u"xy", 0, "zero width space, VS16, word joiner"},
    {u"\u200B", 0, U_ZERO_ERROR, u"", 0, "U+200B is in B.1 and C.1.2: deleted before the check"},
    {u"", 0, U_ZERO_ERROR, u"", 0, "empty"},
    // B.2: case folding for NFKC.
    {u"ABCxyz", 0, U_ZERO_ERROR, u"abcxyz", 0, "ASCII letters"},
    {u"Stra\u00DFe", 0, U_ZERO_ERROR, u"strasse", 0, "sharp s to ss"},
    {u"\u0130", 0, U_ZERO_ERROR, u"i\u0307", 0, "capital I with dot: two code points"},
    {u"\u03A3\u039F\u03A6\u0399\u0391", 0, U_ZERO_ERROR, u"\u03C3\u03BF\u03C6\u03B9\u03B1", 0,
     "Greek capitals, sigma without final form"},
    {u"\U00010400", 0, U_ZERO_ERROR, u"\U00010428", 0, "Deseret: a supplementary mapping"},
    {u"\U0001D400", 0, U_ZERO_ERROR, u"a", 0, "mathematical bold A"},
    {u"\u2163", 0, U_ZERO_ERROR, u"iv", 0, "Roman numeral four: B.2 then NFKC"},
    {u"\u33C6", 0, U_ZERO_ERROR, u"c\u2215kg", 0, "square c/kg: four code points"},
    {u"\u10A0", 0, U_ZERO_ERROR, u"\u10A0", 0, "Georgian capital: no folding in Unicode 3.2"},
    // NFKC (Unicode 3.2).
    {u"\u00BD", 0, U_ZERO_ERROR, u"1\u20442", 0, "vulgar fraction one half"},
    {u"e\u0301", 0, U_ZERO_ERROR, u"\u00E9", 0, "composition"},
    {u"a\u0340", 0, U_ZERO_ERROR, u"\u00E0", 0, "C.8 U+0340 normalizes to U+0300: allowed"},
    {u"\uFF21\uFF22", 0, U_ZERO_ERROR, u"ab", 0, "fullwidth letters"},
    {u"a\u3000b", 0, U_ZERO_ERROR, u"a b", 0, "ideographic space (C.1.2) normalizes to U+0020"},
    {u"a b\u0001", 0, U_ZERO_ERROR, u"a b\u0001", 0, "ASCII space and controls: not nameprep's"},
    {u"\u1E9E", kAllow, U_ZERO_ERROR, u"\u1E9E", 0, "new after 3.2: neither folded nor normalized"},
    // Prohibited output, one character of each table (none changed by NFKC).
    {u"a\u1680", 0, U_STRINGPREP_PROHIBITED_ERROR, nullptr, 1, "C.1.2 ogham space mark"},
    {u"\u0085", 0, U_STRINGPREP_PROHIBITED_ERROR, nullptr, 0, "C.2.2 next line"},
    {u"\u06DD", 0, U_STRINGPREP_PROHIBITED_ERROR, nullptr, 0, "C.2.2 Arabic end of ayah"},
    {u"ab\uE000", 0, U_STRINGPREP_PROHIBITED_ERROR, nullptr, 2, "C.3 private use"},
    {u"\U00100000", 0, U_STRINGPREP_PROHIBITED_ERROR, nullptr, 0, "C.3 plane 16"},
    {u"\uFDD0", 0, U_STRINGPREP_PROHIBITED_ERROR, nullptr, 0, "C.4 non-character"},
    {u"\U0001FFFF", kAllow, U_STRINGPREP_PROHIBITED_ERROR, nullptr, 0, "C.4 in plane 1"},
    {u"a\xD800z", 0, U_STRINGPREP_PROHIBITED_ERROR, nullptr, 1, "C.5 unpaired lead surrogate"},
    {u"\xDC00", 0, U_STRINGPREP_PROHIBITED_ERROR, nullptr, 0, "C.5 unpaired trail surrogate"},
    {u"\uFFFD", 0, U_STRINGPREP_PROHIBITED_ERROR, nullptr, 0, "C.6 replacement character"},
    {u"\u2FF0", 0, U_STRINGPREP_PROHIBITED_ERROR, nullptr, 0, "C.7 ideographic description"},
    {u"x\u200E", 0, U_STRINGPREP_PROHIBITED_ERROR, nullptr, 1, "C.8 left-to-right mark"},
    {u"\U000E0001", 0, U_STRINGPREP_PROHIBITED_ERROR, nullptr, 0, "C.9 language tag"},
    {u"\u00C4\uFB01\u2FF0", 0, U_STRINGPREP_PROHIBITED_ERROR, nullptr, 3,
     "the offset is in the mapped text (fi ligature: two units)"},
    // Unassigned code points (RFC 3454 A.1), with and without the option.
    {u"\u0221", 0, U_STRINGPREP_UNASSIGNED_ERROR, nullptr, 0, "unassigned in 3.2"},
    {u"\u0221", kAllow, U_ZERO_ERROR, u"\u0221", 0, "passes with the option"},
    {u"AB\U00030000", 0, U_STRINGPREP_UNASSIGNED_ERROR, nullptr, 2, "offset in the source"},
    {u"AB\U00030000", kAllow, U_ZERO_ERROR, u"ab\U00030000", 0, "the rest is still prepared"},
    // The bidi rule (RFC 3454 6), on the library's bidi classes.
    {u"\u05D0\u05D1", 0, U_ZERO_ERROR, u"\u05D0\u05D1", 0, "R only"},
    {u"\u0627\u0661\u0628", 0, U_ZERO_ERROR, u"\u0627\u0661\u0628", 0, "AL AN AL"},
    {u"\u05D01\u05D1", 0, U_ZERO_ERROR, u"\u05D01\u05D1", 0, "a digit inside"},
    {u"a\u05D0", 0, U_STRINGPREP_CHECK_BIDI_ERROR, nullptr, 1, "L and R: at the later of both"},
    {u"\u05D0\u05D1x", 0, U_STRINGPREP_CHECK_BIDI_ERROR, nullptr, 2, "R R L"},
    {u"\u05D01", 0, U_STRINGPREP_CHECK_BIDI_ERROR, nullptr, 0, "R not last (EN last)"},
    {u"1\u05D0", 0, U_STRINGPREP_CHECK_BIDI_ERROR, nullptr, 1, "R not first (EN first)"},
};

TEST_F(Nameprep, Rfc3491Cases) {
    for (const Case &c : kNameprepCases) {
        Prepared p = prepare(profile, c.input, c.options);
        EXPECT_EQ(c.expected, p.status) << c.why << ": " << u_errorName(p.status);
        // A failing row has a null output, so building a string from it must stay inside this
        // branch.
        if (c.expected == U_ZERO_ERROR) {
            EXPECT_EQ(std::u16string(c.output), p.text) << c.why;
        } else {
            EXPECT_EQ(c.errorOffset, p.parseError.offset) << c.why;
            EXPECT_EQ(0, p.parseError.line) << c.why;
        }
    }
}

TEST_F(Nameprep, ParseErrorHoldsUpToFifteenUnitsOfContextOnEachSide) {
    // The bad unit is at 20, so the context before it covers units 5 to 19 and the context after
    // it units 20 to 34: U+E000 itself and 14 of the b's.
    std::u16string src = std::u16string(20, u'a') + u"\uE000" + std::u16string(20, u'b');
    Prepared p = prepare(profile, src, 0);
    ASSERT_EQ(U_STRINGPREP_PROHIBITED_ERROR, p.status);
    EXPECT_EQ(20, p.parseError.offset);
    // The string is built up to the NUL, so this also checks that the context is terminated after
    // 15 units.
    EXPECT_EQ(std::u16string(15, u'a'), std::u16string(p.parseError.preContext));
    EXPECT_EQ(u"\uE000" + std::u16string(14, u'b'), std::u16string(p.parseError.postContext));
    // A short text: the context is what there is.
    p = prepare(profile, u"\uE000", 0);
    EXPECT_EQ(u"", std::u16string(p.parseError.preContext));
    EXPECT_EQ(u"\uE000", std::u16string(p.parseError.postContext));
}

TEST_F(Nameprep, LongTextGrowsBothScratchBuffers) {
    // 400 units to map, and a ligature whose NFKC form has 18 code points, 20
    // times: beyond 300 units in the first and in the second pass.
    Prepared p = prepare(profile, std::u16string(400, u'A'), 0);
    ASSERT_EQ(U_ZERO_ERROR, p.status);
    EXPECT_EQ(std::u16string(400, u'a'), p.text);
    std::u16string expanded;
    for (int i = 0; i < 20; ++i) {
        expanded += u"\u0635\u0644\u0649 \u0627\u0644\u0644\u0647 \u0639\u0644\u064A\u0647 "
                    u"\u0648\u0633\u0644\u0645";
    }
    // The 20 source units are few enough for the first pass; NFKC then makes 20 * 18 = 360 units
    // of them, which exceeds 300 in the second. The result begins and ends with Arabic letters, so
    // the bidi rule accepts it.
    p = prepare(profile, std::u16string(20, u'\uFDFA'), 0);
    ASSERT_EQ(U_ZERO_ERROR, p.status) << u_errorName(p.status);
    EXPECT_EQ(expanded, p.text);
}

TEST_F(Nameprep, DestinationFollowsTheTerminationRule) {
    const std::u16string src = u"Stra\u00DFe";  // -> strasse, 7 units
    UChar dest[16];
    // One capacity for each outcome: 0 is a pure length query with a null buffer, 3 and 6 are too
    // small, 7 holds the text without its NUL, 8 holds both.
    for (int32_t capacity : {0, 3, 6, 7, 8}) {
        UErrorCode status = U_ZERO_ERROR;
        // Refilled each round, so neither the text nor the NUL found below can be left over from
        // an earlier call.
        std::fill(dest, dest + 16, u'#');
        int32_t length =
            usprep_prepare(profile, src.data(), (int32_t)src.size(), capacity == 0 ? nullptr : dest,
                           capacity, 0, nullptr, &status);
        // The full length comes back even on overflow, so a caller can allocate length + 1 units
        // and call again.
        EXPECT_EQ(7, length) << capacity;
        EXPECT_EQ(capacity < 7    ? U_BUFFER_OVERFLOW_ERROR
                  : capacity == 7 ? U_STRING_NOT_TERMINATED_WARNING
                                  : U_ZERO_ERROR,
                  status)
            << capacity;
        if (capacity >= 7) {
            // The length is given explicitly because at capacity 7 no NUL follows the text.
            EXPECT_EQ(u"strasse", std::u16string(dest, 7));
        }
        if (capacity == 8) {
            EXPECT_EQ(0, dest[7]);
        }
    }
    // NUL-terminated source.
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(2, usprep_prepare(profile, u"AB", -1, dest, 16, 0, nullptr, &status));
    EXPECT_EQ(u"ab", std::u16string(dest));
}

TEST_F(Nameprep, BadArguments) {
    UChar dest[8];
    // Each row has exactly one bad argument: a null profile, a null source with a length, a length
    // below -1, a null destination with a capacity, a negative capacity.
    struct {
        const UStringPrepProfile *profile;
        const UChar *src;
        int32_t srcLength;
        UChar *dest;
        int32_t capacity;
    } const cases[] = {
        {nullptr, u"a", 1, dest, 8},  {profile, nullptr, 1, dest, 8},
        {profile, u"a", -2, dest, 8}, {profile, u"a", 1, nullptr, 8},
        {profile, u"a", 1, dest, -1},
    };
    for (const auto &c : cases) {
        // Reset for each row: a failure carried over from the row before would turn the call into
        // a no-op.
        UErrorCode status = U_ZERO_ERROR;
        usprep_prepare(c.profile, c.src, c.srcLength, c.dest, c.capacity, 0, nullptr, &status);
        EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    }
    UErrorCode status = U_INVALID_CHAR_FOUND;  // an incoming failure: nothing happens
    EXPECT_EQ(0, usprep_prepare(profile, u"a", 1, dest, 8, 0, nullptr, &status));
    EXPECT_EQ(U_INVALID_CHAR_FOUND, status);
}

TEST(ProfileCache, OpeningTwiceSharesOneProfileAndCleanupFreesIt) {
    // Empties the cache before the heap is replaced, so the opens below have to load their
    // profiles again instead of finding those of earlier tests.
    u_cleanup();
    zyltest::CountingHeap heap;
    UErrorCode status = U_ZERO_ERROR;
    heap.install(&status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    UStringPrepProfile *a = usprep_open(nullptr, "uidna", &status);
    UStringPrepProfile *b = usprep_open(nullptr, "uidna", &status);
    UStringPrepProfile *c = usprep_open(nullptr, "saslprep", &status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    // Compares pointers: the same name must give the same object, another name a different one.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(u"ss", prepare(a, u"\u00DF", 0).text);
    // a and b are one object opened twice, so it is closed twice. Closing null is accepted.
    usprep_close(a);
    usprep_close(b);
    usprep_close(c);
    usprep_close(nullptr);
    // Closed profiles stay cached: the same object comes back.
    EXPECT_EQ(a, usprep_open(nullptr, "uidna", &status));
    usprep_close(a);
    // A missing profile fails without disturbing the others.
    EXPECT_EQ(nullptr, usprep_open(nullptr, "no-such-profile", &status));
    EXPECT_EQ(U_FILE_ACCESS_ERROR, status);
    // The status still holds the failure above, and a call that receives a failure does nothing.
    status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, usprep_open(nullptr, "", &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    // Closed profiles keep their memory in the cache, so the heap can be expected to be empty only
    // after this call.
    u_cleanup();
    EXPECT_EQ(0, heap.strangers);
    EXPECT_TRUE(heap.live.empty()) << heap.live.size() << " blocks still allocated after u_cleanup";
}

TEST(ProfileCache, AllocationFailuresAreReportedAndLoseNothing) {
    u_cleanup();
    zyltest::CountingHeap heap;
    UErrorCode status = U_ZERO_ERROR;
    heap.install(&status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    // The cache is empty at this point, so the open has to allocate and meets the refusal.
    heap.refuse = true;
    EXPECT_EQ(nullptr, usprep_open(nullptr, "uidna", &status));
    EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, status);
    heap.refuse = false;
    status = U_ZERO_ERROR;
    // The same open must now succeed: the failed attempt may not leave a broken entry in the
    // cache.
    UStringPrepProfile *profile = usprep_open(nullptr, "uidna", &status);
    UChar dest[512];
    // Makes IDNA load its profile while memory is available, so the failures below come from the
    // text and not from loading.
    EXPECT_EQ(3, uidna_toASCII(u"abc", 3, dest, 512, 0, nullptr, &status));  // IDNA's profile
    ASSERT_EQ(U_ZERO_ERROR, status);
    // Text beyond the stack buffers needs the heap, which says no.
    heap.refuse = true;
    const std::u16string text(400, u'A');
    usprep_prepare(profile, text.data(), 400, dest, 512, 0, nullptr, &status);
    EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, status);
    // The label has 151 units, far over the 63 that DNS allows, yet the lack of memory must be
    // what is reported. The first letter is not ASCII, so the label cannot take the shortcut for
    // plain ASCII.
    const std::u16string label = u"\u00E4" + std::u16string(150, u'a');
    status = U_ZERO_ERROR;
    uidna_toASCII(label.data(), (int32_t)label.size(), dest, 512, 0, nullptr, &status);
    EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, status);
    // To Unicode never fails on a label, but does report the memory it lacks.
    const std::u16string ace = u"xn--" + std::u16string(150, u'a') + u"-";
    status = U_ZERO_ERROR;
    uidna_toUnicode(ace.data(), (int32_t)ace.size(), dest, 512, 0, nullptr, &status);
    EXPECT_EQ(U_MEMORY_ALLOCATION_ERROR, status);
    heap.refuse = false;
    usprep_close(profile);
    u_cleanup();
    EXPECT_EQ(0, heap.strangers);
    EXPECT_TRUE(heap.live.empty()) << heap.live.size() << " blocks still allocated after u_cleanup";
}

TEST(ProfileCache, ThreadsOpeningTogetherGetOneProfile) {
    // With an empty cache the threads compete to load the profile instead of finding it ready.
    u_cleanup();
    // Sized before the threads start. Thread t writes element t and no other, and nothing is
    // reallocated, so no lock is needed.
    std::vector<UStringPrepProfile *> seen(8, nullptr);
    std::vector<std::u16string> results(8), ascii(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is copied because the loop goes on changing it; the vectors are taken by reference and
        // outlive the threads, which are joined below.
        threads.emplace_back([t, &seen, &results, &ascii] {
            UErrorCode status = U_ZERO_ERROR;
            seen[t] = usprep_open(nullptr, "nodeprep", &status);
            // If the open failed, the result stays empty and the failed status passes on to the
            // IDNA call, so ascii[t] is empty too and the checks after the join report it.
            if (U_SUCCESS(status)) {
                results[t] = prepare(seen[t], u"J\u00FCrgen", 0).text;
            }
            // IDNA takes its profile for itself on first use.
            UChar dest[32];
            int32_t n = uidna_IDNToASCII(u"b\u00FCcher.de", -1, dest, 32, 0, nullptr, &status);
            ascii[t].assign(dest, U_SUCCESS(status) ? (size_t)n : 0);
        });
    }
    // All threads are joined before anything is read, which also makes their writes visible here.
    for (std::thread &t : threads) t.join();
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(seen[0], seen[t]);
        EXPECT_EQ(u"j\u00FCrgen", results[t]);
        EXPECT_EQ(u"xn--bcher-kva.de", ascii[t]);
        // One close for each thread's open, although all of them refer to the same object.
        usprep_close(seen[t]);
    }
    // Eight null pointers would be equal to each other as well.
    EXPECT_NE(nullptr, seen[0]);
}

// ---- every profile against a model of its source ----

// A profile source read independently of the compiler: what each code point
// is, by the lines that name it.
struct SourceModel {
    bool nfkc = false, bidi = false;
    // A code point without an entry maps to itself. If several lines name the same one, the last
    // wins.
    std::map<UChar32, std::u16string> maps;  // "" deletes
    // One flag for each code point from 0 to 0x10FFFF, indexed directly.
    std::vector<bool> unassigned = std::vector<bool>(0x110000, false);
    std::vector<bool> prohibited = std::vector<bool>(0x110000, false);

    explicit SourceModel(const std::string &path) {
        std::ifstream in(path);
        // EXPECT and not ASSERT, because a constructor cannot use the fatal form. If the file
        // cannot be read the model stays empty and the test is already marked failed.
        EXPECT_TRUE(in.good()) << path;
        for (std::string line; std::getline(in, line);) {
            // Everything from # on is a comment. Without one, find returns npos and the whole line
            // is kept; blank and comment-only lines yield no keyword and are skipped.
            std::istringstream words(line.substr(0, line.find('#')));
            std::string keyword, range;
            if (!(words >> keyword)) continue;
            // These two lines set a switch and have no range. The values nfkc and yes turn it on,
            // any other turns it off.
            if (keyword == "normalize" || keyword == "check-bidi") {
                std::string value;
                words >> value;
                (keyword == "normalize" ? nfkc : bidi) = value == "nfkc" || value == "yes";
                continue;
            }
            if (!(words >> range)) continue;
            // Both ends are hexadecimal and inclusive: 0041..005A has its dots at index 4, giving
            // start 0x41 and, from index 6 on, end 0x5A. Without dots the range is a single code
            // point.
            size_t dots = range.find("..");
            UChar32 start = std::stoi(range.substr(0, dots), nullptr, 16);
            UChar32 end =
                dots == std::string::npos ? start : std::stoi(range.substr(dots + 2), nullptr, 16);
            // Stays empty for a delete line, which is how maps records a deletion. For a map line
            // the word after the range is dropped and the rest are joined, so targets 0073 0073
            // give "ss", shared by all code points of the range.
            std::u16string to;
            if (keyword == "map") {
                std::string arrow, cp;
                words >> arrow;
                while (words >> cp) to += zyltest::fromCodePoint(std::stoi(cp, nullptr, 16));
            }
            // The properties are independent: a code point can be mapped by one line and
            // prohibited by another, and expect decides which takes effect.
            for (UChar32 c = start; c <= end; ++c) {
                if (keyword == "unassigned") unassigned[c] = true;
                if (keyword == "prohibited") prohibited[c] = true;
                if (keyword == "map" || keyword == "delete") maps[c] = to;
            }
        }
    }

    // What preparing the one code point c must give.
    Prepared expect(UChar32 c, bool allowUnassigned) const {
        // Tested on the source code point before any mapping, so this error wins over all others.
        // The mapped text is not tested for unassigned code points again.
        if (unassigned[c] && !allowUnassigned) {
            return {U_STRINGPREP_UNASSIGNED_ERROR, u"", {}};
        }
        auto m = maps.find(c);
        std::u16string text = m != maps.end() ? m->second : zyltest::fromCodePoint(c);
        if (nfkc) {
            // Ample for the text of one code point; U+FDFA, for example, needs 18 units.
            UChar out[64];
            UErrorCode status = U_ZERO_ERROR;
            // Normalizes by Unicode 3.2 data, as the profiles do: a character added later, such as
            // U+1E9E, must come through unchanged.
            int32_t n =
                unorm_normalize(text.data(), (int32_t)text.size(), UNORM_NFKC,
                                UNORM_UNICODE_3_2 | UNORM_LEGACY_BLOCKING, out, 64, &status);
            text.assign(out, (size_t)n);
        }
        bool l = false, r = false;
        // U_CHAR_DIRECTION_COUNT is no real class and means that no code point has been seen yet.
        // A deleted code point leaves both at this value, but r is then false and the bidi test is
        // not reached.
        UCharDirection first = U_CHAR_DIRECTION_COUNT, last = U_CHAR_DIRECTION_COUNT;
        for (UChar32 x : zyltest::codePoints(text)) {
            // Looks at the text after mapping and NFKC, and returns before the bidi test, so a
            // prohibited character outranks a bidi error.
            if (prohibited[x]) return {U_STRINGPREP_PROHIBITED_ERROR, u"", {}};
            last = u_charDirection(x);
            if (first == U_CHAR_DIRECTION_COUNT) first = last;
            l = l || last == U_LEFT_TO_RIGHT;
            r = r || last == U_RIGHT_TO_LEFT || last == U_RIGHT_TO_LEFT_ARABIC;
        }
        auto isR = [](UCharDirection d) {
            return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC;
        };
        // Text with an R or AL character may contain no L and must begin and end with R or AL. One
        // code point can break this: U+FB1D normalizes to U+05D9 U+05B4, first is R but last is a
        // nonspacing mark, so the result is a bidi error.
        if (bidi && r && (l || !isR(first) || !isR(last))) {
            return {U_STRINGPREP_CHECK_BIDI_ERROR, u"", {}};
        }
        return {U_ZERO_ERROR, text, {}};
    }
};

// The parameter is a profile name. It selects both the source text for the model and the built
// profile to open, so the two must share a name.
class EveryProfile : public ::testing::TestWithParam<const char *> {};

TEST_P(EveryProfile, EachCodePointIsPreparedAsItsSourceSays) {
    SourceModel model(std::string(ZYL_SPREP_SOURCE_DIR) + "/" + GetParam() + ".txt");
    UErrorCode status = U_ZERO_ERROR;
    UStringPrepProfile *profile = usprep_open(nullptr, GetParam(), &status);
    ASSERT_EQ(U_ZERO_ERROR, status) << u_errorName(status);
    int failures = 0;
    // Stops after about ten mismatches, so a broken profile does not flood the log. The limit is
    // tested once per code point and both options run in between, so 11 can be reported.
    // Surrogates are part of the range.
    for (UChar32 c = 0; c <= 0x10ffff && failures < 10; ++c) {
        // Without the option an unassigned code point shows just its error; with it, the mapping
        // and the later checks are compared too.
        for (bool allow : {false, true}) {
            Prepared want = model.expect(c, allow);
            Prepared got = prepare(profile, zyltest::fromCodePoint(c), allow ? kAllow : 0);
            // Offsets are left out because the model does not compute them; the nameprep table
            // covers those.
            if (want.status != got.status || want.text != got.text) {
                ADD_FAILURE() << GetParam() << ": U+" << std::hex << c << (allow ? " (allow)" : "")
                              << " gives " << u_errorName(got.status) << ", expected "
                              << u_errorName(want.status);
                ++failures;
            }
        }
    }
    usprep_close(profile);
}

// A profile is checked against its source only if it is named here.
INSTANTIATE_TEST_SUITE_P(Package, EveryProfile,
                         ::testing::Values("uidna", "nodeprep", "resourceprep", "saslprep", "trace",
                                           "ldap", "ldapci", "iscsi", "nfs4cs", "nfs4cis",
                                           "nfs4mixed"));

}  // namespace
