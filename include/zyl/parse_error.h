/*
 * zyl: UParseError, where a rule or pattern parser found an error.
 *
 * The caller provides the record; a parser fills in the line (0 when the
 * text has no lines), the offset of the error, and up to 15 units of the text
 * before and from the error, each NUL-terminated.
 */
#ifndef ZYL_PARSE_ERROR_H
#define ZYL_PARSE_ERROR_H

#include "zyl/platform.h"

enum { U_PARSE_CONTEXT_LEN = 16 };

typedef struct UParseError {
    int32_t line;
    int32_t offset;
    UChar preContext[U_PARSE_CONTEXT_LEN];
    UChar postContext[U_PARSE_CONTEXT_LEN];
} UParseError;

#endif /* ZYL_PARSE_ERROR_H */
