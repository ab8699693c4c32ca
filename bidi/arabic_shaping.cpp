// Arabic shaping: contextual presentation forms, Lam-Alef ligatures,
// unshaping, tashkeel aggregation and digit conversion (u_shapeArabic).
#include <string.h>

#include "bidi/bidi_impl.h"
#include "bidi/shaping_data.h"
#include "foundation/memory.h"
#include "zyl/arabic_shaping.h"
#include "zyl/string_functions.h"

U_NAMESPACE_BEGIN
namespace shaping {
namespace {

constexpr UChar SPACE = 0x20;
constexpr UChar LAM = 0x644;
constexpr UChar kLamAlefPlaceholder[] = {0x65c, 0x65d, 0, 0x65e, 0, 0x65f};  // by Alef - U+0622
constexpr UChar kLigatureAlef[] = {0x622, 0x622, 0x623, 0x623, 0x625, 0x625, 0x627, 0x627};

// The offset of the form from the isolated one, by (next link class << 4) |
// (last link class << 2) | current link class; "last" is the character
// processed before (to the right in visual order), "next" the one after.
constexpr uint8_t kShapeTable[64] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 3, 0, 1, 0, 1,  // next 0
    0, 0, 2, 2, 0, 0, 1, 2, 0, 1, 1, 2, 0, 1, 1, 3,  // next 1
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 3, 0, 1, 0, 3,  // next 2
    0, 0, 1, 2, 0, 0, 1, 2, 0, 1, 1, 2, 0, 1, 1, 3,  // next 3
};

// The same with the rule for right-joining letters (class 1) applied: they
// have only isolated and final forms, so they keep bit 0 of the offset.
struct MaskedShapeTable {
    uint8_t offsets[64];
    constexpr MaskedShapeTable() : offsets() {
        for (int i = 0; i < 64; ++i) {
            offsets[i] = (i & 3) == JOIN_RIGHT ? (uint8_t)(kShapeTable[i] & 1) : kShapeTable[i];
        }
    }
};
constexpr MaskedShapeTable kShapeOffsets;

inline bool isTashkeel(UChar c) {
    return c >= 0x64b && c <= 0x652;
}
inline bool isLamAlefLigature(UChar c) {
    return c >= 0xfef5 && c <= 0xfefc;
}

uint16_t getLink(UChar c) {
    if (c < 0x622) return 0;  // most text: nothing below the Arabic letters joins
    if (c <= 0x6d3) return gArabicLinks[c - 0x622];
    if (c == 0x200d) return 3;  // ZWJ joins both sides
    if (c >= 0x206d && c <= 0x206f) return 4;
    if (c >= 0xfb50 && c <= 0xfc62) return gPresentationLinksFB[c - 0xfb50];
    if (c >= 0xfe70 && c <= 0xfefc) return gPresentationLinksFE[c - 0xfe70];
    return 0;
}

// The letter of a presentation form (U+FB50..U+FBFF, U+FE70..U+FEFC), or c.
inline UChar formToLetter(UChar c) {
    UChar letter = 0;
    if (c >= 0xfb50 && c <= 0xfbff) {
        letter = gPresentationToLetterFB[c - 0xfb50];
    } else if (c >= 0xfe70 && c <= 0xfefc) {
        letter = gPresentationToLetterFE[c - 0xfe70];
    }
    return letter != 0 ? letter : c;
}

// The form of a letter (not a tashkeel) c with link value currLink between
// the characters before and after it: its presentation form when it is in
// U+0600..U+06FF and has forms, else c itself.
inline UChar letterForm(UChar c, uint16_t currLink, uint16_t lastLink, uint16_t nextLink) {
    const uint8_t shape =
        kShapeOffsets.offsets[((nextLink & 3) << 4) | ((lastLink & 3) << 2) | (currLink & 3)];
    return hasPresentationForms(c, currLink) ? (UChar)(isolatedForm(currLink) + shape) : c;
}

// The form of c (link value currLink) between the last character processed
// (lastLink, before it in logical order) and the next one (nextLink): its
// presentation form when it is a letter of U+0600..U+06FF that has forms or
// a tashkeel, else c itself.
inline UChar contextualForm(UChar c, uint16_t currLink, uint16_t lastLink, uint16_t nextLink,
                            bool shapeTashkeel) {
    if (isTashkeel(c)) {
        // Medial only between two joined letters, never for U+064C and U+064D,
        // nor inside a Lam-Alef.
        bool medial = shapeTashkeel && (lastLink & JOIN_LEFT) && (nextLink & JOIN_RIGHT) &&
                      c != 0x64c && c != 0x64d &&
                      !((nextLink & ALEF_TYPE) && (lastLink & LAM_TYPE));
        return (UChar)(0xfe70 + 2 * (c - 0x64b) + (medial ? 1 : 0));
    }
    return letterForm(c, currLink, lastLink, nextLink);
}

// Presentation forms back to letters, up to lastFE in the U+FE70 block.
// Returns whether a Lam-Alef ligature was seen.
bool formsToLetters(UChar *s, int32_t length, UChar lastFE) {
    bool ligature = false;
    for (int32_t i = 0; i < length; ++i) {
        UChar c = s[i], letter = 0;
        if (c < 0xfb50) {
            continue;
        } else if (c <= 0xfbff) {
            letter = gPresentationToLetterFB[c - 0xfb50];
        } else if (c >= 0xfe70 && c <= lastFE) {
            letter = gPresentationToLetterFE[c - 0xfe70];
        } else if (isLamAlefLigature(c)) {
            ligature = true;
        }
        if (letter != 0) {
            s[i] = letter;
        }
    }
    return ligature;
}

void reverse(UChar *s, int32_t start, int32_t limit) {
    for (int32_t i = start, j = limit - 1; i < j; ++i, --j) {
        UChar t = s[i];
        s[i] = s[j];
        s[j] = t;
    }
}

// dst = src with the part between the leading and trailing spaces reversed.
void copyReversedBetweenSpaces(const UChar *src, int32_t length, UChar *dst) {
    int32_t start = 0, limit = length;
    while (start < length && src[start] == SPACE) {
        dst[start] = SPACE;
        ++start;
    }
    while (limit > start && src[limit - 1] == SPACE) {
        --limit;
        dst[limit] = SPACE;
    }
    for (int32_t i = start, j = limit - 1; i < limit; ++i, --j) {
        dst[i] = src[j];
    }
}

// Reverses s between its leading and its trailing spaces.
void reverseBetweenSpaces(UChar *s, int32_t length) {
    int32_t start = 0, limit = length;
    while (start < length && s[start] == SPACE) ++start;
    while (limit > start && s[limit - 1] == SPACE) --limit;
    reverse(s, start, limit);
}

// Shapes s[0..length) in place; returns the new length. The pass goes
// through the text in logical order: from the end of visual LTR text
// (kStep -1), or from the start of logical text (kStep 1), which gives the
// same forms as reversing it, shaping and reversing back whenever no spaces
// are inserted (spaces stand at the ends either way, and a space joins as
// little as the text's end).
template <int kStep>
int32_t shapeLetters(UChar *s, int32_t length, uint32_t options, bool shapeTashkeel) {
    const int32_t first = kStep > 0 ? 0 : length - 1, end = kStep > 0 ? length : -1;
    // Presentation forms become letters again (unless kept) as the pass
    // first reads them, as current or as next character.
    const bool toLetters = !(options & U_SHAPE_PRESERVE_PRESENTATION);
    auto read = [&](int32_t k) {
        UChar c = s[k];
        if (toLetters && c >= 0xfb50) {
            s[k] = c = formToLetter(c);
        }
        return getLink(c);
    };
    // The Alef of a Lam-Alef ligature is marked with a placeholder: every
    // placeholder in the text is replaced by its ligature form when visited,
    // so after the pass only the marked positions hold one.
    const UChar kRemoved = kLamAlefPlaceholder[0];
    bool ligatureFormed = false;
    uint16_t prevLink = 0, lastLink = 0;
    int32_t lastPos = first;
    // The next non-transparent character in logical order, found once.
    int32_t nextPos = first - kStep;
    uint16_t nextLink = 0;
    for (int32_t i = first; i != end; i += kStep) {
        uint16_t currLink = i == nextPos ? nextLink : read(i);
        if (currLink == 0) {
            // Joins nothing and has no forms: only the neighbours see it.
            prevLink = lastLink;
            lastLink = 0;
            lastPos = i;
            continue;
        }
        if ((currLink & 0xff00) == 0 && (currLink & TRANSPARENT)) {
            continue;  // a mark: it does not change its neighbours' forms
        }
        if ((nextPos - i) * kStep <= 0) {  // not ahead: find it
            nextPos = end;
            nextLink = 0;
            for (int32_t n = i + kStep; n != end; n += kStep) {
                uint16_t link = read(n);
                if (!(link & TRANSPARENT)) {
                    nextPos = n;
                    nextLink = link;
                    break;
                }
            }
        }
        int32_t pos = i;
        if ((currLink & ALEF_TYPE) && (lastLink & LAM_TYPE)) {
            // Lam then Alef in logical order: the Lam becomes the ligature.
            ligatureFormed = true;
            UChar placeholder = kLamAlefPlaceholder[s[i] - 0x622];
            s[i] = kRemoved;
            pos = lastPos;
            s[pos] = placeholder;
            currLink = getLink(placeholder);
            lastLink = prevLink;
        }
        s[pos] = contextualForm(s[pos], currLink, lastLink, nextLink, shapeTashkeel);
        if (!(currLink & TRANSPARENT)) {
            prevLink = lastLink;
            lastLink = currLink;
            lastPos = pos;
        }
    }
    if (!ligatureFormed) {
        return length;
    }
    // The units the ligatures saved.
    int32_t j;
    switch (options & U_SHAPE_LENGTH_MASK) {
    case U_SHAPE_LENGTH_FIXED_SPACES_NEAR:
        for (int32_t i = 0; i < length; ++i) {
            if (s[i] == kRemoved) s[i] = SPACE;
        }
        return length;
    case U_SHAPE_LENGTH_FIXED_SPACES_AT_BEGINNING:
        j = length;
        for (int32_t i = length - 1; i >= 0; --i) {
            if (s[i] != kRemoved) s[--j] = s[i];
        }
        while (j > 0) s[--j] = SPACE;
        return length;
    default:  // at the end, or shrink
        j = 0;
        for (int32_t i = 0; i < length; ++i) {
            if (s[i] != kRemoved) s[j++] = s[i];
        }
        if ((options & U_SHAPE_LENGTH_MASK) == U_SHAPE_LENGTH_GROW_SHRINK) {
            return j;
        }
        while (j < length) s[j++] = SPACE;
        return length;
    }
}

// The gShapingInfo value of the unit c: two loads and an addition, no
// branch (in unsigned 32-bit arithmetic, which needs no widening).
inline uint32_t shapingInfo(const int32_t *offsets, uint32_t c) {
    return gShapingInfo[c + (uint32_t)offsets[c >> 8]];
}

// kShapeOffsets by (next & INFO_CLASS_AS_NEXT) | (last & INFO_CLASS_AS_LAST) |
// (cur & 0xf) for the gShapingInfo values of a character (cur) and of the
// characters that are no marks before (last) and after it (next): 0 for a
// character without forms; for a tashkeel, 1 (medial) between a letter that
// joins on the left and one that joins on the right.
struct InfoShapeTable {
    uint8_t offsets[256];
    constexpr InfoShapeTable() : offsets() {
        for (int i = 0; i < 256; ++i) {
            const int next = i >> 6, last = (i >> 4) & 3;
            if (!(i & INFO_HAS_FORMS)) {
                offsets[i] = 0;
            } else if (i & TRANSPARENT) {
                offsets[i] = (last & JOIN_LEFT) && (next & JOIN_RIGHT) ? 1 : 0;
            } else {
                offsets[i] = kShapeOffsets.offsets[(next << 4) | (last << 2) | (i & 3)];
            }
        }
    }
};
constexpr InfoShapeTable kInfoShapeOffsets;

// The form of the character c with value cur between the characters with
// values last (before it in logical order) and next.
inline UChar formOf(uint32_t c, uint32_t cur, uint32_t last, uint32_t next) {
    return (UChar)(c + (cur >> INFO_DELTA_SHIFT) +
                   kInfoShapeOffsets.offsets[(next & INFO_CLASS_AS_NEXT) |
                                             (last & INFO_CLASS_AS_LAST) | (cur & 0xf)]);
}

// The Lam-Alef placeholder (U+065C..U+065F) for an Alef with value alef.
inline UChar placeholderFor(uint32_t alef) {
    return (UChar)(0x65c + ((alef >> INFO_LIGATURE_SHIFT) & 3));
}

// Whether the eight units from s all lie below U+0622, where nothing joins
// or has forms: for each 16-bit lane x, bit 15 of (x & 0x7fff) + (0x8000 -
// 0x622) is set when x & 0x7fff >= 0x622, without a carry into the next
// lane; bit 15 of x itself covers the rest.
inline bool eightBelowArabic(const UChar *s) {
    constexpr uint64_t kLow = 0x7fff7fff7fff7fffULL, kHigh = 0x8000800080008000ULL;
    constexpr uint64_t kBias = 0x79de79de79de79deULL;  // 0x8000 - 0x622 in each lane
    uint64_t a, b;
    memcpy(&a, s, 8);
    memcpy(&b, s + 4, 8);
    return ((((a & kLow) + kBias) | a | ((b & kLow) + kBias) | b) & kHigh) == 0;
}

// Shapes logical text from src into dest (which has room for length units)
// in one pass, the ligatures shrinking the text: the same result as
// shapeLetters<1> on a copy, without the copy and without the pass that
// removes the Alefs of the ligatures. Text without marks, whose neighbours
// are simply the characters before and after, goes through unmarked(): one
// table lookup per character and no data-dependent branch but for the rare
// Lam-Alef, runs of units below U+0622 copied eight at a time. From a mark
// on, marked() finds the neighbours across the marks, until a few letters
// come without marks again.
class LogicalShaper {
public:
    LogicalShaper(const UChar *src, int32_t length, UChar *dest, uint32_t options,
                  bool shapeTashkeel)
        : src_(src), length_(length), dest_(dest),
          offsets_(gShapingOffsets[(options & U_SHAPE_PRESERVE_PRESENTATION) ? 1 : 0]),
          shapeTashkeel_(shapeTashkeel) {}

