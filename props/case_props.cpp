// Case properties of code points: case type, simple and full mappings with
// the SpecialCasing.txt context rules, case folding and case closure, over
// the compiled-in tables of props/generated/case_props_data.cpp (layout in
// props/case_props_data.h).
#include "props/case_fast_path.h"
#include "props/case_props_data.h"

#include "foundation/memory.h"

namespace {

// ---- the properties word and the exception entries ----------------------------

constexpr uint16_t kTypeMask = 3;
constexpr uint16_t kSensitive = 4;
constexpr uint16_t kException = 8;
constexpr uint16_t kDotMask = 0x30;
// Bit 6 is also the lowest delta bit, so it means case-ignorable only in a word with type 0 and
// without the exception bit.
constexpr uint16_t kIgnorable = 0x40;
constexpr int kDeltaShift = 6;
// Bits 4 to 15 leave a 12-bit index, so an exception entry can start no higher than unit 4095.
constexpr int kExcShift = 4;

// These are values of a two-bit field, not flags: 0x30 contains both other patterns, so they have
// to be compared with == after masking. A masked value of 0 stands for a code point that stops the
// accent walks below.
constexpr uint16_t kSoftDotted = 0x10, kAbove = 0x20, kOtherAccent = 0x30;

enum {
    kSlotLower = 0,
    kSlotFold = 1,
    kSlotUpper = 2,
    kSlotTitle = 3,
    kSlotClosure = 6,
    kSlotFull = 7
};
constexpr uint16_t kExcDoubleSlots = 0x100;
// Moves bits 12-13 of an exception word down to the place of kDotMask, for example 0x3000 >> 8 =
// 0x30, so both kinds of word yield the same dot type values.
constexpr int kExcDotShift = 8;
// The full mappings test this flag before the slot of string lengths. A flagged entry therefore
// takes its strings from code, and when no rule applies it falls back to its simple slots.
constexpr uint16_t kExcConditionalSpecial = 0x4000;
constexpr uint16_t kExcConditionalFold = 0x8000;

constexpr uint16_t kFullLengthMask = 0xf;
constexpr uint16_t kClosureLengthMask = 0xf;

// The number of present slots below a slot: bit counts of the low 8 bits of
// the exception word.
struct BitCounts {
    uint8_t n[256];
    constexpr BitCounts() : n() {
        for (int i = 0; i < 256; ++i) {
            // Since i >> 1 is less than i for i > 0, its count is already stored; for i = 0 the
            // zero-initialized n[0] is read. Example: n[0x83] = 1 + n[0x41] = 1 + 2 = 3.
            n[i] = (uint8_t)((i & 1) + n[i >> 1]);
        }
    }
};
constexpr BitCounts kSlotOffsets;

__attribute__((noinline)) uint16_t getSupplementaryProps(const UCaseData *csp, UChar32 c) {
    return utrie_lookup16(&csp->trie, c);  // supplementary or out of range (initial value 0)
}

inline uint16_t getProps(const UCaseData *csp, UChar32 c) {
    // The unsigned cast sends negative values to the slow path together with supplementary ones,
    // so the BMP macro sees just 0 to 0xffff.
    if (__builtin_expect((uint32_t)c <= 0xffff, 1)) {
        return UTRIE_GET16_FROM_BMP(&csp->trie, c);
    }
    return getSupplementaryProps(csp, c);
}

// The same for the built-in data, reading its array directly (one load less
// on the path of u_tolower and its siblings).
inline uint16_t getBuiltinProps(UChar32 c) {
    if (__builtin_expect((uint32_t)c <= 0xffff, 1)) {
        const uint16_t *index = ucase_props_trieIndex;
        int32_t i = c >> UTRIE_SHIFT;
        if ((c & 0xfc00) == 0xd800) {
            i += UTRIE_LEAD_INDEX_DISP;  // lead surrogate code points
        }
        return index[((int32_t)index[i] << UTRIE_INDEX_SHIFT) + (c & UTRIE_MASK)];
    }
    // Default folding: the lead surrogate's value is the index offset of its
    // 32 blocks, 0 when they are all empty (and 0 outside the code points).
    return utrie_lookup16DefaultFoldingIn(ucase_props_trieIndex,
                                          ucase_props_singleton.trie.indexLength, 0, c);
}

inline int32_t getType(uint16_t props) {
    return props & kTypeMask;
}
inline int32_t getDelta(uint16_t props) {
    return (int16_t)props >> kDeltaShift;
}
inline bool isException(uint16_t props) {
    return (props & kException) != 0;
}

// The caller must have checked isException first; otherwise delta and dot bits would be taken for
// an index. The result points at the exception word, and callers step past it before they read
// slots.
inline const uint16_t *getExceptions(const UCaseData *csp, uint16_t props) {
    return csp->exceptions + (props >> kExcShift);
}

inline bool hasSlot(uint16_t excWord, int slot) {
    return (excWord & (1u << slot)) != 0;
}

// pe points at the first slot (just after the exception word).
inline int32_t getSlotValue(uint16_t excWord, int slot, const uint16_t *pe) {
    // Counts the present slots below the wanted one. With slots 0, 2 and 7 present (0x85), slot 7
    // is masked to 0x05, which counts 2, so its value is pe[2]. The slot itself must be present,
    // or the value of a later slot or a string unit is returned.
    int32_t offset = kSlotOffsets.n[excWord & ((1u << slot) - 1)];
    if ((excWord & kExcDoubleSlots) == 0) {
        return pe[offset];
    }
    // One wide value makes every slot of the entry two units wide, so the offset doubles as well.
    // The units 0x0001 0x0428 give U+10428.
    pe += 2 * offset;
    return ((int32_t)pe[0] << 16) | pe[1];
}

// The first unit after the slots: the full-mapping strings, then the closure.
inline const uint16_t *getStrings(uint16_t excWord, const uint16_t *pe) {
    // The mask drops the flag bits 8 to 15, which would index past the 256 counts.
    int32_t count = kSlotOffsets.n[excWord & 0xff];
    return pe + ((excWord & kExcDoubleSlots) ? 2 * count : count);
}

// Gives the context tests one scale for both word layouts. In an exception word the dot type has
// moved up, because bits 4 and 5 of the properties word are then part of the index.
inline int32_t getDotType(const UCaseData *csp, UChar32 c) {
    uint16_t props = getProps(csp, c);
    if (!isException(props)) {
        return props & kDotMask;
    }
    return (*getExceptions(csp, props) >> kExcDotShift) & kDotMask;
}

// ---- fixed strings of the conditional rules -------------------------------------

const UChar iDot[2] = {0x69, 0x307};
// These strings have no terminating NUL. Callers get a pointer to them and must use the returned
// length.
const UChar jDot[2] = {0x6a, 0x307};
const UChar iOgonekDot[2] = {0x12f, 0x307};
const UChar iDotGrave[3] = {0x69, 0x307, 0x300};
const UChar iDotAcute[3] = {0x69, 0x307, 0x301};
const UChar iDotTilde[3] = {0x69, 0x307, 0x303};

// ---- case locales -----------------------------------------------------------------

int32_t classifyLanguage(const char *locale) {
    if (locale == nullptr) {
        return UCASE_LOC_ROOT;
    }
    // The language subtag, lowercased, when it is 2 or 3 letters long.
    char lang[4];
    int32_t length = 0;
    for (;;) {
        char ch = locale[length];
        if (ch == 0 || ch == '-' || ch == '_') {
            break;
        }
        if (length == 3) {
            return UCASE_LOC_ROOT;
        }
        if (ch >= 'A' && ch <= 'Z') {
            ch = (char)(ch + ('a' - 'A'));
        }
        lang[length++] = ch;
    }
    lang[length] = 0;
    static const struct {
        const char *language;
        int32_t code;
    } kLanguages[] = {
        {"tr", UCASE_LOC_TURKISH},  {"tur", UCASE_LOC_TURKISH},   {"az", UCASE_LOC_TURKISH},
        {"aze", UCASE_LOC_TURKISH}, {"lt", UCASE_LOC_LITHUANIAN}, {"lit", UCASE_LOC_LITHUANIAN},
        {"nl", UCASE_LOC_DUTCH},    {"nld", UCASE_LOC_DUTCH},
    };
    for (const auto &entry : kLanguages) {
        if (strcmp(entry.language, lang) == 0) {
            return entry.code;
        }
    }
    return UCASE_LOC_ROOT;
}

// A cached code is returned without looking at the locale string. The cache must therefore start
// as UCASE_LOC_UNKNOWN and be reset to it when the same variable is used for another locale. A
// null locCache is allowed and means that the string is parsed on each call.
int32_t getCaseLocale(const char *locale, int32_t *locCache) {
    if (locCache != nullptr && *locCache != UCASE_LOC_UNKNOWN) {
        return *locCache;
    }
    int32_t code = classifyLanguage(locale);
    if (locCache != nullptr) {
        *locCache = code;
    }
    return code;
}

// ---- context tests (SpecialCasing.txt conditions) ---------------------------------

// Final_Sigma: before C a cased letter (dir -1), after C none (dir +1), with
// case-ignorable code points in between skipped.
bool isFollowedByCasedLetter(const UCaseData *csp, UCaseContextIterator *iter, void *context,
                             int8_t dir) {
    // Without an iterator there is no context, and the condition counts as not met. The other
    // context tests do the same.
    if (iter == nullptr) {
        return false;
    }
    // A nonzero dir starts the walk from C in that direction, 0 continues it, and a negative
    // result marks the end of the text. All the context tests call the iterator this way.
    for (UChar32 c = iter(context, dir); c >= 0; c = iter(context, 0)) {
        // The result is positive for a cased letter, -1 for a case-ignorable code point and 0 for
        // everything else. A letter that is both cased and case-ignorable counts as cased and ends
        // the walk with true.
        int32_t type = ucase_getTypeOrIgnorable(csp, c);
        if (type > 0) {
            return true;
        }
        if (type == 0) {
            return false;
        }
        // case-ignorable: keep walking
    }
    return false;
}

// The other four conditions walk from C (backward for dir -1, forward for
// +1) over code points of combining class neither 0 nor 230 ("other
// accent"), and ask whether the first code point that is not one of them, or
// one of them itself, is what the condition looks for.
template <typename Sought>
bool scanPastOtherAccents(const UCaseData *csp, UCaseContextIterator *iter, void *context,
                          int8_t dir, Sought sought) {
    if (iter == nullptr) {
        return false;
    }
    for (;; dir = 0) {
        UChar32 c = iter(context, dir);
        if (c < 0) {
            return false;
        }
        int32_t dot = getDotType(csp, c);
        if (sought(c, dot)) {
            return true;
        }
        if (dot != kOtherAccent) {
            return false;
        }
    }
}

// After_Soft_Dotted: a soft-dotted letter before C, with no intervening
// combining class 230 or 0.
bool isPrecededBySoftDotted(const UCaseData *csp, UCaseContextIterator *iter, void *context) {
    return scanPastOtherAccents(csp, iter, context, -1,
                                [](UChar32, int32_t dot) { return dot == kSoftDotted; });
}

// After_I: an uppercase I before C, with no intervening combining class 230 or 0.
bool isPrecededByI(const UCaseData *csp, UCaseContextIterator *iter, void *context) {
    return scanPastOtherAccents(csp, iter, context, -1,
                                [](UChar32 c, int32_t) { return c == 0x49; });
}

// More_Above: a combining class 230 after C, with no intervening class 0.
bool isFollowedByMoreAbove(const UCaseData *csp, UCaseContextIterator *iter, void *context) {
    return scanPastOtherAccents(csp, iter, context, 1,
                                [](UChar32, int32_t dot) { return dot == kAbove; });
}

// Before_Dot: U+0307 after C, with no intervening combining class 230 or 0.
bool isFollowedByDotAbove(const UCaseData *csp, UCaseContextIterator *iter, void *context) {
    return scanPastOtherAccents(csp, iter, context, 1,
                                [](UChar32 c, int32_t) { return c == 0x307; });
}

// ---- shared bodies ------------------------------------------------------------------

// The simple mappings. The exception entries are read out of line; without
// exception the delta is masked by the case type instead of branching on it,
// which mixed-case text would mispredict.

__attribute__((noinline)) UChar32 toUpperOrTitleFromException(const UCaseData *csp, UChar32 c,
                                                              uint16_t props, bool upper) {
    const uint16_t *pe = getExceptions(csp, props);
    uint16_t excWord = *pe++;
    // The title slot is used when present; otherwise titlecase falls back to the uppercase slot,
    // and without that slot c stays as it is.
    if (!upper && hasSlot(excWord, kSlotTitle)) {
        return getSlotValue(excWord, kSlotTitle, pe);
    }
    return hasSlot(excWord, kSlotUpper) ? getSlotValue(excWord, kSlotUpper, pe) : c;
}

__attribute__((noinline)) UChar32 toLowerFromException(const UCaseData *csp, UChar32 c,
                                                       uint16_t props) {
    const uint16_t *pe = getExceptions(csp, props);
    uint16_t excWord = *pe++;
    return hasSlot(excWord, kSlotLower) ? getSlotValue(excWord, kSlotLower, pe) : c;
}

// The mask is -1 for types 2 and 3 and 0 for the others, so the delta is either kept whole or
// cleared. For U+0041 with type 2 and delta 32 this adds 32 and gives U+0061; a lowercase letter
// adds 0, although its word holds the delta to its uppercase.
inline UChar32 toLower(const UCaseData *csp, UChar32 c, uint16_t props) {
    if (__builtin_expect(isException(props), 0)) {
        return toLowerFromException(csp, c, props);
    }
    // Types 2 (upper) and 3 (title) have bit 1 set.
    return c + (getDelta(props) & -(int32_t)((props >> 1) & 1));
}

// A title letter without exception comes back unchanged here even when upper is true, because its
// word holds just the delta to lowercase. One with a different uppercase needs an exception entry.
inline UChar32 toUpperOrTitle(const UCaseData *csp, UChar32 c, uint16_t props, bool upper) {
    if (__builtin_expect(isException(props), 0)) {
        return toUpperOrTitleFromException(csp, c, props, upper);
    }
    // Only type 1 (lower) maps up.
    return c + (getDelta(props) & -(int32_t)((props & kTypeMask) == UCASE_LOWER));
}

inline UChar32 foldSimple(const UCaseData *csp, UChar32 c, uint16_t props, uint32_t options) {
    if (!isException(props)) {
        // Without an exception the folding equals the lowercase mapping, so the delta of upper and
        // title letters serves for both.
        if (getType(props) >= UCASE_UPPER) {
            c += getDelta(props);
        }
        return c;
    }
    const uint16_t *pe = getExceptions(csp, props);
    uint16_t excWord = *pe++;
    if (excWord & kExcConditionalFold) {
        // CaseFolding.txt status T: dotted and dotless I for Turkic languages.
        bool turkic = (options & 0xff) != U_FOLD_DEFAULT;
        // The low byte of options selects the Turkic variant; higher bits are ignored here. Both
        // letters return at once, so their slots are not consulted for folding.
        if (c == 0x49) {
            return turkic ? 0x131 : 0x69;
        }
        if (c == 0x130) {
            return turkic ? 0x69 : c;  // no simple default folding for U+0130
        }
    }
    // The fold slot has priority because it holds a folding that differs from the lowercase
    // mapping. Without it the lowercase slot gives the folding.
    if (hasSlot(excWord, kSlotFold)) {
        c = getSlotValue(excWord, kSlotFold, pe);
    } else if (hasSlot(excWord, kSlotLower)) {
        c = getSlotValue(excWord, kSlotLower, pe);
    }
    return c;
}

// The result has four forms: negative (~c) when c maps to itself, 0 when c is removed, a length of
// at most 15 with *pString set, or the mapped code point. Returning ~c keeps the forms apart: an
// unchanged U+0002 gives -3 and cannot be taken for a string of length 2.
int32_t toFullUpperOrTitle(const UCaseData *csp, UChar32 c, UCaseContextIterator *iter,
                           void *context, const UChar **pString, const char *locale,
                           int32_t *locCache, bool upper) {
    UChar32 result = c;
    uint16_t props = getProps(csp, c);
    if (!isException(props)) {
        if (getType(props) == UCASE_LOWER) {
            result = c + getDelta(props);
        }
    } else {
        const uint16_t *pe = getExceptions(csp, props);
        uint16_t excWord = *pe++;
        if (excWord & kExcConditionalSpecial) {
            // The locale is resolved only for entries with conditional rules, so other code points
            // do not pay for parsing it.
            int32_t loc = getCaseLocale(locale, locCache);
            if (loc == UCASE_LOC_TURKISH && c == 0x69) {
                return 0x130;  // SpecialCasing: 0069; 0069; 0130; 0130; tr/az
            }
            if (loc == UCASE_LOC_LITHUANIAN && c == 0x307 &&
                isPrecededBySoftDotted(csp, iter, context)) {
                return 0;  // SpecialCasing: 0307; 0307; ; ; lt After_Soft_Dotted
            }
        } else if (hasSlot(excWord, kSlotFull)) {
            // Each nibble is a length, lowest first: lower, fold, upper, title. With 0x2220 the
            // lower string is empty and the fold string takes units 0-1, so the upper string
            // starts at unit 2, and the title string at unit 4 after the upper length is skipped.
            uint16_t full = (uint16_t)getSlotValue(excWord, kSlotFull, pe);
            const uint16_t *s = getStrings(excWord, pe);
            s += (full & kFullLengthMask) + ((full >> 4) & kFullLengthMask);  // lower, fold
            int32_t length = (full >> 8) & kFullLengthMask;
            if (!upper) {
                s += length;
                length = (full >> 12) & kFullLengthMask;
            }
            // A zero length means that there is no string of this kind, and the simple slots below
            // decide. *pString is then left untouched.
            if (length != 0) {
                *pString = reinterpret_cast<const UChar *>(s);
                return length;
            }
        }
        if (!upper && hasSlot(excWord, kSlotTitle)) {
            result = getSlotValue(excWord, kSlotTitle, pe);
        } else if (hasSlot(excWord, kSlotUpper)) {
            result = getSlotValue(excWord, kSlotUpper, pe);
        } else {
            // An entry may exist for other reasons, such as a lowercase mapping or a closure, and
            // have nothing to map up to.
            return ~c;
        }
    }
    return result == c ? ~result : result;
}

const UCaseData &builtin() {
    return ucase_props_singleton;
}

UBool U_CALLCONV addRangeStart(const void *context, UChar32 start, UChar32 /*limit*/,
                               uint32_t /*value*/) {
    const USetSink *sink = static_cast<const USetSink *>(context);
    sink->add(sink->set, start);
    return true;
}

}  // namespace

