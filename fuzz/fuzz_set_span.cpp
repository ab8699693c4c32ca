// Fuzz target for the spans of sets with strings.
//
// The input builds a set and a text from a small pool of code points (ASCII,
// Latin-1, CJK, both surrogate halves alone, supplementary, U+FFFD): the first
// byte counts the set's items, each following byte adds one code point or a
// string of two to four code points (some of them repeated past the 254-unit
// span-length limit); the rest is the text, a code point per byte, with some
// bytes standing for ill-formed UTF-8 pieces (up to 200 UTF-16 units, which keeps
// the model fast). Checked invariants, for every
// span condition, both directions, UTF-16 and UTF-8:
// - the frozen set (its string span built once), the thawed set (its string
//   tables built per span) and a copy of the frozen set span alike;
// - and as the naive model in tests/sets/naive_span.h, found by brute force
//   from the definitions of the conditions.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "tests/sets/naive_span.h"
#include "zyl/unicode_set.h"

namespace {

#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

using zyl_4_1::UnicodeSet;
using zyl_4_1::UnicodeString;
using zyltest::NaiveSpan;
using zyltest::Utf16Model;
using zyltest::Utf8Model;

const UChar32 kPool[] = {0x61,   0x62,   0x63,   0x20,  0xe9,    0x4e2d,  0x4e2e,   0xd800,
                         0xdc00, 0xfffd, 0xffff, 0x7ff, 0x10000, 0x1f600, 0x10ffff, 0x7f};
const size_t kPoolSize = sizeof(kPool) / sizeof(kPool[0]);

// UTF-8 pieces no code point encodes to, chosen by text bytes >= 0xf0.
const char *const kIllFormed[] = {"\x80", "\xc2", "\xe2\x82", "\xf0\x9f\x98", "\xc0\xaf", "\xff"};

void appendUnits(std::u16string &s, UChar32 c) {
    if (c <= 0xffff) {
        s += (char16_t)c;
    } else {
        s += (char16_t)((c >> 10) + 0xd7c0);
        s += (char16_t)(0xdc00 | (c & 0x3ff));
    }
}

void checkAgree(const UnicodeSet &thawed, const UnicodeSet &frozen, const UnicodeSet &copy,
                const std::u16string &text, const std::string &text8) {
    NaiveSpan<Utf16Model> n16{thawed, {}};
    NaiveSpan<Utf8Model> n8{thawed, {}};
    for (int32_t i = 0; i < thawed.getStringCount(); ++i) {
        const UnicodeString &str = *thawed.getString(i);
        std::u16string s(str.getBuffer(), str.getBuffer() + str.length());
        n16.strs.push_back(s);
        if (!zyltest::hasUnpairedSurrogate(s)) n8.strs.push_back(zyltest::toUtf8(s));
    }
    const UChar *p = text.data();
    const int32_t n = (int32_t)text.size();
    const char *q = text8.data();
    const int32_t m = (int32_t)text8.size();
    for (USetSpanCondition cond :
         {USET_SPAN_NOT_CONTAINED, USET_SPAN_CONTAINED, USET_SPAN_SIMPLE}) {
        int32_t expected = n16.span(text, cond, false);
        int32_t expectedBack = n16.span(text, cond, true);
        int32_t expected8 = n8.span(text8, cond, false);
        int32_t expectedBack8 = n8.span(text8, cond, true);
        for (const UnicodeSet *set : {&thawed, &frozen, &copy}) {
            CHECK(set->span(p, n, cond) == expected);
            CHECK(set->spanBack(p, n, cond) == expectedBack);
            CHECK(set->spanUTF8(q, m, cond) == expected8);
            CHECK(set->spanBackUTF8(q, m, cond) == expectedBack8);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1 || size > 512) {
        return 0;
    }
    size_t items = 1 + data[0] % 8;
    size_t i = 1;
    UnicodeSet thawed;
    for (; i < size && items > 0; ++i, --items) {
        uint8_t b = data[i];
        if (b < 0x40) {
            thawed.add(kPool[b % kPoolSize]);
            continue;
        }
        // A string: 2 to 4 code points from the byte's bits, the first one repeated
        // 300 times for bytes >= 0xe0 (spans past the span-length limit).
        std::u16string s;
        int count = 2 + (b >> 6) % 3;
        for (int k = 0; k < count; ++k) {
            UChar32 c = kPool[(b + 5 * k) % kPoolSize];
            for (int r = (k == 0 && b >= 0xe0) ? 300 : 1; r > 0; --r) appendUnits(s, c);
        }
        thawed.add(UnicodeString(s.data(), (int32_t)s.size()));
    }
    std::u16string text;
    std::string text8;
    for (; i < size && text.size() < 200; ++i) {
        uint8_t b = data[i];
        if (b >= 0xf0) {
            text8 += kIllFormed[(b - 0xf0) % (sizeof(kIllFormed) / sizeof(kIllFormed[0]))];
            continue;
        }
        std::u16string unit;
        appendUnits(unit, kPool[b % kPoolSize]);
        // Runs of a code point: bytes >= 0x80 stand for 1 + (b >> 4) % 4 copies.
        for (int r = b >= 0x80 ? 1 + (b >> 4) % 4 : 1; r > 0; --r) {
            text += unit;
            text8 += zyltest::toUtf8(unit);
        }
    }
    UnicodeSet frozen(thawed);
    frozen.freeze();
    UnicodeSet copy(frozen);
    CHECK(frozen.isFrozen() && copy.isFrozen() && copy == thawed);
    checkAgree(thawed, frozen, copy, text, text8);
    return 0;
}
