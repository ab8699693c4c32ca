// Tracing: the process-wide hooks, the level, and the trace message
// formatter.
//
// The formatter appends one character at a time through appendChar, which
// indents each line and counts what does not fit, so that the returned
// length can size a buffer for a second call.
#include "zyl/trace.h"

#include <string.h>

#include "foundation/lifecycle.h"

namespace {

// Plain variables, read without a lock (set before tracing starts).
const void *gTraceContext = nullptr;
UTraceEntry *gTraceEntry = nullptr;
UTraceExit *gTraceExit = nullptr;
UTraceData *gTraceData = nullptr;
int32_t gTraceLevel = UTRACE_ERROR;  // 0 at load, UTRACE_OFF after u_cleanup

const char kBogusName[] = "[BOGUS Trace Function Number]";

const char *const kFunctionNames[] = {"u_init", "u_cleanup"};
const char *const kConversionNames[] = {
    "ucnv_open",       "ucnv_openPackage", "ucnv_openAlgorithmic", "ucnv_clone", "ucnv_close",
    "ucnv_flushCache", "ucnv_load",        "ucnv_unload",
};
const char *const kCollationNames[] = {
    "ucol_open",      "ucol_close",           "ucol_strcoll",     "ucol_getSortKey",
    "ucol_getLocale", "ucol_nextSortKeyPart", "ucol_strcollIter",
};

static_assert(sizeof(kFunctionNames) / sizeof(kFunctionNames[0]) ==
                  UTRACE_FUNCTION_LIMIT - UTRACE_FUNCTION_START,
              "one name per function number");
static_assert(sizeof(kConversionNames) / sizeof(kConversionNames[0]) ==
                  UTRACE_CONVERSION_LIMIT - UTRACE_CONVERSION_START,
              "one name per conversion function number");
static_assert(sizeof(kCollationNames) / sizeof(kCollationNames[0]) ==
                  UTRACE_COLLATION_LIMIT - UTRACE_COLLATION_START,
              "one name per collation function number");

// The formatter's output: a buffer, its capacity, the running count of
// characters appended (stored or not), the last character appended and the
// indent of every line.
struct TraceOutput {
    char *buffer;
    int32_t capacity;
    int32_t count;
    char last;
    int32_t indent;
};

// The output step: indent where a line starts, store c if it fits, count it
// (a NUL is not counted, so whatever follows overwrites it).
//
// A line starts at the very beginning and at a character other than a
// newline or the final NUL that follows a newline. That is decided from the
// last character appended, stored or not, so the count past the capacity is
// the one a large enough buffer needs: a second call with the returned
// length never comes up short.
void appendChar(TraceOutput &out, char c, int32_t indent) {
    bool startsLine = out.count == 0 || (c != '\n' && c != 0 && out.last == '\n');
    if (startsLine) {
        for (int32_t i = 0; i < indent; ++i) {
            if (out.count < out.capacity) {
                out.buffer[out.count] = ' ';
            }
            ++out.count;
        }
    }
    if (out.count < out.capacity) {
        out.buffer[out.count] = c;
    }
    if (c != 0) {
        ++out.count;
        out.last = c;
    }
}

// Hex digits are appended without indentation.
void appendHex(TraceOutput &out, uint64_t value, int32_t digits) {
    static const char kHexDigits[] = "0123456789abcdef";
    for (int32_t shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        appendChar(out, kHexDigits[(value >> shift) & 0xf], 0);
    }
}

void appendString(TraceOutput &out, const char *s) {
    if (s == nullptr) {
        s = "*NULL*";
    }
    for (; *s != 0; ++s) {
        appendChar(out, *s, out.indent);
    }
}

// Each unit as 4 hex digits and a space; length -1 runs up to and including
// a zero unit.
void appendUString(TraceOutput &out, const UChar *s, int32_t length) {
    if (s == nullptr) {
        appendString(out, nullptr);
        return;
    }
    for (int32_t i = 0; i < length || length == -1; ++i) {
        UChar c = s[i];
        appendHex(out, c, 4);
        appendChar(out, ' ', out.indent);
        if (length == -1 && c == 0) {
            break;
        }
    }
}

// %v: an array of elements of the type named by elementType, then
// "[length]".
void appendVector(TraceOutput &out, char elementType, const void *array, int32_t length) {
    if (array == nullptr) {
        appendString(out, "*NULL* ");
    } else if (elementType != 0 && strchr("bchdlpsS", elementType) != nullptr) {
        const int8_t *bytes = static_cast<const int8_t *>(array);
        const int16_t *shorts = static_cast<const int16_t *>(array);
        const int32_t *ints = static_cast<const int32_t *>(array);
        const int64_t *longs = static_cast<const int64_t *>(array);
        const void *const *pointers = static_cast<const void *const *>(array);
        for (int32_t i = 0; i < length || length == -1; ++i) {
            bool isZero;  // ends an array of length -1, after it is printed
            switch (elementType) {
            case 'b':
                isZero = bytes[i] == 0;
                appendHex(out, (uint64_t)(int64_t)bytes[i], 2);
                appendChar(out, ' ', out.indent);
                break;
            case 'c':
                isZero = bytes[i] == 0;
                appendChar(out, (char)bytes[i], out.indent);
                break;
            case 'h':
                isZero = shorts[i] == 0;
                appendHex(out, (uint64_t)(int64_t)shorts[i], 4);
                appendChar(out, ' ', out.indent);
                break;
            case 'd':
                isZero = ints[i] == 0;
                appendHex(out, (uint64_t)(int64_t)ints[i], 8);
                appendChar(out, ' ', out.indent);
                break;
            case 'l':
                isZero = longs[i] == 0;
                appendHex(out, (uint64_t)longs[i], 16);
                appendChar(out, ' ', out.indent);
                break;
            case 'p':
                isZero = pointers[i] == nullptr;
                appendHex(out, (uint64_t)(uintptr_t)pointers[i], 16);
                break;
            case 's':
                isZero = pointers[i] == nullptr;
                appendString(out, static_cast<const char *>(pointers[i]));
                appendChar(out, '\n', out.indent);
                break;
            default:  // 'S'
                isZero = pointers[i] == nullptr;
                appendUString(out, static_cast<const UChar *>(pointers[i]), -1);
                appendChar(out, '\n', out.indent);
                break;
            }
            if (length == -1 && isZero) {
                break;
            }
        }
    }
    // An unknown element type prints nothing for the array, only its length.
    appendChar(out, '[', out.indent);
    appendHex(out, (uint32_t)length, 8);
    appendChar(out, ']', out.indent);
}

}  // namespace

