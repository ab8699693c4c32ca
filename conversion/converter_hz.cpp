// zyl conversion: HZ (RFC 1843), 7-bit GB 2312 text in ASCII: "~{" starts
// GB 2312 pairs of bytes 21..7E, "~}" returns to ASCII, "~~" is a tilde and
// "~" before a line feed continues the line. The GB 2312 characters are
// looked up in the GBK area A1A1..FDFE of an embedded "GBK" converter.
#include "conversion/converter_dbcs94.h"
#include "conversion/converter_mbcs.h"
#include "conversion/converter_stateful.h"
#include "foundation/memory.h"

namespace {

// The instance record (extraInfo). A pending "~" or lead byte is kept in
// toUBytes (toULength 1), so that input ending there is reported as
// truncated instead of vanishing.
struct HZRecord {
    UConverter *gbk;
    const UConverterDBCS94View *gbView;  // GB 2312 in the GBK table (converter_dbcs94.h)
    UBool inputDoubleByte;
    UBool inputEmptySegment;  // a shift sequence was just read
    UBool outputDoubleByte;
    UBool outputShiftWritten;  // cleared by a reset: the first character writes a shift
};

inline HZRecord *hzRecord(const UConverter *cnv) {
    return static_cast<HZRecord *>(cnv->extraInfo);
}

const uint8_t kTilde = 0x7e;

// ASCII other than the tilde: the same in both directions.
template <typename Unit>
bool isPlain(Unit u) {
    return u < 0x80 && u != kTilde;
}

// The first bytes of HZ's pairs: the GB 2312 area A1A1..FDFE of GBK.
const uint8_t kMaxLead = 0x7d;

inline bool isLead(uint8_t b) {
    return 0x21 <= b && b <= kMaxLead;
}

inline bool isTrail(uint8_t b) {
    return 0x21 <= b && b <= 0x7e;
}

void hzOpen(UConverter *cnv, const char *, const char *, uint32_t, UErrorCode *err) {
    cnv->toUnicodeStatus = 0;
    cnv->mode = 0;
    cnv->fromUnicodeStatus = 0;
    cnv->fromUChar32 = 0;
    HZRecord *r = static_cast<HZRecord *>(uprv_malloc(sizeof(HZRecord)));
    if (r == nullptr) {
        *err = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    memset(r, 0, sizeof(HZRecord));
    cnv->extraInfo = r;
    r->gbk = ucnv_open("GBK", err);
    if (U_SUCCESS(*err)) {
        r->gbView = ucnv_getDBCS94View(r->gbk->sharedData, UCNV_DBCS94_RIGHT_HALF);
    }
}

void hzClose(UConverter *cnv) {
    HZRecord *r = hzRecord(cnv);
    if (r == nullptr) {
        return;
    }
    ucnv_close(r->gbk);
    if (!cnv->isExtraLocal) {
        uprv_free(r);
    }
    cnv->extraInfo = nullptr;
}

void hzReset(UConverter *cnv, UConverterResetChoice choice) {
    HZRecord *r = hzRecord(cnv);
    if (choice <= UCNV_RESET_TO_UNICODE) {
        cnv->toUnicodeStatus = 0;
        cnv->mode = 0;
        if (r != nullptr) {
            r->inputDoubleByte = false;
            r->inputEmptySegment = false;
        }
    }
    if (choice != UCNV_RESET_TO_UNICODE) {
        cnv->fromUnicodeStatus = 0;
        cnv->fromUChar32 = 0;
        if (r != nullptr) {
            r->outputDoubleByte = false;
            r->outputShiftWritten = false;
        }
    }
}

// Reports the byte(s) of an error.
void report(UConverter *cnv, UErrorCode code, uint8_t b1, int32_t length, uint8_t b2,
            UErrorCode *err) {
    cnv->toUBytes[0] = b1;
    cnv->toUBytes[1] = b2;
    cnv->toULength = (int8_t)length;
    *err = code;
}

// The text in one loop: runs of pairs through the view in GB 2312 mode and
// of ASCII other than the tilde in ASCII mode, and the "~{" and "~}" between
// them. Stops before anything else (another tilde sequence, two shift
// sequences in a row, a byte or pair that is no such text, a pair cut by the
// end of the input), and where the target could fill up, which the general
// loop reads.
template <bool kOffsets>
void plainTextToUnicode(HZRecord *r, const uint8_t **source, const uint8_t *sourceLimit,
                        const uint8_t *sourceStart, UChar **target, const UChar *targetLimit,
                        int32_t **offsets) {
    const uint8_t *s = *source;
    UChar *t = *target;
    int32_t *o = *offsets;
    // No byte gives more than one unit: up to end the target has room.
    const uint8_t *end = targetLimit - t < sourceLimit - s ? s + (targetLimit - t) : sourceLimit;
    bool doubleByte = r->inputDoubleByte;
    bool empty = r->inputEmptySegment;
    for (;;) {
        const uint8_t *runStart = s;
        if (doubleByte) {
            // Leads end at 7D: 7E is the "~" of "~}".
            ucnv_dbcs94RunToUnicode<kOffsets>(r->gbView, kMaxLead, &s, end, sourceStart, &t,
                                              targetLimit, &o);
        } else {
            while (s < end && isPlain(*s)) {
                if (kOffsets) {
                    *o++ = (int32_t)(s - sourceStart);
                }
                *t++ = *s++;
            }
        }
        if (s > runStart) {
            empty = false;
        }
        if (end - s < 2 || s[0] != kTilde || (s[1] != '{' && s[1] != '}') || empty) {
            break;
        }
        doubleByte = s[1] == '{';
        empty = true;
        s += 2;
    }
    r->inputDoubleByte = doubleByte;
    r->inputEmptySegment = empty;
    *source = s;
    *target = t;
    *offsets = o;
}

void hzToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    HZRecord *r = hzRecord(cnv);
    const uint8_t *s0 = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *s = s0;
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    UChar *t = args->target;
    const UChar *tl = args->targetLimit;
    int32_t *o = args->offsets;
    int32_t pendingIndex = -1;  // of a pending "~" or lead byte; -1: from the previous call
    auto gbPair = [](uint8_t l, uint8_t b, uint8_t *b1, uint8_t *b2) {
        *b1 = (uint8_t)(l + 0x80);
        *b2 = (uint8_t)(b + 0x80);
        return isLead(l) && isTrail(b);
    };
    while (s < sl) {
        if (cnv->toULength == 0) {
            if (r->gbView != nullptr) {
                // The text up to what needs the general way.
                if (o != nullptr) {
                    plainTextToUnicode<true>(r, &s, sl, s0, &t, tl, &o);
                } else {
                    plainTextToUnicode<false>(r, &s, sl, s0, &t, tl, &o);
                }
                if (s >= sl) {
                    break;
                }
            } else {
                // Runs of pairs or of ASCII, up to the next "~".
                const uint8_t *runStart = s;
                if (r->inputDoubleByte) {
                    ucnv_toUnicodePairs(r->gbk->sharedData, gbPair, &s, sl, s0, &t, tl, &o);
                } else {
                    ucnv_copyRun(isPlain<uint8_t>, &s, sl, s0, &t, tl, &o);
                }
                if (s > runStart) {
                    r->inputEmptySegment = false;
                    if (s >= sl) {
                        break;
                    }
                }
            }
        }
        if (t >= tl) {
            *err = U_BUFFER_OVERFLOW_ERROR;
            break;
        }
        int32_t index = (int32_t)(s - s0);
        uint8_t b = *s;
        if (cnv->toULength == 1) {
            uint8_t pending = cnv->toUBytes[0];
            if (pending == kTilde) {
                if (b == '\n') {  // a line continuation: nothing
                    ++s;
                    cnv->toULength = 0;
                    continue;
                }
                if (b == '{' || b == '}') {
                    ++s;
                    cnv->toULength = 0;
                    r->inputDoubleByte = b == '{';
                    if (!r->inputEmptySegment) {
                        r->inputEmptySegment = true;
                        continue;
                    }
                    // Two shift sequences in a row; the second one holds.
                    r->inputEmptySegment = false;
                    report(cnv, U_ILLEGAL_ESCAPE_SEQUENCE, kTilde, 2, b, err);
                    cnv->toUCallbackReason = UCNV_IRREGULAR;
                    break;
                }
                r->inputEmptySegment = false;
                if (b == kTilde) {
                    ++s;
                    cnv->toULength = 0;
                    *t++ = kTilde;
                    if (o != nullptr) {
                        *o++ = pendingIndex;
                    }
                    continue;
                }
                // "~" and anything else: the "~" is illegal, and the byte
                // after it is read again.
                *err = U_ILLEGAL_CHAR_FOUND;
                break;
            }
            // The trail byte of a pair. A byte that cannot be one leaves the
            // lead illegal alone and is read again (it may start "~}").
            if (!isTrail(b)) {
                *err = U_ILLEGAL_CHAR_FOUND;
                break;
            }
            ++s;
            cnv->toULength = 0;
            UChar32 c = ucnv_pairToUnicode(r->gbk->sharedData, (uint8_t)(pending + 0x80),
                                           (uint8_t)(b + 0x80), cnv->useFallback);
            if (ucnv_isLookupFailure(c)) {
                report(cnv, c == 0xfffe ? U_INVALID_CHAR_FOUND : U_ILLEGAL_CHAR_FOUND, pending, 2,
                       b, err);
                break;
            }
            ucnv_writeToUCodePoint(cnv, c, &t, tl, &o, pendingIndex, err);
            if (U_FAILURE(*err)) {
                break;
            }
            continue;
        }
        ++s;
        if (b == kTilde) {
            cnv->toUBytes[0] = b;
            cnv->toULength = 1;
            pendingIndex = index;
            continue;
        }
        r->inputEmptySegment = false;
        if (r->inputDoubleByte) {
            if (!isLead(b)) {
                report(cnv, U_ILLEGAL_CHAR_FOUND, b, 1, 0, err);
                break;
            }
            cnv->toUBytes[0] = b;
            cnv->toULength = 1;
            pendingIndex = index;
            continue;
        }
        if (b >= 0x80) {
            report(cnv, U_ILLEGAL_CHAR_FOUND, b, 1, 0, err);
            break;
        }
        *t++ = b;
        if (o != nullptr) {
            *o++ = index;
        }
    }
    ucnv_finishToUnicode(args, s, t, o);
}

// The text in one loop, once the first shift sequence of the stream is
// written: runs of GB 2312 characters (through the view's from-Unicode
// side) and of ASCII other than the tilde, and the "~{" and "~}" between
// them written with the character that needs them. Stops before anything
// else (a tilde, a character without a GB 2312 pair, output that would not
// fit), which the general loop writes.
template <bool kOffsets>
void plainTextFromUnicode(HZRecord *r, const UChar **source, const UChar *sourceLimit,
                          const UChar *sourceStart, uint8_t **target, const uint8_t *targetLimit,
                          int32_t **offsets) {
    const UConverterDBCS94View *view = r->gbView;
    const UChar *s = *source;
    uint8_t *t = *target;
    int32_t *o = *offsets;
    bool doubleByte = r->outputDoubleByte;
    for (;;) {
        if (doubleByte) {
            ucnv_dbcs94RunFromUnicode<kOffsets>(view, kMaxLead, &s, sourceLimit, sourceStart, &t,
                                                targetLimit, &o);
            if (s >= sourceLimit || !isPlain(*s) || targetLimit - t < 3) {
                break;
            }
            t[0] = kTilde;
            t[1] = '}';
            t[2] = (uint8_t)(*s);
            t += 3;
            doubleByte = false;
        } else {
            const UChar *end =
                s + (targetLimit - t < sourceLimit - s ? targetLimit - t : sourceLimit - s);
            while (s < end && isPlain(*s)) {
                if (kOffsets) {
                    *o++ = (int32_t)(s - sourceStart);
                }
                *t++ = (uint8_t)(*s++);
            }
            if (s >= sourceLimit || targetLimit - t < 4) {
                break;
            }
            uint32_t pair = view->fromUnicode(*s);
            if (pair == 0 || pair > (kMaxLead << 8 | 0xff)) {
                break;
            }
            t[0] = kTilde;
            t[1] = '{';
            t[2] = (uint8_t)(pair >> 8);
            t[3] = (uint8_t)pair;
            t += 4;
            doubleByte = true;
        }
        // The shift and the character: every byte has the character's index.
        if (kOffsets) {
            int32_t index = (int32_t)(s - sourceStart);
            for (int32_t i = doubleByte ? 4 : 3; i > 0; --i) {
                *o++ = index;
            }
        }
        ++s;
    }
    r->outputDoubleByte = doubleByte;
    *source = s;
    *target = t;
    *offsets = o;
}

void hzFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    HZRecord *r = hzRecord(cnv);
    UConverterSharedData *gbk = r->gbk->sharedData;
    const UChar *s0 = args->source;
    const UChar *s = s0;
    const UChar *sl = args->sourceLimit;
    uint8_t *t = reinterpret_cast<uint8_t *>(args->target);
    const uint8_t *tl = reinterpret_cast<const uint8_t *>(args->targetLimit);
    int32_t *o = args->offsets;
    auto gbArea = [](uint32_t v, uint32_t *bytes) {
        *bytes = v - 0x8080;
        return 0xa1a1 <= v && v <= 0xfdfe && (v & 0xff) >= 0xa1 && (v & 0xff) <= 0xfe;
    };
    while (s < sl) {
        if (cnv->fromUChar32 == 0 && r->outputShiftWritten) {
            // The text up to what needs the general way.
            if (r->gbView != nullptr) {
                if (o != nullptr) {
                    plainTextFromUnicode<true>(r, &s, sl, s0, &t, tl, &o);
                } else {
                    plainTextFromUnicode<false>(r, &s, sl, s0, &t, tl, &o);
                }
            } else if (!r->outputDoubleByte) {
                ucnv_copyRun(isPlain<UChar>, &s, sl, s0, &t, tl, &o);
            } else if (gbk->mbcs.outputType == MBCS_OUTPUT_2) {
                ucnv_fromUnicodePairs(gbk, gbArea, &s, sl, s0, &t, tl, &o);
            }
            if (s >= sl) {
                break;
            }
        }
        UChar32 c;
        int32_t index;
        if (!ucnv_nextFromUCharacter(cnv, &s, sl, s0, t, tl, &c, &index, err)) {
            break;
        }
        uint8_t buffer[4];
        int32_t n = 0;
        if (c == kTilde) {
            // Written as "~~" in either mode; the mode does not change.
            buffer[n++] = kTilde;
            buffer[n++] = kTilde;
        } else {
            uint32_t value = (uint32_t)c;
            bool doubleByte = false;
            if (c >= 0x80) {
                int32_t length = ucnv_fromUChar32(gbk, c, &value, cnv->useFallback);
                // The GB 2312 area of GBK (a fallback counts like a round trip).
                if ((length != 2 && length != -2) || value < 0xa1a1 || value > 0xfdfe ||
                    (value & 0xff) < 0xa1 || (value & 0xff) > 0xfe) {
                    cnv->fromUChar32 = c;
                    *err = U_INVALID_CHAR_FOUND;
                    break;
                }
                value -= 0x8080;
                doubleByte = true;
            }
            if (doubleByte != (bool)r->outputDoubleByte || !r->outputShiftWritten) {
                buffer[n++] = kTilde;
                buffer[n++] = doubleByte ? '{' : '}';
                r->outputShiftWritten = true;
            }
            r->outputDoubleByte = doubleByte;
            if (doubleByte) {
                buffer[n++] = (uint8_t)(value >> 8);
            }
            buffer[n++] = (uint8_t)value;
        }
        if (!ucnv_writeFromUBytes(cnv, buffer, n, &t, tl, &o, index, err)) {
            break;
        }
    }
    // Nothing is written at the end: text ending in GB 2312 is not closed
    // with "~}" (the next conversion starts with a shift sequence anyway).
    ucnv_finishFromUnicode(args, s, reinterpret_cast<char *>(t), o);
}

