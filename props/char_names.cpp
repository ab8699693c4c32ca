// Character names from the data item "unames" (format "unam" 1.x).
//
// Payload (offsets in bytes from its start):
//   uint32 tokenStringOffset, groupsOffset, groupStringOffset, algNamesOffset
//   uint16 tokenCount, then the token table (uint16 each): for a byte b below
//          tokenCount the offset of its string from tokenStringOffset, 0xFFFF for a
//          literal byte, 0xFFFE for the lead byte of a two-byte token (b << 8 | next)
//   groups: uint16 count, then (c >> 5, text offset high, text offset low) per group
//   group text: 32 lengths as nibbles (12..15 start a two-nibble length + 12),
//          then 32 token-compressed lines "name;1.0 name;ISO comment"
//   algorithmic ranges: uint32 count, then records (start, end, type, variant, size,
//          type data): type 0 prefix + variant hex digits, type 1 factorized
// The structure is checked when the item is loaded, so the code below reads
// only bytes inside the item.
#include <string.h>

#include "foundation/lifecycle.h"
#include "foundation/mutex.h"
#include "props/char_names.h"
#include "zyl/char_names.h"
#include "zyl/char_properties.h"
#include "zyl/data.h"
#include "zyl/termination.h"

// Decodes the 32 line lengths of a group text; returns the first line, or
// null when the text would run past limit.
U_CAPI const uint8_t *U_EXPORT2 uprv_decodeNameGroupLengths(const uint8_t *s, const uint8_t *limit,
                                                            uint16_t offsets[33]) {
    // Lengths are packed high nibble first and a length takes one or two nibbles, so the decoder
    // counts nibbles rather than bytes. A two-nibble length may straddle a byte boundary.
    int32_t nibble = 0;  // index of the next nibble
    auto next = [&](int32_t *value) {
        const uint8_t *b = s + (nibble >> 1);
        if (b >= limit) return false;
        *value = (nibble & 1) == 0 ? *b >> 4 : *b & 15;
        ++nibble;
        return true;
    };
    uint16_t offset = 0;
    // The offsets are the running sum of the lengths: line i occupies offsets[i] up to offsets[i +
    // 1], and an empty line shows as two equal offsets. That is why 32 lines need 33 entries.
    for (int32_t i = 0; i < 32; ++i) {
        int32_t v;
        if (!next(&v)) return nullptr;
        if (v >= 12) {
            int32_t low;
            if (!next(&low)) return nullptr;
            // The low two bits of the first nibble become the high bits of the length, giving
            // 12..75. For example the nibbles 13 and 5 give (1 << 4 | 5) + 12 = 33. At most 32 *
            // 75 = 2400 is added up, so the 16-bit offsets cannot wrap.
            v = ((v & 3) << 4 | low) + 12;
        }
        offsets[i] = offset;
        offset = (uint16_t)(offset + v);
    }
    offsets[32] = offset;
    // The lines start on a byte boundary, so an odd nibble count is rounded up: 33 nibbles take 17
    // bytes, and the last half byte is padding.
    const uint8_t *lines = s + ((nibble + 1) >> 1);
    if (lines > limit || offset > limit - lines) return nullptr;
    return lines;
}

