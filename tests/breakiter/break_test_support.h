// Helpers shared by the break iterator tests: our rule sources, iterators
// over them, UTF-16 text and the list of boundaries an iterator finds.
#ifndef ZYL_TESTS_BREAKITER_BREAK_TEST_SUPPORT_H
#define ZYL_TESTS_BREAKITER_BREAK_TEST_SUPPORT_H

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "zyl/break_iterator.h"
#include "zyl/data.h"
#include "zyl/string_functions.h"
#include "zyl/unicode_string.h"

namespace zyltest {

using zyl::RuleBasedBreakIterator;
using zyl::UnicodeString;

// The kinds of our rules: source file in datapkg/brkitr and data item name.
struct Kind {
    const char *source;
    const char *item;
};
const Kind kChar = {"char.txt", "char"};
const Kind kWord = {"word.txt", "word"};
const Kind kLine = {"line.txt", "line"};
const Kind kSentence = {"sent.txt", "sent"};
const Kind kTitle = {"title.txt", "title"};

inline std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline UnicodeString fromUTF8(const std::string &s) {
    std::vector<UChar> buffer(s.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(buffer.data(), (int32_t)buffer.size(), &length, s.data(), (int32_t)s.size(),
                  &status);
    return UnicodeString(buffer.data(), U_SUCCESS(status) ? length : 0);
}

inline std::string ruleSource(const Kind &kind) {
    return readFile(std::string(ZYL_TEST_SOURCE_DIR) + "/datapkg/brkitr/" + kind.source);
}

// An iterator compiled now from the rule source; null (with a test failure)
// when the source does not compile.
inline std::unique_ptr<RuleBasedBreakIterator> compiled(const Kind &kind) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError pe;
    UnicodeString rules = fromUTF8(ruleSource(kind));
    std::unique_ptr<RuleBasedBreakIterator> bi(new RuleBasedBreakIterator(rules, pe, status));
    if (U_FAILURE(status)) {
        ADD_FAILURE() << kind.source << ": " << u_errorName(status) << " at line " << pe.line
                      << ", column " << pe.offset;
        return nullptr;
    }
    return bi;
}

// An iterator over the built data item "brkitr/<item>.brk" of the library's package.
inline std::unique_ptr<RuleBasedBreakIterator> built(const Kind &kind) {
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *item = udata_open("zyldt41l-brkitr", "brk", kind.item, &status);
    if (U_FAILURE(status)) {
        ADD_FAILURE() << kind.item << ".brk: " << u_errorName(status);
        return nullptr;
    }
    std::unique_ptr<RuleBasedBreakIterator> bi(new RuleBasedBreakIterator(item, status));
    if (U_FAILURE(status)) {
        ADD_FAILURE() << kind.item << ".brk: " << u_errorName(status);
        return nullptr;
    }
    return bi;
}

inline std::vector<int32_t> forwardBoundaries(zyl::BreakIterator &bi) {
    std::vector<int32_t> result;
    for (int32_t p = bi.first(); p != UBRK_DONE; p = bi.next()) {
        result.push_back(p);
    }
    return result;
}

inline std::vector<int32_t> backwardBoundaries(zyl::BreakIterator &bi) {
    std::vector<int32_t> result;
    for (int32_t p = bi.last(); p != UBRK_DONE; p = bi.previous()) {
        result.insert(result.begin(), p);
    }
    return result;
}

// The boundaries found by preceding() from the end to the start.
inline std::vector<int32_t> precedingBoundaries(zyl::BreakIterator &bi, int32_t length) {
    std::vector<int32_t> result{length};
    for (int32_t p = bi.preceding(length); p != UBRK_DONE; p = bi.preceding(p)) {
        result.insert(result.begin(), p);
    }
    return result;
}

// Checks previous() from the end, and following(), preceding() and
// isBoundary() at every offset from -2 to length + 2 (units inside a code
// point too), against the boundaries of a forward walk; native offsets are
// UTF-16 units or UTF-8 bytes.
inline void checkRandomAccess(RuleBasedBreakIterator &bi, int32_t length, const char *what) {
    std::vector<int32_t> walk = forwardBoundaries(bi);
    ASSERT_FALSE(walk.empty());
    EXPECT_EQ(walk.back(), length);
    EXPECT_EQ(backwardBoundaries(bi), walk) << what;
    std::set<int32_t> boundaries(walk.begin(), walk.end());
    for (int32_t offset = -2; offset <= length + 2; ++offset) {
        auto after = boundaries.upper_bound(offset);
        int32_t expectFollowing = offset < 0 ? 0 : (after == boundaries.end() ? UBRK_DONE : *after);
        auto before = boundaries.lower_bound(offset);
        int32_t expectPreceding =
            offset > length ? length
                            : (before == boundaries.begin() ? UBRK_DONE : *std::prev(before));
        if (offset < 0) {
            expectPreceding = 0;  // preceding of a negative offset is first()
        }
        bool expectBoundary = boundaries.count(offset) != 0;
        ASSERT_EQ(bi.following(offset), expectFollowing) << what << " following " << offset;
        ASSERT_EQ(bi.preceding(offset), expectPreceding) << what << " preceding " << offset;
        ASSERT_EQ(bi.isBoundary(offset), expectBoundary) << what << " isBoundary " << offset;
        // After following(), next() goes on from the boundary found (through
        // a dictionary run's cache too).
        if (expectFollowing != UBRK_DONE && offset >= 0) {
            bi.following(offset);
            auto nextOne = boundaries.upper_bound(expectFollowing);
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(bi.next(), nextOne == boundaries.end() ? UBRK_DONE : *nextOne)
                    << what << " next " << k << " after following " << offset;
                if (nextOne == boundaries.end()) {
                    break;
                }
                ++nextOne;
            }
        }
    }
}

}  // namespace zyltest

#endif
