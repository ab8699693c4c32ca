// zyl conversion: the streaming drivers. They run a converter type's
// operations buffer by buffer, keep the offsets in step, call the error
// callbacks and retry after them, deliver overflow output, and chain two
// converters through a UTF-16 pivot.
#include <string.h>

#include "conversion/converter_impl.h"
#include "zyl/utf16.h"

namespace {

// Size in UChars of the pivot buffers on the stack, used by ucnv_convertEx when the caller brings
// none and by the one-shot conversions.
const int32_t kPivotSize = 1024;

// Turns offsets counted from the start of one round into offsets in the caller's source. With
// sourceIndex 10 and an error input of 2 units, the callback's offset 0 becomes 8, where the bad
// input begins. If the index is unknown (-1), or the error input began in an earlier buffer, as
// with index 1 and length 2, the offsets become -1.
void updateOffsets(int32_t *offsets, int32_t length, int32_t sourceIndex,
                   int32_t errorInputLength) {
    int32_t delta = sourceIndex >= 0 ? sourceIndex - errorInputLength : -1;
    if (delta > 0) {
        for (int32_t i = 0; i < length; ++i) {
            // An offset that is already -1 has no source position and must not be shifted into one
            // that looks valid.
            if (offsets[i] >= 0) {
                offsets[i] += delta;
            }
        }
    } else if (delta < 0) {
        for (int32_t i = 0; i < length; ++i) {
            offsets[i] = -1;
        }
    }
}

// Delivers the pending overflow units (bytes or UChars) to the target; true
// when they did not all fit, the rest staying in the overflow buffer.
template <typename Target, typename Stored>
UBool outputOverflow(Stored *overflow, int8_t *overflowLength, Target **target,
                     const Target *targetLimit, int32_t **pOffsets, UErrorCode *status) {
    int32_t *offsets = pOffsets != nullptr ? *pOffsets : nullptr;
    Target *t = *target;
    int32_t length = *overflowLength;
    int32_t i = 0;
    while (i < length) {
        // The target is full: the rest moves to the front, so that the next call can start at
        // index 0. With 5 units waiting and room for 2, the last 3 move down and the length
        // becomes 3.
        if (t == targetLimit) {
            memmove(overflow, overflow + i, (length - i) * sizeof(Stored));
            *overflowLength = (int8_t)(length - i);
            *target = t;
            if (offsets != nullptr) {
                *pOffsets = offsets;
            }
            *status = U_BUFFER_OVERFLOW_ERROR;
            return true;
        }
        *t++ = static_cast<Target>(overflow[i++]);
        // These units come from the source of an earlier call, so they have no index in the
        // present one.
        if (offsets != nullptr) {
            *offsets++ = -1;
        }
    }
    *overflowLength = 0;
    *target = t;
    if (offsets != nullptr) {
        *pOffsets = offsets;
    }
    return false;
}

UBool outputOverflowFromUnicode(UConverter *cnv, char **target, const char *targetLimit,
                                int32_t **pOffsets, UErrorCode *status) {
    return outputOverflow(cnv->charOverflow, &cnv->charOverflowLength, target, targetLimit,
                          pOffsets, status);
}

UBool outputOverflowToUnicode(UConverter *cnv, UChar **target, const UChar *targetLimit,
                              int32_t **pOffsets, UErrorCode *status) {
    return outputOverflow(cnv->ucharOverflow, &cnv->ucharOverflowLength, target, targetLimit,
                          pOffsets, status);
}

// Writes units to the target; what does not fit goes to the converter's
// overflow buffer (when there is a converter) with a buffer-overflow error.
template <typename Unit>
void writeOrOverflow(void *overflow, int8_t *overflowLength, const Unit *units, int32_t length,
                     Unit **target, const Unit *targetLimit, int32_t **offsets, int32_t sourceIndex,
                     UErrorCode *status) {
    Unit *t = *target;
    int32_t *o = offsets != nullptr ? *offsets : nullptr;
    // Units go straight to the target while there is room, each with the same source index, as
    // they stem from one piece of input.
    while (length > 0 && t < targetLimit) {
        *t++ = *units++;
        if (o != nullptr) {
            *o++ = sourceIndex;
        }
        --length;
    }
    *target = t;
    if (o != nullptr) {
        *offsets = o;
    }
    if (length > 0) {
        // The rest is put at the start of the overflow buffer and replaces the stored length, so
        // nothing may be waiting there; the drivers deliver the old overflow before they convert.
        // Without a converter there is nowhere to keep the rest, and the error alone reports it.
        if (overflow != nullptr) {
            memcpy(overflow, units, length * sizeof(Unit));
            *overflowLength = (int8_t)length;
        }
        *status = U_BUFFER_OVERFLOW_ERROR;
    }
}

// While a driver replays the units a converter stashed for a second look
// (preFromU / preToU), the caller's source is parked here and put back when
// the replay is done.
template <typename Args, typename Unit>
struct ParkedSource {
    // Null while nothing is parked; active() relies on this, so unpark sets it back to null.
    const Unit *source = nullptr;
    const Unit *sourceLimit = nullptr;
    // The caller's source index, to be taken up again after the replay; -1 if offsets are not
    // tracked.
    int32_t sourceIndex = 0;
    UBool flush = false;

    UBool active() const { return source != nullptr; }

    // Parks the caller's source, points the arguments at a copy of the
    // stashed units and empties the stash; returns how many units it holds.
    int32_t park(Args *pArgs, Unit *replay, const Unit *pre, int8_t *preLength,
                 int32_t callerSourceIndex) {
        source = pArgs->source;
        sourceLimit = pArgs->sourceLimit;
        flush = pArgs->flush;
        sourceIndex = callerSourceIndex;
        // A negative stash length marks units to replay: -3 stands for three units. The callers
        // check for a negative value before they park.
        int32_t n = -*preLength;
        // The units are copied out because the operation may write to the stash again while it
        // reads them.
        memcpy(replay, pre, n * sizeof(Unit));
        pArgs->source = replay;
        pArgs->sourceLimit = replay + n;
        // The caller's own source still follows the replayed units, so their end must not look
        // like the end of the text.
        pArgs->flush = false;
        *preLength = 0;
        return n;
    }

    // Puts the caller's source back; returns its source index.
    int32_t unpark(Args *pArgs) {
        pArgs->source = source;
        pArgs->sourceLimit = sourceLimit;
        pArgs->flush = flush;
        source = nullptr;
        return sourceIndex;
    }

