// The dispatcher of the data swappers (see swap_item.h).
#include "swap_item.h"

#include <string.h>

#include "zyl/break_swap.h"
#include "zyl/converter_swap.h"
#include "zyl/names_swap.h"
#include "zyl/resource_swap.h"
#include "zyl/stringprep_swap.h"

namespace zylgen {

namespace {

struct FormatSwapper {
    char format[5];
    UDataSwapFn *swap;
};

int32_t U_CALLCONV swapPackage(const UDataSwapper *ds, const void *inData, int32_t length,
                               void *outData, UErrorCode *pErrorCode) {
    return udata_swapPackage(ds, inData, length, outData, swapItem, pErrorCode);
}

const FormatSwapper kSwappers[] = {
    {"CmnD", swapPackage}, {"pnam", upname_swap},      {"unam", uchar_swapNames},
    {"UPro", uprops_swap}, {"CvAl", ucnv_swapAliases}, {"cnvt", ucnv_swap},
    {"ResB", ures_swap},   {"Brk ", ubrk_swap},        {"TrDc", triedict_swap},
    {"SPRP", usprep_swap}, {"UCol", ucol_swap},        {"InvC", ucol_swapInverseUCA},
};

}  // namespace

int32_t U_CALLCONV swapItem(const UDataSwapper *ds, const void *inData, int32_t length,
                            void *outData, UErrorCode *pErrorCode) {
    // The header check first (writing nothing: the format swapper converts
    // the header itself); it proves that the dataFormat bytes exist.
    // (A length below 24 fails before anything is written. Length 0, which
    // the header swapper takes as a request for the header size, is an empty
    // item here: too short, and its bytes are not read.)
    if (pErrorCode != nullptr && U_SUCCESS(*pErrorCode) && length == 0) {
        *pErrorCode = U_INDEX_OUTOFBOUNDS_ERROR;
        return 0;
    }
    bool tooShort = length >= 0 && length < 24;
    udata_swapDataHeader(ds, inData, tooShort ? length : -1, tooShort ? outData : nullptr,
                         pErrorCode);
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) {
        return 0;
    }
    const uint8_t *format = static_cast<const uint8_t *>(inData) + 12;
    for (const FormatSwapper &s : kSwappers) {
        if (memcmp(format, s.format, 4) == 0) {
            return s.swap(ds, inData, length, outData, pErrorCode);
        }
    }
    udata_printError(ds, "swapItem(): data format %02x.%02x.%02x.%02x has no swapper\n", format[0],
                     format[1], format[2], format[3]);
    *pErrorCode = U_UNSUPPORTED_ERROR;
    return 0;
}

}  // namespace zylgen
