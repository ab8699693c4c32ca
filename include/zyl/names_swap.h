/*
 * zyl: converting the property data items between platforms: property and
 * value names, character names and the serialized core properties. Every
 * function has the form of UDataSwapFn (zyl/data_swap.h).
 */
#ifndef ZYL_NAMES_SWAP_H
#define ZYL_NAMES_SWAP_H

#include "zyl/data_swap.h"

#define upname_swap upname_swap_4_1
#define uchar_swapNames uchar_swapNames_4_1
#define uprops_swap uprops_swap_4_1

/* Property and value names ("pnam" 1.x). With a change of family the name
 * maps are sorted anew in the loose name order of the output family. */
U_CAPI int32_t U_EXPORT2 upname_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                     void *outData, UErrorCode *pErrorCode);

/* Character names ("unam" 1.x). With a change of family the token bytes are
 * renumbered so that literal characters keep their meaning. */
U_CAPI int32_t U_EXPORT2 uchar_swapNames(const UDataSwapper *ds, const void *inData, int32_t length,
                                         void *outData, UErrorCode *pErrorCode);

/* The serialized core properties ("UPro" 1.x): 16 index words (1 the main
 * trie, 2 the vectors trie, 3 the vectors, 4 the total, all byte offsets in
 * the payload; 5 the number of vector words), the two tries and the vectors. */
U_CAPI int32_t U_EXPORT2 uprops_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                     void *outData, UErrorCode *pErrorCode);

#endif /* ZYL_NAMES_SWAP_H */