    // Stashes the replay units not yet consumed again, then puts the caller's
    // source back.
    void unparkKeepingRest(Args *pArgs, Unit *pre, int8_t *preLength) {
        // If 4 units were replayed and 1 was consumed, the other 3 go back with length -3, and the
        // next call replays them before its new source.
        int32_t length = (int32_t)(pArgs->sourceLimit - pArgs->source);
        if (length > 0) {
            memcpy(pre, pArgs->source, length * sizeof(Unit));
            *preLength = (int8_t)(-length);
        }
        unpark(pArgs);
    }
};

// The argument checks of the streaming calls: the UChar-side limit, moved
// back by one byte if it is the all-ones address that limit pinning
// produces, and the byte-side limit must not lie before their pointers; the
// byte side spans at most 0x7FFFFFFF bytes, the UChar side at most
// 0x3FFFFFFF UChars and an even number of bytes.
UBool ucharAndByteSpansOK(const UChar *u, const UChar **uLimit, const char *b, const char *bLimit) {
    if (reinterpret_cast<uintptr_t>(*uLimit) == ~(uintptr_t)0) {
        *uLimit = reinterpret_cast<const UChar *>(reinterpret_cast<const char *>(*uLimit) - 1);
    }
    // Measured in bytes, because subtracting UChar pointers would hide an odd distance, which the
    // last check has to reject.
    ptrdiff_t uBytes = reinterpret_cast<const char *>(*uLimit) - reinterpret_cast<const char *>(u);
    return *uLimit >= u && bLimit >= b && (size_t)(bLimit - b) <= 0x7fffffff &&
           uBytes <= 0x7fffffff && (uBytes & 1) == 0;
}

// The two directions of the streaming driver. A direction names its argument
// record and source unit, the type's operations, the converter fields that
// hold units to replay and a partial character, the errors that go to its
// callback and how the callback is called.
struct FromUnicodeDirection {
    using Args = UConverterFromUnicodeArgs;
    using Unit = UChar;  // of the source
    using Target = char;
    using Operation = UConverterFromUnicodeFn;
    // The replay array of the driver has this size, so the stash must not hold more units.
    static constexpr int32_t kReplayCapacity = UCNV_EXT_MAX_UCHARS;
    static constexpr UConverterResetChoice kReset = UCNV_RESET_FROM_UNICODE;

    static Operation *operation(const UConverterImpl *impl) { return impl->fromUnicode; }
    static Operation *operationWithOffsets(const UConverterImpl *impl) {
        return impl->fromUnicodeWithOffsets;
    }
    static Unit *pre(UConverter *cnv) { return cnv->preFromU; }
    static int8_t *preLength(UConverter *cnv) { return &cnv->preFromULength; }
    // True just when overflow was waiting and did not all fit; with nothing waiting the target is
    // left alone.
    static UBool flushOverflow(UConverter *cnv, Target **target, const Target *targetLimit,
                               int32_t **offsets, UErrorCode *err) {
        return cnv->charOverflowLength > 0 &&
               outputOverflowFromUnicode(cnv, target, targetLimit, offsets, err);
    }
    // The UChar side is the source here, so it is the source limit that may be moved back; the
    // target limit is passed by value.
    static UBool spansOK(const Unit *s, const Unit **sl, const Target *t, const Target **tl) {
        return ucharAndByteSpansOK(s, sl, t, *tl);
    }
    static int32_t stringLength(const Unit *s) { return u_strlen(s); }
    static int32_t terminate(Target *dest, int32_t capacity, int32_t length, UErrorCode *err) {
        return u_terminateChars(dest, capacity, length, err);
    }
    // A lead surrogate waiting for its trail.
    static UBool holdsPartial(const UConverter *cnv) { return cnv->fromUChar32 != 0; }
    // Other errors, such as a full target, go straight back to the caller of the driver.
    static UBool goesToCallback(UErrorCode e) {
        return e == U_INVALID_CHAR_FOUND || e == U_ILLEGAL_CHAR_FOUND ||
               e == U_TRUNCATED_CHAR_FOUND;
    }
    // Hands the code point of the error to the callback; returns the length
    // of the error input in units.
    static int32_t callCallback(UConverter *cnv, Args *args, UErrorCode *err) {
        // The code point that failed waits in fromUChar32. It is written to invalidUChars as one
        // or two units, so U+1F600 becomes D83D DE00 with length 2.
        UChar32 codePoint = cnv->fromUChar32;
        int32_t length = 0;
        U16_APPEND_UNSAFE(cnv->invalidUChars, length, codePoint);
        cnv->invalidUCharLength = (int8_t)length;
        // Cleared before the callback runs, since the callback may convert text with this same
        // converter, and a value left here would be taken for a pending lead surrogate.
        cnv->fromUChar32 = 0;
        // A code point without a mapping is reported as unassigned; a lone surrogate or a
        // truncated pair is reported as illegal.
        cnv->fromUCallback(cnv->fromUContext, args, cnv->invalidUChars, length, codePoint,
                           *err == U_INVALID_CHAR_FOUND ? UCNV_UNASSIGNED : UCNV_ILLEGAL, err);
        return length;
    }
};

// The mirror image of FromUnicodeDirection: bytes in, UChars out. Its partial character is a run
// of bytes in toUBytes instead of a single code point, and errors in escape sequences go to the
// callback as well.
struct ToUnicodeDirection {
    using Args = UConverterToUnicodeArgs;
    using Unit = char;
    using Target = UChar;
    using Operation = UConverterToUnicodeFn;
    static constexpr int32_t kReplayCapacity = UCNV_EXT_MAX_BYTES;
    static constexpr UConverterResetChoice kReset = UCNV_RESET_TO_UNICODE;

