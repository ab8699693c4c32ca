// Fuzz target for set patterns.
//
// The first byte holds the options: bit 0 USET_IGNORE_WHITE, bit 1 escaping in
// toPattern, bit 7 "alphabet" mode, in which every further byte picks one of a
// few dozen characters that patterns are made of, after an opening '[';
// otherwise the rest is UTF-16LE units. Checked invariants:
// - parsing never crashes and reports an error position inside the pattern;
// - a parsed set written out (the kept pattern, and the pattern generated from
//   the contents, escaped or not) parses again, with the same options, into an
//   equal set.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include "zyl/set.h"
#include "zyl/unicode_set.h"

namespace {

#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

using zyl_4_1::ParsePosition;
using zyl_4_1::UnicodeSet;
using zyl_4_1::UnicodeString;

const char16_t kAlphabet[] = {u'[',  u']', u'^',   u'-',   u'&',   u'{',   u'}',   u'$',   u'\\',
                              u':',  u'=', u'p',   u'P',   u'N',   u'u',   u'U',   u'x',   u'0',
                              u'1',  u'2', u'7',   u'9',   u'A',   u'a',   u'B',   u'b',   u'c',
                              u'd',  u'e', u'F',   u'f',   u'L',   u'l',   u'Z',   u'z',   u' ',
                              u'\t', u'_', 0x00DF, 0x0130, 0x03A3, 0xD800, 0xDC00, 0xFFFF, 0};

void checkRoundTrip(const UnicodeSet &set, uint32_t options, UBool escape) {
    UnicodeString pat;
    set.toPattern(pat, escape);
    UErrorCode ec = U_ZERO_ERROR;
    UnicodeSet again(pat, options, nullptr, ec);
    CHECK(U_SUCCESS(ec));
    CHECK(again == set);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Patterns of up to 64 units nest deep enough; longer ones only slow the run.
    if (size < 1 || size > 1 + 2 * 64) {
        return 0;
    }
    uint8_t flags = data[0];
    uint32_t options = (flags & 1) ? USET_IGNORE_WHITE : 0;
    UBool escape = (UBool)((flags & 2) != 0);
    UnicodeString pattern;
    if (flags & 0x80) {
        const size_t n = sizeof(kAlphabet) / sizeof(kAlphabet[0]) - 1;
        pattern.append((UChar)0x5b);  // start inside a set
        for (size_t i = 1; i < size; ++i) {
            pattern.append((UChar)kAlphabet[data[i] % n]);
        }
    } else {
        for (size_t i = 1; i + 1 < size; i += 2) {
            pattern.append((UChar)(data[i] | (data[i + 1] << 8)));
        }
    }

    UErrorCode ec = U_ZERO_ERROR;
    ParsePosition pos(0);
    UnicodeSet set;
    set.applyPattern(pattern, pos, options, nullptr, ec);
    if (U_FAILURE(ec)) {
        CHECK(pos.getErrorIndex() >= 0 && pos.getErrorIndex() <= pattern.length());
        return 0;
    }
    CHECK(pos.getIndex() > 0 && pos.getIndex() <= pattern.length());
    checkRoundTrip(set, options, escape);
    UnicodeSet copy;
    copy.addAll(set);  // no kept pattern: the generated one
    checkRoundTrip(copy, options, escape);
    checkRoundTrip(copy, options, (UBool)!escape);
    return 0;
}
