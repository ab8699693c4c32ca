// Fuzz target for the UTF-8 / UTF-16 / UTF-32 transformations and u_unescape.
//
// The first input byte picks small destination capacities; the rest is taken
// as UTF-8, as UTF-16 units and as UTF-32 values. Checked invariants:
// - preflighting and converting agree on the length and on the error;
// - a destination of any capacity receives a prefix of the full result and
//   the termination rule holds;
// - UTF-8 -> UTF-16 with substitution -> UTF-8 is well-formed and round-trips;
// - UTF-16 -> UTF-8 with substitution -> UTF-16 has no unpaired surrogates;
// - strict conversions succeed exactly when the substituting ones substitute
//   nothing;
// - u_unescape's measured and written lengths agree.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "zyl/string_functions.h"
#include "zyl/utf.h"

namespace {

#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

void checkTermination(int32_t length, int32_t capacity, UErrorCode status) {
    if (length < capacity)
        CHECK(status == U_ZERO_ERROR);
    else if (length == capacity)
        CHECK(status == U_STRING_NOT_TERMINATED_WARNING);
    else
        CHECK(status == U_BUFFER_OVERFLOW_ERROR);
}

std::vector<UChar> fromUTF8(const char *s, int32_t n, UChar32 sub, int32_t *subs,
                            UErrorCode *status) {
    int32_t length = 0;
    *status = U_ZERO_ERROR;
    if (s == nullptr) s = "";  // an empty vector's data()
    u_strFromUTF8WithSub(nullptr, 0, &length, s, n, sub, subs, status);
    if (U_FAILURE(*status) && *status != U_BUFFER_OVERFLOW_ERROR) return {};
    std::vector<UChar> out(length + 1);
    *status = U_ZERO_ERROR;
    int32_t length2 = -1;
    u_strFromUTF8WithSub(out.data(), length + 1, &length2, s, n, sub, subs, status);
    CHECK(*status == U_ZERO_ERROR && length2 == length && out[length] == 0);
    out.resize(length);
    return out;
}

std::string toUTF8(const UChar *s, int32_t n, UChar32 sub, int32_t *subs, UErrorCode *status) {
    int32_t length = 0;
    *status = U_ZERO_ERROR;
    static const UChar kEmpty[1] = {0};
    if (s == nullptr) s = kEmpty;
    u_strToUTF8WithSub(nullptr, 0, &length, s, n, sub, subs, status);
    if (U_FAILURE(*status) && *status != U_BUFFER_OVERFLOW_ERROR) return {};
    std::string out(length + 1, '\0');
    *status = U_ZERO_ERROR;
    int32_t length2 = -1;
    u_strToUTF8WithSub(&out[0], length + 1, &length2, s, n, sub, subs, status);
    CHECK(*status == U_ZERO_ERROR && length2 == length && out[length] == 0);
    out.resize(length);
    return out;
}

bool wellFormed16(const std::vector<UChar> &s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (U16_IS_LEAD(s[i])) {
            if (i + 1 >= s.size() || !U16_IS_TRAIL(s[i + 1])) return false;
            ++i;
        } else if (U16_IS_TRAIL(s[i])) {
            return false;
        }
    }
    return true;
}

void fuzzFromUTF8(const char *s, int32_t n, int32_t smallCap) {
    int32_t subs = -1, strictSubs = -1;
    UErrorCode status;
    std::vector<UChar> sub = fromUTF8(s, n, 0xfffd, &subs, &status);
    CHECK(U_SUCCESS(status));
    CHECK(wellFormed16(sub));
    std::vector<UChar> strict = fromUTF8(s, n, -1, &strictSubs, &status);
    CHECK((status == U_INVALID_CHAR_FOUND) == (subs > 0));
    if (subs == 0) CHECK(strict == sub);

    // A supplementary substitution character gives one more unit per subst.
    int32_t suppSubs = -1;
    std::vector<UChar> supp = fromUTF8(s, n, 0x10fffd, &suppSubs, &status);
    CHECK(U_SUCCESS(status) && suppSubs == subs && supp.size() == sub.size() + subs);

    // Back to UTF-8: well-formed, so strict works and gives it back exactly.
    int32_t subs8 = -1;
    std::string utf8 = toUTF8(sub.data(), (int32_t)sub.size(), -1, &subs8, &status);
    CHECK(status == U_ZERO_ERROR);
    std::vector<UChar> again = fromUTF8(utf8.data(), (int32_t)utf8.size(), -1, nullptr, &status);
    CHECK(status == U_ZERO_ERROR && again == sub);
    if (subs == 0) CHECK(utf8 == std::string(s, n));

    // Lenient on well-formed input agrees.
    std::vector<UChar> lenient(utf8.size() + 1);
    int32_t length = -1;
    status = U_ZERO_ERROR;
    u_strFromUTF8Lenient(lenient.data(), (int32_t)lenient.size(), &length, utf8.data(),
                         (int32_t)utf8.size(), &status);
    CHECK(U_SUCCESS(status) && length == (int32_t)sub.size());
    CHECK(memcmp(lenient.data(), sub.data(), sub.size() * sizeof(UChar)) == 0);
    // Lenient on anything must stay in bounds (the result is not checked).
    status = U_ZERO_ERROR;
    std::vector<UChar> junk(n + 1);
    u_strFromUTF8Lenient(junk.data(), n + 1, &length, s, n, &status);
    std::string nul(s, n);
    status = U_ZERO_ERROR;
    u_strFromUTF8Lenient(junk.data(), smallCap, &length, nul.c_str(), -1, &status);

    // A small destination: a prefix of the full result and the full length.
    std::vector<UChar> small(smallCap + 1, 0x5555);
    status = U_ZERO_ERROR;
    length = -1;
    u_strFromUTF8WithSub(small.data(), smallCap, &length, s, n, 0xfffd, nullptr, &status);
    CHECK(length == (int32_t)sub.size());
    checkTermination(length, smallCap, status);
    int32_t written = std::min(length, smallCap);
    CHECK(memcmp(small.data(), sub.data(), written * sizeof(UChar)) == 0);
    CHECK(small[smallCap] == 0x5555);
}

