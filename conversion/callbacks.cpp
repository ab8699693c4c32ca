// zyl conversion: the built-in error callbacks (stop, skip, substitute,
// escape), the output functions callbacks write with, and the Unicode
// substitution string of a converter.
#include <string.h>

#include "conversion/converter_impl.h"
#include "foundation/memory.h"
#include "zyl/utf16.h"

namespace {

const int32_t kEscapeBufferSize = 32;

// Appends value in hexadecimal (upper case) with at least minDigits digits.
int32_t appendHex(UChar *buffer, int32_t length, uint32_t value, int32_t minDigits) {
    // Eight digits hold any 32-bit value. The padding loop below writes here too, so minDigits
    // must not exceed 8.
    UChar digits[8];
    int32_t n = 0;
    // The body runs before the test, so the value 0 still gives one digit when minDigits is 0.
    do {
        uint32_t d = value & 0xf;
        digits[n++] = (UChar)(d < 10 ? '0' + d : 'A' + d - 10);
        value >>= 4;
    } while (value != 0);
    // Digits are collected from the lowest up, so zeros added at the end become leading zeros:
    // 0x41 with minDigits 4 is stored as 1, 4, 0, 0 and comes out as 0041.
    while (n < minDigits) {
        digits[n++] = '0';
    }
    while (n > 0) {
        buffer[length++] = digits[--n];
    }
    return length;
}

// Appends value in decimal without padding and returns the new length. Ten digits suffice because
// the largest uint32_t, 4294967295, has ten. The digits are stored from the lowest up and copied
// out in reverse.
int32_t appendDecimal(UChar *buffer, int32_t length, uint32_t value) {
    UChar digits[10];
    int32_t n = 0;
    do {
        digits[n++] = (UChar)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) {
        buffer[length++] = digits[--n];
    }
    return length;
}

// Appends s without its terminator and returns the new length. The capacity of buffer is not
// checked, here or in the two number helpers, so the caller must have sized it for the whole text.
int32_t appendAscii(UChar *buffer, int32_t length, const char *s) {
    while (*s != 0) {
        buffer[length++] = (UChar)(*s++);
    }
    return length;
}

// The SKIP/SUBSTITUTE condition: a null context acts on every error, "i" only
// on unassigned input.
UBool actsOn(const void *context, UConverterCallbackReason reason) {
    // Just the first character of the context counts. A non-null context that does not start with
    // 'i' matches no error, so the callback then leaves the error in place.
    return context == nullptr ||
           (*static_cast<const char *>(context) == 'i' && reason == UCNV_UNASSIGNED);
}

}  // namespace

// Leaving the status as it is makes the conversion stop: the driver finds the error still set
// after the callback and returns it to its caller.
U_CAPI void U_EXPORT2 UCNV_FROM_U_CALLBACK_STOP(const void *, UConverterFromUnicodeArgs *,
                                                const UChar *, int32_t, UChar32,
                                                UConverterCallbackReason, UErrorCode *) {}

// Stops in the same way as the from-Unicode version, by not clearing the error.
U_CAPI void U_EXPORT2 UCNV_TO_U_CALLBACK_STOP(const void *, UConverterToUnicodeArgs *, const char *,
                                              int32_t, UConverterCallbackReason, UErrorCode *) {}

U_CAPI void U_EXPORT2 UCNV_FROM_U_CALLBACK_SKIP(const void *context, UConverterFromUnicodeArgs *,
                                                const UChar *, int32_t, UChar32,
                                                UConverterCallbackReason reason,
                                                UErrorCode *status) {
    // Clearing the error without writing anything drops the bad input from the output, and the
    // driver goes on behind it. Reasons beyond UCNV_IRREGULAR leave the status alone.
    if (reason <= UCNV_IRREGULAR && actsOn(context, reason)) {
        *status = U_ZERO_ERROR;
    }
}