    // Returns the length of the result.
    int32_t run() {
        int32_t i = 0;
        while (i < length_) {
            i = unmarked(i);
            if (i < length_) {
                i = marked(i);
            }
        }
        return w_;
    }

private:
    // Shapes from i while no mark is in sight and returns where one stopped
    // it, or the length. The last character that is no mark is always the
    // one written last, at w - 1, and a Lam is shaped together with the Alef
    // after it: the ligature, which is right-joining, needs no character
    // after it for its form. Kept out of line, its state in registers: the
    // hot loop.
    __attribute__((noinline)) int32_t unmarked(int32_t i) {
        const UChar *s = src_ + i;
        const UChar *const limit = src_ + length_, *const lastUnit = limit - 1;
        UChar *d = dest_ + w_;
        const int32_t *const offsets = offsets_;
        uint32_t last = last_, c, cur;
        // Takes the unit at s as the current character; false at the end of
        // the text or at a mark, where this pass stops.
        auto readCurrent = [&] {
            if (s == limit) {
                return false;
            }
            c = *s;
            cur = shapingInfo(offsets, c);
            return !(cur & TRANSPARENT);
        };
        if (!readCurrent()) {
            return stopped(s, d, last);
        }
        while (s < lastUnit) {
            // Units below U+0622 have the value 0: after two of them (or two
            // equal letters, for a cheaper test than two against 0), the
            // units that follow may all stand for themselves. last is then 0
            // and stays 0.
            if (cur == last && limit - s >= 8 && eightBelowArabic(s)) {
                do {
                    memcpy(d, s, 8 * sizeof(UChar));
                    s += 8;
                    d += 8;
                } while (limit - s >= 8 && eightBelowArabic(s));
                if (!readCurrent()) {
                    return stopped(s, d, last);
                }
                continue;
            }
            const uint32_t nc = s[1];
            const uint32_t next = shapingInfo(offsets, nc);
            // A mark next, or a Lam (INFO_LAM << 1 is INFO_ALEF) before an
            // Alef: rare, so the common path is laid out straight.
            if (__builtin_expect(
                    (next & ((cur << 1) | INFO_TRANSPARENT) & (INFO_ALEF | INFO_TRANSPARENT)) != 0,
                    0)) {
                if (next & TRANSPARENT) {
                    return stopped(s, d, last);
                }
                // The Lam becomes the ligature; the Alef goes.
                const UChar p = placeholderFor(next);
                const uint32_t ligature = shapingInfo(offsets, p);
                *d++ = formOf(p, ligature, last, 0);
                last = ligature;
                s += 2;
                if (!readCurrent()) {
                    return stopped(s, d, last);
                }
                continue;
            }
            *d++ = formOf(c, cur, last, next);
            last = cur;
            cur = next;
            c = nc;
            ++s;
        }
        // The last unit, with nothing after it.
        *d++ = formOf(c, cur, last, 0);
        return stopped(s + 1, d, cur);
    }

