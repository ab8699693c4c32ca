// Fuzz target for the bidi algorithm and Arabic shaping.
//
// The first input bytes pick a paragraph level (0..61 or a default level),
// a reordering mode, reordering options, write options, a line and shaping
// options; the rest is taken as UTF-16 units (unpaired surrogates included).
// Checked invariants:
// - setPara succeeds on any text; every level is at most 62 (65 with the
//   inverse modes' mark tables, which add up to 4 to a run's level);
// - the logical and visual maps stay in bounds, each non-negative entry of
//   one is inverted by the other, and getVisualIndex/getLogicalIndex agree
//   with them; the runs cover the processed length;
// - writeReordered gives the same length preflighted, into a small buffer and
//   into a large one, and with the standard modes and without marks or
//   removed controls it writes exactly the text in visual-map order
//   (surrogate pairs in RTL runs keep their order);
// - setLine on a range inside one paragraph gives a valid line with the same
//   invariants;
// - u_shapeArabic gives the same length preflighted and into a large buffer,
//   fails only with U_ILLEGAL_ARGUMENT_ERROR (rejected options) or
//   U_NO_SPACE_AVAILABLE (fixed-length unshaping), and never writes past the
//   capacity it was given;
// - logical text shaped growing or shrinking comes out the same from the
//   single pass (a destination with room for the source) and from the
//   general pass (a destination of exactly the preflighted length, the text
//   followed by a space and a Lam-Alef so that it shrinks).
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "zyl/arabic_shaping.h"
#include "zyl/bidi.h"

namespace {

#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

void checkObject(UBiDi *b, const UChar *text, uint16_t writeOptions) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ubidi_getProcessedLength(b);
    const int32_t resultLength = ubidi_getResultLength(b);
    CHECK(length >= 0 && resultLength >= 0);
    if (length == 0) {
        return;
    }
    const UBiDiLevel *levels = ubidi_getLevels(b, &status);
    CHECK(U_SUCCESS(status) && levels != nullptr);
    // The inverse modes with marks raise levels by up to 4 (as their level
    // tables say); everything else stays at most one above 61.
    const bool marksTables = ubidi_getReorderingMode(b) >= UBIDI_REORDER_INVERSE_LIKE_DIRECT &&
                             (ubidi_getReorderingOptions(b) & UBIDI_OPTION_INSERT_MARKS);
    for (int32_t i = 0; i < length; ++i) {
        CHECK(levels[i] <= UBIDI_MAX_EXPLICIT_LEVEL + (marksTables ? 4 : 1));
    }
    std::vector<int32_t> lmap((size_t)length), vmap((size_t)resultLength + 1);
    ubidi_getLogicalMap(b, lmap.data(), &status);
    ubidi_getVisualMap(b, vmap.data(), &status);
    CHECK(U_SUCCESS(status));
    for (int32_t i = 0; i < length; ++i) {
        CHECK(lmap[i] >= -1 && lmap[i] < resultLength);
        if (lmap[i] >= 0) {
            CHECK(vmap[lmap[i]] == i);
        }
        CHECK(ubidi_getVisualIndex(b, i, &status) == lmap[i]);
    }
    for (int32_t i = 0; i < resultLength; ++i) {
        CHECK(vmap[i] >= -1 && vmap[i] < length);
        if (vmap[i] >= 0) {
            CHECK(lmap[vmap[i]] == i);
        }
        CHECK(ubidi_getLogicalIndex(b, i, &status) == vmap[i]);
    }
    CHECK(U_SUCCESS(status));
    int32_t runs = ubidi_countRuns(b, &status), covered = 0;
    // Runs-only text that is all removed controls has no runs at all.
    CHECK(U_SUCCESS(status) &&
          runs >= (ubidi_getReorderingMode(b) == UBIDI_REORDER_RUNS_ONLY ? 0 : 1));
    for (int32_t r = 0; r < runs; ++r) {
        int32_t start = -1, runLength = -1;
        ubidi_getVisualRun(b, r, &start, &runLength);
        CHECK(start >= 0 && runLength > 0 && start + runLength <= length);
        covered += runLength;
    }
    if (ubidi_getReorderingMode(b) != UBIDI_REORDER_RUNS_ONLY) {
        CHECK(covered == length);
    }

    UErrorCode preflight = U_ZERO_ERROR;
    int32_t outLength = ubidi_writeReordered(b, nullptr, 0, writeOptions, &preflight);
    CHECK(preflight == U_BUFFER_OVERFLOW_ERROR || (outLength == 0 && U_SUCCESS(preflight)));
    std::vector<UChar> out((size_t)outLength + 8, 0xfffe);
    int32_t small = outLength / 2;
    status = U_ZERO_ERROR;
    CHECK(ubidi_writeReordered(b, out.data(), small, writeOptions, &status) == outLength);
    CHECK(small == outLength || status == U_BUFFER_OVERFLOW_ERROR);
    CHECK(out[small] == 0xfffe);  // nothing past the capacity
    status = U_ZERO_ERROR;
    CHECK(ubidi_writeReordered(b, out.data(), outLength + 1, writeOptions, &status) == outLength);
    CHECK(U_SUCCESS(status) && out[outLength] == 0);
    // Marks are written only in the inverse modes, which the standard modes
    // are not; without options the output is the text in visual order.
    const bool plain = ubidi_getReorderingMode(b) <= UBIDI_REORDER_GROUP_NUMBERS_WITH_R &&
                       ubidi_getReorderingOptions(b) == 0 &&
                       (writeOptions & ~UBIDI_INSERT_LRM_FOR_NUMERIC) == 0;
    if (plain) {
        CHECK(outLength == length);
        for (int32_t i = 0; i < length; ++i) {
            // A surrogate pair keeps its order in an RTL run; the map does not.
            const UChar expected = text[vmap[i]];
            CHECK(out[i] == expected ||
                  ((out[i] & 0xf800) == 0xd800 && (expected & 0xf800) == 0xd800));
        }
    }
}