// ---- the built-in data ---------------------------------------------------------------

U_CAPI const UCaseData *U_EXPORT2 ucase_getSingleton(UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return nullptr;
    }
    return &ucase_props_singleton;
}

U_CAPI void U_EXPORT2 ucase_close(UCaseData *csp) {
    // The built-in object is static: closing it must not free it.
    if (csp != nullptr && csp != &ucase_props_singleton) {
        // Frees the object alone and leaves the tables it points to as they are.
        uprv_free(csp);
    }
}

// ---- simple mappings --------------------------------------------------------------------

U_CAPI UChar32 U_EXPORT2 ucase_tolower(const UCaseData *csp, UChar32 c) {
    // The simple mappings return c itself when there is no mapping, unlike the full ones, which
    // return ~c.
    return toLower(csp, c, getProps(csp, c));
}

U_CAPI UChar32 U_EXPORT2 ucase_toupper(const UCaseData *csp, UChar32 c) {
    return toUpperOrTitle(csp, c, getProps(csp, c), true);
}

U_CAPI UChar32 U_EXPORT2 ucase_totitle(const UCaseData *csp, UChar32 c) {
    return toUpperOrTitle(csp, c, getProps(csp, c), false);
}

U_CAPI UChar32 U_EXPORT2 ucase_fold(const UCaseData *csp, UChar32 c, uint32_t options) {
    return foldSimple(csp, c, getProps(csp, c), options);
}

