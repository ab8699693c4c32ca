// zyl: property vectors, a build-time structure of code point ranges with
// bit-field values, compacted into distinct value vectors and a trie.
#include "data/propvec.h"

#include "foundation/memory.h"
#include "foundation/sort.h"

namespace {

/*
 * The row containing c (0 <= c < 0x110000; the rows cover that range without
 * gaps). The last row found is tried first, then the one after it, then a
 * binary search; the row found becomes the hint.
 */
uint32_t *findRow(uint32_t *pv, UChar32 c) {
    int32_t columns = (int32_t)pv[UPVEC_COLUMNS];
    int32_t rows = (int32_t)pv[UPVEC_ROWS];
    int32_t prevRow = (int32_t)pv[UPVEC_PREV_ROW];
    uint32_t *base = pv + UPVEC_HEADER_LENGTH;

    uint32_t *row = base + (int64_t)prevRow * columns;
    if ((uint32_t)c >= row[0]) {
        if ((uint32_t)c < row[1]) {
            return row;
        }
        if (prevRow + 1 < rows) {
            row += columns;
            if ((uint32_t)c >= row[0] && (uint32_t)c < row[1]) {
                pv[UPVEC_PREV_ROW] = (uint32_t)(prevRow + 1);
                return row;
            }
        }
    }
    int32_t start = 0, limit = rows;
    while (start < limit - 1) {
        int32_t i = (start + limit) / 2;
        row = base + (int64_t)i * columns;
        if ((uint32_t)c < row[0]) {
            limit = i;
        } else if ((uint32_t)c < row[1]) {
            pv[UPVEC_PREV_ROW] = (uint32_t)i;
            return row;
        } else {
            start = i;
        }
    }
    pv[UPVEC_PREV_ROW] = (uint32_t)start;
    return base + (int64_t)start * columns;
}

/* Orders rows by their value columns, then range start and limit, each as
 * unsigned 32-bit words. Rows never compare equal (their ranges differ), so
 * the order does not depend on the sort algorithm. */
int32_t U_CALLCONV compareRows(const void *context, const void *l, const void *r) {
    const uint32_t *left = static_cast<const uint32_t *>(l);
    const uint32_t *right = static_cast<const uint32_t *>(r);
    int32_t columns = *static_cast<const int32_t *>(context);
    int32_t i = 2;
    for (int32_t count = columns; count > 0; --count) {
        if (left[i] != right[i]) {
            return left[i] < right[i] ? -1 : 1;
        }
        if (++i == columns) {
            i = 0; /* wrap around to start and limit */
        }
    }
    return 0;
}

}  // namespace

U_CAPI uint32_t *U_EXPORT2 upvec_open(int32_t valueColumns, int32_t maxRows) {
    if (valueColumns < 1 || maxRows < 1) {
        return nullptr;
    }
    int64_t columns = (int64_t)valueColumns + 2; /* range start and limit */
    int64_t words = UPVEC_HEADER_LENGTH + columns * maxRows;
    if (words > INT32_MAX / 4) {
        return nullptr; /* too large to address */
    }
    uint32_t *pv = static_cast<uint32_t *>(uprv_malloc((size_t)words * 4));
    if (pv == nullptr) {
        return nullptr;
    }
    pv[UPVEC_COLUMNS] = (uint32_t)columns;
    pv[UPVEC_MAXROWS] = (uint32_t)maxRows;
    pv[UPVEC_ROWS] = 1;
    pv[UPVEC_PREV_ROW] = 0;
    uint32_t *row = pv + UPVEC_HEADER_LENGTH;
    row[0] = 0;
    row[1] = UPVEC_MAX_CP;
    for (int32_t i = 0; i < valueColumns; ++i) {
        row[2 + i] = 0;
    }
    return pv;
}

U_CAPI void U_EXPORT2 upvec_close(uint32_t *pv) {
    if (pv != nullptr) {
        uprv_free(pv);
    }
}

