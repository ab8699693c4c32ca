// Reads the lines of NormalizationTest.txt for the normalization tests.
#ifndef ZYL_TESTS_NORMALIZATION_NORMALIZATION_TEST_FILE_H
#define ZYL_TESTS_NORMALIZATION_NORMALIZATION_TEST_FILE_H

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/utf16_text.h"

namespace zyltest {

inline std::string normalizationTestPath() {
    return std::string(ZYL_UNICODE_DIR) + "/5.1.0/ucd/NormalizationTest.txt";
}

// Calls fn(line, columns) with the five columns (source, NFC, NFD, NFKC,
// NFKD) of every test line, the comment cut off, for as long as fn returns
// true. Returns false when the file is absent.
template <typename Fn>
bool forEachNormalizationTest(Fn fn) {
    std::string path = normalizationTestPath();
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        return false;
    }
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        if (line.empty() || line[0] == '@') {
            continue;
        }
        std::vector<std::u16string> col;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ';') && col.size() < 5) {
            std::u16string s;
            std::istringstream hexes(field);
            std::string hex;
            while (hexes >> hex) {
                s += fromCodePoint((UChar32)std::stoul(hex, nullptr, 16));
            }
            col.push_back(s);
        }
        if (col.size() < 5) {
            continue;
        }
        if (!fn(line, col)) {
            break;
        }
    }
    return true;
}

}  // namespace zyltest

#endif  // ZYL_TESTS_NORMALIZATION_NORMALIZATION_TEST_FILE_H
