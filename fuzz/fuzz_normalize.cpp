// Fuzz target for normalization.
//
// The first input byte picks a small destination capacity and where the text
// splits into two strings for unorm_compare; the rest is taken as UTF-16 units
// (unpaired surrogates included), up to 64 of them. An odd byte left over
// after the units selects the Unicode 3.2 repertoire instead of no options;
// an odd number of units walks unorm_previous instead of unorm_next, in
// one mode picked by the number of units (one input checks one of each, so
// the run stays fast). For every mode, checked invariants:
// - preflighting, a small destination and a large one agree on the length,
//   and the error codes follow the termination rule;
// - the result is normalized (isNormalized) and its quick check is not "no";
// - a quick check "yes" implies isNormalized, and isNormalized implies that
//   normalizing changes nothing;
// - without options, NFC(NFD(x)) == NFC(x), NFKC(NFKD(x)) == NFKC(x),
//   NFD(NFC(x)) == NFD(x);
// - with spaces for its Hangul syllables and conjoining Jamo, the text gets
//   from NFC and its exact check (which exclude nothing) what it gets with
//   the Hangul syllables excluded, a path that takes none of the composition
//   shortcuts (runs over marks, "maybe" code points with nothing to combine
//   with), and so it does from NFC with the older blocking rule;
// - the pieces of unorm_next, or of unorm_previous from the end, over a
//   UCharIterator concatenate to the one-shot result;
// - unorm_compare finds x equivalent to its NFD and NFC forms and orders two
//   strings antisymmetrically.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "zyl/char_iterator.h"
#include "zyl/normalization.h"
#include "zyl/normalizer.h"

namespace {

#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

typedef std::vector<UChar> Text;

const UChar kEmpty[1] = {0};

const UChar *dataOf(const Text &s) {
    return s.empty() ? kEmpty : s.data();
}

Text normalize(const Text &s, UNormalizationMode mode, int32_t options, int32_t smallCapacity) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length =
        unorm_normalize(dataOf(s), (int32_t)s.size(), mode, options, nullptr, 0, &status);
    CHECK(length == 0 ? status == U_STRING_NOT_TERMINATED_WARNING
                      : status == U_BUFFER_OVERFLOW_ERROR);
    CHECK(length <= 3 * (int32_t)s.size() + 16 || mode == UNORM_NFKD || mode == UNORM_NFKC);

    std::vector<UChar> small((size_t)smallCapacity + 1);
    status = U_ZERO_ERROR;
    int32_t smallLength = unorm_normalize(dataOf(s), (int32_t)s.size(), mode, options, small.data(),
                                          smallCapacity, &status);
    CHECK(smallLength == length);
    if (length < smallCapacity) {
        CHECK(status == U_ZERO_ERROR && small[(size_t)length] == 0);
    } else if (length == smallCapacity) {
        CHECK(status == U_STRING_NOT_TERMINATED_WARNING);
    } else {
        CHECK(status == U_BUFFER_OVERFLOW_ERROR);
    }

    Text out((size_t)length + 1);
    status = U_ZERO_ERROR;
    int32_t fullLength = unorm_normalize(dataOf(s), (int32_t)s.size(), mode, options, out.data(),
                                         length + 1, &status);
    CHECK(status == U_ZERO_ERROR && fullLength == length && out[(size_t)length] == 0);
    out.resize((size_t)length);
    if (length <= smallCapacity) {
        CHECK(memcmp(small.data(), out.data(), (size_t)length * sizeof(UChar)) == 0);
    }
    return out;
}

bool isNormalized(const Text &s, UNormalizationMode mode, int32_t options) {
    UErrorCode status = U_ZERO_ERROR;
    UBool result =
        unorm_isNormalizedWithOptions(dataOf(s), (int32_t)s.size(), mode, options, &status);
    CHECK(U_SUCCESS(status));
    return result != 0;
}

UNormalizationCheckResult quickCheck(const Text &s, UNormalizationMode mode, int32_t options) {
    UErrorCode status = U_ZERO_ERROR;
    UNormalizationCheckResult result =
        unorm_quickCheckWithOptions(dataOf(s), (int32_t)s.size(), mode, options, &status);
    CHECK(U_SUCCESS(status));
    return result;
}