U_CAPI UBool U_EXPORT2 upvec_setValue(uint32_t *pv, UChar32 start, UChar32 limit, int32_t column,
                                      uint32_t value, uint32_t mask, UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return false;
    }
    if (pv == nullptr || start < 0 || start > limit || limit > UPVEC_MAX_CP || column < 0 ||
        (uint32_t)column + 2 >= pv[UPVEC_COLUMNS]) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return false;
    }
    if (start == limit) {
        return true;
    }
    int32_t columns = (int32_t)pv[UPVEC_COLUMNS];
    column += 2; /* skip range start and limit */
    value &= mask;

    /* the rows that [start, limit) overlaps */
    uint32_t *firstRow = findRow(pv, start);
    uint32_t *lastRow = firstRow;
    while ((uint32_t)limit > lastRow[1]) {
        lastRow += columns;
    }

    /* Only the first and the last row can overlap partially; they are split
     * when their value differs. */
    int32_t splitFirst = ((uint32_t)start != firstRow[0] && value != (firstRow[column] & mask));
    int32_t splitLast = ((uint32_t)limit != lastRow[1] && value != (lastRow[column] & mask));
    if (splitFirst || splitLast) {
        int32_t rows = (int32_t)pv[UPVEC_ROWS];
        if (rows + splitFirst + splitLast > (int32_t)pv[UPVEC_MAXROWS]) {
            *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
            return false;
        }
        /* make room after the last row */
        uint32_t *end = pv + UPVEC_HEADER_LENGTH + (int64_t)rows * columns;
        int64_t count = end - (lastRow + columns);
        if (count > 0) {
            uprv_memmove(lastRow + (1 + splitFirst + splitLast) * columns, lastRow + columns,
                         (size_t)count * 4);
        }
        pv[UPVEC_ROWS] = (uint32_t)(rows + splitFirst + splitLast);
        if (splitFirst) {
            /* duplicate the first row: [row start, start) and [start, row limit) */
            count = (lastRow - firstRow) + columns;
            uprv_memmove(firstRow + columns, firstRow, (size_t)count * 4);
            lastRow += columns;
            firstRow[1] = firstRow[columns] = (uint32_t)start;
            firstRow += columns;
        }
        if (splitLast) {
            /* duplicate the last row: [row start, limit) and [limit, row limit) */
            uprv_memcpy(lastRow + columns, lastRow, (size_t)columns * 4);
            lastRow[1] = lastRow[columns] = (uint32_t)limit;
        }
    }
    pv[UPVEC_PREV_ROW] = (uint32_t)((lastRow - (pv + UPVEC_HEADER_LENGTH)) / columns);

    mask = ~mask;
    for (uint32_t *row = firstRow;; row += columns) {
        row[column] = (row[column] & mask) | value;
        if (row == lastRow) {
            break;
        }
    }
    return true;
}

U_CAPI uint32_t U_EXPORT2 upvec_getValue(uint32_t *pv, UChar32 c, int32_t column) {
    if (pv == nullptr || c < 0 || c >= UPVEC_MAX_CP || column < 0 ||
        (uint32_t)column + 2 >= pv[UPVEC_COLUMNS]) {
        return 0;
    }
    return findRow(pv, c)[2 + column];
}

U_CAPI uint32_t *U_EXPORT2 upvec_getRow(uint32_t *pv, int32_t rowIndex, UChar32 *pRangeStart,
                                        UChar32 *pRangeLimit) {
    if (pv == nullptr || rowIndex < 0 || rowIndex >= (int32_t)pv[UPVEC_ROWS]) {
        return nullptr;
    }
    uint32_t *row = pv + UPVEC_HEADER_LENGTH + (int64_t)rowIndex * (int32_t)pv[UPVEC_COLUMNS];
    if (pRangeStart != nullptr) {
        *pRangeStart = (UChar32)row[0];
    }
    if (pRangeLimit != nullptr) {
        *pRangeLimit = (UChar32)row[1];
    }
    return row + 2;
}

U_CAPI int32_t U_EXPORT2 upvec_compact(uint32_t *pv, UPVecCompactHandler *handler, void *context,
                                       UErrorCode *pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    if (pv == nullptr || handler == nullptr) {
        *pErrorCode = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    int32_t columns = (int32_t)pv[UPVEC_COLUMNS];
    int32_t rows = (int32_t)pv[UPVEC_ROWS];
    if (rows == 0) {
        return 0;
    }
    uint32_t *row = pv + UPVEC_HEADER_LENGTH;
    if (rows > 1) {
        uprv_sortArray(row, rows, columns * 4, compareRows, &columns, false, pErrorCode);
        if (U_FAILURE(*pErrorCode)) {
            return 0;
        }
    }

    /* Move the distinct value vectors to the start of the array. The write
     * position never overtakes the rows still to be read: each vector takes
     * two words less than its row, and the header gives four words of room. */
    int32_t valueColumns = columns - 2;
    int32_t count = -valueColumns;
    for (; rows > 0; --rows, row += columns) {
        UChar32 start = (UChar32)row[0]; /* read before the move may overwrite them */
        UChar32 limit = (UChar32)row[1];
        if (count < 0 || uprv_memcmp(pv + count, row + 2, (size_t)valueColumns * 4) != 0) {
            count += valueColumns;
            uprv_memmove(pv + count, row + 2, (size_t)valueColumns * 4);
        }
        handler(context, start, limit, count, pv + count, valueColumns, pErrorCode);
        if (U_FAILURE(*pErrorCode)) {
            return 0;
        }
    }
    return count + valueColumns;
}

U_CAPI void U_CALLCONV U_EXPORT2 upvec_compactToTrieHandler(void *context, UChar32 start,
                                                            UChar32 limit, int32_t rowIndex,
                                                            uint32_t * /*row*/, int32_t /*columns*/,
                                                            UErrorCode *pErrorCode) {
    if (!utrie_setRange32(static_cast<UTrieBuilder *>(context), start, limit, (uint32_t)rowIndex,
                          false)) {
        *pErrorCode = U_BUFFER_OVERFLOW_ERROR;
    }
}
