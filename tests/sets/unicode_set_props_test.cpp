// Property sets: every code point checked against the property functions, the
// name forms that give the same set, the special names, numeric values, ages,
// character names, the errors, and the inclusion cache.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <thread>

#include "foundation/lifecycle.h"
#include "support/counting_heap.h"
#include "zyl/block.h"
#include "zyl/case_properties.h"
#include "zyl/char_properties.h"
#include "zyl/property_names.h"
#include "zyl/script.h"
#include "zyl/set.h"
#include "zyl/unicode_set.h"

using zyl_4_1::UnicodeSet;
using zyl_4_1::UnicodeString;

namespace {

UnicodeString U(const char16_t *s) {
    return UnicodeString(s);
}

int32_t gc(UChar32 c) {
    return u_charType(c);
}
int32_t intValue(UChar32 c, UProperty p) {
    return u_getIntPropertyValue(c, p);
}
// Tells whether a code point was assigned by the given version. Age sets are cumulative, so older
// characters count too: for a limit of 5.1, ages 3.2 and 5.1 pass and 5.2 does not.
bool ageAtMost(UChar32 c, uint8_t major, uint8_t minor) {
    UVersionInfo v;
    u_charAge(c, v);
    // An unassigned code point has age 0.0.0.0. Without this check its major number 0 would be
    // below any limit used here and it would count as old.
    if (v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0) {
        return false;
    }
    return v[0] < major || (v[0] == major && v[1] <= minor);
}

// The set of each pattern must hold exactly the code points that the predicate
// accepts, over all of U+0000..U+10FFFF.
TEST(UnicodeSetProps, EveryCodePointAgreesWithThePropertyFunctions) {
    struct Row {
        const char16_t *pattern;
        // A plain function pointer, so the predicates in the table have to be lambdas without
        // captures.
        bool (*has)(UChar32 c);
        const char *why;
    } rows[] = {
        {u"[:Lu:]", [](UChar32 c) { return gc(c) == U_UPPERCASE_LETTER; }, "a category"},
        {u"[:^Lu:]", [](UChar32 c) { return gc(c) != U_UPPERCASE_LETTER; }, "its complement"},
        {u"\\p{L}", [](UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_L_MASK) != 0; }, "group L"},
        {u"\\p{LC}", [](UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_LC_MASK) != 0; }, "group LC"},
        {u"\\p{gc=Cn}", [](UChar32 c) { return gc(c) == U_UNASSIGNED; }, "unassigned"},
        {u"\\p{Assigned}", [](UChar32 c) { return gc(c) != U_UNASSIGNED; }, "Assigned"},
        {u"\\p{Nd}", [](UChar32 c) { return gc(c) == U_DECIMAL_DIGIT_NUMBER; }, "digits"},
        {u"\\p{Greek}", [](UChar32 c) { return intValue(c, UCHAR_SCRIPT) == USCRIPT_GREEK; },
         "a script"},
        {u"\\p{sc=Hira}", [](UChar32 c) { return intValue(c, UCHAR_SCRIPT) == USCRIPT_HIRAGANA; },
         "script=value"},
        {u"\\p{Block=Basic Latin}",
         [](UChar32 c) { return ublock_getCode(c) == UBLOCK_BASIC_LATIN; }, "a block"},
        {u"\\p{blk=Greek}",
         [](UChar32 c) {
             // Gets the block's number from its short name through the property name functions, so
             // the pattern and the direct lookup have to agree on what Greek means for a block.
             return intValue(c, UCHAR_BLOCK) == u_getPropertyValueEnum(UCHAR_BLOCK, "Greek");
         },
         "a block by short name"},
        {u"\\p{Alphabetic}",
         [](UChar32 c) { return (bool)u_hasBinaryProperty(c, UCHAR_ALPHABETIC); }, "binary"},
        {u"\\p{White_Space}",
         [](UChar32 c) { return (bool)u_hasBinaryProperty(c, UCHAR_WHITE_SPACE); }, "binary"},
        {u"\\p{Hex_Digit}", [](UChar32 c) { return (bool)u_hasBinaryProperty(c, UCHAR_HEX_DIGIT); },
         "binary"},
        {u"\\p{ID_Start}", [](UChar32 c) { return (bool)u_hasBinaryProperty(c, UCHAR_ID_START); },
         "binary"},
        {u"\\p{Lowercase}", [](UChar32 c) { return (bool)u_hasBinaryProperty(c, UCHAR_LOWERCASE); },
         "case data"},
        {u"\\p{Bidi_Mirrored}",
         [](UChar32 c) { return (bool)u_hasBinaryProperty(c, UCHAR_BIDI_MIRRORED); }, "bidi"},
        {u"\\p{Alphabetic=No}", [](UChar32 c) { return !u_hasBinaryProperty(c, UCHAR_ALPHABETIC); },
         "binary=No"},
        {u"\\p{Bidi_Class=AL}",
         [](UChar32 c) { return u_charDirection(c) == U_RIGHT_TO_LEFT_ARABIC; }, "bidi class"},
        {u"\\p{Joining_Type=Dual_Joining}",
         [](UChar32 c) { return intValue(c, UCHAR_JOINING_TYPE) == U_JT_DUAL_JOINING; },
         "joining type"},
        {u"\\p{Hangul_Syllable_Type=LV}",
         [](UChar32 c) { return intValue(c, UCHAR_HANGUL_SYLLABLE_TYPE) == U_HST_LV_SYLLABLE; },
         "Hangul syllable type"},
        {u"\\p{Line_Break=ID}",
         [](UChar32 c) { return intValue(c, UCHAR_LINE_BREAK) == U_LB_IDEOGRAPHIC; }, "line break"},
        {u"\\p{ea=W}", [](UChar32 c) { return intValue(c, UCHAR_EAST_ASIAN_WIDTH) == U_EA_WIDE; },
         "width"},
        {u"\\p{Numeric_Type=Decimal}",
         [](UChar32 c) { return intValue(c, UCHAR_NUMERIC_TYPE) == U_NT_DECIMAL; }, "numeric type"},
        {u"\\p{WB=ALetter}",
         [](UChar32 c) { return intValue(c, UCHAR_WORD_BREAK) == U_WB_ALETTER; }, "word break"},
        {u"\\p{nv=0.5}", [](UChar32 c) { return u_getNumericValue(c) == 0.5; }, "value 1/2"},
        {u"\\p{nv=7}", [](UChar32 c) { return u_getNumericValue(c) == 7.0; }, "value 7"},
        {u"\\p{age=3.0}", [](UChar32 c) { return ageAtMost(c, 3, 0); }, "age"},
        {u"\\p{age=5.1}", [](UChar32 c) { return ageAtMost(c, 5, 1); }, "age: all assigned"},
        {u"\\p{ccc=230}",
         [](UChar32 c) { return intValue(c, UCHAR_CANONICAL_COMBINING_CLASS) == 230; },
         "a combining class by number"},
        {u"\\p{ccc=Below}",
         [](UChar32 c) { return intValue(c, UCHAR_CANONICAL_COMBINING_CLASS) == 220; },
         "a combining class by name"},
        {u"\\p{tccc=230}",
         [](UChar32 c) { return intValue(c, UCHAR_TRAIL_CANONICAL_COMBINING_CLASS) == 230; },
         "trail combining class"},
        {u"\\p{NFD_QC=N}", [](UChar32 c) { return intValue(c, UCHAR_NFD_QUICK_CHECK) == 0; },
         "quick check"},
        {u"\\p{NFC_QC=M}", [](UChar32 c) { return intValue(c, UCHAR_NFC_QUICK_CHECK) == 2; },
         "quick check"},
        {u"\\p{Full_Composition_Exclusion}",
         [](UChar32 c) { return (bool)u_hasBinaryProperty(c, UCHAR_FULL_COMPOSITION_EXCLUSION); },
         "normalization binary"},
        {u"\\p{NFKC_Inert}",
         [](UChar32 c) { return (bool)u_hasBinaryProperty(c, UCHAR_NFKC_INERT); },
         "normalization binary"},
        {u"\\p{Segment_Starter}",
         [](UChar32 c) { return (bool)u_hasBinaryProperty(c, UCHAR_SEGMENT_STARTER); },
         "normalization binary"},
        {u"\\p{ANY}", [](UChar32) { return true; }, "everything"},
        {u"\\p{ASCII}", [](UChar32 c) { return c <= 0x7f; }, "ASCII"},
    };
    for (const Row &r : rows) {
        UErrorCode ec = U_ZERO_ERROR;
        UnicodeSet set(U(r.pattern), ec);
        ASSERT_EQ(U_ZERO_ERROR, ec) << r.why << ": " << u_errorName(ec);
        // Guards against an empty agreement: if the set and the predicate both rejected every code
        // point, the loop below would find no mismatch.
        EXPECT_FALSE(set.isEmpty()) << r.why;
        // Mismatches are counted instead of being expected one by one. A wrong property could
        // otherwise print up to 1,114,112 failures for a single row.
        int32_t mismatches = 0;
        UChar32 first = -1;
        for (UChar32 c = 0; c <= 0x10ffff; ++c) {
            if ((bool)set.contains(c) != r.has(c)) {
                // The old count is 0 only at the first mismatch, and the loop runs upwards, so
                // first holds the lowest code point that disagrees. It stays -1 if there is none.
                if (mismatches++ == 0) {
                    first = c;
                }
            }
        }
        EXPECT_EQ(0, mismatches) << r.why << ", first at U+" << std::hex << first;
    }
}

