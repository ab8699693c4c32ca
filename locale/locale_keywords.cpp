// Keywords of locale IDs: the keyword parser behind uloc_getName and
// uloc_canonicalize, reading one value, editing the list in place, and
// enumerating the names.
//
// A keyword list is the text after the ID's '@': name=value items separated
// by ';'. Names are compared in lower case with their spaces removed; values
// keep their case, without the spaces around them. At most 25 keywords of at
// most 24 characters each.
#include <string.h>

#include "foundation/memory.h"
#include "locale/locale_fields.h"
#include "zyl/locale_id.h"
#include "zyl/termination.h"

// One scanner serves all the work on a list: scanKeywordItem reads the item at a position, and its
// callers go on from one past item.end until that is the NUL. appendKeywords gathers the scanned
// items in a local array, sorts them and writes them to a Sink. uloc_openKeywords has it write
// bare names, which uloc_openKeywordList copies into a block that the enumeration callbacks walk.
// uloc_getKeywordValue scans until a name matches, while uloc_setKeywordValue scans the whole list
// before it changes the buffer. Both normalize the requested name with lowerKeywordName first,
// because item names are compared byte for byte.
U_NAMESPACE_BEGIN
namespace locid {

// From " Currency = EUR ;x=y" this yields the name "currency" and the value "EUR", with start at
// the 'C' and end at the ';'. The name is copied, but value, start and end point into the scanned
// text and hold as long as it stays unchanged. On any result but kItem the item is not fully set.
ScanResult scanKeywordItem(const char *pos, KeywordItem *item) {
    while (*pos == ' ') {
        ++pos;
    }
    // Tested after the spaces are skipped, so a list may end in ';' or "; ". An empty item in the
    // middle is different: in "a=b;;c=d" the second ';' is found at once and gives kNoAssign.
    if (*pos == 0) {
        return ScanResult::kEnd;
    }
    const char *end = pos;
    while (*end != 0 && *end != ';') {
        ++end;
    }
    // The search stops at the item's end, so the '=' of a later item is not taken for this one.
    // The first '=' counts: "a=b=c" has the value "b=c".
    const char *assign = static_cast<const char *>(memchr(pos, '=', end - pos));
    if (assign == nullptr) {
        return ScanResult::kNoAssign;
    }
    int32_t length = 0;
    for (const char *p = pos; p < assign; ++p) {
        if (*p != ' ') {
            // Tested before the write, so that the last byte of name stays free for the NUL.
            // Spaces do not count towards the limit.
            if (length == ULOC_KEYWORD_NAME_MAX_LENGTH) {
                return ScanResult::kNameTooLong;
            }
            item->name[length++] = toLower(*p);
        }
    }
    item->name[length] = 0;
    item->nameLength = length;
    if (length == 0) {
        return ScanResult::kEmptyName;
    }
    const char *value = assign + 1;
    while (value < end && *value == ' ') {
        ++value;
    }
    const char *valueEnd = end;
    // The lower bound matters for a value of spaces alone: both pointers then meet at end and the
    // item is accepted with length 0.
    while (valueEnd > value && valueEnd[-1] == ' ') {
        --valueEnd;
    }
    item->value = value;
    item->valueLength = (int32_t)(valueEnd - value);
    item->start = pos;
    item->end = end;
    return ScanResult::kItem;
}

// Maps a scan failure to its status code.
void setScanError(ScanResult result, UErrorCode *status) {
    *status =
        result == ScanResult::kNameTooLong ? U_INTERNAL_PROGRAM_ERROR : U_INVALID_FORMAT_ERROR;
}

namespace {

// The comparison is exact, so name must already be in lower case and without spaces.
int32_t findName(const KeywordItem *items, int32_t count, const char *name) {
    for (int32_t i = 0; i < count; ++i) {
        if (strcmp(items[i].name, name) == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace

// Everything is collected and checked before the first append, which is why an error leaves out as
// it was. The items point into list, so list has to stay unchanged until the values are written.
int32_t appendKeywords(const char *list, Sink &out, bool withValues, const char *extraName,
                       const char *extraValue, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return 0;
    }
    KeywordItem items[ULOC_MAX_KEYWORDS];
    int32_t count = 0;
    for (const char *pos = list;;) {
        KeywordItem item;
        ScanResult result = scanKeywordItem(pos, &item);
        if (result == ScanResult::kEnd) {
            break;
        }
        if (result != ScanResult::kItem) {
            setScanError(result, status);
            return 0;
        }
        if (findName(items, count, item.name) < 0) {  // the first of duplicates wins
            // Reached for new names only, so a list that already holds 25 keywords may still
            // repeat one of them without an error.
            if (count == ULOC_MAX_KEYWORDS) {
                *status = U_INTERNAL_PROGRAM_ERROR;
                return 0;
            }
            items[count++] = item;
        }
        // Stepping past the end is allowed from a ';' but not from the NUL, where the text stops.
        if (*item.end == 0) {
            break;
        }
        pos = item.end + 1;
    }
    // A value written in the ID wins over the extra one: with "currency=USD" in the list, an extra
    // currency=EUR is ignored.
    if (extraName != nullptr && findName(items, count, extraName) < 0) {
        if (count == ULOC_MAX_KEYWORDS) {
            *status = U_INTERNAL_PROGRAM_ERROR;
            return 0;
        }
        // Only the name and value are set, as nothing below reads start or end. extraName is
        // copied without a length check and must fit in name with its NUL.
        KeywordItem &item = items[count++];
        item.nameLength = (int32_t)strlen(extraName);
        memcpy(item.name, extraName, item.nameLength + 1);
        item.value = extraValue;
        item.valueLength = (int32_t)strlen(extraValue);
    }
    // Insertion sort: at most 25 names, mostly in order already.
    for (int32_t i = 1; i < count; ++i) {
        KeywordItem item = items[i];
        int32_t j = i;
        // Names are unique by now, so the order of equal names does not arise.
        for (; j > 0 && strcmp(items[j - 1].name, item.name) > 0; --j) {
            items[j] = items[j - 1];
        }
        items[j] = item;
    }
    for (int32_t i = 0; i < count; ++i) {
        out.append(items[i].name, items[i].nameLength);
        if (withValues) {
            out.append('=');
            out.append(items[i].value, items[i].valueLength);
            if (i + 1 < count) {
                out.append(';');
            }
        } else {
            // The NUL goes through append and so counts in out.length. The empty name that closes
            // a list is left to the caller.
            out.append('\0');
        }
    }
    return count;
}

}  // namespace locid
U_NAMESPACE_END

namespace locid = U_NAMESPACE_QUALIFIER locid;

namespace {

using locid::KeywordItem;
using locid::ScanResult;
using locid::setScanError;

// The requested keyword name as the keyword parser writes names: lower case,
// without spaces. False (with the status set) for a missing, empty or too
// long name.
bool lowerKeywordName(const char *name, char lower[ULOC_KEYWORD_NAME_MAX_LENGTH + 1],
                      int32_t *length, UErrorCode *status) {
    int32_t n = 0;
    // A null name skips the loop and ends in the same error as an empty name or one made of
    // spaces.
    for (const char *p = name; p != nullptr && *p != 0; ++p) {
        if (*p != ' ') {
            if (n == ULOC_KEYWORD_NAME_MAX_LENGTH) {
                *status = U_INTERNAL_PROGRAM_ERROR;
                return false;
            }
            lower[n++] = locid::toLower(*p);
        }
    }
    if (n == 0) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return false;
    }
    lower[n] = 0;
    *length = n;
    return true;
}

// s must not be null; uloc_setKeywordValue does not pass the value here when it is removing a
// keyword.
bool hasStructureCharacter(const char *s) {
    return strpbrk(s, "@;=") != nullptr;
}

// ---- the keyword-list enumeration ----

struct KeywordList {
    // The next name to hand out, a position inside names; at the end of the list it rests on an
    // empty name.
    char *current;
    char names[1];  // the copied list follows
};

KeywordList *listOf(UEnumeration *en) {
    return static_cast<KeywordList *>(en->context);
}

// The names share one block with the list, so this also ends the life of the pointers nextKeyword
// returned.
void U_EXPORT2 closeKeywordList(UEnumeration *en) {
    uprv_free(en->context);
    uprv_free(en);
}

int32_t U_EXPORT2 countKeywordList(UEnumeration *en, UErrorCode *) {
    int32_t count = 0;
    // Counts from the first name and leaves current alone, so counting in the middle of an
    // iteration does not disturb it.
    for (const char *p = listOf(en)->names; *p != 0; p += strlen(p) + 1) {
        ++count;
    }
    return count;
}

// Returns a pointer into the list's own copy. At the end current does not move, so further calls
// give null again until a reset.
const char *U_EXPORT2 nextKeyword(UEnumeration *en, int32_t *resultLength, UErrorCode *) {
    KeywordList *list = listOf(en);
    if (*list->current == 0) {
        if (resultLength != nullptr) {
            *resultLength = 0;
        }
        return nullptr;
    }
    const char *name = list->current;
    int32_t length = (int32_t)strlen(name);
    list->current += length + 1;
    if (resultLength != nullptr) {
        *resultLength = length;
    }
    return name;
}

void U_EXPORT2 resetKeywordList(UEnumeration *en, UErrorCode *) {
    listOf(en)->current = listOf(en)->names;
}

}  // namespace

// keywordListSize is in bytes and covers the NULs between names: "a", NUL, "b", NUL is 4. An empty
// name inside the list ends the enumeration there.
U_CAPI UEnumeration *U_EXPORT2 uloc_openKeywordList(const char *keywordList,
                                                    int32_t keywordListSize, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (keywordListSize < 0 || (keywordList == nullptr && keywordListSize > 0)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    UEnumeration *en = static_cast<UEnumeration *>(uprv_malloc(sizeof(UEnumeration)));
    // The copy ends with two NULs whatever the caller's list holds, so that
    // reading it always stops at an empty name.
    KeywordList *list =
        static_cast<KeywordList *>(uprv_malloc(sizeof(KeywordList) + keywordListSize + 1));
    // Both blocks are tested together, so that when one allocation fails the other is released.
    if (en == nullptr || list == nullptr) {
        uprv_free(en);
        uprv_free(list);
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    if (keywordListSize > 0) {
        memcpy(list->names, keywordList, keywordListSize);
    }
    // sizeof(KeywordList) already counts one byte of names, so the extra byte in the allocation
    // makes room for the second NUL.
    list->names[keywordListSize] = 0;
    list->names[keywordListSize + 1] = 0;
    list->current = list->names;
    // Clears the fields not set below, and therefore has to come before the assignments.
    memset(en, 0, sizeof(UEnumeration));
    en->context = list;
    en->close = closeKeywordList;
    en->count = countKeywordList;
    en->uNext = uenum_unextDefault;
    en->next = nextKeyword;
    en->reset = resetKeywordList;
    return en;
}

// Null does not have to mean failure: an ID without keywords, such as de_DE@euro, gives null with
// the status unchanged.
U_CAPI UEnumeration *U_EXPORT2 uloc_openKeywords(const char *localeID, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (localeID == nullptr) {
        localeID = uloc_getDefault();
    }
    const char *at = locid::findKeywords(localeID);
    if (at == nullptr) {
        return nullptr;
    }
    // Room for 25 names of 24 characters with their NULs, and the empty name.
    char names[ULOC_MAX_KEYWORDS * (ULOC_KEYWORD_NAME_MAX_LENGTH + 1) + 1];
    // The array holds the longest output appendKeywords can give plus the closing NUL, so nothing
    // is cut and no overflow test is needed.
    locid::Sink out(names, sizeof(names));
    int32_t count = locid::appendKeywords(at + 1, out, false, nullptr, nullptr, status);
    if (U_FAILURE(*status) || count == 0) {
        return nullptr;
    }
    // For "de@b=1;a=2" the array now holds "a", NUL, "b", NUL, NUL, and out.length is 5.
    out.append('\0');
    return uloc_openKeywordList(names, out.length, status);
}

U_CAPI int32_t U_EXPORT2 uloc_getKeywordValue(const char *localeID, const char *keywordName,
                                              char *buffer, int32_t bufferCapacity,
                                              UErrorCode *status) {
    // A null ID gives 0 with the status unchanged; the default locale is not used here, unlike in
    // uloc_openKeywords.
    if (status == nullptr || U_FAILURE(*status) || localeID == nullptr) {
        return 0;
    }
    if (bufferCapacity < 0 || (buffer == nullptr && bufferCapacity > 0)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    char name[ULOC_KEYWORD_NAME_MAX_LENGTH + 1];
    int32_t nameLength;
    // Done before the list is looked for, so a bad name is an error even when the ID has no
    // keywords.
    if (!lowerKeywordName(keywordName, name, &nameLength, status)) {
        return 0;
    }
    const char *at = locid::findKeywords(localeID);
    if (at == nullptr) {
        return u_terminateChars(buffer, bufferCapacity, 0, status);
    }
    for (const char *pos = at + 1;;) {
        KeywordItem item;
        ScanResult result = locid::scanKeywordItem(pos, &item);
        if (result == ScanResult::kNameTooLong) {
            *status = U_INTERNAL_PROGRAM_ERROR;
            return 0;
        }
        if (result != ScanResult::kItem) {
            break;  // the end, or an item that is no keyword: no value
        }
        // The scan stops at the first match, so the first of duplicates wins, as in
        // appendKeywords, and items after it are not checked.
        if (item.nameLength == nameLength && memcmp(item.name, name, nameLength) == 0) {
            // A value that does not fit is not copied in part, but its full length is still passed
            // on.
            if (item.valueLength > 0 && item.valueLength <= bufferCapacity) {
                memcpy(buffer, item.value, item.valueLength);
            }
            return u_terminateChars(buffer, bufferCapacity, item.valueLength, status);
        }
        if (*item.end == 0) {
            break;
        }
        pos = item.end + 1;
    }
    return u_terminateChars(buffer, bufferCapacity, 0, status);
}

// After the scan one of four edits applies: start a list, change or remove the matching item,
// insert before a later name, or append. Each edit compares the new length with the capacity
// before it writes, so an error leaves the buffer as it was. On overflow the length needed is
// returned, without the NUL.
U_CAPI int32_t U_EXPORT2 uloc_setKeywordValue(const char *keywordName, const char *keywordValue,
                                              char *buffer, int32_t bufferCapacity,
                                              UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return -1;
    }
    if (buffer == nullptr || bufferCapacity <= 1) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // The ID must end inside the buffer: what lies past the capacity is not
    // the caller's to give.
    const char *nul = static_cast<const char *>(memchr(buffer, 0, bufferCapacity));
    if (nul == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // The NUL was found inside the buffer, so length is less than bufferCapacity from here on.
    const int32_t length = (int32_t)(nul - buffer);
    char name[ULOC_KEYWORD_NAME_MAX_LENGTH + 1];
    int32_t nameLength;
    if (!lowerKeywordName(keywordName, name, &nameLength, status)) {
        return 0;
    }
    const bool removal = keywordValue == nullptr || *keywordValue == 0;
    // A name or value with '@', ';' or '=' would change the list's structure
    // (a value "x;y=z" would add a keyword).
    if (hasStructureCharacter(name) || (!removal && hasStructureCharacter(keywordValue))) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    const int32_t valueLength = removal ? 0 : (int32_t)strlen(keywordValue);
    // Unlike findKeywords, this takes an '@' without an '=' after it. A bare '@' then counts as an
    // empty list, and de_DE@euro is refused by the scan with U_INVALID_FORMAT_ERROR.
    char *at = strchr(buffer, '@');

    // Read the whole list first: a malformed one is left as it is.
    const char *match = nullptr;  // the item of that name
    KeywordItem matched;
    // This keeps a sorted list sorted, but does not sort one that is not: adding b to "c=1;a=2"
    // puts it before c.
    const char *insertion = nullptr;  // the first item whose name sorts after it
    bool empty = true;
    int32_t count = 0;
    if (at != nullptr) {
        for (const char *pos = at + 1;;) {
            KeywordItem item;
            ScanResult result = locid::scanKeywordItem(pos, &item);
            if (result == ScanResult::kEnd) {
                break;
            }
            if (result != ScanResult::kItem) {
                setScanError(result, status);
                return 0;
            }
            empty = false;
            ++count;
            int cmp = strcmp(item.name, name);
            if (cmp == 0 && match == nullptr) {
                match = item.start;
                matched = item;
            } else if (cmp > 0 && insertion == nullptr) {
                insertion = item.start;
            }
            if (*item.end == 0) {
                break;
            }
            pos = item.end + 1;
        }
    }

    // For "de" and currency=EUR, start is 2 and needed is 2 + 1 + 8 + 1 + 3 = 15, so the capacity
    // must be at least 16. Spaces after a bare '@' are overwritten or cut off.
    if (empty) {  // no list: append @name=value over a bare '@'
        if (removal) {
            return u_terminateChars(buffer, bufferCapacity, length, status);
        }
        int32_t start = at != nullptr ? (int32_t)(at - buffer) : length;
        int32_t needed = start + 1 + nameLength + 1 + valueLength;
        if (needed >= bufferCapacity) {
            *status = U_BUFFER_OVERFLOW_ERROR;
            return needed;
        }
        char *p = buffer + start;
        *p++ = '@';
        memcpy(p, name, nameLength);
        p += nameLength;
        *p++ = '=';
        memcpy(p, keywordValue, valueLength);
        p[valueLength] = 0;
        return needed;
    }

    if (match != nullptr) {
        // Offsets from buffer turn the scanner's const pointers into writable ones.
        char *itemStart = buffer + (matched.start - buffer);
        char *itemEnd = buffer + (matched.end - buffer);
        if (removal) {
            if (*itemEnd == 0) {
                // The last item: cut the ID before its ';' (or its '@').
                char *cut = itemStart;
                // The item starts after its spaces, so step back over them to reach the separator.
                // Removing b from "de@a=1; b=2" goes from 8 to 7, then to the ';' at 6, which
                // leaves "de@a=1".
                while (cut > at && cut[-1] == ' ') {
                    --cut;
                }
                --cut;  // the ';' or the '@'
                *cut = 0;
                return (int32_t)(cut - buffer);
            }
            char *rest = itemEnd + 1;
            // Moves the following items and the NUL over this item and its ';'. Removing a from
            // "de@a=1;b=2" moves the text at 7 to 3, and 10 - 4 = 6 is the new length.
            memmove(itemStart, rest, (buffer + length + 1) - rest);
            return length - (int32_t)(rest - itemStart);
        }
        // Replace everything between '=' and the item's end.
        char *valueStart = static_cast<char *>(memchr(itemStart, '=', itemEnd - itemStart)) + 1;
        // The old length includes the spaces around the value, so they go too: with "xy" for a,
        // "de@a= 1 ;b=2" becomes "de@a=xy;b=2", 12 - 3 + 2 = 11 characters.
        int32_t oldLength = (int32_t)(itemEnd - valueStart);
        int32_t newLength = length - oldLength + valueLength;
        if (newLength >= bufferCapacity) {
            *status = U_BUFFER_OVERFLOW_ERROR;
            return newLength;
        }
        // The tail has to move before the value is written, since a longer value would overwrite
        // it. The + 1 takes the NUL along.
        memmove(valueStart + valueLength, itemEnd, (buffer + length + 1) - itemEnd);
        memcpy(valueStart, keywordValue, valueLength);
        return newLength;
    }

    if (removal) {
        return u_terminateChars(buffer, bufferCapacity, length, status);
    }
    // Tested after the match was handled, so a value can still be replaced or removed in a full
    // list.
    if (count >= ULOC_MAX_KEYWORDS) {
        *status = U_INTERNAL_PROGRAM_ERROR;  // no ID may hold a 26th keyword
        return 0;
    }
    if (insertion != nullptr) {  // name=value; before the item that sorts after it
        // The two single characters are the '=' and the ';'. Putting a=1 before the item of
        // "de@b=2" grows it by 4, from 6 to 10.
        int32_t growth = nameLength + 1 + valueLength + 1;
        if (length + growth >= bufferCapacity) {
            *status = U_BUFFER_OVERFLOW_ERROR;
            return length + growth;
        }
        char *p = buffer + (insertion - buffer);
        // Opens the gap from the end of the ID, NUL included; the ranges overlap, which rules out
        // memcpy.
        memmove(p + growth, p, length + 1 - (p - buffer));
        memcpy(p, name, nameLength);
        p[nameLength] = '=';
        memcpy(p + nameLength + 1, keywordValue, valueLength);
        p[nameLength + 1 + valueLength] = ';';
        return length + growth;
    }
    // Appended last, after a ';' unless the list already ends with one.
    bool separated = buffer[length - 1] == ';';
    // Adding b=2 gives 10 both for "de@a=1" (6 + 1 + 3) and for "de@a=1;" (7 + 0 + 3).
    int32_t needed = length + (separated ? 0 : 1) + nameLength + 1 + valueLength;
    if (needed >= bufferCapacity) {
        *status = U_BUFFER_OVERFLOW_ERROR;
        return needed;
    }
    char *p = buffer + length;
    if (!separated) {
        *p++ = ';';
    }
    memcpy(p, name, nameLength);
    p += nameLength;
    *p++ = '=';
    memcpy(p, keywordValue, valueLength);
    p[valueLength] = 0;
    return needed;
}