    // unmarked()'s state kept where it stopped; returns the position.
    int32_t stopped(const UChar *s, const UChar *d, uint32_t last) {
        // marked() reads prev_ only to take back a Lam for a ligature, and
        // unmarked() never stops between a Lam and its Alef.
        prev_ = 0;
        last_ = last;
        w_ = (int32_t)(d - dest_);
        lastOut_ = w_ > 0 ? w_ - 1 : 0;
        return (int32_t)(s - src_);
    }

    // Shapes from i (at least that character), the neighbours of each
    // character found across the marks: each character that is no mark, then
    // the marks after it, which lie between it and the next such character.
    // Returns, for unmarked() to go on, where kPlainRun characters that are
    // no marks have come in a row (vocalized text, a mark every few letters,
    // stays here) and the last of them is not a Lam before an Alef; or the
    // length.
    int32_t marked(int32_t i) {
        constexpr int32_t kPlainRun = 8;
        const UChar *const src = src_;
        UChar *const dest = dest_;
        const int32_t *const offsets = offsets_;
        const int32_t length = length_;
        uint32_t prev = prev_, last = last_;
        int32_t w = w_, lastOut = lastOut_;
        // Writes the marks src[from..to) between last and the character with
        // value next: a tashkeel medial where the letters around it join (as
        // kInfoShapeOffsets says) with tashkeel shaping on, and not inside a
        // Lam-Alef; every other mark as it reads.
        auto writeMarks = [&](int32_t from, int32_t to, uint32_t next) {
            const uint32_t medial =
                shapeTashkeel_ && !((next & INFO_ALEF) && (last & INFO_LAM)) ? 1 : 0;
            for (int32_t k = from; k < to; ++k) {
                const uint32_t c = src[k], mark = shapingInfo(offsets, c);
                dest[w++] =
                    (UChar)(c + (mark >> INFO_DELTA_SHIFT) +
                            (kInfoShapeOffsets.offsets[(next & INFO_CLASS_AS_NEXT) |
                                                       (last & INFO_CLASS_AS_LAST) | (mark & 0xf)] &
                             medial));
            }
        };
        int32_t plain = 0;
        // Marks first, after what unmarked() wrote.
        int32_t q = i;
        uint32_t next = shapingInfo(offsets, src[i]);
        while (next & TRANSPARENT) {
            next = ++q < length ? shapingInfo(offsets, src[q]) : 0;
        }
        writeMarks(i, q, next);
        for (i = q; i < length; i = q) {
            uint32_t cur = next;
            for (q = i + 1; q < length; ++q) {
                next = shapingInfo(offsets, src[q]);
                if (!(next & TRANSPARENT)) {
                    break;
                }
            }
            if (q == length) {
                next = 0;
            }
            uint32_t c = src[i];
            int32_t out;
            if (cur & (last << 1) & INFO_ALEF) {  // a Lam (INFO_LAM << 1) then an Alef
                // The Lam already written, before the marks after it, becomes
                // the ligature; the Alef goes.
                c = placeholderFor(cur);
                cur = shapingInfo(offsets, c);
                last = prev;
                out = lastOut;
            } else {
                out = w++;
            }
            dest[out] = formOf(c, cur, last, next);
            prev = last;
            last = cur;
            lastOut = out;
            if (q > i + 1) {
                writeMarks(i + 1, q, next);
                plain = 0;
            } else if (++plain >= kPlainRun && q < length && !(next & (cur << 1) & INFO_ALEF)) {
                break;
            }
        }
        prev_ = prev;
        last_ = last;
        w_ = w;
        lastOut_ = lastOut;
        return q;
    }