// Each pair has to give equal sets. The pairs cover short and long names, names that differ only
// in case and spacing, a property left out or spelled out, negation against No, and numbers
// written in several ways, such as 1e1 for 10 and .50 for 0.5.
TEST(UnicodeSetProps, NameFormsGiveTheSameSet) {
    struct Row {
        const char16_t *a;
        const char16_t *b;
    } rows[] = {
        {u"[:Lu:]", u"\\p{Lu}"},
        {u"[:Lu:]", u"\\p{gc=Lu}"},
        {u"[:Lu:]", u"\\p{General_Category=Uppercase_Letter}"},
        {u"[:Lu:]", u"[: uppercase letter :]"},
        {u"[:^Lu:]", u"\\P{Lu}"},
        {u"\\p{Greek}", u"\\p{Script=Greek}"},
        {u"\\p{Greek}", u"\\p{sc=grek}"},
        {u"\\p{Alphabetic}", u"\\p{Alphabetic=Yes}"},
        {u"\\p{Alpha}", u"\\p{alphabetic=true}"},
        {u"\\P{Alpha}", u"\\p{Alphabetic=No}"},
        {u"\\p{Assigned}", u"\\P{Cn}"},
        {u"\\p{ANY}", u"[\\u0000-\\U0010FFFF]"},
        {u"\\p{nv=0.5}", u"\\p{nv=.50}"},
        {u"\\p{nv=10}", u"\\p{nv=1e1}"},
        {u"\\p{nv=7}", u"\\p{Numeric_Value=+7.0}"},
        {u"\\N{LATIN SMALL LETTER A}", u"[a]"},
        {u"\\N{  LATIN   SMALL LETTER A }", u"[a]"},
        {u"\\p{Name=LATIN CAPITAL LETTER A}", u"[A]"},
        {u"\\N{<control-0009>}", u"[\\t]"},
        {u"\\p{Unicode_1_Name=LINE FEED (LF)}", u"[\\n]"},
    };
    for (const Row &r : rows) {
        UErrorCode ec = U_ZERO_ERROR;
        UnicodeSet a(U(r.a), ec);
        // Shares the status with the line above, so the one assertion covers both patterns.
        UnicodeSet b(U(r.b), ec);
        // The message narrows the pattern unit by unit, which loses nothing because the patterns
        // in the table are ASCII.
        ASSERT_EQ(U_ZERO_ERROR, ec)
            << std::string(r.b, r.b + std::char_traits<char16_t>::length(r.b));
        EXPECT_TRUE(a == b);
    }
    // The names are also accepted by applyPropertyAlias directly.
    UErrorCode ec = U_ZERO_ERROR;
    UnicodeSet set;
    set.applyPropertyAlias(U(u"AGE"), U(u"3.0"), ec);
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_TRUE(set.contains(0x41));
    // U+0220 was assigned later than 3.0, so it shows that the age is an upper limit.
    EXPECT_FALSE(set.contains(0x220));
    UnicodeSet half(U(u"\\p{nv=0.5}"), ec);
    // U+00BD is the fraction one half.
    EXPECT_TRUE(half.contains(0xbd));
}

