// Fuzz target for IDNA and StringPrep.
//
// The first input byte picks the IDNA options (bits 0-1), a small destination
// capacity (bits 2-5) and where the text splits into two names for
// uidna_compare (bits 6-7); the rest is taken as UTF-16 units (unpaired
// surrogates included). Checked invariants:
// - every conversion (uidna_toASCII, toUnicode, IDNToASCII, IDNToUnicode) and
//   usprep_prepare with one profile of the package (the text's length picks
//   it: one preparation per input keeps the run fast) report the same length
//   when preflighted, given a small destination and given room, with the
//   status the termination rule says; a conversion that fails with room fails
//   preflighted too (not always with the same code: an ASCII label too long
//   but not fitting reports the overflow first, and the name goes on);
// - IDNToASCII gives ASCII, labels of at most 63 units and names below 256,
//   and is idempotent (unless nameprep gave a label full stops: U+2025 is
//   ".."); IDNToUnicode fails only on the name's length;
// - each label of an ASCII form comes back (ignoring ASCII case) from
//   toASCII of its toUnicode form;
// - uidna_compare finds a name equal to its ASCII form and orders two names
//   antisymmetrically;
// - what usprep_prepare accepts without USPREP_ALLOW_UNASSIGNED it prepares
//   the same way with it, and its parse errors point into the text.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "zyl/idna.h"
#include "zyl/stringprep.h"