    const UChar *const src_;
    const int32_t length_;
    UChar *const dest_;
    const int32_t *const offsets_;
    const bool shapeTashkeel_;
    // The values of the last two characters that are no marks (after the
    // ligatures), the length written, and where the last one was written.
    uint32_t prev_ = 0, last_ = 0;
    int32_t w_ = 0, lastOut_ = 0;
};

// Unshapes s[0..length) (visual LTR) in place; s has room for capacity
// units. Returns the new length.
int32_t unshapeLetters(UChar *s, int32_t length, int32_t capacity, uint32_t options,
                       UErrorCode *pErrorCode) {
    if (!formsToLetters(s, length, 0xfef4)) {
        return length;
    }
    int32_t ligatures = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (isLamAlefLigature(s[i])) ++ligatures;
    }
    // A ligature becomes Alef then Lam in visual order.
    switch (options & U_SHAPE_LENGTH_MASK) {
    case U_SHAPE_LENGTH_FIXED_SPACES_NEAR:
        for (int32_t i = 0; i < length; ++i) {
            if (isLamAlefLigature(s[i]) && (i == 0 || s[i - 1] != SPACE)) {
                *pErrorCode = U_NO_SPACE_AVAILABLE;
                return 0;
            }
        }
        for (int32_t i = 1; i < length; ++i) {
            if (isLamAlefLigature(s[i])) {
                s[i - 1] = kLigatureAlef[s[i] - 0xfef5];
                s[i] = LAM;
            }
        }
        return length;
    case U_SHAPE_LENGTH_FIXED_SPACES_AT_BEGINNING: {
        int32_t spaces = 0;
        while (spaces < length && s[spaces] == SPACE) ++spaces;
        if (spaces < ligatures) {
            *pErrorCode = U_NO_SPACE_AVAILABLE;
            return 0;
        }
        int32_t j = spaces - ligatures;  // never passes i
        for (int32_t i = spaces; i < length; ++i) {
            UChar c = s[i];
            if (isLamAlefLigature(c)) {
                s[j++] = kLigatureAlef[c - 0xfef5];
                s[j++] = LAM;
            } else {
                s[j++] = c;
            }
        }
        return length;
    }
    default: {  // at the end (consuming trailing spaces), or grow
        int32_t spaces = 0, limit = length, newLength = length;
        if ((options & U_SHAPE_LENGTH_MASK) == U_SHAPE_LENGTH_FIXED_SPACES_AT_END) {
            while (spaces < length && s[length - 1 - spaces] == SPACE) ++spaces;
            if (spaces < ligatures) {
                *pErrorCode = U_NO_SPACE_AVAILABLE;
                return 0;
            }
            limit = length - spaces;
        } else {
            newLength = length + ligatures;
            if (newLength > capacity) {  // not reached: the buffer is sized for it
                *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
                return newLength;
            }
        }
        int32_t j = limit + ligatures;  // never falls below i
        for (int32_t i = limit - 1; i >= 0; --i) {
            UChar c = s[i];
            if (isLamAlefLigature(c)) {
                s[--j] = LAM;
                s[--j] = kLigatureAlef[c - 0xfef5];
            } else {
                s[--j] = c;
            }
        }
        for (j = limit + ligatures; j < newLength; ++j) {
            s[j] = SPACE;  // the spaces left at the end
        }
        return newLength;
    }
    }
}

