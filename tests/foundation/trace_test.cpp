// Tracing: the level, the hooks, utrace_entry/exit/data, the formatter and
// the function names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/lifecycle.h"
#include "zyl/status.h"
#include "zyl/trace.h"

namespace {

// Read before any test runs: the level the library starts with.
const int32_t kLevelAtLoad = utrace_getLevel();

// Formats the hook's arguments with indent 0. The returned string is built by reading up to the
// NUL, and utrace_vformat stores no NUL when the text fills the buffer, so a test's text has to
// stay below 512 bytes. The call consumes args, so a hook can use this once per event.
std::string vformatToString(const char *fmt, va_list args) {
    char buffer[512];
    utrace_vformat(buffer, sizeof(buffer), 0, fmt, args);
    return buffer;
}

// What the hooks saw.
struct Recorder {
    // One hook call. The text is formatted inside the hook because a va_list is valid only while
    // the function that received it is running; a test looking at the event later could no longer
    // read the arguments.
    struct Event {
        char kind;  // 'e'ntry, e'x'it, 'd'ata
        const void *context;
        int32_t fnNumber;
        int32_t level;
        std::string fmt;
        std::string text;  // fmt formatted with the arguments received
    };
    std::vector<Event> events;

    // The library hands the context back as const void *, so the const has to be cast away to
    // append to events. This is well defined because the fixture registers a non-const Recorder.
    static Recorder *of(const void *context) {
        return static_cast<Recorder *>(const_cast<void *>(context));
    }

