// The dispatcher of the data swappers: converts one data item or a whole
// package, choosing the format swapper by the item's dataFormat.
//
// It lives with the tools, not in the library: the swappers sit in the
// modules of their formats (data, props, conversion, locale, breakiter,
// idna), and no module of the library sees all of them (idna and breakiter
// are on separate branches of the layering), so only a layer above them
// all can choose between them. The tools (zyl data swap and check, zylpkg),
// the tests and the fuzz target share this one file.
#ifndef ZYL_TOOLS_COMMON_SWAP_ITEM_H
#define ZYL_TOOLS_COMMON_SWAP_ITEM_H

#include "zyl/data_swap.h"

namespace zylgen {

// The swapper of the item's format; a package ("CmnD") is swapped whole,
// each of its items through swapItem again. Unknown formats are
// U_UNSUPPORTED_ERROR. Has the form of UDataSwapFn.
int32_t U_CALLCONV swapItem(const UDataSwapper *ds, const void *inData, int32_t length,
                            void *outData, UErrorCode *pErrorCode);

}  // namespace zylgen

#endif  // ZYL_TOOLS_COMMON_SWAP_ITEM_H