U_CAPI void U_EXPORT2 UCNV_TO_U_CALLBACK_SKIP(const void *context, UConverterToUnicodeArgs *,
                                              const char *, int32_t,
                                              UConverterCallbackReason reason, UErrorCode *status) {
    if (reason <= UCNV_IRREGULAR && actsOn(context, reason)) {
        *status = U_ZERO_ERROR;
    }
}

U_CAPI void U_EXPORT2 UCNV_FROM_U_CALLBACK_SUBSTITUTE(const void *context,
                                                      UConverterFromUnicodeArgs *args,
                                                      const UChar *, int32_t, UChar32,
                                                      UConverterCallbackReason reason,
                                                      UErrorCode *status) {
    if (reason <= UCNV_IRREGULAR && actsOn(context, reason)) {
        *status = U_ZERO_ERROR;
        // The error has to be cleared before this call, since ucnv_cbFromUWriteSub returns at once
        // on a failing status. Offset index 0 means the start of the error input; the driver
        // shifts it to the real source position afterwards.
        ucnv_cbFromUWriteSub(args, 0, status);
    }
}

U_CAPI void U_EXPORT2 UCNV_TO_U_CALLBACK_SUBSTITUTE(const void *context,
                                                    UConverterToUnicodeArgs *args, const char *,
                                                    int32_t, UConverterCallbackReason reason,
                                                    UErrorCode *status) {
    if (reason <= UCNV_IRREGULAR && actsOn(context, reason)) {
        *status = U_ZERO_ERROR;
        // As in the other direction, the status is cleared first because the write function does
        // nothing on a failure.
        ucnv_cbToUWriteSub(args, 0, status);
    }
}

U_CAPI void U_EXPORT2 UCNV_FROM_U_CALLBACK_ESCAPE(
    const void *context, UConverterFromUnicodeArgs *args, const UChar *codeUnits, int32_t length,
    UChar32 codePoint, UConverterCallbackReason reason, UErrorCode *status) {
    if (reason > UCNV_IRREGULAR) {
        return;
    }
    // The escape text is itself converted with this converter, so a character of it that the
    // charset lacks would call this callback again. SUBSTITUTE with a null context is installed
    // for that time, and the original callback and its context are kept here to be put back.
    UConverterFromUCallback original = nullptr;
    const void *originalContext = nullptr;
    UErrorCode setStatus = U_ZERO_ERROR;
    ucnv_setFromUCallBack(args->converter, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, &original,
                          &originalContext, &setStatus);
    if (U_FAILURE(setStatus)) {
        *status = setStatus;
        return;
    }
    UChar text[kEscapeBufferSize];
    int32_t n = 0;
    char style = context != nullptr ? *static_cast<const char *>(context) : 0;
    // A length of 2 means a surrogate pair, whose value is the whole code point; otherwise the
    // single unit is the value. For U+1F600 this gives 0x1F600 and not the lead unit 0xD83D.
    uint32_t value = length == 2 ? (uint32_t)codePoint : codeUnits[0];
    switch (style) {
    case 'J':
        for (int32_t i = 0; i < length; ++i) {
            n = appendAscii(text, n, "\\u");
            n = appendHex(text, n, codeUnits[i], 4);
        }
        break;
    case 'C':
        if (length == 2) {
            n = appendAscii(text, n, "\\U");
            n = appendHex(text, n, (uint32_t)codePoint, 8);
        } else {
            n = appendAscii(text, n, "\\u");
            n = appendHex(text, n, codeUnits[0], 4);
        }
        break;
    case 'D':
        n = appendAscii(text, n, "&#");
        n = appendDecimal(text, n, value);
        n = appendAscii(text, n, ";");
        break;
    case 'X':
        n = appendAscii(text, n, "&#x");
        n = appendHex(text, n, value, 0);
        n = appendAscii(text, n, ";");
        break;
    case 'U':
        n = appendAscii(text, n, "{U+");
        n = appendHex(text, n, value, 4);
        n = appendAscii(text, n, "}");
        break;
    case 'S':
        n = appendAscii(text, n, "\\");
        n = appendHex(text, n, (uint32_t)codePoint, 0);
        // The space ends the run of digits, so that a hex digit that follows in the text is not
        // taken as part of the escape.
        n = appendAscii(text, n, " ");
        break;
    default:
        for (int32_t i = 0; i < length; ++i) {
            n = appendAscii(text, n, "%U");
            n = appendHex(text, n, codeUnits[i], 4);
        }
        break;
    }
    const UChar *source = text;
    *status = U_ZERO_ERROR;
    ucnv_cbFromUWriteUChars(args, &source, text + n, 0, status);
    // A status of its own lets the original callback be put back even when the write above ended
    // in a buffer overflow, which has to stay in *status for the driver.
    setStatus = U_ZERO_ERROR;
    ucnv_setFromUCallBack(args->converter, original, originalContext, nullptr, nullptr, &setStatus);
    if (U_FAILURE(setStatus)) {
        *status = setStatus;
    }
}

