// Helpers shared by the conversion tests: bytes and UTF-16 units written as
// hex for comparisons and failure messages.
#ifndef ZYL_TESTS_CONVERSION_CONVERSION_TEST_SUPPORT_H
#define ZYL_TESTS_CONVERSION_CONVERSION_TEST_SUPPORT_H

#include <stdio.h>

#include <string>

namespace zyltest {

// Bytes as uppercase hex pairs with separator between them: "41E9", "41 E9".
inline std::string hexBytes(const std::string &b, const char *separator = "") {
    std::string out;
    char buf[4];
    for (unsigned char c : b) {
        snprintf(buf, sizeof buf, "%02X", c);
        if (!out.empty()) out += separator;
        out += buf;
    }
    return out;
}

// UTF-16 code units as uppercase hex quads separated by spaces: "0041 00E9".
inline std::string hexU(const std::u16string &u) {
    std::string out;
    char buf[8];
    for (char16_t c : u) {
        snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "" : " ", unsigned(c));
        out += buf;
    }
    return out;
}

}  // namespace zyltest

#endif  // ZYL_TESTS_CONVERSION_CONVERSION_TEST_SUPPORT_H
