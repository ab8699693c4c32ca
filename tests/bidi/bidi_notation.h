// Readable bidi test texts: ASCII characters stand for bidi classes through
// a class callback, so that a paragraph, its levels and its visual order are
// each one short string.
//
//   a-z L    A-Z R    @ AL    0-9 EN (their own class)    & AN    ' NSM
//   * BN     { LRE    ` LRO   ~ RLE    ^ RLO    } PDF     | B     _ S
//   everything else keeps its class: space WS, + - ES, $ % # ET, , . : / CS,
//   ( ) ! ? = ON, \n \r B, \t S.
#ifndef ZYL_TESTS_BIDI_BIDI_NOTATION_H
#define ZYL_TESTS_BIDI_BIDI_NOTATION_H

#include <memory>
#include <string>
#include <vector>

#include "zyl/bidi.h"

namespace zyltest {

inline UCharDirection U_CALLCONV notationClass(const void *, UChar32 c) {
    if (c >= 'a' && c <= 'z') return U_LEFT_TO_RIGHT;
    if (c >= 'A' && c <= 'Z') return U_RIGHT_TO_LEFT;
    switch (c) {
    case '@': return U_RIGHT_TO_LEFT_ARABIC;
    case '&': return U_ARABIC_NUMBER;
    case '\'': return U_DIR_NON_SPACING_MARK;
    case '*': return U_BOUNDARY_NEUTRAL;
    case '{': return U_LEFT_TO_RIGHT_EMBEDDING;
    case '`': return U_LEFT_TO_RIGHT_OVERRIDE;
    case '~': return U_RIGHT_TO_LEFT_EMBEDDING;
    case '^': return U_RIGHT_TO_LEFT_OVERRIDE;
    case '}': return U_POP_DIRECTIONAL_FORMAT;
    case '|': return U_BLOCK_SEPARATOR;
    case '_': return U_SEGMENT_SEPARATOR;
    default: return (UCharDirection)U_BIDI_CLASS_DEFAULT;
    }
}

struct BiDiCloser {
    void operator()(UBiDi *b) const { ubidi_close(b); }
};
using BiDiPtr = std::unique_ptr<UBiDi, BiDiCloser>;

inline BiDiPtr openBiDi() {
    return BiDiPtr(ubidi_open());
}

inline std::u16string u16(const std::string &ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

inline std::string ascii(const std::u16string &s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? (char)c : '?';
    return out;
}

// The levels as digits (0-9, then letters for 10 and above).
inline std::string levelString(const UBiDiLevel *levels, int32_t length) {
    std::string out;
    for (int32_t i = 0; i < length; ++i) {
        int v = levels[i];
        out += (char)(v < 10 ? '0' + v : 'a' + v - 10);
    }
    return out;
}

// The text in visual order (writeReordered), or "<ERROR>".
inline std::u16string visual(UBiDi *b, uint16_t options = 0) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ubidi_writeReordered(b, nullptr, 0, options, &status);
    std::u16string out((size_t)length + 1, u'\0');
    status = U_ZERO_ERROR;
    ubidi_writeReordered(b, &out[0], length + 1, options, &status);
    if (U_FAILURE(status)) return u"<ERROR>";
    out.resize((size_t)length);
    return out;
}

// The visual map (result-length entries) or the logical map (processed
// length), or {-99} on failure.
inline std::vector<int32_t> indexMap(UBiDi *b, bool visual) {
    UErrorCode status = U_ZERO_ERROR;
    const size_t length = (size_t)(visual ? ubidi_getResultLength(b) : ubidi_getProcessedLength(b));
    std::vector<int32_t> map(length + 1, -7);
    (visual ? ubidi_getVisualMap : ubidi_getLogicalMap)(b, map.data(), &status);
    map.resize(length);
    return U_SUCCESS(status) ? map : std::vector<int32_t>{-99};
}
inline std::vector<int32_t> visualMap(UBiDi *b) {
    return indexMap(b, true);
}
inline std::vector<int32_t> logicalMap(UBiDi *b) {
    return indexMap(b, false);
}

}  // namespace zyltest

#endif
