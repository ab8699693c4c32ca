// UText: every provider (UTF-8, UChar arrays with known and unknown length,
// UnicodeString, const UnicodeString, Replaceable, CharacterIterator) driven
// through one table of operations and compared with a model of the text's
// code points and native indexes; then cloning, freezing, editing, the
// record's life cycle, ill-formed UTF-8 and bad arguments.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "zyl/character_iterator.h"
#include "zyl/unicode_string.h"
#include "zyl/utext.h"
#include "zyl/utf16.h"

namespace {

using zyl::CharacterIterator;
using zyl::Replaceable;
using zyl::UCharCharacterIterator;
using zyl::UnicodeString;

/* ---- The text and its model ---- */

// 120 code points of 1 to 4 UTF-8 bytes and 1 or 2 UTF-16 units at shifting
// alignments, so that UTF-8 chunks (32 units), Replaceable chunks (10 units)
// and CharacterIterator blocks (16 units) end inside pairs and sequences.
std::vector<UChar32> sampleCodePoints() {
    // The cycle mixes one-byte to four-byte UTF-8 forms, and its last entry and 0x1f600 need a
    // surrogate pair in UTF-16.
    static const UChar32 kCycle[] = {0x61, 0xe9, 0x20ac, 0x1f600, 0x78, 0x416, 0x10400};
    std::vector<UChar32> cps;
    for (int i = 0; i < 120; ++i) {
        // Within each run of seven the factor 3 visits every entry once, because 3 and 7 share no
        // factor, and i / 7 rotates the order by one from run to run. For i = 0, 1, 2, 3 the picks
        // are entries 0, 3, 6 and 2.
        UChar32 c = kCycle[(i * 3 + i / 7) % 7];
        // The offset makes neighbouring cycles differ, so a read from the wrong place is likely to
        // return a different value. It can also change the encoded length: at i = 8 the pick is
        // 0x78, and 0x78 + 8 gives U+0080, which takes two UTF-8 bytes.
        cps.push_back(c < 0x80 ? c + i % 20 : c + i % 5);
    }
    return cps;
}

// Values up to 0xffff are stored as one unit without a check for surrogates, so an unpaired
// surrogate passes through unchanged. Larger values are split into lead and trail.
std::u16string toUtf16(const std::vector<UChar32> &cps) {
    std::u16string s;
    for (UChar32 c : cps) {
        if (c <= 0xffff) {
            s += (char16_t)c;
        } else {
            s += (char16_t)U16_LEAD(c);
            s += (char16_t)U16_TRAIL(c);
        }
    }
    return s;
}

int utf8Length(UChar32 c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// The lead byte holds the length marker plus the top bits, and each trail byte carries six more.
// For U+20AC, n is 3, the lead is 0xe0 | 0x2 = 0xe2, and the loop with k = 1 and 0 adds 0x82 and
// 0xac. Surrogates would be encoded like other values, so callers must pass only well-formed code
// points.
std::string toUtf8(const std::vector<UChar32> &cps) {
    std::string s;
    for (UChar32 c : cps) {
        int n = utf8Length(c);
        if (n == 1) {
            s += (char)c;
            continue;
        }
        // Indexed by sequence length; entries 0 and 1 are placeholders, since one-byte code points
        // have already been handled above.
        static const unsigned char kLead[] = {0, 0, 0xc0, 0xe0, 0xf0};
        s += (char)(kLead[n] | (c >> (6 * (n - 1))));
        for (int k = n - 2; k >= 0; --k) {
            s += (char)(0x80 | ((c >> (6 * k)) & 0x3f));
        }
    }
    return s;
}

// One code point with its half-open native range: start belongs to it, limit is the start of the
// next one.
struct Cp {
    UChar32 c;
    int64_t start;  // native index
    int64_t limit;
};

// The expected answers, worked out without calling UText. Ranges are contiguous from 0 to length,
// which is what lets the lookups below work with a single comparison per entry.
struct Model {
    std::vector<Cp> cps;
    int64_t length = 0;

    // The utf8 flag decides the unit of the native indexes, bytes or UTF-16 units. It has to match
    // the provider under test, otherwise every index comparison is off. The running length doubles
    // as the start of the next code point.
    Model(const std::vector<UChar32> &points, bool utf8) {
        for (UChar32 c : points) {
            int n = utf8 ? utf8Length(c) : (c > 0xffff ? 2 : 1);
            cps.push_back({c, length, length + n});
            length += n;
        }
    }
    // The code point holding native index i (cps.size() at the end).
    size_t at(int64_t i) const {
        // Because the ranges are sorted and contiguous, the first limit above i identifies the
        // holder, even when i lies inside a sequence. In the UTF-8 model of the sample, U+1F601
        // covers 1..5, so index 3 finds entry 1 and snap(3) gives 1.
        for (size_t k = 0; k < cps.size(); ++k) {
            if (i < cps[k].limit) {
                return k;
            }
        }
        return cps.size();
    }
    int64_t snap(int64_t i) const {
        size_t k = at(i);
        return k < cps.size() ? cps[k].start : length;
    }
    // Takes a code point number, unlike snap, which takes a native index. The number cps.size() is
    // valid and stands for the end of the text.
    int64_t boundary(size_t k) const { return k < cps.size() ? cps[k].start : length; }
    // Expected extraction results come out as UTF-16 for every provider, whatever unit its native
    // indexes use. The range is half-open, and from == to gives an empty string.
    std::u16string units(size_t from, size_t to) const {
        std::vector<UChar32> v;
        for (size_t k = from; k < to; ++k) {
            v.push_back(cps[k].c);
        }
        return toUtf16(v);
    }
};

/* ---- The providers ---- */

// A Replaceable that is not a UnicodeString and says it has metadata.
class StyledText : public Replaceable {
public:
    // Keeps its own text, so edits made through a UText show up here and not in the string passed
    // to the constructor.
    explicit StyledText(const UnicodeString &s) : text(s) {}
    void extractBetween(int32_t start, int32_t limit, UnicodeString &target) const override {
        text.extractBetween(start, limit, target);
    }
    void handleReplaceBetween(int32_t start, int32_t limit, const UnicodeString &t) override {
        text.handleReplaceBetween(start, limit, t);
    }
    void copy(int32_t start, int32_t limit, int32_t dest) override {
        text.copy(start, limit, dest);
    }
    UBool hasMetaData() const override { return true; }
    // The caller owns the returned object, which has its own text member.
    Replaceable *clone() const override { return new StyledText(text); }
    zyl::UClassID getDynamicClassID() const override { return nullptr; }
    // Public so that the edit tests can compare the result directly after writing through the
    // UText.
    UnicodeString text;

protected:
    int32_t getLength() const override { return text.length(); }
    UChar getCharAt(int32_t offset) const override { return text.charAt(offset); }
    UChar32 getChar32At(int32_t offset) const override { return text.char32At(offset); }
};

// Storage for one open text; outlives the UText.
struct Holder {
    // The UChars providers and the character iterator are opened on this buffer directly, so it
    // must not be changed or reallocated while they are in use. It is declared before iter and is
    // therefore destroyed after it.
    std::u16string u16;
    std::string u8;
    std::unique_ptr<UnicodeString> string;
    std::unique_ptr<StyledText> styled;
    std::unique_ptr<UCharCharacterIterator> iter;
};

enum class Kind {
    kUtf8,
    kUtf8Terminated,
    kUChars,
    kUCharsTerminated,
    kString,
    kConstString,
    kReplaceable,
    kCharIter
};

struct Provider {
    const char *name;
    Kind kind;
    bool utf8;
};

const Provider kProviders[] = {
    {"Utf8", Kind::kUtf8, true},
    {"Utf8NulTerminated", Kind::kUtf8Terminated, true},
    {"UChars", Kind::kUChars, false},
    {"UCharsNulTerminated", Kind::kUCharsTerminated, false},
    {"UnicodeString", Kind::kString, false},
    {"ConstUnicodeString", Kind::kConstString, false},
    {"Replaceable", Kind::kReplaceable, false},
    {"CharacterIterator", Kind::kCharIter, false},
};

// Opens ut (or a new record) over the storage in h, filling h first when empty.
UText *openOver(const Provider &p, Holder &h, const std::vector<UChar32> &cps, UText *ut,
                UErrorCode *status) {
    // Filling only once matters for the equality check, which opens a second UText over the same
    // holder: the first one still points into these buffers. When the holder is already filled,
    // cps is ignored.
    if (h.u16.empty() && h.u8.empty()) {
        h.u16 = toUtf16(cps);
        h.u8 = toUtf8(cps);
    }
    switch (p.kind) {
    case Kind::kUtf8: return utext_openUTF8(ut, h.u8.data(), (int64_t)h.u8.size(), status);
    // A length of -1 asks the provider to find the terminating NUL itself, which c_str()
    // guarantees to be there.
    case Kind::kUtf8Terminated: return utext_openUTF8(ut, h.u8.c_str(), -1, status);
    case Kind::kUChars: return utext_openUChars(ut, h.u16.data(), (int64_t)h.u16.size(), status);
    case Kind::kUCharsTerminated: return utext_openUChars(ut, h.u16.c_str(), -1, status);
    case Kind::kString:
    case Kind::kConstString:
        if (!h.string) {
            // Created on first use and then shared by later opens, so two UTexts over one holder
            // refer to the same object and can compare equal.
            h.string.reset(new UnicodeString(h.u16.data(), (int32_t)h.u16.size()));
        }
        // Both kinds wrap the same string; only the open function differs, and that alone decides
        // whether the UText is writable.
        return p.kind == Kind::kString ? utext_openUnicodeString(ut, h.string.get(), status)
                                       : utext_openConstUnicodeString(ut, h.string.get(), status);
    case Kind::kReplaceable:
        if (!h.styled) {
            h.styled.reset(new StyledText(UnicodeString(h.u16.data(), (int32_t)h.u16.size())));
        }
        return utext_openReplaceable(ut, h.styled.get(), status);
    case Kind::kCharIter:
        if (!h.iter) {
            h.iter.reset(new UCharCharacterIterator(h.u16.data(), (int32_t)h.u16.size()));
        }
        return utext_openCharacterIterator(ut, h.iter.get(), status);
    }
    // Every Kind returns from within the switch, so this is reached only with a value outside the
    // enumeration.
    return nullptr;
}

// What one operation gets to work with. All but ut are references to locals of the test body, so a
// Ctx must not outlive that call. The holder is not const because the equality check opens a
// second text through it.
struct Ctx {
    const Provider &provider;
    const Model &model;
    UText *ut;
    Holder &holder;
    const std::vector<UChar32> &cps;
};

// The chunk a provider exposes is always consistent with its position.
void expectSaneChunk(const UText *ut) {
    // These are fatal assertions, so the function must return void, and a failure leaves only this
    // function: the calling loop goes on. An offset equal to chunkLength is allowed, since the
    // position may rest at the end of a chunk.
    ASSERT_GE(ut->chunkOffset, 0);
    ASSERT_LE(ut->chunkOffset, ut->chunkLength);
    ASSERT_LE(ut->chunkNativeStart, ut->chunkNativeLimit);
}

/* ---- The shared table of operations ---- */

void walkForward(Ctx &x) {
    // Operations set the position themselves and do not rely on where a previous step left it.
    utext_setNativeIndex(x.ut, 0);
    for (const Cp &cp : x.model.cps) {
        // The index is checked before each read, through the function and the macro, so that a
        // wrong mapping from chunk offset to native index is caught at the code point where it
        // starts.
        ASSERT_EQ(utext_getNativeIndex(x.ut), cp.start);
        ASSERT_EQ(UTEXT_GETNATIVEINDEX(x.ut), cp.start);
        ASSERT_EQ(utext_next32(x.ut), cp.c) << "at " << cp.start;
        expectSaneChunk(x.ut);
    }
    EXPECT_EQ(utext_getNativeIndex(x.ut), x.model.length);
    EXPECT_EQ(utext_next32(x.ut), U_SENTINEL);
    // The second read past the end checks that the end is stable: the position must not advance or
    // wrap after the first sentinel.
    EXPECT_EQ(utext_next32(x.ut), U_SENTINEL);
    EXPECT_EQ(utext_current32(x.ut), U_SENTINEL);
    // The macro form over the same text.
    utext_setNativeIndex(x.ut, 0);
    for (const Cp &cp : x.model.cps) {
        ASSERT_EQ(UTEXT_NEXT32(x.ut), cp.c) << "at " << cp.start;
    }
    EXPECT_EQ(UTEXT_NEXT32(x.ut), U_SENTINEL);
}

void walkBackward(Ctx &x) {
    utext_setNativeIndex(x.ut, x.model.length);
    EXPECT_EQ(utext_getNativeIndex(x.ut), x.model.length);
    // The comparison uses k before the decrement, so the unsigned counter runs from size() - 1
    // down to 0 and the loop ends without using a wrapped value as an index.
    for (size_t k = x.model.cps.size(); k-- > 0;) {
        ASSERT_EQ(utext_previous32(x.ut), x.model.cps[k].c) << "before " << x.model.cps[k].limit;
        ASSERT_EQ(utext_getNativeIndex(x.ut), x.model.cps[k].start);
        expectSaneChunk(x.ut);
    }
    EXPECT_EQ(utext_previous32(x.ut), U_SENTINEL);
    EXPECT_EQ(utext_getNativeIndex(x.ut), 0);
    // The macro walk starts again from the end, because the loop above has left the position at 0.
    utext_setNativeIndex(x.ut, x.model.length);
    for (size_t k = x.model.cps.size(); k-- > 0;) {
        ASSERT_EQ(UTEXT_PREVIOUS32(x.ut), x.model.cps[k].c);
    }
    EXPECT_EQ(UTEXT_PREVIOUS32(x.ut), U_SENTINEL);
}

// Every native index, also inside pairs and UTF-8 sequences, snaps to the
// start of its code point, through the function and through the macro.
void setEveryIndex(Ctx &x) {
    for (int64_t i = 0; i <= x.model.length; ++i) {
        size_t k = x.model.at(i);
        // At i == length no code point holds the index, so the expected value is the sentinel and
        // the expected position is the length itself.
        UChar32 expected = k < x.model.cps.size() ? x.model.cps[k].c : U_SENTINEL;
        utext_setNativeIndex(x.ut, i);
        ASSERT_EQ(utext_getNativeIndex(x.ut), x.model.snap(i)) << "set " << i;
        ASSERT_EQ(utext_current32(x.ut), expected) << "set " << i;
        ASSERT_EQ(utext_getNativeIndex(x.ut), x.model.snap(i)) << "current32 moved, " << i;
        // Moving away makes the macro do real work instead of finding the position already set.
        // The modulus keeps the detour inside 0..length: with a length of 155 and i = 30 it goes
        // to 210 % 156 = 54.
        utext_setNativeIndex(x.ut, (i * 7) % (x.model.length + 1));  // somewhere else first
        UTEXT_SETNATIVEINDEX(x.ut, i);
        ASSERT_EQ(utext_getNativeIndex(x.ut), x.model.snap(i)) << "macro set " << i;
    }
    // Indexes outside the text are pinned to the nearest end rather than rejected.
    utext_setNativeIndex(x.ut, -5);
    EXPECT_EQ(utext_getNativeIndex(x.ut), 0);
    utext_setNativeIndex(x.ut, x.model.length + 100);
    EXPECT_EQ(utext_getNativeIndex(x.ut), x.model.length);
}

void randomAccessReads(Ctx &x) {
    const Model &m = x.model;
    // Every index is tried, including those inside a sequence, and each read starts from a
    // different scattered position so that the result cannot depend on the chunk that happens to
    // be loaded.
    for (int64_t i = 0; i <= m.length; ++i) {
        size_t k = m.at(i);
        bool atEnd = k == m.cps.size();
        // next32From: the code point holding i, then past it.
        utext_setNativeIndex(x.ut, (i * 5) % (m.length + 1));
        ASSERT_EQ(utext_next32From(x.ut, i), atEnd ? U_SENTINEL : m.cps[k].c) << "next " << i;
        ASSERT_EQ(utext_getNativeIndex(x.ut), atEnd ? m.length : m.cps[k].limit);
        // char32At: the code point holding i, position at its start.
        utext_setNativeIndex(x.ut, (i * 3) % (m.length + 1));
        ASSERT_EQ(utext_char32At(x.ut, i), atEnd ? U_SENTINEL : m.cps[k].c) << "at " << i;
        ASSERT_EQ(utext_getNativeIndex(x.ut), m.snap(i));
        // previous32From: the code point before the (snapped) index.
        utext_setNativeIndex(x.ut, (i * 11) % (m.length + 1));
        // An index inside code point k counts as its start, so the result is code point k - 1. At
        // the end of the text k equals cps.size() and the last code point is expected.
        UChar32 prev = utext_previous32From(x.ut, i);
        if (k == 0) {
            ASSERT_EQ(prev, U_SENTINEL) << "previous " << i;
            ASSERT_EQ(utext_getNativeIndex(x.ut), 0);
        } else {
            ASSERT_EQ(prev, m.cps[k - 1].c) << "previous " << i;
            ASSERT_EQ(utext_getNativeIndex(x.ut), m.cps[k - 1].start);
        }
    }
}

void previousNativeIndex(Ctx &x) {
    const Model &m = x.model;
    for (size_t k = 0; k <= m.cps.size(); ++k) {
        utext_setNativeIndex(x.ut, m.boundary(k));
        // At the start of the text there is nothing before, and 0 is returned rather than an error
        // or a negative index.
        ASSERT_EQ(utext_getPreviousNativeIndex(x.ut), k == 0 ? 0 : m.cps[k - 1].start);
        ASSERT_EQ(utext_getNativeIndex(x.ut), m.boundary(k)) << "position kept";
    }
}

void moveIndex(Ctx &x) {
    const Model &m = x.model;
    // Steps of 1 and 3 mostly stay within a chunk, 40 code points exceed a UTF-8, Replaceable or
    // CharacterIterator chunk, and 1000 always runs past the 120 code points of the text.
    const int32_t kDeltas[] = {1, 3, 40, -1, -3, -40, 0, 1000, -1000};
    const int64_t n = (int64_t)m.cps.size();
    for (int64_t k = 0; k <= n; ++k) {
        for (int32_t d : kDeltas) {
            int64_t target = k + d;
            // Landing exactly on the end still counts as success. From k = 119, a delta of 1
            // reaches 120 and gives TRUE, while 3 asks for 122, is pinned to 120 and gives FALSE.
            bool ok = target >= 0 && target <= n;
            target = target < 0 ? 0 : (target > n ? n : target);
            utext_setNativeIndex(x.ut, m.boundary((size_t)k));
            ASSERT_EQ(utext_moveIndex32(x.ut, d), (UBool)ok) << k << " by " << d;
            ASSERT_EQ(utext_getNativeIndex(x.ut), m.boundary((size_t)target)) << k << " by " << d;
        }
    }
}

// Extraction between code point boundaries with every kind of destination:
// preflight, too small, exactly full (not terminated), room for the NUL.
void extractRanges(Ctx &x) {
    const Model &m = x.model;
    const size_t n = m.cps.size();
    // Ranges are in code point numbers and are turned into native indexes below. The pair {3, 4}
    // is U+20AF: native 9..12 for the UTF-8 providers and 5..6 for the others, but one UTF-16 unit
    // of output in both cases. The two empty ranges cover both ends of the text.
    const size_t kRanges[][2] = {{0, n}, {0, 0}, {3, 4}, {5, 40}, {n - 1, n}, {n, n}, {17, 90}};
    for (const auto &r : kRanges) {
        std::u16string expected = m.units(r[0], r[1]);
        int32_t len = (int32_t)expected.size();
        int64_t start = m.boundary(r[0]);
        int64_t limit = m.boundary(r[1]);
        struct Capacity {
            int32_t capacity;
            // The first entry is written for an empty range, where zero capacity is already enough
            // and only the terminator is missing. For longer ranges its capacity is raised below
            // to one unit short, which overflows.
            UErrorCode status;
        } caps[] = {{0, len == 0 ? U_STRING_NOT_TERMINATED_WARNING : U_BUFFER_OVERFLOW_ERROR},
                    {len, U_STRING_NOT_TERMINATED_WARNING},
                    {len + 1, U_ZERO_ERROR}};
        if (len > 0) {
            // One short of the need is the tightest overflow. For the last code point, a surrogate
            // pair, the capacities tried are 1, 2 and 3.
            caps[0].capacity = len - 1;
        }
        for (const Capacity &cap : caps) {
            // The filler value shows which units were written. 400 units leave ample room beyond
            // the longest result, 155 units, so the checks past the capacity stay inside the
            // vector.
            std::vector<UChar> buf(400, 0x7777);
            UErrorCode status = U_ZERO_ERROR;
            int32_t got = utext_extract(x.ut, start, limit, buf.data(), cap.capacity, &status);
            // The full length is returned even on overflow, so that a caller can allocate that
            // many units and try again.
            ASSERT_EQ(got, len) << start << ".." << limit << " cap " << cap.capacity;
            ASSERT_EQ(status, cap.status) << start << ".." << limit << " cap " << cap.capacity;
            if (status != U_BUFFER_OVERFLOW_ERROR) {
                ASSERT_EQ(std::u16string(buf.data(), (size_t)len), expected);
                // The unit after the text becomes NUL only when the capacity has room for it; at
                // an exact fit it must keep the filler.
                ASSERT_EQ(buf[(size_t)len], cap.capacity > len ? 0 : 0x7777);
            }
            ASSERT_EQ(buf[(size_t)cap.capacity + 1], 0x7777) << "wrote past the capacity";
            // This holds after an overflow as well: the position depends on the requested limit,
            // not on how much was stored.
            ASSERT_EQ(utext_getNativeIndex(x.ut), limit) << "position at the limit";
        }
        UErrorCode status = U_ZERO_ERROR;
        ASSERT_EQ(utext_extract(x.ut, start, limit, nullptr, 0, &status), len) << "preflight";
    }
}

void equality(Ctx &x) {
    Holder &h = x.holder;
    UErrorCode status = U_ZERO_ERROR;
    // Opened over the same holder, so both records refer to the same underlying text. Equal
    // content in separate storage would not do, as the deep clone test shows.
    UText *other = openOver(x.provider, h, x.cps, nullptr, &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    int64_t mid = x.model.cps[50].start;
    utext_setNativeIndex(x.ut, mid);
    utext_setNativeIndex(other, mid);
    EXPECT_TRUE(utext_equals(x.ut, other));
    // Moves only the second record, so the text stays the same and the index alone makes the two
    // unequal.
    utext_next32(other);
    EXPECT_FALSE(utext_equals(x.ut, other));
    EXPECT_FALSE(utext_equals(x.ut, nullptr));
    // An initialized record that was never opened has no provider, and comparing with it must give
    // false.
    UText plain = UTEXT_INITIALIZER;
    EXPECT_FALSE(utext_equals(x.ut, &plain));
    // The record was allocated by the open call, so closing frees it and returns null. A record
    // supplied by the caller would be returned instead.
    EXPECT_EQ(utext_close(other), nullptr);
}

void lengthAndProperties(Ctx &x) {
    bool terminated =
        x.provider.kind == Kind::kUtf8Terminated || x.provider.kind == Kind::kUCharsTerminated;
    // Must come before the length is asked for: a NUL-terminated text reports its length as
    // expensive only until it has been measured. The test needs a freshly opened text for this
    // reason.
    EXPECT_EQ((bool)utext_isLengthExpensive(x.ut), terminated);
    EXPECT_EQ(utext_nativeLength(x.ut), x.model.length);
    EXPECT_FALSE(utext_isLengthExpensive(x.ut)) << "measured now";
    bool writable = x.provider.kind == Kind::kString || x.provider.kind == Kind::kReplaceable;
    EXPECT_EQ((bool)utext_isWritable(x.ut), writable);
    EXPECT_EQ((bool)utext_hasMetaData(x.ut), x.provider.kind == Kind::kReplaceable);
}

// One row of the table. The why text is attached as a trace, so it appears in the output next to a
// failed assertion.
struct Operation {
    const char *name;
    void (*run)(Ctx &);
    const char *why;
};

const Operation kOperations[] = {
    {"WalkForward", walkForward, "next32 over every chunk, native indexes on the way"},
    {"WalkBackward", walkBackward, "previous32 from the end, reloading chunks backwards"},
    {"SetEveryIndex", setEveryIndex, "indexes inside pairs and UTF-8 sequences snap back"},
    {"RandomAccess", randomAccessReads, "next32From, char32At, previous32From at every index"},
    {"PreviousNativeIndex", previousNativeIndex, "the index before, position kept"},
    {"MoveIndex32", moveIndex, "moves by code points, FALSE when the text ends first"},
    {"Extract", extractRanges, "termination rule, preflighting, position at the limit"},
    {"Equals", equality, "same provider, text and index"},
    {"LengthAndProperties", lengthAndProperties, "lazy length, writable, metadata"},
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to live in the same
// namespace as Provider. Without it a parameter would be printed as raw bytes.
void PrintTo(const Provider &p, std::ostream *os) {
    *os << p.name;
}
void PrintTo(const Operation &op, std::ostream *os) {
    *os << op.name;
}

// Parameterized over the full product of the two tables, 8 providers by 9 operations, or 72 tests.
// A new row in either table is picked up without further code.
class ProviderOps : public ::testing::TestWithParam<std::tuple<Provider, Operation>> {};

TEST_P(ProviderOps, MatchesTheModel) {
    const Provider &p = std::get<0>(GetParam());
    const Operation &op = std::get<1>(GetParam());
    SCOPED_TRACE(op.why);
    std::vector<UChar32> cps = sampleCodePoints();
    Model model(cps, p.utf8);
    // Declared before the UText is opened and destroyed after it is closed, because the text reads
    // from this storage throughout.
    Holder holder;
    UErrorCode status = U_ZERO_ERROR;
    UText *ut = openOver(p, holder, cps, nullptr, &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    ASSERT_NE(ut, nullptr);
    Ctx ctx{p, model, ut, holder, cps};
    // A fatal assertion inside an operation returns only from that operation, so the close below
    // still runs and the record is freed.
    op.run(ctx);
    EXPECT_EQ(utext_close(ut), nullptr);
}

INSTANTIATE_TEST_SUITE_P(AllProviders, ProviderOps,
                         ::testing::Combine(::testing::ValuesIn(kProviders),
                                            ::testing::ValuesIn(kOperations)),
                         [](const ::testing::TestParamInfo<ProviderOps::ParamType> &info) {
                             // Produces names such as Utf8_WalkForward. GoogleTest requires them
                             // to be unique and made of letters, digits and underscores, which
                             // limits what the name fields may contain.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

/* ---- Particular texts ---- */

std::u16string extractAll(UText *ut, int64_t start, int64_t limit, UErrorCode *status) {
    // Returns at most 64 units. The extraction reports the full length even when it overflows, so
    // the count is cut to the buffer size before the string is built. An error that yields 0 gives
    // an empty string.
    UChar buf[64];
    int32_t n = utext_extract(ut, start, limit, buf, 64, status);
    return std::u16string(buf, (size_t)(n < 64 ? n : 64));
}

std::vector<UChar32> readAll(UText *ut) {
    std::vector<UChar32> out;
    utext_setNativeIndex(ut, 0);
    // The loop ends on the sentinel and not on zero, so U+0000 inside the text is collected like
    // any other code point.
    for (UChar32 c; (c = utext_next32(ut)) != U_SENTINEL;) {
        out.push_back(c);
    }
    return out;
}

std::vector<UChar32> readAllBackward(UText *ut) {
    std::vector<UChar32> out;
    // Asking for the length first also settles the end of a NUL-terminated text before reading
    // starts there.
    utext_setNativeIndex(ut, utext_nativeLength(ut));
    for (UChar32 c; (c = utext_previous32(ut)) != U_SENTINEL;) {
        // Inserting at the front restores text order, so the result can be compared directly with
        // a forward read.
        out.insert(out.begin(), c);
    }
    return out;
}

TEST(UTextUChars, NulTerminatedWithSupplementary) {
    const UChar text[] = {u'a', u'b', 0xd83d, 0xde00, 0};
    UErrorCode status = U_ZERO_ERROR;
    UText *ut = utext_openUChars(nullptr, text, -1, &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    // Four units make three code points here, because 0xd83d and 0xde00 combine to U+1F600. Native
    // indexes count units, and the terminator is not included.
    EXPECT_EQ(utext_nativeLength(ut), 4);
    EXPECT_EQ(readAll(ut), (std::vector<UChar32>{0x61, 0x62, 0x1f600}));
    utext_setNativeIndex(ut, 3);
    EXPECT_EQ(utext_getNativeIndex(ut), 2) << "between the halves of the pair";
    utext_close(ut);
}

TEST(UTextUChars, UnpairedSurrogatesComeOutAsTheyAre) {
    const UChar text[] = {0xdc00, u'a', 0xd800, u'b', 0xd800};
    UErrorCode status = U_ZERO_ERROR;
    UText *ut = utext_openUChars(nullptr, text, 5, &status);
    // An unpaired surrogate is neither replaced nor joined with a neighbour: the trail at the
    // start, the lead before a letter and the lead at the end each come back as one code point in
    // both directions.
    std::vector<UChar32> expected = {0xdc00, 0x61, 0xd800, 0x62, 0xd800};
    EXPECT_EQ(readAll(ut), expected);
    EXPECT_EQ(readAllBackward(ut), expected);
    utext_close(ut);
}

TEST(UTextUChars, ExtractLimitInsideAPairTakesTheTrail) {
    const UChar text[] = {u'a', 0xd83d, 0xde00, u'b'};
    UErrorCode status = U_ZERO_ERROR;
    UText *ut = utext_openUChars(nullptr, text, 4, &status);
    // Limit 2 lies between the lead at 1 and the trail at 2. The pair is delivered whole, so three
    // units come out and the position ends at 3, beyond the limit that was asked for.
    EXPECT_EQ(extractAll(ut, 0, 2, &status), (std::u16string{u'a', 0xd83d, 0xde00}));
    EXPECT_EQ(utext_getNativeIndex(ut), 3);
    utext_close(ut);
}

TEST(UTextUtf8, EuroSign) {
    const char bytes[] = "\x61\xe2\x82\xac\x62";
    UErrorCode status = U_ZERO_ERROR;
    UText *ut = utext_openUTF8(nullptr, bytes, 5, &status);
    EXPECT_EQ(utext_nativeLength(ut), 5);
    EXPECT_EQ(readAll(ut), (std::vector<UChar32>{0x61, 0x20ac, 0x62}));
    // The euro sign occupies bytes 1 to 3, so index 2 is its middle byte and moves back to 1.
    // After reading two code points from the start the index is 1 + 3 = 4.
    utext_setNativeIndex(ut, 2);
    EXPECT_EQ(utext_getNativeIndex(ut), 1);
    utext_setNativeIndex(ut, 0);
    utext_next32(ut);
    utext_next32(ut);
    EXPECT_EQ(utext_getNativeIndex(ut), 4);
    EXPECT_EQ(extractAll(ut, 2, 5, &status), u"\u20acb") << "start moved back to 1";
    EXPECT_EQ(status, U_ZERO_ERROR);
    utext_close(ut);
}

TEST(UTextUtf8, ExtractSnapsEvenBeforeTheTextWasRead) {
    const char bytes[] = "\x61\xe2\x82\xac\x62";
    UErrorCode status = U_ZERO_ERROR;
    UText *ut = utext_openUTF8(nullptr, bytes, 5, &status);
    // Extraction is the first call after opening, with no earlier read to have loaded a chunk.
    // Index 3 is the last byte of the euro sign and must still move back to 1.
    EXPECT_EQ(extractAll(ut, 3, 5, &status), u"\u20acb");
    UText *ascii = utext_openUTF8(nullptr, "abcde", 5, &status);
    // With one byte per character index 3 is already a boundary, so the start must stay where it
    // is.
    EXPECT_EQ(extractAll(ascii, 3, 5, &status), u"de");
    utext_close(ut);
    utext_close(ascii);
}

TEST(UTextUtf8, NulTerminatedExtractMeasuresFirst) {
    UErrorCode status = U_ZERO_ERROR;
    UText *ut = utext_openUTF8(nullptr, "abcdef", -1, &status);
    UChar buf[8];
    EXPECT_EQ(utext_extract(ut, 0, 3, buf, 8, &status), 3);
    EXPECT_EQ(std::u16string(buf), u"abc");
    // The text ends at 6, so 4..100 becomes 4..6 and yields two units. The limit must not carry
    // the read beyond the terminator.
    EXPECT_EQ(utext_extract(ut, 4, 100, buf, 8, &status), 2) << "limit pinned to the NUL";
    utext_close(ut);
}

// Each ill-formed sequence, as the strict reader delimits it, is one U+FFFD,
// read the same forwards and backwards.
TEST(UTextUtf8, IllFormedSequencesReadAsReplacement) {
    struct Case {
        const char *bytes;
        std::vector<UChar32> expected;
        const char *why;
    } cases[] = {
        {"\x61\xff\x62", {0x61, 0xfffd, 0x62}, "a byte that is never in UTF-8"},
        {"\x61\x80\x80\x62", {0x61, 0xfffd, 0xfffd, 0x62}, "stray trail bytes, one each"},
        {"\x61\xe2\x82\x62", {0x61, 0xfffd, 0x62}, "truncated three-byte sequence"},
        {"\xc0\xaf\x61", {0xfffd, 0x61}, "non-shortest form"},
        {"\xed\xa0\x80\x61", {0xfffd, 0x61}, "encoded surrogate"},
        {"\xf4\x90\x80\x80\x61", {0xfffd, 0x61}, "beyond U+10FFFF: one sequence"},
        {"\x61\xf0\x9f\x98", {0x61, 0xfffd}, "truncated at the end of the text"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Each case runs once with an explicit length and once up to the NUL. The truncated last
        // case matters most here, since the decoder must stop at the end in both forms without
        // reading further.
        for (int terminated = 0; terminated < 2; ++terminated) {
            UErrorCode status = U_ZERO_ERROR;
            UText *ut =
                utext_openUTF8(nullptr, c.bytes, terminated ? -1 : strlen(c.bytes), &status);
            EXPECT_EQ(readAll(ut), c.expected);
            EXPECT_EQ(readAllBackward(ut), c.expected);
            // Extraction has to agree with the code point reads, so the same replacement
            // characters are expected as UTF-16 units.
            std::u16string viaExtract = extractAll(ut, 0, (int64_t)strlen(c.bytes), &status);
            EXPECT_EQ(viaExtract, toUtf16(c.expected));
            utext_close(ut);
        }
    }
}

// Random bytes, heavy in lead and trail bytes, over several chunks: forward
// and backward reading, extraction and index snapping all agree.
TEST(UTextUtf8, RandomBytesReadConsistently) {
    // No entry is zero, so the NUL-terminated open below sees exactly the n bytes that were
    // generated.
    static const unsigned char kPool[] = {0x61, 0x80, 0x9f, 0xa0, 0xbf, 0xc2, 0xdf, 0xe0,
                                          0xe2, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff, 0x82};
    // A fixed seed gives the same byte strings on every run, so a failing round can be reproduced.
    // The multiplication relies on unsigned arithmetic wrapping around.
    uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        // Lengths run from 1 to 97, which covers texts shorter than one chunk as well as some that
        // need several.
        int n = 1 + round % 97;
        for (int i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The upper half of the state is used because the low bits of this kind of generator
            // repeat after short periods.
            bytes += (char)kPool[(seed >> 16) % 16];
        }
        SCOPED_TRACE(testing::Message() << "round " << round);
        UErrorCode status = U_ZERO_ERROR;
        UText *ut = utext_openUTF8(nullptr, bytes.c_str(), -1, &status);
        std::vector<UChar32> forward = readAll(ut);
        ASSERT_EQ(readAllBackward(ut), forward);
        // Only 64 units are compared, the size of the helper's buffer. Longer texts overflow it
        // but still leave their first 64 units there, and status is not used again in this round.
        ASSERT_EQ(extractAll(ut, 0, n, &status), toUtf16(forward).substr(0, 64));
        // The starts of the code points read forwards.
        std::vector<int64_t> starts;
        utext_setNativeIndex(ut, 0);
        // Recording the index before each read gives the boundaries found by reading forwards,
        // which then serve as the reference for setting indexes.
        while (utext_getNativeIndex(ut) < n) {
            starts.push_back(utext_getNativeIndex(ut));
            utext_next32(ut);
        }
        for (int64_t i = 0; i <= n; ++i) {
            utext_setNativeIndex(ut, i);
            int64_t expected = n;
            for (int64_t st : starts) {
                if (st <= i) {
                    // The starts are in ascending order, so the last one not above i wins. The end
                    // of the text is not among them and is handled separately.
                    expected = st;
                }
            }
            if (i == n) {
                expected = n;
            }
            ASSERT_EQ(utext_getNativeIndex(ut), expected) << "set " << i;
        }
        utext_close(ut);
    }
}

TEST(UTextChunks, SizesPerProvider) {
    std::vector<UChar32> cps = sampleCodePoints();
    struct Case {
        Kind kind;
        int32_t minLength, maxLength;
        const char *why;
    } cases[] = {
        {Kind::kUtf8, 32, 33, "32 units, 33 when a pair ends the chunk"},
        {Kind::kReplaceable, 9, 10, "10 units less a split pair"},
        {Kind::kCharIter, 16, 16, "aligned blocks of 16"},
        {Kind::kUChars, 155, 155, "the whole array"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Provider p{"", c.kind, c.kind == Kind::kUtf8};
        Holder h;
        UErrorCode status = U_ZERO_ERROR;
        UText *ut = openOver(p, h, cps, nullptr, &status);
        utext_setNativeIndex(ut, 0);
        while (utext_next32(ut) != U_SENTINEL) {
            // The minimum applies only to chunks that end before the text does. The last one may
            // be shorter: blocks of 16 over 155 units leave 11 at the end.
            if (ut->chunkNativeLimit < utext_nativeLength(ut)) {
                ASSERT_GE(ut->chunkLength, c.minLength);
            }
            ASSERT_LE(ut->chunkLength, c.maxLength);
        }
        utext_close(ut);
    }
}

TEST(UTextUtf8, ExplicitLengthKeepsNulAsACharacter) {
    UErrorCode status = U_ZERO_ERROR;
    UText *ut = utext_openUTF8(nullptr, "a\0b", 3, &status);
    EXPECT_EQ(readAll(ut), (std::vector<UChar32>{0x61, 0, 0x62}));
    // The same bytes opened with -1 stop at the embedded NUL, so the length decides whether zero
    // is data or the end.
    UText *nul = utext_openUTF8(nullptr, "a\0b", -1, &status);
    EXPECT_EQ(readAll(nul), (std::vector<UChar32>{0x61}));
    EXPECT_EQ(utext_nativeLength(nul), 1);
    utext_close(ut);
    utext_close(nul);
}

/* ---- Cloning and freezing ---- */

TEST(UTextClone, DeepClonesDoNotSeeLaterEdits) {
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString s(u"abcdef");
    UText *ut = utext_openUnicodeString(nullptr, &s, &status);
    utext_setNativeIndex(ut, 2);
    UText *shallow = utext_clone(nullptr, ut, false, false, &status);
    UText *deep = utext_clone(nullptr, ut, true, false, &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(utext_getNativeIndex(deep), 2) << "position copied";
    EXPECT_TRUE(utext_equals(ut, shallow));
    EXPECT_FALSE(utext_equals(ut, deep)) << "a deep clone has its own text";
    // The edit goes through the original record. The shallow clone reads the same string and must
    // follow it, while the deep clone keeps the text as it was when cloned.
    utext_replace(ut, 0, 1, u"XYZ", 3, &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    // The limit of 100 is beyond the text and is pinned, so this extracts everything.
    EXPECT_EQ(extractAll(shallow, 0, 100, &status), u"XYZbcdef");
    EXPECT_EQ(extractAll(deep, 0, 100, &status), u"abcdef");
    // A deep clone made without the read-only flag can be written to, and such writes go to its
    // own copy.
    EXPECT_TRUE(utext_isWritable(deep));
    utext_close(shallow);
    utext_close(deep);
    utext_close(ut);
}

TEST(UTextClone, DeepCopiesOfArraysAndBytes) {
    UErrorCode status = U_ZERO_ERROR;
    char bytes[] = "h\xc3\xa9llo";
    std::u16string units = u"h\u00e9llo";
    UText *u8 = utext_openUTF8(nullptr, bytes, -1, &status);
    UText *u16 = utext_openUChars(nullptr, units.c_str(), -1, &status);
    UText *d8 = utext_clone(nullptr, u8, true, false, &status);
    UText *d16 = utext_clone(nullptr, u16, true, true, &status);
    UText *s8 = utext_clone(nullptr, u8, false, false, &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    // Changing the arrays in place tells copies from views: the deep clones must keep the old
    // first letter and the shallow one must show the new one.
    bytes[0] = 'j';
    units[0] = u'j';
    EXPECT_EQ(extractAll(d8, 0, 100, &status), u"h\u00e9llo");
    EXPECT_EQ(extractAll(d16, 0, 100, &status), u"h\u00e9llo");
    EXPECT_EQ(extractAll(s8, 0, 100, &status), u"j\u00e9llo") << "a shallow clone shares";
    // A shallow clone of an owning clone shares its copy without owning it.
    UText *s16 = utext_clone(nullptr, d16, false, false, &status);
    // The owner is closed first and frees its copy. Closing the shallow clone afterwards must not
    // free it a second time; it is not read in between, since its text is gone.
    EXPECT_EQ(utext_close(d16), nullptr);
    EXPECT_EQ(utext_close(s16), nullptr);
    for (UText *t : {u8, u16, d8, s8}) {
        utext_close(t);
    }
}

TEST(UTextClone, IntoACallerRecordAndReadOnly) {
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString s(u"text");
    UText *ut = utext_openUnicodeString(nullptr, &s, &status);
    UText mine = UTEXT_INITIALIZER;
    // The read-only flag applies to the clone alone, and the original stays writable although both
    // share one string.
    UText *clone = utext_clone(&mine, ut, false, true, &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(clone, &mine);
    EXPECT_FALSE(utext_isWritable(clone));
    EXPECT_TRUE(utext_isWritable(ut));
    EXPECT_EQ(utext_replace(clone, 0, 1, u"x", 1, &status), 0);
    EXPECT_EQ(status, U_NO_WRITE_PERMISSION);
    // The record belongs to the caller, so close hands it back instead of null.
    EXPECT_EQ(utext_close(clone), &mine);
    utext_close(ut);
}

TEST(UTextClone, CharacterIteratorShallowOnly) {
    const UChar text[] = u"iterator text";
    UCharCharacterIterator ci(text, 13);
    UErrorCode status = U_ZERO_ERROR;
    UText *ut = utext_openCharacterIterator(nullptr, &ci, &status);
    utext_setNativeIndex(ut, 4);
    UText *shallow = utext_clone(nullptr, ut, false, false, &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(utext_getNativeIndex(shallow), 4);
    EXPECT_EQ(utext_next32(shallow), u'a');
    // The iterator provider has no deep copy and reports this as unsupported, returning null, so
    // there is nothing to close.
    EXPECT_EQ(utext_clone(nullptr, ut, true, false, &status), nullptr);
    EXPECT_EQ(status, U_UNSUPPORTED_ERROR);
    utext_close(shallow);
    utext_close(ut);
}

TEST(UTextFreeze, WritesFailWithNoWritePermission) {
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString s(u"abc");
    StyledText styled(UnicodeString(u"abc"));
    UText *texts[] = {utext_openUnicodeString(nullptr, &s, &status),
                      utext_openReplaceable(nullptr, &styled, &status),
                      utext_openConstUnicodeString(nullptr, &s, &status),
                      utext_openUChars(nullptr, u"abc", 3, &status)};
    for (int i = 0; i < 4; ++i) {
        // The first two providers are writable until frozen. The const string and the UChar array
        // are read-only from the start, so they must refuse writes without a freeze.
        if (i < 2) {
            EXPECT_TRUE(utext_isWritable(texts[i]));
            utext_freeze(texts[i]);
        }
        EXPECT_FALSE(utext_isWritable(texts[i]));
        // Reset before each call, because a failure left in status would make the next call return
        // early and hide its own result.
        status = U_ZERO_ERROR;
        EXPECT_EQ(utext_replace(texts[i], 0, 1, u"x", 1, &status), 0);
        EXPECT_EQ(status, U_NO_WRITE_PERMISSION);
        status = U_ZERO_ERROR;
        utext_copy(texts[i], 0, 1, 3, false, &status);
        EXPECT_EQ(status, U_NO_WRITE_PERMISSION);
        utext_close(texts[i]);
    }
    EXPECT_EQ(s, UnicodeString(u"abc"));
    EXPECT_EQ(styled.text, UnicodeString(u"abc"));
}

/* ---- Editing through writable providers ---- */

struct Edit {
    const char16_t *text;
    bool copy;  // else replace
    int64_t start, limit, dest;
    const char16_t *replacement;
    bool move;
    UErrorCode status;
    const char16_t *expected;
    int32_t delta;
    int64_t position;
    const char *why;
};

const Edit kEdits[] = {
    {u"abc", false, 1, 2, 0, u"XY", false, U_ZERO_ERROR, u"aXYc", 1, 3, "grows by one"},
    {u"abcdef", false, 1, 5, 0, u"", false, U_ZERO_ERROR, u"af", -4, 1, "deletes"},
    {u"abc", false, 3, 3, 0, u"Z", false, U_ZERO_ERROR, u"abcZ", 1, 4, "appends"},
    {u"ab\U0001F600c", false, 3, 4, 0, u"-", false, U_ZERO_ERROR, u"ab-c", -1, 3,
     "start on a trail takes the whole pair"},
    {u"abc", false, 2, 1, 0, u"x", false, U_INDEX_OUTOFBOUNDS_ERROR, u"abc", 0, -1,
     "start after limit"},
    {u"abc", false, -5, 99, 0, u"z", false, U_ZERO_ERROR, u"z", -2, 1, "indexes pinned"},
    {u"abcdef", true, 1, 3, 5, nullptr, false, U_ZERO_ERROR, u"abcdebcf", 0, 7,
     "copy towards the end"},
    {u"abcdef", true, 3, 5, 0, nullptr, false, U_ZERO_ERROR, u"deabcdef", 0, 2,
     "copy to the start"},
    {u"abcdef", true, 1, 3, 5, nullptr, true, U_ZERO_ERROR, u"adebcf", 0, 5,
     "move towards the end"},
    {u"abcdef", true, 1, 3, 2, nullptr, false, U_INDEX_OUTOFBOUNDS_ERROR, u"abcdef", 0, -1,
     "destination inside the source range"},
    {u"abcdef", true, 3, 1, 0, nullptr, false, U_INDEX_OUTOFBOUNDS_ERROR, u"abcdef", 0, -1,
     "start after limit"},
};

class WritableEdits : public ::testing::TestWithParam<bool /* Replaceable */> {};

TEST_P(WritableEdits, ChangeTextAndPosition) {
    for (const Edit &e : kEdits) {
        SCOPED_TRACE(e.why);
        UnicodeString s(e.text);
        // Holds its own copy, so only one of s and styled is edited, depending on the parameter.
        StyledText styled(s);
        UErrorCode status = U_ZERO_ERROR;
        UText *ut = GetParam() ? utext_openReplaceable(nullptr, &styled, &status)
                               : utext_openUnicodeString(nullptr, &s, &status);
        utext_next32(ut);  // a chunk is loaded before the edit
        int32_t delta = 0;
        if (e.copy) {
            utext_copy(ut, e.start, e.limit, e.dest, e.move, &status);
        } else {
            // The length -1 makes the replacement run up to its NUL, which lets an empty literal
            // stand for a deletion.
            delta = utext_replace(ut, e.start, e.limit, e.replacement, -1, &status);
        }
        EXPECT_EQ(status, e.status);
        EXPECT_EQ(delta, e.delta);
        const UnicodeString &result = GetParam() ? styled.text : s;
        EXPECT_EQ(result, UnicodeString(e.expected));
        if (e.position >= 0) {
            // Checked before the extraction below, which moves the position to the end of the
            // text.
            EXPECT_EQ(utext_getNativeIndex(ut), e.position);
        }
        // Cleared because rows that expect a failure leave it set, and the extraction would then
        // do nothing.
        status = U_ZERO_ERROR;
        EXPECT_EQ(extractAll(ut, 0, 100, &status), std::u16string(e.expected))
            << "the chunk follows the edit";
        utext_close(ut);
    }
}

INSTANTIATE_TEST_SUITE_P(Providers, WritableEdits, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Replaceable" : "UnicodeString");
                         });

TEST(UTextEdit, UnicodeStringMoveTowardsTheStart) {
    // The source range shifts by its length when the destination precedes it.
    UnicodeString s(u"abcdef");
    UErrorCode status = U_ZERO_ERROR;
    UText *ut = utext_openUnicodeString(nullptr, &s, &status);
    // Inserting "de" at 1 gives "adebcdef" and pushes the source from 3..5 to 5..7. That shifted
    // range is the one to remove, which leaves "adebcf". The position is the destination as it was
    // passed, 1.
    utext_copy(ut, 3, 5, 1, true, &status);
    EXPECT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(s, UnicodeString(u"adebcf"));
    EXPECT_EQ(utext_getNativeIndex(ut), 1);
    utext_close(ut);
}

TEST(UTextEdit, ReplaceableSeesEditsAcrossChunks) {
    UnicodeString text;
    for (int i = 0; i < 30; ++i) {
        text.append((UChar)(u'a' + i % 26));
    }
    StyledText styled(text);
    UErrorCode status = U_ZERO_ERROR;
    UText *ut = utext_openReplaceable(nullptr, &styled, &status);
    // Loads a chunk around the place that is edited next, so that stale units would be noticed.
    utext_setNativeIndex(ut, 25);
    utext_current32(ut);
    // Two units are replaced by the two halves of a pair, so the length does not change and the
    // delta is 0. Index 21 then holds the trail, and reading there must return the whole code
    // point that starts at 20.
    EXPECT_EQ(utext_replace(ut, 20, 22, u"\U0001F600", 2, &status), 0);
    EXPECT_EQ(utext_char32At(ut, 21), 0x1f600) << "old chunk dropped, pair snapped";
    EXPECT_EQ(utext_char32At(ut, 19), u't');
    utext_close(ut);
}

/* ---- Life cycle and bad arguments ---- */

TEST(UTextLifeCycle, CallerRecordIsReusable) {
    UText mine = UTEXT_INITIALIZER;
    // The sizes are fixed on purpose: a field added, removed or widened in either record shows up
    // here.
    EXPECT_EQ(sizeof(UText), 144u);
    EXPECT_EQ(sizeof(UTextFunctionTable), 112u);
    UErrorCode status = U_ZERO_ERROR;
    UText *ut = utext_openUTF8(&mine, "abc", 3, &status);
    EXPECT_EQ(ut, &mine);
    UnicodeString s(u"xyz");
    ut = utext_openUnicodeString(&mine, &s, &status);  // reopen closes the old provider
    EXPECT_EQ(ut, &mine);
    EXPECT_EQ(utext_next32(ut), u'x');
    EXPECT_EQ(utext_close(&mine), &mine);
    EXPECT_EQ(utext_close(&mine), &mine) << "closing twice is harmless";
    ut = utext_openUChars(&mine, u"q", 1, &status);
    EXPECT_EQ(utext_next32(ut), u'q');
    EXPECT_EQ(utext_close(ut), &mine);
    EXPECT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(utext_close(nullptr), nullptr);
}

TEST(UTextLifeCycle, SetupGivesExtraSpace) {
    UErrorCode status = U_ZERO_ERROR;
    UText *ut = utext_setup(nullptr, 100, &status);
    ASSERT_EQ(status, U_ZERO_ERROR);
    EXPECT_EQ(ut->extraSize, 100);
    EXPECT_NE(ut->pExtra, nullptr);
    // A record allocated by setup carries only its own heap flag even though extra space was asked
    // for. With a caller's record, below, the extra space is a separate allocation with its own
    // flag, which close has to free.
    EXPECT_EQ(ut->flags, UTEXT_HEAP_ALLOCATED | UTEXT_OPEN);
    UText mine = UTEXT_INITIALIZER;
    EXPECT_EQ(utext_setup(&mine, 50, &status), &mine);
    EXPECT_EQ(mine.flags, UTEXT_EXTRA_HEAP_ALLOCATED | UTEXT_OPEN);
    EXPECT_EQ(utext_close(&mine), &mine);
    // Cleared on close, so the record can be set up again without pointing to freed memory.
    EXPECT_EQ(mine.pExtra, nullptr);
    EXPECT_EQ(utext_close(ut), nullptr);
    status = U_ILLEGAL_ARGUMENT_ERROR;
    EXPECT_EQ(utext_setup(nullptr, 0, &status), nullptr) << "incoming failure";
}

TEST(UTextBadArguments, OpenFailures) {
    // Captureless lambdas convert to plain function pointers, so every open function fits one
    // signature and the failures can be listed in a table.
    struct Case {
        const char *why;
        UText *(*open)(UText *, UErrorCode *);
        UErrorCode expected;
    } cases[] = {
        {"null UTF-8", [](UText *ut, UErrorCode *st) { return utext_openUTF8(ut, nullptr, 3, st); },
         U_ILLEGAL_ARGUMENT_ERROR},
        {"UTF-8 length below -1",
         [](UText *ut, UErrorCode *st) { return utext_openUTF8(ut, "a", -2, st); },
         U_ILLEGAL_ARGUMENT_ERROR},
        {"UTF-8 length of 2^31",
         [](UText *ut, UErrorCode *st) { return utext_openUTF8(ut, "a", 1LL << 31, st); },
         U_ILLEGAL_ARGUMENT_ERROR},
        {"UChars length below -1",
         [](UText *ut, UErrorCode *st) { return utext_openUChars(ut, u"a", -2, st); },
         U_ILLEGAL_ARGUMENT_ERROR},
        {"null UChars with a length",
         [](UText *ut, UErrorCode *st) { return utext_openUChars(ut, nullptr, -1, st); },
         U_ILLEGAL_ARGUMENT_ERROR},
        {"null Replaceable",
         [](UText *ut, UErrorCode *st) { return utext_openReplaceable(ut, nullptr, st); },
         U_ILLEGAL_ARGUMENT_ERROR},
        {"iterator range starting at 5",
         [](UText *ut, UErrorCode *st) {
             // Static, so the iterator is still alive after the lambda returns. Its range starts
             // at 5 rather than 0, and that is why the open is refused.
             static UCharCharacterIterator ci(u"0123456789", 10, 5, 10, 5);
             return utext_openCharacterIterator(ut, &ci, st);
         },
         U_UNSUPPORTED_ERROR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(c.open(nullptr, &status), nullptr);
        EXPECT_EQ(status, c.expected);
        // Any failure code would do. It differs from the ones expected above, so an open that
        // overwrote it would be noticed.
        status = U_INVALID_FORMAT_ERROR;
        EXPECT_EQ(utext_openUChars(nullptr, u"a", 1, &status), nullptr) << "incoming failure";
        EXPECT_EQ(status, U_INVALID_FORMAT_ERROR);
    }
    UText wrong = UTEXT_INITIALIZER;
    // A caller's record must carry the initializer's magic value. Without it the open reports an
    // error but returns the same pointer rather than null, so callers have to check status.
    wrong.magic = 0;
    UErrorCode status = U_ZERO_ERROR;
    EXPECT_EQ(utext_openUChars(&wrong, u"a", 1, &status), &wrong);
    EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR) << "wrong magic";
}

TEST(UTextBadArguments, ExtractAndEdit) {
    // ASCII only, so native indexes are the same for all providers and one set of arguments serves
    // them all.
    std::vector<UChar32> cps = {0x61, 0x62, 0x63};
    for (const Provider &p : kProviders) {
        SCOPED_TRACE(p.name);
        Holder holder;
        UErrorCode status = U_ZERO_ERROR;
        UText *ut = openOver(p, holder, cps, nullptr, &status);
        UChar buf[4] = {0x7777, 0x7777, 0x7777, 0x7777};
        EXPECT_EQ(utext_extract(ut, 0, 2, buf, -1, &status), 0);
        EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
        status = U_ZERO_ERROR;
        EXPECT_EQ(utext_extract(ut, 0, 2, nullptr, 3, &status), 0);
        EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
        status = U_ZERO_ERROR;
        EXPECT_EQ(utext_extract(ut, 2, 1, buf, 4, &status), 0);
        // Providers may differ in which of the two errors they report for a start after the limit;
        // what is required is a failure, a return of 0 and an untouched buffer.
        EXPECT_TRUE(status == U_INDEX_OUTOFBOUNDS_ERROR || status == U_ILLEGAL_ARGUMENT_ERROR)
            << u_errorName(status);
        EXPECT_EQ(buf[0], 0x7777) << "nothing written";
        status = U_BUFFER_OVERFLOW_ERROR;
        EXPECT_EQ(utext_extract(ut, 0, 2, buf, 4, &status), 0) << "incoming failure";
        if (utext_isWritable(ut)) {
            status = U_ZERO_ERROR;
            // A null replacement with a non-zero length is an argument error. The check runs only
            // for writable texts, since others would refuse the write for lack of permission.
            EXPECT_EQ(utext_replace(ut, 0, 1, nullptr, 2, &status), 0);
            EXPECT_EQ(status, U_ILLEGAL_ARGUMENT_ERROR);
        }
        utext_close(ut);
    }
}

}  // namespace
