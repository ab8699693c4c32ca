// zyl conversion: UTF-7 (RFC 2152) and the modified UTF-7 of IMAP mailbox
// names (RFC 3501 5.1.3).
//
// Both write characters of a direct set as themselves and everything else as
// UTF-16BE in base64, opened by a shift character ("+" in UTF-7, "&" in IMAP)
// and closed by "-" (or, in UTF-7, by any character that cannot be base64).
// The state of each direction lives in the instance's status words:
//   toUnicodeStatus    bit 24 direct mode, bits 16..23 the base64 counter as a
//                      signed byte (-1 right after the shift character, then
//                      0..7 by position in the 8-character cycle that carries
//                      3 UChars), bits 0..15 the bits of the UChar in progress;
//   fromUnicodeStatus  bits 28..31 the version (UTF-7 only), bit 24 direct
//                      mode, bits 16..23 the counter 0..2, bits 0..7 the bits
//                      left over from the previous UChar, already in a 6-bit
//                      field.
// toUBytes holds the bytes of the UChar in progress, for error reports.
#include <string.h>

#include "conversion/converter_impl.h"

namespace {

const uint32_t kDirectMode = 0x1000000;

// Byte classes when decoding.
const int8_t kMinus = -2;        // "-": ends base64
const int8_t kOtherDirect = -1;  // a character that is not base64
const int8_t kIllegal = -3;      // never allowed

struct ByteClasses {
    int8_t of[256];   // bytes 80..FF are illegal
    bool plain[256];  // written as itself in direct mode: legal and not the shift character
};

// Values 0..63 for base64 characters; value63 is "/" in UTF-7, "," in IMAP.
constexpr ByteClasses makeClasses(bool imap) {
    ByteClasses c{};
    for (int b = 0; b < 256; ++b) {
        int8_t v = kIllegal;
        if (b >= 'A' && b <= 'Z') {
            v = (int8_t)(b - 'A');
        } else if (b >= 'a' && b <= 'z') {
            v = (int8_t)(b - 'a' + 26);
        } else if (b >= '0' && b <= '9') {
            v = (int8_t)(b - '0' + 52);
        } else if (b == '+') {
            v = 62;
        } else if (b == (imap ? ',' : '/')) {
            v = 63;
        } else if (b == '-') {
            v = kMinus;
        } else if (imap) {
            // IMAP: every other printable character ends base64 (illegally);
            // the caller tells direct text from what is illegal everywhere.
            v = b >= 0x20 && b <= 0x7e ? kOtherDirect : kIllegal;
        } else if ((b >= 0x20 && b <= 0x7d && b != '\\') || b == '\t' || b == '\n' || b == '\r') {
            v = kOtherDirect;  // RFC 2152: set O, space and the whitespace controls
        }
        c.of[b] = v;
        c.plain[b] = imap ? b >= 0x20 && b <= 0x7e && b != '&' : v != kIllegal && b != '+';
    }
    return c;
}

constexpr ByteClasses kUTF7Classes = makeClasses(false);
constexpr ByteClasses kIMAPClasses = makeClasses(true);

const char kUTF7Base64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kIMAPBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+,";

// The characters UTF-7 writes directly, by version: version 0 the sets D and
// O of RFC 2152 and the whitespace (all of 21..7D except "+" and "\"), version
// 1 only set D and the whitespace.
struct DirectSets {
    bool of[2][128];
};

constexpr DirectSets makeDirectSets() {
    DirectSets d{};
    for (int c = 0; c < 128; ++c) {
        bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        bool setD = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '\'' || c == '(' || c == ')' || c == ',' || c == '-' || c == '.' ||
                    c == '/' || c == ':' || c == '?';
        d.of[0][c] = space || (c >= 0x21 && c <= 0x7d && c != '+' && c != '\\');
        d.of[1][c] = space || setD;
    }
    return d;
}

constexpr DirectSets kDirect = makeDirectSets();

bool isBase64Char(UChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// Each character of a run of direct characters has its own index as offset.
void writeRunOffsets(int32_t *&o, int32_t start, int32_t limit) {
    if (o != nullptr) {
        for (int32_t i = start; i < limit; ++i) {
            *o++ = i;
        }
    }
}

// ---- Decoding ----

// The to-Unicode state of a call, unpacked from toUnicodeStatus.
struct DecodeState {
    bool direct;
    int8_t counter;
    uint16_t bits;

    explicit DecodeState(uint32_t status)
        : direct((status & kDirectMode) != 0), counter((int8_t)(status >> 16)),
          bits((uint16_t)status) {}

    uint32_t pack() const {
        return (direct ? kDirectMode : 0) | ((uint32_t)((uint8_t)counter) << 16) | bits;
    }

    void toDirect() {
        direct = true;
        counter = 0;
        bits = 0;
    }

    // Feeds one base64 value; returns a completed UChar or -1.
    int32_t feed(uint8_t v) {
        switch (counter) {
        case -1:
        case 0:
            bits = v;
            counter = 1;
            return -1;
        case 2: {
            int32_t c = (uint16_t)((bits << 4) | (v >> 2));
            bits = v & 3;
            counter = 3;
            return c;
        }
        case 5: {
            int32_t c = (uint16_t)((bits << 2) | (v >> 4));
            bits = v & 15;
            counter = 6;
            return c;
        }
        case 7: {
            int32_t c = (uint16_t)((bits << 6) | v);
            bits = 0;
            counter = 0;
            return c;
        }
        default:  // 1, 3, 4, 6
            bits = (uint16_t)((bits << 6) | v);
            ++counter;
            return -1;
        }
    }
};

// Whole 8-character cycles of a base64 run at a UChar boundary, 3 UChars
// each, while the target has room: what the byte loop below would do, in
// fewer steps. Stops before anything that is not a plain cycle (the end of
// the run, an error, fewer than 8 bytes), which the byte loop handles.
void decodeCycles(const uint8_t *&s, const uint8_t *sl, UChar *&t, const UChar *tl, int32_t *&o,
                  int32_t index, const int8_t *classes, bool imap, DecodeState &st) {
    const uint8_t *start = s;
    // Most runs are short words: the cycle's last byte tells first.
    while (sl - s >= 8 && tl - t >= 3 && classes[s[7]] >= 0) {
        int32_t v0 = classes[s[0]], v1 = classes[s[1]], v2 = classes[s[2]], v3 = classes[s[3]];
        int32_t v4 = classes[s[4]], v5 = classes[s[5]], v6 = classes[s[6]];
        if (((v0 | v1) | (v2 | v3) | (v4 | v5) | v6) < 0) {
            break;
        }
        // As a tree of independent shifts, not a chain.
        uint32_t high = ((v0 << 18) | (v1 << 12)) | ((v2 << 6) | v3);
        uint32_t low = ((v4 << 18) | (v5 << 12)) | ((v6 << 6) | classes[s[7]]);
        uint64_t bits = ((uint64_t)high << 24) | low;
        UChar c0 = (UChar)(bits >> 32);
        UChar c1 = (UChar)(bits >> 16);
        UChar c2 = (UChar)bits;
        if (imap && ((c0 >= 0x20 && c0 <= 0x7e) || (c1 >= 0x20 && c1 <= 0x7e) ||
                     (c2 >= 0x20 && c2 <= 0x7e))) {
            break;  // printable ASCII in base64: the byte loop reports it
        }
        t[0] = c0;
        t[1] = c1;
        t[2] = c2;
        t += 3;
        if (o != nullptr) {
            int32_t at = index + (int32_t)(s - start);
            o[0] = at;  // the first byte of each UChar's bits
            o[1] = at + 2;
            o[2] = at + 5;
            o += 3;
        }
        s += 8;
        st.counter = 0;
        st.bits = 0;
    }
}

// The number of bits a base64 run holds for the UChar in progress, by the
// counter (index counter + 1), and the counter for each such number.
const int8_t kPendingBits[9] = {0, 0, 6, 12, 2, 8, 14, 4, 10};
const int8_t kCounterOfBits[15] = {0, -1, 3, -1, 6, -1, 1, -1, 4, -1, 7, -1, 2, -1, 5};

// The rest of a base64 run (after the whole cycles), character by character,
// while the bytes are base64 and the UChars they complete can be written:
// what the byte loop below does, with the bits in a register. Leaves the
// state, the pending bytes and where the UChar in progress began as the byte
// loop would.
void decodeRunRest(const uint8_t *&s, const uint8_t *s0, const uint8_t *sl, UChar *&t,
                   const UChar *tl, int32_t *&o, const int8_t *classes, bool imap, DecodeState &st,
                   UConverter *cnv, int32_t &sequenceStart) {
    const uint8_t *runStart = s;
    uint32_t bits = st.bits;
    int32_t count = kPendingBits[st.counter + 1];
    int32_t start = sequenceStart;
    while (s < sl) {
        int8_t v = classes[*s];
        if (v < 0) {
            break;
        }
        int32_t index = (int32_t)(s - s0);
        if (count == 0) {
            start = index;  // a new UChar begins with this byte
        }
        uint32_t next = (bits << 6) | (uint32_t)v;
        int32_t nextCount = count + 6;
        if (nextCount >= 16) {
            UChar c = (UChar)(next >> (nextCount - 16));
            if (t == tl || (imap && c >= 0x20 && c <= 0x7e)) {
                break;  // a full target or printable ASCII in IMAP: the byte loop's cases
            }
            *t++ = c;
            if (o != nullptr) {
                *o++ = start;
            }
            nextCount -= 16;
            next &= (1u << nextCount) - 1;
            start = index;  // the byte that carried the last bits starts the next UChar
        }
        bits = next;
        count = nextCount;
        ++s;
    }
    int32_t used = (int32_t)(s - runStart);
    if (used == 0) {
        return;
    }
    st.bits = (uint16_t)bits;
    st.counter = kCounterOfBits[count];
    // The pending bytes: the last ones that carried the pending bits, some
    // possibly from an earlier call.
    int32_t pending = (count + 5) / 6;
    int32_t earlier = pending > used ? pending - used : 0;
    if (earlier > 0) {
        memmove(cnv->toUBytes, cnv->toUBytes + cnv->toULength - earlier, earlier);
    }
    memcpy(cnv->toUBytes + earlier, s - (pending - earlier), pending - earlier);
    cnv->toULength = (int8_t)pending;
    sequenceStart = start;
}

void decode(UConverterToUnicodeArgs *args, UErrorCode *err, bool imap) {
    UConverter *cnv = args->converter;
    const uint8_t *s0 = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *s = s0;
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    UChar *t = args->target;
    const UChar *tl = args->targetLimit;
    int32_t *o = args->offsets;
    const int8_t *classes = imap ? kIMAPClasses.of : kUTF7Classes.of;
    const uint8_t shift = imap ? '&' : '+';
    DecodeState st(cnv->toUnicodeStatus);
    // Where the UChar in progress began in this call (-1: in an earlier one).
    int32_t sequenceStart = -1;
    const bool *plain = imap ? kIMAPClasses.plain : kUTF7Classes.plain;
    while (s < sl) {
        if (st.direct) {
            // A run of direct characters.
            const uint8_t *runStart = s;
            const uint8_t *runLimit = tl - t < sl - s ? s + (tl - t) : sl;
            while (s < runLimit && plain[*s]) {
                *t++ = *s++;
            }
            writeRunOffsets(o, (int32_t)(runStart - s0), (int32_t)(s - s0));
            if (s == sl) {
                break;
            }
            uint8_t b = *s;
            bool legal = imap ? b >= 0x20 && b <= 0x7e : classes[b] != kIllegal;
            if (!legal) {
                ++s;
                cnv->toUBytes[0] = b;
                cnv->toULength = 1;
                *err = U_ILLEGAL_CHAR_FOUND;
                break;
            }
            if (b == shift) {
                sequenceStart = (int32_t)(s - s0);
                ++s;
                st.direct = false;
                st.counter = -1;
                st.bits = 0;
                cnv->toUBytes[0] = b;
                cnv->toULength = 1;
                continue;
            }
            if (t == tl) {
                *err = U_BUFFER_OVERFLOW_ERROR;
                break;
            }
            *t++ = b;
            if (o != nullptr) {
                *o++ = (int32_t)(s - s0);
            }
            ++s;
            continue;
        }
        if (st.counter <= 0) {
            const uint8_t *before = s;
            decodeCycles(s, sl, t, tl, o, (int32_t)(s - s0), classes, imap, st);
            if (s != before) {
                cnv->toULength = 0;  // nothing is pending after a whole cycle
            }
        }
        decodeRunRest(s, s0, sl, t, tl, o, classes, imap, st, cnv, sequenceStart);
        if (s == sl) {
            break;
        }
        uint8_t b = *s;
        int32_t index = (int32_t)(s - s0);
        int8_t v = classes[b];
        if (v >= 0) {
            ++s;
            if (st.counter <= 0) {
                sequenceStart = index;
                cnv->toULength = 0;
            }
            int32_t c = st.feed((uint8_t)v);
            if (c < 0) {
                cnv->toUBytes[cnv->toULength++] = b;
                continue;
            }
            if (imap && c >= 0x20 && c <= 0x7e) {
                // RFC 3501: printable ASCII must be written directly.
                cnv->toUBytes[cnv->toULength++] = b;
                *err = U_ILLEGAL_CHAR_FOUND;
                break;
            }
            int32_t start = sequenceStart;
            // The byte that carried the last bits starts the next sequence.
            if (st.counter == 0) {
                cnv->toULength = 0;
            } else {
                cnv->toUBytes[0] = b;
                cnv->toULength = 1;
                sequenceStart = index;
            }
            if (t < tl) {
                *t++ = (UChar)c;
                if (o != nullptr) {
                    *o++ = start;
                }
            } else {
                ucnv_writeCodePointOrOverflow(cnv, c, &t, tl, &o, start, err);
                break;
            }
        } else if (v == kMinus) {
            ++s;
            if (st.counter == -1) {
                // "+-" is "+" (and "&-" is "&")
                st.toDirect();
                cnv->toULength = 0;
                ucnv_writeCodePointOrOverflow(cnv, shift, &t, tl, &o, sequenceStart, err);
                if (U_FAILURE(*err)) {
                    break;
                }
                continue;
            }
            // UTF-7 only asks the bits left over to be zero; IMAP also asks
            // for a UChar boundary.
            bool clean =
                st.bits == 0 && (!imap || st.counter == 0 || st.counter == 3 || st.counter == 6);
            st.toDirect();
            if (!clean) {
                cnv->toUBytes[cnv->toULength++] = b;
                *err = U_ILLEGAL_CHAR_FOUND;
                break;
            }
            cnv->toULength = 0;
        } else if (v == kOtherDirect) {
            // A character of the direct set ends base64; it is text of its
            // own, so it is never taken into an error: it is read again in
            // direct mode. UTF-7 allows this ending when no bits are left
            // over; IMAP never (the run must be closed by "-").
            bool clean = !imap && st.counter != -1 && st.bits == 0;
            st.toDirect();
            if (!clean) {
                *err = U_ILLEGAL_CHAR_FOUND;  // the shift character or the partial UChar
                break;
            }
            cnv->toULength = 0;
        } else {
            ++s;
            st.toDirect();
            cnv->toUBytes[cnv->toULength++] = b;
            *err = U_ILLEGAL_CHAR_FOUND;
            break;
        }
    }
    if (U_SUCCESS(*err) && s == sl && args->flush && !st.direct) {
        // The end of the stream in base64 mode. UTF-7 needs no closing "-":
        // only bits left over make a truncated UChar, whose bytes stay for
        // the driver to report. An IMAP run must be closed.
        bool clean = !imap && st.bits == 0;
        st.toDirect();
        if (clean) {
            cnv->toULength = 0;
        } else if (cnv->toULength == 0) {
            *err = U_TRUNCATED_CHAR_FOUND;
        }
    }
    cnv->toUnicodeStatus = st.pack();
    ucnv_finishToUnicode(args, s, t, o);
}

void utf7ToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    decode(args, err, false);
}

void imapToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    decode(args, err, true);
}