// Shadda next to another tashkeel becomes one ligature, scanning in logical
// order (backwards for visual text); returns the new length.
int32_t aggregateTashkeel(const UChar *src, int32_t length, UChar *out, bool visual) {
    int32_t j = 0;
    bool combined = false;
    for (int32_t k = 0; k < length; ++k) {
        UChar c = src[visual ? length - 1 - k : k];
        if (j > 0 && !combined) {
            UChar prev = out[j - 1];
            uint16_t both = (uint16_t)(getLink(prev) | getLink(c));
            if ((both & (AGGREGATE_MARK | AGGREGATE_SHADDA)) ==
                (AGGREGATE_MARK | AGGREGATE_SHADDA)) {
                out[j - 1] = (UChar)((prev < c ? prev : c) + 0xf612);
                combined = true;
                continue;
            }
        }
        out[j++] = c;
        combined = false;
    }
    if (visual) {
        reverse(out, 0, j);
    }
    return j;
}

// The length after shaping with grow/shrink or unshaping with grow.
int32_t requiredLength(const UChar *s, int32_t length, uint32_t options) {
    if ((options & U_SHAPE_LENGTH_MASK) != U_SHAPE_LENGTH_GROW_SHRINK) {
        return length;
    }
    int32_t n = length;
    const bool visual =
        (options & U_SHAPE_TEXT_DIRECTION_MASK) == U_SHAPE_TEXT_DIRECTION_VISUAL_LTR;
    if ((options & U_SHAPE_LETTERS_MASK) == U_SHAPE_LETTERS_UNSHAPE) {
        for (int32_t i = 0; i < length; ++i) {
            if (isLamAlefLigature(s[i])) ++n;
        }
        return n;
    }
    for (int32_t i = 0; i + 1 < length; ++i) {
        UChar first = visual ? s[i + 1] : s[i], second = visual ? s[i] : s[i + 1];
        if (first == LAM && (getLink(second) & ALEF_TYPE)) --n;
    }
    return n;
}