namespace {

#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

typedef std::vector<UChar> Text;
typedef int32_t (*Convert)(const UChar *, int32_t, UChar *, int32_t, int32_t, UParseError *,
                           UErrorCode *);

const UChar kEmpty[1] = {0};
const char *const kProfiles[] = {"uidna",  "nodeprep", "resourceprep", "saslprep",
                                 "trace",  "ldap",     "ldapci",       "iscsi",
                                 "nfs4cs", "nfs4cis",  "nfs4mixed"};
UStringPrepProfile *gProfiles[sizeof(kProfiles) / sizeof(kProfiles[0])];

const UChar *dataOf(const Text &s) {
    return s.empty() ? kEmpty : s.data();
}

// Runs fn preflighted, with smallCapacity and with room (roomFor units when
// the preflight did not tell); returns the status with room and the result.
template <typename Fn>
UErrorCode runAll(Fn fn, int32_t smallCapacity, int32_t roomFor, Text *result) {
    UErrorCode preflight = U_ZERO_ERROR;
    int32_t length = fn(nullptr, 0, &preflight);
    bool measured = preflight == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(preflight);
    Text out((size_t)(measured ? length : roomFor) + 1);
    UErrorCode status = U_ZERO_ERROR;
    int32_t fullLength = fn(out.data(), (int32_t)out.size(), &status);
    if (U_FAILURE(status)) {
        // A failure does not depend on the room, though the preflight may stop
        // at another one (an ASCII label too long reports the overflow first).
        CHECK(U_FAILURE(preflight));
        return status;
    }
    CHECK(measured);
    CHECK(length == fullLength);
    CHECK(length == 0 ? preflight == U_STRING_NOT_TERMINATED_WARNING
                      : preflight == U_BUFFER_OVERFLOW_ERROR);
    CHECK(status == U_ZERO_ERROR && out[(size_t)fullLength] == 0);
    Text small((size_t)smallCapacity + 1, 0xffff);
    UErrorCode smallStatus = U_ZERO_ERROR;
    CHECK(fn(small.data(), smallCapacity, &smallStatus) == length);
    if (length < smallCapacity) {
        CHECK(smallStatus == U_ZERO_ERROR && small[(size_t)length] == 0);
    } else if (length == smallCapacity) {
        CHECK(smallStatus == U_STRING_NOT_TERMINATED_WARNING);
    } else {
        CHECK(smallStatus == U_BUFFER_OVERFLOW_ERROR);
    }
    if (length <= smallCapacity) {
        CHECK(memcmp(small.data(), out.data(), (size_t)length * sizeof(UChar)) == 0);
    }
    CHECK(small[(size_t)smallCapacity] == 0xffff);  // nothing written beyond the capacity
    out.resize((size_t)length);
    *result = out;
    return status;
}

// Room for any result of s: NFKC grows text at most 18 times.
int32_t roomFor(const Text &s) {
    return 18 * 4 * (int32_t)s.size() + 300;
}

UErrorCode convert(Convert fn, const Text &src, int32_t options, int32_t smallCapacity,
                   Text *result) {
    return runAll(
        [&](UChar *dest, int32_t capacity, UErrorCode *status) {
            return fn(dataOf(src), (int32_t)src.size(), dest, capacity, options, nullptr, status);
        },
        smallCapacity, roomFor(src), result);
}

UChar asciiLower(UChar c) {
    return c >= 0x41 && c <= 0x5a ? (UChar)(c + 0x20) : c;
}

bool equalIgnoringASCIICase(const Text &a, const Text &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

int sign(int32_t x) {
    return x < 0 ? -1 : x > 0 ? 1 : 0;
}

size_t countSeparators(const Text &s) {
    size_t n = 0;
    for (UChar c : s) {
        n += c == 0x2e || c == 0x3002 || c == 0xff0e || c == 0xff61;
    }
    return n;
}

// sameLabels: the ASCII form has the labels of the name. Without the STD3
// rules nameprep may give a label full stops (U+2025 is ".."), and then the
// ASCII form is another name.
void checkASCIIForm(const Text &ascii, bool sameLabels, int32_t options, int32_t smallCapacity) {
    CHECK(ascii.size() < 256);
    size_t start = 0;
    for (size_t i = 0; i <= ascii.size(); ++i) {
        if (i < ascii.size() && ascii[i] >= 0x80) abort();
        if (i == ascii.size() || ascii[i] == 0x2e) {
            Text label(ascii.begin() + (long)start, ascii.begin() + (long)i);
            CHECK(label.size() <= 63 || !sameLabels);
            Text unicode, back;
            if (!label.empty() && sameLabels) {
                CHECK(U_SUCCESS(convert(uidna_toUnicode, label, options, smallCapacity, &unicode)));
                CHECK(U_SUCCESS(convert(uidna_toASCII, unicode, options, smallCapacity, &back)));
                CHECK(equalIgnoringASCIICase(back, label));
            }
            start = i + 1;
        }
    }
    if (sameLabels) {
        Text again;
        CHECK(U_SUCCESS(convert(uidna_IDNToASCII, ascii, options, smallCapacity, &again)));
        CHECK(again == ascii);
    }
}

void checkStringprep(const Text &s, int32_t smallCapacity) {
    const size_t count = sizeof(gProfiles) / sizeof(gProfiles[0]);
    {
        UStringPrepProfile *profile = gProfiles[s.size() % count];
        Text strict, lenient;
        UParseError parseError;
        UErrorCode status = runAll(
            [&](UChar *dest, int32_t capacity, UErrorCode *ec) {
                parseError.offset = -1;
                return usprep_prepare(profile, dataOf(s), (int32_t)s.size(), dest, capacity,
                                      USPREP_DEFAULT, &parseError, ec);
            },
            smallCapacity, roomFor(s), &strict);
        if (status == U_STRINGPREP_UNASSIGNED_ERROR) {
            CHECK(parseError.offset >= 0 && parseError.offset < (int32_t)s.size());
        } else if (U_FAILURE(status)) {
            CHECK(status == U_STRINGPREP_PROHIBITED_ERROR ||
                  status == U_STRINGPREP_CHECK_BIDI_ERROR);
            CHECK(parseError.offset >= 0);
        }
        UErrorCode lenientStatus = runAll(
            [&](UChar *dest, int32_t capacity, UErrorCode *ec) {
                return usprep_prepare(profile, dataOf(s), (int32_t)s.size(), dest, capacity,
                                      USPREP_ALLOW_UNASSIGNED, nullptr, ec);
            },
            smallCapacity, roomFor(s), &lenient);
        if (U_SUCCESS(status)) {
            CHECK(U_SUCCESS(lenientStatus) && lenient == strict);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    for (size_t i = 0; i < sizeof(kProfiles) / sizeof(kProfiles[0]); ++i) {
        UErrorCode status = U_ZERO_ERROR;
        gProfiles[i] = usprep_open(nullptr, kProfiles[i], &status);
        if (U_FAILURE(status)) abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // 300 units pass the 255-unit limit of a name and the 63 of a label.
    if (size < 1 || size > 1 + 2 * 300) {
        return 0;
    }
    const int32_t options = data[0] & 3;
    const int32_t smallCapacity = (data[0] >> 2) & 15;
    Text s;
    for (size_t i = 1; i + 1 < size; i += 2) {
        s.push_back((UChar)(data[i] | data[i + 1] << 8));
    }

    Text ascii, unicode, label;
    UErrorCode status = convert(uidna_IDNToASCII, s, options, smallCapacity, &ascii);
    bool sameLabels = countSeparators(s) == countSeparators(ascii);
    if (U_SUCCESS(status)) {
        checkASCIIForm(ascii, sameLabels, options, smallCapacity);
    }
    if (U_SUCCESS(status) && sameLabels) {
        UErrorCode compareStatus = U_ZERO_ERROR;
        CHECK(uidna_compare(dataOf(s), (int32_t)s.size(), dataOf(ascii), (int32_t)ascii.size(),
                            options, &compareStatus) == 0);
        CHECK(U_SUCCESS(compareStatus));
    }
    status = convert(uidna_IDNToUnicode, s, options, smallCapacity, &unicode);
    CHECK(U_SUCCESS(status) || status == U_IDNA_DOMAIN_NAME_TOO_LONG_ERROR);
    status = convert(uidna_toUnicode, s, options, smallCapacity, &label);
    CHECK(U_SUCCESS(status));
    convert(uidna_toASCII, s, options, smallCapacity, &label);

    // Two names, compared both ways.
    size_t split = s.size() * (size_t)(data[0] >> 6) / 4;
    Text a(s.begin(), s.begin() + (long)split), b(s.begin() + (long)split, s.end());
    UErrorCode s1 = U_ZERO_ERROR, s2 = U_ZERO_ERROR;
    int32_t ab =
        uidna_compare(dataOf(a), (int32_t)a.size(), dataOf(b), (int32_t)b.size(), options, &s1);
    int32_t ba =
        uidna_compare(dataOf(b), (int32_t)b.size(), dataOf(a), (int32_t)a.size(), options, &s2);
    CHECK(s1 == s2 || (U_FAILURE(s1) && U_FAILURE(s2)));
    if (U_SUCCESS(s1)) {
        CHECK(sign(ab) == -sign(ba));
    }

    checkStringprep(s, smallCapacity);
    return 0;
}
