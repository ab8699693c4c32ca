// zyl conversion: ISO-2022-KR (RFC 1557): the header ESC $ ) C once at the
// start of a stream, then ASCII, and KS C 5601 as 7-bit pairs between SO and
// SI. Version 0 converts through the "orv-949" table one character at a
// time; version 1 hands whole runs to the SI/SO table "zyl-internal-25546",
// which writes and reads the shifts itself.
#include "conversion/converter_dbcs94.h"
#include "conversion/converter_iso2022.h"
#include "conversion/converter_mbcs_internal.h"
#include "conversion/converter_stateful.h"

namespace {

// Only the header is a Korean escape sequence, and it has no effect
// wherever it stands.
bool applyEscape(UConverter *cnv, ISO2022Record *, const ISO2022Escape *e, UErrorCode *err) {
    if (e->kind != ISO2022_ESCAPE_KR_HEADER) {
        ucnv_ISO2022Unsupported(cnv, err);
        return false;
    }
    return true;
}

bool readEscape(UConverter *cnv, ISO2022Record *r, const uint8_t **s, const uint8_t *sl,
                UErrorCode *err) {
    return ucnv_ISO2022ReadAndApplyEscape(cnv, r, s, sl, applyEscape, false, err);
}

// ---- Version 0 ----

// The text between the controls and the shifts that separate it, in one
// loop: runs of KS C 5601 pairs through the table's direct view after SO,
// runs of bytes whose state-0 entries give their characters directly after
// SI, and the SO and SI between them (Korean text shifts around every space
// and punctuation mark, so the shifts are as frequent as the runs). Stops
// before anything else (ESC, SI after an empty segment, a byte or pair the
// view or the entries do not give, a pair cut by the end of the input), and
// where the target could fill up, which the general loop reads as it reads
// every byte.
template <bool kOffsets>
void plainTextToUnicodeV0(ISO2022Record *r, const uint8_t **source, const uint8_t *sourceLimit,
                          const uint8_t *sourceStart, UChar **target, const UChar *targetLimit,
                          int32_t **offsets) {
    const UConverterDBCS94View *view = r->views[1];
    const UChar *singles = r->views[1]->singles;
    const uint8_t *s = *source;
    UChar *t = *target;
    int32_t *o = *offsets;
    // No byte gives more than one unit: up to end the target has room.
    const uint8_t *end = targetLimit - t < sourceLimit - s ? s + (targetLimit - t) : sourceLimit;
    int8_t invoked = r->input.invoked;
    bool empty = r->emptySegment;
    for (;;) {
        const uint8_t *runStart = s;
        if (invoked == 1) {
            ucnv_dbcs94RunToUnicode<kOffsets>(view, 0x7e, &s, end, sourceStart, &t, targetLimit,
                                              &o);
        } else {
            while (s < end && *s < 0x80 && singles[*s] != 0xffff) {
                if (kOffsets) {
                    *o++ = (int32_t)(s - sourceStart);
                }
                *t++ = singles[*s++];
            }
        }
        if (s > runStart) {
            empty = false;
        }
        if (s >= end) {
            break;
        }
        if (*s == ISO2022_SO) {
            invoked = 1;
            empty = true;
        } else if (*s == ISO2022_SI && !empty) {
            invoked = 0;
        } else {
            break;
        }
        ++s;
    }
    r->input.invoked = invoked;
    r->emptySegment = empty;
    *source = s;
    *target = t;
    *offsets = o;
}

void toUnicodeV0(UConverterToUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    ISO2022Record *r = ucnv_ISO2022Record(cnv);
    UConverterSharedData *table = r->subConverter->sharedData;
    const uint8_t *s0 = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *s = s0;
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    UChar *t = args->target;
    const UChar *tl = args->targetLimit;
    int32_t *o = args->offsets;

    bool keptLead;
    if (!ucnv_ISO2022ResumeToUnicode(cnv, r, &s, sl, t < tl, readEscape, &keptLead, err)) {
        ucnv_finishToUnicode(args, s, t, o);
        return;
    }
    const int32_t *singles = table->mbcs.stateTable[table->mbcs.dbcsOnlyState];
    auto rightHalf = [](uint8_t j1, uint8_t j2, uint8_t *b1, uint8_t *b2) {
        *b1 = (uint8_t)(j1 + 0x80);
        *b2 = (uint8_t)(j2 + 0x80);
        return ucnv_ISO2022Is94(j1) && ucnv_ISO2022Is94(j2);
    };
    for (;;) {
        uint8_t b;
        int32_t index;
        if (keptLead) {
            keptLead = false;
            b = cnv->toUBytes[0];
            cnv->toULength = 0;
            index = -1;
        } else {
            if (r->views[1] != nullptr) {
                // The bulk of the text; what ends it goes the general way.
                if (o != nullptr) {
                    plainTextToUnicodeV0<true>(r, &s, sl, s0, &t, tl, &o);
                } else {
                    plainTextToUnicodeV0<false>(r, &s, sl, s0, &t, tl, &o);
                }
            } else if (r->input.invoked == 1) {
                // A run of pairs through the table's state machine.
                const uint8_t *runStart = s;
                ucnv_toUnicodePairs(table, rightHalf, &s, sl, s0, &t, tl, &o);
                if (s > runStart) {
                    r->emptySegment = false;
                }
            }
            if (s >= sl) {
                break;
            }
            if (t >= tl) {
                *err = U_BUFFER_OVERFLOW_ERROR;
                break;
            }
            index = (int32_t)(s - s0);
            b = *s++;
            if (b == ISO2022_SI) {
                r->input.invoked = 0;
                if (r->emptySegment) {
                    // SO SI: an empty double-byte segment.
                    r->emptySegment = false;
                    cnv->toUBytes[0] = b;
                    cnv->toULength = 1;
                    *err = U_ILLEGAL_ESCAPE_SEQUENCE;
                    cnv->toUCallbackReason = UCNV_IRREGULAR;
                    break;
                }
                continue;
            } else if (b == ISO2022_SO) {
                r->input.invoked = 1;
                r->emptySegment = true;
                continue;
            } else if (b == ISO2022_ESC) {
                r->emptySegment = false;
                --s;
                if (!readEscape(cnv, r, &s, sl, err)) {
                    break;
                }
                continue;
            }
            r->emptySegment = false;
            if (r->input.invoked == 0) {
                UChar32 c = ucnv_byteToUnicode(table, b, cnv->useFallback);
                if (ucnv_isLookupFailure(c)) {
                    ucnv_ISO2022ReportChar(cnv, c, &b, 1, err);
                    break;
                }
                ucnv_writeToUCodePoint(cnv, c, &t, tl, &o, index, err);
                if (U_FAILURE(*err)) {
                    break;
                }
                // The rest of a single-byte run: the bytes whose state-0 entries
                // give their characters directly.
                while (s < sl && t < tl && ISO2022_ESC < *s && *s < 0x80) {
                    int32_t e = singles[*s];
                    if (((uint32_t)e & 0x80f00000u) != 0x80000000u) {
                        break;
                    }
                    if (o != nullptr) {
                        *o++ = (int32_t)(s - s0);
                    }
                    *t++ = (UChar)e;
                    ++s;
                }
                continue;
            }
        }
        // A KS C 5601 pair.
        uint8_t trail;
        if (!ucnv_ISO2022ReadTrail(cnv, b, &s, sl, &trail, err)) {
            break;
        }
        UChar32 c = ucnv_pairToUnicode(table, (uint8_t)(b + 0x80), (uint8_t)(trail + 0x80),
                                       cnv->useFallback);
        if (ucnv_isLookupFailure(c)) {
            uint8_t bytes[2] = {b, trail};
            ucnv_ISO2022ReportChar(cnv, c, bytes, 2, err);
            break;
        }
        ucnv_writeToUCodePoint(cnv, c, &t, tl, &o, index, err);
        if (U_FAILURE(*err)) {
            break;
        }
    }
    ucnv_finishToUnicode(args, s, t, o);
}

void fromUnicodeV0(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    ISO2022Record *r = ucnv_ISO2022Record(cnv);
    UConverterSharedData *table = r->subConverter->sharedData;
    const UChar *s0 = args->source;
    const UChar *s = s0;
    const UChar *sl = args->sourceLimit;
    uint8_t *t = reinterpret_cast<uint8_t *>(args->target);
    const uint8_t *tl = reinterpret_cast<const uint8_t *>(args->targetLimit);
    int32_t *o = args->offsets;
    int32_t lastIndex = -1;
    UChar32 c;
    int32_t index;
    while (ucnv_ISO2022NextCharacter(cnv, &s, sl, s0, t, tl, &c, &index, err)) {
        lastIndex = index;
        uint32_t value = 0;
        int32_t length = 0;
        if (c <= 0x7f) {
            // ASCII is written as it is (RFC 1557). The table reads 5C as the
            // won sign and maps U+005C to 5C only as a fallback, which would
            // otherwise substitute every backslash.
            value = (uint32_t)c;
            length = 1;
        } else if (c <= 0xffff) {
            // A fallback counts like a round trip here.
            length = ucnv_fromUChar32(table, c, &value, cnv->useFallback);
            if (length < 0) {
                length = -length;
            }
            if (!(length == 1 || (length == 2 && (value & 0x8080) == 0x8080))) {
                length = 0;
            }
        }
        if (length == 0) {
            cnv->fromUChar32 = c;
            *err = U_INVALID_CHAR_FOUND;
            break;
        }
        uint8_t buffer[3];
        int32_t n = 0;
        uint32_t width = length == 2 ? 1 : 0;
        if (width != cnv->fromUnicodeStatus) {
            buffer[n++] = width != 0 ? ISO2022_SO : ISO2022_SI;
            cnv->fromUnicodeStatus = width;
        }
        if (length == 2) {
            buffer[n++] = (uint8_t)((value >> 8) - 0x80);
            buffer[n++] = (uint8_t)((value & 0xff) - 0x80);
        } else {
            buffer[n++] = (uint8_t)value;
        }
        if (!ucnv_writeFromUBytes(cnv, buffer, n, &t, tl, &o, index, err)) {
            break;
        }
        // The rest of a run in the same width.
        const UChar *runStart = s;
        if (length == 2) {
            if (r->views[1] != nullptr) {
                if (o != nullptr) {
                    ucnv_dbcs94RunFromUnicode<true>(r->views[1], 0x7e, &s, sl, s0, &t, tl, &o);
                } else {
                    ucnv_dbcs94RunFromUnicode<false>(r->views[1], 0x7e, &s, sl, s0, &t, tl, &o);
                }
            } else if (table->mbcs.outputType == MBCS_OUTPUT_2) {
                auto sevenBit = [](uint32_t v, uint32_t *bytes) {
                    *bytes = v - 0x8080;
                    return (v & 0x8080) == 0x8080;
                };
                ucnv_fromUnicodePairs(table, sevenBit, &s, sl, s0, &t, tl, &o);
            }
        } else {
            ucnv_copyRun(
                [](UChar c) {
                    return c < 0x80 && c != ISO2022_SO && c != ISO2022_SI && c != ISO2022_ESC;
                },
                &s, sl, s0, &t, tl, &o);
        }
        if (s > runStart) {
            lastIndex = (int32_t)(s - s0) - 1;
        }
    }
    if (U_SUCCESS(*err) && args->flush && s >= sl && cnv->fromUChar32 == 0 &&
        cnv->fromUnicodeStatus != 0) {
        uint8_t si = ISO2022_SI;
        ucnv_writeFromUBytes(cnv, &si, 1, &t, tl, &o, lastIndex, err);
        cnv->fromUnicodeStatus = 0;
    }
    ucnv_finishFromUnicode(args, s, reinterpret_cast<char *>(t), o);
}

// ---- Version 1: the SI/SO table does the work ----

// Moves output waiting in the table converter's overflow to this instance's.
template <typename Unit>
void takeOverflow(Unit *to, int8_t *toLength, const Unit *from, int8_t *fromLength) {
    memcpy(to, from, *fromLength * sizeof(Unit));
    *toLength = *fromLength;
    *fromLength = 0;
}

// Puts the table converter back into the state in which the partial
// character bytes[0..length) began (the state from which they lead to its
// current state), once that character was reported.
void abandonPartialCharacter(UConverter *sub, const uint8_t *bytes, int32_t length) {
    const UConverterMBCSTable *m = &sub->sharedData->mbcs;
    for (int32_t start = 0; start < m->countStates; ++start) {
        int32_t state = start;
        bool transitions = true;
        for (int32_t i = 0; i < length && transitions; ++i) {
            int32_t e = m->stateTable[state][bytes[i]];
            transitions = MBCS_ENTRY_IS_TRANSITION(e);
            state = MBCS_ENTRY_STATE(e);
        }
        if (transitions && state == sub->mode) {
            sub->mode = start;
            break;
        }
    }
    sub->toUnicodeStatus = 0;
    sub->toULength = 0;
}

void toUnicodeV1(UConverterToUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    ISO2022Record *r = ucnv_ISO2022Record(cnv);
    UConverter *sub = r->subConverter;
    const uint8_t *s0 = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *s = s0;
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    bool keptLead;  // (a partial character waits in the table converter)
    if (!ucnv_ISO2022ResumeToUnicode(cnv, r, &s, sl, true, readEscape, &keptLead, err)) {
        args->source = reinterpret_cast<const char *>(s);
        return;
    }
    UConverterToUnicodeArgs subArgs = *args;
    subArgs.size = (uint16_t)(sizeof(UConverterToUnicodeArgs));
    subArgs.converter = sub;
    // The table converter gets the bytes between the controls, and each SO
    // and SI on its own: a character that a control cuts off is illegal
    // alone, and the control is read as such.
    auto convertRun = [&](const uint8_t *runEnd) {
        subArgs.source = reinterpret_cast<const char *>(s);
        subArgs.sourceLimit = reinterpret_cast<const char *>(runEnd);
        subArgs.flush = args->flush && runEnd == sl;
        int32_t *firstOffset = subArgs.offsets;
        memcpy(sub->toUBytes, cnv->toUBytes, sizeof(cnv->toUBytes));
        sub->toULength = cnv->toULength;
        ucnv_MBCSToUnicode(&subArgs, err);
        memcpy(cnv->toUBytes, sub->toUBytes, sizeof(cnv->toUBytes));
        cnv->toULength = sub->toULength;
        if (firstOffset != nullptr) {
            int32_t delta = (int32_t)(s - s0);
            for (int32_t *p = firstOffset; p < subArgs.offsets; ++p) {
                if (*p >= 0) {
                    *p += delta;
                }
            }
        }
        if (*err == U_BUFFER_OVERFLOW_ERROR) {
            takeOverflow(cnv->ucharOverflow, &cnv->ucharOverflowLength, sub->ucharOverflow,
                         &sub->ucharOverflowLength);
        }
        s = reinterpret_cast<const uint8_t *>(subArgs.source);
    };
    while (U_SUCCESS(*err) && s < sl) {
        const uint8_t *stop = s;
        while (stop < sl && *stop != ISO2022_ESC && *stop != ISO2022_SO && *stop != ISO2022_SI) {
            ++stop;
        }
        if (stop > s) {
            convertRun(stop);
        }
        if (U_FAILURE(*err) || s >= sl) {
            break;
        }
        if (cnv->toULength > 0) {
            abandonPartialCharacter(sub, cnv->toUBytes, cnv->toULength);
            *err = U_ILLEGAL_CHAR_FOUND;
            break;
        }
        if (*s == ISO2022_ESC) {
            if (!readEscape(cnv, r, &s, sl, err)) {
                break;
            }
        } else {
            convertRun(s + 1);
        }
    }
    args->source = reinterpret_cast<const char *>(s);
    args->target = subArgs.target;
    if (args->offsets != nullptr) {
        args->offsets = subArgs.offsets;
    }
}

void fromUnicodeV1(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    UConverter *sub = ucnv_ISO2022Record(cnv)->subConverter;
    // The controls of the encoding itself are never written as characters:
    // the table gets the run before the first of them.
    const UChar *stop = args->source;
    while (stop < args->sourceLimit && *stop != ISO2022_SO && *stop != ISO2022_SI &&
           *stop != ISO2022_ESC) {
        ++stop;
    }
    const UChar *sourceLimit = args->sourceLimit;
    UBool flush = args->flush;
    args->sourceLimit = stop;
    args->flush = flush && stop == sourceLimit;
    args->converter = sub;
    sub->fromUChar32 = cnv->fromUChar32;
    ucnv_MBCSFromUnicode(args, err);
    cnv->fromUChar32 = sub->fromUChar32;
    args->converter = cnv;
    args->sourceLimit = sourceLimit;
    args->flush = flush;
    if (*err == U_BUFFER_OVERFLOW_ERROR) {
        takeOverflow(cnv->charOverflow, &cnv->charOverflowLength, sub->charOverflow,
                     &sub->charOverflowLength);
    }
    if (U_SUCCESS(*err) && args->source == stop && stop < sourceLimit) {
        *err = U_ILLEGAL_CHAR_FOUND;
        if (cnv->fromUChar32 == 0) {
            cnv->fromUChar32 = *stop;
            args->source = stop + 1;
        }  // else the lead surrogate before the control is the illegal one
    }
}

}  // namespace

