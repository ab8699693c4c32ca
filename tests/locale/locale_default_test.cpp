// The default locale: from the POSIX locale environment, set by name, the
// names it hands out staying valid, and its memory returned by u_cleanup.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/counting_heap.h"
#include "zyl/lifecycle.h"
#include "zyl/locale.h"
#include "zyl/locale_id.h"
#include "zyl/locale_utility.h"

namespace {

// Sets the three variables (null: unset) and takes the platform default.
std::string defaultFrom(const char *lcAll, const char *lcMessages, const char *lang) {
    // The two arrays run in parallel: values[i] is what names[i] gets. Every call settles all
    // three variables, so a row of the table never sees a value left by the row before it. The
    // environment stays as the last call set it when the test ends.
    const char *names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    const char *values[] = {lcAll, lcMessages, lang};
    for (int i = 0; i < 3; ++i) {
        // A null has to remove the variable. Setting it to "" would be a different input, which
        // the second row of the table tests by itself.
        if (values[i] == nullptr) {
            unsetenv(names[i]);
        } else {
            setenv(names[i], values[i], 1);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    // A null ID makes the library read the environment again. With a plain uloc_getDefault, a
    // default chosen by an earlier call or test could answer instead of the variables just set.
    uloc_setDefault(nullptr, &status);
    EXPECT_EQ(U_ZERO_ERROR, status);
    return uloc_getDefault();
}

// The first variable that is set and not empty decides, in the order LC_ALL, LC_MESSAGES, LANG.
// The value is then canonicalized: "de_DE.UTF-8@euro" loses its charset and its "@euro" becomes
// the keyword currency=EUR. Values that give no usable locale end as en_US_POSIX.
TEST(DefaultLocale, FromTheEnvironment) {
    const struct {
        const char *lcAll, *lcMessages, *lang, *expected;
    } kCases[] = {
        {"de_DE.UTF-8@euro", "fr_FR", "it_IT", "de_DE@currency=EUR"},
        {"", "fr_FR.ISO-8859-1", "it_IT", "fr_FR"},  // an empty variable counts as unset
        {nullptr, nullptr, "pt_BR.utf8", "pt_BR"},
        {nullptr, nullptr, "sr_RS@latin", "sr_RS_LATIN"},
        {nullptr, nullptr, "C", "en_US_POSIX"},
        {nullptr, nullptr, "C.UTF-8", "en_US_POSIX"},
        {"POSIX", nullptr, "de_DE", "en_US_POSIX"},
        {nullptr, nullptr, nullptr, "en_US_POSIX"},
        {nullptr, nullptr, "i-default", "en_US_POSIX"},         // would name itself
        {nullptr, nullptr, "abcdefghijklm_DE", "en_US_POSIX"},  // no valid locale
        {nullptr, nullptr, "de@a;b=c", "en_US_POSIX"},          // no valid locale ID
        {nullptr, nullptr, "nb_NO_NY", "nn_NO"},
    };
    for (const auto &c : kCases) {
        EXPECT_EQ(c.expected, defaultFrom(c.lcAll, c.lcMessages, c.lang))
            << (c.lang ? c.lang : "(unset)");
    }
}

TEST(DefaultLocale, NamesStayValidAndObjectsAreReused) {
    UErrorCode status = U_ZERO_ERROR;
    // The ID is normalized before it is stored, so "ja-jp" here and "ja_JP" further down lead to
    // the same object.
    uloc_setDefault("ja-jp", &status);
    const char *japan = uloc_getDefault();
    EXPECT_STREQ("ja_JP", japan);
    const zyl::Locale *japanObject = &zyl::Locale::getDefault();
    // The C++ setter and the C functions share one default, so this change must show up in
    // uloc_getDefault.
    zyl::Locale::setDefault(zyl::Locale("ko", "KR"), status);
    EXPECT_STREQ("ko_KR", uloc_getDefault());
    EXPECT_STREQ("ja_JP", japan) << "an earlier default's name stays valid";
    uloc_setDefault("ja_JP", &status);
    // On two char pointers EXPECT_EQ compares addresses, not text. That is what proves reuse;
    // EXPECT_STREQ would also accept a fresh copy of the name.
    EXPECT_EQ(japan, uloc_getDefault()) << "the same object again";
    EXPECT_EQ(japanObject, &zyl::Locale::getDefault());
    EXPECT_EQ(U_ZERO_ERROR, status);

    // Bad IDs leave the default as it is.
    uloc_setDefault("de@a;b=c", &status);
    EXPECT_EQ(U_INVALID_FORMAT_ERROR, status);
    // The status is cleared between the calls because a failure left in it would make the next
    // call do nothing, and its own error would never be seen.
    status = U_ZERO_ERROR;
    uloc_setDefault("abcdefghijklm", &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    uloc_setDefault(std::string(600, 'a').c_str(), &status);
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    EXPECT_STREQ("ja_JP", uloc_getDefault());
    status = U_ILLEGAL_ARGUMENT_ERROR;
    uloc_setDefault("fr", &status);
    EXPECT_STREQ("ja_JP", uloc_getDefault()) << "an incoming failure sets nothing";
}

TEST(DefaultLocale, FirstUseFromManyThreads) {
    // Every thread sees the one default, the one common locale and the one
    // installed list, however their first uses race.
    u_cleanup();
    // The variable is set before the threads start, since the first use of the default reads the
    // environment and setenv must not run beside such a read. LC_ALL also outranks a LANG left
    // over from the first test.
    setenv("LC_ALL", "de_AT.UTF-8", 1);
    constexpr int kThreads = 8;
    const char *defaults[kThreads];
    const zyl::Locale *english[kThreads];
    const zyl::Locale *available[kThreads];
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // only its own element of the three arrays, so they need no lock, and the joins below make
        // the results visible here.
        threads.emplace_back([&, i] {
            defaults[i] = uloc_getDefault();
            english[i] = &zyl::Locale::getEnglish();
            int32_t count;
            available[i] = zyl::Locale::getAvailableLocales(count);
        });
    }
    for (std::thread &t : threads) {
        t.join();
    }
    for (int i = 0; i < kThreads; ++i) {
        // These are address comparisons: equal text in two separate objects would mean that two
        // threads had each built one.
        EXPECT_EQ(defaults[0], defaults[i]);
        EXPECT_EQ(english[0], english[i]);
        EXPECT_EQ(available[0], available[i]);
    }
    EXPECT_STREQ("de_AT", defaults[0]);
    unsetenv("LC_ALL");
}

TEST(DefaultLocale, CleanupFreesEveryDefault) {
    // Defaults made by earlier tests were allocated before the counting heap exists, so they are
    // released first and cannot reach it as foreign blocks.
    u_cleanup();
    zyltest::CountingHeap heap;
    UErrorCode status = U_ZERO_ERROR;
    heap.install(&status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    // Long names live on the heap.
    std::string longID = "de_DE@" + std::string(24, 'k') + "=" + std::string(60, 'v');
    const char *longIDs[] = {longID.c_str()};
    // The list holds short names, a long one of 91 characters, "de_DE" a second time to reach the
    // reuse of an object, and null to take the default from the environment.
    for (const char *id :
         std::initializer_list<const char *>{"de_DE", "fr", longID.c_str(), "de_DE", nullptr}) {
        uloc_setDefault(id, &status);
        ASSERT_EQ(U_ZERO_ERROR, status);
    }
    EXPECT_STREQ("en", zyl::Locale::getEnglish().getName());
    zyl::Locale copy = zyl::Locale::createFromName(longID.c_str());
    EXPECT_STREQ(longID.c_str(), copy.getName());
    // This object outlives the u_cleanup below, and the heap must be empty by then. Assigning a
    // short name makes it give up its long one now.
    copy = zyl::Locale::getFrench();
    // Everything else that keeps process-wide locale state or reads locale data.
    int32_t count = 0;
    EXPECT_NE(nullptr, zyl::Locale::getAvailableLocales(count));
    EXPECT_GT(uloc_countAvailable(), 0);
    EXPECT_NE(nullptr, zyl::LocaleUtility::getAvailableLocaleNames(zyl::UnicodeString()));
    {
        zyl::UnicodeString name;  // its buffer is gone before the cleanup
        zyl::Locale("de", "DE").getDisplayName(zyl::Locale::getEnglish(), name);
        EXPECT_TRUE(name == zyl::UnicodeString(u"German (Germany)"));
    }
    char tag[64];
    uloc_addLikelySubtags("zh_TW", tag, sizeof(tag), &status);
    EXPECT_EQ(U_ZERO_ERROR, status);
    EXPECT_EQ(ULOC_LAYOUT_RTL, uloc_getCharacterOrientation("ar", &status));
    // The enumeration takes its own memory, so it must be closed before the live blocks are
    // counted.
    UEnumeration *available = uenum_openCharStringsEnumeration(&longIDs[0], 1, &status);
    UAcceptResult how;
    uloc_acceptLanguageFromHTTP(tag, sizeof(tag), &how, "x, y, z, en;q=0.5", available, &status);
    uenum_close(available);
    u_cleanup();
    EXPECT_TRUE(heap.live.empty()) << heap.live.size() << " blocks left";
    EXPECT_EQ(0, heap.strangers);
}

}  // namespace