    static Operation *operation(const UConverterImpl *impl) { return impl->toUnicode; }
    static Operation *operationWithOffsets(const UConverterImpl *impl) {
        return impl->toUnicodeWithOffsets;
    }
    static Unit *pre(UConverter *cnv) { return cnv->preToU; }
    static int8_t *preLength(UConverter *cnv) { return &cnv->preToULength; }
    static UBool flushOverflow(UConverter *cnv, Target **target, const Target *targetLimit,
                               int32_t **offsets, UErrorCode *err) {
        return cnv->ucharOverflowLength > 0 &&
               outputOverflowToUnicode(cnv, target, targetLimit, offsets, err);
    }
    static UBool spansOK(const Unit *s, const Unit **sl, const Target *t, const Target **tl) {
        // The sides are swapped against the other direction: the UChars are the target, so it is
        // the target limit that may be moved back.
        return ucharAndByteSpansOK(t, tl, s, *sl);
    }
    static int32_t stringLength(const Unit *s) { return (int32_t)(strlen(s)); }
    static int32_t terminate(Target *dest, int32_t capacity, int32_t length, UErrorCode *err) {
        return u_terminateUChars(dest, capacity, length, err);
    }
    // The first bytes of a character.
    static UBool holdsPartial(const UConverter *cnv) { return cnv->toULength > 0; }
    static UBool goesToCallback(UErrorCode e) {
        return e == U_INVALID_CHAR_FOUND || e == U_ILLEGAL_CHAR_FOUND ||
               e == U_TRUNCATED_CHAR_FOUND || e == U_ILLEGAL_ESCAPE_SEQUENCE ||
               e == U_UNSUPPORTED_ESCAPE_SEQUENCE;
    }
    static int32_t callCallback(UConverter *cnv, Args *args, UErrorCode *err) {
        // The bytes of the bad character are copied to invalidChars and toULength is cleared
        // before the callback, so that the converter no longer holds them as the start of a
        // character.
        int32_t length = cnv->toULength;
        if (length > 0) {
            memcpy(cnv->invalidChars, cnv->toUBytes, length);
        }
        cnv->invalidCharLength = (int8_t)length;
        cnv->toULength = 0;
        // toUCallbackReason rests at UCNV_ILLEGAL, and an operation may set another reason before
        // it fails. Just the resting value is changed to unassigned here, so a reason that was set
        // on purpose reaches the callback.
        if (cnv->toUCallbackReason == UCNV_ILLEGAL && *err == U_INVALID_CHAR_FOUND) {
            cnv->toUCallbackReason = UCNV_UNASSIGNED;
        }
        cnv->toUCallback(cnv->toUContext, args, cnv->invalidChars, length, cnv->toUCallbackReason,
                         err);
        // Back to the resting value, or the next error would inherit this reason.
        cnv->toUCallbackReason = UCNV_ILLEGAL;
        return length;
    }
};

// Runs the type's operation over the arguments' source, keeps the offsets in
// step, replays the units the converter hands back and calls the callback of
// the direction for each conversion error (at most once per error).
template <typename Direction>
void convertWithCallback(typename Direction::Args *pArgs, UErrorCode *err) {
    using Unit = typename Direction::Unit;
    UConverter *cnv = pArgs->converter;
    const UConverterImpl *impl = cnv->sharedData->impl;
    int32_t *offsets = pArgs->offsets;
    typename Direction::Operation *convert = Direction::operation(impl);
    // An index of -1 means that positions are unknown. Counting starts at 0 only if the caller
    // wants offsets and the type has an operation that writes them; without such an operation the
    // caller gets -1 for the converted units.
    int32_t sourceIndex = -1;
    if (offsets != nullptr && Direction::operationWithOffsets(impl) != nullptr) {
        convert = Direction::operationWithOffsets(impl);
        sourceIndex = 0;
    }

    Unit replay[Direction::kReplayCapacity];
    ParkedSource<typename Direction::Args, Unit> parked;
    // Units stashed by an earlier call come before the new source. They have no index in it, so
    // the index is parked with the caller's source and -1 is used during the replay.
    if (*Direction::preLength(cnv) < 0) {
        parked.park(pArgs, replay, Direction::pre(cnv), Direction::preLength(cnv), sourceIndex);
        sourceIndex = -1;
    }

    // s and t mark where the present round began; the offset step measures consumed input and new
    // output from them.
    const Unit *s = pArgs->source;
    auto *t = pArgs->target;
    for (;;) {
        UBool converterSawEndOfInput = false;
        // The driver may be entered with an error already set, as ucnv_getNextUChar and
        // ucnv_convertEx do. The operation is then skipped and the error goes to the callback.
        if (U_SUCCESS(*err)) {
            convert(pArgs, err);
            // Remembers that the operation itself met the end of the flushed input with nothing
            // left over. The reset further down depends on it.
            converterSawEndOfInput = U_SUCCESS(*err) && pArgs->flush &&
                                     pArgs->source == pArgs->sourceLimit &&
                                     !Direction::holdsPartial(cnv);
        }
        UBool calledCallback = false;
        int32_t errorInputLength = 0;
        // Runs once after the operation and again after a callback, so the callback's output gets
        // the same offset treatment as converted text.
        for (;;) {
            if (offsets != nullptr) {
                int32_t length = (int32_t)(pArgs->target - t);
                if (length > 0) {
                    // The offsets are adjusted before the index moves on, because the output
                    // belongs to input that starts at the old index.
                    updateOffsets(offsets, length, sourceIndex, errorInputLength);
                    pArgs->offsets = offsets += length;
                }
                if (sourceIndex >= 0) {
                    sourceIndex += (int32_t)(pArgs->source - s);
                }
            }
            if (*Direction::preLength(cnv) < 0) {
                if (!parked.active()) {
                    // The operation handed back units that it had read ahead. The current source
                    // is parked with its present index, and the units are read again from the
                    // replay array.
                    int32_t n = parked.park(pArgs, replay, Direction::pre(cnv),
                                            Direction::preLength(cnv), sourceIndex);
                    // The returned units had already been counted, so the index steps back over
                    // them: 12 with 3 units gives 9. A negative result means that some came from
                    // an earlier buffer, and the index is then unknown.
                    if ((sourceIndex -= n) < 0) {
                        sourceIndex = -1;
                    }
                } else {
                    *err = U_INTERNAL_PROGRAM_ERROR;  // nested replays cannot occur
                }
            }
            s = pArgs->source;
            t = pArgs->target;
            if (U_SUCCESS(*err)) {
                // Input remains, perhaps after a callback that cleared its error, so the outer
                // loop runs the operation again.
                if (s < pArgs->sourceLimit) {
                    break;  // convert more
                } else if (parked.active()) {
                    // The replay is used up. The caller's source and index come back, and s has to
                    // follow, as it still points into the replay array and the next distance would
                    // be measured between two different buffers.
                    sourceIndex = parked.unpark(pArgs);
                    s = pArgs->source;
                    break;
                } else if (pArgs->flush && Direction::holdsPartial(cnv)) {
                    *err = U_TRUNCATED_CHAR_FOUND;  // a partial character at the end
                    // This is a new error found at the end of the input. Without clearing the
                    // mark, one that follows an earlier callback would be returned without being
                    // offered to the callback.
                    calledCallback = false;
                } else {
                    if (pArgs->flush) {
                        // This happens when the last character went to the callback, for example.
                        // The operation then runs once more on the empty rest with flush set, so
                        // that it can write whatever it owes at the end of the text.
                        if (!converterSawEndOfInput) {
                            break;  // let the operation see the end with flush
                        }
                        // The flushed text is complete, so the converter is made ready for a new
                        // one.
                        ucnv_resetChoice(cnv, Direction::kReset, false);
                    }
                    return;
                }
            }
            // An error that is still set after its callback is final. This also returns a full
            // target to the caller, with the remaining output waiting in the overflow buffer.
            if (calledCallback || *err == U_BUFFER_OVERFLOW_ERROR ||
                !Direction::goesToCallback(*err)) {
                if (parked.active()) {
                    // The arguments still point into the local replay array, which ends with this
                    // function. The unread units go back to the stash and the caller's pointers
                    // are put back before returning.
                    parked.unparkKeepingRest(pArgs, Direction::pre(cnv), Direction::preLength(cnv));
                }
                return;
            }
            // The callback's output is attributed to the error input by the
            // offset step above.
            errorInputLength = Direction::callCallback(cnv, pArgs, err);
            calledCallback = true;
        }
    }
}

}  // namespace