void uprv_cleanupTrace() {
    gTraceContext = nullptr;
    gTraceEntry = nullptr;
    gTraceExit = nullptr;
    gTraceData = nullptr;
    gTraceLevel = UTRACE_OFF;
}

U_CAPI void U_EXPORT2 utrace_setFunctions(const void *context, UTraceEntry *e, UTraceExit *x,
                                          UTraceData *d) {
    gTraceContext = context;
    gTraceEntry = e;
    gTraceExit = x;
    gTraceData = d;
}

U_CAPI void U_EXPORT2 utrace_getFunctions(const void **context, UTraceEntry **e, UTraceExit **x,
                                          UTraceData **d) {
    if (context != nullptr) {
        *context = gTraceContext;
    }
    if (e != nullptr) {
        *e = gTraceEntry;
    }
    if (x != nullptr) {
        *x = gTraceExit;
    }
    if (d != nullptr) {
        *d = gTraceData;
    }
}

U_CAPI void U_EXPORT2 utrace_setLevel(int32_t traceLevel) {
    if (traceLevel < UTRACE_OFF) {
        traceLevel = UTRACE_OFF;
    } else if (traceLevel > UTRACE_VERBOSE) {
        traceLevel = UTRACE_VERBOSE;
    }
    gTraceLevel = traceLevel;
}

U_CAPI int32_t U_EXPORT2 utrace_getLevel(void) {
    return gTraceLevel;
}

U_CAPI void U_EXPORT2 utrace_entry(int32_t fnNumber) {
    if (gTraceEntry != nullptr) {
        gTraceEntry(gTraceContext, fnNumber);
    }
}

