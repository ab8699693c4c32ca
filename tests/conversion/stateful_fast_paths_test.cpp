// The loops that carry the bulk of ISO-2022-JP, ISO-2022-KR and HZ text
// (runs of pairs and of single bytes with the shifts and designations
// between them, read and written without a look at the general state)
// against naive models written here from the encodings' definitions, on long
// random streams of mixed text with planted errors: the output, every
// offset, the status and the bytes or units an error reports must be the
// models', in one call and in random pieces into random small targets (so
// that runs end at the last unit and straddle the ends of both buffers),
// with offsets asked for and not. The characters of the pairs come from the
// table converters the encodings are built on, each converting one
// character on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/conversion/stateful_test_support.h"
#include "zyl/converter.h"
#include "zyl/utf16.h"

namespace {

using namespace zyltest;

// What a conversion gave up to its first error (the callback stops).
template <typename Out>
struct Outcome {
    Out out;
    std::vector<int32_t> offsets;
    UErrorCode status = U_ZERO_ERROR;
    std::string invalid;  // hex of the bytes or units the error reported
};

template <typename Out>
void emit(Outcome<Out> *r, typename Out::value_type unit, int32_t offset) {
    r->out += unit;
    r->offsets.push_back(offset);
}

std::string hexUnits(const UChar *u, int32_t length) {
    return hexU(UString(reinterpret_cast<const char16_t *>(u), size_t(length)));
}

// The whole input through cnv with the stop callback, in one call (rng null)
// or in random pieces into random small targets; offsets made absolute.
template <typename Out, typename OutUnit, typename InUnit, typename In>
Outcome<Out> run(UConverter *cnv, const In &in, std::mt19937 *rng, bool withOffsets,
                 void (*convert)(UConverter *, OutUnit **, const OutUnit *, const InUnit **,
                                 const InUnit *, int32_t *, UBool, UErrorCode *)) {
    Outcome<Out> r;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(cnv);
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    const InUnit *base = reinterpret_cast<const InUnit *>(in.data());
    const InUnit *s = base;
    const InUnit *end = base + in.size();
    std::vector<OutUnit> target(in.size() * 4 + 16);
    std::vector<int32_t> offsets(target.size());
    for (bool flushed = false; !flushed;) {
        const InUnit *limit =
            rng != nullptr ? s + std::min<size_t>(1 + (*rng)() % 61, end - s) : end;
        flushed = limit == end;
        for (;;) {
            size_t capacity = rng != nullptr ? 1 + (*rng)() % 47 : target.size();
            OutUnit *t = target.data();
            const InUnit *callStart = s;
            status = U_ZERO_ERROR;
            convert(cnv, &t, t + capacity, &s, limit, withOffsets ? offsets.data() : nullptr,
                    flushed, &status);
            for (size_t i = 0; i < size_t(t - target.data()); ++i) {
                int32_t o = withOffsets ? offsets[i] : -1;
                emit(&r, typename Out::value_type(target[i]),
                     o < 0 ? -1 : o + int32_t(callStart - base));
            }
            if (status == U_BUFFER_OVERFLOW_ERROR) continue;
            break;
        }
        if (U_FAILURE(status)) {
            r.status = status;
            if (sizeof(InUnit) == 1) {
                char bytes[32];
                int8_t length = sizeof(bytes);
                UErrorCode e = U_ZERO_ERROR;
                ucnv_getInvalidChars(cnv, bytes, &length, &e);
                r.invalid = hex(Bytes(bytes, size_t(length)));
            } else {
                UChar units[32];
                int8_t length = 32;
                UErrorCode e = U_ZERO_ERROR;
                ucnv_getInvalidUChars(cnv, units, &length, &e);
                r.invalid = hexUnits(units, length);
            }
            break;
        }
    }
    return r;
}

// The converter against the model on in: one call with and without offsets,
// and random pieces (offsets of characters begun in an earlier call may be
// -1; without offsets only the output is compared).
template <typename Out, typename OutUnit, typename InUnit, typename In>
void expectAsModel(const char *name, const In &in, const Outcome<Out> &model, uint32_t seed,
                   void (*convert)(UConverter *, OutUnit **, const OutUnit *, const InUnit **,
                                   const InUnit *, int32_t *, UBool, UErrorCode *)) {
    Converter cnv(name);
    std::mt19937 rng(seed);
    for (int round = 0; round < 4; ++round) {
        bool withOffsets = round % 2 == 0;
        Outcome<Out> r = run<Out>(cnv, in, round < 2 ? nullptr : &rng, withOffsets, convert);
        std::string what =
            std::string(name) + " seed " + std::to_string(seed) + " round " + std::to_string(round);
        ASSERT_EQ(u_errorName(model.status), std::string(u_errorName(r.status))) << what;
        ASSERT_TRUE(model.out == r.out)
            << what << ": outputs differ at unit "
            << std::mismatch(model.out.begin(), model.out.end(), r.out.begin(), r.out.end()).first -
                   model.out.begin();
        EXPECT_EQ(model.invalid, r.invalid) << what;
        if (!withOffsets) continue;
        ASSERT_EQ(model.offsets.size(), r.offsets.size()) << what;
        for (size_t i = 0; i < r.offsets.size(); ++i) {
            if (round < 2 || r.offsets[i] != -1) {
                ASSERT_EQ(model.offsets[i], r.offsets[i]) << what << ", unit " << i;
            }
        }
    }
}

// ---- The characters of pairs and single bytes, from the table converters ----

// A character of a table converter, converted on its own: the UTF-16 units,
// or the error (U_INVALID_CHAR_FOUND, U_ILLEGAL_CHAR_FOUND).
struct Lookup {
    UString units;
    UErrorCode error = U_ZERO_ERROR;
};

Lookup tableToUnicode(const char *table, const Bytes &bytes) {
    static std::map<std::pair<std::string, Bytes>, Lookup> cache;
    auto found = cache.find({table, bytes});
    if (found != cache.end()) return found->second;
    Converter cnv(table);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    UChar out[4];
    UChar *t = out;
    const char *s = bytes.data();
    ucnv_toUnicode(cnv, &t, out + 4, &s, s + bytes.size(), nullptr, true, &status);
    Lookup l;
    l.error = U_FAILURE(status) ? status : U_ZERO_ERROR;
    if (U_SUCCESS(status)) l.units.assign(reinterpret_cast<char16_t *>(out), size_t(t - out));
    return cache[{table, bytes}] = l;
}

// The bytes of one character in a table converter; empty when it has none.
Bytes tableFromUnicode(const char *table, UChar32 c) {
    Converter cnv(table);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    UChar units[2];
    int32_t n = 0;
    U16_APPEND_UNSAFE(units, n, c);
    char out[8];
    char *t = out;
    const UChar *s = units;
    ucnv_fromUnicode(cnv, &t, out + 8, &s, units + n, nullptr, true, &status);
    return U_SUCCESS(status) ? Bytes(out, size_t(t - out)) : Bytes();
}

bool is94(uint8_t b) {
    return 0x21 <= b && b <= 0x7e;
}

// Appends the character of a pair (or the error that reports both bytes).
bool emitPair(Outcome<UString> *r, const Lookup &l, uint8_t b, uint8_t t, int32_t offset) {
    if (l.error != U_ZERO_ERROR) {
        r->status = l.error;
        r->invalid = hex(Bytes{char(b), char(t)});
        return false;
    }
    for (char16_t u : l.units) emit(r, u, offset);
    return true;
}

bool fail(Outcome<UString> *r, UErrorCode code, const Bytes &invalid) {
    r->status = code;
    r->invalid = hex(invalid);
    return false;
}

// Reads the pair at in[*i] of a 94x94 set whose first bytes end at
// maxLead: a first byte out of range, or a second one (which is then read
// again), leaves the first illegal alone; one at the end is truncated; else
// the table's character of tableBytes(first, second). False at an error.
template <typename TableBytes>
bool readPair(Outcome<UString> *r, const Bytes &in, size_t *i, uint8_t maxLead, const char *table,
              TableBytes tableBytes) {
    uint8_t b = uint8_t(in[*i]);
    size_t n = in.size();
    if (b < 0x21 || b > maxLead || (*i + 1 < n && !is94(uint8_t(in[*i + 1])))) {
        return fail(r, U_ILLEGAL_CHAR_FOUND, Bytes(1, char(b)));
    }
    if (*i + 1 == n) {
        return fail(r, U_TRUNCATED_CHAR_FOUND, Bytes(1, char(b)));
    }
    uint8_t t = uint8_t(in[*i + 1]);
    if (!emitPair(r, tableToUnicode(table, tableBytes(b, t)), b, t, int32_t(*i))) {
        return false;
    }
    *i += 2;
    return true;
}

Bytes rightHalf(uint8_t b1, uint8_t b2) {
    return Bytes{char(b1 | 0x80), char(b2 | 0x80)};
}

// ---- The models ----

// ISO-2022-KR version 0 (RFC 1557): ESC $ ) C anywhere, SO and SI, ASCII
// through the single bytes of "orv-949" and KS C 5601 pairs as its bytes
// plus 80.
Outcome<UString> decodeKoreanModel(const Bytes &in) {
    Outcome<UString> r;
    bool doubleByte = false, empty = false;
    size_t i = 0, n = in.size();
    while (i < n) {
        uint8_t b = uint8_t(in[i]);
        int32_t at = int32_t(i);
        if (b == 0x0f) {
            doubleByte = false;
            if (empty) {
                fail(&r, U_ILLEGAL_ESCAPE_SEQUENCE, "\x0f");
                return r;
            }
            ++i;
        } else if (b == 0x0e) {
            doubleByte = empty = true;
            ++i;
        } else if (b == 0x1b) {
            empty = false;
            // The streams here hold the header and ESC ( B, maybe cut off.
            Bytes header = "\x1b$)C", other = "\x1b(B";
            Bytes rest = in.substr(i, 4);
            if (rest == header) {
                i += 4;
            } else if (rest.compare(0, 3, other) == 0) {
                fail(&r, U_UNSUPPORTED_ESCAPE_SEQUENCE, other);
                return r;
            } else {
                fail(&r, U_TRUNCATED_CHAR_FOUND, rest);  // cut off by the end
                return r;
            }
        } else if (!doubleByte) {
            empty = false;
            if (b >= 0x80) {
                fail(&r, U_ILLEGAL_CHAR_FOUND, Bytes(1, char(b)));  // a lead byte alone
                return r;
            }
            Lookup l = tableToUnicode("orv-949", Bytes(1, char(b)));
            if (l.error != U_ZERO_ERROR) {
                fail(&r, l.error, Bytes(1, char(b)));
                return r;
            }
            emit(&r, l.units[0], at);
            ++i;
        } else {
            empty = false;
            if (!readPair(&r, in, &i, 0x7e, "orv-949", rightHalf)) return r;
        }
    }
    return r;
}

// HZ (RFC 1843): ~{ ~} ~~ and ~ before a line feed; GB 2312 pairs as GBK
// bytes plus 80, first bytes 21..7D.
Outcome<UString> decodeHZModel(const Bytes &in) {
    Outcome<UString> r;
    bool doubleByte = false, empty = false;
    size_t i = 0, n = in.size();
    while (i < n) {
        uint8_t b = uint8_t(in[i]);
        int32_t at = int32_t(i);
        if (b == '~') {
            if (i + 1 == n) {
                fail(&r, U_TRUNCATED_CHAR_FOUND, "~");
                return r;
            }
            uint8_t next = uint8_t(in[i + 1]);
            if (next == '\n') {
                i += 2;
                continue;
            }
            if (next == '{' || next == '}') {
                doubleByte = next == '{';
                if (empty) {
                    fail(&r, U_ILLEGAL_ESCAPE_SEQUENCE, in.substr(i, 2));  // two in a row
                    return r;
                }
                empty = true;
                i += 2;
                continue;
            }
            empty = false;
            if (next != '~') {
                fail(&r, U_ILLEGAL_CHAR_FOUND, "~");
                return r;
            }
            emit(&r, u'~', at);
            i += 2;
            continue;
        }
        empty = false;
        if (!doubleByte) {
            if (b >= 0x80) {
                fail(&r, U_ILLEGAL_CHAR_FOUND, Bytes(1, char(b)));
                return r;
            }
            emit(&r, char16_t(b), at);
            ++i;
            continue;
        }
        if (!readPair(&r, in, &i, 0x7d, "GBK", rightHalf)) return r;
    }
    return r;
}

// ISO-2022-JP (RFC 1468) with the designations the streams here use: ESC ( B
// (ASCII), ESC ( J (JIS-Roman), ESC $ B and ESC $ @ (JIS X 0208, read through
// the Shift-JIS table); a line end returns G0 to ASCII unless it holds
// JIS-Roman. Version 0 reports two designations in a row.
Outcome<UString> decodeJapaneseModel(const Bytes &in, int version) {
    Outcome<UString> r;
    int g0 = 0;  // 0 ASCII, 3 JIS-Roman, 4 JIS X 0208
    bool empty = false;
    size_t i = 0, n = in.size();
    while (i < n) {
        uint8_t b = uint8_t(in[i]);
        int32_t at = int32_t(i);
        if (b == 0x1b) {
            Bytes seq = in.substr(i, 3);
            if (seq.size() < 3) {
                fail(&r, U_TRUNCATED_CHAR_FOUND, seq);
                return r;
            }
            if (seq == "\x1b(B" || seq == "\x1b(J" || seq == "\x1b$B" || seq == "\x1b$@") {
                g0 = seq[1] == '$' ? 4 : seq[2] == 'J' ? 3 : 0;
                if (version == 0 && empty) {
                    fail(&r, U_ILLEGAL_ESCAPE_SEQUENCE, seq);
                    return r;
                }
                empty = true;
                i += 3;
                continue;
            }
            fail(&r, U_ILLEGAL_ESCAPE_SEQUENCE, seq.substr(0, 2));  // ESC ( Z
            return r;
        }
        empty = false;
        if (b == 0x0e || b == 0x0f || (b >= 0x80 && g0 != 4)) {
            fail(&r, U_ILLEGAL_CHAR_FOUND, Bytes(1, char(b)));
            return r;
        }
        if (b == '\r' || b == '\n') {
            if (g0 == 4) g0 = 0;
        }
        if (g0 != 4) {
            char16_t u = g0 == 3 && b == 0x5c ? u'\u00a5' : g0 == 3 && b == 0x7e ? u'\u203e' : b;
            emit(&r, u, at);
            ++i;
            continue;
        }
        // JIS X 0208 rows as Shift-JIS (JIS X 0208 annex 1).
        auto shiftJis = [](uint8_t j1, uint8_t j2) {
            uint8_t s1 = uint8_t((j1 + 1) / 2 + (j1 <= 0x5e ? 0x70 : 0xb0));
            uint8_t s2 = uint8_t(j1 & 1 ? j2 + (j2 <= 0x5f ? 0x1f : 0x20) : j2 + 0x7e);
            return Bytes{char(s1), char(s2)};
        };
        if (!readPair(&r, in, &i, 0x7e, "Shift-JIS", shiftJis)) return r;
    }
    return r;
}

// HZ from Unicode: "~~" for a tilde, ASCII after "~}", GB 2312 (GBK
// A1A1..FDFE, both bytes A1..FE) after "~{"; the first character of the
// stream always writes its shift.
Outcome<Bytes> encodeHZModel(const UString &in) {
    Outcome<Bytes> r;
    bool shiftWritten = false, doubleByte = false;
    for (size_t i = 0; i < in.size();) {
        int32_t at = int32_t(i);
        UChar32 c = in[i];
        size_t units = 1;
        if (U16_IS_LEAD(c) && i + 1 < in.size() && U16_IS_TRAIL(in[i + 1])) {
            c = U16_GET_SUPPLEMENTARY(c, in[i + 1]);
            units = 2;
        } else if (U16_IS_SURROGATE(c)) {
            r.status = U_ILLEGAL_CHAR_FOUND;
            r.invalid = hexU(in.substr(i, 1));
            return r;
        }
        Bytes bytes;
        bool wide = false;
        if (c == '~') {
            bytes = "~~";
        } else {
            if (c < 0x80) {
                bytes = Bytes(1, char(c));
            } else {
                Bytes gbk = tableFromUnicode("GBK", c);
                uint8_t b1 = gbk.size() == 2 ? uint8_t(gbk[0]) : 0,
                        b2 = gbk.size() == 2 ? uint8_t(gbk[1]) : 0;
                if (b1 < 0xa1 || b1 > 0xfd || b2 < 0xa1 || b2 > 0xfe) {
                    r.status = U_INVALID_CHAR_FOUND;
                    r.invalid = hexU(in.substr(i, units));
                    return r;
                }
                bytes = Bytes{char(b1 - 0x80), char(b2 - 0x80)};
                wide = true;
            }
            if (wide != doubleByte || !shiftWritten) bytes = (wide ? "~{" : "~}") + bytes;
            shiftWritten = true;
            doubleByte = wide;
        }
        for (char b : bytes) emit(&r, b, at);
        i += units;
    }
    return r;
}

// ---- Random streams ----

struct Random {
    std::mt19937 rng;
    explicit Random(uint32_t seed) : rng(seed) {}
    uint32_t below(uint32_t n) { return rng() % n; }
    bool chance(uint32_t perMille) { return below(1000) < perMille; }
    char between(int lo, int hi) { return char(lo + int(below(uint32_t(hi - lo + 1)))); }
    // ASCII text: letters, digits, space, punctuation, line ends, tab.
    char ascii() {
        static const char kChars[] =
            "abcdefghijklmnopqrstuvwxyz ABCXYZ 0123456789 .,;:!?()-\n\n\t\\";
        return kChars[below(sizeof(kChars) - 1)];
    }
};

// ISO-2022-KR: the header, then words of Hangul (rows 30..48), hanja
// (4A..7D) and symbols (21) between SO and SI with ASCII between them, and
// now and then something the fast loop leaves to the general one.
Bytes randomKorean(Random &r, size_t length, uint32_t errorsPerMille) {
    Bytes b = "\x1b$)C";
    while (b.size() < length) {
        b += '\x0e';
        for (uint32_t k = 1 + r.below(9); k > 0; --k) {
            uint32_t kind = r.below(10);
            b += kind < 7 ? r.between(0x30, 0x48) : kind < 9 ? r.between(0x4a, 0x7d) : '\x21';
            b += r.between(0x21, 0x7e);
        }
        if (r.chance(errorsPerMille)) {
            switch (r.below(8)) {
            case 0: b += "\x0e\x0f"; break;  // an empty segment
            case 1:
                b += r.between(0x22, 0x2f);
                b += r.between(0x21, 0x7e);
                break;                           // maybe unassigned
            case 2: b += "\x30\x7f"; break;      // a trail out of range
            case 3: b += "\x1b$)C"; break;       // the header again: fine
            case 4: b += "\x1b(B"; break;        // unsupported
            case 5: b += "\x0f\xb0\xa1"; break;  // 8-bit bytes after SI
            case 6: b += "\x0e\x0e"; break;      // SO twice: fine
            default:
                b += '\x0f';
                b += '\x0f';
                break;  // SI twice: fine
            }
        }
        b += '\x0f';
        for (uint32_t k = r.below(4); k > 0; --k) b += r.ascii();
    }
    if (r.chance(300)) b.resize(b.size() - 1 - r.below(3));  // cut in the middle of anything
    return b;
}

// HZ: lines of GB 2312 (the full rows of symbols 21 and 23, hanzi in
// 30..56) and ASCII with tildes.
Bytes randomHZ(Random &r, size_t length, uint32_t errorsPerMille) {
    Bytes b;
    while (b.size() < length) {
        b += "~{";
        for (uint32_t k = 1 + r.below(12); k > 0; --k) {
            b += r.below(6) == 0 ? (r.below(2) == 0 ? '\x21' : '\x23') : r.between(0x30, 0x56);
            b += r.between(0x21, 0x7e);
        }
        if (r.chance(errorsPerMille)) {
            switch (r.below(7)) {
            case 0: b += "~}~{"; break;          // two shifts in a row
            case 1: b += "~x"; break;            // an unknown tilde sequence
            case 2: b += "\x7e\x7e\x21"; break;  // a tilde, then a lead
            case 3: b += "\x7e\x7d\x81"; break;  // ~} and an 8-bit byte
            case 4: b += "\x2a\x7f"; break;      // a trail out of range
            case 5: b += "~\n"; break;           // a line continuation: fine
            default: b += "~{"; break;           // ~{ again
            }
        }
        b += "~}";
        for (uint32_t k = 1 + r.below(6); k > 0; --k) {
            b += r.below(20) == 0 ? Bytes("~~") : Bytes(1, r.ascii());
        }
    }
    if (r.chance(300)) b.resize(b.size() - 1 - r.below(3));
    return b;
}

// ISO-2022-JP: kana (row 24) and kanji (30..4E) after ESC $ B or ESC $ @,
// ASCII after ESC ( B and JIS-Roman after ESC ( J, lines ending in either.
Bytes randomJapanese(Random &r, size_t length, uint32_t errorsPerMille) {
    Bytes b;
    while (b.size() < length) {
        b += r.below(8) == 0 ? "\x1b$@" : "\x1b$B";
        for (uint32_t k = 1 + r.below(12); k > 0; --k) {
            if (r.below(3) == 0) {
                b += '\x24';
                b += r.between(0x21, 0x73);
            } else {
                b += r.between(0x30, 0x4e);
                b += r.between(0x21, 0x7e);
            }
        }
        if (r.chance(errorsPerMille)) {
            switch (r.below(7)) {
            case 0: b += "\x1b(B\x1b$B"; break;  // two designations in a row
            case 1: b += "\x1b(Z"; break;        // no escape sequence
            case 2: b += "\x2f\x21"; break;      // unassigned
            case 3: b += "\x30\x0a"; break;      // a pair cut by a line end
            case 4: b += "\x0e"; break;          // SO
            case 5: b += "\x1b(B\xa4"; break;    // an 8-bit byte
            default: b += "\n"; break;           // a line end in JIS X 0208: fine
            }
        }
        b += r.below(5) == 0 ? "\x1b(J" : "\x1b(B";
        for (uint32_t k = 1 + r.below(5); k > 0; --k) b += r.ascii();
    }
    if (r.chance(300)) b.resize(b.size() - 1 - r.below(3));
    return b;
}

// Text for HZ: GB 2312 characters (read from GBK), ASCII, tildes, and now
// and then a character HZ cannot write.
UString randomChinese(Random &r, size_t length, uint32_t errorsPerMille) {
    static const std::vector<char16_t> gb2312 = [] {
        std::vector<char16_t> v;
        for (int row = 0xa1; row <= 0xf7; ++row) {
            for (int column = 0xa1; column <= 0xfe; ++column) {
                Lookup l = tableToUnicode("GBK", Bytes{char(row), char(column)});
                if (l.error == U_ZERO_ERROR && l.units.size() == 1 && l.units[0] >= 0x80 &&
                    tableFromUnicode("GBK", l.units[0]) == Bytes{char(row), char(column)}) {
                    v.push_back(l.units[0]);
                }
            }
        }
        return v;
    }();
    UString s;
    while (s.size() < length) {
        for (uint32_t k = 1 + r.below(15); k > 0; --k)
            s += gb2312[r.below(uint32_t(gb2312.size()))];
        for (uint32_t k = r.below(5); k > 0; --k)
            s += r.below(15) == 0 ? u'~' : char16_t(r.ascii());
        if (r.chance(errorsPerMille)) {
            // A GBK character outside GB 2312, Hangul, a supplementary
            // character, a lone trail surrogate; and some that HZ writes.
            static const char16_t *const kBad[] = {u"\u4E02", u"\uAC00", u"\U00020000",
                                                   u"\xDC00", u"\u00E9", u"\uFF01\u3002"};
            s += kBad[r.below(6)];
        }
    }
    return s;
}

const uint32_t kSeeds = 40;

TEST(StatefulFastPaths, KoreanDecodesAsTheModel) {
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        Random r(seed);
        Bytes in = randomKorean(r, 600 + r.below(3000), seed % 4 == 0 ? 0 : 8);
        expectAsModel<UString, UChar, char>("ISO_2022,locale=ko,version=0", in,
                                            decodeKoreanModel(in), seed, ucnv_toUnicode);
    }
}

TEST(StatefulFastPaths, HZDecodesAsTheModel) {
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        Random r(seed);
        Bytes in = randomHZ(r, 600 + r.below(3000), seed % 4 == 0 ? 0 : 10);
        expectAsModel<UString, UChar, char>("HZ", in, decodeHZModel(in), seed, ucnv_toUnicode);
    }
}

TEST(StatefulFastPaths, JapaneseDecodesAsTheModel) {
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        Random r(seed);
        Bytes in = randomJapanese(r, 600 + r.below(3000), seed % 4 == 0 ? 0 : 8);
        for (int version : {0, 2}) {
            const char *name =
                version == 0 ? "ISO_2022,locale=ja,version=0" : "ISO_2022,locale=ja,version=2";
            expectAsModel<UString, UChar, char>(name, in, decodeJapaneseModel(in, version), seed,
                                                ucnv_toUnicode);
        }
    }
}

TEST(StatefulFastPaths, HZEncodesAsTheModel) {
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        Random r(seed);
        UString in = randomChinese(r, 300 + r.below(2000), seed % 4 == 0 ? 0 : 8);
        expectAsModel<Bytes, char, UChar>("HZ", in, encodeHZModel(in), seed, ucnv_fromUnicode);
    }
}

}  // namespace
