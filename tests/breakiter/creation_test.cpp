// Break iterators by kind and locale: the bundles of the break-iterator
// tree with their valid and actual locales, iterators registered for a
// locale, the flat interface's creation and locale functions, and that
// u_cleanup returns everything creation, registration and the dictionary
// engine took.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "break_test_support.h"
#include "support/counting_heap.h"
#include "support/default_locale.h"
#include "zyl/lifecycle.h"
#include "zyl/locale_id.h"

namespace {

using zyl::BreakIterator;
using zyl::Locale;
using zyl::UnicodeString;

using zyltest::DefaultLocale;

// Offsets are in UTF-16 units and include both 0 and the end of the text, so "ab cd" by words
// gives {0, 2, 3, 5}. The iterator is left set to this text.
std::vector<int32_t> boundaries(BreakIterator &bi, const UnicodeString &text) {
    bi.setText(text);
    return zyltest::forwardBoundaries(bi);
}

TEST(BreakIteratorCreation, LocalesOfTheRules) {
    // Set so that the nullptr row below does not depend on the locale of the machine running the
    // test.
    DefaultLocale defaultLocale("en_US");  // no bundle of its own in the tree
    struct Case {
        UBreakIteratorType kind;
        // valid is the nearest bundle that exists for the locale, actual the bundle the rules came
        // from. They part when a bundle exists but lacks this kind: words for ja_JP find the
        // bundle ja, which has no word rules, and take them from root.
        const char *locale, *valid, *actual;
        const char *why;
    } const cases[] = {
        {UBRK_LINE, "ja_JP", "ja", "ja", "ja's own line rules"},
        {UBRK_WORD, "ja_JP", "ja", "root", "ja has no word rules: root's, found through ja"},
        {UBRK_WORD, "xx_YY", "root", "root", "no bundle: root, without a warning"},
        {UBRK_SENTENCE, "", "root", "root", "root itself"},
        {UBRK_CHARACTER, nullptr, "root", "root", "the default locale (en_US) has no bundle"},
        {UBRK_TITLE, "de@collation=phonebook", "root", "root", "keywords do not matter"},
    };
    for (const Case &c : cases) {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator *bi = ubrk_open(c.kind, c.locale, nullptr, 0, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << c.why << ": " << u_errorName(status);
        // The rows that end at ja may carry a fallback warning, which U_SUCCESS lets through, so
        // the exact status is checked for the root rows only.
        if (strcmp(c.valid, "root") == 0) {
            // Root for want of anything better is no fallback to report.
            EXPECT_EQ(U_ZERO_ERROR, status) << c.why << ": " << u_errorName(status);
        }
        // Clears a warning left by ubrk_open. The requested-locale query comes last because it
        // leaves a failure in status, which would spoil the calls after it.
        status = U_ZERO_ERROR;
        EXPECT_STREQ(c.valid, ubrk_getLocaleByType(bi, ULOC_VALID_LOCALE, &status)) << c.why;
        EXPECT_STREQ(c.actual, ubrk_getLocaleByType(bi, ULOC_ACTUAL_LOCALE, &status)) << c.why;
        EXPECT_EQ(nullptr, ubrk_getLocaleByType(bi, ULOC_REQUESTED_LOCALE, &status));
        EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status) << "requested locales are not kept";
        ubrk_close(bi);
    }
    UErrorCode status = U_ZERO_ERROR;
    // 5 is one past UBRK_TITLE, the last kind. Status is reset before the second bad call, so that
    // its error must come from that call and not from this one.
    EXPECT_EQ(nullptr, ubrk_open((UBreakIteratorType)5, "", nullptr, 0, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
    status = U_ZERO_ERROR;
    EXPECT_EQ(nullptr, ubrk_getLocaleByType(nullptr, ULOC_VALID_LOCALE, &status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

// The three kana are one UTF-16 unit each. The ja rules allow a break at 1, before the small YA,
// while root's keep it with the JA and first break at 2.
TEST(BreakIteratorCreation, JapaneseLinesBreakBeforeSmallKana) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<BreakIterator> ja(BreakIterator::createLineInstance(Locale("ja"), status));
    std::unique_ptr<BreakIterator> root(BreakIterator::createLineInstance(Locale(""), status));
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    UnicodeString jazz = zyltest::fromUTF8("ジャズ");  // JA, small YA, ZU
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3}), boundaries(*ja, jazz));
    EXPECT_EQ((std::vector<int32_t>{0, 2, 3}), boundaries(*root, jazz));
    EXPECT_EQ(ja->getLocale(ULOC_ACTUAL_LOCALE, status), Locale("ja"));
}

TEST(BreakIteratorCreation, RegisteredIteratorsComeFirstUntilUnregistered) {
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString text(u"ab cd");
    // Taken before anything is registered, as the baseline that the built-in rules must give again
    // after unregistering.
    std::unique_ptr<BreakIterator> before(
        BreakIterator::createWordInstance(Locale("de_CH"), status));
    EXPECT_EQ((std::vector<int32_t>{0, 2, 3, 5}), boundaries(*before, text));
    // A character iterator registered as German words.
    BreakIterator *chars = BreakIterator::createCharacterInstance(Locale(""), status);
    // The service takes over chars here, so no unique_ptr holds it. The pointer serves only for
    // the comparison below, made while the registration still stands.
    URegistryKey key = BreakIterator::registerInstance(chars, Locale("de"), UBRK_WORD, status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    std::unique_ptr<BreakIterator> registered(
        BreakIterator::createWordInstance(Locale("de_CH"), status));
    ASSERT_NE(nullptr, registered);
    EXPECT_NE(chars, registered.get()) << "a clone, not the registered object";
    // A break at every character shows that a request for de_CH found the iterator registered for
    // its parent de.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 5}), boundaries(*registered, text));
    // Both locales are the one given at registration, neither the de_CH asked for nor the root
    // that chars was created with.
    EXPECT_STREQ("de", registered->getLocaleID(ULOC_VALID_LOCALE, status));
    EXPECT_STREQ("de", registered->getLocaleID(ULOC_ACTUAL_LOCALE, status));
    // Other kinds and other locales are not affected.
    std::unique_ptr<BreakIterator> line(BreakIterator::createLineInstance(Locale("de"), status));
    EXPECT_EQ((std::vector<int32_t>{0, 3, 5}), boundaries(*line, text));
    std::unique_ptr<BreakIterator> french(BreakIterator::createWordInstance(Locale("fr"), status));
    EXPECT_EQ((std::vector<int32_t>{0, 2, 3, 5}), boundaries(*french, text));
    // The registered locale is listed.
    std::unique_ptr<zyl::StringEnumeration> locales(BreakIterator::getAvailableLocales());
    ASSERT_NE(nullptr, locales);
    std::set<std::string> listed;
    for (const char *id; (id = locales->next(nullptr, status)) != nullptr;) {
        listed.insert(id);
    }
    EXPECT_TRUE(listed.count("de") == 1 && listed.count("ja") == 1) << listed.size();

    // The key is used up by this call. Unregistering with it again below returns false and sets an
    // error, so the check that everything so far succeeded stands before that second call.
    EXPECT_TRUE(BreakIterator::unregister(key, status));
    std::unique_ptr<BreakIterator> after(
        BreakIterator::createWordInstance(Locale("de_CH"), status));
    EXPECT_EQ((std::vector<int32_t>{0, 2, 3, 5}), boundaries(*after, text)) << "built-in again";
    EXPECT_STREQ("root", after->getLocaleID(ULOC_ACTUAL_LOCALE, status));
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    EXPECT_FALSE(BreakIterator::unregister(key, status));
    EXPECT_EQ(U_ILLEGAL_ARGUMENT_ERROR, status);
}

TEST(BreakIteratorCreation, AvailableLocalesAndDisplayNames) {
    EXPECT_GT(ubrk_countAvailable(), 100);
    EXPECT_EQ(ubrk_countAvailable(), uloc_countAvailable());
    EXPECT_STREQ(uloc_getAvailable(0), ubrk_getAvailable(0));
    int32_t count = 0;
    // The array belongs to the library and is not deleted here.
    const Locale *locales = BreakIterator::getAvailableLocales(count);
    EXPECT_EQ(uloc_countAvailable(), count);
    EXPECT_NE(nullptr, locales);
    UnicodeString name;
    EXPECT_EQ(UnicodeString(u"German"),
              BreakIterator::getDisplayName(Locale("de"), Locale("en"), name));
}

// From a clean start, threads create iterators by locale and break Thai text
// (the service, the break data cache and the dictionary engine made on first
// use by whichever thread comes first) while another registers and
// unregisters; every thread sees the same boundaries.
TEST(BreakIteratorCreation, ManyThreadsCreateAndRegisterAtOnce) {
    // Drops whatever earlier tests had loaded, so that the first use happens inside the threads.
    // No other thread may be using the library during this call.
    u_cleanup();
    UnicodeString thai = zyltest::fromUTF8("แมวกินปลา abc ภาษาไทย");
    const std::vector<int32_t> expected = {0, 3, 6, 9, 10, 13, 14, 18, 21};
    std::vector<std::thread> threads;
    // One slot per thread, 0 to 3 for the creating threads and 4 for the registering one. Each
    // thread writes its own element and the vector never grows, so no lock is needed; the slots
    // are read after the joins.
    std::vector<int> failures(5, 0);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it. The rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 30; ++i) {
                UErrorCode status = U_ZERO_ERROR;
                const char *locales[] = {"th", "ja_JP", "", "de"};
                // The index t + i starts each thread on a different locale and takes it round all
                // four. None of them is fr, which the other thread registers, so expected holds
                // whatever the timing.
                std::unique_ptr<BreakIterator> bi(
                    BreakIterator::createWordInstance(Locale(locales[(t + i) % 4]), status));
                if (U_FAILURE(status) || bi == nullptr || boundaries(*bi, thai) != expected) {
                    ++failures[t];
                }
            }
        });
    }
    threads.emplace_back([&] {
        for (int i = 0; i < 30; ++i) {
            UErrorCode status = U_ZERO_ERROR;
            URegistryKey key = BreakIterator::registerInstance(
                BreakIterator::createCharacterInstance(Locale(""), status), Locale("fr"), UBRK_WORD,
                status);
            if (!BreakIterator::unregister(key, status) || U_FAILURE(status)) {
                ++failures[4];
            }
        }
    });
    for (std::thread &t : threads) {
        t.join();
    }
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0}), failures);
}

