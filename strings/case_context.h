// The context iterator the full case mappings read the text around a code
// point with (After_I, Final_Sigma, More_Above, ...), over UTF-16 or UTF-8
// text: one record and one iterator function per encoding, shared by the
// string functions and the UTF-8 case map.
#ifndef ZYL_STRINGS_CASE_CONTEXT_H
#define ZYL_STRINGS_CASE_CONTEXT_H

#include "zyl/case_properties.h"
#include "zyl/platform.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

U_NAMESPACE_BEGIN
namespace casecontext {

template <typename Unit>
struct CaseContext {
    const Unit *s;
    int32_t start, index, limit;  // the whole source text
    int32_t cpStart, cpLimit;     // the code point being mapped
    int8_t dir;
};

inline UChar32 previous(const UChar *s, int32_t start, int32_t &index) {
    UChar32 c;
    U16_PREV(s, start, index, c);
    return c;
}
inline UChar32 next(const UChar *s, int32_t &index, int32_t limit) {
    UChar32 c;
    U16_NEXT(s, index, limit, c);
    return c;
}
inline UChar32 previous(const uint8_t *s, int32_t start, int32_t &index) {
    UChar32 c;
    U8_PREV(s, start, index, c);
    return c;
}
inline UChar32 next(const uint8_t *s, int32_t &index, int32_t limit) {
    UChar32 c;
    U8_NEXT(s, index, limit, c);
    return c;
}

// dir < 0 starts backward from the code point, dir > 0 forward after it,
// 0 continues; returns U_SENTINEL at the end of the text (and, for UTF-8, a
// negative value for an ill-formed sequence: the walk ends there).
template <typename Unit>
UChar32 U_CALLCONV iterate(void *context, int8_t dir) {
    CaseContext<Unit> *csc = static_cast<CaseContext<Unit> *>(context);
    if (dir < 0) {
        csc->index = csc->cpStart;
        csc->dir = dir;
    } else if (dir > 0) {
        csc->index = csc->cpLimit;
        csc->dir = dir;
    } else {
        dir = csc->dir;
    }
    if (dir < 0) {
        return csc->index <= csc->start ? U_SENTINEL : previous(csc->s, csc->start, csc->index);
    }
    return csc->index >= csc->limit ? U_SENTINEL : next(csc->s, csc->index, csc->limit);
}

}  // namespace casecontext
U_NAMESPACE_END

#endif
