// The single-character lookups that the converters embedding tables (ISO-2022,
// HZ, ...) make: internal to the library, so this suite links its static form.
// They take fallbacks only when the caller asks for them, in the state table
// and in the extension data, in both directions.
#include <gtest/gtest.h>

#include <string>

#include "conversion/converter_mbcs.h"
#include "zyl/converter.h"

namespace {

struct Closer {
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using Cnv = std::unique_ptr<UConverter, Closer>;

Cnv openTest(const char *name) {
    UErrorCode status = U_ZERO_ERROR;
    Cnv cnv(ucnv_openPackage(ZYL_TEST_CNV_PACKAGE, name, &status));
    EXPECT_TRUE(U_SUCCESS(status)) << name << ": " << u_errorName(status);
    return cnv;
}

TEST(MBCSLookups, ToUnicodeFallbacksOnlyWhenAskedFor) {
    struct Case {
        const char *table, *bytes;
        UChar32 without, with;  // the result without and with fallbacks
        const char *why;
    } cases[] = {
        {"zyltest-sbcs", "A", 0x41, 0x41, "a roundtrip"},
        {"zyltest-sbcs", "\x83", 0xfffe, 0xc5, "a fallback entry of a single-byte table"},
        {"zyltest-4byte", "\x81\x30\x84\x38", 0xfffe, 0xa5, "a fallback of the fallback table"},
        {"zyltest-sjis-dbcs", "\xf0\x50", 0x9000, 0x9000, "an extension roundtrip"},
        {"zyltest-sjis-dbcs", "\xf0\x51", 0xfffe, 0x9001, "an extension fallback"},
        {"zyltest-sjis-dbcs", "\xf0", 0xffff, 0xffff, "incomplete"},
        {"zyltest-ext", "..", 0xffff, 0xffff, "two characters"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + ": " + c.why);
        Cnv cnv = openTest(c.table);
        ASSERT_NE(cnv, nullptr);
        int32_t length = (int32_t)(strlen(c.bytes));
        EXPECT_EQ(ucnv_MBCSSimpleGetNextUChar(cnv->sharedData, c.bytes, length, false), c.without);
        EXPECT_EQ(ucnv_MBCSSimpleGetNextUChar(cnv->sharedData, c.bytes, length, true), c.with);
    }
}

TEST(MBCSLookups, FromUnicodeFallbacksOnlyWhenAskedFor) {
    struct Case {
        const char *table;
        UChar32 c;
        int32_t without, with;  // lengths: negative for a fallback, 0 for none
        uint32_t bytes;
        const char *why;
    } cases[] = {
        {"zyltest-sbcs", 0x41, 1, 1, 0x41, "a roundtrip"},
        {"zyltest-sbcs", 0xe5, 0, -1, 0x61, "a single-byte fallback"},
        {"zyltest-4byte", 0xe5e5, -2, -2, 0xa1a1, "a private-use fallback counts without asking"},
        {"zyltest-ext", 0x4e20, 0, 0, 0, "four bytes are no single-character result"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + ": " + c.why);
        Cnv cnv = openTest(c.table);
        ASSERT_NE(cnv, nullptr);
        for (UBool fallback : {false, true}) {
            uint32_t value = 0;
            int32_t length = ucnv_MBCSFromUChar32(cnv->sharedData, c.c, &value, fallback);
            EXPECT_EQ(length, fallback ? c.with : c.without);
            if (length != 0 && c.bytes != 0) {
                EXPECT_EQ(value, c.bytes);
            }
        }
    }
}

}  // namespace