void ucnv_ISO2022KRToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    if (ucnv_ISO2022Record(args->converter)->version == 1) {
        toUnicodeV1(args, err);
    } else {
        toUnicodeV0(args, err);
    }
}

void ucnv_ISO2022KRFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    if (ucnv_ISO2022Record(args->converter)->version == 1) {
        fromUnicodeV1(args, err);
    } else {
        fromUnicodeV0(args, err);
    }
}

void ucnv_ISO2022KRWriteSub(UConverterFromUnicodeArgs *args, int32_t offsetIndex, UErrorCode *err) {
    UConverter *cnv = args->converter;
    ISO2022Record *r = ucnv_ISO2022Record(cnv);
    if (r->version == 1) {
        // The table converter writes it in its shift state, with this
        // instance's substitution bytes.
        UConverter *sub = r->subConverter;
        uint8_t *subChars = sub->subChars;
        int8_t subCharLen = sub->subCharLen;
        uint8_t subChar1 = sub->subChar1;
        const UConverterStaticData *tableData = sub->sharedData->staticData;
        if (cnv->subCharLen != tableData->subCharLen ||
            memcmp(cnv->subChars, tableData->subChar, cnv->subCharLen) != 0) {
            sub->subChar1 = 0;  // a substitution of the caller's is always used as it is
        }
        sub->subChars = cnv->subChars;
        sub->subCharLen = cnv->subCharLen;
        memcpy(sub->invalidUChars, cnv->invalidUChars, sizeof(cnv->invalidUChars));
        sub->invalidUCharLength = cnv->invalidUCharLength;
        sub->fromUChar32 = cnv->fromUChar32;
        args->converter = sub;
        ucnv_cbFromUWriteSub(args, offsetIndex, err);
        args->converter = cnv;
        cnv->fromUChar32 = sub->fromUChar32;
        sub->subChars = subChars;
        sub->subCharLen = subCharLen;
        sub->subChar1 = subChar1;
        if (*err == U_BUFFER_OVERFLOW_ERROR) {
            takeOverflow(cnv->charOverflow, &cnv->charOverflowLength, sub->charOverflow,
                         &sub->charOverflowLength);
        }
        return;
    }
    char buffer[UCNV_MAX_SUBCHAR_LEN + 1];
    int32_t n = 0;
    const char *subChars = reinterpret_cast<const char *>(cnv->subChars);
    if (cnv->subCharLen == 1) {
        if (cnv->fromUnicodeStatus != 0) {
            buffer[n++] = ISO2022_SI;
            cnv->fromUnicodeStatus = 0;
        }
        buffer[n++] = subChars[0];
    } else if (cnv->subCharLen == 2) {
        if (cnv->fromUnicodeStatus == 0) {
            buffer[n++] = ISO2022_SO;
            cnv->fromUnicodeStatus = 1;
        }
        buffer[n++] = subChars[0];
        buffer[n++] = subChars[1];
    } else {
        for (int32_t i = 0; i < cnv->subCharLen && i < UCNV_MAX_SUBCHAR_LEN; ++i) {
            buffer[n++] = subChars[i];
        }
    }
    ucnv_cbFromUWriteBytes(args, buffer, n, offsetIndex, err);
}
