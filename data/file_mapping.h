// Internal to data/: read-only mapping of a whole file into memory.
#ifndef ZYL_DATA_FILE_MAPPING_H
#define ZYL_DATA_FILE_MAPPING_H

#include "data/data_memory.h"

U_NAMESPACE_BEGIN

/* Maps the regular file at path read-only and private; on success the record
 * owns the mapping, its header points at the first byte and its length is the
 * file's size. An empty file "maps" as zero bytes (no header can be found in
 * it). Returns false, changing nothing, when the file cannot be opened, is
 * not a regular file, is larger than 2 GB or does not map. */
U_HIDDEN bool uprv_mapFile(UDataMemory *pData, const char *path);

/* Releases the record's mapping, if it owns one. */
U_HIDDEN void uprv_unmapFile(UDataMemory *pData);

U_NAMESPACE_END

#endif