// Entry for code that has already built its argument record. Arguments are not checked and waiting
// overflow is not delivered here; convertStream does both before it runs the driver.
void ucnv_fromUnicodeWithCallback(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    convertWithCallback<FromUnicodeDirection>(args, err);
}

// The same for the other direction, with the same duties left to the caller.
void ucnv_toUnicodeWithCallback(UConverterToUnicodeArgs *args, UErrorCode *err) {
    convertWithCallback<ToUnicodeDirection>(args, err);
}

// ---- Write-or-overflow helpers ----

void ucnv_writeBytesOrOverflow(UConverter *cnv, const char *bytes, int32_t length, char **target,
                               const char *targetLimit, int32_t **offsets, int32_t sourceIndex,
                               UErrorCode *status) {
    writeOrOverflow(cnv != nullptr ? cnv->charOverflow : nullptr,
                    cnv != nullptr ? &cnv->charOverflowLength : nullptr, bytes, length, target,
                    targetLimit, offsets, sourceIndex, status);
}

void ucnv_writeUCharsOrOverflow(UConverter *cnv, const UChar *uchars, int32_t length,
                                UChar **target, const UChar *targetLimit, int32_t **offsets,
                                int32_t sourceIndex, UErrorCode *status) {
    writeOrOverflow(cnv != nullptr ? cnv->ucharOverflow : nullptr,
                    cnv != nullptr ? &cnv->ucharOverflowLength : nullptr, uchars, length, target,
                    targetLimit, offsets, sourceIndex, status);
}

void ucnv_writeCodePointOrOverflow(UConverter *cnv, UChar32 c, UChar **target,
                                   const UChar *targetLimit, int32_t **offsets, int32_t sourceIndex,
                                   UErrorCode *status) {
    UChar units[2];
    int32_t length = 1;
    // Code points above 0xffff become a surrogate pair: U+1F600 gives D83D DE00. If the target has
    // room for one unit only, the lead is delivered and the trail waits in the overflow buffer.
    if (c <= 0xffff) {
        units[0] = (UChar)c;
    } else {
        units[0] = U16_LEAD(c);
        units[1] = U16_TRAIL(c);
        length = 2;
    }
    ucnv_writeUCharsOrOverflow(cnv, units, length, target, targetLimit, offsets, sourceIndex,
                               status);
}

// ---- Streaming entry points ----

