// zyl conversion: the converter selector. Which converters of a list can
// encode a text: one bit per converter and code point, kept as property
// vectors compacted into distinct rows of `columns` words and a trie from
// each code point to its row; selecting ANDs the rows of a text's code
// points.
#include <string.h>

#include "data/propvec.h"
#include "data/trie.h"
#include "foundation/memory.h"
#include "foundation/sort.h"
#include "zyl/converter_selector.h"
#include "zyl/set.h"
#include "zyl/string_functions.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

struct UConverterSelector {
    UTrie trie;        // code point -> word offset of its row
    uint32_t *rows;    // the distinct rows, `columns` words each
    int32_t rowWords;  // words in rows
    int32_t columns;   // (nameCount + 31) / 32
    char **names;      // nameCount pointers into nameBlock
    int32_t nameCount;
    char *nameBlock;          // the names, each NUL-terminated, in selector order
    int32_t nameBlockLength;  // with the last NUL
    uint32_t *trieData;       // the serialized trie the lookups read
    int32_t trieLength;       // in bytes
};

namespace {

const uint32_t kSignature = 0x66778899;
const uint32_t kSwappedSignature = 0x99887766;  // the same written in the other byte order
const int32_t kHeaderWords = 3;                 // signature, charset family, row word count
const int32_t kTrieCapacity = 250000;           // data values of the trie builder
const uint32_t kNoRow = 0xffffffff;

// Frees what a selector owns, also a partly built one.
void freeSelector(UConverterSelector *sel) {
    if (sel != nullptr) {
        uprv_free(sel->rows);
        uprv_free(sel->names);
        uprv_free(sel->nameBlock);
        uprv_free(sel->trieData);
        uprv_free(sel);
    }
}

// Owns a selector under construction: closes it unless released.
struct SelectorOwner {
    UConverterSelector *sel;
    SelectorOwner()
        : sel(static_cast<UConverterSelector *>(uprv_malloc(sizeof(UConverterSelector)))) {
        if (sel != nullptr) {
            memset(sel, 0, sizeof(UConverterSelector));
        }
    }
    ~SelectorOwner() { freeSelector(sel); }
    UConverterSelector *release() {
        UConverterSelector *s = sel;
        sel = nullptr;
        return s;
    }
};

// Copies names into the selector's block and pointer array.
bool setNames(UConverterSelector *sel, const char *const *names, int32_t count) {
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        total += (int32_t)(strlen(names[i])) + 1;
    }
    sel->nameBlock = static_cast<char *>(uprv_malloc(total > 0 ? total : 1));
    sel->names = static_cast<char **>(uprv_malloc((count > 0 ? count : 1) * sizeof(char *)));
    if (sel->nameBlock == nullptr || sel->names == nullptr) {
        return false;
    }
    char *p = sel->nameBlock;
    for (int32_t i = 0; i < count; ++i) {
        size_t length = strlen(names[i]) + 1;
        memcpy(p, names[i], length);
        sel->names[i] = p;
        p += length;
    }
    sel->nameCount = count;
    sel->nameBlockLength = total;
    sel->columns = (count + 31) / 32;
    return true;
}

// A code point range of one converter's set (converter -1: excluded).
struct Range {
    UChar32 start;
    UChar32 limit;
    int32_t converter;
};

// A growing array of ranges in library memory.
struct RangeList {
    Range *items = nullptr;
    int32_t length = 0;
    int32_t capacity = 0;
    ~RangeList() { uprv_free(items); }

    bool add(UChar32 start, UChar32 limit, int32_t converter) {
        if (length == capacity) {
            int32_t newCapacity = capacity == 0 ? 4096 : capacity * 2;
            Range *grown = static_cast<Range *>(uprv_realloc(items, newCapacity * sizeof(Range)));
            if (grown == nullptr) {
                return false;
            }
            items = grown;
            capacity = newCapacity;
        }
        items[length++] = {start, limit, converter};
        return true;
    }

