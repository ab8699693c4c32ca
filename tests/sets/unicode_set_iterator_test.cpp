// UnicodeSetIterator over code points, ranges and strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zyl/unicode_set_iterator.h"

using zyl_4_1::UnicodeSet;
using zyl_4_1::UnicodeSetIterator;
using zyl_4_1::UnicodeString;

namespace {

// Copies exactly length() units from the buffer, so the text needs no terminator and gtest can
// compare it by content.
std::u16string str(const UnicodeString &s) {
    return std::u16string(s.getBuffer(), s.getBuffer() + s.length());
}

TEST(UnicodeSetIterator, NextAndNextRange) {
    UnicodeSet set(0x61, 0x62);
    set.add(0x10000);
    set.add(UnicodeString(u"cd", 2));
    UnicodeSetIterator it(set);
    std::vector<std::u16string> items;
    while (it.next()) {
        if (!it.isString()) {
            EXPECT_EQ(it.getCodepoint(), it.getCodepointEnd());
        }
        // The prefix keeps a string member apart from a code point with the same text. The
        // expected list puts strings after the code points.
        items.push_back((it.isString() ? u"s:" : u"c:") + str(it.getString()));
    }
    EXPECT_EQ((std::vector<std::u16string>{u"c:a", u"c:b", u"c:\U00010000", u"s:cd"}), items);
    EXPECT_FALSE(it.next());

    // The walk above used the iterator up, so reset() starts again on the same set. By ranges it
    // yields a-b, then U+10000, then the string cd.
    it.reset();
    ASSERT_TRUE(it.nextRange());
    EXPECT_EQ(0x61, it.getCodepoint());
    EXPECT_EQ(0x62, it.getCodepointEnd());
    EXPECT_EQ(u"a", str(it.getString())) << "a range's string is its first code point";
    ASSERT_TRUE(it.nextRange());
    EXPECT_EQ(0x10000, it.getCodepoint());
    ASSERT_TRUE(it.nextRange());
    EXPECT_TRUE(it.isString());
    EXPECT_EQ(u"cd", str(it.getString()));
    EXPECT_FALSE(it.nextRange());

    UnicodeSet empty;
    // This overload points the iterator at another set.
    it.reset(empty);
    EXPECT_FALSE(it.next());
    UnicodeSetIterator none;
    EXPECT_FALSE(none.next());
    EXPECT_FALSE(none.nextRange());
    EXPECT_NE(nullptr, UnicodeSetIterator::getStaticClassID());
    EXPECT_EQ(UnicodeSetIterator::getStaticClassID(), it.getDynamicClassID());
}

}  // namespace
