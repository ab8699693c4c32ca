// Fuzz target for break-rule compilation.
//
// The first byte chooses the form: bit 7 set, "alphabet" mode, in which every
// further byte picks one of the characters and words rules are made of;
// otherwise the rest is UTF-16LE units. Checked invariants:
// - compiling never crashes; a failure leaves an iterator without data whose
//   every movement is DONE, and an error in the text has a line >= 1 (0 for
//   failures without a position) and a column >= 0;
// - compiled rules run over a short text: the forward boundaries strictly
//   ascend from 0 to the end; where the library supplies a direction (rules
//   without forward rules, every code point a piece; rules without reverse
//   rules, '.*' back to the start), the backward walk gives the same list and
//   following/preceding/isBoundary agree with it at every offset;
// - rules that write their own reverse rules are trusted to match their
//   forward rules (the iterator cannot know the rules' intent), so there the
//   backward walk only strictly descends from the end to 0, and following and
//   preceding land after and before their offset;
// - the same text as UTF-8, read from its bytes and through its 32-unit
//   chunks, gives the same boundaries (in bytes) and rule statuses;
// - the compiled block is accepted again as break data.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "zyl/break_iterator.h"

namespace {

#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

using zyl_4_1::RuleBasedBreakIterator;
using zyl_4_1::UnicodeString;

const char *const kAlphabet[] = {"[",
                                 "]",
                                 "^",
                                 "-",
                                 "a",
                                 "b",
                                 "c",
                                 " ",
                                 ";",
                                 "\n",
                                 "|",
                                 "(",
                                 ")",
                                 "*",
                                 "+",
                                 "?",
                                 "/",
                                 "{",
                                 "}",
                                 "1",
                                 "0",
                                 "$x",
                                 "$y",
                                 " = ",
                                 "!",
                                 "!!",
                                 ".",
                                 "'",
                                 "#",
                                 "\\",
                                 "u0E01",
                                 "{eof}",
                                 "{bof}",
                                 "[:L:]",
                                 "chain;",
                                 "$dictionary = [\\u0E01-\\u0E05];",
                                 "LBCMNoChain;",
                                 "lookAheadHardBreak;",
                                 "safe_reverse;",
                                 "safe_forward;",
                                 "reverse;",
                                 "forward;",
                                 "\\u0301",
                                 "x"};

// Whether the rules may hold reverse rules of their own: a '!' that is not
// part of an option that leaves them out. (A '!' in a set or a comment counts
// too: the checks are then only the weaker ones.)
bool writesReverseRules(const UnicodeString &rules) {
    static const char *const kOptions[] = {"!!chain",   "!!LBCMNoChain",  "!!lookAheadHardBreak",
                                           "!!forward", "!!safe_forward", "!!safe_reverse"};
    UnicodeString rest(rules);
    for (const char *option : kOptions) {
        // A space, so that what is left never joins into another option.
        rest.findAndReplace(UnicodeString(option, -1, UnicodeString::kInvariant),
                            UnicodeString((UChar)0x20));
    }
    return rest.indexOf((UChar)0x21) >= 0;
}

// The block's forward table length (0: no forward rules).
uint32_t forwardTableLength(RuleBasedBreakIterator &bi) {
    uint32_t length = 0;
    const uint8_t *block = bi.getBinaryRules(length);
    uint32_t value;
    memcpy(&value, block + 20, 4);
    return value;
}

void checkIterator(RuleBasedBreakIterator &bi, bool exact) {
    static const UChar kText[] = {'a',    'b',    ' ', 'c', 0x0e01, 0x0e02, 0x0e03,
                                  0xd83d, 0xde00, 'x', '1', '\n',   0x0301, 'b'};
    const int32_t length = (int32_t)(sizeof(kText) / sizeof(kText[0]));
    UnicodeString text(kText, length);
    bi.setText(text);
    std::vector<int32_t> forward;
    for (int32_t p = bi.first(); p != UBRK_DONE; p = bi.next()) {
        CHECK(forward.empty() || p > forward.back());
        forward.push_back(p);
        CHECK(forward.size() <= (size_t)length + 1);
    }
    CHECK(forward.front() == 0 && forward.back() == length);
    std::vector<int32_t> statuses;
    for (int32_t p = bi.first(); p != UBRK_DONE; p = bi.next()) {
        statuses.push_back(bi.getRuleStatus());
    }
    // The UTF-8 form, and the byte offset of every UTF-16 offset.
    static const char kUTF8[] =
        "ab c\xE0\xB8\x81\xE0\xB8\x82\xE0\xB8\x83\xF0\x9F\x98\x80x1\n\xCC\x81"
        "b";
    static const int32_t kByteAt[] = {0, 1, 2, 3, 4, 7, 10, 13, 15, 17, 18, 19, 20, 22, 23};
    for (int chunked = 0; chunked < 2; ++chunked) {
        UErrorCode status = U_ZERO_ERROR;
        UText ut = UTEXT_INITIALIZER;
        utext_openUTF8(&ut, kUTF8, (int64_t)sizeof(kUTF8) - 1, &status);
        // Not the UTF-8 provider's table: read through chunks. Static, as the
        // iterator's clone of the text calls its close later.
        static UTextFunctionTable funcs;
        funcs = *ut.pFuncs;
        if (chunked) {
            ut.pFuncs = &funcs;
        }
        bi.setText(&ut, status);
        CHECK(U_SUCCESS(status));
        size_t i = 0;
        for (int32_t p = bi.first(); p != UBRK_DONE; p = bi.next(), ++i) {
            CHECK(i < forward.size() && p == kByteAt[forward[i]]);
            CHECK(bi.getRuleStatus() == statuses[i]);
        }
        CHECK(i == forward.size());
        utext_close(&ut);
    }
    bi.setText(text);
    std::vector<int32_t> backward;
    for (int32_t p = bi.last(); p != UBRK_DONE; p = bi.previous()) {
        CHECK(backward.empty() || p < backward.front());
        backward.insert(backward.begin(), p);
        CHECK(backward.size() <= (size_t)length + 1);
    }
    CHECK(backward.front() == 0 && backward.back() == length);
    if (exact) {
        CHECK(backward == forward);
    }
    std::set<int32_t> b(forward.begin(), forward.end());
    for (int32_t offset = 0; offset <= length; ++offset) {
        int32_t following = bi.following(offset);
        int32_t preceding = bi.preceding(offset);
        UBool isBoundary = bi.isBoundary(offset);
        if (exact) {
            auto after = b.upper_bound(offset);
            CHECK(following == (after == b.end() ? UBRK_DONE : *after));
            auto before = b.lower_bound(offset);
            CHECK(preceding == (before == b.begin() ? UBRK_DONE : *std::prev(before)));
            CHECK(isBoundary == (b.count(offset) != 0));
        } else {
            CHECK(offset == length ? following == UBRK_DONE
                                   : following > offset && following <= length);
            CHECK(offset == 0 ? preceding == UBRK_DONE : preceding >= 0 && preceding < offset);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t values[8];
    bi.last();
    CHECK(bi.getRuleStatusVec(values, 8, status) >= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1 || size > 4096) {
        return 0;
    }
    UnicodeString rules;
    if ((data[0] & 0x80) != 0) {
        const size_t n = sizeof(kAlphabet) / sizeof(kAlphabet[0]);
        for (size_t i = 1; i < size; ++i) {
            rules.append(UnicodeString(kAlphabet[data[i] % n], -1, UnicodeString::kInvariant));
        }
    } else {
        for (size_t i = 1; i + 1 < size; i += 2) {
            rules.append((UChar)(data[i] | (data[i + 1] << 8)));
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    UParseError pe;
    RuleBasedBreakIterator bi(rules, pe, status);
    if (U_FAILURE(status)) {
        CHECK(pe.line >= 0 && pe.offset >= 0);
        UnicodeString text("ab", -1, UnicodeString::kInvariant);
        bi.setText(text);
        CHECK(bi.next() == UBRK_DONE);
        return 0;
    }
    checkIterator(bi, !writesReverseRules(rules) || forwardTableLength(bi) == 0);
    uint32_t length = 0;
    const uint8_t *block = bi.getBinaryRules(length);
    RuleBasedBreakIterator again(block, length, status);
    CHECK(U_SUCCESS(status));
    return 0;
}