U_CAPI void U_EXPORT2 utrace_exit(int32_t fnNumber, int32_t returnType, ...) {
    if (gTraceExit == nullptr) {
        return;
    }
    const char *fmt;
    switch (returnType) {
    case UTRACE_EXITV_I32: fmt = "Returns %d."; break;
    case UTRACE_EXITV_NONE | UTRACE_EXITV_STATUS: fmt = "Returns.  Status = %d."; break;
    case UTRACE_EXITV_I32 | UTRACE_EXITV_STATUS: fmt = "Returns %d.  Status = %d."; break;
    case UTRACE_EXITV_PTR | UTRACE_EXITV_STATUS: fmt = "Returns %p.  Status = %d."; break;
    case UTRACE_EXITV_NONE:
    default: fmt = "Returns."; break;
    }
    va_list args;
    va_start(args, returnType);
    gTraceExit(gTraceContext, fnNumber, fmt, args);
    va_end(args);
}

U_CAPI void U_EXPORT2 utrace_data(int32_t fnNumber, int32_t level, const char *fmt, ...) {
    if (gTraceData == nullptr) {
        return;
    }
    va_list args;
    va_start(args, fmt);
    gTraceData(gTraceContext, fnNumber, level, fmt, args);
    va_end(args);
}

U_CAPI int32_t U_EXPORT2 utrace_vformat(char *outBuf, int32_t capacity, int32_t indent,
                                        const char *fmt, va_list args) {
    // No buffer or a negative capacity stores nothing; the length is still
    // counted.
    TraceOutput out = {outBuf, outBuf == nullptr || capacity < 0 ? 0 : capacity, 0, 0,
                       indent < 0 ? 0 : indent};
    if (fmt == nullptr) {
        fmt = "";
    }
    for (int32_t i = 0;;) {
        char c = fmt[i++];
        if (c == 0) {
            break;
        }
        if (c != '%') {
            appendChar(out, c, out.indent);
            continue;
        }
        char conversion = fmt[i];
        if (conversion == 0) {
            appendChar(out, '%', out.indent);  // a '%' at the very end
            break;
        }
        ++i;
        switch (conversion) {
        case 'b': appendHex(out, (uint64_t)va_arg(args, int), 2); break;
        case 'h': appendHex(out, (uint64_t)va_arg(args, int), 4); break;
        case 'd': appendHex(out, (uint64_t)(int64_t)va_arg(args, int32_t), 8); break;
        case 'l': appendHex(out, (uint64_t)va_arg(args, int64_t), 16); break;
        case 'p': appendHex(out, (uint64_t)(uintptr_t)va_arg(args, void *), 16); break;
        case 'c': appendChar(out, (char)va_arg(args, int), out.indent); break;
        case 's': appendString(out, va_arg(args, const char *)); break;
        case 'S': {
            const UChar *s = va_arg(args, const UChar *);
            int32_t length = va_arg(args, int32_t);
            appendUString(out, s, length);
            break;
        }
        case 'v': {
            // The element type; a format ending right after 'v' has type NUL
            // and ends there.
            char elementType = fmt[i];
            if (elementType != 0) {
                ++i;
            }
            const void *array = va_arg(args, const void *);
            int32_t length = va_arg(args, int32_t);
            appendVector(out, elementType, array, length);
            break;
        }
        default:
            appendChar(out, conversion, out.indent);  // "%%" and the unknown
            break;
        }
    }
    appendChar(out, 0, out.indent);
    return out.count + 1;
}

U_CAPI int32_t U_EXPORT2 utrace_format(char *outBuf, int32_t capacity, int32_t indent,
                                       const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int32_t length = utrace_vformat(outBuf, capacity, indent, fmt, args);
    va_end(args);
    return length;
}

U_CAPI const char *U_EXPORT2 utrace_functionName(int32_t fnNumber) {
    if (UTRACE_FUNCTION_START <= fnNumber && fnNumber < UTRACE_FUNCTION_LIMIT) {
        return kFunctionNames[fnNumber - UTRACE_FUNCTION_START];
    }
    if (UTRACE_CONVERSION_START <= fnNumber && fnNumber < UTRACE_CONVERSION_LIMIT) {
        return kConversionNames[fnNumber - UTRACE_CONVERSION_START];
    }
    if (UTRACE_COLLATION_START <= fnNumber && fnNumber < UTRACE_COLLATION_LIMIT) {
        return kCollationNames[fnNumber - UTRACE_COLLATION_START];
    }
    return kBogusName;
}
