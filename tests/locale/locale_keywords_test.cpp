// Keywords of locale IDs: reading one value, editing the list in place
// (against a model of the list as a sorted map), and enumerating the names.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "zyl/locale_id.h"

namespace {

// Reads one keyword through a 100-byte buffer and checks the status against expected. A failure
// returns "!", because an empty string already means success without such a keyword; the rows
// below rely on telling the two apart.
std::string value(const char *id, const char *name, UErrorCode expected = U_ZERO_ERROR) {
    char buffer[100];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = uloc_getKeywordValue(id, name, buffer, sizeof(buffer), &status);
    EXPECT_EQ(expected, status) << id << " " << name;
    // Built from the returned length, so a wrong length shows up as a wrong string. After a
    // failure the buffer is not read at all.
    return U_SUCCESS(status) ? std::string(buffer, length) : "!";
}

TEST(LocaleKeywords, GetValue) {
    // The name matches without regard to case.
    EXPECT_EQ("phonebook", value("de@collation=phonebook", "COLLATION"));
    EXPECT_EQ("", value("de@collation=phonebook", "currency"));
    EXPECT_EQ("DEM", value("de@ collation = phonebook ; Currency =  DEM ", "currency"))
        << "spaces around names and values";
    EXPECT_EQ("Phone Book", value("de@coll ation=Phone Book", "collation"))
        << "spaces inside a name do not count, inside a value they do";
    EXPECT_EQ("1", value("de@a=1;a=2", "a")) << "the first occurrence";
    EXPECT_EQ("", value("de_DE@euro", "euro")) << "a POSIX variant has no keywords";
    EXPECT_EQ("", value("de", "a"));
    EXPECT_EQ("2", value("de@a=1;b=2;x", "b")) << "read up to the malformed item";
    // This name has 25 characters, one more than a name may have. It is refused both as the name
    // asked for and, in the next row, as a name standing in the list, even when another keyword is
    // wanted.
    EXPECT_EQ("!", value("de@a=1", "abcdefghijklmnopqrstuvwxy", U_INTERNAL_PROGRAM_ERROR));
    EXPECT_EQ("!", value("de@abcdefghijklmnopqrstuvwxy=1", "a", U_INTERNAL_PROGRAM_ERROR));
    // An empty name is an error of the caller, unlike a name that is merely absent.
    EXPECT_EQ("!", value("de@a=1", "", U_ILLEGAL_ARGUMENT_ERROR));

    char small[3];
    UErrorCode status = U_ZERO_ERROR;
    // The returned length is that of the whole value, 9 for "phonebook", even though only 3 bytes
    // are offered, so a caller can size its buffer from it.
    EXPECT_EQ(9, uloc_getKeywordValue("de@collation=phonebook", "collation", small, 3, &status));
    EXPECT_EQ(U_BUFFER_OVERFLOW_ERROR, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(0, uloc_getKeywordValue(nullptr, "collation", small, 3, &status));
}

// setKeywordValue on a copy of id in a buffer of the given capacity.
struct Edit {
    // The buffer's text up to its first NUL after the call, changed or not.
    std::string result;
    // What the call returned: the new length, the length needed on overflow, or 0 for the other
    // errors.
    int32_t length;
    UErrorCode status;
};
// Runs one edit in place. The vector has 8 bytes more than the capacity passed on, so an ID may be
// longer than the capacity it claims, as in the rows with capacity 1 and 5. The ID and its NUL
// must still fit in capacity + 8.
Edit edit(const std::string &id, const char *name, const char *newValue, int32_t capacity) {
    // Filled with '#' rather than zeros, so the buffer itself does not supply a NUL that the edit
    // should have written.
    std::vector<char> buffer(capacity + 8, '#');
    memcpy(buffer.data(), id.c_str(), id.size() + 1);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = uloc_setKeywordValue(name, newValue, buffer.data(), capacity, &status);
    return {std::string(buffer.data()), length, status};
}

TEST(LocaleKeywords, SetValue) {
    // A null or empty value removes the keyword. A new item goes before the first name that sorts
    // after it: "b" lands between a=1 and c=3. In the unsorted "b=1;a=2" no name sorts after "c",
    // so it goes to the end and the others keep their order.
    const struct {
        const char *id, *name, *value, *result;
        const char *why;
    } kCases[] = {
        {"de@a=1;c=3;d=4", "b", "2", "de@a=1;b=2;c=3;d=4", "inserted in name order"},
        {"de", "b", "2", "de@b=2", "the first keyword"},
        {"de@", "b", "2", "de@b=2", "over a bare '@'"},
        {"de.utf8", "b", "2", "de.utf8@b=2", "after a charset"},
        {"de@a=1", "a", nullptr, "de", "removing the only keyword"},
        {"de@a=1;b=2", "b", "", "de@a=1", "removing the last keyword"},
        {"de@a=1;b=2", "A", nullptr, "de@b=2", "removing the first keyword"},
        {"de@a=1;b=2;c=3", "b", nullptr, "de@a=1;c=3", "removing one in the middle"},
        {"de@a=1;b=2", "x", nullptr, "de@a=1;b=2", "removing a missing keyword"},
        {"de", "x", nullptr, "de", "removing from an ID without keywords"},
        {"de@a=1;b=2", "a", "9", "de@a=9;b=2", "a value of the same length"},
        {"de@a=111;b=2", "a", "9", "de@a=9;b=2", "a shorter value"},
        {"de@a=1;b=2", "a", "999", "de@a=999;b=2", "a longer value"},
        {"de@a = 1 ;b=2", "A", "x", "de@a =x;b=2", "the spaces around the old value go with it"},
        {"de@z=1", "b", "2", "de@b=2;z=1", "before the first"},
        {"de@a=1;", "b", "2", "de@a=1;b=2", "after a trailing ';'"},
        {"de@b=1;a=2", "c", "3", "de@b=1;a=2;c=3", "an unsorted list stays as it is"},
    };
    for (const auto &c : kCases) {
        // Capacity 40 is well above the longest result, 18 characters, so no row here can
        // overflow.
        Edit e = edit(c.id, c.name, c.value, 40);
        EXPECT_EQ(U_ZERO_ERROR, e.status) << c.why << ": " << u_errorName(e.status);
        EXPECT_EQ(c.result, e.result) << c.why;
        EXPECT_EQ((int32_t)e.result.size(), e.length) << c.why;
    }
}

TEST(LocaleKeywords, SetValueErrorsChangeNothing) {
    // "de@a=1;b=2" has 10 characters and needs 11 bytes with its NUL: capacity 10 overflows and
    // returns 10, capacity 11 succeeds. Only overflow reports a length; the other failures return
    // 0.
    const struct {
        const char *id, *name, *value;
        int32_t capacity;
        UErrorCode status;
        int32_t length;
        const char *why;
    } kCases[] = {
        {"de@a=1", "b", "2", 10, U_BUFFER_OVERFLOW_ERROR, 10, "needs its NUL too"},
        {"de@a=1", "b", "2", 11, U_ZERO_ERROR, 10, "just fits"},
        {"de", "b", "2", 6, U_BUFFER_OVERFLOW_ERROR, 6, "the first keyword"},
        {"de@a=1", "a", "12345", 10, U_BUFFER_OVERFLOW_ERROR, 10, "a longer value"},
        {"de@c=1", "b", "2", 10, U_BUFFER_OVERFLOW_ERROR, 10, "an insertion"},
        {"de", "b", "2", 1, U_ILLEGAL_ARGUMENT_ERROR, 0, "capacity 1"},
        {"de_DE", "b", "2", 5, U_ILLEGAL_ARGUMENT_ERROR, 0, "no NUL inside the capacity"},
        {"de", "b", "x;c=3", 40, U_ILLEGAL_ARGUMENT_ERROR, 0, "a value that adds a keyword"},
        {"de", "b@c", "2", 40, U_ILLEGAL_ARGUMENT_ERROR, 0, "a name with '@'"},
        {"de", "", "2", 40, U_ILLEGAL_ARGUMENT_ERROR, 0, "an empty name"},
        {"de", "abcdefghijklmnopqrstuvwxy", "2", 40, U_INTERNAL_PROGRAM_ERROR, 0, "25 characters"},
        {"de_DE@euro", "b", "2", 40, U_INVALID_FORMAT_ERROR, 0, "a POSIX variant is no list"},
        {"de@a=1;b", "a", nullptr, 40, U_INVALID_FORMAT_ERROR, 0, "a malformed item"},
    };
    for (const auto &c : kCases) {
        Edit e = edit(c.id, c.name, c.value, c.capacity);
        EXPECT_EQ(c.status, e.status) << c.why << ": " << u_errorName(e.status);
        EXPECT_EQ(c.length, e.length) << c.why;
        // The row that just fits succeeds and does change the buffer, so only the failing rows are
        // compared with the original ID.
        if (U_FAILURE(c.status)) {
            EXPECT_EQ(c.id, e.result) << c.why << ": the buffer is unchanged";
        }
    }
    // Builds a list of 25 keywords, a to y, the most an ID may hold: 102 characters, so capacity
    // 200 cannot be what stops the edits below.
    std::string full = "de@";
    for (char c = 'a'; c < 'a' + 25; ++c) {
        full += std::string(c == 'a' ? "" : ";") + c + "=1";
    }
    Edit e = edit(full, "zz", "1", 200);
    EXPECT_EQ(U_INTERNAL_PROGRAM_ERROR, e.status) << "a 26th keyword";
    EXPECT_EQ(full, e.result);
    // The name is already in the list, so the count stays at 25 and the limit is not reached.
    e = edit(full, "y", "2", 200);
    EXPECT_EQ(U_ZERO_ERROR, e.status) << "replacing one of 25";

    char buffer[8] = "de";
    // With a failure already in status the call returns -1, which differs from the 0 it returns
    // for errors it finds itself.
    UErrorCode status = U_ILLEGAL_ARGUMENT_ERROR;
    EXPECT_EQ(-1, uloc_setKeywordValue("a", "1", buffer, 8, &status)) << "an incoming failure";
}

// The keyword list as a map, from a normalized ID.
std::map<std::string, std::string> keywordsOf(const std::string &id) {
    // Counts on a normalized ID: no spaces, and a '=' in each item. Without a '=' the position
    // would be npos, npos + 1 wraps to 0, and the whole item would become both name and value.
    std::map<std::string, std::string> keywords;
    size_t at = id.find('@');
    if (at == std::string::npos) {
        return keywords;
    }
    std::string list = id.substr(at + 1);
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) {
            end = list.size();
        }
        std::string item = list.substr(start, end - start);
        size_t assign = item.find('=');
        keywords[item.substr(0, assign)] = item.substr(assign + 1);
        // Steps over the ';'. For "a=1;b=2" start goes 0, 4, 8; the last item sets end to 7, the
        // size, so 8 ends the loop.
        start = end + 1;
    }
    return keywords;
}

