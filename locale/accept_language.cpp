// Choosing a locale for an HTTP Accept-Language list (RFC 2616 14.4): the
// ranges by weight, each tried against the available locales as it is and
// then through its parents.
#include <string.h>

#include "foundation/memory.h"
#include "foundation/platform_utils.h"
#include "foundation/sort.h"
#include "zyl/locale_id.h"
#include "zyl/termination.h"

namespace {

// The extra byte leaves room for the terminator after a name of ULOC_FULLNAME_CAPACITY characters.
// It is also the slot size in the block of parents below, where slot i starts at i *
// kNameCapacity.
constexpr int32_t kNameCapacity = ULOC_FULLNAME_CAPACITY + 1;
constexpr int32_t kInlineItems = 30;

// One accepted header item. It holds only plain data, so it can be moved bytewise when Items
// grows.
struct Range {
    double weight;
    int32_t order;  // position in the header: equal ranges keep it
    char name[kNameCapacity];
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A qvalue (RFC 2616 3.9: digits, '.', digits), read the same whatever the
// C library's numeric locale; what follows the number is ignored.
double readWeight(const char *p, const char *limit) {
    // "0.85" leaves 0 after the integer digits, then adds 8 * 0.1 and 5 * 0.01. Text that starts
    // with neither a digit nor a point gives 0. limit is needed because the item ends at a comma,
    // not at a terminator.
    double value = 0;
    for (; p < limit && '0' <= *p && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
    }
    if (p < limit && *p == '.') {
        double scale = 0.1;
        for (++p; p < limit && '0' <= *p && *p <= '9'; ++p, scale /= 10) {
            value += (*p - '0') * scale;
        }
    }
    return value;
}

// Heavier first; equal weights by name without case; then header order.
int32_t U_EXPORT2 compareRanges(const void *, const void *left, const void *right) {
    const Range *a = static_cast<const Range *>(left);
    const Range *b = static_cast<const Range *>(right);
    if (a->weight != b->weight) {
        return a->weight > b->weight ? -1 : 1;
    }
    int cmp = uprv_stricmp(a->name, b->name);
    if (cmp != 0) {
        return cmp;
    }
    // order differs for every entry of one list, so two distinct entries never compare equal and
    // the result does not depend on the sort being stable.
    return a->order < b->order ? -1 : a->order > b->order ? 1 : 0;
}

// A growable array of T, inline first.
template <typename T>
struct Items {
    // Room grows from 30 to 60 to 120 and so on. Items move by memcpy, so T must be trivially
    // copyable, and a pointer returned by add() is good only until a later add() has to grow the
    // array.
    T inlineItems[kInlineItems];
    T *items = inlineItems;
    int32_t capacity = kInlineItems;
    int32_t count = 0;

