// zyldict build WORDS OUTPUT
//   Compiles a word list (UTF-8, one word a line; '#' starts a comment line)
//   into a dictionary item: a common data header (dataFormat "TrDc",
//   formatVersion 1.0.0.0, dataVersion 5.1.0.0), then the compact trie block
//   that MutableTrieDictionary and its compaction make of the words. Prints
//   the number of words, nodes and bytes.
// zyldict filter --data-dir DIR PATTERN WORDS OUTPUT
//   Keeps the words (one a line, UTF-8; other fields after a tab dropped)
//   made only of characters of the set PATTERN, sorted in UTF-16 order and
//   each once, and prints how many it kept. The set needs the property
//   names, read from DIR (a data directory holding zyldt41l/pnames.zyl).
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "breakiter/trie_dictionary.h"
#include "tools/common/data_header_writer.h"
#include "zyl/data.h"
#include "zyl/lifecycle.h"
#include "zyl/string_functions.h"
#include "zyl/unicode_set.h"

using zyl::CompactTrieDictionary;
using zyl::MutableTrieDictionary;
using zyl::UnicodeSet;
using zyl::UnicodeString;

namespace {

int usage() {
    fprintf(stderr, "usage: zyldict build WORDS OUTPUT\n"
                    "       zyldict filter --data-dir DIR PATTERN WORDS OUTPUT\n");
    return 2;
}

bool toUTF16(const std::string &utf8, std::u16string *out) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    out->assign(utf8.size() + 1, u'\0');
    u_strFromUTF8(reinterpret_cast<UChar *>(&(*out)[0]), (int32_t)out->size(), &length, utf8.data(),
                  (int32_t)utf8.size(), &status);
    out->resize(U_SUCCESS(status) ? (size_t)length : 0);
    return U_SUCCESS(status);
}

std::string toUTF8(const std::u16string &s) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    std::string out(s.size() * 3 + 1, '\0');
    u_strToUTF8(&out[0], (int32_t)out.size(), &length, reinterpret_cast<const UChar *>(s.data()),
                (int32_t)s.size(), &status);
    out.resize(U_SUCCESS(status) ? (size_t)length : 0);
    return out;
}

// The words of a list: lines without their line ends and anything after a
// tab; empty lines and '#' comments skipped. False for a line not in UTF-8.
bool readWords(const char *path, std::vector<std::u16string> *words) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fprintf(stderr, "zyldict: cannot read %s\n", path);
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        size_t end = line.find_first_of("\t\r");
        if (end != std::string::npos) {
            line.resize(end);
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::u16string word;
        if (!toUTF16(line, &word)) {
            fprintf(stderr, "%s:%d: not UTF-8\n", path, number);
            return false;
        }
        words->push_back(word);
    }
    return true;
}

bool writeFile(const char *path, const void *data, size_t size) {
    FILE *out = fopen(path, "wb");
    if (out == nullptr || fwrite(data, 1, size, out) != size || fclose(out) != 0) {
        fprintf(stderr, "zyldict: cannot write %s\n", path);
        return false;
    }
    return true;
}

int build(const char *wordsPath, const char *outPath) {
    std::vector<std::u16string> words;
    if (!readWords(wordsPath, &words)) {
        return 1;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::vector<uint8_t> item;
    {
        // U+0E40 (SARA E) sits near the middle of the Thai letters.
        MutableTrieDictionary dict(0x0e40, status);
        for (const std::u16string &w : words) {
            dict.addWord(reinterpret_cast<const UChar *>(w.data()), (int32_t)w.size(), status);
        }
        CompactTrieDictionary compact(dict, status);
        if (U_FAILURE(status)) {
            fprintf(stderr, "zyldict: %s: %s\n", wordsPath, u_errorName(status));
            return 1;
        }
        const uint8_t format[4] = {0x54, 0x72, 0x44, 0x63};  // "TrDc"
        const uint8_t formatVersion[4] = {1, 0, 0, 0};
        const uint8_t dataVersion[4] = {5, 1, 0, 0};
        if (zylgen::appendDataHeader(item, format, formatVersion, dataVersion) == 0) {
            fprintf(stderr, "zyldict: cannot write the data header\n");
            return 1;
        }
        const uint8_t *block = static_cast<const uint8_t *>(compact.data());
        item.insert(item.end(), block, block + compact.dataSize());
        uint16_t nodes;
        memcpy(&nodes, block + 8, 2);
        printf("%s: %zu words, %u nodes, %u bytes\n", outPath, words.size(), (unsigned)nodes,
               (unsigned)compact.dataSize());
    }
    u_cleanup();
    return writeFile(outPath, item.data(), item.size()) ? 0 : 1;
}

int filter(const char *dataDir, const char *pattern, const char *wordsPath, const char *outPath) {
    u_setDataDirectory(dataDir);
    std::u16string pattern16;
    if (!toUTF16(pattern, &pattern16)) {
        return usage();
    }
    UErrorCode status = U_ZERO_ERROR;
    UnicodeSet set(
        UnicodeString(reinterpret_cast<const UChar *>(pattern16.data()), (int32_t)pattern16.size()),
        status);
    if (U_FAILURE(status)) {
        fprintf(stderr, "zyldict: bad set pattern %s: %s\n", pattern, u_errorName(status));
        return 1;
    }
    std::vector<std::u16string> words, kept;
    if (!readWords(wordsPath, &words)) {
        return 1;
    }
    for (const std::u16string &w : words) {
        UnicodeString s(reinterpret_cast<const UChar *>(w.data()), (int32_t)w.size());
        if (set.containsAll(s)) {
            kept.push_back(w);
        }
    }
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    std::string text;
    for (const std::u16string &w : kept) {
        text += toUTF8(w) + "\n";
    }
    fprintf(stderr, "zyldict: kept %zu of %zu words\n", kept.size(), words.size());
    u_cleanup();
    return writeFile(outPath, text.data(), text.size()) ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 4 && strcmp(argv[1], "build") == 0) {
        return build(argv[2], argv[3]);
    }
    if (argc == 7 && strcmp(argv[1], "filter") == 0 && strcmp(argv[2], "--data-dir") == 0) {
        return filter(argv[3], argv[4], argv[5], argv[6]);
    }
    return usage();
}