std::string withKeywords(const std::string &base, const std::map<std::string, std::string> &kw) {
    // The map iterates in name order, which is the order of a normalized list. An empty map gives
    // the base alone, without a '@'.
    std::string id = base;
    for (const auto &entry : kw) {
        // The sizes are equal only before the first keyword, so '@' is written once and ';' after
        // that.
        id += (id.size() == base.size() ? "@" : ";") + entry.first + "=" + entry.second;
    }
    return id;
}

TEST(LocaleKeywords, EditsMatchTheModel) {
    // Random sequences of sets, replacements and removals on a normalized ID
    // keep it normalized, and equal to the map the model keeps.
    const char *names[] = {"calendar", "collation", "currency", "a", "zz", "numbers"};
    const char *values[] = {nullptr, "", "x", "gregorian", "phonebook", "EUR", "a-b"};
    // The fixed seed gives the same edits on each run, so a failure can be repeated.
    std::mt19937 random(17);
    for (int round = 0; round < 200; ++round) {
        std::map<std::string, std::string> model;
        std::string id = "sr_Latn_RS";
        // Twelve steps over six names must repeat some, so edits also meet keywords that an
        // earlier step set or removed.
        for (int step = 0; step < 12; ++step) {
            const char *name = names[random() % 6];
            const char *newValue = values[random() % 7];
            // The model follows the same rule as the edit: null and "" both remove, and removing
            // an absent name is no error.
            if (newValue == nullptr || *newValue == 0) {
                model.erase(name);
            } else {
                model[name] = newValue;
            }
            std::string expected = withKeywords("sr_Latn_RS", model);
            Edit e = edit(id, name, newValue, 100);
            ASSERT_EQ(U_ZERO_ERROR, e.status);
            ASSERT_EQ(expected, e.result) << "after setting " << name;
            char normalized[100];
            UErrorCode status = U_ZERO_ERROR;
            // Normalizing the edited ID must change nothing, which shows that names, order and
            // separators are already in normal form.
            uloc_getName(e.result.c_str(), normalized, sizeof(normalized), &status);
            ASSERT_EQ(expected, normalized);
            ASSERT_EQ(model, keywordsOf(e.result));
            // The next step edits this result, so edits pile up over a round. That is why the
            // checks are ASSERTs: after a mismatch the later steps would mean nothing.
            id = e.result;
        }
    }
}