U_CAPI void U_EXPORT2 UCNV_TO_U_CALLBACK_ESCAPE(const void *context, UConverterToUnicodeArgs *args,
                                                const char *codeUnits, int32_t length,
                                                UConverterCallbackReason reason,
                                                UErrorCode *status) {
    if (reason > UCNV_IRREGULAR) {
        return;
    }
    UChar text[kEscapeBufferSize];
    int32_t n = 0;
    char style = context != nullptr ? *static_cast<const char *>(context) : 0;
    // The bound keeps a whole escape inside the buffer, as the longest form here, &#255; or
    // &#xFF;, has six units. With six-unit escapes the loop takes at most five bytes, with the
    // four-unit forms at most seven.
    for (int32_t i = 0; i < length && n + 7 <= kEscapeBufferSize; ++i) {
        // The cast through uint8_t stops sign extension: the byte 0x81 must give 81 and not
        // FFFFFF81.
        uint32_t b = (uint8_t)(codeUnits[i]);
        switch (style) {
        case 'C':
            n = appendAscii(text, n, "\\x");
            n = appendHex(text, n, b, 2);
            break;
        case 'D':
            n = appendAscii(text, n, "&#");
            n = appendDecimal(text, n, b);
            n = appendAscii(text, n, ";");
            break;
        case 'X':
            n = appendAscii(text, n, "&#x");
            n = appendHex(text, n, b, 0);
            n = appendAscii(text, n, ";");
            break;
        // A null context and letters without a case of their own end up here; the byte 0x81
        // becomes %X81.
        default:
            n = appendAscii(text, n, "%X");
            n = appendHex(text, n, b, 2);
            break;
        }
    }
    *status = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, text, n, 0, status);
}

// ---- Output functions ----

U_CAPI void U_EXPORT2 ucnv_cbFromUWriteBytes(UConverterFromUnicodeArgs *args, const char *source,
                                             int32_t length, int32_t offsetIndex,
                                             UErrorCode *status) {
    // Nothing is written while an error is set, so a callback has to clear the error it was called
    // for before it writes.
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    // Bytes that do not fit the target wait in the converter's byte overflow, and the status
    // becomes U_BUFFER_OVERFLOW_ERROR. The next streaming call delivers them first.
    ucnv_writeBytesOrOverflow(args->converter, source, length, &args->target, args->targetLimit,
                              &args->offsets, offsetIndex, status);
}

