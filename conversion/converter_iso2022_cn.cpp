// zyl conversion: ISO-2022-CN (RFC 1922): GB 2312 and CNS 11643 planes 1
// and 2; version 1 is ISO-2022-CN-EXT, which adds ISO-IR-165 and the CNS
// planes 3 to 7. G1 sets are invoked with SO, G2 and G3 sets with the single
// shifts ESC N and ESC O for one character; every line starts again with
// nothing designated.
#include "conversion/converter_dbcs94.h"
#include "conversion/converter_iso2022.h"
#include "conversion/converter_mbcs.h"
#include "conversion/converter_stateful.h"

namespace {

// ---- To Unicode ----

bool applyEscape(UConverter *cnv, ISO2022Record *r, const ISO2022Escape *e, UErrorCode *err) {
    // A single shift changes only which register is invoked, and the registers remember where to
    // return. A designation changes only what a register holds, so the two kinds of sequence never
    // touch the same field.
    if (e->kind == ISO2022_ESCAPE_SS2 || e->kind == ISO2022_ESCAPE_SS3) {
        if (!ucnv_ISO2022SingleShift(&r->input, e->kind == ISO2022_ESCAPE_SS2 ? 2 : 3)) {
            *err = U_ILLEGAL_ESCAPE_SEQUENCE;  // nothing designated to that register
            return false;
        }
        return true;
    }
    // Sequences that mean something only to another family arrive with cnSet -1. They are rejected
    // here along with the kinds that designate nothing, and before cnSet is stored as a set
    // number. Version 0 also refuses the sets marked cnVersion1.
    if (e->kind != ISO2022_ESCAPE_DESIGNATE || e->cnSet < 0 || (e->cnVersion1 && r->version == 0)) {
        ucnv_ISO2022Unsupported(cnv, err);
        return false;
    }
    // The invoked register stays as it is. Redesignating G1 while it is shifted out therefore
    // takes effect with the next pair, because the loop reads designated[invoked] afresh each
    // time.
    r->input.designated[e->cnRegister] = e->cnSet;
    return true;
}

// Reads an escape sequence and applies it; right after SO it is an empty
// segment (the sequence holds).
bool readEscape(UConverter *cnv, ISO2022Record *r, const uint8_t **s, const uint8_t *sl,
                UErrorCode *err) {
    // The flag this tests is raised by SO in the conversion loop and lowered by the next
    // character, so SO followed at once by ESC fails as irregular.
    return ucnv_ISO2022ReadAndApplyEscape(cnv, r, s, sl, applyEscape, true, err);
}

}  // namespace