TEST(UnicodeSetProps, Errors) {
    struct Row {
        const char16_t *prop;
        // Empty stands for a name given alone, as in \p{Foo}. A binary property, a script or a
        // category may be named like that, but Script itself fails because it needs a value.
        const char16_t *value;
        UErrorCode error;
        const char *why;
    } rows[] = {
        {u"Foo", u"", U_ILLEGAL_ARGUMENT_ERROR, "unknown name"},
        {u"Foo", u"Bar", U_ILLEGAL_ARGUMENT_ERROR, "unknown property"},
        {u"gc", u"Foo", U_ILLEGAL_ARGUMENT_ERROR, "unknown value"},
        {u"Script", u"", U_ILLEGAL_ARGUMENT_ERROR, "an enumerated property needs a value"},
        {u"nv", u"abc", U_ILLEGAL_ARGUMENT_ERROR, "not a number"},
        {u"nv", u"1x", U_ILLEGAL_ARGUMENT_ERROR, "text after the number"},
        {u"nv", u"1.2.3", U_ILLEGAL_ARGUMENT_ERROR, "two decimal points"},
        {u"nv", u"e5", U_ILLEGAL_ARGUMENT_ERROR, "no digits before the exponent"},
        {u"na", u"NO SUCH CHARACTER", U_ILLEGAL_ARGUMENT_ERROR, "unknown character name"},
        {u"Lowercase_Mapping", u"a", U_ILLEGAL_ARGUMENT_ERROR, "a string property"},
        {u"gc\u00E9", u"", U_ILLEGAL_ARGUMENT_ERROR, "non-invariant name"},
        {u"gc", u"L\u00E9", U_ILLEGAL_ARGUMENT_ERROR, "non-invariant value"},
        {u"ccc", u"x230", U_ILLEGAL_ARGUMENT_ERROR, "not a combining class"},
        {u"ccc", u"199", U_ILLEGAL_ARGUMENT_ERROR, "a combining class no character has"},
        {u"ccc", u"2.5", U_ILLEGAL_ARGUMENT_ERROR, "not a whole number"},
        {u"ccc", u"-1", U_ILLEGAL_ARGUMENT_ERROR, "negative"},
    };
    for (const Row &r : rows) {
        UErrorCode ec = U_ZERO_ERROR;
        UnicodeSet set;
        set.add(0x41);
        // Goes straight to the property lookup, so the errors come from the names and values and
        // not from pattern syntax.
        set.applyPropertyAlias(U(r.prop), U(r.value), ec);
        EXPECT_EQ(r.error, ec) << r.why << ": " << u_errorName(ec);
    }
    UErrorCode ec = U_ZERO_ERROR;
    UnicodeSet set;
    // UCHAR_NAME is a string property, so asking for an integer value of it is an error whatever
    // the value.
    set.applyIntPropertyValue(UCHAR_NAME, 0, ec);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec) << "no integer values";
    ec = U_ZERO_ERROR;
    set.applyIntPropertyValue(UCHAR_INVALID_CODE, 0, ec);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, ec);
    ec = U_ZERO_ERROR;
    // An enumerated property with a number that no code point has is not an error: the call
    // succeeds and gives an empty set. Only the property itself is rejected, as in the two cases
    // above.
    set.applyIntPropertyValue(UCHAR_SCRIPT, 12345, ec);
    EXPECT_EQ(U_ZERO_ERROR, ec);
    EXPECT_TRUE(set.isEmpty()) << "a value no code point has";
}