void shapeDigits(UChar *s, int32_t length, uint32_t options) {
    const UChar base =
        (options & U_SHAPE_DIGIT_TYPE_MASK) == U_SHAPE_DIGIT_TYPE_AN_EXTENDED ? 0x6f0 : 0x660;
    switch (options & U_SHAPE_DIGITS_MASK) {
    case U_SHAPE_DIGITS_EN2AN:
        for (int32_t i = 0; i < length; ++i) {
            if ((UChar)(s[i] - 0x30) <= 9) s[i] = (UChar)(s[i] - 0x30 + base);
        }
        break;
    case U_SHAPE_DIGITS_AN2EN:
        for (int32_t i = 0; i < length; ++i) {
            if ((UChar)(s[i] - base) <= 9) s[i] = (UChar)(s[i] - base + 0x30);
        }
        break;
    case U_SHAPE_DIGITS_ALEN2AN_INIT_LR:
    case U_SHAPE_DIGITS_ALEN2AN_INIT_AL: {
        UErrorCode status = U_ZERO_ERROR;
        const UBiDiProps *bdp = ubidi_getSingleton(&status);
        bool lastAL = (options & U_SHAPE_DIGITS_MASK) == U_SHAPE_DIGITS_ALEN2AN_INIT_AL;
        const bool visual =
            (options & U_SHAPE_TEXT_DIRECTION_MASK) == U_SHAPE_TEXT_DIRECTION_VISUAL_LTR;
        for (int32_t k = 0; k < length; ++k) {
            int32_t i = visual ? length - 1 - k : k;
            UChar c = s[i];
            UCharDirection dir = ubidi_getClass(bdp, c);
            if (dir == U_LEFT_TO_RIGHT || dir == U_RIGHT_TO_LEFT) {
                lastAL = false;
            } else if (dir == U_RIGHT_TO_LEFT_ARABIC) {
                lastAL = true;
            } else if (dir == U_EUROPEAN_NUMBER && lastAL && (UChar)(c - 0x30) <= 9) {
                s[i] = (UChar)(c - 0x30 + base);
            }
        }
        break;
    }
    default: break;
    }
}