    // The code point ranges of set (string items do not count).
    bool addSet(const USet *set, int32_t converter) {
        int32_t count = uset_getItemCount(set);
        for (int32_t i = 0; i < count; ++i) {
            UChar32 start, end;
            UErrorCode itemStatus = U_ZERO_ERROR;
            if (uset_getItem(set, i, &start, &end, nullptr, 0, &itemStatus) == 0 &&
                U_SUCCESS(itemStatus) && !add(start, end + 1, converter)) {
                return false;
            }
        }
        return true;
    }
};

int32_t U_CALLCONV compareRangeStarts(const void *, const void *left, const void *right) {
    UChar32 a = static_cast<const Range *>(left)->start;
    UChar32 b = static_cast<const Range *>(right)->start;
    return a < b ? -1 : a > b ? 1 : 0;
}

// The ranges of every converter's set and of the excluded set.
bool collectRanges(const UConverterSelector *sel, const USet *excluded, UConverterUnicodeSet which,
                   RangeList *ranges, UErrorCode *status) {
    USet *set = uset_openEmpty();
    if (set == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return false;
    }
    for (int32_t i = 0; i < sel->nameCount && U_SUCCESS(*status); ++i) {
        UConverter *cnv = ucnv_open(sel->names[i], status);
        ucnv_getUnicodeSet(cnv, set, which, status);
        ucnv_close(cnv);
        if (U_SUCCESS(*status) && !ranges->addSet(set, i)) {
            *status = U_MEMORY_ALLOCATION_ERROR;
        }
    }
    uset_close(set);
    if (U_SUCCESS(*status) && excluded != nullptr && !ranges->addSet(excluded, -1)) {
        *status = U_MEMORY_ALLOCATION_ERROR;
    }
    return U_SUCCESS(*status);
}