namespace {

// Also receives negative values and values above 0x10ffff from u_tolower; their zero word makes
// toLower return them unchanged.
__attribute__((noinline)) UChar32 builtinToLowerOutsideBmp(UChar32 c) {
    return toLower(&builtin(), c, getBuiltinProps(c));
}

}  // namespace

U_CAPI UChar32 U_EXPORT2 u_tolower(UChar32 c) {
    if (__builtin_expect((uint32_t)c <= 0xffff, 1)) {
        // The lowercase delta trie has no supplementary data, so its lead
        // surrogate code units read 0 like the lead surrogate code points.
        const uint16_t *index = ucase_props_lowerDeltaTrie;
        size_t block = (size_t)index[(uint32_t)c >> UTRIE_SHIFT] << UTRIE_INDEX_SHIFT;
        // The sum may pass 0xffff, and the mask brings it back. For U+A77D the stored delta is
        // 0x75fc, so 0xa77d + 0x75fc = 0x11d79, which becomes U+1D79.
        return (c + index[block + ((uint32_t)c & UTRIE_MASK)]) & 0xffff;  // delta mod 0x10000
    }
    return builtinToLowerOutsideBmp(c);
}

U_CAPI UChar32 U_EXPORT2 u_toupper(UChar32 c) {
    return toUpperOrTitle(&builtin(), c, getBuiltinProps(c), true);
}

