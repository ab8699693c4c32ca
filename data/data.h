// Data loading: what the library's own modules share beyond zyl/data.h. Not installed.
#ifndef ZYL_DATA_DATA_H
#define ZYL_DATA_DATA_H

#include "zyl/data.h"

#define uprv_pathIsAbsolute uprv_pathIsAbsolute_4_1

/* True when path is non-empty and starts with '/' or '\\', or with an ASCII
 * letter followed by ':'. */
U_CAPI UBool U_EXPORT2 uprv_pathIsAbsolute(const char *path);

#endif /* ZYL_DATA_DATA_H */