    ~Items() {
        if (items != inlineItems) {
            uprv_free(items);
        }
    }
    // A new item at the end, or null when there is no memory for it.
    T *add() {
        if (count == capacity) {
            T *grown = static_cast<T *>(uprv_malloc(2 * capacity * sizeof(T)));
            if (grown == nullptr) {
                return nullptr;
            }
            memcpy(grown, items, count * sizeof(T));
            // Only a heap block may be freed; the first growth leaves the inline array, which is
            // part of this object.
            if (items != inlineItems) {
                uprv_free(items);
            }
            items = grown;
            capacity *= 2;
        }
        return &items[count++];
    }
};

// Rewinds the enumeration first, so each call sees the whole list whatever an earlier call
// consumed. The comparison is exact, case included. A false result may also mean that status has
// failed, so callers have to check it.
bool contains(UEnumeration *available, const char *name, int32_t *longest, UErrorCode *status) {
    uenum_reset(available, status);
    bool found = false;
    while (const char *l = uenum_next(available, nullptr, status)) {
        int32_t length = (int32_t)strlen(l);
        if (longest != nullptr && length > *longest) {
            *longest = length;
        }
        if (!found && strcmp(name, l) == 0) {
            found = true;
            // With longest given, the walk goes on after a match so that the maximum covers every
            // available name.
            if (longest == nullptr) {
                break;
            }
        }
    }
    return found;
}

// Copies at most capacity characters but returns the full length, so a caller can size its buffer:
// "de_CH" with capacity 3 stores "de_" and returns 5, with the shortfall reported through status.
int32_t answer(const char *name, char *result, int32_t capacity, UAcceptResult *outResult,
               UAcceptResult how, UErrorCode *status) {
    if (outResult != nullptr) {
        *outResult = how;
    }
    int32_t length = (int32_t)strlen(name);
    if (capacity > 0) {
        memcpy(result, name, length < capacity ? length : capacity);
    }
    return u_terminateChars(result, capacity, length, status);
}

}  // namespace

U_CAPI int32_t U_EXPORT2 uloc_acceptLanguage(char *result, int32_t resultAvailable,
                                             UAcceptResult *outResult, const char **acceptList,
                                             int32_t acceptListCount,
                                             UEnumeration *availableLocales, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return -1;
    }
    // A null result is accepted together with a capacity of 0, which asks for the length only.
    if (resultAvailable < 0 || (result == nullptr && resultAvailable > 0) || acceptListCount < 0 ||
        (acceptList == nullptr && acceptListCount > 0) || availableLocales == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return -1;
    }
    if (outResult != nullptr) {
        *outResult = ULOC_ACCEPT_FAILED;
    }
    // Exact matches first, in the list's order.
    int32_t longest = 0;
    // This pass covers the whole list before any parent is tried, so an exact match late in the
    // list beats a fallback for an earlier entry: for de_AT, fr with de and fr available, the
    // answer is fr.
    for (int32_t i = 0; i < acceptListCount; ++i) {
        if (contains(availableLocales, acceptList[i], &longest, status)) {
            return answer(acceptList[i], result, resultAvailable, outResult, ULOC_ACCEPT_VALID,
                          status);
        }
        if (U_FAILURE(*status)) {
            return -1;
        }
    }
    // Then the parents, longest first, so that de_CH (from de_CH_1901)
    // comes before de (from de_AT). Every parent is shortened in turn until
    // it is empty; the walk starts at the longest parent or available name.
    char *parents = static_cast<char *>(uprv_malloc(acceptListCount * (size_t)kNameCapacity + 1));
    // The one byte added to the request keeps its size above zero for an empty list, so null here
    // means that memory ran out.
    if (parents == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return -1;
    }
    int32_t longestParent = 0;
    for (int32_t i = 0; i < acceptListCount; ++i) {
        char *parent = parents + i * (size_t)kNameCapacity;
        UErrorCode parentStatus = U_ZERO_ERROR;
        int32_t length = uloc_getParent(acceptList[i], parent, kNameCapacity, &parentStatus);
        // Warnings count as well as errors: a name that fills the slot without a terminator must
        // not get through, because parent[length] would then lie past the slot. An emptied slot is
        // skipped by the walk below.
        if (parentStatus != U_ZERO_ERROR) {
            length = 0;  // too long to be an available locale's name
        }
        parent[length] = 0;
        longestParent = length > longestParent ? length : longestParent;
    }
    int32_t length = longest > longestParent ? longest : longestParent;
    int32_t found = -1;
    // Each round tries only the parents of exactly this length, in list order. For de_AT,
    // de_CH_1901 the slots hold "de" and "de_CH": length 5 tries de_CH, and if that is not
    // available it becomes "de", so length 2 tries both slots.
    for (; length > 0 && found < 0 && U_SUCCESS(*status); --length) {
        for (int32_t i = 0; i < acceptListCount && found < 0; ++i) {
            char *parent = parents + i * (size_t)kNameCapacity;
            if (parent[0] == 0 || (int32_t)strlen(parent) != length) {
                continue;
            }
            if (contains(availableLocales, parent, nullptr, status)) {
                found = i;
            } else {
                // Shortened in place, so the slot comes up again when length has dropped to its
                // new size. The separate status keeps a problem with one name from ending the
                // whole search.
                UErrorCode parentStatus = U_ZERO_ERROR;
                parent[uloc_getParent(parent, parent, kNameCapacity, &parentStatus)] = 0;
            }
        }
    }
    int32_t resultLength = -1;
    // No match leaves -1 as the return value without setting an error; outResult then still says
    // ULOC_ACCEPT_FAILED. The name is copied out of the block before the block is freed.
    if (found >= 0 && U_SUCCESS(*status)) {
        resultLength = answer(parents + found * (size_t)kNameCapacity, result, resultAvailable,
                              outResult, ULOC_ACCEPT_FALLBACK, status);
    }
    uprv_free(parents);
    return resultLength;
}