    // The hooks are plain function pointers without a this, so they are static and find their
    // Recorder through the context. The level is stored as -2 because this hook receives none, and
    // -2 lies outside the -1 to 9 that utrace_getLevel() can report.
    static void entry(const void *context, int32_t fnNumber) {
        of(context)->events.push_back({'e', context, fnNumber, -2, "", ""});
    }
    static void exit(const void *context, int32_t fnNumber, const char *fmt, va_list args) {
        of(context)->events.push_back(
            {'x', context, fnNumber, -2, fmt, vformatToString(fmt, args)});
    }
    // Unlike the other two hooks this one receives a level, stored as it arrives so that a test
    // can compare it with the level passed to utrace_data.
    static void data(const void *context, int32_t fnNumber, int32_t level, const char *fmt,
                     va_list args) {
        of(context)->events.push_back(
            {'d', context, fnNumber, level, fmt, vformatToString(fmt, args)});
    }
};

// The hooks and the level are global to the library, so the fixture installs them before each test
// and takes them back afterwards. Tests derived from it start with an empty recorder.
class Trace : public ::testing::Test {
protected:
    void SetUp() override {
        utrace_setFunctions(&recorder, Recorder::entry, Recorder::exit, Recorder::data);
    }
    void TearDown() override {
        // The recorder dies with the fixture, so the library must let go of its address here;
        // otherwise a later trace call would write through a dangling context.
        utrace_setFunctions(nullptr, nullptr, nullptr, nullptr);
        utrace_setLevel(UTRACE_OFF);
    }
    Recorder recorder;
};

// The starting level has to come from kLevelAtLoad, since tests that ran earlier may already have
// changed the current one. Levels are clamped to -1 to 9: 20 is stored as 9 and -5 as -1.
TEST(TraceLevel, StartsAtZeroAndClamps) {
    EXPECT_EQ(0, kLevelAtLoad);
    struct Case {
        int32_t set, stored;
        const char *why;
    } cases[] = {
        {20, 9, "above the most detailed"},
        {-5, -1, "below off"},
        {INT32_MIN, -1, "far below"},
        {9, 9, "most detailed"},
        {-1, -1, "off"},
        {4, 4, "in range"},
    };
    for (const Case &c : cases) {
        utrace_setLevel(c.set);
        EXPECT_EQ(c.stored, utrace_getLevel()) << c.why;
    }
    // A plain TEST has no TearDown, so the global level is put back by hand.
    utrace_setLevel(UTRACE_OFF);
}

// Checks that the context, the function number, the level and the format string arrive unchanged,
// and that the variable arguments are still readable in the hook: "x" and 5 with "%s=%d" become
// "x=00000005", because %d prints eight hex digits.
TEST_F(Trace, HooksReceiveContextAndArguments) {
    utrace_entry(UTRACE_UCNV_OPEN);
    utrace_data(UTRACE_UCNV_LOAD, UTRACE_INFO, "%s=%d", "x", 5);
    ASSERT_EQ(2u, recorder.events.size());
    EXPECT_EQ('e', recorder.events[0].kind);
    EXPECT_EQ(&recorder, recorder.events[0].context);
    EXPECT_EQ(0x1000, recorder.events[0].fnNumber);
    EXPECT_EQ('d', recorder.events[1].kind);
    EXPECT_EQ(0x1006, recorder.events[1].fnNumber);
    EXPECT_EQ(UTRACE_INFO, recorder.events[1].level);
    EXPECT_EQ("%s=%d", recorder.events[1].fmt);
    EXPECT_EQ("x=00000005", recorder.events[1].text);

    // The emitting functions do not look at the level.
    utrace_setLevel(UTRACE_OFF);
    utrace_entry(UTRACE_U_INIT);
    EXPECT_EQ(3u, recorder.events.size());
}

// utrace_exit picks the format string from the type bits, and the hook formats the values that
// follow. For example, I32 with STATUS, given -1 and U_ZERO_ERROR, selects "Returns %d.  Status =
// %d." and yields ffffffff and 00000000. The calls and the rows of expected are matched by
// position, so a new call needs its row at the same place.
TEST_F(Trace, ExitFormatPerValueType) {
    int marker = 0;
    utrace_exit(1, UTRACE_EXITV_NONE);
    utrace_exit(1, UTRACE_EXITV_I32, 42);
    utrace_exit(1, UTRACE_EXITV_NONE | UTRACE_EXITV_STATUS, U_BUFFER_OVERFLOW_ERROR);
    utrace_exit(1, UTRACE_EXITV_I32 | UTRACE_EXITV_STATUS, -1, U_ZERO_ERROR);
    utrace_exit(1, UTRACE_EXITV_PTR | UTRACE_EXITV_STATUS, reinterpret_cast<void *>(0x12ab),
                U_ILLEGAL_ARGUMENT_ERROR);
    // The address of marker differs from run to run, but it does not reach the text: this type
    // falls back to "Returns.", which takes no argument.
    utrace_exit(1, UTRACE_EXITV_PTR, &marker);
    utrace_exit(1, 99);
    struct Row {
        const char *fmt, *text, *why;
    } expected[] = {
        {"Returns.", "Returns.", "no value"},
        {"Returns %d.", "Returns 0000002a.", "an int32"},
        {"Returns.  Status = %d.", "Returns.  Status = 0000000f.", "status only"},
        {"Returns %d.  Status = %d.", "Returns ffffffff.  Status = 00000000.", "value, status"},
        {"Returns %p.  Status = %d.", "Returns 00000000000012ab.  Status = 00000001.",
         "pointer, status"},
        {"Returns.", "Returns.", "a pointer without status has no row"},
        {"Returns.", "Returns.", "unknown type"},
    };
    // This has to be an ASSERT: the loop below indexes expected by the number of events, and a
    // surplus event would read past the table.
    ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), recorder.events.size());
    for (size_t i = 0; i < recorder.events.size(); ++i) {
        EXPECT_EQ('x', recorder.events[i].kind);
        EXPECT_EQ(1, recorder.events[i].fnNumber);
        EXPECT_EQ(expected[i].fmt, recorder.events[i].fmt) << expected[i].why;
        EXPECT_EQ(expected[i].text, recorder.events[i].text) << expected[i].why;
    }
}