void hzWriteSub(UConverterFromUnicodeArgs *args, int32_t offsetIndex, UErrorCode *err) {
    UConverter *cnv = args->converter;
    HZRecord *r = hzRecord(cnv);
    char buffer[3];
    int32_t n = 0;
    if (r->outputDoubleByte) {
        buffer[n++] = kTilde;
        buffer[n++] = '}';
        r->outputDoubleByte = false;
    }
    buffer[n++] = (char)(cnv->subChars[0]);
    ucnv_cbFromUWriteBytes(args, buffer, n, offsetIndex, err);
}

UConverter *hzSafeClone(const UConverter *cnv, void *storage, int32_t *size, UErrorCode *status) {
    return ucnv_cloneWithEmbedded<HZRecord>(cnv, storage, size, &HZRecord::gbk, status);
}

void hzGetUnicodeSet(const UConverter *cnv, const USetSink *sink, UConverterUnicodeSet which,
                     UErrorCode *status) {
    const HZRecord *r = hzRecord(cnv);
    if (r == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    sink->addRange(sink->set, 0, 0x7f);
    ucnv_MBCSGetFilteredUnicodeSetForUnicode(r->gbk->sharedData, sink, which, UCNV_SET_FILTER_HZ,
                                             status);
}

const UConverterImpl kHZImpl = {
    UCNV_HZ,          // type
    nullptr,          // load
    nullptr,          // unload
    hzOpen,           // open
    hzClose,          // close
    hzReset,          // reset
    hzToUnicode,      // toUnicode
    hzToUnicode,      // toUnicodeWithOffsets
    hzFromUnicode,    // fromUnicode
    hzFromUnicode,    // fromUnicodeWithOffsets
    nullptr,          // getNextUChar
    nullptr,          // getStarters
    nullptr,          // getName
    hzWriteSub,       // writeSub
    hzSafeClone,      // safeClone
    hzGetUnicodeSet,  // getUnicodeSet
    nullptr,          // toUTF8
    nullptr,          // fromUTF8
};

const UConverterStaticData kHZStaticData = {
    sizeof(UConverterStaticData),  // structSize
    "HZ",                          // name
    0,                             // codepage
    UCNV_ORV,                      // platform
    UCNV_HZ,                       // conversionType
    1,                             // minBytesPerChar
    4,                             // maxBytesPerChar
    {0x1a, 0, 0, 0},               // subChar
    1,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};

}  // namespace

UConverterSharedData ucnv_HZSharedData = ZYL_BUILTIN_SHARED(kHZStaticData, kHZImpl);
