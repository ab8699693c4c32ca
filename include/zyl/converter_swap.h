/*
 * zyl: converting conversion data between platforms: conversion tables, the
 * converter alias table and serialized converter selectors. Every function
 * has the form of UDataSwapFn (zyl/data_swap.h).
 */
#ifndef ZYL_CONVERTER_SWAP_H
#define ZYL_CONVERTER_SWAP_H

#include "zyl/data_swap.h"

#define ucnv_swap ucnv_swap_4_1
#define ucnv_swapAliases ucnv_swapAliases_4_1
#define ucnvsel_swap ucnvsel_swap_4_1

/* A conversion table ("cnvt" 6.x, x >= 2) with its extension data. */
U_CAPI int32_t U_EXPORT2 ucnv_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                   void *outData, UErrorCode *pErrorCode);

/* The converter alias table ("CvAl" 3.x). With a change of family the alias
 * list is sorted anew in the compare form of the output family. */
U_CAPI int32_t U_EXPORT2 ucnv_swapAliases(const UDataSwapper *ds, const void *inData,
                                          int32_t length, void *outData, UErrorCode *pErrorCode);

/* A serialized converter selector (no data header). It needs the length:
 * -1 is U_INDEX_OUTOFBOUNDS_ERROR. */
U_CAPI int32_t U_EXPORT2 ucnvsel_swap(const UDataSwapper *ds, const void *inData, int32_t length,
                                      void *outData, UErrorCode *pErrorCode);

#endif /* ZYL_CONVERTER_SWAP_H */