namespace {

// ucnv_fromUnicode and ucnv_toUnicode: the argument checks, the overflow of
// the last call, the early return when there is nothing to do, the driver.
template <typename Direction>
void convertStream(UConverter *cnv, typename Direction::Target **target,
                   const typename Direction::Target *targetLimit,
                   const typename Direction::Unit **source,
                   const typename Direction::Unit *sourceLimit, int32_t *offsets, UBool flush,
                   UErrorCode *err) {
    if (err == nullptr || U_FAILURE(*err)) {
        return;
    }
    if (cnv == nullptr || target == nullptr || source == nullptr) {
        *err = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // The limits are passed by address because the check may move the UChar-side one; the changed
    // limit is the one used from here on.
    if (!Direction::spansOK(*source, &sourceLimit, *target, &targetLimit)) {
        *err = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // Output left over from the last call precedes anything new. If it does not all fit, the call
    // ends before reading the source, and the caller has to come again with more room. The local
    // offsets pointer moves along with the delivered units.
    if (Direction::flushOverflow(cnv, target, targetLimit, &offsets, err)) {
        return;
    }
    // Without flush, an empty source and no units to replay leave nothing to do. With flush the
    // driver must run even on an empty source, to finish a partial character and reset the
    // converter.
    if (!flush && *source == sourceLimit && *Direction::preLength(cnv) >= 0) {
        return;
    }
    typename Direction::Args args = {sizeof(typename Direction::Args),
                                     flush,
                                     cnv,
                                     *source,
                                     sourceLimit,
                                     *target,
                                     targetLimit,
                                     offsets};
    // The positions are written back below on errors as well, so the caller can see how far the
    // conversion came and go on from there.
    convertWithCallback<Direction>(&args, err);
    *source = args.source;
    *target = args.target;
}

}  // namespace

// Converts one buffer of UChars to bytes. After U_BUFFER_OVERFLOW_ERROR the caller empties its
// target and calls again with the advanced source; the bytes held back are delivered first.
U_CAPI void U_EXPORT2 ucnv_fromUnicode(UConverter *cnv, char **target, const char *targetLimit,
                                       const UChar **source, const UChar *sourceLimit,
                                       int32_t *offsets, UBool flush, UErrorCode *err) {
    convertStream<FromUnicodeDirection>(cnv, target, targetLimit, source, sourceLimit, offsets,
                                        flush, err);
}

// Converts one buffer of bytes to UChars, with the same way of going on after an overflow.
U_CAPI void U_EXPORT2 ucnv_toUnicode(UConverter *cnv, UChar **target, const UChar *targetLimit,
                                     const char **source, const char *sourceLimit, int32_t *offsets,
                                     UBool flush, UErrorCode *err) {
    convertStream<ToUnicodeDirection>(cnv, target, targetLimit, source, sourceLimit, offsets, flush,
                                      err);
}

U_CAPI UChar32 U_EXPORT2 ucnv_getNextUChar(UConverter *cnv, const char **source,
                                           const char *sourceLimit, UErrorCode *err) {
    if (err == nullptr || U_FAILURE(*err)) {
        return 0xffff;
    }
    if (cnv == nullptr || source == nullptr) {
        *err = U_ILLEGAL_ARGUMENT_ERROR;
        return 0xffff;
    }
    // 0xffff is the result for failures, so the caller has to look at *err to tell whether a
    // character was returned.
    const char *s = *source;
    if (sourceLimit < s || (size_t)(sourceLimit - s) > 0x7fffffff) {
        *err = U_ILLEGAL_ARGUMENT_ERROR;
        return 0xffff;
    }
    UChar32 c = U_SENTINEL;
    // UChars left by an earlier call come before new input. A surrogate pair among them is joined
    // to one code point.
    if (cnv->ucharOverflowLength > 0) {
        int32_t i = 0;
        int32_t length = cnv->ucharOverflowLength;
        c = cnv->ucharOverflow[i++];
        if (U16_IS_LEAD(c) && i < length && U16_IS_TRAIL(cnv->ucharOverflow[i])) {
            c = U16_GET_SUPPLEMENTARY(c, cnv->ucharOverflow[i]);
            ++i;
        }
        // The units behind the returned ones move to the front, to be found by the next call.
        memmove(cnv->ucharOverflow, cnv->ucharOverflow + i, (length - i) * sizeof(UChar));
        cnv->ucharOverflowLength = (int8_t)(length - i);
        // A lead surrogate with other units behind it is unpaired, as its trail would have been
        // joined above, so it is returned as it is. A lead that was the last unit may still find
        // its trail in the source.
        if (!U16_IS_LEAD(c) || i < length) {
            return c;
        }
        // a lead surrogate was the last unit: look for its trail in the input
    }
    // Two units are kept, but the limit allows one at first, so that the driver does not convert
    // more input than this character needs. Flush is true, as the given source counts as the whole
    // rest of the text.
    UChar buffer[2];
    UConverterToUnicodeArgs args = {
        sizeof(UConverterToUnicodeArgs), true, cnv, s, sourceLimit, buffer, buffer + 1, nullptr};
    if (c < 0) {
        // The type's own function is tried only if no bytes of a partial character are waiting
        // from an earlier call.
        if (cnv->toULength == 0 && cnv->sharedData->impl->getNextUChar != nullptr) {
            c = cnv->sharedData->impl->getNextUChar(&args, err);
            *source = s = args.source;
            // The input ended without another character, so the converter is reset for a new text.
            if (*err == U_INDEX_OUTOFBOUNDS_ERROR) {
                ucnv_resetChoice(cnv, UCNV_RESET_TO_UNICODE, false);
                return 0xffff;
            } else if (U_SUCCESS(*err) && c >= 0) {
                return c;
            } else if (*err == U_ZERO_ERROR && c == UCNV_GET_NEXT_UCHAR_USE_TO_U) {
                // the type declines: use the driver
            }
            // a failure goes to the driver's callback handling below
        }
        c = U_SENTINEL;
        // If the type's own function failed, *err is still set; the driver then skips its
        // operation and starts with the error callback.
        ucnv_toUnicodeWithCallback(&args, err);
        // With a limit of one unit a full target is expected here. The further units are in the
        // overflow buffer.
        if (*err == U_BUFFER_OVERFLOW_ERROR) {
            *err = U_ZERO_ERROR;
        }
    } else {
        // The lead surrogate taken from the overflow is placed as if the driver had just written
        // it, so the search for a trail below serves both cases.
        buffer[0] = (UChar)c;
        args.target = buffer + 1;
    }
    int32_t length = (int32_t)(args.target - buffer);
    if (U_FAILURE(*err)) {
        c = 0xffff;
    } else if (length == 0) {
        *err = U_INDEX_OUTOFBOUNDS_ERROR;
        c = 0xffff;
    } else {
        c = buffer[0];
        // Counts the units of buffer that are returned to the caller; those from i on are put back
        // at the end.
        int32_t i = 1;
        if (U16_IS_LEAD(c)) {
            // A supplementary character is usually found here: the driver had room for the lead
            // only, and the trail went to the overflow buffer. For U+1F600, D83D is in buffer and
            // DE00 is first in the overflow.
            if (cnv->ucharOverflowLength > 0) {
                if (U16_IS_TRAIL(cnv->ucharOverflow[0])) {
                    c = U16_GET_SUPPLEMENTARY(c, cnv->ucharOverflow[0]);
                    memmove(cnv->ucharOverflow, cnv->ucharOverflow + 1,
                            (cnv->ucharOverflowLength - 1) * sizeof(UChar));
                    --cnv->ucharOverflowLength;
                }
            } else if (args.source < sourceLimit) {
                // Opens the second place of the buffer, so that the driver can add one more unit
                // behind the lead.
                args.targetLimit = buffer + 2;
                ucnv_toUnicodeWithCallback(&args, err);
                if (*err == U_BUFFER_OVERFLOW_ERROR) {
                    *err = U_ZERO_ERROR;
                }
                length = (int32_t)(args.target - buffer);
                // If the second unit is no trail, the lead is returned alone with i still at 1,
                // and the other unit is put back below.
                if (U_SUCCESS(*err) && length == 2 && U16_IS_TRAIL(buffer[1])) {
                    c = U16_GET_SUPPLEMENTARY(c, buffer[1]);
                    i = 2;
                } else if (U_FAILURE(*err)) {
                    // The input after the lead surrogate was bad: report that
                    // error now and keep the lead for the next call, so that
                    // neither is lost.
                    c = 0xffff;
                    i = 0;
                }
            }
        }
        if (i < length) {
            // put the units not returned back at the front of the overflow
            int32_t extra = length - i;
            // The units put back precede those already waiting, so the waiting ones move up first.
            // With one unit left in buffer and two waiting, the two move to places 1 and 2 and the
            // one takes place 0.
            memmove(cnv->ucharOverflow + extra, cnv->ucharOverflow,
                    cnv->ucharOverflowLength * sizeof(UChar));
            memcpy(cnv->ucharOverflow, buffer + i, extra * sizeof(UChar));
            cnv->ucharOverflowLength = (int8_t)(cnv->ucharOverflowLength + extra);
        }
    }
    *source = args.source;
    return c;
}

U_CAPI void U_EXPORT2 ucnv_convertEx(UConverter *targetCnv, UConverter *sourceCnv, char **target,
                                     const char *targetLimit, const char **source,
                                     const char *sourceLimit, UChar *pivotStart,
                                     UChar **pivotSource, UChar **pivotTarget,
                                     const UChar *pivotLimit, UBool reset, UBool flush,
                                     UErrorCode *err) {
    if (err == nullptr || U_FAILURE(*err)) {
        return;
    }
    // The source limit may be null, which means that the source ends with a NUL; the target limit
    // must be given.
    if (targetCnv == nullptr || sourceCnv == nullptr || source == nullptr || *source == nullptr ||
        target == nullptr || *target == nullptr || targetLimit == nullptr) {
        *err = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    const char *s = *source;
    char *t = *target;
    if ((sourceLimit != nullptr && sourceLimit < s) || targetLimit < t ||
        (sourceLimit != nullptr && (size_t)(sourceLimit - s) > 0x7fffffff) ||
        (size_t)(targetLimit - t) > 0x7fffffff) {
        *err = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    UChar pivotBuffer[kPivotSize];
    UChar *myPivotSource;
    UChar *myPivotTarget;
    // A local pivot is lost when the call returns, along with any UChars still in it. It is
    // therefore accepted only with flush, where the text is meant to be finished in this call.
    if (pivotStart == nullptr) {
        if (!flush) {
            *err = U_ILLEGAL_ARGUMENT_ERROR;
            return;
        }
        pivotStart = pivotBuffer;
        myPivotSource = myPivotTarget = pivotBuffer;
        pivotSource = &myPivotSource;
        pivotTarget = &myPivotTarget;
        pivotLimit = pivotBuffer + kPivotSize;
    } else if (pivotLimit == nullptr || pivotStart >= pivotLimit || pivotSource == nullptr ||
               *pivotSource == nullptr || pivotTarget == nullptr || *pivotTarget == nullptr) {
        *err = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    // Done after the size checks, which accept a null limit.
    if (sourceLimit == nullptr) {
        sourceLimit = s + strlen(s);
    }
    // A reset drops the text held in both converters and in the pivot. Without it, bytes left in
    // the target converter's overflow must be delivered before new output.
    if (reset) {
        ucnv_resetToUnicode(sourceCnv);
        ucnv_resetFromUnicode(targetCnv);
        *pivotSource = *pivotTarget = pivotStart;
    } else if (targetCnv->charOverflowLength > 0) {
        if (outputOverflowFromUnicode(targetCnv, target, targetLimit, nullptr, err)) {
            return;
        }
        // The delivery moved *target, and the argument record below is built from t.
        t = *target;
    }
    // Returns early if nothing is waiting in the pivot, the source overflow or the stashes to
    // replay, and there is no new source. With flush the loop must run to finish the text.
    if (!flush && targetCnv->preFromULength >= 0 && *pivotSource == *pivotTarget &&
        sourceCnv->ucharOverflowLength == 0 && sourceCnv->preToULength >= 0 && s == sourceLimit) {
        return;
    }

    // If one side is UTF-8 and the other type offers a direct operation, the bytes can be
    // converted without going through the pivot.
    UConverterConvert *convert = nullptr;
    if (sourceCnv->sharedData->impl->type == UCNV_UTF8 &&
        targetCnv->sharedData->impl->fromUTF8 != nullptr) {
        convert = targetCnv->sharedData->impl->fromUTF8;
    } else if (targetCnv->sharedData->impl->type == UCNV_UTF8 &&
               sourceCnv->sharedData->impl->toUTF8 != nullptr) {
        convert = sourceCnv->sharedData->impl->toUTF8;
    }
    // The pivot then serves just to get past errors and replays. A short stretch of it brings the
    // loop back to the direct operation sooner.
    if (convert != nullptr && pivotLimit - pivotStart > 32) {
        pivotLimit = pivotStart + 32;
    }

    // Flush starts out false even if the caller asked for it; it is set near the end of the loop,
    // when the source converter has nothing more to give.
    UConverterFromUnicodeArgs fromUArgs = {sizeof(UConverterFromUnicodeArgs),
                                           false,
                                           targetCnv,
                                           nullptr,
                                           nullptr,
                                           t,
                                           targetLimit,
                                           nullptr};
    UConverterToUnicodeArgs toUArgs = {sizeof(UConverterToUnicodeArgs),
                                       flush,
                                       sourceCnv,
                                       s,
                                       sourceLimit,
                                       nullptr,
                                       pivotLimit,
                                       nullptr};

    // A round first empties the pivot into the target, then refills it from the source converter's
    // overflow or from the source.
    for (;;) {
        // An empty pivot must also go to the target converter if there are units to replay, if the
        // final flush is due, or if the direct operation left an error that its callback has to
        // handle.
        if (*pivotSource < *pivotTarget || U_FAILURE(*err) || targetCnv->preFromULength < 0 ||
            fromUArgs.flush) {
            fromUArgs.source = *pivotSource;
            fromUArgs.sourceLimit = *pivotTarget;
            ucnv_fromUnicodeWithCallback(&fromUArgs, err);
            // The place reached in the pivot is handed back, so that the next call can go on with
            // the UChars that were not consumed.
            if (U_FAILURE(*err)) {
                *pivotSource = const_cast<UChar *>(fromUArgs.source);
                break;
            }
        }
        *pivotSource = *pivotTarget = pivotStart;
        if (sourceCnv->ucharOverflowLength > 0) {
            // A pivot that fills up here is no error for the caller: the next round empties it and
            // fetches the rest. That is why a separate status is used.
            UErrorCode overflowStatus = U_ZERO_ERROR;
            outputOverflowToUnicode(sourceCnv, pivotTarget, pivotLimit, nullptr, &overflowStatus);
            continue;
        }
        // The source is used up and the source converter holds nothing. With flush, the target
        // converter must also have had its flushing round.
        if (toUArgs.source == sourceLimit && sourceCnv->preToULength >= 0 &&
            sourceCnv->toULength == 0 && (!flush || fromUArgs.flush)) {
            break;
        }
        // The direct operation is used only if neither converter holds units from earlier input
        // for a longer match or a replay, as those have to be dealt with through the pivot first.
        if (convert != nullptr && targetCnv->preFromUFirstCP < 0 && sourceCnv->preToULength == 0) {
            // The direct operation uses this warning to decline. One that is already set would be
            // mistaken for that answer.
            if (*err == U_USING_DEFAULT_WARNING) {
                *err = U_ZERO_ERROR;
            }
            convert(&fromUArgs, &toUArgs, err);
            if (*err == U_BUFFER_OVERFLOW_ERROR) {
                break;
            } else if (U_FAILURE(*err)) {
                // Bytes held in toULength belong to an error on the source side, which the
                // to-Unicode driver below handles. Otherwise the next round gives the target
                // converter an empty pivot range, and the error still set in *err goes straight to
                // its callback.
                if (sourceCnv->toULength <= 0) {
                    // the error is on the from-Unicode side
                    *pivotSource = *pivotTarget = pivotStart + 1;
                    continue;
                }
            } else if (*err == U_USING_DEFAULT_WARNING) {
                *err = U_ZERO_ERROR;
            } else if (flush && sourceCnv->toULength > 0) {
                *err = U_TRUNCATED_CHAR_FOUND;
            } else {
                // The direct operation has converted the whole text, so with flush both converters
                // are reset here; the drivers that would do it were not needed.
                if (flush) {
                    ucnv_resetChoice(sourceCnv, UCNV_RESET_TO_UNICODE, false);
                    ucnv_resetChoice(targetCnv, UCNV_RESET_FROM_UNICODE, false);
                }
                break;
            }
        }
        toUArgs.target = pivotStart;
        // Also reached with an error from the direct operation; the driver then begins with the
        // callback of the source converter.
        ucnv_toUnicodeWithCallback(&toUArgs, err);
        *pivotTarget = toUArgs.target;
        // A full pivot just ends the round. Without flush, an empty pivot after success means that
        // the source converter needs more input, so the loop ends.
        if (*err == U_BUFFER_OVERFLOW_ERROR) {
            *err = U_ZERO_ERROR;
        } else if (U_FAILURE(*err) || (!flush && *pivotTarget == pivotStart)) {
            break;
        }
        // At the end of the flushed input let the target converter finish too.
        if (flush && toUArgs.source == sourceLimit && sourceCnv->preToULength >= 0 &&
            sourceCnv->ucharOverflowLength == 0 && sourceCnv->toULength == 0) {
            // Set only when the source, the stash, the overflow and the partial character are all
            // used up. An earlier flush would end the target text in the middle.
            fromUArgs.flush = true;
        }
    }
    *source = toUArgs.source;
    *target = fromUArgs.target;
    // A finished text gets a NUL if there is room, without moving *target past it. A target filled
    // exactly gets the warning in place of the terminator.
    if (flush && U_SUCCESS(*err)) {
        if (*target != targetLimit) {
            **target = 0;
            if (*err == U_STRING_NOT_TERMINATED_WARNING) {
                *err = U_ZERO_ERROR;
            }
        } else {
            *err = U_STRING_NOT_TERMINATED_WARNING;
        }
    }
}

namespace {

// Converts a whole text and returns its full length, even if the target is too small. The callers
// reset their converters or open new ones first, because the calls here do not ask for a reset.
int32_t convertThroughPivot(UConverter *outConverter, UConverter *inConverter, char *target,
                            int32_t targetCapacity, const char *source, int32_t sourceLength,
                            UErrorCode *err) {
    UChar pivotBuffer[kPivotSize];
    UChar *pivot = pivotBuffer;
    // Both pivot positions live outside the calls below, so that a repeated call finds the UChars
    // left by the one before.
    UChar *pivot2 = pivotBuffer;
    const char *sourceLimit = sourceLength >= 0 ? source + sourceLength : source + strlen(source);
    char *myTarget = target;
    int32_t targetLength = 0;
    if (targetCapacity > 0) {
        const char *targetLimit = target + targetCapacity;
        ucnv_convertEx(outConverter, inConverter, &myTarget, targetLimit, &source, sourceLimit,
                       pivotBuffer, &pivot, &pivot2, pivotBuffer + kPivotSize, false, true, err);
        targetLength = (int32_t)(myTarget - target);
    }
    // The target is full, or the caller wants just the length. The rest is converted into a
    // scratch buffer for counting: a result of 2500 bytes with capacity 10 adds up as 10 + 1024 +
    // 1024 + 442.
    if (*err == U_BUFFER_OVERFLOW_ERROR || targetCapacity == 0) {
        char targetBuffer[1024];
        do {
            *err = U_ZERO_ERROR;
            myTarget = targetBuffer;
            ucnv_convertEx(outConverter, inConverter, &myTarget,
                           targetBuffer + sizeof(targetBuffer), &source, sourceLimit, pivotBuffer,
                           &pivot, &pivot2, pivotBuffer + kPivotSize, false, true, err);
            targetLength += (int32_t)(myTarget - targetBuffer);
        } while (*err == U_BUFFER_OVERFLOW_ERROR);
        // The warning concerns the scratch buffer and says nothing about the caller's target.
        if (*err == U_STRING_NOT_TERMINATED_WARNING) {
            *err = U_ZERO_ERROR;
        }
        // Compares the full length with the capacity and sets the overflow error or warning that
        // the caller sees.
        return u_terminateChars(target, targetCapacity, targetLength, err);
    }
    return targetLength;
}

UBool badOneShotArguments(char *target, int32_t targetCapacity, const char *source,
                          int32_t sourceLength, UErrorCode *err) {
    // A null target is allowed with capacity 0, which asks for the length alone.
    if (source == nullptr || sourceLength < -1 || targetCapacity < 0 ||
        (targetCapacity > 0 && target == nullptr)) {
        *err = U_ILLEGAL_ARGUMENT_ERROR;
        return true;
    }
    return false;
}

int32_t algorithmicConvert(UConverter *cnv, UConverterType algorithmicType, UBool toAlgorithmic,
                           char *target, int32_t targetCapacity, const char *source,
                           int32_t sourceLength, UErrorCode *err) {
    if (err == nullptr || U_FAILURE(*err)) {
        return 0;
    }
    if (cnv == nullptr || badOneShotArguments(target, targetCapacity, source, sourceLength, err)) {
        if (cnv == nullptr) {
            *err = U_ILLEGAL_ARGUMENT_ERROR;
        }
        return 0;
    }
    // Empty input needs no converter; the result is a terminated empty string with length 0.
    if (sourceLength == 0 || (sourceLength < 0 && *source == 0)) {
        return u_terminateChars(target, targetCapacity, 0, err);
    }
    // The algorithmic converter lives on the stack for this one call.
    UConverter algorithmicStorage;
    UConverter *algorithmic =
        ucnv_openAlgorithmicType(&algorithmicStorage, algorithmicType, "", 0, err);
    if (U_FAILURE(*err)) {
        return 0;
    }
    int32_t length;
    // The converters are passed with the output side first. Toward the algorithmic charset, cnv
    // reads the source, so its to-Unicode side is reset; the other way round it writes the target,
    // and its from-Unicode side is reset. The other direction of cnv keeps its state.
    if (toAlgorithmic) {
        ucnv_resetToUnicode(cnv);
        length = convertThroughPivot(algorithmic, cnv, target, targetCapacity, source, sourceLength,
                                     err);
    } else {
        ucnv_resetFromUnicode(cnv);
        length = convertThroughPivot(cnv, algorithmic, target, targetCapacity, source, sourceLength,
                                     err);
    }
    ucnv_close(algorithmic);
    return length;
}

}  // namespace

U_CAPI int32_t U_EXPORT2 ucnv_convert(const char *toConverterName, const char *fromConverterName,
                                      char *target, int32_t targetCapacity, const char *source,
                                      int32_t sourceLength, UErrorCode *err) {
    if (err == nullptr || U_FAILURE(*err)) {
        return 0;
    }
    // The arguments are checked before the converters are opened, so a bad call costs nothing.
    if (badOneShotArguments(target, targetCapacity, source, sourceLength, err)) {
        return 0;
    }
    if (sourceLength == 0 || (sourceLength < 0 && *source == 0)) {
        return u_terminateChars(target, targetCapacity, 0, err);
    }
    UConverter inStorage;
    UConverter outStorage;
    UConverter *in = ucnv_createConverter(&inStorage, fromConverterName, err);
    if (U_FAILURE(*err)) {
        return 0;
    }
    UConverter *out = ucnv_createConverter(&outStorage, toConverterName, err);
    if (U_FAILURE(*err)) {
        // The first converter is already open and has to be closed on this path too.
        ucnv_close(in);
        return 0;
    }
    int32_t length =
        convertThroughPivot(out, in, target, targetCapacity, source, sourceLength, err);
    // Both are closed whatever the conversion returned; its error stays in *err with the length.
    ucnv_close(in);
    ucnv_close(out);
    return length;
}

U_CAPI int32_t U_EXPORT2 ucnv_toAlgorithmic(UConverterType algorithmicType, UConverter *cnv,
                                            char *target, int32_t targetCapacity,
                                            const char *source, int32_t sourceLength,
                                            UErrorCode *err) {
    return algorithmicConvert(cnv, algorithmicType, true, target, targetCapacity, source,
                              sourceLength, err);
}

U_CAPI int32_t U_EXPORT2 ucnv_fromAlgorithmic(UConverter *cnv, UConverterType algorithmicType,
                                              char *target, int32_t targetCapacity,
                                              const char *source, int32_t sourceLength,
                                              UErrorCode *err) {
    return algorithmicConvert(cnv, algorithmicType, false, target, targetCapacity, source,
                              sourceLength, err);
}

namespace {

// ucnv_fromUChars and ucnv_toUChars: one flushed conversion into the caller's
// buffer, the rest (if it overflows) into a scratch buffer to count it.
template <typename Direction>
int32_t convertString(UConverter *cnv, typename Direction::Target *dest, int32_t destCapacity,
                      const typename Direction::Unit *src, int32_t srcLength, UErrorCode *err) {
    using Target = typename Direction::Target;
    if (err == nullptr || U_FAILURE(*err)) {
        return 0;
    }
    // A null source is accepted with length 0, and a null destination with capacity 0.
    if (cnv == nullptr || destCapacity < 0 || (destCapacity > 0 && dest == nullptr) ||
        srcLength < -1 || (srcLength != 0 && src == nullptr)) {
        *err = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // The string is a text of its own, so state left over from earlier streaming in this direction
    // is dropped first.
    ucnv_resetChoice(cnv, Direction::kReset, true);
    Target *originalDest = dest;
    if (srcLength == -1) {
        srcLength = Direction::stringLength(src);
    }
    int32_t destLength = 0;
    if (srcLength > 0) {
        const typename Direction::Unit *srcLimit = src + srcLength;
        Target *destLimit = dest + destCapacity;
        // With a very large capacity the end may wrap around the address space. The limit is then
        // pinned to the highest usable address; ucharAndByteSpansOK adjusts such a limit for
        // UChars.
        if (destLimit < dest || (destLimit == nullptr && dest != nullptr)) {
            destLimit = reinterpret_cast<Target *>(U_MAX_PTR(dest));
        }
        convertStream<Direction>(cnv, &dest, destLimit, &src, srcLimit, nullptr, true, err);
        destLength = (int32_t)(dest - originalDest);
        // The result goes on into a scratch buffer just to be counted. src has moved along and the
        // converter keeps its overflow, so no output is counted twice: 3000 units with capacity
        // 100 add up as 100 + 1024 + 1024 + 852.
        if (*err == U_BUFFER_OVERFLOW_ERROR) {
            Target buffer[1024];
            do {
                dest = buffer;
                *err = U_ZERO_ERROR;
                convertStream<Direction>(cnv, &dest, buffer + 1024, &src, srcLimit, nullptr, true,
                                         err);
                destLength += (int32_t)(dest - buffer);
            } while (*err == U_BUFFER_OVERFLOW_ERROR);
        }
    }
    // Uses the original start of the buffer, because dest has moved and may point into the scratch
    // buffer. The full length is returned even if it exceeds the capacity.
    return Direction::terminate(originalDest, destCapacity, destLength, err);
}

}  // namespace

U_CAPI int32_t U_EXPORT2 ucnv_fromUChars(UConverter *cnv, char *dest, int32_t destCapacity,
                                         const UChar *src, int32_t srcLength, UErrorCode *err) {
    return convertString<FromUnicodeDirection>(cnv, dest, destCapacity, src, srcLength, err);
}

U_CAPI int32_t U_EXPORT2 ucnv_toUChars(UConverter *cnv, UChar *dest, int32_t destCapacity,
                                       const char *src, int32_t srcLength, UErrorCode *err) {
    return convertString<ToUnicodeDirection>(cnv, dest, destCapacity, src, srcLength, err);
}

// Counts the source UChars that were consumed but have not yet led to output, or returns -1 on a
// bad call. The tests go from the larger holdings to the smaller, and the first one that applies
// gives the answer.
U_CAPI int32_t U_EXPORT2 ucnv_fromUCountPending(const UConverter *cnv, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return -1;
    }
    if (cnv == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return -1;
    }
    if (cnv->preFromULength > 0) {
        // The first code point of a partial match is kept apart from the units behind it, so both
        // are added: U+1F600 with one more unit gives 2 + 1 = 3.
        return U16_LENGTH(cnv->preFromUFirstCP) + cnv->preFromULength;
    } else if (cnv->preFromULength < 0) {
        // Units waiting to be replayed, stored with a negative count.
        return -cnv->preFromULength;
    } else if (cnv->fromUChar32 > 0) {
        // A lead surrogate waiting for its trail is one unit.
        return 1;
    } else if (cnv->preFromUFirstCP > 0) {
        return U16_LENGTH(cnv->preFromUFirstCP);
    }
    return 0;
}

// The same count for bytes. No first character is kept apart here, so the stash length itself is
// the answer, with its sign removed if the bytes wait for a replay; -3 gives 3.
U_CAPI int32_t U_EXPORT2 ucnv_toUCountPending(const UConverter *cnv, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return -1;
    }
    if (cnv == nullptr) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return -1;
    }
    if (cnv->preToULength > 0) {
        return cnv->preToULength;
    } else if (cnv->preToULength < 0) {
        return -cnv->preToULength;
    } else if (cnv->toULength > 0) {
        // The first bytes of a character whose rest has not arrived yet.
        return cnv->toULength;
    }
    return 0;
}
