// Converter queries: the available-converter list, catalogue properties of an
// open converter (CCSID, platform), fallback setting, lead bytes and the
// currency-sign (5C) converters.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/lifecycle.h"
#include "zyl/converter.h"
#include "zyl/converter_names.h"

namespace {

// Lets unique_ptr release a converter through ucnv_close instead of delete. unique_ptr skips its
// deleter for a null pointer, so a failed open needs no special handling here.
struct Closer {
    void operator()(UConverter *cnv) const { ucnv_close(cnv); }
};
using Converter = std::unique_ptr<UConverter, Closer>;

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. After a failed open
// the test therefore goes on with whatever pointer ucnv_open returned.
Converter open(const char *name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter cnv(ucnv_open(name, &status));
    EXPECT_TRUE(U_SUCCESS(status)) << name << ": " << u_errorName(status);
    return cnv;
}

TEST(ConverterAvailable, ListsEveryOpenableCanonicalName) {
    int32_t count = ucnv_countAvailable();
    ASSERT_GT(count, 0);
    std::set<std::string> names;
    for (int32_t i = 0; i < count; ++i) {
        const char *name = ucnv_getAvailableName(i);
        ASSERT_NE(nullptr, name) << i;
        names.insert(name);
        UErrorCode status = U_ZERO_ERROR;
        UConverter *cnv = ucnv_open(name, &status);
        EXPECT_TRUE(U_SUCCESS(status)) << name << " is listed, so it opens";
        ucnv_close(cnv);
    }
    // The set collapses repeated names, so its size equals count only if no two indexes gave the
    // same name.
    EXPECT_EQ((size_t)count, names.size()) << "no duplicates";
    for (const char *builtin : {"UTF-8", "UTF-16BE", "UTF-32", "ISO-8859-1", "US-ASCII"}) {
        EXPECT_EQ(1u, names.count(builtin)) << builtin;
    }

    // Every listed name is a canonical name of the alias table; names that
    // fail to open are left out.
    UErrorCode status = U_ZERO_ERROR;
    UEnumeration *all = ucnv_openAllNames(&status);
    int32_t allCount = uenum_count(all, &status);
    uenum_close(all);
    EXPECT_LE(count, allCount);

    // Covers one below the range, the first index past the end, and two values too wide for 16
    // bits. Cut to 16 bits, 0x10000 would become 0 and 70000 would become 4464, so a narrowed
    // index could wrongly find a name.
    for (int32_t bad : {-1, count, 0x10000, 70000}) {
        EXPECT_EQ(nullptr, ucnv_getAvailableName(bad)) << bad;
    }
}

TEST(ConverterAvailable, RebuiltAfterCleanupAndSafeAcrossThreads) {
    int32_t before = ucnv_countAvailable();
    // Runs before the threads start, so that their first calls compete to build the list again.
    u_cleanup();
    std::vector<std::thread> threads;
    // Each thread writes only its own element and the vectors are not resized meanwhile, so no
    // lock is needed. The initial -1 cannot equal a real count.
    std::vector<int32_t> counts(8, -1);
    std::vector<std::string> first(8);
    for (int t = 0; t < 8; ++t) {
        // The index is captured by value because the loop changes t while earlier threads may
        // still be running.
        threads.emplace_back([t, &counts, &first] {
            counts[t] = ucnv_countAvailable();
            const char *name = ucnv_getAvailableName(0);
            first[t] = name != nullptr ? name : "";
        });
    }
    // Joining first makes the threads' writes visible to the comparisons below.
    for (std::thread &t : threads) {
        t.join();
    }
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(before, counts[t]);
        EXPECT_EQ(first[0], first[t]);
    }
}

