// Version arrays to and from text.
#include <gtest/gtest.h>

#include <string.h>

#include "zyl/version.h"

namespace {

struct FromCase {
    const char *text;
    // Fields missing from the text are expected as 0; the test compares all four bytes.
    uint8_t expected[4];
};

const FromCase kFrom[] = {
    {"4.1.1", {4, 1, 1, 0}},  {"1.2.3.4.5", {1, 2, 3, 4}},  // at most four fields
    {"3", {3, 0, 0, 0}},      {"300.1", {44, 1, 0, 0}},     // low 8 bits of the field
    {"1..2", {1, 0, 0, 0}},                                 // an empty field ends the parse
    {"2.5x.7", {2, 5, 0, 0}},                               // so does a character other than '.'
    {"", {0, 0, 0, 0}},
};

TEST(Version, FromString) {
    for (const FromCase &c : kFrom) {
        UVersionInfo v;
        // The fill makes sure that a 0 in the result was written by the call. "300.1" gives 44
        // because 300 - 256 = 44.
        memset(v, 0xAA, sizeof(v));
        u_versionFromString(v, c.text);
        EXPECT_EQ(0, memcmp(v, c.expected, 4)) << c.text;
    }
    UVersionInfo v = {9, 9, 9, 9};
    u_versionFromString(v, nullptr);
    // The OR is 0 only if all four bytes are, so a null text must clear the nines.
    EXPECT_EQ(0, v[0] | v[1] | v[2] | v[3]);
    u_versionFromString(nullptr, "1.2");  // nothing happens
}

struct ToCase {
    uint8_t version[4];
    const char *text;
};

const ToCase kTo[] = {
    {{4, 1, 1, 0}, "4.1.1"},
    {{4, 0, 0, 0}, "4.0"},
    {{0, 0, 0, 0}, "0.0"},
    {{1, 0, 0, 2}, "1.0.0.2"},
    {{255, 255, 255, 255}, "255.255.255.255"},
    {{10, 100, 0, 0}, "10.100"},
};

TEST(Version, ToString) {
    for (const ToCase &c : kTo) {
        char text[U_MAX_VERSION_STRING_LENGTH];
        u_versionToString(c.version, text);
        EXPECT_STREQ(c.text, text);
    }
    // Starts non-empty, so the empty string must come from the call.
    char text[4] = "xyz";
    u_versionToString(nullptr, text);
    EXPECT_STREQ("", text);
    u_versionToString(kTo[0].version, nullptr);  // nothing happens
}

TEST(Version, LibraryVersion) {
    UVersionInfo v;
    u_getVersion(v);
    EXPECT_EQ(4, v[0]);
    EXPECT_EQ(1, v[1]);
    EXPECT_EQ(1, v[2]);
    EXPECT_EQ(0, v[3]);
}

}  // namespace