// ---- Encoding ----

struct EncodeState {
    uint32_t version;
    bool direct;
    uint8_t counter;
    uint8_t bits;

    explicit EncodeState(uint32_t status)
        : version(status >> 28), direct((status & kDirectMode) != 0),
          counter((uint8_t)(status >> 16)), bits((uint8_t)status) {}

    uint32_t pack() const {
        return (version << 28) | (direct ? kDirectMode : 0) | ((uint32_t)counter << 16) | bits;
    }

    // Appends the base64 characters of one UTF-16 unit (big-endian bits).
    int32_t encodeUnit(UChar c, const char *alphabet, char *out) {
        int32_t n = 0;
        switch (counter) {
        case 0:
            out[n++] = alphabet[c >> 10];
            out[n++] = alphabet[(c >> 4) & 0x3f];
            bits = (uint8_t)((c & 0xf) << 2);
            counter = 1;
            break;
        case 1:
            out[n++] = alphabet[bits | (c >> 14)];
            out[n++] = alphabet[(c >> 8) & 0x3f];
            out[n++] = alphabet[(c >> 2) & 0x3f];
            bits = (uint8_t)((c & 3) << 4);
            counter = 2;
            break;
        default:
            out[n++] = alphabet[bits | (c >> 12)];
            out[n++] = alphabet[(c >> 6) & 0x3f];
            out[n++] = alphabet[c & 0x3f];
            bits = 0;
            counter = 0;
            break;
        }
        return n;
    }

