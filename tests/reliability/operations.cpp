// The operations of operations.h.
#include "operations.h"

#include <stdio.h>

#include "data/data_fixtures.h"

#include "zyl/break_iterator.h"
#include "zyl/char_names.h"
#include "zyl/converter.h"
#include "zyl/data.h"
#include "zyl/idna.h"
#include "zyl/normalization.h"
#include "zyl/set.h"
#include "zyl/string_case.h"
#include "zyl/unicode_string.h"

namespace zyltest {

namespace {

// Text in several scripts, with characters that map to several (ß, ǅ, ﬁ),
// that depend on the language (İ, I), that decompose (Hangul, é, ǅ) and one
// outside the BMP.
const UChar kText[] =
    u"Gr\u00fc\u00dfe \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac "
    u"\u0440\u0443\u0441\u0441\u043a\u0438\u0439 \u65e5\u672c\u8a9e \ud55c\uad6d\uc5b4 "
    u"\u0939\u093f\u0928\u094d\u0926\u0940 \U0001D11E \u01c5 \u0130I \ufb01 caf\u00e9";
// Length in UTF-16 units without the terminating NUL; U+1D11E counts as two.
const int32_t kTextLength = (int32_t)(sizeof(kText) / sizeof(kText[0])) - 1;

std::string hex(const UChar *s, int32_t length) {
    std::string out;
    char buffer[8];
    for (int32_t i = 0; i < length; ++i) {
        snprintf(buffer, sizeof(buffer), "%04x ", s[i]);
        out += buffer;
    }
    return out;
}

std::string hexBytes(const char *s, int32_t length) {
    std::string out;
    char buffer[4];
    for (int32_t i = 0; i < length; ++i) {
        // Without the cast a byte such as 0xe9 would be negative where char is signed and print as
        // ffffffe9, cut to fit the buffer.
        snprintf(buffer, sizeof(buffer), "%02x", (uint8_t)s[i]);
        out += buffer;
    }
    return out;
}

// Brings outcomes into a comparable form: on failure the partial text is dropped, so two runs that
// fail with the same status have equal results however far each got.
Outcome done(UErrorCode status, const std::string &result) {
    if (U_FAILURE(status)) {
        return {status, ""};
    }
    return {U_ZERO_ERROR, result};  // warnings are not part of the result
}

// Describes a set as its size followed by its items, so that two runs can be compared as text. A
// range is written in decimal, a string in hex: for A to Z alone the result is "26:65-90 ".
Outcome setOf(const UChar *pattern) {
    UErrorCode status = U_ZERO_ERROR;
    USet *set = uset_openPattern(pattern, -1, &status);
    std::string result;
    if (U_SUCCESS(status)) {
        result = std::to_string(uset_size(set)) + ":";
        int32_t count = uset_getItemCount(set);
        for (int32_t i = 0; i < count && U_SUCCESS(status); ++i) {
            UChar32 start, end;
            UChar str[16];
            int32_t length = uset_getItem(set, i, &start, &end, str, 16, &status);
            // Length 0 means the item is a range, given by start and end; otherwise it is a string
            // in str.
            result += length == 0 ? std::to_string(start) + "-" + std::to_string(end) + " "
                                  : hex(str, length) + " ";
        }
    }
    uset_close(set);
    return done(status, result);
}

Outcome normalized(UNormalizationMode mode, int32_t options) {
    UErrorCode status = U_ZERO_ERROR;
    UChar out[256];
    int32_t length = unorm_normalize(kText, kTextLength, mode, options, out, 256, &status);
    return done(status, hex(out, length));
}

// The signature shared by u_strToUpper and u_strToLower. Titlecasing also takes a break iterator,
// and folding takes options but no locale, so these have functions of their own.
typedef int32_t CaseMapping(UChar *dest, int32_t capacity, const UChar *src, int32_t length,
                            const char *locale, UErrorCode *status);

Outcome caseMapped(CaseMapping *map, const char *locale) {
    UErrorCode status = U_ZERO_ERROR;
    UChar out[256];
    int32_t length = map(out, 256, kText, kTextLength, locale, &status);
    return done(status, hex(out, length));
}

Outcome titlecased(const char *locale) {
    UErrorCode status = U_ZERO_ERROR;
    UChar out[256];
    int32_t length = u_strToTitle(out, 256, kText, kTextLength, nullptr, locale, &status);
    return done(status, hex(out, length));
}

Outcome folded() {
    UErrorCode status = U_ZERO_ERROR;
    UChar out[256];
    int32_t length = u_strFoldCase(out, 256, kText, kTextLength, U_FOLD_CASE_DEFAULT, &status);
    return done(status, hex(out, length));
}

Outcome names() {
    UErrorCode status = U_ZERO_ERROR;
    std::string result;
    char name[128];
    for (UChar32 c : {0x41, 0xe9, 0x3a3, 0x4e00, 0xac01, 0x1d11e, 0xfffd}) {
        int32_t length = u_charName(c, U_UNICODE_CHAR_NAME, name, sizeof(name), &status);
        // After a failure neither length nor name is used; the empty entry does no harm because
        // done drops the text.
        result += std::string(name, U_SUCCESS(status) ? (size_t)length : 0) + ";";
    }
    for (const char *n : {"GREEK SMALL LETTER ALPHA", "HANGUL SYLLABLE GAG", "NO SUCH NAME"}) {
        result += std::to_string(u_charFromName(U_UNICODE_CHAR_NAME, n, &status)) + ";";
        // Only the error for an unknown name is cleared. Another one, such as
        // U_MEMORY_ALLOCATION_ERROR, stays in status and becomes the outcome.
        if (status == U_ILLEGAL_CHAR_FOUND) {
            status = U_ZERO_ERROR;  // the unknown name
            result += "unknown;";
        }
    }
    return done(status, result);
}

Outcome dataItem(const char *path, const char *type, const char *name) {
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *item = udata_open(path, type, name, &status);
    std::string result = U_SUCCESS(status) ? std::to_string(udata_getLength(item)) : "";
    udata_close(item);
    return done(status, result);
}

// An item of a package file, opened by the package's path: the file is
// mapped and the package cached on the first open.
Outcome packageFileItem() {
    // Both statics are set up on the first call only, dir before path, whose initializer writes
    // into it. In the memory failure test that first call is the run in which no allocation is
    // made to fail, and later runs find the file in place.
    static const zyltest::TempDir dir;  // removed at exit
    static const std::string path = [] {
        dir.put("relpkg.dat", zyltest::makePackage(zyltest::sorted(
                                  {{"relpkg/a.txt", zyltest::makeItem("Test", "payload a")},
                                   {"relpkg/b.txt", zyltest::makeItem("Test", "payload b")}})));
        return dir.path() + "/relpkg";
    }();
    // The path ends in the package's name without ".dat"; with name b and type txt it leads to the
    // entry "relpkg/b.txt".
    return dataItem(path.c_str(), "txt", "b");
}

Outcome wordBreaks(const char *locale) {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator *iter = ubrk_open(UBRK_WORD, locale, kText, kTextLength, &status);
    std::string result;
    if (U_SUCCESS(status)) {
        for (int32_t b = ubrk_first(iter); b != UBRK_DONE; b = ubrk_next(iter)) {
            result += std::to_string(b) + " ";
        }
    }
    ubrk_close(iter);
    return done(status, result);
}

// Each of the three labels has a character outside ASCII, so none can pass through unchanged. The
// length -1 marks kName as NUL-terminated.
Outcome idnaToASCII() {
    static const UChar kName[] = u"B\u00fccher.\u043f\u0440\u0438\u043c\u0435\u0440.\u4f8b";
    UErrorCode status = U_ZERO_ERROR;
    UChar out[128];
    int32_t length = uidna_IDNToASCII(kName, -1, out, 128, UIDNA_DEFAULT, nullptr, &status);
    return done(status, hex(out, length));
}

// UnicodeString reports no status here: a string that could not be built turns bogus. The
// replacement comes before toUpper, so each "I" first becomes "ii" and then, by the Turkish rules,
// two U+0130.
Outcome stringOperations() {
    using zyl_4_1::UnicodeString;
    UnicodeString s(kText, kTextLength);
    UnicodeString copy(s);
    s.append(copy).insert(3, copy).findAndReplace(UnicodeString(u"I"), UnicodeString(u"ii"));
    s.toUpper("tr");
    s.append((UChar32)0x1d11e);
    UnicodeString fromBytes("caf\xc3\xa9 \xe2\x82\xac", "UTF-8");  // through a converter
    s.append(fromBytes);
    // All three are checked, since a failure in copy or fromBytes need not leave s itself bogus.
    if (s.isBogus() || copy.isBogus() || fromBytes.isBogus()) {
        return {U_MEMORY_ALLOCATION_ERROR, ""};
    }
    return done(U_ZERO_ERROR, hex(s.getBuffer(), s.length()));
}

}  // namespace

// For a name that ucnv_open rejects, the expected outcome is its error status, which a run short
// of memory must either repeat or replace by U_MEMORY_ALLOCATION_ERROR.
const char *const kConverterNames[] = {
    // algorithmic
    "UTF-8", "CESU-8", "UTF-16", "UTF-32LE", "UTF-7", "IMAP-mailbox-name", "ISO-8859-1", "US-ASCII",
    // tables: single-byte, multi-byte, EBCDIC with shifts, and aliases
    "windows-1252", "KOI8-R", "ibm-930", "Shift_JIS", "EUC-KR", "gb18030", "Big5", "cp1251",
    // stateful and compressing
    "ISO-2022-JP", "ISO_2022,locale=ko,version=1", "ISO_2022,locale=zh,version=1", "HZ",
    "ISCII,version=0", "SCSU", "BOCU-1", "LMBCS-1", "LMBCS-16",
    // unknown
    "no-such-charset", "x-zyl-unknown-42", "ISO_2022,locale=xx"};
const size_t kConverterNameCount = sizeof(kConverterNames) / sizeof(kConverterNames[0]);

// The result joins the converter's name, the bytes and the text converted back. Characters a
// charset lacks need not survive, so the returned text is compared with that of another run, never
// with kText.
Outcome convertWith(const char *name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open(name, &status);
    if (U_FAILURE(status)) {
        ucnv_close(cnv);
        return {status, ""};
    }
    std::string result = std::string(ucnv_getName(cnv, &status)) + ":";
    char bytes[512];
    int32_t n = ucnv_fromUChars(cnv, bytes, sizeof(bytes), kText, kTextLength, &status);
    UChar back[512];
    // A failed conversion leaves no bytes worth reading back, so the second one is skipped and m
    // is 0.
    int32_t m = U_SUCCESS(status) ? ucnv_toUChars(cnv, back, 512, bytes, n, &status) : 0;
    ucnv_close(cnv);
    return done(status, result + hexBytes(bytes, n) + ":" + hex(back, m));
}

// Builds the list afresh in a fixed order at each call. MemoryFailure depends on that order: it
// names and fetches operations by index, in separate calls.
std::vector<Operation> libraryOperations() {
    std::vector<Operation> ops;
    for (size_t i = 0; i < kConverterNameCount; ++i) {
        const char *name = kConverterNames[i];
        // The lambda keeps a copy of the pointer, which stays valid after the loop because the
        // names are string literals.
        ops.push_back({std::string("convert ") + name, [name] { return convertWith(name); }});
    }
    for (const UChar *pattern :
         {u"[:Lu:]", u"[\\p{Script=Greek}&[:L:]]", u"[:^White_Space:]", u"[\\p{Bidi_Class=AL}]",
          u"[\\p{Line_Break=ID}-[:Han:]]", u"[\\p{ccc=230}]", u"[[:Nd:]{ab}]",
          u"[\\N{DIGIT ONE}-\\N{DIGIT FIVE}]", u"[:NFD_Inert:]", u"[\\p{Age=3.2}&[:Mn:]]"}) {
        std::string what = "set ";
        for (const UChar *p = pattern; *p != 0; ++p) {
            what += (char)*p;  // the patterns are ASCII
        }
        ops.push_back({what, [pattern] { return setOf(pattern); }});
    }
    const struct {
        UNormalizationMode mode;
        const char *name;
    } kModes[] = {{UNORM_NFC, "NFC"},
                  {UNORM_NFD, "NFD"},
                  {UNORM_NFKC, "NFKC"},
                  {UNORM_NFKD, "NFKD"},
                  {UNORM_FCD, "FCD"}};
    for (const auto &m : kModes) {
        // Copied out because kModes is gone when the operation runs; a captured reference to m
        // would dangle.
        UNormalizationMode mode = m.mode;
        ops.push_back({std::string("normalize ") + m.name, [mode] { return normalized(mode, 0); }});
    }
    ops.push_back({"normalize NFKC 3.2", [] { return normalized(UNORM_NFKC, UNORM_UNICODE_3_2); }});
    ops.push_back({"upper tr", [] { return caseMapped(u_strToUpper, "tr"); }});
    ops.push_back({"lower lt", [] { return caseMapped(u_strToLower, "lt"); }});
    ops.push_back({"fold", folded});
    ops.push_back({"title nl", [] { return titlecased("nl"); }});
    ops.push_back({"names", names});
    ops.push_back({"item uprops", [] { return dataItem(nullptr, "zyl", "uprops"); }});
    ops.push_back({"item unames", [] { return dataItem(nullptr, "zyl", "unames"); }});
    ops.push_back({"item word.brk", [] { return dataItem("zyldt41l-brkitr", "brk", "word"); }});
    // Here the expected outcome is itself an error, the one for a missing item, so the test also
    // covers allocations made on the way to a failed lookup.
    ops.push_back({"item missing", [] { return dataItem(nullptr, "zyl", "no-such-item"); }});
    ops.push_back({"item of a package file", packageFileItem});
    ops.push_back({"word breaks", [] { return wordBreaks("en"); }});
    ops.push_back({"IDNA", idnaToASCII});
    ops.push_back({"UnicodeString", stringOperations});
    return ops;
}

}  // namespace zyltest
