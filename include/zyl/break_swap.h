/*
 * zyl: converting compiled break rules and word dictionaries between
 * platforms. Every function has the form of UDataSwapFn (zyl/data_swap.h).
 */
#ifndef ZYL_BREAK_SWAP_H
#define ZYL_BREAK_SWAP_H

#include "zyl/data_swap.h"

#define ubrk_swap ubrk_swap_4_1
#define triedict_swap triedict_swap_4_1

/* Compiled break rules ("Brk " 3.x). */
U_CAPI int32_t U_EXPORT2 ubrk_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                   void *outData, UErrorCode *pErrorCode);

/* A compact trie word dictionary ("TrDc" 1.x). */
U_CAPI int32_t U_EXPORT2 triedict_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                       void *outData, UErrorCode *pErrorCode);

#endif /* ZYL_BREAK_SWAP_H */