    // Ends base64: the leftover bits as one character, if there are any.
    int32_t close(const char *alphabet, char *out) {
        int32_t n = 0;
        if (counter != 0) {
            out[n++] = alphabet[bits];
        }
        direct = true;
        counter = 0;
        bits = 0;
        return n;
    }
};

// What a converter writes as the character itself; IMAP uses the index 2.
struct DirectTables {
    bool of[3][128];
};

constexpr DirectTables makeEncoderTables() {
    DirectTables d{};
    for (int c = 0; c < 128; ++c) {
        d.of[0][c] = kDirect.of[0][c];
        d.of[1][c] = kDirect.of[1][c];
        d.of[2][c] = c >= 0x20 && c <= 0x7e;
    }
    return d;
}

constexpr DirectTables kEncoderDirect = makeEncoderTables();

// Whole cycles of 3 UChars as 8 base64 characters, from a UChar boundary,
// while no direct character comes and the target has room: what the unit
// loop below would write, in fewer steps.
void encodeCycles(const UChar *&s, const UChar *sl, char *&t, const char *tl, int32_t *&o,
                  int32_t index, const bool *direct, const char *alphabet) {
    const UChar *start = s;
    while (sl - s >= 3 && tl - t >= 8) {
        UChar c0 = s[0], c1 = s[1], c2 = s[2];
        if ((c0 < 0x80 && direct[c0]) || (c1 < 0x80 && direct[c1]) || (c2 < 0x80 && direct[c2])) {
            break;
        }
        uint64_t bits = ((uint64_t)c0 << 32) | ((uint64_t)c1 << 16) | c2;
        for (int i = 0; i < 8; ++i) {
            t[i] = alphabet[(bits >> (42 - 6 * i)) & 0x3f];
        }
        t += 8;
        if (o != nullptr) {
            // Each character has the index of the UChar whose encoding writes it.
            int32_t at = index + (int32_t)(s - start);
            const int8_t unitOf[8] = {0, 0, 1, 1, 1, 2, 2, 2};
            for (int i = 0; i < 8; ++i) {
                *o++ = at + unitOf[i];
            }
        }
        s += 3;
    }
}