// The pieces of unorm_next (forward) or unorm_previous (from the end), joined.
Text incremental(const Text &s, UNormalizationMode mode, int32_t options, bool forward) {
    UCharIterator iter;
    uiter_setString(&iter, dataOf(s), (int32_t)s.size());
    if (!forward) {
        iter.move(&iter, 0, UITER_LIMIT);
    }
    Text joined;
    UChar buffer[64];
    for (int guard = 0; guard <= (int)s.size(); ++guard) {
        UErrorCode status = U_ZERO_ERROR;
        UBool needed = false;
        int32_t before = iter.getIndex(&iter, UITER_CURRENT);
        int32_t length =
            forward ? unorm_next(&iter, buffer, 64, mode, options, true, &needed, &status)
                    : unorm_previous(&iter, buffer, 64, mode, options, true, &needed, &status);
        Text piece;
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            // Read the piece again into room enough.
            piece.resize((size_t)length + 1);
            status = U_ZERO_ERROR;
            iter.move(&iter, before, UITER_ZERO);
            int32_t again = forward ? unorm_next(&iter, piece.data(), length + 1, mode, options,
                                                 true, &needed, &status)
                                    : unorm_previous(&iter, piece.data(), length + 1, mode, options,
                                                     true, &needed, &status);
            CHECK(again == length);
        } else {
            piece.assign(buffer, buffer + (length < 64 ? length : 64));
        }
        CHECK(U_SUCCESS(status));
        piece.resize((size_t)length);
        if (length == 0) {
            break;
        }
        if (forward) {
            joined.insert(joined.end(), piece.begin(), piece.end());
        } else {
            joined.insert(joined.begin(), piece.begin(), piece.end());
        }
    }
    return joined;
}

int sign(int32_t x) {
    return x < 0 ? -1 : x > 0 ? 1 : 0;
}

int32_t compare(const Text &a, const Text &b, uint32_t options) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t result =
        unorm_compare(dataOf(a), (int32_t)a.size(), dataOf(b), (int32_t)b.size(), options, &status);
    CHECK(U_SUCCESS(status));
    return result;
}

const UNormalizationMode kModes[] = {UNORM_NFD, UNORM_NFKD, UNORM_NFC, UNORM_NFKC, UNORM_FCD};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // 64 units reach every path (long runs of marks included) and keep the
    // run fast enough to fuzz.
    if (size < 1 || size > 1 + 2 * 64 + 1) {
        return 0;
    }
    const int32_t smallCapacity = data[0] & 0x1f;
    Text text((size - 1) / 2);
    if (!text.empty()) {
        memcpy(text.data(), data + 1, text.size() * sizeof(UChar));
    }
    // unorm_next and unorm_compare stop at nothing, but keep NUL out of the
    // texts given with explicit lengths for readable failures.
    for (UChar &c : text) {
        if (c == 0) {
            c = 0x20;
        }
    }

    const int32_t options = (size - 1) % 2 != 0 ? (int32_t)UNORM_UNICODE_3_2 : 0;
    const bool forward = text.size() % 2 == 0;
    const UNormalizationMode incrementalMode = kModes[text.size() / 2 % 5];
    {
        Text forms[UNORM_MODE_COUNT];
        for (UNormalizationMode mode : kModes) {
            Text out = normalize(text, mode, options, smallCapacity);
            CHECK(isNormalized(out, mode, options));
            CHECK(quickCheck(out, mode, options) != UNORM_NO);
            if (quickCheck(text, mode, options) == UNORM_YES) {
                CHECK(isNormalized(text, mode, options));
            }
            if (isNormalized(text, mode, options)) {
                CHECK(out == text);
            }
            if (mode == incrementalMode) {
                CHECK(incremental(text, mode, options, forward) == out);
            }
            forms[mode] = out;
        }
        if (options == 0) {
            CHECK(normalize(forms[UNORM_NFD], UNORM_NFC, 0, smallCapacity) == forms[UNORM_NFC]);
            CHECK(normalize(forms[UNORM_NFKD], UNORM_NFKC, 0, smallCapacity) == forms[UNORM_NFKC]);
            CHECK(normalize(forms[UNORM_NFC], UNORM_NFD, 0, smallCapacity) == forms[UNORM_NFD]);
        }
    }

    Text plain = text;  // the text with spaces for Hangul syllables and conjoining Jamo
    for (UChar &c : plain) {
        if ((c >= 0x1100 && c <= 0x11ff) || (c >= 0xac00 && c <= 0xd7a3)) {
            c = 0x20;
        }
    }
    for (int32_t blocking : {0, (int32_t)UNORM_LEGACY_BLOCKING}) {
        CHECK(normalize(plain, UNORM_NFC, blocking, smallCapacity) ==
              normalize(plain, UNORM_NFC, blocking | UNORM_EXCLUDE_HANGUL, smallCapacity));
    }
    CHECK(isNormalized(plain, UNORM_NFC, 0) ==
          isNormalized(plain, UNORM_NFC, UNORM_EXCLUDE_HANGUL));

    CHECK(compare(text, normalize(text, UNORM_NFD, 0, 0), 0) == 0);
    CHECK(compare(text, normalize(text, UNORM_NFC, 0, 0), 0) == 0);
    size_t split = text.empty() ? 0 : (size_t)(data[0] >> 5) * text.size() / 8;
    Text first(text.begin(), text.begin() + (long)split),
        second(text.begin() + (long)split, text.end());
    for (uint32_t options :
         {0u, (uint32_t)UNORM_COMPARE_CODE_POINT_ORDER, (uint32_t)UNORM_COMPARE_IGNORE_CASE}) {
        CHECK(sign(compare(first, second, options)) == -sign(compare(second, first, options)));
    }
    return 0;
}