// Builds the rows and the trie. The ranges go into the property vectors in
// order of their starts, so that each split of a row moves only the few rows
// that lie beyond it.
void buildRowsAndTrie(UConverterSelector *sel, RangeList *ranges, UErrorCode *status) {
    uprv_sortArray(ranges->items, ranges->length, sizeof(Range), compareRangeStarts, nullptr, false,
                   status);
    if (U_FAILURE(*status)) {
        return;
    }
    int32_t columns = sel->columns > 0 ? sel->columns : 1;
    // Each range splits at most two rows.
    uint32_t *pv = upvec_open(columns, 1 + 2 * ranges->length);
    if (pv == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    for (int32_t i = 0; i < ranges->length && U_SUCCESS(*status); ++i) {
        const Range &r = ranges->items[i];
        if (r.converter >= 0) {
            uint32_t bit = 1u << (r.converter % 32);
            upvec_setValue(pv, r.start, r.limit, r.converter / 32, bit, bit, status);
        } else {
            for (int32_t column = 0; column < columns; ++column) {
                upvec_setValue(pv, r.start, r.limit, column, ~0u, ~0u, status);
            }
        }
    }
    UTrieBuilder *builder =
        U_SUCCESS(*status) ? utrie_open(nullptr, nullptr, kTrieCapacity, 0, 0, true) : nullptr;
    if (builder == nullptr && U_SUCCESS(*status)) {
        *status = U_MEMORY_ALLOCATION_ERROR;
    }
    int32_t words = upvec_compact(pv, upvec_compactToTrieHandler, builder, status);
    if (U_SUCCESS(*status)) {
        sel->rows = static_cast<uint32_t *>(uprv_malloc((words > 0 ? words : 1) * 4));
        if (sel->rows == nullptr) {
            *status = U_MEMORY_ALLOCATION_ERROR;
        } else {
            memcpy(sel->rows, pv, words * 4);  // the compacted rows start the array
            sel->rowWords = words;
        }
    }
    upvec_close(pv);
    if (U_SUCCESS(*status)) {
        int32_t length = utrie_serialize(builder, nullptr, 0, nullptr, false, status);
        sel->trieData = static_cast<uint32_t *>(uprv_malloc(length));
        if (sel->trieData == nullptr && U_SUCCESS(*status)) {
            *status = U_MEMORY_ALLOCATION_ERROR;
        }
        if (U_SUCCESS(*status)) {
            sel->trieLength =
                utrie_serialize(builder, sel->trieData, length, nullptr, false, status);
            utrie_unserialize(&sel->trie, sel->trieData, sel->trieLength, status);
        }
    }
    utrie_close(builder);
}

// ---- Selecting ----

// The state of one selection: the converters still in, one bit each.
class Mask {
public:
    explicit Mask(const UConverterSelector *sel) : sel_(sel) {
        if (sel->columns > kLocalWords) {
            words_ = static_cast<uint32_t *>(uprv_malloc(sel->columns * sizeof(uint32_t)));
        }
        for (int32_t i = 0; words_ != nullptr && i < sel->columns; ++i) {
            words_[i] = ~0u;
        }
    }
    ~Mask() {
        if (words_ != local_) {
            uprv_free(words_);
        }
    }
    bool allocated() const { return words_ != nullptr; }

    // ANDs the row of a code point; false once no converter is left.
    bool keep(uint32_t row) {
        if (row == last_) {
            return true;  // the same row again changes nothing
        }
        last_ = row;
        int32_t columns = sel_->columns;
        if ((int64_t)row + columns > sel_->rowWords) {
            // Not in a selector that passed the checks; but never read past the rows.
            memset(words_, 0, columns * sizeof(uint32_t));
            return false;
        }
        const uint32_t *r = sel_->rows + row;
        uint32_t any = 0;
        for (int32_t i = 0; i < columns; ++i) {
            any |= (words_[i] &= r[i]);
        }
        return any != 0;
    }

    bool has(int32_t converter) const {
        return (words_[converter / 32] >> (converter % 32) & 1) != 0;
    }

private:
    static const int32_t kLocalWords = 32;
    const UConverterSelector *sel_;
    uint32_t last_ = kNoRow;
    uint32_t local_[kLocalWords];
    uint32_t *words_ = local_;
};

// The enumeration of the converters left: their indexes follow the record.
struct Selection {
    const UConverterSelector *sel;
    int32_t count;
    int32_t position;
    int32_t indexes[1];
};

void U_EXPORT2 closeSelection(UEnumeration *en) {
    uprv_free(en->context);
    uprv_free(en);
}

int32_t U_EXPORT2 countSelection(UEnumeration *en, UErrorCode *status) {
    return U_FAILURE(*status) ? 0 : static_cast<Selection *>(en->context)->count;
}

const char *U_EXPORT2 nextSelection(UEnumeration *en, int32_t *length, UErrorCode *status) {
    Selection *s = static_cast<Selection *>(en->context);
    if (U_FAILURE(*status) || s->position >= s->count) {
        if (length != nullptr) {
            *length = 0;
        }
        return nullptr;
    }
    const char *name = s->sel->names[s->indexes[s->position++]];
    if (length != nullptr) {
        *length = (int32_t)(strlen(name));
    }
    return name;
}

void U_EXPORT2 resetSelection(UEnumeration *en, UErrorCode *) {
    static_cast<Selection *>(en->context)->position = 0;
}

UEnumeration *openSelection(const UConverterSelector *sel, const Mask &mask, UErrorCode *status) {
    UEnumeration *en = static_cast<UEnumeration *>(uprv_malloc(sizeof(UEnumeration)));
    Selection *s =
        static_cast<Selection *>(uprv_malloc(sizeof(Selection) + sel->nameCount * sizeof(int32_t)));
    if (en == nullptr || s == nullptr) {
        uprv_free(en);
        uprv_free(s);
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    s->sel = sel;
    s->count = 0;
    s->position = 0;
    for (int32_t i = 0; i < sel->nameCount; ++i) {
        if (mask.has(i)) {
            s->indexes[s->count++] = i;
        }
    }
    memset(en, 0, sizeof(UEnumeration));
    en->context = s;
    en->close = closeSelection;
    en->count = countSelection;
    en->uNext = uenum_unextDefault;
    en->next = nextSelection;
    en->reset = resetSelection;
    return en;
}

bool checkSelectArguments(const UConverterSelector *sel, const void *s, int32_t length,
                          UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return false;
    }
    if (sel == nullptr || (s == nullptr && length != 0) || length < -1) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return false;
    }
    return true;
}

// ---- Serialized form ----