TEST(BreakIteratorCreation, CleanupReturnsEveryBlock) {
    // Blocks taken before the counting heap is installed would fall outside its count, so they are
    // given back first.
    u_cleanup();
    zyltest::CountingHeap heap;
    UErrorCode status = U_ZERO_ERROR;
    heap.install(&status);
    ASSERT_EQ(U_ZERO_ERROR, status);
    {
        // The enclosing braces end the life of the iterators, the string and the enumeration
        // before u_cleanup; otherwise their blocks would still be live when the heap is checked.
        std::unique_ptr<BreakIterator> word(
            BreakIterator::createWordInstance(Locale("ja"), status));
        UnicodeString thai = zyltest::fromUTF8("แมวกินปลา ສະບາຍດີ");
        // Three Thai words, the space and the Lao run, which stays whole, make five pieces. The
        // count of boundaries is one higher because it includes 0.
        EXPECT_EQ(5u, boundaries(*word, thai).size() - 1) << "the dictionary engine ran";
        URegistryKey key =
            BreakIterator::registerInstance(word->clone(), Locale("fr"), UBRK_WORD, status);
        std::unique_ptr<BreakIterator> registered(
            BreakIterator::createWordInstance(Locale("fr_BE"), status));
        BreakIterator::unregister(key, status);
        // The key is dropped on purpose: this registration is still in place at u_cleanup, which
        // has to free it together with its iterator.
        BreakIterator::registerInstance(word->clone(), Locale("it"), UBRK_LINE, status);
        std::unique_ptr<zyl::StringEnumeration> locales(BreakIterator::getAvailableLocales());
        EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    }
    u_cleanup();
    // Guards the next check, which would also pass if no allocation had ever reached the counting
    // heap.
    EXPECT_GT(heap.allocations, 0);
    EXPECT_TRUE(heap.live.empty()) << heap.live.size() << " blocks leaked";
    EXPECT_EQ(0, heap.strangers);
}

}  // namespace