void ucnv_ISO2022CNToUnicode(UConverterToUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    ISO2022Record *r = ucnv_ISO2022Record(cnv);
    ISO2022Registers *in = &r->input;
    const uint8_t *s0 = reinterpret_cast<const uint8_t *>(args->source);
    const uint8_t *s = s0;
    const uint8_t *sl = reinterpret_cast<const uint8_t *>(args->sourceLimit);
    UChar *t = args->target;
    const UChar *tl = args->targetLimit;
    int32_t *o = args->offsets;

    bool keptLead;
    // State left by the previous call comes first: the rest of a cut escape sequence, or the lead
    // byte of a cut pair. Even when this stops the call, the advanced pointers have to be written
    // back.
    if (!ucnv_ISO2022ResumeToUnicode(cnv, r, &s, sl, t < tl, readEscape, &keptLead, err)) {
        ucnv_finishToUnicode(args, s, t, o);
        return;
    }
    for (;;) {
        uint8_t b;
        int32_t index;
        // The lead was consumed by an earlier call, so it has no position in this source and its
        // offset is -1. It goes straight to the pair code, since a lead is kept only while a
        // double-byte register is invoked, and that register is still in the record.
        if (keptLead) {
            keptLead = false;
            b = cnv->toUBytes[0];
            cnv->toULength = 0;
            index = -1;
        } else {
            int8_t current = in->designated[in->invoked];
            // The range test must come before the view lookup: CNS set numbers start at 0x21 and
            // would index past the ten slots of views. Those planes, and characters under a single
            // shift, take the byte-by-byte path below.
            if (in->invoked == 1 && current <= CN_ISO_IR_165 && r->views[current] != nullptr) {
                // A run of pairs of GB 2312 or ISO-IR-165 in G1.
                const uint8_t *runStart = s;
                ucnv_dbcs94ToUnicode(r->views[current], 0x7e, &s, sl, s0, &t, tl, &o);
                if (s > runStart) {
                    r->emptySegment = false;
                }
            }
            // The end of the input is tested before the room in the target, so a call that
            // consumes everything and exactly fills the target ends without an overflow error.
            if (s >= sl) {
                break;
            }
            if (t >= tl) {
                *err = U_BUFFER_OVERFLOW_ERROR;
                break;
            }
            index = (int32_t)(s - s0);
            b = *s++;
            // Controls other than these four fall through. They are written as ASCII when G0 is
            // invoked, and are illegal as a lead byte otherwise.
            if (b <= ISO2022_ESC) {
                if (b == ISO2022_CR || b == ISO2022_LF) {
                    // This also sets invoked to 0, so the CR or LF itself then takes the
                    // single-byte branch below and is written out.
                    memset(in, 0, sizeof(*in));  // every line starts afresh
                } else if (b == ISO2022_SO) {
                    // Refusing SO while G1 is empty keeps the rule that an invoked register always
                    // holds a set, on which the table choice for a pair depends.
                    if (in->designated[1] == 0) {
                        r->emptySegment = false;
                        ucnv_ISO2022ReportChar(cnv, 0xffff, &b, 1, err);
                        break;
                    }
                    in->invoked = 1;
                    r->emptySegment = true;
                    continue;
                } else if (b == ISO2022_SI) {
                    // G0 is invoked before the empty segment is checked, so after the bytes 0E 0F
                    // are reported as irregular, reading goes on in ASCII.
                    in->invoked = 0;
                    if (r->emptySegment) {
                        r->emptySegment = false;
                        cnv->toUBytes[0] = b;
                        cnv->toULength = 1;
                        *err = U_ILLEGAL_ESCAPE_SEQUENCE;
                        cnv->toUCallbackReason = UCNV_IRREGULAR;
                        break;
                    }
                    continue;
                } else if (b == ISO2022_ESC) {
                    // The escape reader expects the ESC itself at the source pointer, so the byte
                    // is given back.
                    --s;
                    if (!readEscape(cnv, r, &s, sl, err)) {
                        break;
                    }
                    continue;
                }
            }
            r->emptySegment = false;
            if (in->invoked == 0) {
                if (b > 0x7f) {
                    ucnv_ISO2022ReportChar(cnv, 0xffff, &b, 1, err);
                    break;
                }
                *t++ = b;
                if (o != nullptr) {
                    *o++ = index;
                }
                continue;
            }
        }
        // A double-byte character (a single shift ends with it, or with the
        // error in its place).
        uint8_t trail;
        if (!ucnv_ISO2022ReadTrail(cnv, b, &s, sl, &trail, err)) {
            // Stopping without an error means that the lead was kept for the next call. The single
            // shift must then stay in force, or the trail would be looked up in the wrong set.
            if (U_FAILURE(*err)) {
                ucnv_ISO2022EndSingleShift(in);
            }
            break;
        }
        // The set has to be read before the single shift ends, since that changes invoked.
        int8_t cs = in->designated[in->invoked];
        UChar32 c;
        if (cs == 0) {
            c = 0xffff;  // (not reached: a register is invoked only while it holds a set)
        } else if (cs >= CN_CNS_PLANE_1) {
            // The CNS table wants the plane in front of the pair: plane 2 is set 0x22, giving the
            // first byte 0x82.
            char bytes[3] = {(char)(cs + 0x60), (char)b, (char)trail};
            c = ucnv_MBCSSimpleGetNextUChar(r->tables[CN_CNS_TABLE], bytes, 3, false);
        } else {
            char bytes[2] = {(char)b, (char)trail};
            c = ucnv_MBCSSimpleGetNextUChar(r->tables[cs], bytes, 2, false);
        }
        ucnv_ISO2022EndSingleShift(in);
        if (ucnv_isLookupFailure(c)) {
            uint8_t pair[2] = {b, trail};
            ucnv_ISO2022ReportChar(cnv, c, pair, 2, err);
            break;
        }
        ucnv_writeToUCodePoint(cnv, c, &t, tl, &o, index, err);
        if (U_FAILURE(*err)) {
            break;
        }
    }
    ucnv_finishToUnicode(args, s, t, o);
}

// ---- From Unicode ----