uint32_t readWord(const uint8_t *p) {
    uint32_t w;
    memcpy(&w, p, 4);
    return w;
}

void writeWord(uint8_t *p, uint32_t w) {
    memcpy(p, &w, 4);
}

// Reverses the bytes of count units of size bytes at p.
void swapUnits(uint8_t *p, int64_t count, int size) {
    for (int64_t i = 0; i < count; ++i, p += size) {
        for (int k = 0; k < size / 2; ++k) {
            uint8_t b = p[k];
            p[k] = p[size - 1 - k];
            p[size - 1 - k] = b;
        }
    }
}

// Turns a selector written in the other byte order into ours, in place:
// the header, row and length words, and the trie's header, index and data.
// The names are bytes and stay. False when the lengths do not fit.
bool swapToNative(uint8_t *p, int32_t length) {
    int64_t at = 0;
    auto word = [&](uint32_t *value) {
        if (at + 4 > length) {
            return false;
        }
        swapUnits(p + at, 1, 4);
        *value = readWord(p + at);
        at += 4;
        return true;
    };
    uint32_t signature, family, rowWords, namesLength, trieLength;
    if (!word(&signature) || !word(&family) || !word(&rowWords) ||
        (int64_t)rowWords * 4 > length - at) {
        return false;
    }
    swapUnits(p + at, rowWords, 4);
    at += (int64_t)rowWords * 4;
    if (!word(&namesLength) || namesLength > length - at) {
        return false;
    }
    at += namesLength;
    if (!word(&trieLength) || trieLength > length - at || trieLength < UTRIE_HEADER_LENGTH) {
        return false;
    }
    uint8_t *trie = p + at;
    swapUnits(trie, 4, 4);
    uint32_t options = readWord(trie + 4);
    int64_t indexLength = readWord(trie + 8);
    int64_t dataLength = readWord(trie + 12);
    int dataSize = (options & UTRIE_OPTIONS_DATA_IS_32_BIT) != 0 ? 4 : 2;
    if (UTRIE_HEADER_LENGTH + indexLength * 2 + dataLength * dataSize > trieLength) {
        return false;
    }
    swapUnits(trie + UTRIE_HEADER_LENGTH, indexLength, 2);
    swapUnits(trie + UTRIE_HEADER_LENGTH + indexLength * 2, dataLength, dataSize);
    return true;
}

// Whether every value a lookup can return names a whole row.
struct RowCheck {
    int64_t lastValidRow;
    bool ok;
};

UBool U_CALLCONV checkRange(const void *context, UChar32, UChar32, uint32_t value) {
    RowCheck *check = static_cast<RowCheck *>(const_cast<void *>(context));
    if (value > check->lastValidRow) {
        check->ok = false;
    }
    return check->ok;
}

bool rowsCoverTrie(const UConverterSelector *sel) {
    RowCheck check = {(int64_t)sel->rowWords - sel->columns, true};
    if (check.lastValidRow < 0) {
        return false;
    }
    utrie_enum(&sel->trie, nullptr, checkRange, &check);
    // The Latin-1 fast path reads the linear block directly.
    for (UChar32 c = 0; c < 0x100 && check.ok; ++c) {
        check.ok = UTRIE_GET32_LATIN1(&sel->trie, c) <= check.lastValidRow;
    }
    return check.ok;
}

