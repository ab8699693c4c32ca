// zylbrk --data-dir DIR RULES OUTPUT: compiles break rule source text (UTF-8)
// into a break data item ("brk") with the library's own rule compiler.
//
// The item is a common data header (dataFormat "Brk ", formatVersion
// 3.1.0.0, dataVersion 5.1.0.0, little-endian, ASCII family) followed by the
// compiled block exactly as RuleBasedBreakIterator::getBinaryRules gives it.
// The compiler reads property names ("pnames") for the \p{...} sets of the
// rules: DIR must hold them as the loose file DIR/zyldt41l/pnames.zyl (the
// tool links the library with an empty built-in package).
//
// A rule source that does not compile is reported as
// "RULES:LINE:COLUMN: error U_BRK_..." and exits 1; nothing is written then.
#include <stdio.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/common/data_header_writer.h"
#include "zyl/break_iterator.h"
#include "zyl/data.h"
#include "zyl/lifecycle.h"
#include "zyl/string_functions.h"

using zyl::RuleBasedBreakIterator;
using zyl::UnicodeString;

namespace {

int usage() {
    fprintf(stderr, "usage: zylbrk --data-dir DIR RULES OUTPUT\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 5 || std::string(argv[1]) != "--data-dir") {
        return usage();
    }
    const char *dataDir = argv[2], *rulesPath = argv[3], *outPath = argv[4];
    std::ifstream in(rulesPath, std::ios::binary);
    if (!in) {
        fprintf(stderr, "zylbrk: cannot read %s\n", rulesPath);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string utf8 = text.str();

    u_setDataDirectory(dataDir);
    UErrorCode status = U_ZERO_ERROR;
    std::vector<UChar> rules(utf8.size() + 1);
    int32_t length = 0;
    u_strFromUTF8(rules.data(), (int32_t)rules.size(), &length, utf8.data(), (int32_t)utf8.size(),
                  &status);
    if (U_FAILURE(status)) {
        fprintf(stderr, "%s: not UTF-8 (%s)\n", rulesPath, u_errorName(status));
        return 1;
    }
    UParseError parseError;
    UnicodeString source(rules.data(), length);
    std::vector<uint8_t> item;
    {
        RuleBasedBreakIterator compiled(source, parseError, status);
        if (U_FAILURE(status)) {
            fprintf(stderr, "%s:%d:%d: error %s\n", rulesPath, (int)parseError.line,
                    (int)parseError.offset, u_errorName(status));
            return 1;
        }
        uint32_t blockLength = 0;
        const uint8_t *block = compiled.getBinaryRules(blockLength);
        const uint8_t format[4] = {'B', 'r', 'k', ' '};
        const uint8_t formatVersion[4] = {3, 1, 0, 0};
        const uint8_t dataVersion[4] = {5, 1, 0, 0};
        if (zylgen::appendDataHeader(item, format, formatVersion, dataVersion) == 0) {
            fprintf(stderr, "zylbrk: cannot write the data header\n");
            return 1;
        }
        item.insert(item.end(), block, block + blockLength);
    }
    u_cleanup();
    FILE *out = fopen(outPath, "wb");
    if (out == nullptr || fwrite(item.data(), 1, item.size(), out) != item.size() ||
        fclose(out) != 0) {
        fprintf(stderr, "zylbrk: cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}
