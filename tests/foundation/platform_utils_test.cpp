// Platform utilities: double helpers, pointer limits, the clock, the time
// zone, the default code page and the invariant-character byte strings.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/memory.h"
#include "foundation/platform_utils.h"

// The process environment as name=value strings ending in a null pointer. runChild copies from it
// and never edits it, so a tested locale or time zone exists only in the child process.
extern char **environ;

namespace {

// Copies the object bytes with memcpy, which avoids the undefined behaviour of reading a double
// through an integer pointer. Comparing bits is the way to pin down a NaN, since a NaN is unequal
// even to itself.
uint64_t bitsOf(double x) {
    uint64_t bits;
    memcpy(&bits, &x, sizeof(bits));
    return bits;
}

const double kNaN = std::nan("");
const double kInf = HUGE_VAL;

// ---- Floating point ----

TEST(FloatingPoint, TruncAndRound) {
    // The round column follows floor(x + 0.5): -2.5 becomes floor(-2.0) = -2, while -2.7 becomes
    // floor(-2.2) = -3. The comparison is by value, and -0.0 equals 0.0, so the -0.4 row fixes the
    // value but not the sign of the zero.
    struct Case {
        double x, trunc, round;
        const char *why;
    } cases[] = {
        {2.7, 2.0, 3.0, "positive fraction drops towards zero"},
        {-2.7, -2.0, -3.0, "negative fraction drops towards zero"},
        {2.5, 2.0, 3.0, "a half rounds up"},
        {-2.5, -2.0, -2.0, "a negative half rounds up too"},
        {-0.4, -0.0, -0.0, "small negative"},
        {1e300, 1e300, 1e300, "huge values are whole"},
        {-kInf, -kInf, -kInf, "infinity unchanged"},
        {kInf, kInf, kInf, "infinity unchanged"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.trunc, uprv_trunc(c.x)) << c.why;
        EXPECT_EQ(c.round, uprv_round(c.x)) << c.why;
    }
    // NaN stays out of the table because EXPECT_EQ on two NaNs fails even when the result is
    // right; it has to be classified instead.
    EXPECT_TRUE(uprv_isNaN(uprv_trunc(kNaN)));
    EXPECT_TRUE(uprv_isNaN(uprv_round(kNaN)));
}

TEST(FloatingPoint, MaxMinPropagateNaNAndPreferTheRightOperandOnTies) {
    // The NaN is tried on both sides because a plain x < y test is false for either operand, so a
    // version without explicit checks would let one order through. This also differs from the C
    // library's fmax, which returns the number.
    EXPECT_TRUE(uprv_isNaN(uprv_fmax(1.0, kNaN)));
    EXPECT_TRUE(uprv_isNaN(uprv_fmax(kNaN, 1.0)));
    EXPECT_TRUE(uprv_isNaN(uprv_fmin(kNaN, 1.0)));
    EXPECT_TRUE(uprv_isNaN(uprv_fmin(1.0, kNaN)));
    EXPECT_EQ(3.0, uprv_fmax(3.0, -1.0));
    EXPECT_EQ(-1.0, uprv_fmin(3.0, -1.0));
    // +0 and -0 compare equal: fmax gives y, fmin gives x.
    EXPECT_TRUE(std::signbit(uprv_fmax(0.0, -0.0)));
    // Only signbit can tell which operand came back, because the two zeros are equal under ==.
    // Each function is called in both orders so that a fixed answer of +0 or -0 could not pass.
    EXPECT_FALSE(std::signbit(uprv_fmax(-0.0, 0.0)));
    EXPECT_FALSE(std::signbit(uprv_fmin(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(uprv_fmin(-0.0, 0.0)));
}

TEST(FloatingPoint, ClassifiesFromTheBits) {
    // The finite rows sit at the edges of the exponent field: zero and the denormal have it all
    // zero, and the largest finite value is one step below the all-ones exponent that infinities
    // and NaNs share.
    struct Case {
        double x;
        bool nan, infinite, positiveInfinity, negativeInfinity;
        const char *why;
    } cases[] = {
        {kNaN, true, false, false, false, "quiet NaN"},
        {-kNaN, true, false, false, false, "NaN with the sign bit"},
        {kInf, false, true, true, false, "positive infinity"},
        {-kInf, false, true, false, true, "negative infinity"},
        {0.0, false, false, false, false, "zero"},
        {1.7976931348623157e308, false, false, false, false, "largest finite"},
        {4.9e-324, false, false, false, false, "denormal"},
    };
    for (const Case &c : cases) {
        // The cast to bool makes any nonzero answer count as true, so the test does not depend on
        // the integer a predicate returns.
        EXPECT_EQ(c.nan, (bool)uprv_isNaN(c.x)) << c.why;
        EXPECT_EQ(c.infinite, (bool)uprv_isInfinite(c.x)) << c.why;
        EXPECT_EQ(c.positiveInfinity, (bool)uprv_isPositiveInfinity(c.x)) << c.why;
        EXPECT_EQ(c.negativeInfinity, (bool)uprv_isNegativeInfinity(c.x)) << c.why;
    }
    // Both values have all eleven exponent bits set. The NaN also has the top mantissa bit, which
    // makes it quiet, and a clear sign bit; infinity has an empty mantissa.
    EXPECT_EQ(0x7FF8000000000000ull, bitsOf(uprv_getNaN()));
    EXPECT_EQ(0x7FF0000000000000ull, bitsOf(uprv_getInfinity()));
}

TEST(FloatingPoint, RuntimeWrappersAndConstants) {
    // The literal is 2^54 - 1, which needs 54 significant bits where a double has 53, so it rounds
    // to 2^54. The comparison is between doubles after that rounding.
    EXPECT_EQ(18014398509481983.0, uprv_maxMantissa());
    EXPECT_EQ(1000.0, uprv_pow10(3));
    // 0.01 has no exact binary form and the power may be computed along another path, so this
    // allows a few units in the last place, where 10^3 above must be exact.
    EXPECT_DOUBLE_EQ(0.01, uprv_pow10(-2));
    EXPECT_EQ(8.0, uprv_pow(2.0, 3.0));
    EXPECT_EQ(-3.0, uprv_floor(-2.5));
    EXPECT_EQ(-2.0, uprv_ceil(-2.5));
    EXPECT_EQ(2.5, uprv_fabs(-2.5));
    EXPECT_EQ(1.0, uprv_fmod(7.0, 3.0));
    EXPECT_DOUBLE_EQ(1.0, uprv_log(std::exp(1.0)));
    double whole = 0;
    // The split truncates towards zero and both parts keep the sign: -3.5 is -3.0 plus -0.5, not
    // -4.0 plus 0.5 as a floor would give.
    EXPECT_EQ(-0.5, uprv_modf(-3.5, &whole));
    EXPECT_EQ(-3.0, whole);
    EXPECT_EQ(7, uprv_max(7, -3));
    EXPECT_EQ(-3, uprv_min(7, -3));
    EXPECT_EQ(INT32_MIN, uprv_min(INT32_MIN, INT32_MAX));
}

TEST(FloatingPoint, MaximumPtrClampsAtTheTopOfTheAddressSpace) {
    // The expected limit is base + 0x7FFFFFFF, held at UINTPTR_MAX. From 0xFFFFFFFF80000000 the
    // sum is exactly UINTPTR_MAX; one byte higher it would wrap to 0, a limit below its own base.
    // These constants need 64-bit pointers.
    struct Case {
        uintptr_t base, limit;
        const char *why;
    } cases[] = {
        {0x1000, 0x1000 + 0x7FFFFFFFull, "ordinary base"},
        {0, 0x7FFFFFFF, "null base"},
        {0xFFFFFFFF80000000ull, UINTPTR_MAX, "last base that just fits"},
        {0xFFFFFFFF80000001ull, UINTPTR_MAX, "would wrap around"},
        {UINTPTR_MAX, UINTPTR_MAX, "top address"},
    };
    for (const Case &c : cases) {
        // The addresses belong to no object, so the test only compares them as integers and never
        // dereferences them.
        EXPECT_EQ(c.limit, (uintptr_t)uprv_maximumPtr(reinterpret_cast<void *>(c.base))) << c.why;
    }
}

// ---- Time ----

TEST(Clock, UTCTimeIsWholeMillisecondsOfNow) {
    // duration_cast drops the fraction of a millisecond, so this reading cannot be rounded up past
    // the one that follows.
    double before = (double)std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    double now = uprv_getUTCtime();
    EXPECT_EQ(std::floor(now), now);
    EXPECT_GE(now, before);
    // The five seconds leave room for a slow or busy machine, while still catching a result in the
    // wrong unit, such as seconds or microseconds.
    EXPECT_LT(now, before + 5000);
}

// ---- Child processes: the time zone and the code page are found once per
// process, so each environment is tried in a fresh run of this binary. ----

struct EnvSetting {
    const char *name;
    // Null and the empty string are different cases: null leaves the variable out of the child's
    // environment, while an empty string passes the name with nothing after the equals sign.
    const char *value;  // null: unset
};

// Every variable the tests set is listed here, so the copy inherited from the parent is dropped
// first. Without that the child could get two entries of one name and read the wrong one. A new
// variable used in settings belongs here too.
const char *const kControlledVariables[] = {"LC_ALL", "LC_CTYPE", "LANG", "TZ"};

// Runs the child test below in this binary with the given query, with the
// locale and TZ variables unset except as settings say; returns its answer.
std::string runChild(const char *query, const std::vector<EnvSetting> &settings) {
    // mkstemp replaces the X characters in place, so this must be a writable array. It also
    // creates the file, which keeps the names of parallel runs apart; only the name is passed on,
    // so the descriptor is closed at once.
    char outPath[] = "/tmp/zyl_platform_child_XXXXXX";
    int fd = mkstemp(outPath);
    EXPECT_GE(fd, 0);
    close(fd);

    // The whole environment is built before the fork. The child then makes only plain system calls
    // until execve, without allocating memory, which could deadlock if another thread held the
    // heap lock at the fork.
    std::vector<std::string> env;
    for (char **e = environ; *e != nullptr; ++e) {
        bool controlled = false;
        for (const char *name : kControlledVariables) {
            size_t n = strlen(name);
            // The check for the equals sign keeps LANG from also matching LANGUAGE. Index n is
            // within the string because it is read only after the first n characters matched.
            controlled |= strncmp(*e, name, n) == 0 && (*e)[n] == '=';
        }
        if (!controlled) {
            env.push_back(*e);
        }
    }
    for (const EnvSetting &s : settings) {
        if (s.value != nullptr) {
            env.push_back(std::string(s.name) + "=" + s.value);
        }
    }
    env.push_back(std::string("ZYL_CHILD_QUERY=") + query);
    env.push_back(std::string("ZYL_CHILD_OUT=") + outPath);
    std::vector<char *> envp;
    for (std::string &s : env) {
        // These pointers lead into the strings held by env, so env must not grow or change from
        // here until execve has used them.
        envp.push_back(&s[0]);
    }
    // execve finds the end of the list by this null pointer.
    envp.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        // The child prints its own test report, which would otherwise mix with the parent's. Its
        // answer travels through the file instead.
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        // Both flags are needed: the filter picks the one child test, and without the second flag
        // gtest would skip it for its DISABLED_ prefix.
        const char *argv[] = {"platform_child", "--gtest_filter=PlatformChild.DISABLED_Answer",
                              "--gtest_also_run_disabled_tests", nullptr};
        // This link names the running executable, so the child finds the binary whatever the
        // working directory or argv[0] was.
        execve("/proc/self/exe",
               const_cast<char *const *>(reinterpret_cast<const char *const *>(argv)), envp.data());
        // Reached only when execve fails. _exit skips exit handlers and stdio flushing, which
        // belong to the parent, and the nonzero status makes the check after waitpid fail.
        _exit(127);
    }
    int status = 0;
    // Waiting comes before reading, since the answer is complete only once the child has closed
    // its file. It also reaps the child.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child failed for " << query;
    std::ifstream in(outPath);
    std::stringstream answer;
    // Copying an empty file sets the stream's fail bit, but str() still returns an empty string,
    // so a child that wrote nothing yields an empty answer.
    answer << in.rdbuf();
    unlink(outPath);
    return answer.str();
}

// Not run by itself: the child side of runChild.
TEST(PlatformChild, DISABLED_Answer) {
    const char *query = getenv("ZYL_CHILD_QUERY");
    const char *outPath = getenv("ZYL_CHILD_OUT");
    // A failed assertion ends the test and gives the child a nonzero exit status, which runChild
    // reports as a failure in the parent.
    ASSERT_NE(nullptr, query);
    ASSERT_NE(nullptr, outPath);
    std::ofstream out(outPath);
    if (strcmp(query, "codepage") == 0) {
        // For char pointers ASSERT_EQ compares addresses, not text, so this checks that the second
        // call hands back the very same buffer.
        const char *first = uprv_getDefaultCodepage();
        ASSERT_EQ(first, uprv_getDefaultCodepage()) << "the same buffer every call";
        out << first;
    } else if (strcmp(query, "tz") == 0) {
        // The zone is set up before any name or offset is read, because tzname holds the values
        // for TZ only after that.
        uprv_tzset();
        // Ours, the runtime's own name, the daylight name, the offset.
        out << uprv_tzname(0) << "|" << tzname[0] << "|" << uprv_tzname(1) << "|"
            << uprv_timezone();
    }
}

TEST(DefaultCodepage, FromTheLocaleEnvironment) {
    struct Case {
        const char *lcAll, *lcCtype, *lang;
        const char *expected;
        const char *why;
    } cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", "UTF-8", "the usual"},
        {nullptr, nullptr, "en_US.utf8", "UTF-8", "loose match: case and '-' ignored"},
        {nullptr, nullptr, "de_DE.iso88591@euro", "ISO-8859-1", "codeset before the modifier"},
        {nullptr, nullptr, "de_DE.ISO-8859-15", "ISO-8859-15", "Latin-9"},
        {nullptr, nullptr, "pl_PL.ISO8859-2", "ISO-8859-2", "any ISO 8859 part"},
        {nullptr, nullptr, "ja_JP.eucJP", "EUC-JP", ""},
        {nullptr, nullptr, "ja_JP.SJIS", "Shift_JIS", ""},
        {nullptr, nullptr, "zh_CN.gb18030", "GB18030", ""},
        {nullptr, nullptr, "zh_TW.Big5", "Big5", ""},
        {nullptr, nullptr, "ko_KR.euckr", "EUC-KR", ""},
        {nullptr, nullptr, "ru_RU.KOI8-R", "KOI8-R", ""},
        {nullptr, nullptr, "en_US.CP1252", "windows-1252", ""},
        {nullptr, nullptr, "C", "US-ASCII", "the portable locale"},
        {nullptr, nullptr, "POSIX", "US-ASCII", "the portable locale"},
        {nullptr, nullptr, nullptr, "US-ASCII", "no locale at all"},
        {nullptr, nullptr, "C.UTF-8", "UTF-8", "C with a codeset"},
        {nullptr, nullptr, "en_US", "ISO-8859-1", "no codeset"},
        {nullptr, nullptr, "sr_RS@latin.x", "ISO-8859-1", "a '.' in the modifier is no codeset"},
        {nullptr, nullptr, "en_US.x-weird9", "x-weird9", "unknown codeset passed on"},
        {nullptr, nullptr, "en_US.bad$name", "US-ASCII", "not a plain name"},
        {nullptr, nullptr, "en_US.ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOP", "US-ASCII",
         "too long"},
        {"en_US.UTF-8", "ja_JP.eucJP", "C", "UTF-8", "LC_ALL first"},
        {"", "ja_JP.eucJP", "C", "EUC-JP", "empty LC_ALL skipped, then LC_CTYPE"},
        {"", "", "ko_KR.euckr", "EUC-KR", "then LANG"},
    };
    for (const Case &c : cases) {
        // Every row costs a fork and a fresh start of the binary, because a process that has once
        // looked up its code page would keep giving the first answer.
        std::string answer =
            runChild("codepage", {{"LC_ALL", c.lcAll}, {"LC_CTYPE", c.lcCtype}, {"LANG", c.lang}});
        EXPECT_EQ(c.expected, answer)
            << (c.lang ? c.lang : "(no LANG)") << " " << (c.lcAll ? c.lcAll : "") << ": " << c.why;
    }
}

TEST(DefaultCodepage, SamePointerEveryCall) {
    const char *name = uprv_getDefaultCodepage();
    ASSERT_NE(nullptr, name);
    // The locale of the machine running this is unknown, so the name is only required to be
    // non-empty; exact names are left to the child runs.
    EXPECT_NE('\0', name[0]);
    EXPECT_EQ(name, uprv_getDefaultCodepage());
}

// An empty field between bars is kept, so positions stay fixed, but an empty answer gives no parts
// at all. Callers therefore assert four parts before indexing. The last field is a number, so it
// is not lost as an empty tail.
std::vector<std::string> splitAnswer(const std::string &answer) {
    std::vector<std::string> parts;
    std::stringstream in(answer);
    std::string part;
    while (std::getline(in, part, '|')) {
        parts.push_back(part);
    }
    return parts;
}

TEST(TimeZone, OlsonIdFromTZ) {
    // The prefix is 5 bytes and the filler 96, one byte over the limit of 100. The string is a
    // named variable because the table keeps its c_str() pointer.
    std::string tooLong = "Area/" + std::string(96, 'x');  // 101 bytes
    // Digits and signs alone do not make a value a rule: Etc/GMT+5 is taken as an ID, while
    // CET-1CEST is not. Path forms lose everything through zoneinfo/, and a posix/ directory after
    // it as well.
    struct Case {
        const char *tz;
        const char *expected;  // null: the runtime's own name
        const char *why;
    } cases[] = {
        {"Europe/Berlin", "Europe/Berlin", "an area/location ID"},
        {":America/New_York", "America/New_York", "with the POSIX colon"},
        {"Etc/GMT+5", "Etc/GMT+5", "signs and digits in an ID"},
        {"/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo", "a path into zoneinfo"},
        {":/usr/share/zoneinfo/posix/Europe/Paris", "Europe/Paris", "the posix/ tree"},
        {"UTC", "UTC", "a bare name cannot be a rule"},
        {"CET-1CEST", nullptr, "a POSIX rule names no zone"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", nullptr, "a rule with transitions"},
        {"", nullptr, "empty TZ is UTC without a name"},
        {":../../etc/passwd", nullptr, "no climbing out"},
        {"/etc/passwd", nullptr, "a path outside zoneinfo"},
        {tooLong.c_str(), nullptr, "longer than 100 bytes"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> parts = splitAnswer(runChild("tz", {{"TZ", c.tz}}));
        ASSERT_EQ(4u, parts.size()) << c.tz;
        // Field 0 is the library's name and field 1 the runtime's. A null expectation compares the
        // two, so the test need not know what the C library calls the zone for a value it rejects
        // or cannot parse.
        EXPECT_EQ(c.expected != nullptr ? std::string(c.expected) : parts[1], parts[0])
            << "TZ=" << c.tz << ": " << c.why;
        if (c.expected != nullptr) {
            EXPECT_EQ(parts[0], parts[2]) << "the ID stands for both names";
        }
    }
}

TEST(TimeZone, RuleStringFallsBackToTheRuntime) {
    std::vector<std::string> parts = splitAnswer(runChild("tz", {{"TZ", "CET-1CEST"}}));
    ASSERT_EQ(4u, parts.size());
    EXPECT_EQ("CET", parts[0]);
    EXPECT_EQ("CEST", parts[2]);
    // POSIX counts offsets westward, as the hours to add to local time to reach UTC. CET-1 is
    // therefore -1 hour, or -1 * 3600 = -3600 seconds.
    EXPECT_EQ("-3600", parts[3]) << "one hour east of UTC";
}

TEST(TimeZone, WithoutTZFromTheSystemZone) {
    // What the system says, found independently: the /etc/localtime link,
    // else /etc/timezone.
    std::string expected;
    char target[512];
    // readlink writes no terminator, so one byte is held back for it. It returns -1 when the path
    // is missing or a plain file, and expected then stays empty.
    ssize_t n = readlink("/etc/localtime", target, sizeof(target) - 1);
    if (n > 0) {
        target[n] = 0;
        const char *zi = strstr(target, "zoneinfo/");
        if (zi != nullptr) {
            // A link to /usr/share/zoneinfo/Europe/Berlin leaves Europe/Berlin.
            expected = zi + strlen("zoneinfo/");
        }
    }
    if (expected.empty()) {
        // A missing file makes getline fail and leaves the string empty, which leads to the skip
        // below.
        std::ifstream in("/etc/timezone");
        std::getline(in, expected);
    }
    if (expected.empty()) {
        GTEST_SKIP() << "this system names no time zone";
    }
    // With no settings the child has no TZ, even when the parent was started with one, since
    // runChild strips it from the copy.
    std::vector<std::string> parts = splitAnswer(runChild("tz", {}));
    ASSERT_EQ(4u, parts.size());
    EXPECT_EQ(expected, parts[0]);
}

TEST(TimeZone, NameIsStableWithinTheProcess) {
    uprv_tzset();
    const char *name = uprv_tzname(0);
    ASSERT_NE(nullptr, name);
    // The text is compared, not the address, so this does not require the same buffer on both
    // calls.
    EXPECT_STREQ(name, uprv_tzname(0));
}

// ---- Invariant-character byte strings ----

TEST(InvariantChars, CaseMappingTouchesOnlyLetters) {
    // The neighbours of each letter range catch a bound that is off by one: '@' is 0x40, just
    // before 'A' at 0x41. The byte 0xE4 is negative where char is signed and must still pass
    // through unchanged.
    struct Case {
        char c, upper, lower;
        const char *why;
    } cases[] = {
        {'a', 'A', 'a', ""},           {'z', 'Z', 'z', ""},
        {'A', 'A', 'a', ""},           {'Z', 'Z', 'z', ""},
        {'@', '@', '@', "before 'A'"}, {'[', '[', '[', "after 'Z'"},
        {'`', '`', '`', "before 'a'"}, {'{', '{', '{', "after 'z'"},
        {'5', '5', '5', "digit"},      {'\xE4', '\xE4', '\xE4', "non-ASCII byte"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.upper, uprv_toupper(c.c)) << c.c << " " << c.why;
        EXPECT_EQ(c.lower, uprv_asciitolower(c.c)) << c.c << " " << c.why;
    }
}

TEST(InvariantChars, EbcdicToLower) {
    // EBCDIC letters lie in three separate runs, 0xC1-0xC9, 0xD1-0xD9 and 0xE2-0xE9, and the small
    // letter is 0x40 lower, so 0xE2 becomes 0xA2. A single range test would also change the gaps,
    // which 0xCA and 0xE1 probe.
    struct Case {
        uint8_t in, out;
        const char *why;
    } cases[] = {
        {0xC1, 0x81, "A"},       {0xC9, 0x89, "I"}, {0xCA, 0xCA, "between I and J"},
        {0xD1, 0x91, "J"},       {0xD9, 0x99, "R"}, {0xE1, 0xE1, "before S"},
        {0xE2, 0xA2, "S"},       {0xE9, 0xA9, "Z"}, {0x81, 0x81, "already small a"},
        {0xF1, 0xF1, "digit 1"},
    };
    for (const Case &c : cases) {
        // Without the cast back, a signed char result such as 0x81 would be compared as -127
        // against 129.
        EXPECT_EQ(c.out, (uint8_t)uprv_ebcdictolower((char)c.in)) << c.why;
    }
}

TEST(InvariantChars, StringCaseMappingInPlace) {
    // This is an array and not a pointer to a literal, because the calls write into it. The second
    // mapping starts from the result of the first.
    char s[] = "Mixed-Case_1";
    EXPECT_EQ(s, T_CString_toLowerCase(s));
    EXPECT_STREQ("mixed-case_1", s);
    EXPECT_EQ(s, T_CString_toUpperCase(s));
    EXPECT_STREQ("MIXED-CASE_1", s);
    EXPECT_EQ(nullptr, T_CString_toLowerCase(nullptr));
    EXPECT_EQ(nullptr, T_CString_toUpperCase(nullptr));
}

TEST(InvariantChars, IntegerToString) {
    struct Case {
        // The value is 64 bits wide so that both tables can share the type; the first loop narrows
        // it to 32 bits at the call.
        int64_t value;
        int32_t radix;
        const char *expected;
        const char *why;
    } cases32[] = {
        {0, 10, "0", "zero"},
        {-255, 10, "-255", "negative decimal"},
        {255, 16, "FF", "upper-case hex"},
        {-1, 16, "FFFFFFFF", "two's complement outside radix 10"},
        {INT32_MIN, 10, "-2147483648", "most negative value"},
        {INT32_MAX, 10, "2147483647", ""},
        {INT32_MIN, 2, "10000000000000000000000000000000", "32 digits, more than 29"},
        {35, 36, "Z", "largest radix"},
        {7, 1, "", "no radix 1"},
        {7, 37, "", "no radix above 36"},
    };
    for (const Case &c : cases32) {
        char buffer[80];
        // With no zero bytes in the buffer beforehand, the terminator has to come from the call
        // itself, also for a bad radix, where an empty string and length 0 are expected.
        memset(buffer, '#', sizeof(buffer));
        int32_t length = T_CString_integerToString(buffer, (int32_t)c.value, c.radix);
        EXPECT_STREQ(c.expected, buffer) << c.why;
        EXPECT_EQ((int32_t)strlen(c.expected), length) << c.why;
    }
    Case cases64[] = {
        {INT64_MIN, 10, "-9223372036854775808", "most negative value"},
        {-1, 16, "FFFFFFFFFFFFFFFF", "two's complement"},
        {-1, 2, "1111111111111111111111111111111111111111111111111111111111111111", "64 digits"},
        {1234567890123LL, 36, "FR5HUGNF", ""},
        {0, 0, "", "no radix 0"},
    };
    for (const Case &c : cases64) {
        // The longest result is 64 binary digits and a terminator, 65 bytes, so 80 is enough for
        // any row.
        char buffer[80];
        int32_t length = T_CString_int64ToString(buffer, c.value, c.radix);
        EXPECT_STREQ(c.expected, buffer) << c.why;
        EXPECT_EQ((int32_t)strlen(c.expected), length) << c.why;
    }
}

TEST(InvariantChars, StringToInteger) {
    // Numbers are read as 32-bit unsigned and then reinterpreted as signed. 4294967295 is all ones
    // and becomes -1; anything larger is held at that value and also gives -1. A minus sign
    // negates modulo 2^32, so -4294967295 becomes 1.
    struct Case {
        const char *s;
        int32_t radix;
        int32_t expected;
        const char *why;
    } cases[] = {
        {"123", 10, 123, ""},
        {"  -5", 10, -5, "white space and a sign"},
        {"+7", 10, 7, ""},
        {"ff", 16, 255, ""},
        {"0x1F", 16, 31, "prefix in radix 16"},
        {"12abc", 10, 12, "stops at the first non-digit"},
        {"abc", 10, 0, "no digits"},
        {"--5", 10, 0, "one sign only"},
        {"4294967295", 10, -1, "largest 32-bit unsigned"},
        {"4294967296", 10, -1, "out of range saturates as a 32-bit unsigned long"},
        {"-4294967295", 10, 1, "negated in 32 bits"},
        {"99999999999999999999999", 10, -1, "far out of range"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.expected, T_CString_stringToInteger(c.s, c.radix)) << c.s << ": " << c.why;
    }
}

int sign(int x) {
    return (x > 0) - (x < 0);
}

TEST(InvariantChars, CaseInsensitiveCompare) {
    // Null sorts before the empty string, and a string that ends first gives exactly -1 or 1.
    // Where bytes differ, the result is their difference after lowering: 'a' - '_' is 97 - 95 = 2,
    // whereas raising to upper case would give a negative number. The byte 0xE4 gives 228 - 97 =
    // 131, which needs an unsigned read.
    struct Case {
        const char *a, *b;
        int expected;  // exact where it is fixed, otherwise the sign
        bool exact;
        const char *why;
    } cases[] = {
        {"abc", "ABC", 0, true, "equal ignoring case"},
        {"abc", "ABD", -1, false, "differs in the last byte"},
        {"ab", "abc", -1, true, "a ends first"},
        {"abc", "ab", 1, true, "b ends first"},
        {nullptr, nullptr, 0, true, "two nulls"},
        {nullptr, "", -1, true, "null a"},
        {"", nullptr, 1, true, "null b"},
        {"", "", 0, true, "two empties"},
        {"a", "_", 'a' - '_', true, "difference of the lowered bytes"},
        {"\xE4", "a", 0xE4 - 'a', true, "bytes compared unsigned"},
    };
    for (const Case &c : cases) {
        int got = T_CString_stricmp(c.a, c.b);
        if (c.exact) {
            EXPECT_EQ(c.expected, got) << c.why;
        } else {
            EXPECT_EQ(c.expected, sign(got)) << c.why;
        }
    }
    EXPECT_EQ(0, T_CString_strnicmp("abcX", "ABCy", 3));
    // The fourth byte now counts, and x sorts before y after lowering, so the result is negative;
    // with the expected value first, EXPECT_GT(0, r) means r < 0.
    EXPECT_GT(0, T_CString_strnicmp("abcX", "ABCy", 4));
    EXPECT_EQ(-1, T_CString_strnicmp("ab", "abc", 5));
    EXPECT_EQ(0, T_CString_strnicmp("x", "y", 0));
    // Null is checked before the count: even with no bytes to compare, a null first string ranks
    // below a real one, while two real strings compare equal.
    EXPECT_EQ(-1, T_CString_strnicmp(nullptr, "y", 0));
    EXPECT_EQ(0, T_CString_strnicmp(nullptr, nullptr, 3));
}

// The copies come from the library's allocator, so they have to go back through uprv_free; the
// default deleter of unique_ptr would call delete on them.
struct FreeString {
    void operator()(char *p) const { uprv_free(p); }
};
using LibString = std::unique_ptr<char, FreeString>;

TEST(InvariantChars, Duplicates) {
    LibString dup(uprv_strdup("abc"));
    ASSERT_NE(nullptr, dup);
    EXPECT_STREQ("abc", dup.get());
    EXPECT_EQ(nullptr, uprv_strdup(nullptr));

    struct Case {
        const char *src;
        int32_t n;
        const char *expected;
        const char *why;
    } cases[] = {
        {"abc", 2, "ab", "prefix"},
        {"abc", -1, "abc", "negative n: the whole string"},
        {"abc", 0, "", "empty"},
        {"abc", 3, "abc", "exactly the string"},
        {"ab", 6, "ab", "n past the end reads no further than the NUL"},
    };
    for (const Case &c : cases) {
        LibString copy(uprv_strndup(c.src, c.n));
        ASSERT_NE(nullptr, copy) << c.why;
        EXPECT_STREQ(c.expected, copy.get()) << c.why;
        // The bytes after the text are checked up to and including index n, so the block must hold
        // n + 1 bytes padded with zeros. For "ab" with n = 6 that is bytes 2 to 6; for n = -1 the
        // loop does not run.
        for (int32_t i = (int32_t)strlen(c.expected); i <= c.n; ++i) {
            EXPECT_EQ('\0', copy.get()[i]) << c.why << ": byte " << i << " of the block";
        }
    }
    // A buffer without a NUL: n bytes of it, terminated.
    const char unterminated[3] = {'x', 'y', 'z'};
    LibString part(uprv_strndup(unterminated, 3));
    EXPECT_STREQ("xyz", part.get());
    EXPECT_EQ(nullptr, uprv_strndup(nullptr, 3));
}

}  // namespace