TEST(ConverterProperties, CcsidAndPlatform) {
    struct Case {
        const char *name;
        int32_t ccsid;
        UConverterPlatform platform;
    } cases[] = {
        {"UTF-8", 1208, UCNV_ORV},      {"UTF-16BE", 1200, UCNV_ORV},  {"UTF-16", 1204, UCNV_ORV},
        {"UTF-32", 1236, UCNV_ORV},     {"ISO-8859-1", 819, UCNV_ORV}, {"US-ASCII", 367, UCNV_ORV},
        {"CESU-8", 9400, UCNV_UNKNOWN},
    };
    for (const Case &c : cases) {
        Converter cnv = open(c.name);
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(c.ccsid, ucnv_getCCSID(cnv.get(), &status)) << c.name;
        EXPECT_EQ(c.platform, ucnv_getPlatform(cnv.get(), &status)) << c.name;
        // Checked once after both queries: neither may leave even a warning behind.
        EXPECT_EQ(U_ZERO_ERROR, status) << c.name;
    }

    Converter utf8 = open("UTF-8");
    // A failure already in the status wins: both queries return their "unknown" value and leave
    // the code as it was.
    UErrorCode status = U_INVALID_CHAR_FOUND;
    EXPECT_EQ(-1, ucnv_getCCSID(utf8.get(), &status)) << "incoming failure";
    EXPECT_EQ(UCNV_UNKNOWN, ucnv_getPlatform(utf8.get(), &status));
    EXPECT_EQ(U_INVALID_CHAR_FOUND, status);
    EXPECT_EQ(-1, ucnv_getCCSID(utf8.get(), nullptr));
    status = U_ZERO_ERROR;
    // With a good status the null converter itself is the error, so the status is reset before
    // each of these calls.
    EXPECT_EQ(-1, ucnv_getCCSID(nullptr, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(UCNV_UNKNOWN, ucnv_getPlatform(nullptr, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);

    // The CCSID leads back to the converter.
    status = U_ZERO_ERROR;
    // The inner query runs first and shares the status, so a failure there also makes the open
    // fail. For UTF-8 the round trip goes through 1208.
    Converter again(ucnv_openCCSID(ucnv_getCCSID(utf8.get(), &status), UCNV_ORV, &status));
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    EXPECT_STREQ("UTF-8", ucnv_getName(again.get(), &status));
}

TEST(ConverterProperties, FallbackSetting) {
    Converter cnv = open("ISO-8859-1");
    EXPECT_FALSE(ucnv_usesFallback(cnv.get())) << "off when opened";
    ucnv_setFallback(cnv.get(), true);
    EXPECT_TRUE(ucnv_usesFallback(cnv.get()));
    ucnv_setFallback(cnv.get(), false);
    EXPECT_FALSE(ucnv_usesFallback(cnv.get()));
    ucnv_setFallback(nullptr, true);  // ignored
    EXPECT_FALSE(ucnv_usesFallback(nullptr));
}

TEST(ConverterProperties, StartersOnlyForLeadByteCharsets) {
    // One flag for each possible byte value.
    UBool starters[256];
    for (const char *name : {"UTF-8", "UTF-16", "ISO-8859-1", "US-ASCII"}) {
        Converter cnv = open(name);
        UErrorCode status = U_ZERO_ERROR;
        ucnv_getStarters(cnv.get(), starters, &status);
        EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status) << name << " has no lead-byte table";
    }
    // The converter is null as well, so this shows that the incoming failure is looked at before
    // the arguments are.
    UErrorCode status = U_INVALID_CHAR_FOUND;
    ucnv_getStarters(nullptr, starters, &status);
    EXPECT_EQ(U_INVALID_CHAR_FOUND, status) << "incoming failure is kept";
    ucnv_getStarters(nullptr, starters, nullptr);  // returns
    status = U_ZERO_ERROR;
    ucnv_getStarters(nullptr, starters, &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

TEST(ConverterProperties, AmbiguousBackslash) {
    // None of the built-in charsets maps 5C to a currency sign: text keeps
    // its yen and won signs.
    for (const char *name : {"UTF-8", "UTF-16BE", "ISO-8859-1", "US-ASCII"}) {
        Converter cnv = open(name);
        EXPECT_FALSE(ucnv_isAmbiguous(cnv.get())) << name;
        // Holds a yen sign, a won sign and a real backslash. The call edits the buffer in place,
        // so comparing the same string afterwards shows that none of the three was touched.
        std::u16string text = u"C:\u00A5dir\u20A9x\\";
        ucnv_fixFileSeparator(cnv.get(), text.data(), (int32_t)text.size());
        EXPECT_EQ(u"C:\u00A5dir\u20A9x\\", text) << name;
    }
    EXPECT_FALSE(ucnv_isAmbiguous(nullptr));
    std::u16string text = u"\u00A5";
    ucnv_fixFileSeparator(nullptr, text.data(), 1);
    EXPECT_EQ(u"\u00A5", text);
}

}  // namespace