// A buffer of the library's allocator, freed on every return.
struct Owned {
    UChar *p = nullptr;
    ~Owned() { uprv_free(p); }
};

}  // namespace
}  // namespace shaping
U_NAMESPACE_END

using namespace zyl_4_1::shaping;

U_CAPI int32_t U_EXPORT2 u_shapeArabic(const UChar *source, int32_t sourceLength, UChar *dest,
                                       int32_t destSize, uint32_t options, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (source == nullptr || sourceLength < -1 || (dest == nullptr && destSize != 0) ||
        destSize < 0 || (options & U_SHAPE_DIGIT_TYPE_RESERVED) ||
        (options & U_SHAPE_DIGITS_MASK) == U_SHAPE_DIGITS_RESERVED ||
        ((options & U_SHAPE_AGGREGATE_TASHKEEL) &&
         ((options & U_SHAPE_LENGTH_MASK) != U_SHAPE_LENGTH_GROW_SHRINK ||
          (options & U_SHAPE_LETTERS_MASK) != U_SHAPE_LETTERS_SHAPE_TASHKEEL_ISOLATED))) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    if (sourceLength == -1) {
        sourceLength = u_strlen(source);
    }
    if (dest != nullptr && source < dest + destSize && dest < source + sourceLength) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    if (sourceLength == 0) {
        return u_terminateUChars(dest, destSize, 0, pErrorCode);
    }
    const bool visual =
        (options & U_SHAPE_TEXT_DIRECTION_MASK) == U_SHAPE_TEXT_DIRECTION_VISUAL_LTR;

    // Short texts are worked on in buffers on the stack: no allocation.
    constexpr int32_t kStackUnits = 300;
    UChar aggregatedStack[kStackUnits];
    Owned aggregated;
    const UChar *src = source;
    int32_t srcLength = sourceLength;
    if (options & U_SHAPE_AGGREGATE_TASHKEEL) {
        UChar *buffer = aggregatedStack;
        if (sourceLength > kStackUnits) {
            buffer = aggregated.p =
                static_cast<UChar *>(uprv_malloc((size_t)sourceLength * sizeof(UChar)));
            if (buffer == nullptr) {
                *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
                return 0;
            }
        }
        srcLength = aggregateTashkeel(source, sourceLength, buffer, visual);
        src = buffer;
    }

    int32_t destLength;
    const uint32_t letters = options & U_SHAPE_LETTERS_MASK;
    if (letters != U_SHAPE_LETTERS_NOOP) {
        // Shaping never lengthens the text: with room for the source the
        // length need not be known beforehand.
        const bool fits = letters != U_SHAPE_LETTERS_UNSHAPE && destSize >= srcLength;
        const int32_t required = fits ? srcLength : requiredLength(src, srcLength, options);
        if (destSize < required) {
            *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
            return required;
        }
        // Logical text is shaped as it stands unless spaces are to be
        // placed, which the visual form decides.
        const bool inLogicalOrder = !visual && letters != U_SHAPE_LETTERS_UNSHAPE &&
                                    (options & U_SHAPE_LENGTH_MASK) == U_SHAPE_LENGTH_GROW_SHRINK;
        if (inLogicalOrder && fits) {
            destLength =
                LogicalShaper(src, srcLength, dest, options, letters == U_SHAPE_LETTERS_SHAPE)
                    .run();
            shapeDigits(dest, destLength, options);
            return u_terminateUChars(dest, destSize, destLength, pErrorCode);
        }
        const int32_t bufferLength = required > srcLength ? required : srcLength;
        UChar stackBuffer[kStackUnits];
        Owned heap;
        UChar *buffer = stackBuffer;
        if (destSize >= bufferLength) {
            buffer = dest;  // room enough: shape in place, nothing to copy after
        } else if (bufferLength > kStackUnits) {
            heap.p = static_cast<UChar *>(uprv_malloc((size_t)bufferLength * sizeof(UChar)));
            if (heap.p == nullptr) {
                *pErrorCode = U_MEMORY_ALLOCATION_ERROR;
                return 0;
            }
            buffer = heap.p;
        }
        if (visual || inLogicalOrder) {
            memcpy(buffer, src, (size_t)srcLength * sizeof(UChar));
        } else {
            copyReversedBetweenSpaces(src, srcLength, buffer);
        }
        memset(buffer + srcLength, 0, (size_t)(bufferLength - srcLength) * sizeof(UChar));
        if (letters == U_SHAPE_LETTERS_UNSHAPE) {
            destLength = unshapeLetters(buffer, srcLength, bufferLength, options, pErrorCode);
            if (U_FAILURE(*pErrorCode)) {
                return destLength;
            }
        } else {
            destLength = inLogicalOrder ? shapeLetters<1>(buffer, srcLength, options,
                                                          letters == U_SHAPE_LETTERS_SHAPE)
                                        : shapeLetters<-1>(buffer, srcLength, options,
                                                           letters == U_SHAPE_LETTERS_SHAPE);
        }
        if (!visual && !inLogicalOrder) {
            reverseBetweenSpaces(buffer, destLength);
        }
        if (destLength > destSize) {
            *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
            return destLength;
        }
        if (buffer != dest) {
            memcpy(dest, buffer, (size_t)destLength * sizeof(UChar));
        }
    } else {
        if (destSize < srcLength) {
            *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
            return srcLength;
        }
        memcpy(dest, src, (size_t)srcLength * sizeof(UChar));
        destLength = srcLength;
    }
    shapeDigits(dest, destLength, options);
    return u_terminateUChars(dest, destSize, destLength, pErrorCode);
}