void encode(UConverterFromUnicodeArgs *args, UErrorCode *err, bool imap) {
    UConverter *cnv = args->converter;
    const UChar *s0 = args->source;
    const UChar *s = s0;
    const UChar *sl = args->sourceLimit;
    char *t = args->target;
    const char *tl = args->targetLimit;
    int32_t *o = args->offsets;
    const char *alphabet = imap ? kIMAPBase64 : kUTF7Base64;
    const char shift = imap ? '&' : '+';
    EncodeState st(cnv->fromUnicodeStatus);
    const bool *direct = kEncoderDirect.of[imap ? 2 : st.version & 1];
    while (s < sl) {
        if (st.direct) {
            // A run of direct characters.
            const UChar *runStart = s;
            const UChar *runLimit = tl - t < sl - s ? s + (tl - t) : sl;
            while (s < runLimit && *s < 0x80 && direct[*s] && *s != shift) {
                *t++ = (char)(*s++);
            }
            writeRunOffsets(o, (int32_t)(runStart - s0), (int32_t)(s - s0));
            if (s == sl) {
                break;
            }
        } else if (st.counter == 0) {
            encodeCycles(s, sl, t, tl, o, (int32_t)(s - s0), direct, alphabet);
            if (s == sl) {
                break;
            }
        }
        if (t == tl) {
            *err = U_BUFFER_OVERFLOW_ERROR;
            break;
        }
        UChar c = *s;
        int32_t index = (int32_t)(s - s0);
        ++s;
        bool isDirect = c < 0x80 && direct[c];
        char bytes[8];
        int32_t n = 0;
        if (st.direct) {
            if (c == shift) {  // "+-" ("&-")
                bytes[n++] = shift;
                bytes[n++] = '-';
            } else {
                bytes[n++] = shift;
                st.direct = false;
                n += st.encodeUnit(c, alphabet, bytes + n);
            }
        } else if (isDirect) {
            n = st.close(alphabet, bytes);
            // The decoder must not read c as base64: IMAP always closes with
            // "-", UTF-7 where c could be taken for base64.
            if (imap || isBase64Char(c) || c == '-') {
                bytes[n++] = '-';
            }
            bytes[n++] = (char)c;
            if (c == shift) {
                bytes[n++] = '-';
            }
        } else {
            n = st.encodeUnit(c, alphabet, bytes);  // surrogates too, unit by unit
        }
        if (tl - t >= n) {
            for (int32_t i = 0; i < n; ++i) {
                t[i] = bytes[i];
            }
            t += n;
            if (o != nullptr) {
                for (int32_t i = 0; i < n; ++i) {
                    *o++ = index;
                }
            }
        } else {
            ucnv_writeBytesOrOverflow(cnv, bytes, n, &t, tl, &o, index, err);
            break;
        }
    }
    if (U_SUCCESS(*err) && s == sl && args->flush && !st.direct) {
        // The end of the stream: the leftover bits, and for IMAP the "-"
        // that must close every run. UTF-7 writes no closing "-".
        char bytes[2];
        int32_t n = st.close(alphabet, bytes);
        if (imap) {
            bytes[n++] = '-';
        }
        ucnv_writeBytesOrOverflow(cnv, bytes, n, &t, tl, &o, s > s0 ? (int32_t)(s - s0) - 1 : -1,
                                  err);
    }
    cnv->fromUnicodeStatus = st.pack();
    ucnv_finishFromUnicode(args, s, t, o);
}