U_CAPI void U_EXPORT2 ucnv_cbFromUWriteUChars(UConverterFromUnicodeArgs *args, const UChar **source,
                                              const UChar *sourceLimit, int32_t offsetIndex,
                                              UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    // Converts the text with the converter whose callback is running. This works because the
    // driver has already moved the bad code point out of fromUChar32, so the nested conversion
    // does not start with a pending lead surrogate.
    UConverter *cnv = args->converter;
    char *oldTarget = args->target;
    // Flush is false because the text is a piece in the middle of the output, and the converter
    // must keep its state for what follows. No offsets are passed, since offsets relative to this
    // text would mean nothing to the caller.
    ucnv_fromUnicode(cnv, &args->target, args->targetLimit, source, sourceLimit, nullptr, false,
                     status);
    // Gives each byte just written the caller's offset index, by walking from the old target
    // position to the new one.
    if (args->offsets != nullptr) {
        while (oldTarget < args->target) {
            *args->offsets++ = offsetIndex;
            ++oldTarget;
        }
    }
    if (*status == U_BUFFER_OVERFLOW_ERROR) {
        // The rest goes behind what already waits in the byte overflow.
        int32_t oldLength = cnv->charOverflowLength;
        if (oldLength >= UCNV_ERROR_BUFFER_LENGTH) {
            *status = U_INTERNAL_PROGRAM_ERROR;
            return;
        }
        char *newTarget = reinterpret_cast<char *>(cnv->charOverflow) + oldLength;
        const char *newTargetLimit =
            reinterpret_cast<char *>(cnv->charOverflow) + UCNV_ERROR_BUFFER_LENGTH;
        // The length is zeroed for the nested call, which would otherwise begin by delivering the
        // waiting bytes into the very buffer they lie in. The bytes themselves stay, as newTarget
        // starts behind them.
        cnv->charOverflowLength = 0;
        UErrorCode overflowStatus = U_ZERO_ERROR;
        ucnv_fromUnicode(cnv, &newTarget, newTargetLimit, source, sourceLimit, nullptr, false,
                         &overflowStatus);
        // Counted from the start of the buffer, so the old bytes are included: 3 waiting and 5 new
        // ones give 8.
        cnv->charOverflowLength = (int8_t)(newTarget - reinterpret_cast<char *>(cnv->charOverflow));
        // A buffer filled to its last byte counts as a failure as well, so fewer than
        // UCNV_ERROR_BUFFER_LENGTH bytes may wait in total.
        if (U_FAILURE(overflowStatus) || newTarget >= newTargetLimit) {
            *status = U_INTERNAL_PROGRAM_ERROR;
        }
    }
}

U_CAPI void U_EXPORT2 ucnv_cbFromUWriteSub(UConverterFromUnicodeArgs *args, int32_t offsetIndex,
                                           UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    UConverter *cnv = args->converter;
    // The sign of subCharLen tells how subChars is stored: 0 means no substitution output, a
    // positive value counts bytes, and a negative one counts UChars that still have to be
    // converted.
    if (cnv->subCharLen == 0) {
        return;
    }
    if (cnv->subCharLen < 0) {
        const UChar *source = reinterpret_cast<const UChar *>(cnv->subChars);
        // Subtracting the negative length gives the end of the string: -2 yields source + 2.
        ucnv_cbFromUWriteUChars(args, &source, source - cnv->subCharLen, offsetIndex, status);
    } else if (cnv->sharedData->impl->writeSub != nullptr) {
        // A type with its own writer comes before the plain byte output, as it may need more than
        // a copy of the bytes.
        cnv->sharedData->impl->writeSub(args, offsetIndex, status);
    } else if (cnv->subChar1 != 0 && cnv->invalidUChars[0] <= 0xff) {
        // The one-byte substitution stands in for bad input whose first unit is at most 0xff. The
        // driver fills invalidUChars just before it calls the callback.
        char b = (char)cnv->subChar1;
        ucnv_cbFromUWriteBytes(args, &b, 1, offsetIndex, status);
    } else {
        ucnv_cbFromUWriteBytes(args, reinterpret_cast<const char *>(cnv->subChars), cnv->subCharLen,
                               offsetIndex, status);
    }
}

U_CAPI void U_EXPORT2 ucnv_cbToUWriteUChars(UConverterToUnicodeArgs *args, const UChar *source,
                                            int32_t length, int32_t offsetIndex,
                                            UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    ucnv_writeUCharsOrOverflow(args->converter, source, length, &args->target, args->targetLimit,
                               &args->offsets, offsetIndex, status);
}