// The first half reads back what SetUp installed. The second keeps the context but sets the three
// hooks to null, so an empty recorder shows that the calls were dropped and not merely sent to
// another context.
TEST_F(Trace, NoHooksNothingHappensAndGetReturnsWhatWasSet) {
    const void *context = nullptr;
    UTraceEntry *e = nullptr;
    UTraceExit *x = nullptr;
    UTraceData *d = nullptr;
    utrace_getFunctions(&context, &e, &x, &d);
    EXPECT_EQ(&recorder, context);
    EXPECT_EQ(&Recorder::entry, e);
    EXPECT_EQ(&Recorder::exit, x);
    EXPECT_EQ(&Recorder::data, d);

    utrace_setFunctions(&recorder, nullptr, nullptr, nullptr);
    utrace_entry(0);
    utrace_exit(0, UTRACE_EXITV_I32, 1);
    utrace_data(0, 0, "%s", "x");
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(Trace, CleanupForgetsHooksAndTurnsTracingOff) {
    utrace_setLevel(UTRACE_VERBOSE);
    u_cleanup();
    // The four variables start out non-null, so finding null in them afterwards proves that
    // utrace_getFunctions wrote them.
    const void *context = &recorder;
    UTraceEntry *e = Recorder::entry;
    UTraceExit *x = Recorder::exit;
    UTraceData *d = Recorder::data;
    utrace_getFunctions(&context, &e, &x, &d);
    EXPECT_EQ(nullptr, context);
    EXPECT_EQ(nullptr, e);
    EXPECT_EQ(nullptr, x);
    EXPECT_EQ(nullptr, d);
    EXPECT_EQ(UTRACE_OFF, utrace_getLevel());
}

// ---- Formatter ----

struct Formatted {
    // The text is read up to the NUL, while length is the formatter's own return value, so
    // expectFormatted can check one against the other.
    std::string text;
    int32_t length;
};

// Turns a variable argument list into the va_list that utrace_vformat takes. The buffer is filled
// with '#' first, so a terminator found in it was written by the formatter and is not a leftover
// zero byte.
Formatted format(int32_t indent, const char *fmt, ...) {
    char buffer[512];
    memset(buffer, '#', sizeof(buffer));
    va_list args;
    va_start(args, fmt);
    int32_t length = utrace_vformat(buffer, sizeof(buffer), indent, fmt, args);
    va_end(args);
    return {buffer, length};
}

// The returned length includes the NUL: "ok" must report 3, and an empty text 1.
void expectFormatted(const Formatted &got, const std::string &text, const char *why) {
    EXPECT_EQ(text, got.text) << why;
    EXPECT_EQ((int32_t)text.size() + 1, got.length) << why << ": length counts the NUL";
}

// Integers print as fixed-width hex without a sign or prefix, so 255 becomes 000000ff and -2
// fffffffe. The casts matter: %l reads 64 bits from the argument list, and a plain int there would
// be read with the wrong type. The sixteen digits expected for %p assume 64-bit pointers.
TEST(TraceFormat, Conversions) {
    const UChar ab[] = {0x41, 0x42, 0};
    void *p = reinterpret_cast<void *>((uintptr_t)0x12ab);
    expectFormatted(format(0, "x=%d", 255), "x=000000ff", "int32 as 8 hex digits");
    expectFormatted(format(0, "%d", -2), "fffffffe", "negative int32");
    expectFormatted(format(0, "%b %h", 0x1ff, 0x12345), "ff 2345", "low 8 and 16 bits");
    expectFormatted(format(0, "%l", (int64_t)-2), "fffffffffffffffe", "int64");
    expectFormatted(format(0, "%p", p), "00000000000012ab", "pointer");
    expectFormatted(format(0, "%c%c", 'o', 'k'), "ok", "chars");
    expectFormatted(format(0, "%s|%s", "abc", static_cast<const char *>(nullptr)), "abc|*NULL*",
                    "strings");
    // %S takes two arguments, the pointer and a length in units. Each unit prints as four hex
    // digits and a space, the last one too, which explains the trailing space in the expected
    // text.
    expectFormatted(format(0, "%S", ab, 2), "0041 0042 ", "UTF-16 with a length");
    expectFormatted(format(0, "%S", ab, -1), "0041 0042 0000 ", "through the zero unit");
    expectFormatted(format(0, "%S", static_cast<const UChar *>(nullptr), 3), "*NULL*",
                    "null UTF-16");
    expectFormatted(format(0, "100%%"), "100%", "%% is a percent sign");
    expectFormatted(format(0, "50%"), "50%", "'%' at the end");
    expectFormatted(format(0, "%q!"), "q!", "unknown conversion prints itself");
    expectFormatted(format(0, ""), "", "empty");
}

// %v takes an element type letter and two arguments, the array and its length. The elements come
// first, then the length in brackets exactly as it was passed, so -1 shows as [ffffffff] and not
// as the number of elements found. With -1 the elements run up to the first zero or null one,
// which is printed as well.
TEST(TraceFormat, Vectors) {
    const int32_t ints[] = {1, 2};
    const int32_t intsZero[] = {5, 0, 7};
    const int8_t bytes[] = {1, -1};
    const int16_t shorts[] = {0x1234, 0};
    const int64_t longs[] = {1};
    const void *pointers[] = {reinterpret_cast<void *>(0x10), nullptr};
    const char *strings[] = {"a", "b", nullptr};
    const UChar a[] = {0x41, 0};
    const UChar *ustrings[] = {a, nullptr};
    expectFormatted(format(0, "%vd", ints, 2), "00000001 00000002 [00000002]", "int32 array");
    // The 7 behind the zero must not appear: the walk prints 5, then 0, and stops.
    expectFormatted(format(0, "%vd", intsZero, -1), "00000005 00000000 [ffffffff]",
                    "up to and including the zero");
    expectFormatted(format(0, "%vb", bytes, 2), "01 ff [00000002]", "bytes");
    expectFormatted(format(0, "%vh", shorts, -1), "1234 0000 [ffffffff]", "16-bit");
    expectFormatted(format(0, "%vl", longs, 1), "0000000000000001 [00000001]", "64-bit");
    expectFormatted(format(0, "%vc", "hi", 2), "hi[00000002]", "chars, no separator");
    expectFormatted(format(0, "%vp", pointers, -1), "00000000000000100000000000000000[ffffffff]",
                    "pointers, no separator");
    expectFormatted(format(0, "%vs", strings, -1), "a\nb\n*NULL*\n[ffffffff]", "strings");
    expectFormatted(format(0, "%vS", ustrings, -1), "0041 0000 \n*NULL*\n[ffffffff]",
                    "UTF-16 strings");
    expectFormatted(format(0, "%vd", static_cast<const int32_t *>(nullptr), 3), "*NULL* [00000003]",
                    "null array");
    // An element type that is not known still uses up both arguments: the length 2 is printed, the
    // array is skipped, and the '|' after it comes out as ordinary text.
    expectFormatted(format(0, "%vq|", ints, 2), "[00000002]|", "unknown element type");
    expectFormatted(format(0, "x%v", ints, 2), "x[00000002]", "format ends after v");
    expectFormatted(format(0, "%vd", ints, 0), "[00000000]", "empty array");
}

// The indent is written when a line gets its first character, not when the newline is stored, so a
// text ending in a newline is not followed by stray spaces.
TEST(TraceFormat, IndentsEveryLine) {
    expectFormatted(format(2, "a\nb"), "  a\n  b", "each line indented");
    expectFormatted(format(2, "a\n"), "  a\n", "nothing after the last newline");
    expectFormatted(format(1, "%s", "x\ny"), " x\n y", "strings too");
    expectFormatted(format(2, "%d\nx", 1), "00000001\n  x", "hex digits are not indented");
    expectFormatted(format(-3, "a\nb"), "a\nb", "negative indent is none");
}

// The return value is the size the whole text needs, whatever was stored. "x=000000ff" has 10
// characters, so each call returns 11: with capacity 10 the characters fit but the NUL does not,
// and with 11 both do.
TEST(TraceFormat, SmallBuffersCountWhatDoesNotFit) {
    // Capacity 0 with no buffer: nothing stored, the length still right.
    EXPECT_EQ(11, utrace_format(nullptr, 0, 0, "x=%d", 255));

    struct Case {
        int32_t capacity;
        const char *stored;  // the bytes that must be there
        bool terminated;
    } cases[] = {
        {0, "", false},
        {5, "x=000", false},
        {10, "x=000000ff", false},
        {11, "x=000000ff", true},
    };
    for (const Case &c : cases) {
        char buffer[16];
        memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(11, utrace_format(buffer, c.capacity, 0, "x=%d", 255)) << c.capacity;
        size_t n = strlen(c.stored);
        EXPECT_EQ(0, memcmp(c.stored, buffer, n)) << c.capacity;
        // In the rows without a terminator, the byte after the stored text must still be the '#'
        // fill. The buffer has 16 bytes, more than the largest capacity of 11, so the check past
        // the capacity below stays inside it.
        EXPECT_EQ(c.terminated ? '\0' : '#', buffer[n]) << c.capacity;
        EXPECT_EQ('#', buffer[c.capacity]) << c.capacity << ": nothing past the capacity";
    }

    // With indentation the length asked for is the one the text needs,
    // whatever the capacity: a buffer cut right after a newline, or a
    // trailing newline, must neither lose nor add the next line's indent.
    struct Indented {
        const char *fmt, *text;
    } texts[] = {{"a\nbc\nd", "  a\n  bc\n  d"}, {"a\n\nb\n", "  a\n\n  b\n"}};
    // The full size comes from a call with ample room: "  a\n  bc\n  d" has 12 characters, so 13
    // with the NUL. Each smaller capacity must return that same number, including 4, where the
    // buffer ends right after the first newline. In the second text the blank line gets no indent.
    for (const Indented &t : texts) {
        char buffer[32];
        int32_t full = utrace_format(buffer, sizeof(buffer), 2, t.fmt);
        EXPECT_STREQ(t.text, buffer);
        EXPECT_EQ((int32_t)strlen(t.text) + 1, full);
        for (int32_t capacity = 0; capacity < full; ++capacity) {
            char small[32];
            memset(small, '#', sizeof(small));
            EXPECT_EQ(full, utrace_format(small, capacity, 2, t.fmt)) << t.fmt << " " << capacity;
            // The capacity is at most the length of the text here, so the comparison stays within
            // t.text, and these calls have no room for a terminator.
            EXPECT_EQ(0, memcmp(t.text, small, capacity)) << "a prefix of the text";
        }
    }
}

// The numbers fall into groups starting at 0, 0x1000 and 0x2000. The first number past each group
// (2, 0x1008, 0x2007) and a negative one must give the placeholder text and not a null pointer or
// a neighbouring name.
TEST(TraceFunctionName, NamesByNumber) {
    struct Case {
        int32_t number;
        const char *name;
    } cases[] = {
        {0, "u_init"},
        {1, "u_cleanup"},
        {2, "[BOGUS Trace Function Number]"},
        {-1, "[BOGUS Trace Function Number]"},
        {0x1000, "ucnv_open"},
        {0x1002, "ucnv_openAlgorithmic"},
        {0x1007, "ucnv_unload"},
        {0x1008, "[BOGUS Trace Function Number]"},
        {0x2000, "ucol_open"},
        {0x2005, "ucol_nextSortKeyPart"},
        {0x2006, "ucol_strcollIter"},
        {0x2007, "[BOGUS Trace Function Number]"},
    };
    for (const Case &c : cases) {
        EXPECT_STREQ(c.name, utrace_functionName(c.number)) << std::hex << c.number;
    }
}

}  // namespace