U_CAPI UChar32 U_EXPORT2 u_totitle(UChar32 c) {
    return toUpperOrTitle(&builtin(), c, getBuiltinProps(c), false);
}

U_CAPI UChar32 U_EXPORT2 u_foldCase(UChar32 c, uint32_t options) {
    return foldSimple(&builtin(), c, getBuiltinProps(c), options);
}

// ---- types and flags ----------------------------------------------------------------------

U_CAPI int32_t U_EXPORT2 ucase_getType(const UCaseData *csp, UChar32 c) {
    // Bits 0 to 3 mean the same in both word layouts, so type and sensitivity can be read without
    // touching the exception entry.
    return getType(getProps(csp, c));
}

U_CAPI int32_t U_EXPORT2 ucase_getTypeOrIgnorable(const UCaseData *csp, UChar32 c) {
    uint16_t props = getProps(csp, c);
    int32_t type = getType(props);
    // The type must be ruled out first, because in a cased letter's word bit 6 belongs to the
    // delta: a delta of 1 would look like the ignorable flag. The exception bit is tested below
    // for a similar reason, as bit 6 is then part of the index.
    if (type != UCASE_NONE) {
        return type;
    }
    // U+0307 carries an exception entry (for the Turkic and Lithuanian rules),
    // which leaves no room for the ignorable bit.
    if (c == 0x307 || (props & (kException | kIgnorable)) == kIgnorable) {
        return -1;
    }
    return 0;
}