namespace {

// The sets tried for a non-ASCII character: the one in G1 first (GB 2312
// when G1 holds none), then the others; one candidate stands for every CNS
// plane, the table telling which plane a character is in.
struct Candidates {
    // A count of 0 means the list is out of date and is built again at the next non-ASCII
    // character.
    int8_t sets[3];
    int32_t count = 0;

    void build(const ISO2022Registers *out, uint32_t version) {
        // Starting with the set already in G1 avoids a new designation when several sets contain
        // the character. With G1 holding plane 1 in version 0, the order is 0x21, then GB 2312.
        int8_t first = out->designated[1] != 0 ? out->designated[1] : CN_GB2312;
        count = 0;
        if (version == 1) {
            if (first == CN_GB2312) {
                set(CN_GB2312, CN_CNS_PLANE_1, CN_ISO_IR_165);
            } else if (first == CN_ISO_IR_165) {
                set(CN_ISO_IR_165, CN_GB2312, CN_CNS_PLANE_1);
            } else {
                set(first, CN_GB2312, CN_ISO_IR_165);
            }
        } else {
            sets[0] = first;
            sets[1] = first == CN_GB2312 ? CN_CNS_PLANE_1 : CN_GB2312;
            count = 2;
        }
    }

    void set(int8_t a, int8_t b, int8_t c) {
        sets[0] = a;
        sets[1] = b;
        sets[2] = c;
        count = 3;
    }
};

// The final byte of the designation of set cs (ESC $ I F).
char designationFinal(int8_t cs) {
    switch (cs) {
    case CN_GB2312: return 'A';
    case CN_ISO_IR_165: return 'E';
    case CN_CNS_PLANE_1: return 'G';
    case CN_CNS_PLANE_2: return 'H';
    // Plane 3 is set 0x23 and gives 'I' + 0; plane 7 is set 0x27 and gives 'I' + 4, which is 'M'.
    default: return (char)('I' + (cs - CN_CNS_PLANE_1 - 2));  // planes 3..7
    }
}

// The intermediate byte of a designation to G1, G2 or G3 (ESC $ I F).
const char kDesignationIntermediate[4] = {0, ')', '*', '+'};

// The outcome of one table lookup: the set that was really found, the register it belongs in and
// the two bytes to write.
struct Written {
    int8_t set;
    int8_t reg;
    int8_t length;  // 2, -2 for a fallback, 0 for none
    uint8_t bytes[2];
};

// Looks c up in the table behind cs. For a CNS candidate the set returned may differ from cs,
// because the one table covers all planes. Length 0 means this candidate cannot write the
// character.
Written lookup(const ISO2022Record *r, int8_t cs, UChar32 c, bool useFallback) {
    Written w = {cs, 1, 0, {0, 0}};
    uint32_t value;
    if (cs >= CN_CNS_PLANE_1) {
        int32_t n = ucnv_MBCSFromUChar32(r->tables[CN_CNS_TABLE], c, &value, useFallback);
        if (n != 3 && n != -3) {
            return w;
        }
        // The top byte of a three-byte result names the plane: 0x82 gives plane 2, hence set 0x22
        // in G2. Planes 3 to 7 share G3, so changing between them needs a new designation, and
        // version 0 turns them down.
        int8_t plane = (int8_t)((value >> 16) - 0x80);
        if (plane < 1 || plane > 7 || (plane > 2 && r->version == 0)) {
            return w;
        }
        w.set = (int8_t)(CN_CNS_PLANE_1 + plane - 1);
        w.reg = plane == 1 ? 1 : plane == 2 ? 2 : 3;
        w.length = n < 0 ? -2 : 2;
    } else {
        int32_t n = ucnv_MBCSFromUChar32(r->tables[cs], c, &value, useFallback);
        if (n != 2 && n != -2) {
            return w;
        }
        w.length = (int8_t)n;
    }
    w.bytes[0] = (uint8_t)(value >> 8);
    w.bytes[1] = (uint8_t)value;
    return w;
}

}  // namespace

