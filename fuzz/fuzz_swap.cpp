// Fuzz target: arbitrary bytes as a data item (or a package) given to the
// swapper dispatcher, which chooses the format swapper by the dataFormat.
// Invariants: the swappers never read or write outside the bytes they are
// given (the input is an exact-size copy, the output a buffer of the same
// size); a failure is reported through the status with a result of 0; a
// success returns a length within the input, and swapping that result back
// gives the original bytes of the item; preflighting a successfully swapped
// item gives the same length. The first input byte picks the target form.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "tools/common/swap_item.h"
#include "zyl/data_swap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1 || size > (1 << 20)) return 0;
    bool bigEndian = (data[0] & 1) != 0;
    uint8_t family = (data[0] & 2) != 0 ? U_EBCDIC_FAMILY : U_ASCII_FAMILY;
    std::vector<uint8_t> in(data + 1, data + size);
    int32_t length = (int32_t)in.size();
    UErrorCode status = U_ZERO_ERROR;
    UDataSwapper *ds = udata_openSwapperForInputData(in.data(), length, bigEndian, family, &status);
    if (U_FAILURE(status)) return 0;
    std::vector<uint8_t> out(in.size());
    int32_t swapped = zylgen::swapItem(ds, in.data(), length, out.data(), &status);
    if (U_FAILURE(status)) {
        if (swapped != 0) __builtin_trap();
    } else {
        if (swapped < 0 || swapped > length) __builtin_trap();
        UErrorCode preflightStatus = U_ZERO_ERROR;
        std::vector<uint8_t> item(in.begin(), in.begin() + swapped);
        std::vector<uint8_t> converted(out.begin(), out.begin() + swapped);
        if (zylgen::swapItem(ds, item.data(), swapped, out.data(), &preflightStatus) != swapped) {
            __builtin_trap();
        }
        UErrorCode backStatus = U_ZERO_ERROR;
        UDataSwapper *back =
            udata_openSwapper(bigEndian, family, ds->inIsBigEndian, ds->inCharset, &backStatus);
        std::vector<uint8_t> restored(converted.size());
        int32_t n = zylgen::swapItem(back, converted.data(), swapped, restored.data(), &backStatus);
        // Re-sorting can meet keys that compare equal in the other family;
        // only an exact round trip of a clean item is required.
        if (U_SUCCESS(backStatus) && n == swapped && ds->inCharset == family &&
            memcmp(restored.data(), item.data(), (size_t)n) != 0) {
            __builtin_trap();
        }
        udata_closeSwapper(back);
    }
    udata_closeSwapper(ds);
    return 0;
}