TEST(UnicodeSetProps, InclusionsAreCachedPerSourceAndReleasedByCleanup) {
    UErrorCode ec = U_ZERO_ERROR;
    // These three sources have no inclusion set to build. Each gives null together with
    // U_INTERNAL_PROGRAM_ERROR, and the status is reset before each call so that every failure is
    // seen as a new one.
    EXPECT_EQ(nullptr, UnicodeSet::getInclusions(UPROPS_SRC_NONE, ec));
    EXPECT_EQ(U_INTERNAL_PROGRAM_ERROR, ec);
    ec = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, UnicodeSet::getInclusions(UPROPS_SRC_NAMES, ec));
    EXPECT_EQ(U_INTERNAL_PROGRAM_ERROR, ec);
    ec = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, UnicodeSet::getInclusions(UPROPS_SRC_COUNT, ec));
    EXPECT_EQ(U_INTERNAL_PROGRAM_ERROR, ec);
    for (int32_t src : {UPROPS_SRC_CHAR, UPROPS_SRC_PROPSVEC, UPROPS_SRC_HST, UPROPS_SRC_NORM,
                        UPROPS_SRC_CASE, UPROPS_SRC_BIDI, UPROPS_SRC_CHAR_AND_PROPSVEC}) {
        ec = U_ZERO_ERROR;
        // The cache owns this set, so the caller must not delete it.
        const UnicodeSet *a = UnicodeSet::getInclusions(src, ec);
        ASSERT_NE(nullptr, a) << src;
        EXPECT_TRUE(a->contains(0)) << src;
        // Compares addresses, not contents: the second call has to return the very same object.
        EXPECT_EQ(a, UnicodeSet::getInclusions(src, ec)) << "cached";
    }
    // Frees the cached sets, so pointers from getInclusions must not be used after this call. The
    // next property pattern builds what it needs again.
    u_cleanup();
    ec = U_ZERO_ERROR;
    UnicodeSet after(U(u"\\p{Lu}"), ec);
    EXPECT_EQ(U_ZERO_ERROR, ec) << "rebuilt after cleanup";
    EXPECT_TRUE(after.contains(0x41));
}