U_CAPI void U_EXPORT2 ucnv_cbToUWriteSub(UConverterToUnicodeArgs *args, int32_t offsetIndex,
                                         UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    static const UChar kSub1[1] = {0x1a};
    static const UChar kSub[1] = {0xfffd};
    UConverter *cnv = args->converter;
    // U+001A replaces a single bad byte if the converter has a one-byte substitution character; in
    // the other cases U+FFFD is written.
    ucnv_cbToUWriteUChars(args, cnv->invalidCharLength == 1 && cnv->subChar1 != 0 ? kSub1 : kSub, 1,
                          offsetIndex, status);
}

// ---- The Unicode substitution string ----

U_CAPI void U_EXPORT2 ucnv_setSubstString(UConverter *cnv, const UChar *s, int32_t length,
                                          UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return;
    }
    if (cnv == nullptr || s == nullptr || length < -1) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // The string is tried out on a clone, so that the conversion state and the callback of the
    // caller's converter stay as they are.
    alignas(8) char cloneBuffer[U_CNV_SAFECLONE_BUFFERSIZE + 8];
    char chars[UCNV_ERROR_BUFFER_LENGTH];
    int32_t cloneSize = (int32_t)(sizeof(cloneBuffer));
    UConverter *clone = ucnv_safeClone(cnv, cloneBuffer, &cloneSize, status);
    // With STOP, a character that the charset lacks makes the conversion fail, and the string is
    // refused instead of being stored with a substitution inside it.
    ucnv_setFromUCallBack(clone, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, status);
    int32_t length8 = ucnv_fromUChars(clone, chars, (int32_t)(sizeof(chars)), s, length, status);
    ucnv_close(clone);
    if (U_FAILURE(*status)) {
        return;
    }
    // The bytes may fill chars exactly. That is no problem, as the length is kept and no
    // terminator is needed.
    if (*status == U_STRING_NOT_TERMINATED_WARNING) {
        *status = U_ZERO_ERROR;
    }
    const void *subChars;
    int32_t newSubCharLen;
    // True for types with their own substitution writer, except MBCS converters that are not
    // EBCDIC_STATEFUL. For these the string is kept as UChars and converted when it is written, so
    // the bytes suit the state of the converter at that point.
    UBool stateful =
        cnv->sharedData->impl->writeSub != nullptr &&
        !(cnv->sharedData->impl->type == UCNV_MBCS && ucnv_getType(cnv) != UCNV_EBCDIC_STATEFUL);
    if (!stateful) {
        subChars = chars;
        newSubCharLen = length8;
    } else {
        if (length < 0) {
            length = u_strlen(s);
        }
        // The stored length is limited in UChars here; in the byte case, the size of chars has
        // already set the limit.
        if (length > UCNV_ERROR_BUFFER_LENGTH) {
            *status = U_BUFFER_OVERFLOW_ERROR;
            return;
        }
        subChars = s;
        newSubCharLen = length * 2;
    }
    // The string starts out in the storage inside the converter, and a longer one moves to a heap
    // block. The comparison makes this happen once: afterwards subChars points to the block, which
    // later strings reuse, short ones included.
    if (newSubCharLen > UCNV_MAX_SUBCHAR_LEN && cnv->subChars == cnv->subStorage) {
        uint8_t *block = static_cast<uint8_t *>(uprv_malloc(UCNV_SUB_STORAGE_BLOCK));
        if (block == nullptr) {
            *status = U_MEMORY_ALLOCATION_ERROR;
            return;
        }
        memset(block, 0, UCNV_SUB_STORAGE_BLOCK);
        cnv->subChars = block;
    }
    if (newSubCharLen == 0) {
        cnv->subCharLen = 0;
    } else {
        memcpy(cnv->subChars, subChars, newSubCharLen);
        // The negative sign marks UChars for ucnv_cbFromUWriteSub. A two-letter string is 4 bytes
        // long in UChars and is stored as -2, while two converted bytes are stored as 2.
        cnv->subCharLen = (int8_t)(stateful ? -(newSubCharLen / 2) : newSubCharLen);
    }
    // Without this, ucnv_cbFromUWriteSub could still choose the old one-byte substitution over the
    // new string. It also means that ucnv_cbToUWriteSub writes U+FFFD from now on.
    cnv->subChar1 = 0;
}
