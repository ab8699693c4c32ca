/*
 * zyl: converting StringPrep profiles between platforms. The function has
 * the form of UDataSwapFn (zyl/data_swap.h).
 */
#ifndef ZYL_STRINGPREP_SWAP_H
#define ZYL_STRINGPREP_SWAP_H

#include "zyl/data_swap.h"

#define usprep_swap usprep_swap_4_1

/* A StringPrep profile ("SPRP" 3.x): 16 index words, the trie, the mapping
 * data of 16-bit units. */
U_CAPI int32_t U_EXPORT2 usprep_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                     void *outData, UErrorCode *pErrorCode);

#endif /* ZYL_STRINGPREP_SWAP_H */