U_CAPI UBool U_EXPORT2 ucase_isSoftDotted(const UCaseData *csp, UChar32 c) {
    return getDotType(csp, c) == kSoftDotted;
}

U_CAPI UBool U_EXPORT2 ucase_isCaseSensitive(const UCaseData *csp, UChar32 c) {
    return (getProps(csp, c) & kSensitive) != 0;
}

U_CAPI UBool U_EXPORT2 u_isULowercase(UChar32 c) {
    return getType(getBuiltinProps(c)) == UCASE_LOWER;
}

U_CAPI UBool U_EXPORT2 u_isUUppercase(UChar32 c) {
    return getType(getBuiltinProps(c)) == UCASE_UPPER;
}

U_CAPI UBool U_EXPORT2 ucase_binaryProperty(UChar32 c, int32_t which) {
    // Property numbers of the generic property interface.
    enum { kLowercase = 22, kSoftDottedProperty = 27, kUppercase = 30, kCaseSensitive = 34 };
    const UCaseData *csp = &builtin();
    switch (which) {
    case kLowercase: return getType(getProps(csp, c)) == UCASE_LOWER;
    case kSoftDottedProperty: return getDotType(csp, c) == kSoftDotted;
    case kUppercase: return getType(getProps(csp, c)) == UCASE_UPPER;
    case kCaseSensitive: return (getProps(csp, c) & kSensitive) != 0;
    default: return false;
    }
}

