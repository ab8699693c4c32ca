/*
 * zyl: tracing hooks and the trace message formatter.
 *
 * An application installs three hooks (entry, exit, data) and a level; the
 * libraries built on this one report entry to and exit from their traced
 * operations and data messages through them. The emitting side compares its
 * message's level with utrace_getLevel() before it calls utrace_entry,
 * utrace_exit or utrace_data, which do not look at the level themselves.
 *
 * The hooks, context and level are plain process-wide variables: set them
 * before tracing starts, not while other threads may emit events.
 */
#ifndef ZYL_TRACE_H
#define ZYL_TRACE_H

#include "zyl/platform.h"

#define utrace_setFunctions utrace_setFunctions_4_1
#define utrace_getFunctions utrace_getFunctions_4_1
#define utrace_setLevel utrace_setLevel_4_1
#define utrace_getLevel utrace_getLevel_4_1
#define utrace_entry utrace_entry_4_1
#define utrace_exit utrace_exit_4_1
#define utrace_data utrace_data_4_1
#define utrace_vformat utrace_vformat_4_1
#define utrace_format utrace_format_4_1
#define utrace_functionName utrace_functionName_4_1

/* Trace levels: -1 (off) to 9 (most detail). */
typedef enum UTraceLevel {
    UTRACE_OFF = -1,
    UTRACE_ERROR = 0,
    UTRACE_WARNING = 3,
    UTRACE_OPEN_CLOSE = 5,
    UTRACE_INFO = 7,
    UTRACE_VERBOSE = 9
} UTraceLevel;

/* The traced operations, by number. */
typedef enum UTraceFunctionNumber {
    UTRACE_FUNCTION_START = 0,
    UTRACE_U_INIT = UTRACE_FUNCTION_START,
    UTRACE_U_CLEANUP,
    UTRACE_FUNCTION_LIMIT,

    UTRACE_CONVERSION_START = 0x1000,
    UTRACE_UCNV_OPEN = UTRACE_CONVERSION_START,
    UTRACE_UCNV_OPEN_PACKAGE,
    UTRACE_UCNV_OPEN_ALGORITHMIC,
    UTRACE_UCNV_CLONE,
    UTRACE_UCNV_CLOSE,
    UTRACE_UCNV_FLUSH_CACHE,
    UTRACE_UCNV_LOAD,
    UTRACE_UCNV_UNLOAD,
    UTRACE_CONVERSION_LIMIT,

    UTRACE_COLLATION_START = 0x2000,
    UTRACE_UCOL_OPEN = UTRACE_COLLATION_START,
    UTRACE_UCOL_CLOSE,
    UTRACE_UCOL_STRCOLL,
    UTRACE_UCOL_GET_SORTKEY,
    UTRACE_UCOL_GETLOCALE,
    UTRACE_UCOL_NEXTSORTKEYPART,
    UTRACE_UCOL_STRCOLLITER,
    UTRACE_COLLATION_LIMIT
} UTraceFunctionNumber;

/* The value type of utrace_exit: a value kind, optionally with a status. */
typedef enum UTraceExitVal {
    UTRACE_EXITV_NONE = 0, /* no value */
    UTRACE_EXITV_I32 = 1,  /* an int32 value */
    UTRACE_EXITV_PTR = 2,  /* a pointer value (with UTRACE_EXITV_STATUS only) */
    UTRACE_EXITV_MASK = 0xf,
    UTRACE_EXITV_STATUS = 0x10 /* then a UErrorCode */
} UTraceExitVal;

/* The hooks. The format and argument list are as for utrace_vformat. */
typedef void U_EXPORT2 UTraceEntry(const void *context, int32_t fnNumber);
typedef void U_EXPORT2 UTraceExit(const void *context, int32_t fnNumber, const char *fmt,
                                  va_list args);
typedef void U_EXPORT2 UTraceData(const void *context, int32_t fnNumber, int32_t level,
                                  const char *fmt, va_list args);

/* Stores the context and the three hooks (each may be null); allowed at any time. */
U_CAPI void U_EXPORT2 utrace_setFunctions(const void *context, UTraceEntry *e, UTraceExit *x,
                                          UTraceData *d);
/* Returns the stored context and hooks; null out-pointers are skipped. */
U_CAPI void U_EXPORT2 utrace_getFunctions(const void **context, UTraceEntry **e, UTraceExit **x,
                                          UTraceData **d);

/* Stores the level clamped to -1..9. The level is 0 at load, -1 after u_cleanup. */
U_CAPI void U_EXPORT2 utrace_setLevel(int32_t traceLevel);
U_CAPI int32_t U_EXPORT2 utrace_getLevel(void);

/* Calls the entry hook, if any, with the context and fnNumber. */
U_CAPI void U_EXPORT2 utrace_entry(int32_t fnNumber);

/* Calls the exit hook, if any, with the format for returnType and the value
 * and status that follow as its type says:
 *   UTRACE_EXITV_NONE                        "Returns."
 *   UTRACE_EXITV_I32                         "Returns %d."
 *   UTRACE_EXITV_NONE | UTRACE_EXITV_STATUS  "Returns.  Status = %d."
 *   UTRACE_EXITV_I32 | UTRACE_EXITV_STATUS   "Returns %d.  Status = %d."
 *   UTRACE_EXITV_PTR | UTRACE_EXITV_STATUS   "Returns %p.  Status = %d."
 *   any other                                "Returns." */
U_CAPI void U_EXPORT2 utrace_exit(int32_t fnNumber, int32_t returnType, ...);

/* Calls the data hook, if any, with the context, fnNumber, level, format and
 * the arguments as an argument list. */
U_CAPI void U_EXPORT2 utrace_data(int32_t fnNumber, int32_t level, const char *fmt, ...);

/* Formats a trace message into outBuf and returns the length the whole text
 * needs, its NUL included; what does not fit in capacity is counted but not
 * stored, and the text is NUL-terminated only when it fits. Every line is
 * indented by indent spaces. Conversions:
 *   %b %h %d %l  int (low 8 bits), int (low 16 bits), int32, int64: as 2, 4,
 *                8 or 16 lower-case hex digits
 *   %p           a pointer: 16 hex digits
 *   %c %s        a char; a NUL-terminated string ("*NULL*" for null)
 *   %S           const UChar *, int32 length (-1: up to and including a zero
 *                unit): each unit as 4 hex digits and a space
 *   %vX          a pointer to an array of X (b, c, h, d, l, p, s, S) and an
 *                int32 length (-1: up to and including the first zero
 *                element), then "[" the length in 8 hex digits "]"
 * Any other character after '%' is written as it is. */
U_CAPI int32_t U_EXPORT2 utrace_vformat(char *outBuf, int32_t capacity, int32_t indent,
                                        const char *fmt, va_list args);
U_CAPI int32_t U_EXPORT2 utrace_format(char *outBuf, int32_t capacity, int32_t indent,
                                       const char *fmt, ...);

/* The name of a traced operation ("ucnv_open"), or
 * "[BOGUS Trace Function Number]". */
U_CAPI const char *U_EXPORT2 utrace_functionName(int32_t fnNumber);

#endif /* ZYL_TRACE_H */