namespace {

// Lies past the choices that u_charName accepts; only u_getISOComment passes it, directly to
// nameInto.
const int32_t kIsoComment = 3;       // internal name choice: the third field
const int32_t kMaxLookupName = 120;  // names of this length or more are never found
// Enumeration buffers are one byte larger than this for the terminating NUL. A longer name reaches
// the callback cut to this length.
const int32_t kMaxEnumName = 200;
// Size of the index arrays for factorized names; validate() rejects a range with more factors, so
// the loops over variant stay inside them.
const int32_t kMaxFactors = 8;

// The order matters: indexes 0 to 29 are the values of u_charType(), and the last three entries
// are additions that categoryIndex() chooses itself. A new entry has to go at the end, with its
// constant below.
const char *const kCategoryNames[] = {"unassigned",
                                      "uppercase letter",
                                      "lowercase letter",
                                      "titlecase letter",
                                      "modifier letter",
                                      "other letter",
                                      "non spacing mark",
                                      "enclosing mark",
                                      "combining spacing mark",
                                      "decimal digit number",
                                      "letter number",
                                      "other number",
                                      "space separator",
                                      "line separator",
                                      "paragraph separator",
                                      "control",
                                      "format",
                                      "private use area",
                                      "surrogate",
                                      "dash punctuation",
                                      "start punctuation",
                                      "end punctuation",
                                      "connector punctuation",
                                      "other punctuation",
                                      "math symbol",
                                      "currency symbol",
                                      "modifier symbol",
                                      "other symbol",
                                      "initial punctuation",
                                      "final punctuation",
                                      "noncharacter",
                                      "lead surrogate",
                                      "trail surrogate"};
const int32_t kCategoryCount = (int32_t)(sizeof kCategoryNames / sizeof kCategoryNames[0]);
const int32_t kNoncharacter = 30, kLeadSurrogate = 31, kTrailSurrogate = 32;

// Copies the bytes because the tables start at offsets that are not checked for alignment;
// dereferencing a cast pointer could fault on some machines.
uint16_t read16(const uint8_t *p) {
    uint16_t v;
    memcpy(&v, p, 2);
    return v;
}
uint32_t read32(const uint8_t *p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

// A view into the loaded item: the offsets count bytes from p, and nothing here owns memory.
// Copies of this struct are shallow and die with the UDataMemory held in gData. The accessors do
// no range checks and rely on validate() having passed.
struct Names {
    const uint8_t *p = nullptr;
    uint32_t length = 0;
    uint32_t tokenStrings = 0, groups = 0, groupStrings = 0, algNames = 0;
    uint32_t tokenCount = 0;
    const uint8_t *tokens = nullptr;  // the token table
    uint16_t token(uint32_t i) const { return read16(tokens + 2 * i); }
    uint32_t groupCount() const { return read16(p + groups); }
    const uint8_t *group(uint32_t i) const { return p + groups + 2 + 6 * i; }
    uint32_t groupMsb(uint32_t i) const { return read16(group(i)); }
    const uint8_t *groupText(uint32_t i) const {
        const uint8_t *g = group(i);
        return p + groupStrings + ((uint32_t)read16(g + 2) << 16 | read16(g + 4));
    }
    // When ';' has a token string of its own, it cannot separate fields, and each line is just one
    // name. A tokenCount of ';' or less leaves ';' a literal byte, hence a separator.
    bool semicolonIsToken() const { return tokenCount > ';' && token(';') != 0xffff; }
};

// One decoded range record; the pointers lead into the item. The meaning of variant depends on
// type: the number of hexadecimal digits for type 0, the number of factors for type 1. The end is
// inclusive.
struct AlgRange {
    uint32_t start, end;
    uint8_t type, variant;
    const uint16_t *factorsUnaligned;  // type 1: variant uint16 counts (read with read16)
    const char *prefix;
    const char *strings;  // type 1: the factor strings after the prefix
    uint16_t factor(int32_t i) const {
        return read16(reinterpret_cast<const uint8_t *>(factorsUnaligned) + 2 * i);
    }
};

// These are written under the global mutex. Once gLoaded is set, gNames stays unchanged until
// cleanup, so the lookup functions read it without locking after loadNames() has returned true.
UDataMemory *gData = nullptr;
Names gNames;
bool gLoaded = false;
UErrorCode gLoadError = U_ZERO_ERROR;  // the failure of the first load, kept for good
// Zero means not computed yet; computeNameSets() sets it together with gNameSet, which holds one
// bit per character value 0..255.
int32_t gMaxNameLength = 0;
uint32_t gNameSet[8];

// ---- output: into a buffer, compared against a name, or collected as a set ----------

struct Sink {
    // The length goes on counting when the buffer is full, so the caller learns the size it would
    // have needed. Start each name with a new sink: getName() and the enumeration take length 0 to
    // mean that nothing was found.
    char *buffer = nullptr;
    int32_t capacity = 0;
    int32_t length = 0;
    const char *compare = nullptr;  // when set: match against this string instead
    bool mismatch = false;
    uint32_t *set = nullptr;  // when set: collect the characters

    bool put(char c) {
        if (compare != nullptr) {
            // A candidate longer than the wanted name fails here too, because the wanted name's
            // terminating NUL differs from the next character. Stopping at the first difference
            // keeps the searches over many names cheap.
            if (compare[length] != c) {
                mismatch = true;
                return false;
            }
        } else if (length < capacity) {
            buffer[length] = c;
        }
        if (set != nullptr) {
            set[(uint8_t)c >> 5] |= (uint32_t)1 << ((uint8_t)c & 31);
        }
        ++length;
        return true;
    }
    bool put(const char *s) {
        while (*s != 0) {
            if (!put(*s++)) return false;
        }
        return true;
    }
    // A missing mismatch is not enough: a candidate that is a proper prefix of the wanted name
    // also ends without one, so the wanted name must be used up as well.
    bool matched() const { return compare != nullptr && !mismatch && compare[length] == 0; }
};

// Writes the most significant digit first and pads with zeros: 0x1F with 4 digits gives "001F".
bool putHex(Sink &sink, uint32_t value, int32_t digits) {
    for (int32_t i = digits - 1; i >= 0; --i) {
        if (!sink.put("0123456789ABCDEF"[(value >> (4 * i)) & 15])) return false;
    }
    return true;
}

// ---- validation and loading ----------------------------------------------------------

AlgRange readRange(const Names &n, const uint8_t *rec) {
    AlgRange r;
    r.start = read32(rec);
    r.end = read32(rec + 4);
    r.type = rec[8];
    r.variant = rec[9];
    r.factorsUnaligned = reinterpret_cast<const uint16_t *>((rec + 12));
    // For type 1 the 16-bit factor counts stand between the fixed 12 bytes and the prefix: with
    // three factors the prefix starts at byte 18. The strlen calls rely on the terminators that
    // validate() has found, so call this only for records of a validated item.
    r.prefix = reinterpret_cast<const char *>(rec) + 12 + (r.type == 1 ? 2 * r.variant : 0);
    r.strings = r.prefix + strlen(r.prefix) + 1;
    (void)n;
    return r;
}

// Strings inside [from, limit): NUL-terminated before limit.
bool terminated(const uint8_t *from, const uint8_t *limit) {
    return from < limit && memchr(from, 0, (size_t)(limit - from)) != nullptr;
}

// Fills in the offsets and checks what the accessors and lookups later take for granted. The order
// counts: each table's bounds are tested before anything is read from it. A check dropped here has
// to be replaced in the code that reads the data.
bool validate(Names &n) {
    const uint8_t *end = n.p + n.length;
    if (n.length < 18) return false;
    n.tokenStrings = read32(n.p);
    n.groups = read32(n.p + 4);
    n.groupStrings = read32(n.p + 8);
    n.algNames = read32(n.p + 12);
    n.tokenCount = read16(n.p + 16);
    n.tokens = n.p + 18;
    // The length is at least 18 here, so the subtractions cannot wrap. These bounds also keep the
    // later differences n.length - n.groups and n.length - n.groupStrings from wrapping.
    if (n.tokenStrings > n.length || n.groups > n.length - 2 || n.groupStrings > n.length ||
        n.algNames > n.length - 4 || 18 + 2 * n.tokenCount > n.length) {
        return false;
    }
    // Every token string ends before the end of the item.
    const uint8_t *lastNul = end;
    while (lastNul > n.p && lastNul[-1] != 0) --lastNul;
    // lastNul points just behind the last NUL of the item, so a token string that starts before it
    // must meet a terminator in time. One backward scan thus replaces a search per token. The two
    // marker values are not offsets and are exempt.
    for (uint32_t i = 0; i < n.tokenCount; ++i) {
        uint16_t t = n.token(i);
        if (t != 0xffff && t != 0xfffe && n.p + n.tokenStrings + t >= lastNul) return false;
    }
    uint32_t count = n.groupCount();
    if (2 + 6 * count > n.length - n.groups) return false;
    for (uint32_t i = 0; i < count; ++i) {
        // Strictly ascending groups are what the bisection in findGroup() and the forward walk in
        // Enumerator::gap() need. The largest value allowed is 0x87ff, the group of U+10FFFF.
        if (n.groupMsb(i) > (0x10ffff >> 5) || (i > 0 && n.groupMsb(i) <= n.groupMsb(i - 1))) {
            return false;
        }
        const uint8_t *g = n.group(i);
        uint32_t offset = (uint32_t)read16(g + 2) << 16 | read16(g + 4);
        if (offset >= n.length - n.groupStrings) return false;
        uint16_t offsets[33];
        // Decoding each group once here is the reason that the lookups use the returned line
        // pointer without testing it for null.
        if (uprv_decodeNameGroupLengths(n.groupText(i), end, offsets) == nullptr) return false;
    }
    const uint8_t *rec = n.p + n.algNames + 4;
    uint32_t ranges = read32(n.p + n.algNames);
    uint32_t previousEnd = 0;
    for (uint32_t i = 0; i < ranges; ++i) {
        if (end - rec < 12) return false;
        uint16_t size = read16(rec + 10);
        // A size below 12 would not cover the fixed fields, and a size of 0 would keep the record
        // loops from advancing. The size also bounds the strings of the record.
        if (size < 12 || size > end - rec) return false;
        const uint8_t *recEnd = rec + size;
        AlgRange r;
        r.start = read32(rec);
        r.end = read32(rec + 4);
        r.type = rec[8];
        r.variant = rec[9];
        // Ranges must ascend without overlap, since u_enumCharNames() walks them once and treats
        // the space between them as gaps.
        if (r.start > r.end || r.end > 0x10ffff || (i > 0 && r.start <= previousEnd)) return false;
        previousEnd = r.end;
        if (r.type == 0) {
            // Eight digits are the most a 32-bit value has; more would make putHex() shift by 32
            // bits or beyond.
            if (r.variant < 1 || r.variant > 8 || !terminated(rec + 12, recEnd)) return false;
        } else if (r.type == 1) {
            if (r.variant < 1 || r.variant > kMaxFactors || 12 + 2 * r.variant >= size)
                return false;
            const uint8_t *s = rec + 12 + 2 * r.variant;
            if (!terminated(s, recEnd)) return false;
            s += strlen(reinterpret_cast<const char *>(s)) + 1;
            uint64_t product = 1;
            for (int32_t f = 0; f < r.variant; ++f) {
                uint16_t factor = read16(rec + 12 + 2 * f);
                // factorIndexes() divides by the factors, so zero must not get through.
                if (factor == 0) return false;
                product *= factor;
                for (uint16_t k = 0; k < factor; ++k) {
                    if (!terminated(s, recEnd)) return false;
                    s += strlen(reinterpret_cast<const char *>(s)) + 1;
                }
            }
            // With fewer combinations than code points, the first index could reach its factor and
            // nthString() would leave that factor's strings. For example the factors 19, 21 and 28
            // give 11172 names, exactly enough for U+AC00..U+D7A3.
            if (product < (uint64_t)(r.end - r.start) + 1) return false;
        } else {
            return false;
        }
        rec = recEnd;
    }
    return true;
}

UBool U_EXPORT2 isAcceptable(void *, const char *, const char *, const UDataInfo *info) {
    return info->size >= 20 && info->isBigEndian == 0 && info->charsetFamily == 0 &&
           memcmp(info->dataFormat, "unam", 4) == 0 && info->formatVersion[0] == 1;
}

// gNames points into the memory that udata_close() gives up, so both are reset together. Clearing
// gLoaded lets a later call load the item again.
UBool U_EXPORT2 cleanupCharNames() {
    if (gData != nullptr) {
        udata_close(gData);
        gData = nullptr;
    }
    gNames = Names();
    gLoaded = false;
    gMaxNameLength = 0;
    memset(gNameSet, 0, sizeof gNameSet);
    return true;
}

// Loads the names on first use. A failed load is remembered and reported by
// every later call, unless it failed for want of memory: that is tried again.
bool loadNames(UErrorCode *pErrorCode) {
    // The mutex is held just to look at the state. Opening and checking the item happens without
    // it, so two threads may both load; the second look at gLoaded below decides whose copy is
    // kept.
    umtx_lock(nullptr);
    bool loaded = gLoaded;
    UErrorCode failure = gLoadError;
    umtx_unlock(nullptr);
    if (loaded) return true;
    if (U_FAILURE(failure)) {
        *pErrorCode = failure;
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *data = udata_openChoice(nullptr, "zyl", "unames", isAcceptable, nullptr, &status);
    Names n;
    if (U_SUCCESS(status)) {
        n.p = static_cast<const uint8_t *>(udata_getMemory(data));
        int32_t length = udata_getLength(data);
        n.length = length < 0 ? 0x7fffffff : (uint32_t)length;
        if (n.p == nullptr || !validate(n)) {
            status = U_INVALID_FORMAT_ERROR;
            // Closing here and clearing the pointer prevents a second close at the end of the
            // function.
            udata_close(data);
            data = nullptr;
        }
    }
    umtx_lock(nullptr);
    if (gLoaded) {
        // another thread was first: use its copy
    } else if (U_FAILURE(status)) {
        if (U_SUCCESS(gLoadError) && status != U_MEMORY_ALLOCATION_ERROR) gLoadError = status;
    } else {
        gData = data;
        gNames = n;
        gLoaded = true;
        // Ownership has passed to gData; a pointer still set after the unlock is a surplus copy
        // that this thread has to close.
        data = nullptr;
        ucln_registerCommonCleanup(UCLN_COMMON_CHAR_NAMES, cleanupCharNames);
    }
    // Read again under the lock: if this thread's load failed but another one succeeded meanwhile,
    // the call still succeeds.
    loaded = gLoaded;
    umtx_unlock(nullptr);
    if (data != nullptr) udata_close(data);
    if (!loaded) {
        *pErrorCode = status;
        return false;
    }
    return true;
}

// ---- names of code points ------------------------------------------------------------

// Expands line [s, limit) for the name choice into the sink; returns false
// when the sink stopped (a mismatch).
bool expandLine(const Names &n, const uint8_t *s, const uint8_t *limit, int32_t choice,
                Sink &sink) {
    // These two choices start behind one or two semicolons. A line with too few of them lacks the
    // field; that counts as an empty result and not as a failure.
    if (choice == U_UNICODE_10_CHAR_NAME || choice == kIsoComment) {
        if (n.semicolonIsToken()) return true;  // no such fields in this data
        int32_t skip = choice == kIsoComment ? 2 : 1;
        while (skip > 0 && s < limit) {
            if (*s++ == ';') --skip;
        }
        if (skip > 0) return true;
    }
    // Remembers where this name begins, to tell below whether the first field has produced any
    // output.
    int32_t start = sink.length;
    while (s < limit) {
        uint8_t c = *s++;
        // Bytes beyond the token table stand for themselves, with ';' ending the field.
        if (c >= n.tokenCount) {
            if (c == ';') break;
            if (!sink.put((char)c)) return false;
            continue;
        }
        uint32_t t = n.token(c);
        if (t == 0xfffe) {
            if (s >= limit) break;
            // The lead byte forms the high half of the index: lead byte 1 followed by 5 selects
            // token 261. A line that ends after the lead byte, or an index outside the table, ends
            // the name.
            uint32_t index = (uint32_t)c << 8 | *s++;
            if (index >= n.tokenCount) break;
            t = n.token(index);
            if (t >= 0xfffe) continue;  // not a token: nothing to write
        } else if (t == 0xffff) {
            if (c != ';') {
                if (!sink.put((char)c)) return false;
                continue;
            }
            // An empty first field makes the extended choice read on into the next one: the line
            // ";NULL;" gives "NULL" and stops at the second semicolon, because the sink is no
            // longer empty. The plain choice stops at the first semicolon with nothing written.
            if (choice == U_EXTENDED_CHAR_NAME && sink.length == start)
                continue;  // to the 1.0 name
            break;
        }
        if (!sink.put(reinterpret_cast<const char *>(n.p) + n.tokenStrings + t)) return false;
    }
    // True means that the sink did not stop the output, not that a name was found. Callers look at
    // sink.length or sink.matched() for that.
    return true;
}

// The index of the group of c >> 5, or -1.
int32_t findGroup(const Names &n, UChar32 c) {
    uint32_t msb = (uint32_t)c >> 5;
    int32_t start = 0, limit = (int32_t)n.groupCount();
    if (limit == 0) return -1;
    // Bisection over the half-open interval [start, limit): whenever some group has a value of at
    // most msb, the last such group stays inside. The interval shrinks to one group, which the
    // final comparison accepts or rejects.
    while (start < limit - 1) {
        int32_t middle = (start + limit) / 2;
        if (msb < n.groupMsb((uint32_t)middle)) {
            limit = middle;
        } else {
            start = middle;
        }
    }
    return n.groupMsb((uint32_t)start) == msb ? start : -1;
}

void expandStored(const Names &n, UChar32 c, int32_t choice, Sink &sink) {
    int32_t g = findGroup(n, c);
    if (g < 0) return;
    uint16_t offsets[33];
    const uint8_t *lines =
        uprv_decodeNameGroupLengths(n.groupText((uint32_t)g), n.p + n.length, offsets);
    int32_t i = c & 31;
    expandLine(n, lines + offsets[i], lines + offsets[i + 1], choice, sink);
}

int32_t categoryIndex(UChar32 c) {
    // Must come before u_charType(), which has no separate values for these. The mask ignores the
    // plane, so it finds the last two code points of each plane: 0x1ffff & 0xfffe is 0xfffe.
    if ((c >= 0xfdd0 && c <= 0xfdef) || (c & 0xfffe) == 0xfffe) return kNoncharacter;
    if (c >= 0xd800 && c <= 0xdbff) return kLeadSurrogate;
    if (c >= 0xdc00 && c <= 0xdfff) return kTrailSurrogate;
    return u_charType(c);
}

bool extendedName(UChar32 c, Sink &sink) {
    int32_t cat = categoryIndex(c);
    // At least four digits, more only as needed: U+000A ends in "-000A>", U+10FFFF in "-10FFFF>".
    // With its category, U+E000 becomes "<private use area-E000>".
    int32_t digits = 4;
    while (digits < 8 && ((uint32_t)c >> (4 * digits)) != 0) ++digits;
    return sink.put('<') && sink.put(cat < kCategoryCount ? kCategoryNames[cat] : "unknown") &&
           sink.put('-') && putHex(sink, (uint32_t)c, digits) && sink.put('>');
}

// The algorithmic range that contains c; false if none.
bool findRange(const Names &n, UChar32 c, AlgRange *range) {
    // Records vary in length, so they cannot be bisected; each step adds the size stored at byte
    // 10 of the record.
    const uint8_t *rec = n.p + n.algNames + 4;
    uint32_t count = read32(n.p + n.algNames);
    for (uint32_t i = 0; i < count; ++i, rec += read16(rec + 10)) {
        AlgRange r = readRange(n, rec);
        if ((uint32_t)c >= r.start && (uint32_t)c <= r.end) {
            *range = r;
            return true;
        }
    }
    return false;
}

// The index-th NUL-terminated string from s on.
const char *nthString(const char *s, int32_t index) {
    while (index-- > 0) s += strlen(s) + 1;
    return s;
}

// Splits the offset of c in a type-1 range into its factor indexes.
void factorIndexes(const AlgRange &r, UChar32 c, uint16_t indexes[kMaxFactors]) {
    // Treats the offset as a number with mixed radixes whose last digit changes fastest. With
    // start U+AC00 and factors 19, 21, 28, U+D55C has offset 10588: 10588 % 28 = 4, then 378 % 21
    // = 0, leaving 18, so the indexes are 18, 0, 4.
    uint32_t rest = (uint32_t)c - r.start;
    for (int32_t i = r.variant - 1; i > 0; --i) {
        uint16_t factor = r.factor(i);
        indexes[i] = (uint16_t)(rest % factor);
        rest /= factor;
    }
    indexes[0] = (uint16_t)rest;
}

bool factorizedName(const AlgRange &r, const uint16_t indexes[kMaxFactors], Sink &sink) {
    if (!sink.put(r.prefix)) return false;
    const char *s = r.strings;
    // The strings of the factors follow one another, so after writing one piece the pointer skips
    // from the start of this factor's strings over their full count to the next factor.
    for (int32_t i = 0; i < r.variant; ++i) {
        if (!sink.put(nthString(s, indexes[i]))) return false;
        s = nthString(s, r.factor(i));
    }
    return true;
}

bool algorithmicName(const AlgRange &r, UChar32 c, Sink &sink) {
    if (r.type == 0) {
        return sink.put(r.prefix) && putHex(sink, (uint32_t)c, r.variant);
    }
    uint16_t indexes[kMaxFactors];
    factorIndexes(r, c, indexes);
    return factorizedName(r, indexes, sink);
}

// Any choice 0..3; c in 0..0x10FFFF.
void getName(const Names &n, UChar32 c, int32_t choice, Sink &sink) {
    // A code point inside an algorithmic range never reaches the stored names: the 1.0 name and
    // the ISO comment are simply empty there. Elsewhere the extended choice falls back to the
    // bracketed category name when the stored line gave nothing.
    AlgRange r;
    if (findRange(n, c, &r)) {
        if (choice == U_UNICODE_CHAR_NAME || choice == U_EXTENDED_CHAR_NAME) {
            algorithmicName(r, c, sink);
        }
        return;
    }
    expandStored(n, c, choice, sink);
    if (choice == U_EXTENDED_CHAR_NAME && sink.length == 0) {
        extendedName(c, sink);
    }
}

int32_t nameInto(UChar32 code, int32_t choice, char *buffer, int32_t bufferLength,
                 UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return 0;
    // A null buffer is allowed with capacity 0, so that a caller can ask for the length first.
    if (choice < 0 || choice > kIsoComment || bufferLength < 0 ||
        (buffer == nullptr && bufferLength > 0)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    if (!loadNames(pErrorCode)) return 0;
    Sink sink;
    sink.buffer = buffer;
    sink.capacity = bufferLength;
    // A value outside the code point range is no error; it gives an empty string of length 0.
    if (code >= 0 && code <= 0x10ffff) getName(gNames, code, choice, sink);
    return u_terminateChars(buffer, bufferLength, sink.length, pErrorCode);
}

// ---- names to code points ---------------------------------------------------------------

bool matchHex(const char *s, int32_t digits, uint32_t *value) {
    // Accepts exactly the given number of digits followed by the end of the string, in upper case
    // since the caller has converted the name. A name that ends early fails at its NUL, so nothing
    // behind it is read.
    uint32_t v = 0;
    for (int32_t i = 0; i < digits; ++i) {
        char ch = s[i];
        if (ch >= '0' && ch <= '9') {
            v = v << 4 | (uint32_t)(ch - '0');
        } else if (ch >= 'A' && ch <= 'F') {
            v = v << 4 | (uint32_t)(ch - 'A' + 10);
        } else {
            return false;
        }
    }
    *value = v;
    return s[digits] == 0;
}

UChar32 findAlgorithmic(const Names &n, const char *upper) {
    const uint8_t *rec = n.p + n.algNames + 4;
    uint32_t count = read32(n.p + n.algNames);
    for (uint32_t i = 0; i < count; ++i, rec += read16(rec + 10)) {
        AlgRange r = readRange(n, rec);
        size_t prefixLength = strlen(r.prefix);
        // The prefix comparison spares most lookups the costly loop below, which tries the code
        // points of a factorized range one by one.
        if (strncmp(upper, r.prefix, prefixLength) != 0) continue;
        if (r.type == 0) {
            uint32_t v;
            // The range test is needed because the digits may spell a code point that has the
            // right prefix but belongs elsewhere.
            if (matchHex(upper + prefixLength, r.variant, &v) && v >= r.start && v <= r.end) {
                return (UChar32)v;
            }
            continue;
        }
        uint16_t indexes[kMaxFactors];
        factorIndexes(r, (UChar32)r.start, indexes);
        for (uint32_t c = r.start; c <= r.end; ++c) {
            Sink sink;
            sink.compare = upper;
            if (factorizedName(r, indexes, sink) && sink.matched()) return (UChar32)c;
            // Advances the indexes by one code point instead of dividing anew: with a last factor
            // of 28, the indexes 0, 0, 27 become 0, 1, 0.
            for (int32_t f = r.variant - 1; f >= 0; --f) {  // the odometer
                if (++indexes[f] < r.factor(f)) break;
                indexes[f] = 0;
            }
        }
    }
    return -1;
}

UChar32 findStored(const Names &n, const char *upper, int32_t choice) {
    uint32_t count = n.groupCount();
    // There is no index by name, so this expands the stored lines in ascending order until one
    // matches; if a name occurred twice, the lowest code point would be returned.
    for (uint32_t g = 0; g < count; ++g) {
        uint16_t offsets[33];
        const uint8_t *lines = uprv_decodeNameGroupLengths(n.groupText(g), n.p + n.length, offsets);
        for (int32_t i = 0; i < 32; ++i) {
            if (offsets[i] == offsets[i + 1]) continue;
            Sink sink;
            sink.compare = upper;
            // Both tests are needed: expandLine() also returns true when the stored name is merely
            // the beginning of the wanted one.
            if (expandLine(n, lines + offsets[i], lines + offsets[i + 1], choice, sink) &&
                sink.matched()) {
                return (UChar32)(n.groupMsb(g) << 5 | (uint32_t)i);
            }
        }
    }
    return -1;
}

// "<category-hex>" in lower case.
UChar32 findExtended(const char *lower) {
    // Expects that the caller has seen the leading '<'. The first tests require the closing
    // bracket and at least one character between the last dash and it.
    size_t length = strlen(lower);
    if (length < 4 || lower[length - 1] != '>') return -1;
    const char *dash = strrchr(lower, '-');
    if (dash == nullptr || dash == lower + length - 2) return -1;
    uint32_t cp = 0;
    for (const char *s = dash + 1; s < lower + length - 1; ++s) {
        int32_t digit;
        if (*s >= '0' && *s <= '9') {
            digit = *s - '0';
        } else if (*s >= 'a' && *s <= 'f') {
            digit = *s - 'a' + 10;
        } else {
            return -1;
        }
        cp = cp << 4 | (uint32_t)digit;
        // Testing after each digit keeps the value from overflowing, however many digits follow.
        // Leading zeros are accepted in any number.
        if (cp > 0x10ffff) return -1;
    }
    size_t catLength = (size_t)(dash - (lower + 1));
    for (int32_t i = 0; i < kCategoryCount; ++i) {
        if (strlen(kCategoryNames[i]) == catLength &&
            strncmp(kCategoryNames[i], lower + 1, catLength) == 0) {
            // The category must be the real one of the code point: "<control-0041>" is not found,
            // because U+0041 is an uppercase letter.
            return categoryIndex((UChar32)cp) == i ? (UChar32)cp : -1;
        }
    }
    return -1;
}

// ---- enumeration ---------------------------------------------------------------------------

struct Enumerator {
    // The bool methods return false as soon as the callback asks to stop, and u_enumCharNames()
    // then ends at once. The caller splits the interval so that gap() gets no algorithmic code
    // points and range() gets only those of one range.
    const Names &n;
    UEnumCharNamesFn *fn;
    void *context;
    int32_t choice;

    bool report(UChar32 c, Sink &sink, char *buffer) {
        // The sink counts characters that did not fit, so its length may exceed the buffer;
        // clipping keeps the NUL inside the kMaxEnumName + 1 bytes.
        int32_t length = sink.length < kMaxEnumName ? sink.length : kMaxEnumName;
        buffer[length] = 0;
        return fn(context, c, (UCharNameChoice)choice, buffer, length) != 0;
    }
    bool extendedRun(UChar32 start, UChar32 limit) {
        char buffer[kMaxEnumName + 1];
        for (UChar32 c = start; c < limit; ++c) {
            Sink sink;
            sink.buffer = buffer;
            sink.capacity = kMaxEnumName;
            extendedName(c, sink);
            if (!report(c, sink, buffer)) return false;
        }
        return true;
    }
    // Stored names (and, for the extended choice, names of code points
    // without one) in [start, limit), which contains no algorithmic range.
    bool gap(UChar32 start, UChar32 limit) {
        uint32_t count = n.groupCount();
        // Skips the groups that end at or before start. For start 0x45 group 2 is kept, since it
        // ends at 0x60.
        uint32_t g = 0;
        while (g < count && (n.groupMsb(g) + 1) << 5 <= (uint32_t)start) ++g;
        UChar32 c = start;
        char buffer[kMaxEnumName + 1];
        while (c < limit) {
            // After the last group the start is set to the end of the code point space, so the
            // remaining run reaches to limit.
            UChar32 groupStart = g < count ? (UChar32)(n.groupMsb(g) << 5) : 0x110000;
            if (c < groupStart) {
                UChar32 runLimit = groupStart < limit ? groupStart : limit;
                // Code points between groups have no stored line. The extended choice reports them
                // by category; the others pass over the run in one step.
                if (choice == U_EXTENDED_CHAR_NAME && !extendedRun(c, runLimit)) return false;
                c = runLimit;
                continue;
            }
            uint16_t offsets[33];
            const uint8_t *lines =
                uprv_decodeNameGroupLengths(n.groupText(g), n.p + n.length, offsets);
            UChar32 groupLimit = groupStart + 32 < limit ? groupStart + 32 : limit;
            for (; c < groupLimit; ++c) {
                int32_t i = c & 31;
                Sink sink;
                sink.buffer = buffer;
                sink.capacity = kMaxEnumName;
                expandLine(n, lines + offsets[i], lines + offsets[i + 1], choice, sink);
                if (sink.length == 0 && choice == U_EXTENDED_CHAR_NAME) extendedName(c, sink);
                if (sink.length > 0 && !report(c, sink, buffer)) return false;
            }
            ++g;
        }
        return true;
    }
    bool range(const AlgRange &r, UChar32 start, UChar32 limit) {
        if (choice == U_UNICODE_10_CHAR_NAME) return true;
        char buffer[kMaxEnumName + 1];
        if (r.type == 0) {
            Sink sink;
            sink.buffer = buffer;
            sink.capacity = kMaxEnumName;
            // The name is expanded just once; the following code points change only its digits in
            // the buffer, which report() leaves as they are.
            algorithmicName(r, start, sink);
            int32_t length = sink.length;
            for (UChar32 c = start; c < limit; ++c) {
                if (c > start) {  // increment the hexadecimal suffix in place
                    // Adds one with carry from the right: "4E0F" turns its F into 0 and the next 0
                    // into 1, giving "4E10". The step from '9' to 'A' is separate because the two
                    // are not adjacent in ASCII.
                    for (int32_t i = length - 1; i >= length - r.variant; --i) {
                        char &d = buffer[i];
                        if (d == '9') {
                            d = 'A';
                            break;
                        }
                        if (d != 'F') {
                            ++d;
                            break;
                        }
                        d = '0';
                    }
                }
                if (!report(c, sink, buffer)) return false;
            }
            return true;
        }
        uint16_t indexes[kMaxFactors];
        // Starts from the indexes of start and not from zeros, as the enumeration may begin in the
        // middle of the range.
        factorIndexes(r, start, indexes);
        for (UChar32 c = start; c < limit; ++c) {
            Sink sink;
            sink.buffer = buffer;
            sink.capacity = kMaxEnumName;
            factorizedName(r, indexes, sink);
            if (!report(c, sink, buffer)) return false;
            for (int32_t f = r.variant - 1; f >= 0; --f) {
                if (++indexes[f] < r.factor(f)) break;
                indexes[f] = 0;
            }
        }
        return true;
    }
};

// ---- the longest name and the characters of names ------------------------------------------

void computeNameSets(const Names &n) {
    // The work is done without the mutex on local variables and published at the end, so threads
    // that arrive together may compute the same result twice.
    umtx_lock(nullptr);
    bool done = gMaxNameLength > 0;
    umtx_unlock(nullptr);
    if (done) return;
    uint32_t set[8] = {0};
    // Characters that hexadecimal suffixes and the brackets of extended names add; they do not
    // pass through a sink below.
    for (const char *s = "0123456789ABCDEF<>-"; *s != 0; ++s) {
        set[(uint8_t)*s >> 5] |= (uint32_t)1 << ((uint8_t)*s & 31);
    }
    int32_t maxLength = 0;
    auto note = [&maxLength](int32_t length) {
        if (length > maxLength) maxLength = length;
    };
    // Algorithmic ranges.
    const uint8_t *rec = n.p + n.algNames + 4;
    uint32_t count = read32(n.p + n.algNames);
    for (uint32_t i = 0; i < count; ++i, rec += read16(rec + 10)) {
        AlgRange r = readRange(n, rec);
        Sink sink;
        sink.set = set;
        sink.put(r.prefix);
        int32_t length = sink.length;
        if (r.type == 0) {
            length += r.variant;
        } else {
            const char *s = r.strings;
            for (int32_t f = 0; f < r.variant; ++f) {
                // Adds up the longest string of each factor, which gives the longest combination
                // without forming them all. Each string still goes through a sink so that its
                // characters enter the set.
                int32_t longest = 0;
                for (uint16_t k = 0; k < r.factor(f); ++k) {
                    Sink each;
                    each.set = set;
                    each.put(s);
                    if (each.length > longest) longest = each.length;
                    s += strlen(s) + 1;
                }
                length += longest;
            }
        }
        note(length);
    }
    // Extended names: "<" category "-" up to 6 digits ">".
    for (int32_t i = 0; i < kCategoryCount; ++i) {
        Sink sink;
        sink.set = set;
        sink.put(kCategoryNames[i]);
        // Nine more characters: '<', '-', '>' and six digits.
        note(sink.length + 9);
    }
    // Stored names: the Unicode and the 1.0 names.
    for (uint32_t g = 0; g < n.groupCount(); ++g) {
        uint16_t offsets[33];
        const uint8_t *lines = uprv_decodeNameGroupLengths(n.groupText(g), n.p + n.length, offsets);
        for (int32_t i = 0; i < 32; ++i) {
            for (int32_t choice = 0; choice < 2; ++choice) {
                Sink sink;
                sink.set = set;
                expandLine(n, lines + offsets[i], lines + offsets[i + 1], choice, sink);
                note(sink.length);
            }
        }
    }
    umtx_lock(nullptr);
    // Keeps the result of a thread that was first. The set is copied before the length becomes
    // nonzero, and both happen under the lock, because a nonzero length marks the set as complete.
    if (gLoaded && gMaxNameLength == 0) {
        memcpy(gNameSet, set, sizeof set);
        gMaxNameLength = maxLength;
    }
    umtx_unlock(nullptr);
}

}  // namespace

U_CAPI int32_t U_EXPORT2 u_charName(UChar32 code, UCharNameChoice nameChoice, char *buffer,
                                    int32_t bufferLength, UErrorCode *pErrorCode) {
    // This test cannot be left to nameInto(), which also takes the internal ISO comment choice. A
    // null or already failed error code falls through, and nameInto() returns 0 for it.
    if (pErrorCode != nullptr && U_SUCCESS(*pErrorCode) &&
        ((int32_t)nameChoice < 0 || (int32_t)nameChoice >= U_CHAR_NAME_CHOICE_COUNT)) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    return nameInto(code, nameChoice, buffer, bufferLength, pErrorCode);
}

U_CAPI int32_t U_EXPORT2 u_getISOComment(UChar32 c, char *dest, int32_t destCapacity,
                                         UErrorCode *pErrorCode) {
    return nameInto(c, kIsoComment, dest, destCapacity, pErrorCode);
}

U_CAPI UChar32 U_EXPORT2 u_charFromName(UCharNameChoice nameChoice, const char *name,
                                        UErrorCode *pErrorCode) {
    // The error code, not this value, tells a failure: the extended name "<noncharacter-FFFF>"
    // finds the same code point successfully.
    const UChar32 kNotFound = 0xffff;
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return kNotFound;
    if ((int32_t)nameChoice < 0 || (int32_t)nameChoice >= U_CHAR_NAME_CHOICE_COUNT ||
        name == nullptr || *name == 0) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return kNotFound;
    }
    if (!loadNames(pErrorCode)) return kNotFound;
    // Two spellings are needed because stored and algorithmic names are compared in upper case,
    // while the category names of extended names are in lower case. Only ASCII letters are
    // converted.
    char upper[kMaxLookupName], lower[kMaxLookupName];
    int32_t i = 0;
    for (; name[i] != 0; ++i) {
        // Leaves one place for the NUL, so names of up to 119 characters are looked up.
        if (i >= kMaxLookupName - 1) {
            *pErrorCode = U_ILLEGAL_CHAR_FOUND;  // longer than any name
            return kNotFound;
        }
        char c = name[i];
        upper[i] = (c >= 'a' && c <= 'z') ? (char)(c - 0x20) : c;
        lower[i] = (c >= 'A' && c <= 'Z') ? (char)(c + 0x20) : c;
    }
    upper[i] = lower[i] = 0;
    UChar32 found = -1;
    // A leading '<' decides the syntax: such a name is looked up as an extended name alone, and
    // with the other choices it is not found. Algorithmic ranges have no 1.0 names, so they are
    // skipped for that choice.
    if (lower[0] != '<') {
        if (nameChoice != U_UNICODE_10_CHAR_NAME) found = findAlgorithmic(gNames, upper);
        if (found < 0) found = findStored(gNames, upper, nameChoice);
    } else if (nameChoice == U_EXTENDED_CHAR_NAME) {
        found = findExtended(lower);
    }
    if (found < 0) {
        *pErrorCode = U_ILLEGAL_CHAR_FOUND;
        return kNotFound;
    }
    return found;
}

U_CAPI void U_EXPORT2 u_enumCharNames(UChar32 start, UChar32 limit, UEnumCharNamesFn *fn,
                                      void *context, UCharNameChoice nameChoice,
                                      UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return;
    if ((int32_t)nameChoice < 0 || (int32_t)nameChoice >= U_CHAR_NAME_CHOICE_COUNT ||
        fn == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // The interval is clipped and not rejected; if it ends up empty, the function returns without
    // loading the data or setting an error.
    if (limit > 0x110000) limit = 0x110000;
    if (start < 0) start = 0;
    if (start >= limit) return;
    if (!loadNames(pErrorCode)) return;
    const Names &n = gNames;
    Enumerator e{n, fn, context, nameChoice};
    const uint8_t *rec = n.p + n.algNames + 4;
    uint32_t count = read32(n.p + n.algNames);
    // Alternates between gaps and ranges, with start always the next code point to handle. For an
    // interval that begins before a range, the gap in front is reported first, then the part of
    // the range below limit.
    for (uint32_t i = 0; i < count && start < limit; ++i, rec += read16(rec + 10)) {
        AlgRange r = readRange(n, rec);
        if ((UChar32)r.end < start) continue;
        if ((UChar32)r.start > start) {
            UChar32 gapLimit = (UChar32)r.start < limit ? (UChar32)r.start : limit;
            if (!e.gap(start, gapLimit)) return;
            start = gapLimit;
        }
        if (start >= limit) return;
        // The stored end is inclusive, while the enumeration works with exclusive limits.
        UChar32 rangeLimit = (UChar32)r.end + 1 < limit ? (UChar32)r.end + 1 : limit;
        if (!e.range(r, start, rangeLimit)) return;
        start = rangeLimit;
    }
    // What remains lies behind the last range; with no ranges at all it is the whole interval.
    if (start < limit) e.gap(start, limit);
}

U_CAPI int32_t U_EXPORT2 uprv_getMaxCharNameLength(void) {
    // There is no error parameter, so a failed load shows as a length of 0.
    UErrorCode status = U_ZERO_ERROR;
    if (!loadNames(&status)) return 0;
    computeNameSets(gNames);
    return gMaxNameLength;
}

U_CAPI int32_t U_EXPORT2 uprv_getCharNameCharacters(const USetSink *sa) {
    UErrorCode status = U_ZERO_ERROR;
    if (sa == nullptr || !loadNames(&status)) return 0;
    // Fills gNameSet on the first call; without it the loop below would find an empty set.
    computeNameSets(gNames);
    int32_t count = 0;
    for (int32_t c = 0; c < 256; ++c) {
        if ((gNameSet[c >> 5] >> (c & 31)) & 1) {
            sa->add(sa->set, (UChar32)c);  // invariant characters: ASCII code = code point
            ++count;
        }
    }
    return count;
}