// Drains the enumeration from its current position to the end and leaves it there. The caller
// still owns it, and must reset it to read it again.
std::vector<std::string> names(UEnumeration *en) {
    std::vector<std::string> out;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length;
    while (const char *name = uenum_next(en, &length, &status)) {
        EXPECT_EQ(strlen(name), (size_t)length);
        out.push_back(name);
    }
    return out;
}

TEST(LocaleKeywords, Enumerations) {
    UErrorCode status = U_ZERO_ERROR;
    // The names come out in lower case and sorted, so "Currency", first in the ID, is second here.
    UEnumeration *en = uloc_openKeywords("de_DE@Currency=DEM; collation=phonebook", &status);
    ASSERT_NE(nullptr, en);
    EXPECT_EQ(2, uenum_count(en, &status));
    EXPECT_EQ((std::vector<std::string>{"collation", "currency"}), names(en));
    // names() left the enumeration at its end; without the reset uenum_unext would have no first
    // name to give.
    uenum_reset(en, &status);
    int32_t length;
    const UChar *first = uenum_unext(en, &length, &status);
    EXPECT_EQ(u"collation", std::u16string(first, length));
    uenum_close(en);

    // No keywords gives null without an error, so null alone does not mean failure. The malformed
    // item further down gives null and an error.
    EXPECT_EQ(nullptr, uloc_openKeywords("de_DE", &status));
    EXPECT_EQ(nullptr, uloc_openKeywords("de_DE@euro", &status)) << "a POSIX variant";
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(nullptr, uloc_openKeywords("de@a;b=1", &status));
    EXPECT_EQ(U_INVALID_FORMAT_ERROR, status);

    // The largest list there can be: 25 names of 24 characters.
    std::string id = "de@";
    std::vector<std::string> expected;
    for (char c = 'a'; c < 'a' + 25; ++c) {
        expected.push_back(std::string(24, c));
        id += (c == 'a' ? "" : ";") + expected.back() + "=1";
    }
    // The malformed ID above left a failure in status, which has to be cleared before the next
    // open.
    status = U_ZERO_ERROR;
    en = uloc_openKeywords(id.c_str(), &status);
    ASSERT_NE(nullptr, en) << u_errorName(status);
    EXPECT_EQ(expected, names(en));
    uenum_close(en);

    // Names separated by NULs, ended by an empty name. sizeof also counts the literal's own NUL,
    // so the call gets 6 bytes.
    const char list[] = "b\0a\0\0";
    en = uloc_openKeywordList(list, sizeof(list), &status);
    EXPECT_EQ((std::vector<std::string>{"b", "a"}), names(en)) << "the list's own order";
    uenum_close(en);
    // The size of 1 covers only the 'x'; the name ends where the list's size ends.
    en = uloc_openKeywordList("x", 1, &status);
    EXPECT_EQ((std::vector<std::string>{"x"}), names(en)) << "an unterminated list ends";
    uenum_close(en);
}

}  // namespace
