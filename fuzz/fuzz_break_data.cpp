// Fuzz target for break data (the compiled block of break rules, as a data
// item or ubrk_openBinaryRules gets it).
//
// The input is taken as a block; most inputs start from a valid block of our
// rules with a few bytes changed: the first byte chooses which of our rule
// sets to start from (0-4) or the raw input (5-255), the rest are
// (offset, value) byte pairs written into the copy. Checked invariants:
// - malformed data is rejected with U_INVALID_FORMAT_ERROR (or
//   U_ILLEGAL_ARGUMENT_ERROR for no data), and the iterator without data
//   returns DONE;
// - accepted data never reads out of bounds (ASan) and iterates over a text
//   with strictly ascending boundaries from 0 to the end, forward and
//   backward, also through following/preceding/isBoundary at every offset.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "zyl/break_iterator.h"
#include "zyl/data.h"

namespace {

#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

using zyl_4_1::RuleBasedBreakIterator;
using zyl_4_1::UnicodeString;

std::vector<uint8_t> ourBlock(int kind) {
    static const char *const kItems[] = {"char", "word", "line", "sent", "title"};
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *item = udata_open("zyldt41l-brkitr", "brk", kItems[kind], &status);
    if (U_FAILURE(status)) {
        return {};
    }
    RuleBasedBreakIterator bi(item, status);
    uint32_t length = 0;
    const uint8_t *block = U_SUCCESS(status) ? bi.getBinaryRules(length) : nullptr;
    return std::vector<uint8_t>(block, block + length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1 || size > 200000) {
        return 0;
    }
    std::vector<uint8_t> block;
    if (data[0] < 5) {
        static std::vector<uint8_t> blocks[5];
        if (blocks[data[0]].empty()) {
            blocks[data[0]] = ourBlock(data[0]);
        }
        block = blocks[data[0]];
        for (size_t i = 1; i + 2 < size && !block.empty(); i += 3) {
            size_t at = ((size_t)data[i] | ((size_t)data[i + 1] << 8)) % block.size();
            block[at] = data[i + 2];
        }
    } else {
        block.assign(data + 1, data + size);
    }
    UErrorCode status = U_ZERO_ERROR;
    RuleBasedBreakIterator bi(block.data(), (uint32_t)block.size(), status);
    static const UChar kText[] = {'W',  'h',    'o',    '?',    ' ',    'I',    '.',
                                  '\r', '\n',   0x0e01, 0x0e02, 0xd83d, 0xde00, '4',
                                  '2',  0x4e00, 0x0301, ' ',    'a'};
    const int32_t length = (int32_t)(sizeof(kText) / sizeof(kText[0]));
    UnicodeString text(kText, length);
    bi.setText(text);
    if (U_FAILURE(status)) {
        CHECK(status == U_INVALID_FORMAT_ERROR || status == U_ILLEGAL_ARGUMENT_ERROR);
        CHECK(bi.next() == UBRK_DONE);
        return 0;
    }
    int32_t last = -1, count = 0;
    for (int32_t p = bi.first(); p != UBRK_DONE; p = bi.next()) {
        CHECK(p > last && p <= length && ++count <= length + 1);
        last = p;
    }
    CHECK(last == length);
    last = length + 1;
    count = 0;
    for (int32_t p = bi.last(); p != UBRK_DONE; p = bi.previous()) {
        CHECK(p < last && p >= 0 && ++count <= length + 1);
        last = p;
    }
    for (int32_t offset = -1; offset <= length + 1; ++offset) {
        int32_t f = bi.following(offset);
        CHECK(f == UBRK_DONE || (f > offset && f <= length) || (offset < 0 && f == 0));
        int32_t p = bi.preceding(offset);
        CHECK(p == UBRK_DONE || (p < offset && p >= 0) || (offset > length && p == length) ||
              (offset < 0 && p == 0));
        bi.isBoundary(offset);
        bi.getRuleStatus();
    }
    return 0;
}