void ucnv_ISO2022CNFromUnicode(UConverterFromUnicodeArgs *args, UErrorCode *err) {
    UConverter *cnv = args->converter;
    ISO2022Record *r = ucnv_ISO2022Record(cnv);
    ISO2022Registers *out = &r->output;
    const UChar *s0 = args->source;
    const UChar *s = s0;
    const UChar *sl = args->sourceLimit;
    uint8_t *t = reinterpret_cast<uint8_t *>(args->target);
    const uint8_t *tl = reinterpret_cast<const uint8_t *>(args->targetLimit);
    int32_t *o = args->offsets;
    // The list lives for one call only, while the registers it is built from persist in the
    // record.
    Candidates candidates;
    int32_t lastIndex = -1;
    UChar32 c;
    int32_t index;
    while (ucnv_ISO2022NextCharacter(cnv, &s, sl, s0, t, tl, &c, &index, err)) {
        lastIndex = index;
        // Eight bytes hold the longest case: four for a designation, two for a single shift and
        // two for the character. With SO in place of the single shift it is seven.
        uint8_t buffer[8];
        int32_t n = 0;
        if (c < 0x80) {
            if (out->invoked != 0) {
                buffer[n++] = ISO2022_SI;
                out->invoked = 0;
                candidates.count = 0;
            }
            buffer[n++] = (uint8_t)c;
            if (c == ISO2022_CR || c == ISO2022_LF) {
                memset(out, 0, sizeof(*out));  // every line starts afresh
                candidates.count = 0;
            }
        } else {
            if (candidates.count == 0) {
                candidates.build(out, r->version);
            }
            bool useFallback = cnv->useFallback;
            Written best = {0, 0, 0, {0, 0}};
            // The first round-trip mapping wins at once. A fallback is remembered but the search
            // goes on, so a later set with a round trip still replaces it; among fallbacks the
            // earliest is kept.
            for (int32_t i = 0; i < candidates.count; ++i) {
                Written w = lookup(r, candidates.sets[i], c, useFallback);
                if (w.length > 0) {
                    best = w;
                    break;
                }
                if (w.length < 0) {
                    if (best.length == 0) {
                        best = w;
                    }
                    useFallback = false;
                }
            }
            if (best.length == 0) {
                cnv->fromUChar32 = c;
                *err = U_INVALID_CHAR_FOUND;
                break;
            }
            // The designation is written only when the register holds something else. At the start
            // of a line a GB 2312 character becomes ESC $ ) A, SO and its two bytes; the next one
            // needs just its two bytes.
            if (out->designated[best.reg] != best.set) {
                buffer[n++] = ISO2022_ESC;
                buffer[n++] = '$';
                buffer[n++] = (uint8_t)(kDesignationIntermediate[best.reg]);
                buffer[n++] = (uint8_t)(designationFinal(best.set));
                out->designated[best.reg] = best.set;
                // Only G1 decides the order of the candidates, so new sets in G2 or G3 leave the
                // list valid.
                if (best.reg == 1) {
                    candidates.count = 0;
                }
            }
            // SO holds until SI or the end of the line, so it is written once. A single shift
            // covers one character, so it is repeated for each and leaves out->invoked alone.
            if (best.reg == 1) {
                if (out->invoked != 1) {
                    buffer[n++] = ISO2022_SO;
                    out->invoked = 1;
                }
            } else {
                buffer[n++] = ISO2022_ESC;
                buffer[n++] = best.reg == 2 ? 'N' : 'O';
            }
            buffer[n++] = best.bytes[0];
            buffer[n++] = best.bytes[1];
        }
        if (!ucnv_writeFromUBytes(cnv, buffer, n, &t, tl, &o, index, err)) {
            break;
        }
    }
    // At the end of the text the output is returned to ASCII, but only once all input is consumed
    // and no character is pending. The SI takes the offset of the last character, or -1 if this
    // call had none.
    if (U_SUCCESS(*err) && args->flush && s >= sl && cnv->fromUChar32 == 0 && out->invoked != 0) {
        uint8_t si = ISO2022_SI;
        ucnv_writeFromUBytes(cnv, &si, 1, &t, tl, &o, lastIndex, err);
        out->invoked = 0;  // the designations stay
    }
    ucnv_finishFromUnicode(args, s, reinterpret_cast<char *>(t), o);
}

void ucnv_ISO2022CNWriteSub(UConverterFromUnicodeArgs *args, int32_t offsetIndex, UErrorCode *err) {
    UConverter *cnv = args->converter;
    ISO2022Registers *out = &ucnv_ISO2022Record(cnv)->output;
    char buffer[2];
    int32_t n = 0;
    // The substitution is a single byte, so it needs G0. Recording the shift in the output
    // registers makes the next G1 character write SO again.
    if (out->invoked != 0) {
        buffer[n++] = ISO2022_SI;
        out->invoked = 0;
    }
    buffer[n++] = (char)(cnv->subChars[0]);
    ucnv_cbFromUWriteBytes(args, buffer, n, offsetIndex, err);
}