U_CAPI int32_t U_EXPORT2 uloc_acceptLanguageFromHTTP(char *result, int32_t resultAvailable,
                                                     UAcceptResult *outResult,
                                                     const char *httpAcceptLanguage,
                                                     UEnumeration *availableLocales,
                                                     UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return -1;
    }
    if (httpAcceptLanguage == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return -1;
    }
    Items<Range> ranges;
    // Each round handles the text up to the next comma; p moves on only at the bottom of the loop,
    // past the comma or onto the terminator.
    for (const char *p = httpAcceptLanguage; *p != 0;) {
        const char *itemEnd = strchr(p, ',');
        if (itemEnd == nullptr) {
            itemEnd = p + strlen(p);
        }
        while (p < itemEnd && isSpace(*p)) {
            ++p;
        }
        const char *rangeEnd = p;
        while (rangeEnd < itemEnd && *rangeEnd != ';') {
            ++rangeEnd;
        }
        double weight = 1.0;
        // "q" and "=" are both optional here, with spaces allowed around them. An item without ';'
        // keeps the weight 1.0.
        if (rangeEnd < itemEnd) {  // ;q=0.5
            const char *q = rangeEnd + 1;
            while (q < itemEnd && isSpace(*q)) {
                ++q;
            }
            if (q < itemEnd && *q == 'q') {
                ++q;
            }
            while (q < itemEnd && isSpace(*q)) {
                ++q;
            }
            if (q < itemEnd && *q == '=') {
                ++q;
            }
            while (q < itemEnd && isSpace(*q)) {
                ++q;
            }
            weight = readWeight(q, itemEnd);
        }
        // This trim has to follow the weight parsing, which relies on rangeEnd still pointing at
        // the ';'. It turns "de ;q=0.5" into "de".
        while (rangeEnd > p && isSpace(rangeEnd[-1])) {
            --rangeEnd;
        }
        int32_t rangeLength = (int32_t)(rangeEnd - p);
        // Empty items (",,") are skipped; so are ranges that are no locale
        // ID we could hold (longer than any, or with malformed keywords).
        if (rangeLength > 0 && rangeLength < kNameCapacity) {
            // The range is not terminated inside the header, so it is copied before being handed
            // over as a string.
            char range[kNameCapacity];
            memcpy(range, p, rangeLength);
            range[rangeLength] = 0;
            Range *r = ranges.add();
            if (r == nullptr) {
                *status = U_MEMORY_ALLOCATION_ERROR;
                return -1;
            }
            UErrorCode nameStatus = U_ZERO_ERROR;
            uloc_canonicalize(range, r->name, kNameCapacity, &nameStatus);
            // The slot was taken before the name was known to be usable, so a bad range gives it
            // back and the next one reuses it. The caller's status is untouched: one bad range
            // does not spoil the others.
            if (nameStatus != U_ZERO_ERROR) {
                --ranges.count;
            } else {
                r->weight = weight;
                // count already includes this entry, so order starts at 1; only the relative
                // values matter.
                r->order = ranges.count;
            }
        }
        p = *itemEnd == ',' ? itemEnd + 1 : itemEnd;
    }
    uprv_sortArray(ranges.items, ranges.count, sizeof(Range), compareRanges, nullptr, false,
                   status);
    // These pointers lead into the entries of ranges, so they may be taken only once ranges has
    // stopped growing and is sorted, and ranges must outlive the call below.
    Items<const char *> names;
    for (int32_t i = 0; i < ranges.count && U_SUCCESS(*status); ++i) {
        const char **name = names.add();
        if (name == nullptr) {
            *status = U_MEMORY_ALLOCATION_ERROR;
            break;
        }
        *name = ranges.items[i].name;
    }
    // Catches a failed sort as well as a failed allocation in the loop.
    if (U_FAILURE(*status)) {
        return -1;
    }
    // The remaining arguments, among them availableLocales and the result buffer, are checked in
    // this call. If no range was usable, it gets a count of 0 and finds no match.
    return uloc_acceptLanguage(result, resultAvailable, outResult, names.items, names.count,
                               availableLocales, status);
}