void utf7FromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    encode(args, err, false);
}

void imapFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    encode(args, err, true);
}

// ---- Instances ----

void utf7Reset(UConverter *cnv, UConverterResetChoice choice) {
    if (choice <= UCNV_RESET_TO_UNICODE) {
        cnv->toUnicodeStatus = kDirectMode;
        cnv->toULength = 0;
    }
    if (choice != UCNV_RESET_TO_UNICODE) {
        uint32_t version =
            cnv->sharedData->impl->type == UCNV_UTF7 ? (cnv->options & UCNV_OPTION_VERSION) : 0;
        cnv->fromUnicodeStatus = (version << 28) | kDirectMode;
    }
}

void utf7Open(UConverter *cnv, const char *, const char *, uint32_t options, UErrorCode *err) {
    if ((options & UCNV_OPTION_VERSION) > 1) {
        *err = U_ILLEGAL_ARGUMENT_ERROR;
        return;
    }
    utf7Reset(cnv, UCNV_RESET_BOTH);
}

const char *utf7GetName(const UConverter *cnv) {
    return (cnv->fromUnicodeStatus >> 28) == 1 ? "UTF-7,version=1" : nullptr;
}

const UConverterImpl kUTF7Impl = {
    UCNV_UTF7,                   // type
    nullptr,                     // load
    nullptr,                     // unload
    utf7Open,                    // open
    nullptr,                     // close
    utf7Reset,                   // reset
    utf7ToUnicode,               // toUnicode
    utf7ToUnicode,               // toUnicodeWithOffsets
    utf7FromUnicode,             // fromUnicode
    utf7FromUnicode,             // fromUnicodeWithOffsets
    nullptr,                     // getNextUChar
    nullptr,                     // getStarters
    utf7GetName,                 // getName
    nullptr,                     // writeSub
    nullptr,                     // safeClone
    ucnv_getCompleteUnicodeSet,  // getUnicodeSet
    nullptr,                     // toUTF8
    nullptr,                     // fromUTF8
};