// ---- full mappings ----------------------------------------------------------------------------

U_CAPI int32_t U_EXPORT2 ucase_classifyCaseLocale(const char *locale, int32_t *locCache) {
    return getCaseLocale(locale, locCache);
}

U_CAPI int32_t U_EXPORT2 ucase_toFullLower(const UCaseData *csp, UChar32 c,
                                           UCaseContextIterator *iter, void *context,
                                           const UChar **pString, const char *locale,
                                           int32_t *locCache) {
    UChar32 result = c;
    uint16_t props = getProps(csp, c);
    if (!isException(props)) {
        if (getType(props) >= UCASE_UPPER) {
            result = c + getDelta(props);
        }
    } else {
        const uint16_t *pe = getExceptions(csp, props);
        uint16_t excWord = *pe++;
        if (excWord & kExcConditionalSpecial) {
            int32_t loc = getCaseLocale(locale, locCache);
            if (loc == UCASE_LOC_LITHUANIAN && (((c == 0x49 || c == 0x4a || c == 0x12e) &&
                                                 isFollowedByMoreAbove(csp, iter, context)) ||
                                                c == 0xcc || c == 0xcd || c == 0x128)) {
                // Lithuanian keeps the dot of i and j under an accent above:
                // 0049; 0069 0307; 0049; 0049; lt More_Above (and J, I-ogonek)
                // 00CC; 0069 0307 0300; 00CC; 00CC; lt (and U+00CD, U+0128)
                switch (c) {
                case 0x49: *pString = iDot; return 2;
                case 0x4a: *pString = jDot; return 2;
                case 0x12e: *pString = iOgonekDot; return 2;
                case 0xcc: *pString = iDotGrave; return 3;
                case 0xcd: *pString = iDotAcute; return 3;
                default: *pString = iDotTilde; return 3;  // U+0128
                }
            }
            if (loc == UCASE_LOC_TURKISH && c == 0x130) {
                return 0x69;  // 0130; 0069; 0130; 0130; tr/az
            }
            if (loc == UCASE_LOC_TURKISH && c == 0x307 && isPrecededByI(csp, iter, context)) {
                return 0;  // 0307; ; 0307; 0307; tr/az After_I: the dot is removed
            }
            if (loc == UCASE_LOC_TURKISH && c == 0x49 &&
                !isFollowedByDotAbove(csp, iter, context)) {
                return 0x131;  // 0049; 0131; 0049; 0049; tr/az Not_Before_Dot
            }
            if (c == 0x130) {
                *pString = iDot;  // 0130; 0069 0307; 0130; 0130;
                return 2;
            }
            if (c == 0x3a3 && !isFollowedByCasedLetter(csp, iter, context, 1) &&
                isFollowedByCasedLetter(csp, iter, context, -1)) {
                return 0x3c2;  // 03A3; 03C2; 03A3; 03A3; Final_Sigma
            }
            // no rule applies: the simple mapping
        } else if (hasSlot(excWord, kSlotFull)) {
            uint16_t full = (uint16_t)getSlotValue(excWord, kSlotFull, pe);
            int32_t length = full & kFullLengthMask;
            if (length != 0) {
                *pString = reinterpret_cast<const UChar *>(getStrings(excWord, pe));
                return length;
            }
        }
        if (hasSlot(excWord, kSlotLower)) {
            result = getSlotValue(excWord, kSlotLower, pe);
        }
    }
    return result == c ? ~result : result;
}