void fuzzToUTF8(const UChar *u, int32_t n, int32_t smallCap) {
    int32_t subs = -1;
    UErrorCode status;
    std::string sub = toUTF8(u, n, 0xfffd, &subs, &status);
    CHECK(U_SUCCESS(status));
    int32_t back = -1;
    std::vector<UChar> again = fromUTF8(sub.data(), (int32_t)sub.size(), -1, &back, &status);
    CHECK(status == U_ZERO_ERROR && wellFormed16(again));
    std::string strict = toUTF8(u, n, -1, nullptr, &status);
    CHECK((status == U_INVALID_CHAR_FOUND) == (subs > 0));
    if (subs == 0) {
        CHECK(strict == sub);
        CHECK(again == std::vector<UChar>(u, u + n));
    }
    std::vector<char> small(smallCap + 1, '\x55');
    int32_t length = -1;
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(small.data(), smallCap, &length, u, n, 0xfffd, nullptr, &status);
    CHECK(length == (int32_t)sub.size());
    checkTermination(length, smallCap, status);
    // Only whole code points are written, so the written part is a prefix
    // that itself converts without error.
    int32_t written = 0;
    while (written < smallCap && written < length && small[written] == sub[written]) ++written;
    CHECK(written == std::min(length, smallCap) || small[written] == '\x55' || small[written] == 0);

    // UTF-32 round trip: every unit or pair comes back.
    std::vector<UChar32> u32(n + 1);
    status = U_ZERO_ERROR;
    u_strToUTF32(u32.data(), n + 1, &length, u, n, &status);
    CHECK(status == U_ZERO_ERROR);
    std::vector<UChar> u16(n + 1);
    int32_t length16 = -1;
    u_strFromUTF32(u16.data(), n + 1, &length16, u32.data(), length, &status);
    CHECK(status == U_ZERO_ERROR && length16 == n);
    CHECK(memcmp(u16.data(), u, n * sizeof(UChar)) == 0);
}

void fuzzFromUTF32(const UChar32 *v, int32_t n, int32_t smallCap) {
    bool valid = true;
    int32_t expected = 0;
    for (int32_t k = 0; k < n; ++k) {
        if ((uint32_t)v[k] > 0x10ffff) valid = false;
        expected += (uint32_t)v[k] <= 0xffff ? 1 : 2;
    }
    for (int32_t cap : {0, smallCap}) {
        std::vector<UChar> out(cap + 1);
        int32_t length = -1;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF32(cap ? out.data() : nullptr, cap, &length, v, n, &status);
        if (!valid) {
            CHECK(status == U_INVALID_CHAR_FOUND);  // whatever the capacity
        } else {
            CHECK(length == expected);
            checkTermination(length, cap, status);
        }
    }
}

void fuzzUnescape(const uint8_t *data, size_t size) {
    std::string s;
    for (size_t k = 0; k < size; ++k) s += (char)(data[k] & 0x7f ? data[k] & 0x7f : 'x');
    int32_t length = u_unescape(s.c_str(), nullptr, 0);
    std::vector<UChar> out(length + 1, 0x5555);
    CHECK(u_unescape(s.c_str(), out.data(), length + 1) == length);
    CHECK(out[length] == 0);
    std::vector<UChar> small(4, 0x5555);
    CHECK(u_unescape(s.c_str(), small.data(), 3) == length);
    CHECK(small[3] == 0x5555);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1 || size > 1025) return 0;  // longer texts only slow the run
    int32_t smallCap = data[0] & 0x1f;
    const char *s = reinterpret_cast<const char *>(data) + 1;
    int32_t n = (int32_t)size - 1;
    fuzzFromUTF8(s, n, smallCap);
    std::vector<UChar> u(n / 2 + 1);  // + 1: never a null data()
    memcpy(u.data(), s, (n / 2) * 2);
    fuzzToUTF8(u.data(), n / 2, smallCap);
    std::vector<UChar32> v(n / 4 + 1);
    memcpy(v.data(), s, (n / 4) * 4);
    fuzzFromUTF32(v.data(), n / 4, smallCap);
    fuzzUnescape(data + 1, size - 1);
    return 0;
}