const UConverterStaticData kUTF7StaticData = {
    sizeof(UConverterStaticData),  // structSize
    "UTF-7",                       // name
    0,                             // codepage
    UCNV_ORV,                      // platform
    UCNV_UTF7,                     // conversionType
    1,                             // minBytesPerChar
    4,                             // maxBytesPerChar
    {0x3f, 0, 0, 0},               // subChar
    1,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};

const UConverterImpl kIMAPImpl = {
    UCNV_IMAP_MAILBOX,           // type
    nullptr,                     // load
    nullptr,                     // unload
    utf7Open,                    // open
    nullptr,                     // close
    utf7Reset,                   // reset
    imapToUnicode,               // toUnicode
    imapToUnicode,               // toUnicodeWithOffsets
    imapFromUnicode,             // fromUnicode
    imapFromUnicode,             // fromUnicodeWithOffsets
    nullptr,                     // getNextUChar
    nullptr,                     // getStarters
    nullptr,                     // getName
    nullptr,                     // writeSub
    nullptr,                     // safeClone
    ucnv_getCompleteUnicodeSet,  // getUnicodeSet
    nullptr,                     // toUTF8
    nullptr,                     // fromUTF8
};

const UConverterStaticData kIMAPStaticData = {
    sizeof(UConverterStaticData),  // structSize
    "IMAP-mailbox-name",           // name
    0,                             // codepage
    UCNV_ORV,                      // platform
    UCNV_IMAP_MAILBOX,             // conversionType
    1,                             // minBytesPerChar
    4,                             // maxBytesPerChar
    {0x3f, 0, 0, 0},               // subChar
    1,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};

}  // namespace

UConverterSharedData ucnv_UTF7SharedData = ZYL_BUILTIN_SHARED(kUTF7StaticData, kUTF7Impl);
UConverterSharedData ucnv_IMAPSharedData = ZYL_BUILTIN_SHARED(kIMAPStaticData, kIMAPImpl);
