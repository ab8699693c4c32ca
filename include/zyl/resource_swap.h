/*
 * zyl: converting resource bundles and collation data between platforms.
 * Every function has the form of UDataSwapFn (zyl/data_swap.h).
 */
#ifndef ZYL_RESOURCE_SWAP_H
#define ZYL_RESOURCE_SWAP_H

#include "zyl/data_swap.h"

#define ures_swap ures_swap_4_1
#define ucol_swap ucol_swap_4_1
#define ucol_swapBinary ucol_swapBinary_4_1
#define ucol_swapInverseUCA ucol_swapInverseUCA_4_1

/* A resource bundle ("ResB" 1.x). With a change of family every table is
 * sorted anew by its converted keys, so that lookups by key still work. */
U_CAPI int32_t U_EXPORT2 ures_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                   void *outData, UErrorCode *pErrorCode);

/* A collation file ("UCol" 2.x, x >= 3): data header and collation binary. */
U_CAPI int32_t U_EXPORT2 ucol_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                   void *outData, UErrorCode *pErrorCode);

/* A collation binary without data header (as stored in a bundle under the key
 * "%%CollationBin"). */
U_CAPI int32_t U_EXPORT2 ucol_swapBinary(const UDataSwapper *ds, const void *inData, int32_t length,
                                         void *outData, UErrorCode *pErrorCode);

/* An inverse collation table ("InvC" 2.x, x >= 1). */
U_CAPI int32_t U_EXPORT2 ucol_swapInverseUCA(const UDataSwapper *ds, const void *inData,
                                             int32_t length, void *outData, UErrorCode *pErrorCode);

#endif /* ZYL_RESOURCE_SWAP_H */