TEST(UnicodeSetProps, CleanupReturnsEveryBlock) {
    // Runs before the counting heap goes in, because earlier tests may have left cached data from
    // the allocator then in use. That data has to be released through the same allocator, and the
    // caches have to be filled again under the counting heap for their blocks to be seen.
    u_cleanup();
    zyltest::CountingHeap heap;
    UErrorCode status = U_ZERO_ERROR;
    heap.install(&status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    // The list mixes valid patterns with an unknown property and an unfinished range, so the
    // blocks taken on the error paths are counted too. The status is not checked here; only the
    // memory matters.
    for (const char16_t *p : {u"[\\p{Lu}\\p{Greek}\\p{bc=AL}\\p{Lowercase}\\p{hst=LV}]",
                              u"[\\p{ccc=230}\\p{age=3.0}\\p{nv=7}\\N{LATIN SMALL LETTER A}{ab}]",
                              u"[k{SS}]", u"[\\p{Foo}]", u"[a-"}) {
        UErrorCode ec = U_ZERO_ERROR;
        // set and out are destroyed at the end of each turn, so what is still allocated after the
        // loop is cached data, which u_cleanup has to give back.
        UnicodeSet set(U(p), USET_IGNORE_WHITE | USET_CASE_FOLD_CLOSURE, nullptr, ec);
        UnicodeString out;
        set.toPattern(out, true);
    }
    u_cleanup();
    // Shows that the heap was really in use; without allocations, an empty list of live blocks
    // would prove nothing.
    EXPECT_GT(heap.allocations, 0);
    EXPECT_TRUE(heap.live.empty()) << heap.live.size() << " blocks leaked";
    EXPECT_EQ(0, heap.strangers);
}

TEST(UnicodeSetProps, SetsFromSeveralThreadsAgree) {
    // Every thread builds the inclusions on first use; one wins, the others agree.
    u_cleanup();
    // Each thread writes only its own element, so no lock is needed. The elements are read after
    // all the threads have been joined.
    std::string results[4];
    std::thread threads[4];
    for (int i = 0; i < 4; ++i) {
        // i is captured by value because the loop goes on changing it while the threads run.
        threads[i] = std::thread([&results, i] {
            UErrorCode ec = U_ZERO_ERROR;
            UnicodeSet set(U(u"[\\p{Greek}\\p{Lowercase}\\p{bc=R}]"), ec);
            // Joining the size and the status name lets one comparison catch both a different set
            // and an error in a single thread.
            results[i] = std::to_string(set.size()) + u_errorName(ec);
        });
    }
    for (std::thread &t : threads) {
        // Has to come before the results are read, and before the array goes out of scope, since
        // destroying a thread that is still joinable ends the program.
        t.join();
    }
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(results[0], results[i]);
    }
}

}  // namespace
