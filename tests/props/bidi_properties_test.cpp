// Bidi and joining properties: classes with the defaults of unassigned code
// points, mirroring through the trie and the mirror table, joining.
#include <gtest/gtest.h>

#include "zyl/bidi_properties.h"
#include "zyl/char_properties.h"

namespace {

// Each code point is looked up through both u_charDirection and ubidi_getClass against the same
// expected class, so the two ways cannot drift apart unnoticed on these rows.
TEST(BidiClass, AssignedDefaultsAndOutOfRange) {
    struct {
        UChar32 c;
        UCharDirection expected;
        const char *why;
    } const kCases[] = {
        {'A', U_LEFT_TO_RIGHT, ""},
        {0x05d0, U_RIGHT_TO_LEFT, "Hebrew alef"},
        {0x0627, U_RIGHT_TO_LEFT_ARABIC, "Arabic alef"},
        {0x0660, U_ARABIC_NUMBER, "Arabic-Indic zero"},
        {0x200b, U_BOUNDARY_NEUTRAL, "zero width space"},
        {0x05ff, U_RIGHT_TO_LEFT, "unassigned in the Hebrew block defaults to R"},
        {0x07c0 - 1, U_RIGHT_TO_LEFT_ARABIC, "unassigned U+07BF defaults to AL"},
        {0xfdd0, U_BOUNDARY_NEUTRAL, "noncharacter"},
        {0x10ffff, U_BOUNDARY_NEUTRAL, "noncharacter at the end of the code space"},
        {0x10800, U_RIGHT_TO_LEFT, "Cypriot (supplementary R)"},
        {0x202e, U_RIGHT_TO_LEFT_OVERRIDE, ""},
        {0x110000, U_LEFT_TO_RIGHT, "out of range: the initial value"},
        {-1, U_LEFT_TO_RIGHT, "negative"},
    };
    UErrorCode status = U_ZERO_ERROR;
    const UBiDiProps *bdp = ubidi_getSingleton(&status);
    ASSERT_NE(nullptr, bdp);
    for (const auto &t : kCases) {
        EXPECT_EQ(t.expected, u_charDirection(t.c)) << std::hex << t.c << " " << t.why;
        EXPECT_EQ(t.expected, ubidi_getClass(bdp, t.c)) << std::hex << t.c;
    }
    // A failure code on entry yields no object, and neither does a null status.
    status = U_ILLEGAL_ARGUMENT_ERROR;
    EXPECT_EQ(nullptr, ubidi_getSingleton(&status));
    EXPECT_EQ(nullptr, ubidi_getSingleton(nullptr));
    EXPECT_EQ(U_LEFT_TO_RIGHT, ubidi_getClass(nullptr, 0x05d0));  // no object: neutral answers
}

// u_charDirection reads the built-in trie itself (two reads below U+D800, the
// supplementary planes inline): it answers as the general lookup everywhere.
TEST(BidiClass, DirectLookupAgreesWithTheGeneralOne) {
    UErrorCode status = U_ZERO_ERROR;
    const UBiDiProps *bdp = ubidi_getSingleton(&status);
    int32_t mismatches = 0;
    // Starts and ends two values outside 0..0x10FFFF, so the out-of-range answers are compared
    // too. The loop gives up after 10 mismatches to keep the report short.
    for (UChar32 c = -2; c <= 0x110001 && mismatches < 10; ++c) {
        if (u_charDirection(c) != ubidi_getClass(bdp, c)) {
            ADD_FAILURE() << std::hex << c;
            ++mismatches;
        }
    }
}

// Close pairs are found by a small difference, '<' 0x3C + 2 = 0x3E '>', and wider ones through the
// table. A code point with no mirror glyph maps to itself.
TEST(BidiMirroring, NearAndFarGlyphs) {
    struct {
        UChar32 c, mirror;
        const char *why;
    } const kCases[] = {
        {'(', ')', "delta +1 in the trie"},
        {')', '(', "delta -1"},
        {'<', '>', "delta +2"},
        {0x00ab, 0x00bb, "16 apart: through the mirror table"},
        {0x00bb, 0x00ab, "and back"},
        {0x2215, 0x29f5, "far pair"},
        {0x29f5, 0x2215, "far pair, back"},
        {0x2264, 0x2265, ""},
        {'A', 'A', "no glyph"},
        {0x221a, 0x221a, "mirrored without a glyph"},
        {0x110000, 0x110000, "out of range"},
    };
    for (const auto &t : kCases) {
        EXPECT_EQ(t.mirror, u_charMirror(t.c)) << std::hex << t.c << " " << t.why;
    }
    // Being mirrored and having a mirror glyph are separate facts: U+221A maps to itself above,
    // yet must be reported as mirrored here.
    EXPECT_TRUE(u_isMirrored('('));
    EXPECT_FALSE(u_isMirrored('A'));
    EXPECT_TRUE(u_isMirrored(0x221a));  // SQUARE ROOT: mirrored, no glyph
    EXPECT_FALSE(u_isMirrored(0x110000));
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(0x29f5, ubidi_getMirror(ubidi_getSingleton(&status), 0x2215));
    // Without an object the code point comes back unchanged, as for one that has no mirror.
    EXPECT_EQ(0x2215, ubidi_getMirror(nullptr, 0x2215));
}

// The rows probe the edges of the group array, from just below its first entry to its limit, where
// an index error would return a neighbour's group.
TEST(Joining, TypesGroupsAndControls) {
    UErrorCode status = U_ZERO_ERROR;
    const UBiDiProps *bdp = ubidi_getSingleton(&status);
    struct {
        UChar32 c;
        UJoiningType type;
        UJoiningGroup group;
    } const kCases[] = {
        {0x0628, U_JT_DUAL_JOINING, U_JG_BEH},
        {0x0627, U_JT_RIGHT_JOINING, U_JG_ALEF},
        {0x200d, U_JT_JOIN_CAUSING, U_JG_NO_JOINING_GROUP},
        {0x0300, U_JT_TRANSPARENT, U_JG_NO_JOINING_GROUP},
        {0x0621, U_JT_NON_JOINING, U_JG_NO_JOINING_GROUP},  // below the group array
        {0x0622, U_JT_RIGHT_JOINING, U_JG_ALEF},            // the array's first entry
        {0x077f, U_JT_DUAL_JOINING, U_JG_KAF},              // the last code point with a group
        {0x0781, U_JT_NON_JOINING, U_JG_NO_JOINING_GROUP},  // padding at the array's end
        {0x0782, U_JT_NON_JOINING, U_JG_NO_JOINING_GROUP},  // the array's limit
        {0x0710, U_JT_RIGHT_JOINING, U_JG_ALAPH},           // Syriac
    };
    for (const auto &t : kCases) {
        EXPECT_EQ(t.type, ubidi_getJoiningType(bdp, t.c)) << std::hex << t.c;
        EXPECT_EQ(t.group, ubidi_getJoiningGroup(bdp, t.c)) << std::hex << t.c;
        // The general property function must return the same numbers as the direct calls.
        EXPECT_EQ(t.type, u_getIntPropertyValue(t.c, UCHAR_JOINING_TYPE));
        EXPECT_EQ(t.group, u_getIntPropertyValue(t.c, UCHAR_JOINING_GROUP));
    }
    // Runs over U+202A to U+202E, including both ends.
    for (UChar32 c = 0x202a; c <= 0x202e; ++c) {
        EXPECT_TRUE(ubidi_isBidiControl(bdp, c)) << std::hex << c;
    }
    // U+200C to U+200E are neighbours with different roles: the first two control joining, the
    // third controls direction, and U+200D and U+200E are checked against both.
    EXPECT_TRUE(ubidi_isBidiControl(bdp, 0x200e));
    EXPECT_FALSE(ubidi_isBidiControl(bdp, 0x200d));
    EXPECT_TRUE(ubidi_isJoinControl(bdp, 0x200c));
    EXPECT_TRUE(ubidi_isJoinControl(bdp, 0x200d));
    EXPECT_FALSE(ubidi_isJoinControl(bdp, 0x200e));

    // These are the largest values, not counts: joining types run from 0 to 5, so an array indexed
    // by type needs 6 entries.
    EXPECT_EQ(18, ubidi_getMaxValue(bdp, UCHAR_BIDI_CLASS));
    EXPECT_EQ(54, ubidi_getMaxValue(bdp, UCHAR_JOINING_GROUP));
    EXPECT_EQ(5, ubidi_getMaxValue(bdp, UCHAR_JOINING_TYPE));
    // -1 means no answer, either for a property that this object does not hold or for a null
    // object; 0 would be a valid maximum.
    EXPECT_EQ(-1, ubidi_getMaxValue(bdp, UCHAR_SCRIPT));
    EXPECT_EQ(-1, ubidi_getMaxValue(nullptr, UCHAR_BIDI_CLASS));
}

}  // namespace