U_CAPI int32_t U_EXPORT2 ucase_toFullUpper(const UCaseData *csp, UChar32 c,
                                           UCaseContextIterator *iter, void *context,
                                           const UChar **pString, const char *locale,
                                           int32_t *locCache) {
    return toFullUpperOrTitle(csp, c, iter, context, pString, locale, locCache, true);
}

U_CAPI int32_t U_EXPORT2 ucase_toFullTitle(const UCaseData *csp, UChar32 c,
                                           UCaseContextIterator *iter, void *context,
                                           const UChar **pString, const char *locale,
                                           int32_t *locCache) {
    return toFullUpperOrTitle(csp, c, iter, context, pString, locale, locCache, false);
}

U_CAPI int32_t U_EXPORT2 ucase_toFullFolding(const UCaseData *csp, UChar32 c, const UChar **pString,
                                             uint32_t options) {
    UChar32 result = c;
    uint16_t props = getProps(csp, c);
    if (!isException(props)) {
        if (getType(props) >= UCASE_UPPER) {
            result = c + getDelta(props);
        }
    } else {
        const uint16_t *pe = getExceptions(csp, props);
        uint16_t excWord = *pe++;
        if (excWord & kExcConditionalFold) {
            // CaseFolding.txt: 0049; C; 0069 / 0049; T; 0131 and 0130; F; 0069 0307 / 0130; T; 0069
            if ((options & 0xff) == U_FOLD_DEFAULT) {
                if (c == 0x49) {
                    return 0x69;
                }
                if (c == 0x130) {
                    *pString = iDot;
                    return 2;
                }
            } else {
                if (c == 0x49) {
                    return 0x131;
                }
                if (c == 0x130) {
                    return 0x69;
                }
            }
        } else if (hasSlot(excWord, kSlotFull)) {
            uint16_t full = (uint16_t)getSlotValue(excWord, kSlotFull, pe);
            const uint16_t *s = getStrings(excWord, pe) + (full & kFullLengthMask);
            int32_t length = (full >> 4) & kFullLengthMask;
            if (length != 0) {
                *pString = reinterpret_cast<const UChar *>(s);
                return length;
            }
        }
        if (hasSlot(excWord, kSlotFold)) {
            result = getSlotValue(excWord, kSlotFold, pe);
        } else if (hasSlot(excWord, kSlotLower)) {
            result = getSlotValue(excWord, kSlotLower, pe);
        } else {
            return ~c;
        }
    }
    return result == c ? ~result : result;
}

// ---- sets -----------------------------------------------------------------------------------------

U_CAPI void U_EXPORT2 ucase_addRangeStarts(const UCaseData *csp, const USetSink *sink,
                                           UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return;
    }
    if (csp == nullptr || sink == nullptr || sink->add == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // The sink travels as the enumeration context and is cast back in addRangeStart. The null
    // argument is the optional value-mapping callback, so ranges are formed from the raw property
    // words.
    utrie_enum(&csp->trie, nullptr, addRangeStart, sink);
}