UConverterSelector *readSerialized(const uint8_t *p, int32_t length, UErrorCode *status) {
    SelectorOwner owner;
    UConverterSelector *sel = owner.sel;
    if (sel == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    if (readWord(p + 4) != 0) {
        *status = U_UNSUPPORTED_ERROR;  // names in EBCDIC
        return nullptr;
    }
    int64_t at = kHeaderWords * 4;
    int64_t rowWords = readWord(p + 8);
    if (rowWords * 4 + 4 > length - at) {
        *status = U_INVALID_FORMAT_ERROR;
        return nullptr;
    }
    sel->rows = static_cast<uint32_t *>(uprv_malloc(rowWords > 0 ? rowWords * 4 : 4));
    if (sel->rows == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    memcpy(sel->rows, p + at, rowWords * 4);
    sel->rowWords = (int32_t)rowWords;
    at += rowWords * 4;
    int64_t namesLength = readWord(p + at);
    at += 4;
    if (namesLength + 4 > length - at) {
        *status = U_INVALID_FORMAT_ERROR;
        return nullptr;
    }
    // The names with a NUL after the last one: one name per NUL.
    sel->nameBlock = static_cast<char *>(uprv_malloc(namesLength + 1));
    if (sel->nameBlock == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    memcpy(sel->nameBlock, p + at, namesLength);
    sel->nameBlock[namesLength] = 0;
    at += namesLength;
    int32_t count = 0;
    for (int64_t i = 0; namesLength > 0 && i <= namesLength; ++i) {
        count += sel->nameBlock[i] == 0;
    }
    sel->names = static_cast<char **>(uprv_malloc((count > 0 ? count : 1) * sizeof(char *)));
    if (sel->names == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    for (int32_t i = 0, start = 0; i < count; ++i) {
        sel->names[i] = sel->nameBlock + start;
        start += (int32_t)(strlen(sel->names[i])) + 1;
    }
    sel->nameCount = count;
    sel->nameBlockLength = namesLength > 0 ? (int32_t)namesLength + 1 : 0;
    sel->columns = (count + 31) / 32;
    int64_t trieLength = readWord(p + at);
    at += 4;
    if (trieLength > length - at) {
        *status = U_INVALID_FORMAT_ERROR;
        return nullptr;
    }
    // A copy of its own, aligned for the trie's arrays.
    sel->trieData = static_cast<uint32_t *>(uprv_malloc(trieLength > 0 ? trieLength : 4));
    if (sel->trieData == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    memcpy(sel->trieData, p + at, trieLength);
    sel->trieLength = (int32_t)trieLength;
    utrie_unserialize(&sel->trie, sel->trieData, sel->trieLength, status);
    if (U_FAILURE(*status)) {
        return nullptr;
    }
    if (sel->trie.data32 == nullptr || !sel->trie.isLatin1Linear || !rowsCoverTrie(sel)) {
        *status = U_INVALID_FORMAT_ERROR;
        return nullptr;
    }
    return owner.release();
}

}  // namespace

// ---- Opening and closing ----

U_CAPI UConverterSelector *U_EXPORT2 ucnvsel_open(const char *const *converterList, int32_t count,
                                                  const USet *excludedCodePoints,
                                                  UConverterUnicodeSet whichSet,
                                                  UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (count < 0 || (converterList == nullptr && count > 0)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    SelectorOwner owner;
    if (owner.sel == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    bool ok;
    if (converterList == nullptr || count == 0) {
        int32_t available = ucnv_countAvailable();
        const char **names = static_cast<const char **>(
            uprv_malloc((available > 0 ? available : 1) * sizeof(char *)));
        for (int32_t i = 0; names != nullptr && i < available; ++i) {
            names[i] = ucnv_getAvailableName(i);
        }
        ok = names != nullptr && setNames(owner.sel, names, available);
        uprv_free(names);
    } else {
        ok = setNames(owner.sel, converterList, count);
    }
    if (!ok) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    RangeList ranges;
    if (collectRanges(owner.sel, excludedCodePoints, whichSet, &ranges, status)) {
        buildRowsAndTrie(owner.sel, &ranges, status);
    }
    return U_SUCCESS(*status) ? owner.release() : nullptr;
}

U_CAPI void U_EXPORT2 ucnvsel_close(UConverterSelector *sel) {
    freeSelector(sel);
}

// ---- Serializing ----

U_CAPI int32_t U_EXPORT2 ucnvsel_serialize(const UConverterSelector *sel, void *buffer,
                                           int32_t capacity, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return 0;
    }
    if (sel == nullptr || capacity < 0 || (capacity > 0 && buffer == nullptr)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // The names without the NUL after the last one.
    int32_t namesLength = sel->nameBlockLength > 0 ? sel->nameBlockLength - 1 : 0;
    int32_t total = 20 + 4 * sel->rowWords + namesLength + sel->trieLength;
    if (capacity < total) {
        *status = U_INDEX_OUTOFBOUNDS_ERROR;
        return total;
    }
    uint8_t *p = static_cast<uint8_t *>(buffer);
    writeWord(p, kSignature);
    writeWord(p + 4, 0);  // names in ASCII
    writeWord(p + 8, (uint32_t)sel->rowWords);
    p += 12;
    memcpy(p, sel->rows, sel->rowWords * 4);
    p += sel->rowWords * 4;
    writeWord(p, (uint32_t)namesLength);
    memcpy(p + 4, sel->nameBlock, namesLength);
    p += 4 + namesLength;
    writeWord(p, (uint32_t)sel->trieLength);
    memcpy(p + 4, sel->trieData, sel->trieLength);
    return total;
}

U_CAPI UConverterSelector *U_EXPORT2 ucnvsel_unserialize(const char *buffer, int32_t length,
                                                         UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (buffer == nullptr || length <= 0) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    const uint8_t *p = reinterpret_cast<const uint8_t *>(buffer);
    if (length < kHeaderWords * 4) {
        *status = U_INVALID_FORMAT_ERROR;
        return nullptr;
    }
    uint32_t signature = readWord(p);
    if (signature == kSignature) {
        return readSerialized(p, length, status);
    }
    if (signature != kSwappedSignature) {
        *status = U_INVALID_FORMAT_ERROR;
        return nullptr;
    }
    uint8_t *copy = static_cast<uint8_t *>(uprv_malloc(length));
    if (copy == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    memcpy(copy, p, length);
    UConverterSelector *sel = nullptr;
    if (swapToNative(copy, length)) {
        sel = readSerialized(copy, length, status);
    } else {
        *status = U_INVALID_FORMAT_ERROR;
    }
    uprv_free(copy);
    return sel;
}

// ---- Selecting ----

namespace {

// A selection: walk(mask) ANDs the rows of the text's code points into the
// mask (stopping when it says no converter is left).
template <typename Walk>
UEnumeration *select(const UConverterSelector *sel, const void *s, int32_t length,
                     UErrorCode *status, Walk walk) {
    if (!checkSelectArguments(sel, s, length, status)) {
        return nullptr;
    }
    Mask mask(sel);
    if (!mask.allocated()) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return nullptr;
    }
    walk(mask);
    return openSelection(sel, mask, status);
}

}  // namespace

U_CAPI UEnumeration *U_EXPORT2 ucnvsel_selectForString(const UConverterSelector *sel,
                                                       const UChar *s, int32_t length,
                                                       UErrorCode *status) {
    return select(sel, s, length, status, [&](Mask &mask) {
        const UTrie *trie = &sel->trie;
        const UChar *p = s;
        const UChar *limit = p + (length >= 0 ? length : (p != nullptr ? u_strlen(p) : 0));
        while (p < limit) {
            UChar c = *p++;
            uint32_t row;
            if (c < 0x100) {
                row = UTRIE_GET32_LATIN1(trie, c);
            } else if (U16_IS_LEAD(c) && p < limit && U16_IS_TRAIL(*p)) {
                row = utrie_lookup32FromPair(trie, c, *p++);
            } else {
                row = UTRIE_GET32_FROM_BMP(trie, c);  // unpaired surrogates are code points too
            }
            if (!mask.keep(row)) {
                break;
            }
        }
    });
}

U_CAPI UEnumeration *U_EXPORT2 ucnvsel_selectForUTF8(const UConverterSelector *sel, const char *s,
                                                     int32_t length, UErrorCode *status) {
    return select(sel, s, length, status, [&](Mask &mask) {
        const UTrie *trie = &sel->trie;
        int32_t n = length >= 0 ? length : (s != nullptr ? (int32_t)(strlen(s)) : 0);
        for (int32_t i = 0; i < n;) {
            UChar32 c = (uint8_t)(s[i]);
            uint32_t row;
            if (c < 0x80) {
                ++i;
                row = UTRIE_GET32_LATIN1(trie, c);
            } else {
                U8_NEXT(s, i, n, c);
                if (c < 0) {
                    continue;  // an ill-formed sequence removes no converter
                }
                row = utrie_lookup32(trie, c);
            }
            if (!mask.keep(row)) {
                break;
            }
        }
    });
}