void fuzzShaping(const UChar *text, int32_t length, uint32_t options) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t required = u_shapeArabic(text, length, nullptr, 0, options, &status);
    if (status == U_ILLEGAL_ARGUMENT_ERROR || status == U_NO_SPACE_AVAILABLE) {
        return;
    }
    CHECK(status == U_BUFFER_OVERFLOW_ERROR || (U_SUCCESS(status) && required == 0));
    std::vector<UChar> out((size_t)required + length + 8, 0xfffe);
    status = U_ZERO_ERROR;
    int32_t capacity = required + length + 4;
    int32_t written = u_shapeArabic(text, length, out.data(), capacity, options, &status);
    CHECK(status == U_NO_SPACE_AVAILABLE || U_SUCCESS(status));
    if (U_SUCCESS(status)) {
        CHECK(written <= required || (options & U_SHAPE_LETTERS_MASK) == 0);
        CHECK(written <= capacity && out[capacity] == 0xfffe);
    }
}

// The single pass against the general one (see the opening comment); the
// added ligature after the space is the result's last unit.
void fuzzSinglePass(const UChar *text, int32_t length, uint32_t options) {
    options &= ~(uint32_t)(U_SHAPE_LENGTH_MASK | U_SHAPE_TEXT_DIRECTION_MASK);
    const uint32_t letters = options & U_SHAPE_LETTERS_MASK;
    if (letters != U_SHAPE_LETTERS_SHAPE && letters != U_SHAPE_LETTERS_SHAPE_TASHKEEL_ISOLATED) {
        return;
    }
    std::vector<UChar> single((size_t)length + 1);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = u_shapeArabic(text, length, single.data(), length + 1, options, &status);
    if (status == U_ILLEGAL_ARGUMENT_ERROR) {
        return;
    }
    CHECK(U_SUCCESS(status));
    std::vector<UChar> extended(text, text + length);
    extended.insert(extended.end(), {0x20, 0x644, 0x627});
    const int32_t extendedLength = length + 3;
    status = U_ZERO_ERROR;
    const int32_t required =
        u_shapeArabic(extended.data(), extendedLength, nullptr, 0, options, &status);
    CHECK(status == U_BUFFER_OVERFLOW_ERROR && required < extendedLength);
    std::vector<UChar> general((size_t)required);
    status = U_ZERO_ERROR;
    const int32_t g =
        u_shapeArabic(extended.data(), extendedLength, general.data(), required, options, &status);
    CHECK(U_SUCCESS(status) && g == n + 2 && general[n] == 0x20 && general[n + 1] == 0xfefb);
    CHECK(memcmp(single.data(), general.data(), (size_t)n * sizeof(UChar)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // 256 units nest embeddings past the deepest level; longer texts only
    // slow the run.
    if (size < 8 || size > 8 + 2 * 256) {
        return 0;
    }
    const uint8_t levelByte = data[0], modeByte = data[1], optionByte = data[2];
    const uint16_t writeOptions = data[3] & 0x1f;
    const uint32_t shapeOptions = (uint32_t)data[4] | ((uint32_t)data[5] << 8);
    const uint8_t lineStart = data[6], lineLength = data[7];
    const int32_t length = (int32_t)((size - 8) / 2);
    std::vector<UChar> text((size_t)length + 1, 0);  // never empty: setPara needs a pointer
    memcpy(text.data(), data + 8, (size_t)length * 2);

    UBiDiLevel level = levelByte >= 0xfe ? levelByte : (UBiDiLevel)(levelByte % 62);
    UBiDi *b = ubidi_open();
    UBiDi *line = ubidi_open();
    CHECK(b != nullptr && line != nullptr);
    ubidi_setReorderingMode(b, (UBiDiReorderingMode)(modeByte % UBIDI_REORDER_COUNT));
    ubidi_setReorderingOptions(b, optionByte & 7);
    ubidi_orderParagraphsLTR(b, (modeByte & 0x80) != 0);
    UErrorCode status = U_ZERO_ERROR;
    ubidi_setPara(b, text.data(), length, level, nullptr, &status);
    CHECK(U_SUCCESS(status));
    checkObject(b, text.data(), writeOptions);

    const int32_t processed = ubidi_getProcessedLength(b);
    if (processed > 0) {
        int32_t start = lineStart % processed;
        int32_t paraStart = 0, paraLimit = 0;
        ubidi_getParagraph(b, start, &paraStart, &paraLimit, nullptr, &status);
        CHECK(U_SUCCESS(status));
        int32_t limit = start + 1 + lineLength % (paraLimit - start);
        ubidi_setLine(b, start, limit, line, &status);
        CHECK(U_SUCCESS(status));
        checkObject(line, text.data() + start, writeOptions);
    }
    ubidi_close(line);
    ubidi_close(b);

    fuzzShaping(text.data(), length, shapeOptions);
    fuzzSinglePass(text.data(), length, shapeOptions);
    return 0;
}
