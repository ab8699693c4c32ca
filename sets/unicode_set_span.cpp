// UnicodeSet: spans over UTF-16 and UTF-8 text.
//
// Without strings (or when no string can change the result) a span walks the
// text code point by code point. With strings, a span also considers string
// matches:
// - contained: the furthest position reachable from the start by steps over
//   contained code points and over string matches (matches may overlap the
//   code point runs);
// - simple: from each position, the string match that starts earliest in the
//   code point run before it (then the longest), else the code point run;
// - not contained: up to the first code point in the set or the first start
//   of a string match.
// A string whose code points are all in the set ("irrelevant") cannot change
// a contained or not-contained span. String matches never split a surrogate
// pair of UTF-16 text and never start on a UTF-8 trail byte.
//
// A frozen set answers through its accelerator: the BMPSet tables, or the
// SetStringSpan when its strings matter (in UTF-8 too, where they may not). A thawed set with strings builds the
// string tables of the one kind of span asked for, for that call, and spans
// with the same engine (sets/string_span.h) over its own code points.
#include "zyl/unicode_set.h"

#include "foundation/platform_utils.h"
#include "foundation/vector.h"
#include "sets/bmp_set.h"
#include "sets/span_text.h"
#include "sets/string_span.h"
#include "zyl/string_functions.h"

U_NAMESPACE_BEGIN

namespace {

// The tables a thawed set's span needs: its direction and encoding, and the
// contained kind (which serves the simple condition too) or the not-contained one.
// (For one call, testing the strings at every code point of a not-contained span
// costs less than the stop set a frozen set builds once.)
uint32_t kindOf(bool back, uint32_t encoding, USetSpanCondition cond) {
    return (back ? StringSpanTables::BACK : StringSpanTables::FWD) | encoding |
           (cond == USET_SPAN_NOT_CONTAINED ? StringSpanTables::NOT_CONTAINED
                                            : StringSpanTables::CONTAINED);
}

}  // namespace

int32_t UnicodeSet::span(const UChar *s, int32_t length, USetSpanCondition spanCondition) const {
    if (s == nullptr) {
        return 0;
    }
    if (length < 0) {
        length = u_strlen(s);
    }
    if (length == 0) {
        return 0;
    }
    if (bmpSet != nullptr) {
        return (int32_t)(bmpSet->span(s, s + length, spanCondition) - s);
    }
    if (stringSpan != nullptr) {
        return stringSpan->span(s, length, spanCondition);
    }
    if (stringCount() > 0) {
        StringSpanTables tables;
        tables.build(*this, *strings, kindOf(false, StringSpanTables::UTF16, spanCondition));
        if (tables.needsUtf16()) {
            return tables.span(*this, nullptr, s, length, spanCondition);
        }
    }
    return Utf16Text::walk(*this, s, length, spanCondition != USET_SPAN_NOT_CONTAINED);
}

int32_t UnicodeSet::spanBack(const UChar *s, int32_t length,
                             USetSpanCondition spanCondition) const {
    if (s == nullptr) {
        return 0;
    }
    if (length < 0) {
        length = u_strlen(s);
    }
    if (length == 0) {
        return 0;
    }
    if (bmpSet != nullptr) {
        return (int32_t)(bmpSet->spanBack(s, s + length, spanCondition) - s);
    }
    if (stringSpan != nullptr) {
        return stringSpan->spanBack(s, length, spanCondition);
    }
    if (stringCount() > 0) {
        StringSpanTables tables;
        tables.build(*this, *strings, kindOf(true, StringSpanTables::UTF16, spanCondition));
        if (tables.needsUtf16()) {
            return tables.spanBack(*this, nullptr, s, length, spanCondition);
        }
    }
    return Utf16Text::walkBack(*this, s, length, spanCondition != USET_SPAN_NOT_CONTAINED);
}

int32_t UnicodeSet::spanUTF8(const char *s, int32_t length, USetSpanCondition spanCondition) const {
    if (s == nullptr) {
        return 0;
    }
    if (length < 0) {
        length = (int32_t)uprv_strlen(s);
    }
    if (length == 0) {
        return 0;
    }
    const uint8_t *s8 = reinterpret_cast<const uint8_t *>(s);
    if (bmpSet != nullptr) {
        return (int32_t)(bmpSet->spanUTF8(s8, length, spanCondition) - s8);
    }
    if (stringSpan != nullptr) {
        return stringSpan->spanUTF8(s8, length, spanCondition);
    }
    if (stringCount() > 0) {
        StringSpanTables tables;
        tables.build(*this, *strings, kindOf(false, StringSpanTables::UTF8, spanCondition));
        if (tables.needsUtf8()) {
            return tables.spanUTF8(*this, nullptr, s8, length, spanCondition);
        }
    }
    return Utf8Text::walk(*this, s8, length, spanCondition != USET_SPAN_NOT_CONTAINED);
}

int32_t UnicodeSet::spanBackUTF8(const char *s, int32_t length,
                                 USetSpanCondition spanCondition) const {
    if (s == nullptr) {
        return 0;
    }
    if (length < 0) {
        length = (int32_t)uprv_strlen(s);
    }
    if (length == 0) {
        return 0;
    }
    const uint8_t *s8 = reinterpret_cast<const uint8_t *>(s);
    if (bmpSet != nullptr) {
        return bmpSet->spanBackUTF8(s8, length, spanCondition);
    }
    if (stringSpan != nullptr) {
        return stringSpan->spanBackUTF8(s8, length, spanCondition);
    }
    if (stringCount() > 0) {
        StringSpanTables tables;
        tables.build(*this, *strings, kindOf(true, StringSpanTables::UTF8, spanCondition));
        if (tables.needsUtf8()) {
            return tables.spanBackUTF8(*this, nullptr, s8, length, spanCondition);
        }
    }
    return Utf8Text::walkBack(*this, s8, length, spanCondition != USET_SPAN_NOT_CONTAINED);
}

U_NAMESPACE_END
