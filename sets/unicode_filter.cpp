// The abstract bases of sets: functor, matcher and filter.
#include "zyl/unicode_filter.h"

#include "foundation/memory.h"
#include "zyl/utf16.h"

// Supplies the default behaviour of the set bases. A functor converts to neither a matcher nor a
// replacer unless a subclass overrides that, and a filter converts to itself as a matcher.
// Matching comes down to contains() on the one code point at offset, which then moves toward
// limit, forward or backward.
U_NAMESPACE_BEGIN

UnicodeFunctor::~UnicodeFunctor() {}

UClassID U_EXPORT2 UnicodeFunctor::getStaticClassID() {
    // Only the address of classID serves as the identifier; its value is not read.
    static char classID = 0;
    return (UClassID)&classID;
}

UnicodeMatcher *UnicodeFunctor::toMatcher() const {
    return nullptr;
}

UnicodeReplacer *UnicodeFunctor::toReplacer() const {
    return nullptr;
}

UnicodeMatcher::~UnicodeMatcher() {}

void *U_EXPORT2 UnicodeMatcher::operator new(size_t size) noexcept {
    return uprv_malloc(size);
}

void U_EXPORT2 UnicodeMatcher::operator delete(void *p) noexcept {
    uprv_free(p);
}

UnicodeFilter::~UnicodeFilter() {}

UClassID U_EXPORT2 UnicodeFilter::getStaticClassID() {
    static char classID = 0;
    return (UClassID)&classID;
}

UnicodeMatcher *UnicodeFilter::toMatcher() const {
    return const_cast<UnicodeMatcher *>(static_cast<const UnicodeMatcher *>(this));
}

void UnicodeFilter::setData(const TransliterationRuleData *) {}

UMatchDegree UnicodeFilter::matches(const Replaceable &text, int32_t &offset, int32_t limit,
                                    UBool incremental) {
    UChar32 c;
    if (offset < limit && contains(c = text.char32At(offset))) {
        offset += U16_LENGTH(c);
        return U_MATCH;
    }
    if (offset > limit && contains(c = text.char32At(offset))) {
        // Backward: step over the unit at offset, and over the lead of a pair.
        --offset;
        // A backward match at offset 0 ends at -1, where there is no text to read.
        if (offset >= 0) {
            offset -= U16_LENGTH(text.char32At(offset)) - 1;
        }
        return U_MATCH;
    }
    // With no text left before limit, more input could still decide the match.
    if (incremental && offset == limit) {
        return U_PARTIAL_MATCH;
    }
    return U_MISMATCH;
}

U_NAMESPACE_END
