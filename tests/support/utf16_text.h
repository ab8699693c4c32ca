// Test helpers for UTF-16 text held in std::u16string: code points in and
// out, UTF-8 in and out, and the round trip through UnicodeString.
#ifndef ZYL_TESTS_SUPPORT_UTF16_TEXT_H
#define ZYL_TESTS_SUPPORT_UTF16_TEXT_H

#include <string>
#include <vector>

#include "zyl/string_functions.h"
#include "zyl/unicode_string.h"

namespace zyltest {

// The UTF-16 form of one code point (a surrogate pair above U+FFFF).
inline std::u16string fromCodePoint(UChar32 c) {
    std::u16string s;
    if (c <= 0xffff) {
        s += (char16_t)c;
    } else {
        s += (char16_t)(0xd7c0 + (c >> 10));
        s += (char16_t)(0xdc00 | (c & 0x3ff));
    }
    return s;
}

// The code points of s; an unpaired surrogate stands for itself.
inline std::vector<UChar32> codePoints(const std::u16string &s) {
    std::vector<UChar32> cps;
    for (size_t i = 0; i < s.size(); ++i) {
        UChar32 c = s[i];
        if (c >= 0xd800 && c < 0xdc00 && i + 1 < s.size() && s[i + 1] >= 0xdc00 &&
            s[i + 1] < 0xe000) {
            c = 0x10000 + ((c - 0xd800) << 10) + (s[++i] - 0xdc00);
        }
        cps.push_back(c);
    }
    return cps;
}

// The UTF-16 form of well-formed UTF-8 text, and back.
inline std::u16string fromUTF8(const std::string &s) {
    UErrorCode ec = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, s.data(), (int32_t)s.size(), &ec);
    std::u16string out((size_t)length + 1, u'\0');
    ec = U_ZERO_ERROR;
    u_strFromUTF8(&out[0], length + 1, &length, s.data(), (int32_t)s.size(), &ec);
    out.resize(U_SUCCESS(ec) ? (size_t)length : 0);
    return out;
}
inline std::string toUTF8(const std::u16string &s) {
    UErrorCode ec = U_ZERO_ERROR;
    int32_t length = 0;
    u_strToUTF8(nullptr, 0, &length, s.data(), (int32_t)s.size(), &ec);
    std::string out((size_t)length + 1, '\0');
    ec = U_ZERO_ERROR;
    u_strToUTF8(&out[0], length + 1, &length, s.data(), (int32_t)s.size(), &ec);
    out.resize(U_SUCCESS(ec) ? (size_t)length : 0);
    return out;
}

inline zyl::UnicodeString us(const std::u16string &s) {
    return zyl::UnicodeString(s.data(), (int32_t)s.size());
}

inline std::u16string str(const zyl::UnicodeString &s) {
    return std::u16string(reinterpret_cast<const char16_t *>(s.getBuffer()), s.length());
}

}  // namespace zyltest

#endif  // ZYL_TESTS_SUPPORT_UTF16_TEXT_H