U_CAPI void U_EXPORT2 ucase_addClosure(const UCaseData *csp, UChar32 c, const USetSink *sink) {
    // Dotted and dotless i: the Turkic letters never join the closure of the
    // ASCII letters, and U+0130 folds only to a string.
    switch (c) {
    case 0x49: sink->add(sink->set, 0x69); return;
    case 0x69: sink->add(sink->set, 0x49); return;
    case 0x130: sink->addString(sink->set, iDot, 2); return;
    case 0x131: return;
    default: break;
    }

    uint16_t props = getProps(csp, c);
    if (!isException(props)) {
        if (getType(props) != UCASE_NONE && getDelta(props) != 0) {
            sink->add(sink->set, c + getDelta(props));
        }
        return;
    }
    const uint16_t *pe = getExceptions(csp, props);
    uint16_t excWord = *pe++;
    for (int slot = kSlotLower; slot <= kSlotTitle; ++slot) {
        if (hasSlot(excWord, slot)) {
            sink->add(sink->set, getSlotValue(excWord, slot, pe));
        }
    }
    int32_t closureLength = 0;
    if (hasSlot(excWord, kSlotClosure)) {
        closureLength = getSlotValue(excWord, kSlotClosure, pe) & kClosureLengthMask;
    }
    const uint16_t *closure = getStrings(excWord, pe);
    if (hasSlot(excWord, kSlotFull)) {
        uint16_t full = (uint16_t)getSlotValue(excWord, kSlotFull, pe);
        const uint16_t *s = closure + (full & kFullLengthMask);  // skip the lowercase string
        int32_t foldLength = (full >> 4) & kFullLengthMask;
        if (foldLength != 0) {
            sink->addString(sink->set, reinterpret_cast<const UChar *>(s), foldLength);
        }
        full >>= 4;  // the folding, upper and title strings come next
        closure = s + (full & kFullLengthMask) + ((full >> 4) & kFullLengthMask) +
                  ((full >> 8) & kFullLengthMask);
    }
    for (int32_t i = 0; i < closureLength;) {
        UChar32 x = closure[i++];
        if ((x & 0xfc00) == 0xd800 && i < closureLength && (closure[i] & 0xfc00) == 0xdc00) {
            x = (x << 10) + closure[i++] - ((0xd800 << 10) + 0xdc00 - 0x10000);
        }
        sink->add(sink->set, x);
    }
}

namespace {

// Compares s (length units, 1 <= length <= max) with the NUL-padded row
// string t of max units: < 0, 0 or > 0 as s is smaller, equal or greater.
int32_t compareWithRow(const UChar *s, int32_t length, const uint16_t *t, int32_t max) {
    int32_t i = 0;
    for (; i < length; ++i) {
        if (t[i] == 0) {
            return 1;  // the row string ended first
        }
        // Compares by code unit value. The bisection depends on the rows being sorted in this same
        // order.
        int32_t diff = (int32_t)s[i] - (int32_t)t[i];
        if (diff != 0) {
            return diff;
        }
    }
    // Testing length == max first avoids reading t[max], which is the first code point column and
    // not part of the string. If t goes on after length units, s is a prefix and sorts before it:
    // "ff" is smaller than a row "ffi".
    return (length == max || t[length] == 0) ? 0 : -1;
}

}  // namespace

U_CAPI UBool U_EXPORT2 ucase_addStringClosure(const UCaseData *csp, const UChar *s, int32_t length,
                                              const USetSink *sink) {
    if (csp == nullptr || csp->unfold == nullptr || s == nullptr || length <= 1) {
        return false;  // single code points go through ucase_addClosure
    }
    const uint16_t *unfold = csp->unfold;
    int32_t rows = unfold[0];
    int32_t rowWidth = unfold[1];
    int32_t stringWidth = unfold[2];
    if (length > stringWidth) {
        return false;  // longer than any folding
    }
    unfold += rowWidth;  // skip the header row

    int32_t start = 0, limit = rows;
    while (start < limit) {
        int32_t probe = (start + limit) / 2;
        const uint16_t *row = unfold + probe * rowWidth;
        int32_t result = compareWithRow(s, length, row, stringWidth);
        if (result == 0) {
            for (int32_t i = stringWidth; i < rowWidth && row[i] != 0;) {
                UChar32 c = row[i++];
                if ((c & 0xfc00) == 0xd800 && i < rowWidth && (row[i] & 0xfc00) == 0xdc00) {
                    c = (c << 10) + row[i++] - ((0xd800 << 10) + 0xdc00 - 0x10000);
                }
                sink->add(sink->set, c);
                ucase_addClosure(csp, c, sink);
            }
            return true;
        }
        if (result < 0) {
            limit = probe;
        } else {
            start = probe + 1;
        }
    }
    return false;
}

const uint16_t *U_NAMESPACE_QUALIFIER casefast::trieIndex(const UCaseData *csp) {
    return csp->trie.index;
}
