// zyl conversion: the table-driven converter. A loaded .cnv table holds a
// byte-driven state machine for the direction to Unicode and a three-stage
// trie for the direction from Unicode; what they lack is looked up in the
// table's extension data. This file loads and checks tables (including
// extension-only tables over a base table and small tables whose from-Unicode
// data is rebuilt here), opens instances (swaplfnl, GB 18030 mode) and
// provides the lookups, sets and slots other than the conversion loops
// (converter_mbcs_convert.cpp).
#include <stddef.h>
#include <string.h>

#include "conversion/converter_ext.h"
#include "conversion/converter_mbcs_internal.h"
#include "foundation/memory.h"
#include "foundation/mutex.h"
#include "zyl/utf16.h"

namespace {

// Header fields (uint32 index into the header).
enum {
    // These are positions in 32-bit words, so a field's byte offset is its value times 4:
    // HDR_FLAGS is word 6 at byte 24, HDR_OPTIONS is word 8 at byte 32. The order mirrors the
    // stored header, so inserting or moving a name changes which word is read.
    HDR_VERSION,
    HDR_COUNT_STATES,
    HDR_COUNT_TOU_FALLBACKS,
    HDR_OFFSET_TOU_CODE_UNITS,
    HDR_OFFSET_FROMU_TABLE,
    HDR_OFFSET_FROMU_BYTES,
    HDR_FLAGS,
    HDR_FROMU_BYTES_LENGTH,
    HDR_OPTIONS,
    HDR_FULL_STAGE2_LENGTH
};

// Set in the options word when the table stores no from-Unicode results; they are then rebuilt
// from the state table by rebuildSmallTable.
const uint32_t kOptionNoFromU = 0x40;
// The option bits readHeader understands: the low six give the header length in words, the seventh
// is kOptionNoFromU.
const uint32_t kOptionsKnown = 0x7f;
const int32_t kMaxSequenceLength = 6;  // bytes of one character, within toUBytes

// Copies through memcpy, so the read needs no particular alignment of p. The value is taken in the
// machine's own byte order.
inline uint32_t readU32(const uint8_t *p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

// The longest chain of transitions from state s (memoized; -1 on a cycle or
// a chain longer than a character may be).
int32_t transitionDepth(const int32_t (*table)[256], int32_t countStates, int32_t s,
                        int8_t *depth) {
    // depth holds -1 for a state not visited yet, -2 for one still on the recursion path, and
    // otherwise the finished answer. Meeting -2 again means that some byte sequence could go on
    // for ever.
    if (depth[s] >= 0) {
        return depth[s];
    }
    if (depth[s] == -2) {
        return -1;  // cycle
    }
    depth[s] = -2;
    int32_t best = 0;
    for (int32_t b = 0; b < 256; ++b) {
        int32_t e = table[s][b];
        if (MBCS_ENTRY_IS_TRANSITION(e)) {
            int32_t d = transitionDepth(table, countStates, MBCS_ENTRY_STATE(e), depth);
            // The depth counts transitions, and a final byte follows the last of them. Five
            // transitions plus the final byte make the six bytes allowed, so a depth of 6 is
            // refused. On failure the marks stay unfinished, which does no harm because
            // checkStateTable stops at the first failure.
            if (d < 0 || d + 1 >= kMaxSequenceLength) {
                return -1;
            }
            if (d + 1 > best) {
                best = d + 1;
            }
        }
    }
    depth[s] = (int8_t)best;
    return best;
}

// Every next state exists and no byte sequence is longer than toUBytes holds.
UBool checkStateTable(const int32_t (*table)[256], int32_t countStates) {
    // This pass has to come first: transitionDepth follows next states as array indexes, so each
    // of them must be below countStates before the recursion starts.
    for (int32_t s = 0; s < countStates; ++s) {
        for (int32_t b = 0; b < 256; ++b) {
            if (MBCS_ENTRY_STATE(table[s][b]) >= countStates) {
                return false;
            }
        }
    }
    // One slot for each possible state. setUpTables refuses more than 128 states before it calls
    // this check.
    int8_t depth[128];
    memset(depth, -1, sizeof(depth));
    for (int32_t s = 0; s < countStates; ++s) {
        if (transitionDepth(table, countStates, s, depth) < 0) {
            return false;
        }
    }
    return true;
}

// Bytes per stored result, which can be fewer than the bytes written. The three-byte EUC form
// falls into the default of 2 and the four-byte EUC form takes 3, because storedForm folds the 8E
// or 8F lead into the remaining bytes.
inline int32_t resultUnitSize(uint8_t outputType) {
    switch (outputType) {
    case MBCS_OUTPUT_3:
    case MBCS_OUTPUT_4_EUC: return 3;
    case MBCS_OUTPUT_4: return 4;
    default: return 2;
    }
}

// Every stage 1 and stage 2 entry points inside the table and the results.
UBool checkFromUTrie(const UConverterMBCSTable *m) {
    // Stage 1 has one entry per 1024 code points: 0x110000 >> 10 is 0x440 for all of Unicode,
    // 0x10000 >> 10 is 0x40 for the BMP alone. Lookups must apply the same unicodeMask test before
    // they index stage 1 with a supplementary code point.
    int32_t stage1Length = (m->unicodeMask & UCNV_HAS_SUPPLEMENTARY) ? 0x440 : 0x40;
    const uint16_t *table = m->fromUnicodeTable;
    uint32_t tableLength = m->fromUTableLength;
    if (tableLength < (uint32_t)stage1Length) {
        return false;
    }
    // In the single-byte form both stages are 16-bit. A stage 1 entry is an index from the start
    // of the table, and a stage 2 entry is directly the index of a block of 16 results.
    if (m->outputType == MBCS_OUTPUT_1) {
        uint32_t results = m->fromUBytesLength / 2;
        for (int32_t st1 = 0; st1 < stage1Length; ++st1) {
            uint32_t st2 = table[st1];
            if (st2 < (uint32_t)stage1Length || st2 + 64 > tableLength) {
                return false;  // stage 2 lies behind stage 1
            }
            for (int32_t i = 0; i < 64; ++i) {
                if ((uint32_t)(table[st2 + i]) + 16 > results) {
                    return false;
                }
            }
        }
    } else {
        uint32_t results = m->fromUBytesLength / resultUnitSize(m->outputType);
        // In the multi-byte forms stage 2 has 32-bit entries, and stage 1 values count in those
        // units from the start of the table. Stage 1 itself therefore fills the first stage1Length
        // / 2 units, 0x20 or 0x220, and no valid entry can point below that.
        const uint32_t *stage2 = reinterpret_cast<const uint32_t *>(table);
        for (int32_t st1 = 0; st1 < stage1Length; ++st1) {
            uint32_t st2 = table[st1];
            if (st2 < (uint32_t)(stage1Length / 2) || (st2 + 64) * 2 > tableLength) {
                return false;
            }
            for (int32_t i = 0; i < 64; ++i) {
                // The low half of an entry is a block number, so 0x14 names results 0x140 to
                // 0x14f. The high half holds 16 roundtrip flags, one per code point, and takes no
                // part in the bounds check.
                if ((stage2[st2 + i] & 0xffff) * 16 + 16 > results) {
                    return false;
                }
            }
        }
    }
    return true;
}

// ---- Rebuilding small tables ----

struct Rebuild {
    // State shared by the recursion of enumerateState and by storeMapping. The stage2 pointer is a
    // writable view of the same memory as m->fromUnicodeTable, so flags set here are seen at once
    // by later lookups. ok turns false at the first mapping that falls outside the results, and
    // the loops stop on it.
    UConverterMBCSTable *m;
    uint32_t *stage2;  // writable, from the start of the table
    uint8_t *results;
    uint32_t resultCount;
    int32_t stage1Length;
    UBool ok;
};

// Packs EUC sequences with a 8E or 8F lead into one byte less, using cleared top bits to tell the
// two leads apart. In the three-byte form 8E A1 B2 becomes 21B2 and 8F A1 B2 becomes A132; in the
// four-byte form 8E A2 A1 B2 becomes 22A1B2 and 8F A2 A1 B2 becomes A221B2. Other sequences are
// stored as they are.
uint32_t storedForm(uint8_t outputType, uint32_t bytes, int32_t length) {
    if (outputType == MBCS_OUTPUT_3_EUC && length == 3) {
        uint32_t lead = bytes >> 16, b1 = (bytes >> 8) & 0xff, b2 = bytes & 0xff;
        if (lead == 0x8e) {
            return ((b1 & 0x7f) << 8) | b2;
        } else if (lead == 0x8f) {
            return (b1 << 8) | (b2 & 0x7f);
        }
    } else if (outputType == MBCS_OUTPUT_4_EUC && length == 4) {
        uint32_t lead = bytes >> 24, b1 = (bytes >> 16) & 0xff, rest = bytes & 0xffff;
        if (lead == 0x8e) {
            return ((b1 & 0x7f) << 16) | rest;
        } else if (lead == 0x8f) {
            return (b1 << 16) | (rest & 0x7fff);
        }
    }
    return bytes;
}

// Writes one roundtrip mapping through the trie. For U+4E2D, stage 1 entry 0x13 gives the block,
// entry 0x22 of that block gives the result block, and result 0xd in it takes the bytes. The stage
// 1 and stage 2 values must already have passed checkFromUTrie; only the result index is checked
// again here.
void storeMapping(Rebuild &r, UChar32 c, uint32_t bytes, int32_t length) {
    // A table without supplementary mappings has only 0x40 stage 1 entries, so code points from
    // U+10000 up are dropped here without an error.
    if ((c >> 10) >= r.stage1Length) {
        return;
    }
    const uint16_t *table = r.m->fromUnicodeTable;
    uint32_t st2 = (uint32_t)(table[c >> 10]) + ((c >> 4) & 0x3f);
    uint32_t index = (r.stage2[st2] & 0xffff) * 16 + (c & 0xf);
    if (index >= r.resultCount) {
        r.ok = false;
        return;
    }
    uint32_t v = storedForm(r.m->outputType, bytes, length);
    switch (resultUnitSize(r.m->outputType)) {
    case 2: {
        uint16_t u = (uint16_t)v;
        memcpy(r.results + index * 2, &u, 2);
        break;
    }
    case 3:
        // Three-byte results are stored high byte first, one byte at a time, while the other sizes
        // are native integers.
        r.results[index * 3] = (uint8_t)(v >> 16);
        r.results[index * 3 + 1] = (uint8_t)(v >> 8);
        r.results[index * 3 + 2] = (uint8_t)v;
        break;
    default: memcpy(r.results + index * 4, &v, 4); break;
    }
    // Marks the code point as a roundtrip: U+4E2D sets bit 16 + 13 = 29. Without the flag
    // resultIndex and the set enumeration would take the result for a fallback or for nothing.
    r.stage2[st2] |= 1u << (16 + (c & 0xf));
}

// Walks every byte sequence that starts in the given state, depth first. bytes collects the
// sequence and offset sums the transition offsets, as the conversion to Unicode does, so that a
// final entry can be resolved to its code point. Fallback actions reach the default case and leave
// c at -1, so only roundtrips are stored.
void enumerateState(Rebuild &r, int32_t state, uint32_t offset, uint32_t bytes, int32_t length) {
    const UConverterMBCSTable *m = r.m;
    for (int32_t b = 0; b < 256 && r.ok; ++b) {
        int32_t e = m->stateTable[state][b];
        uint32_t seq = (bytes << 8) | (uint32_t)b;
        if (MBCS_ENTRY_IS_TRANSITION(e)) {
            // The sequence is packed into a uint32_t, so the recursion goes no further than four
            // bytes. Longer chains, which checkStateTable permits up to six bytes, are passed
            // over.
            if (length + 1 < 4) {
                enumerateState(r, MBCS_ENTRY_STATE(e), offset + MBCS_ENTRY_TRANSITION_OFFSET(e),
                               seq, length + 1);
            }
            continue;
        }
        UChar32 c = -1;
        uint32_t value = MBCS_ENTRY_FINAL_VALUE(e);
        switch (MBCS_ENTRY_FINAL_ACTION(e)) {
        case MBCS_STATE_VALID_DIRECT_16: c = (UChar32)(value & 0xffff); break;
        case MBCS_STATE_VALID_DIRECT_20: c = (UChar32)(value + 0x10000); break;
        case MBCS_STATE_VALID_16: {
            uint32_t i = offset + value;
            // Units 0xfffe and 0xffff are not characters here: 0xfffe sends the reader to the
            // fallback table, which isFallbackEntry also relies on. Neither yields a mapping to
            // store.
            if (i < m->countUnicodeCodeUnits && m->unicodeCodeUnits[i] < 0xfffe) {
                c = m->unicodeCodeUnits[i];
            }
            break;
        }
        case MBCS_STATE_VALID_16_PAIR: {
            uint32_t i = offset + value;
            // A pair entry is read by its first unit: below D800 it is the character itself, D800
            // to DBFF starts a surrogate pair, and E000 says that the next unit is the character.
            // The remaining values, such as the fallback marks DC00 to DFFF and E001, store
            // nothing. At the very end of the array only the one-unit form can be read.
            if (i + 1 < m->countUnicodeCodeUnits) {
                uint16_t u = m->unicodeCodeUnits[i];
                if (u < 0xd800) {
                    c = u;
                } else if (u <= 0xdbff) {
                    c = U16_GET_SUPPLEMENTARY(u, m->unicodeCodeUnits[i + 1]);
                } else if (u == 0xe000) {
                    c = m->unicodeCodeUnits[i + 1];
                }
            } else if (i < m->countUnicodeCodeUnits && m->unicodeCodeUnits[i] < 0xd800) {
                c = m->unicodeCodeUnits[i];
            }
            break;
        }
        default: break;
        }
        if (c >= 0 && c <= 0x10ffff) {
            storeMapping(r, c, seq, length + 1);
        }
    }
}

// Builds a full from-Unicode table in one new block: stage 1, the whole of stage 2, then the
// results. Stage 1 and the tail of stage 2 are copied from the item, the front of stage 2 comes
// from the fast index, and the results and roundtrip flags come from walking the state table.
// Later errors return with the block still attached to m; mbcsLoad frees it.
void rebuildSmallTable(UConverterSharedData *shared, const uint8_t *header,
                       uint32_t offsetFromUTable, uint32_t offsetFromUBytes, UErrorCode *status) {
    UConverterMBCSTable *m = &shared->mbcs;
    int32_t stage1Length = (m->unicodeMask & UCNV_HAS_SUPPLEMENTARY) ? 0x440 : 0x40;
    uint32_t fullStage2Length = readU32(header + HDR_FULL_STAGE2_LENGTH * 4);
    uint32_t storedBytes = offsetFromUBytes - offsetFromUTable;
    // Stage 1 must fit in the stored part, as the subtraction below would wrap otherwise. The
    // upper limits bound the allocation to a little over 68 MB whatever the header claims.
    if (storedBytes % 4 != 0 || storedBytes / 4 < (uint32_t)(stage1Length / 2) ||
        fullStage2Length > 0x100000 || m->fromUBytesLength > 0x4000000) {
        *status = U_INVALID_TABLE_FORMAT;
        return;
    }
    uint32_t storedStage2Length = storedBytes / 4 - stage1Length / 2;
    if (storedStage2Length > fullStage2Length) {
        *status = U_INVALID_TABLE_FORMAT;
        return;
    }
    size_t size = stage1Length * 2 + (size_t)fullStage2Length * 4 + m->fromUBytesLength;
    uint8_t *p = static_cast<uint8_t *>(uprv_malloc(size));
    if (p == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    // Zero is meaningful in all three areas: stage 2 entries start without roundtrip flags, and a
    // result that is never written reads as unassigned.
    memset(p, 0, size);
    const uint8_t *stored = header + offsetFromUTable;
    memcpy(p, stored, stage1Length * 2);
    // The stored part is the end of stage 2, so it is aligned to the end of the full array. With a
    // full length of 0x1000 and 0xc00 stored entries, the first 0x400 entries stay zero for the
    // fast index to fill.
    memcpy(p + stage1Length * 2 + (fullStage2Length - storedStage2Length) * 4,
           stored + stage1Length * 2, storedStage2Length * 4);
    // From here the record owns the block and points into it instead of the item. fromUTableLength
    // counts 16-bit units, hence the factor 2 for stage 2.
    m->reconstitutedData = p;
    m->fromUnicodeTable = reinterpret_cast<const uint16_t *>(p);
    m->fromUTableLength = stage1Length + fullStage2Length * 2;
    m->fromUnicodeBytes = p + stage1Length * 2 + fullStage2Length * 4;
    uint32_t *stage2 = reinterpret_cast<uint32_t *>(p);
    uint32_t stage2Limit = stage1Length / 2 + fullStage2Length;  // in uint32 units
    const uint16_t *table = m->fromUnicodeTable;
    // Each fast index entry covers 64 code points, which is four stage 2 entries. An index value
    // of 0x140 is a result position, so shifted right by 4 it yields the block numbers 0x14, 0x15,
    // 0x16 and 0x17. Zero entries leave stage 2 as it is.
    if (m->utf8Friendly && m->mbcsIndex != nullptr) {
        for (UChar32 c = 0; c <= m->maxFastUChar; c += 1024) {
            uint32_t st2 = table[c >> 10];
            if (st2 == (uint32_t)(stage1Length / 2)) {
                continue;  // the empty block
            }
            if (st2 < (uint32_t)(stage1Length / 2) || st2 + 64 > stage2Limit) {
                *status = U_INVALID_TABLE_FORMAT;
                return;
            }
            for (int32_t j = 0; j < 16; ++j) {
                uint32_t v = m->mbcsIndex[(c >> 6) + j];
                if (v != 0) {
                    v >>= 4;
                    for (uint32_t k = 0; k < 4; ++k) {
                        stage2[st2 + j * 4 + k] = v + k;
                    }
                }
            }
        }
    }
    // The trie must be complete and checked before enumeration starts, because storeMapping
    // follows its stage 1 and stage 2 entries to decide where to write.
    if (!checkFromUTrie(m)) {
        *status = U_INVALID_TABLE_FORMAT;
        return;
    }
    Rebuild r = {m,
                 stage2,
                 p + stage1Length * 2 + fullStage2Length * 4,
                 m->fromUBytesLength / (uint32_t)(resultUnitSize(m->outputType)),
                 stage1Length,
                 true};
    // Every state a character can start in: 0 and the states final entries lead to.
    UBool start[128] = {false};
    start[0] = true;
    for (int32_t s = 0; s < m->countStates; ++s) {
        for (int32_t b = 0; b < 256; ++b) {
            int32_t e = m->stateTable[s][b];
            if (!MBCS_ENTRY_IS_TRANSITION(e)) {
                // In a stateful table a shift byte is a final entry that leads to another state,
                // and characters of that state begin there. Starting from state 0 alone would miss
                // the whole double-byte half of an SI/SO table.
                start[MBCS_ENTRY_STATE(e)] = true;
            }
        }
    }
    for (int32_t s = 0; s < m->countStates && r.ok; ++s) {
        if (start[s]) {
            enumerateState(r, s, 0, 0, 0);
        }
    }
    if (!r.ok) {
        *status = U_INVALID_TABLE_FORMAT;
    }
}

// ---- Loading ----

uint32_t computeAsciiRoundtrips(const int32_t (*table)[256]) {
    uint32_t mask = 0;
    for (int32_t k = 0; k < 32; ++k) {
        UBool all = true;
        for (int32_t b = 4 * k; b < 4 * k + 4; ++b) {
            if (table[0][b] != MBCS_ENTRY_FINAL(0, MBCS_STATE_VALID_DIRECT_16, b)) {
                all = false;
            }
        }
        if (all) {
            mask |= 1u << k;
        }
    }
    return mask;
}

// Sets up a table that has only extension data. It loads the base table named right behind the
// header, copies the base's record so that lookups share its arrays, and puts its own extension
// data in place. The reference to the base is kept in baseSharedData and given back by mbcsUnload.
void loadExtensionOnly(UConverterSharedData *shared, UConverterLoadArgs *args,
                       const uint8_t *header, int32_t headerBytes, int32_t available,
                       const int32_t *cx, UErrorCode *status) {
    // The base is loaded with a nesting level of 2, so a base that is itself extension-only fails
    // here. That keeps the chain one step deep and stops tables that name each other.
    if (args->nestedLoads != 1) {
        *status = U_INVALID_TABLE_FILE;
        return;
    }
    const char *baseName = reinterpret_cast<const char *>(header + headerBytes);
    int32_t maxName = available - headerBytes;
    if (maxName > UCNV_MAX_CONVERTER_NAME_LENGTH) {
        maxName = UCNV_MAX_CONVERTER_NAME_LENGTH;
    }
    // The name must end within the item and within the longest name allowed, otherwise strcmp
    // would run past the data. A table naming itself as base is refused too.
    if (maxName <= 0 || memchr(baseName, 0, maxName) == nullptr ||
        strcmp(baseName, shared->staticData->name) == 0) {
        *status = U_INVALID_TABLE_FORMAT;
        return;
    }
    UConverterLoadArgs baseArgs = {sizeof(UConverterLoadArgs), 2, args->options, args->pkg,
                                   baseName};
    // Both load paths (cached and uncached) hold the cache mutex here.
    UConverterSharedData *base = ucnv_loadCached(&baseArgs, status);
    if (U_FAILURE(*status)) {
        return;
    }
    // The base must be a table-driven converter with a trie of its own. The reference just taken
    // is released before the error is reported.
    if (base == nullptr || base->staticData->conversionType != UCNV_MBCS ||
        base->mbcs.baseSharedData != nullptr) {
        ucnv_unrefSharedDataLocked(base);
        *status = U_INVALID_TABLE_FORMAT;
        return;
    }
    UConverterMBCSTable *m = &shared->mbcs;
    *m = base->mbcs;
    m->baseSharedData = base;
    m->extIndexes = cx;
    // These copied pointers refer to memory that belongs to the base. They are cleared, and
    // stateTableOwned with them, so that unloading this table does not free what the base still
    // uses.
    m->swapLFNLStateTable = nullptr;
    m->swapLFNLFromUnicodeBytes = nullptr;
    m->swapLFNLName = nullptr;
    m->reconstitutedData = nullptr;
    m->stateTableOwned = false;
    const UConverterStaticData *sd = shared->staticData;
    // A minimum of two bytes per character asks for the double-byte half of the base only. An
    // SI/SO base already has a state for that, while a base mixing one and two bytes needs a
    // changed state table.
    if (sd->minBytesPerChar >= 2) {
        int32_t e = base->mbcs.stateTable[0][0x0e];
        const UConverterStaticData *bsd = base->staticData;
        if (base->mbcs.outputType == MBCS_OUTPUT_2_SISO) {
            // Byte 0E in state 0 must be a pure state change; the state it leads to is where
            // double-byte characters begin. Using it as the start state skips the single-byte
            // characters without copying a table.
            if (!MBCS_ENTRY_IS_TRANSITION(e) &&
                MBCS_ENTRY_FINAL_ACTION(e) == MBCS_STATE_CHANGE_ONLY && MBCS_ENTRY_STATE(e) != 0) {
                m->dbcsOnlyState = (uint8_t)(MBCS_ENTRY_STATE(e));
                m->outputType = MBCS_OUTPUT_DBCS_ONLY;
            }
        } else if (bsd->minBytesPerChar == 1 && bsd->maxBytesPerChar == 2 &&
                   base->mbcs.countStates <= 127) {
            int32_t count = base->mbcs.countStates;
            // Room for one state more than the base has. With 3 base states the new one is number
            // 3 and countStates becomes 4; the limit of 127 above keeps the total within 128.
            int32_t(*table)[256] = static_cast<int32_t(*)[256]>(uprv_malloc((count + 1) * 1024));
            if (table == nullptr) {
                ucnv_unrefSharedDataLocked(base);
                m->baseSharedData = nullptr;
                *status = U_MEMORY_ALLOCATION_ERROR;
                return;
            }
            memcpy(table, base->mbcs.stateTable, count * 1024);
            for (int32_t b = 0; b < 256; ++b) {
                // Bytes that were complete characters in state 0 now lead to the added state,
                // where each second byte is illegal. Single-byte characters thus read as
                // ill-formed two-byte sequences, and the lead bytes keep their transitions.
                if (!MBCS_ENTRY_IS_TRANSITION(table[0][b])) {
                    table[0][b] = MBCS_ENTRY_TRANSITION(count, 0);
                }
                table[count][b] = MBCS_ENTRY_FINAL(0, MBCS_STATE_ILLEGAL, 0xffff);
            }
            m->stateTable = table;
            m->stateTableOwned = true;
            m->countStates = (uint8_t)(count + 1);
            m->outputType = MBCS_OUTPUT_DBCS_ONLY;
        }
    }
    if (m->outputType == MBCS_OUTPUT_DBCS_ONLY) {
        // No single byte is a character in this form, so the shortcut that copies ASCII without a
        // lookup must be off.
        m->asciiRoundtrips = 0;
    }
}

// ---- Loading: the header, the extension data, the tables, the fast index ----

// What the header says about the layout of a table.
struct TableHeader {
    uint8_t minor;
    uint8_t fastByte;     // version byte 2: the high byte of the last fast code point
    int32_t headerBytes;  // the state table starts here
    uint32_t options;     // version 5 only
    uint8_t outputType;
    uint32_t extOffset;  // 0: no extension data
    UBool small() const { return (options & kOptionNoFromU) != 0; }
};

// Checks the static data the instance copies and the header version and
// options (major 4, or major 5 with minor 3 and known options).
UBool readHeader(const UConverterStaticData *sd, const uint8_t *header, int32_t available,
                 TableHeader *h) {
    // These lengths come from the data item. A substitution length outside 0..UCNV_MAX_SUBCHAR_LEN
    // would overrun the array the instance copies it into.
    if (sd->subCharLen < 0 || sd->subCharLen > UCNV_MAX_SUBCHAR_LEN || sd->minBytesPerChar < 1 ||
        sd->maxBytesPerChar < sd->minBytesPerChar || sd->maxBytesPerChar > 4) {
        return false;
    }
    // The state table and the 32-bit stage 2 are used in place through typed pointers, so the
    // header must lie on a 4-byte boundary. 32 bytes are the eight words both versions share.
    if (available < 32 || (reinterpret_cast<uintptr_t>(header) & 3) != 0) {
        return false;
    }
    uint8_t major = header[0];
    h->minor = header[1];
    h->fastByte = header[2];
    h->options = 0;
    int32_t headerWords;
    if (major == 4) {
        headerWords = 8;
    } else if (major == 5 && h->minor >= 3 && available >= 36) {
        h->options = readU32(header + HDR_OPTIONS * 4);
        headerWords = (int32_t)(h->options & 0x3f);
        // Unknown bits in the low 16 mean a layout this code cannot read, while the high 16 are
        // ignored. The length must reach past the options at word 8, and in the small form past
        // the full stage 2 length at word 9, hence 9 and 10.
        if ((h->options & ~kOptionsKnown & 0xffff) != 0 || headerWords < 9 ||
            (h->small() && headerWords < 10)) {
            return false;
        }
    } else {
        return false;
    }
    h->headerBytes = headerWords * 4;
    if (h->headerBytes > available) {
        return false;
    }
    uint32_t flags = readU32(header + HDR_FLAGS * 4);
    // One word carries both values: the low byte is the output type and the upper 24 bits are the
    // byte offset of the extension data.
    h->outputType = (uint8_t)(flags & 0xff);
    h->extOffset = flags >> 8;
    return true;
}

// The extension data, checked against the bytes behind it; null when the
// table has none (or on failure).
const int32_t *setUpExtension(const uint8_t *header, const TableHeader &h, int32_t available,
                              UErrorCode *status) {
    if (h.extOffset == 0) {
        return nullptr;
    }
    // The size is compared with 128 before it is subtracted, since the unsigned difference would
    // wrap for a shorter item. Only then can the fixed indexes at the start of the extension data
    // be read.
    if (h.extOffset % 4 != 0 || (uint32_t)available < 128 ||
        h.extOffset > (uint32_t)available - 128) {
        *status = U_INVALID_TABLE_FORMAT;
        return nullptr;
    }
    const int32_t *cx = reinterpret_cast<const int32_t *>(header + h.extOffset);
    int32_t extAvailable = available - (int32_t)h.extOffset;
    ucnv_extCheck(cx, extAvailable, status);
    if (U_SUCCESS(*status) && cx[UCNV_EXT_SIZE] > extAvailable) {
        *status = U_INVALID_TABLE_FORMAT;
    }
    return U_SUCCESS(*status) ? cx : nullptr;
}

// Points the table record at the arrays the header locates, after checking
// that they lie in order inside the item, and checks the state table.
UBool setUpTables(UConverterMBCSTable *m, const uint8_t *header, const TableHeader &h,
                  int32_t available) {
    switch (h.outputType) {
    case MBCS_OUTPUT_1:
    case MBCS_OUTPUT_2:
    case MBCS_OUTPUT_3:
    case MBCS_OUTPUT_4:
    case MBCS_OUTPUT_3_EUC:
    case MBCS_OUTPUT_4_EUC:
    case MBCS_OUTPUT_2_SISO: break;
    default: return false;
    }
    // Single-byte tables have no small form here: the rebuild works with 32-bit stage 2 entries
    // and their roundtrip flags, which the single-byte trie does not have.
    if (h.small() && h.outputType == MBCS_OUTPUT_1) {
        return false;
    }
    uint32_t countStates = readU32(header + HDR_COUNT_STATES * 4);
    uint32_t countFallbacks = readU32(header + HDR_COUNT_TOU_FALLBACKS * 4);
    uint32_t offsetCodeUnits = readU32(header + HDR_OFFSET_TOU_CODE_UNITS * 4);
    uint32_t offsetFromUTable = readU32(header + HDR_OFFSET_FROMU_TABLE * 4);
    uint32_t offsetFromUBytes = readU32(header + HDR_OFFSET_FROMU_BYTES * 4);
    uint32_t fromUBytesLength = readU32(header + HDR_FROMU_BYTES_LENGTH * 4);
    // Calculated in 64 bits, so that huge counts in the header cannot wrap around and pass the
    // comparisons that follow.
    uint64_t fallbacksStart = h.headerBytes + (uint64_t)countStates * 1024;
    uint64_t fallbacksEnd = fallbacksStart + (uint64_t)countFallbacks * 8;
    // The arrays must follow one another in the order state table, fallbacks, code units, trie,
    // results. Each length is then the distance to the next offset, and one test against the
    // item's end bounds them. The length of the results is tested only for the full form, since a
    // small table does not store them.
    if (countStates == 0 || countStates > 128 || fallbacksEnd > offsetCodeUnits ||
        offsetCodeUnits > offsetFromUTable || offsetFromUTable > offsetFromUBytes ||
        offsetCodeUnits % 2 != 0 || offsetFromUTable % 4 != 0 ||
        offsetFromUBytes > (uint32_t)available ||
        (!h.small() && fromUBytesLength > (uint32_t)available - offsetFromUBytes) ||
        (h.outputType != MBCS_OUTPUT_1 && resultUnitSize(h.outputType) == 4 &&
         offsetFromUBytes % 4 != 0) ||
        offsetFromUBytes % 2 != 0) {
        return false;
    }
    m->countStates = (uint8_t)countStates;
    m->countToUFallbacks = countFallbacks;
    m->stateTable = reinterpret_cast<const int32_t(*)[256]>(header + h.headerBytes);
    m->toUFallbacks = reinterpret_cast<const UConverterMBCSToUFallback *>(header + fallbacksStart);
    m->unicodeCodeUnits = reinterpret_cast<const uint16_t *>(header + offsetCodeUnits);
    m->countUnicodeCodeUnits = (offsetFromUTable - offsetCodeUnits) / 2;
    m->fromUnicodeTable = reinterpret_cast<const uint16_t *>(header + offsetFromUTable);
    m->fromUTableLength = (offsetFromUBytes - offsetFromUTable) / 2;
    m->fromUnicodeBytes = header + offsetFromUBytes;
    m->fromUBytesLength = fromUBytesLength;
    m->outputType = h.outputType;
    return checkStateTable(m->stateTable, (int32_t)countStates);
}

// The fast UTF-8 index (header minor 3 and up, tables without surrogate
// mappings): single-byte tables reach U+0000..U+0FFF through sbcsIndex, built
// once the trie is checked (checkFastIndex); double-byte tables carry
// mbcsIndex behind the results (at the results themselves in the small form).
UBool locateFastIndex(UConverterMBCSTable *m, const uint8_t *header, const TableHeader &h,
                      int32_t available) {
    if (h.minor < 3 || (m->unicodeMask & UCNV_HAS_SURROGATES) != 0) {
        return true;
    }
    if (h.outputType == MBCS_OUTPUT_1) {
        // The index always covers U+0000 to U+0FFF, whatever larger value the header gives. Only
        // the flag is set here, because the entries are copied from a trie that has not been
        // checked yet.
        if (h.fastByte >= 0x0f) {
            m->utf8Friendly = true;
            m->maxFastUChar = 0x0fff;
        }
    } else if (h.fastByte >= 0xd7 &&
               (h.outputType == MBCS_OUTPUT_2 || h.outputType == MBCS_OUTPUT_DBCS_ONLY ||
                (h.outputType == MBCS_OUTPUT_4 && !h.small()))) {
        // Double-byte tables and the full form of four-byte tables (GB 18030)
        // carry the fast index; for the other types (whose small form stores
        // all of stage 2 but the empty block) there is nothing behind the
        // results to read.
        uint32_t offsetFromUBytes = (uint32_t)(m->fromUnicodeBytes - header);
        uint32_t indexOffset =
            h.small() ? offsetFromUBytes : offsetFromUBytes + m->fromUBytesLength;
        // One entry per 64 code points: a fast byte of 0xd7 means U+0000 to U+D7FF, which is
        // 0xd800 >> 6 = 864 entries or 1728 bytes.
        uint32_t count = ((uint32_t)h.fastByte * 0x100 + 0x100) >> 6;
        // An odd length of the results puts the 16-bit index at an odd offset.
        if (indexOffset % 2 != 0 || indexOffset + (uint64_t)count * 2 > (uint32_t)available) {
            return false;
        }
        m->utf8Friendly = true;
        m->maxFastUChar = (UChar)(h.fastByte * 0x100 + 0xff);
        m->mbcsIndex = reinterpret_cast<const uint16_t *>(header + indexOffset);
    }
    return true;
}

// Every fast index entry names a result block inside the results; the
// single-byte index is copied out of stage 2.
UBool checkFastIndex(UConverterMBCSTable *m) {
    if (m->mbcsIndex != nullptr) {
        uint32_t results = m->fromUBytesLength / resultUnitSize(m->outputType);
        for (uint32_t i = 0; i < ((uint32_t)m->maxFastUChar + 1) >> 6; ++i) {
            // A fast lookup takes the entry and adds the low six bits of the code point, so 64
            // results must exist from each entry on.
            if ((uint32_t)(m->mbcsIndex[i]) + 64 > results) {
                return false;
            }
        }
    }
    if (m->outputType == MBCS_OUTPUT_1 && m->utf8Friendly) {
        const uint16_t *table = m->fromUnicodeTable;
        uint32_t results = m->fromUBytesLength / 2;
        for (int32_t i = 0; i < 64; ++i) {
            // Entry i stands for the 64 code points from i * 64 and takes the first of their four
            // stage 2 entries. For i = 0x21, which is U+0840, this is stage 1 entry 2 and stage 2
            // entry 4 of that block.
            uint16_t entry = table[table[i >> 4] + ((i * 4) & 0x3f)];
            if ((uint32_t)entry + 64 > results) {
                return false;
            }
            m->sbcsIndex[i] = entry;
        }
    }
    return true;
}

// An ASCII byte is copied without lookups only when it maps to itself in
// state 0 and also maps back to itself from Unicode: a code point whose
// from-Unicode mapping lives in the extension data (say, as the start of a
// longer sequence) must reach it. Never in SI/SO tables.
uint32_t asciiRoundtripsOf(const UConverterMBCSTable *m) {
    if (m->outputType == MBCS_OUTPUT_2_SISO) {
        return 0;
    }
    uint32_t mask = computeAsciiRoundtrips(m->stateTable);
    for (int32_t k = 0; k < 32; ++k) {
        // A group of four is given up at its first failing code point. If only 'A' (0x41) fails,
        // bit 16 is cleared and 0x40 to 0x43 all take the normal lookup. The trie must have been
        // checked before this runs.
        for (UChar32 c = 4 * k; c < 4 * k + 4 && (mask & (1u << k)) != 0; ++c) {
            uint8_t bytes[5];
            if (ucnv_MBCSLookupFromU(m, c, false, bytes) != 1 || bytes[0] != c) {
                mask &= ~(1u << k);
            }
        }
    }
    return mask;
}

// The operations for a loaded table: with direct paths to and from UTF-8
// where the table's form allows them.
const UConverterImpl *implFor(const UConverterMBCSTable *m) {
    // The SI/SO form falls to the default and gets no direct UTF-8 paths. Double-byte tables
    // without a fast index still get them, through the general multi-byte implementation.
    switch (m->outputType) {
    case MBCS_OUTPUT_1: return m->utf8Friendly ? &ucnv_MBCSSingleUTF8Impl : &ucnv_MBCSSingleImpl;
    case MBCS_OUTPUT_2:
        return m->mbcsIndex != nullptr ? &ucnv_MBCSDoubleUTF8Impl : &ucnv_MBCSMultiImpl;
    case MBCS_OUTPUT_3:
    case MBCS_OUTPUT_4:
    case MBCS_OUTPUT_3_EUC:
    case MBCS_OUTPUT_4_EUC: return &ucnv_MBCSMultiImpl;
    default: return &ucnv_MBCSImpl;
    }
}

// Fills the table record from the raw item. The order matters: unicodeMask is needed to find the
// fast index and to size stage 1, the fast index is needed to rebuild a small table, and the trie
// must be checked before checkFastIndex and asciiRoundtripsOf read through it. The implementation
// is chosen last, once the output type and indexes are settled.
void mbcsLoad(UConverterSharedData *shared, UConverterLoadArgs *args, const uint8_t *raw,
              UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return;
    }
    UConverterMBCSTable *m = &shared->mbcs;
    memset(m, 0, sizeof(*m));
    int32_t itemLength = udata_getLength(shared->dataMemory);
    // When the item length is not known (negative), the largest int32 serves as the limit.
    // Otherwise the static data in front of the header is subtracted.
    int32_t available =
        itemLength < 0 ? 0x7fffffff : itemLength - (int32_t)shared->staticData->structSize;
    const uint8_t *header = raw;
    TableHeader h;
    if (!readHeader(shared->staticData, header, available, &h)) {
        *status = U_INVALID_TABLE_FORMAT;
        return;
    }
    const int32_t *cx = setUpExtension(header, h, available, status);
    if (U_FAILURE(*status)) {
        return;
    }
    if (h.outputType == MBCS_OUTPUT_EXT_ONLY) {
        if (cx == nullptr) {
            *status = U_INVALID_TABLE_FORMAT;
            return;
        }
        loadExtensionOnly(shared, args, header, h.headerBytes, available, cx, status);
        return;
    }
    m->extIndexes = cx;
    if (!setUpTables(m, header, h, available)) {
        *status = U_INVALID_TABLE_FORMAT;
        return;
    }
    UDataInfo info;
    info.size = sizeof(UDataInfo);
    udata_getInfo(shared->dataMemory, &info);
    // Only format versions after 6.0 have a usable unicodeMask. For older ones both bits are
    // assumed, which means a full stage 1 of 0x440 entries and no fast index.
    UBool newer =
        info.formatVersion[0] > 6 || (info.formatVersion[0] == 6 && info.formatVersion[1] > 0);
    m->unicodeMask = newer ? (shared->staticData->unicodeMask & 3) : 3;
    if (!locateFastIndex(m, header, h, available)) {
        *status = U_INVALID_TABLE_FORMAT;
        return;
    }
    if (h.small()) {
        uint32_t offsetFromUTable =
            (uint32_t)(reinterpret_cast<const uint8_t *>(m->fromUnicodeTable) - header);
        uint32_t offsetFromUBytes = (uint32_t)(m->fromUnicodeBytes - header);
        rebuildSmallTable(shared, header, offsetFromUTable, offsetFromUBytes, status);
    } else if (!checkFromUTrie(m)) {
        *status = U_INVALID_TABLE_FORMAT;
    }
    if (U_SUCCESS(*status) && !checkFastIndex(m)) {
        *status = U_INVALID_TABLE_FORMAT;
    }
    if (U_FAILURE(*status)) {
        // Undoes a rebuild that failed halfway. Clearing the pointer keeps a later unload from
        // freeing the block a second time.
        uprv_free(m->reconstitutedData);
        m->reconstitutedData = nullptr;
        return;
    }
    m->asciiRoundtrips = asciiRoundtripsOf(m);
    shared->impl = implFor(m);
}

// Frees what this table allocated and releases its base. The release uses the variant for callers
// that already hold the cache mutex, so unloading must happen under that lock.
void mbcsUnload(UConverterSharedData *shared) {
    UConverterMBCSTable *m = &shared->mbcs;
    // One block holds the swapped state table, the swapped results and the name, and the state
    // table is at its start. Freeing it therefore releases all three.
    uprv_free(m->swapLFNLStateTable);
    if (m->stateTableOwned) {
        uprv_free(const_cast<int32_t(*)[256]>(m->stateTable));
    }
    uprv_free(m->reconstitutedData);
    uprv_free(m->dbcs94ToUnicode);
    if (m->baseSharedData != nullptr) {
        ucnv_unrefSharedDataLocked(m->baseSharedData);
    }
    memset(m, 0, sizeof(*m));
}

// ---- swaplfnl ----

const uint8_t kEbcdicLF = 0x25, kEbcdicNL = 0x15;

// The index of c's result in the result array, or -1; for multi-byte tables
// only roundtrip results count.
int32_t resultIndex(const UConverterMBCSTable *m, UChar32 c) {
    const uint16_t *table = m->fromUnicodeTable;
    if (m->outputType == MBCS_OUTPUT_1) {
        return table[table[c >> 10] + ((c >> 4) & 0x3f)] + (c & 0xf);
    }
    // For multi-byte tables the flag in the high half is tested first, so a fallback or unassigned
    // code point gives -1 and not the index of an unrelated result.
    uint32_t entry = reinterpret_cast<const uint32_t *>(table)[table[c >> 10] + ((c >> 4) & 0x3f)];
    if ((entry & (1u << (16 + (c & 0xf)))) == 0) {
        return -1;
    }
    return (int32_t)((entry & 0xffff) * 16 + (c & 0xf));
}

// The swap is allowed only if 25 and 15 map to U+000A and U+0085 in both directions, in state 0,
// as exact roundtrips. An ASCII-based table fails the first comparison.
UBool swapLFNLApplies(const UConverterMBCSTable *m) {
    if ((m->outputType != MBCS_OUTPUT_1 && m->outputType != MBCS_OUTPUT_2_SISO) ||
        m->stateTable[0][kEbcdicLF] != MBCS_ENTRY_FINAL(0, MBCS_STATE_VALID_DIRECT_16, 0x0a) ||
        m->stateTable[0][kEbcdicNL] != MBCS_ENTRY_FINAL(0, MBCS_STATE_VALID_DIRECT_16, 0x85)) {
        return false;
    }
    int32_t lf = resultIndex(m, 0x0a), nl = resultIndex(m, 0x85);
    if (lf < 0 || nl < 0) {
        return false;
    }
    const uint16_t *results = reinterpret_cast<const uint16_t *>(m->fromUnicodeBytes);
    if (m->outputType == MBCS_OUTPUT_1) {
        // Single-byte results carry a kind in the bits above the byte, and 0xf00 marks a
        // roundtrip: LF must be stored as 0xf25 and NL as 0xf15. In the SI/SO form the plain byte
        // is stored and resultIndex has already tested the roundtrip flag.
        return results[lf] == 0xf00 + kEbcdicLF && results[nl] == 0xf00 + kEbcdicNL;
    }
    return results[lf] == kEbcdicLF && results[nl] == kEbcdicNL;
}

// Builds the swapped tables; false when the option does not apply.
UBool buildSwapLFNL(UConverterSharedData *shared, UErrorCode *status) {
    UConverterMBCSTable *m = &shared->mbcs;
    if (!swapLFNLApplies(m)) {
        return false;
    }
    if (m->fromUBytesLength == 0) {
        *status = U_INVALID_FORMAT_ERROR;
        return false;
    }
    size_t stateBytes = (size_t)m->countStates * 1024;
    // One allocation in three parts: state table, results, and 80 bytes for the name with the
    // option text behind it. The state table is a multiple of 1024 bytes long, so the 16-bit
    // results after it stay aligned.
    uint8_t *p = static_cast<uint8_t *>(uprv_malloc(stateBytes + m->fromUBytesLength + 80));
    if (p == nullptr) {
        *status = U_MEMORY_ALLOCATION_ERROR;
        return false;
    }
    int32_t(*table)[256] = reinterpret_cast<int32_t(*)[256]>(p);
    memcpy(table, m->stateTable, stateBytes);
    table[0][kEbcdicLF] = MBCS_ENTRY_FINAL(0, MBCS_STATE_VALID_DIRECT_16, 0x85);
    table[0][kEbcdicNL] = MBCS_ENTRY_FINAL(0, MBCS_STATE_VALID_DIRECT_16, 0x0a);
    uint8_t *bytes = p + stateBytes;
    memcpy(bytes, m->fromUnicodeBytes, m->fromUBytesLength);
    uint16_t *results = reinterpret_cast<uint16_t *>(bytes);
    int32_t lf = resultIndex(m, 0x0a), nl = resultIndex(m, 0x85);
    // The loaded table is left untouched, as instances opened without the option go on using it.
    // Only the copies are changed, so that 25 stands for U+0085 and 15 for U+000A in both
    // directions.
    uint16_t tmp = results[lf];
    results[lf] = results[nl];
    results[nl] = tmp;
    char *name = reinterpret_cast<char *>(bytes + m->fromUBytesLength);
    strcpy(name, shared->staticData->name);
    strcat(name, UCNV_SWAP_LFNL_OPTION_STRING);
    // The building was done without the lock, so another thread may have published its copy in the
    // meantime. The first one stays; setting p to null hands the block to the table, and a losing
    // thread frees its own.
    umtx_lock(nullptr);
    if (m->swapLFNLStateTable == nullptr) {
        m->swapLFNLStateTable = table;
        m->swapLFNLFromUnicodeBytes = bytes;
        m->swapLFNLName = name;
        p = nullptr;
    }
    umtx_unlock(nullptr);
    uprv_free(p);
    return true;
}

void mbcsOpen(UConverter *cnv, const char *name, const char * /*locale*/, uint32_t /*options*/,
              UErrorCode *status) {
    UConverterSharedData *shared = cnv->sharedData;
    UConverterMBCSTable *m = &shared->mbcs;
    if (m->outputType == MBCS_OUTPUT_DBCS_ONLY) {
        // The line-end swap concerns single bytes, which a double-byte-only table does not have.
        cnv->options &= ~(uint32_t)UCNV_OPTION_SWAP_LFNL;
    }
    if ((cnv->options & UCNV_OPTION_SWAP_LFNL) != 0) {
        umtx_lock(nullptr);
        UBool have = m->swapLFNLStateTable != nullptr;
        umtx_unlock(nullptr);
        // A table that does not qualify is no error: the option is removed and the converter opens
        // without it, so mbcsGetName then reports the plain name. Only a real failure, such as
        // lack of memory, stops the open.
        if (!have && !buildSwapLFNL(shared, status)) {
            if (U_FAILURE(*status)) {
                return;
            }
            cnv->options &= ~(uint32_t)UCNV_OPTION_SWAP_LFNL;
        }
    }
    if (name != nullptr && strstr(name, "18030") != nullptr &&
        (strstr(name, "gb18030") != nullptr || strstr(name, "GB18030") != nullptr)) {
        cnv->options |= UCNV_MBCS_OPTION_GB18030;
    }
    if (m->outputType == MBCS_OUTPUT_2_SISO) {
        // A shift byte may come before a double-byte character: 0E plus two bytes makes three.
        cnv->maxBytesPerUChar = 3;
    }
    // An extension mapping can be longer than anything in the base table. The maximum is only ever
    // raised, with one byte added for the shift in SI/SO tables, so that callers sizing buffers by
    // it have enough room.
    if (m->extIndexes != nullptr) {
        int32_t maxBytes = ucnv_extMaxBytesPerUChar(m->extIndexes);
        if (m->outputType == MBCS_OUTPUT_2_SISO) {
            ++maxBytes;
        }
        if (maxBytes > cnv->maxBytesPerUChar) {
            cnv->maxBytesPerUChar = (int8_t)maxBytes;
        }
    }
}

const char *mbcsGetName(const UConverter *cnv) {
    if ((cnv->options & UCNV_OPTION_SWAP_LFNL) != 0 && cnv->sharedData->mbcs.swapLFNLName) {
        return cnv->sharedData->mbcs.swapLFNLName;
    }
    return cnv->sharedData->staticData->name;
}

void mbcsGetStarters(const UConverter *cnv, UBool starters[256], UErrorCode *) {
    const UConverterMBCSTable *m = &cnv->sharedData->mbcs;
    // dbcsOnlyState is the state characters start in, nonzero for the double-byte half of an SI/SO
    // base. Bytes with a transition there are the lead bytes.
    const int32_t *state = m->stateTable[m->dbcsOnlyState];
    for (int32_t b = 0; b < 256; ++b) {
        starters[b] = MBCS_ENTRY_IS_TRANSITION(state[b]);
    }
}

// Picks the substitution sequence and, for SI/SO tables, adds the shift byte that the current mode
// requires. fromUnicodeStatus is updated with it, so the text that follows continues in the right
// mode.
void mbcsWriteSub(UConverterFromUnicodeArgs *args, int32_t offsetIndex, UErrorCode *status) {
    UConverter *cnv = args->converter;
    const UConverterMBCSTable *m = &cnv->sharedData->mbcs;
    char buffer[4];
    const char *subChars;
    int32_t length;
    // With extension data the lookup has recorded in useSubChar1 whether the short form applies.
    // Without it, the short form is used for unmappable characters up to U+00FF.
    if (cnv->subChar1 != 0 &&
        (m->extIndexes != nullptr ? cnv->useSubChar1 : cnv->invalidUChars[0] <= 0xff)) {
        subChars = reinterpret_cast<const char *>(&cnv->subChar1);
        length = 1;
    } else {
        subChars = reinterpret_cast<const char *>(cnv->subChars);
        length = cnv->subCharLen;
    }
    // The mark belongs to one character only, so it is cleared once it has been used.
    cnv->useSubChar1 = false;
    if (m->outputType == MBCS_OUTPUT_2_SISO) {
        char *p = buffer;
        if (length == 1) {
            // Status 2 means double-byte mode. A one-byte substitution then needs 0F first, and a
            // two-byte one needs 0E in any other mode. At most three bytes go into the buffer of
            // four.
            if (cnv->fromUnicodeStatus == 2) {
                cnv->fromUnicodeStatus = 1;
                *p++ = 0x0f;
            }
            *p++ = subChars[0];
        } else if (length == 2) {
            if (cnv->fromUnicodeStatus <= 1) {
                cnv->fromUnicodeStatus = 2;
                *p++ = 0x0e;
            }
            *p++ = subChars[0];
            *p++ = subChars[1];
        } else {
            *status = U_ILLEGAL_ARGUMENT_ERROR;
            return;
        }
        subChars = buffer;
        length = (int32_t)(p - buffer);
    }
    ucnv_cbFromUWriteBytes(args, subChars, length, offsetIndex, status);
}

void mbcsGetUnicodeSet(const UConverter *cnv, const USetSink *sink, UConverterUnicodeSet which,
                       UErrorCode *status) {
    if ((cnv->options & UCNV_MBCS_OPTION_GB18030) != 0) {
        // In GB 18030 mode every code point other than the surrogates can be written, so the set
        // is given as two ranges without reading the table.
        sink->addRange(sink->set, 0, 0xd7ff);
        sink->addRange(sink->set, 0xe000, 0x10ffff);
        return;
    }
    ucnv_MBCSGetFilteredUnicodeSetForUnicode(
        cnv->sharedData, sink, which,
        cnv->sharedData->mbcs.outputType == MBCS_OUTPUT_DBCS_ONLY ? UCNV_SET_FILTER_DBCS_ONLY
                                                                  : UCNV_SET_FILTER_NONE,
        status);
}

// Static data of the built-in template record. Its name is empty and its lengths are one byte,
// while a loaded table refers to static data of its own.
const UConverterStaticData kTemplateStaticData = {
    sizeof(UConverterStaticData),  // structSize
    "",                            // name
    0,                             // codepage
    UCNV_ORV,                      // platform
    UCNV_MBCS,                     // conversionType
    1,                             // minBytesPerChar
    1,                             // maxBytesPerChar
    {0x1a, 0, 0, 0},               // subChar
    1,                             // subCharLen
    0,                             // hasToUnicodeFallback
    0,                             // hasFromUnicodeFallback
    0,                             // unicodeMask
    0,                             // subChar1
    {},                            // reserved
};

// The variants differ only in the direct paths to and from UTF-8.
constexpr UConverterImpl mbcsImpl(UConverterConvert *toUTF8, UConverterConvert *fromUTF8) {
    return {
        UCNV_MBCS,             // type
        mbcsLoad,              // load
        mbcsUnload,            // unload
        mbcsOpen,              // open
        nullptr,               // close
        nullptr,               // reset
        ucnv_MBCSToUnicode,    // toUnicode
        ucnv_MBCSToUnicode,    // toUnicodeWithOffsets
        ucnv_MBCSFromUnicode,  // fromUnicode
        ucnv_MBCSFromUnicode,  // fromUnicodeWithOffsets
        nullptr,               // getNextUChar
        mbcsGetStarters,       // getStarters
        mbcsGetName,           // getName
        mbcsWriteSub,          // writeSub
        nullptr,               // safeClone
        mbcsGetUnicodeSet,     // getUnicodeSet
        toUTF8,                // toUTF8
        fromUTF8,              // fromUTF8
    };
}

}  // namespace

// The plain implementation, which the template record uses. mbcsLoad replaces it with one of the
// others at the end of a full load; the extension-only path returns before that choice.
const UConverterImpl ucnv_MBCSImpl = mbcsImpl(nullptr, nullptr);
const UConverterImpl ucnv_MBCSSingleImpl = mbcsImpl(ucnv_MBCSToUTF8, nullptr);
const UConverterImpl ucnv_MBCSSingleUTF8Impl = mbcsImpl(ucnv_MBCSToUTF8, ucnv_MBCSSingleFromUTF8);
const UConverterImpl ucnv_MBCSDoubleUTF8Impl = mbcsImpl(ucnv_MBCSToUTF8, ucnv_MBCSDoubleFromUTF8);
const UConverterImpl ucnv_MBCSMultiImpl = mbcsImpl(ucnv_MBCSToUTF8, ucnv_MBCSMultiFromUTF8);

UConverterSharedData ucnv_MBCSSharedData = {
    sizeof(UConverterSharedData), 1, nullptr, &kTemplateStaticData, false, &ucnv_MBCSImpl, 0, {}};

// The tests run from special to general: a single state means one byte per character, then come
// the SI/SO form and pure two-byte tables. Whatever remains is reported as multi-byte.
UConverterType ucnv_MBCSGetType(const UConverter *cnv) {
    const UConverterSharedData *shared = cnv->sharedData;
    if (shared->mbcs.countStates == 1) {
        return UCNV_SBCS;
    } else if ((shared->mbcs.outputType & 0xff) == MBCS_OUTPUT_2_SISO) {
        return UCNV_EBCDIC_STATEFUL;
    } else if (shared->staticData->minBytesPerChar == 2 &&
               shared->staticData->maxBytesPerChar == 2) {
        return UCNV_DBCS;
    }
    return UCNV_MBCS;
}

// Walks the trie in code point order, adds the code points whose results pass, and ends with the
// extension data under the same filter. Single-byte tables ignore the filter in the trie part.
void ucnv_MBCSGetFilteredUnicodeSetForUnicode(const UConverterSharedData *shared,
                                              const USetSink *sink, UConverterUnicodeSet which,
                                              UConverterSetFilter filter, UErrorCode *status) {
    if (U_FAILURE(*status)) {
        return;
    }
    const UConverterMBCSTable *m = &shared->mbcs;
    const uint16_t *table = m->fromUnicodeTable;
    int32_t stage1Length = (m->unicodeMask & UCNV_HAS_SUPPLEMENTARY) ? 0x440 : 0x40;
    UBool fallbacks = which == UCNV_ROUNDTRIP_AND_FALLBACK_SET;
    if (m->outputType == MBCS_OUTPUT_1) {
        const uint16_t *results = reinterpret_cast<const uint16_t *>(m->fromUnicodeBytes);
        // The value above the byte ranks a single-byte mapping: from 0xf00 it is a roundtrip, and
        // from 0x800 it also counts when fallbacks are wanted.
        uint16_t minValue = fallbacks ? 0x800 : 0xf00;
        for (int32_t st1 = 0; st1 < stage1Length; ++st1) {
            uint32_t st2 = table[st1];
            // A stage 1 entry equal to the start of stage 2 means the shared empty block, so 1024
            // code points are skipped at once.
            if (st2 == (uint32_t)stage1Length) {
                continue;
            }
            for (int32_t i = 0; i < 64; ++i) {
                const uint16_t *block = results + table[st2 + i];
                UChar32 c = (st1 << 10) | (i << 4);
                for (int32_t k = 0; k < 16; ++k) {
                    if (block[k] >= minValue) {
                        sink->add(sink->set, c + k);
                    }
                }
            }
        }
    } else {
        const uint32_t *stage2 = reinterpret_cast<const uint32_t *>(table);
        for (int32_t st1 = 0; st1 < stage1Length; ++st1) {
            uint32_t st2 = table[st1];
            if (st2 == (uint32_t)(stage1Length / 2)) {
                continue;
            }
            for (int32_t i = 0; i < 64; ++i) {
                uint32_t entry = stage2[st2 + i];
                // An entry of 0 has no roundtrip flags. With fallbacks wanted it still has to be
                // looked at, because fallback results carry no flag.
                if (entry == 0 && !fallbacks) {
                    continue;
                }
                UChar32 c = (st1 << 10) | (i << 4);
                uint32_t base = (entry & 0xffff) * 16;
                for (int32_t k = 0; k < 16; ++k) {
                    UBool roundtrip = (entry & (1u << (16 + k))) != 0;
                    if (!roundtrip && !fallbacks) {
                        continue;
                    }
                    uint32_t v = ucnv_MBCSResultValue(m, base + k);
                    // A result of 0 without the roundtrip flag means unassigned. With the flag it
                    // is a real mapping to byte 00 and must be kept.
                    if (!roundtrip && v == 0) {
                        continue;
                    }
                    UBool add;
                    switch (filter) {
                    case UCNV_SET_FILTER_DBCS_ONLY: add = v > 0xff; break;
                    case UCNV_SET_FILTER_2022_CN:
                        add = (v >> 16) == 0x81 || (v >> 16) == 0x82;
                        break;
                    case UCNV_SET_FILTER_SJIS: add = 0x8140 <= v && v <= 0xeffc; break;
                    // The range test on the whole value bounds the lead byte but not the trail:
                    // B0A0 lies between A1A1 and FEFE, yet its trail A0 is out of range. The trail
                    // is therefore tested separately.
                    case UCNV_SET_FILTER_GR94DBCS:
                        add =
                            0xa1a1 <= v && v <= 0xfefe && (v & 0xff) >= 0xa1 && (v & 0xff) <= 0xfe;
                        break;
                    case UCNV_SET_FILTER_HZ:
                        // As in the previous case, but the lead byte goes up to FD only.
                        add =
                            0xa1a1 <= v && v <= 0xfdfe && (v & 0xff) >= 0xa1 && (v & 0xff) <= 0xfe;
                        break;
                    default: add = true; break;
                    }
                    if (add) {
                        sink->add(sink->set, c + k);
                    }
                }
            }
        }
    }
    ucnv_extAddUnicodeSet(shared, sink, which, filter, status);
}

namespace {

// True for a final entry whose character is a to-Unicode fallback: a
// fallback action, a unicodeCodeUnits entry that sends to the fallback table,
// or a pair marked as a fallback.
UBool isFallbackEntry(const UConverterMBCSTable *m, int32_t e, uint32_t offset) {
    // The caller passes the sum of the transition offsets, and the entry's own value completes the
    // index. For direct actions the index has no meaning and is not used.
    uint32_t i = offset + MBCS_ENTRY_FINAL_VALUE(e);
    switch (MBCS_ENTRY_FINAL_ACTION(e)) {
    case MBCS_STATE_FALLBACK_DIRECT_16:
    case MBCS_STATE_FALLBACK_DIRECT_20: return true;
    case MBCS_STATE_VALID_16:
        return i < m->countUnicodeCodeUnits && m->unicodeCodeUnits[i] == 0xfffe;
    case MBCS_STATE_VALID_16_PAIR:  // E001, or a lead surrogate with bit 10 set
        return i < m->countUnicodeCodeUnits &&
               (m->unicodeCodeUnits[i] == 0xe001 ||
                (m->unicodeCodeUnits[i] >= 0xdc00 && m->unicodeCodeUnits[i] <= 0xdfff));
    default: return false;
    }
}

}  // namespace

// The single-character lookup of the converters that embed tables: with
// useFallback false only roundtrips count (ISO-2022-JP reads its sets
// without fallbacks), while the table's own conversion to Unicode always
// takes its fallbacks.
UChar32 ucnv_MBCSSimpleGetNextUChar(UConverterSharedData *shared, const char *source,
                                    int32_t length, UBool useFallback) {
    if (length <= 0) {
        return 0xffff;
    }
    const UConverterMBCSTable *m = &shared->mbcs;
    uint8_t state = m->dbcsOnlyState;
    uint32_t offset = 0;
    UChar32 c = 0xfffe;
    int32_t i = 0;
    for (;;) {
        int32_t e = m->stateTable[state][(uint8_t)(source[i++])];
        if (MBCS_ENTRY_IS_TRANSITION(e)) {
            state = (uint8_t)(MBCS_ENTRY_STATE(e));
            offset += MBCS_ENTRY_TRANSITION_OFFSET(e);
            if (i == length) {
                // The last byte given was still a lead byte, so the character is incomplete.
                return 0xffff;  // truncated
            }
            continue;
        }
        c = ucnv_MBCSFinalToUnicode(m, e, offset);
        if (c == MBCS_RESULT_CHANGE_STATE) {
            return 0xffff;
        }
        if (c >= 0 && !useFallback && isFallbackEntry(m, e, offset)) {
            // Treating the fallback as unassigned, and not returning at once, still lets the
            // extension data supply a roundtrip for the same bytes.
            c = MBCS_RESULT_UNASSIGNED;  // a fallback, and the caller wants none
        }
        break;
    }
    // The character ended before the last byte. The whole input is refused, so a caller cannot
    // take a prefix for the answer.
    if (i != length) {
        return 0xffff;
    }
    if (c == MBCS_RESULT_UNASSIGNED) {
        c = 0xfffe;
        if (m->extIndexes != nullptr) {
            c = ucnv_extLookupToU(m->extIndexes, source, length, useFallback);
        }
    } else if (c < 0) {
        c = 0xffff;
    }
    return c;
}

// Looks up one code point and packs its bytes big-endian into *pValue: 81 40 becomes 0x8140. The
// result is the byte count, 0 if there is no mapping, and a negative count is passed on from the
// lookup unchanged. Callers must test for the exact lengths they accept, as GroupWriter::tryGroup
// does with 1 and 2.
int32_t ucnv_MBCSFromUChar32(UConverterSharedData *shared, UChar32 c, uint32_t *pValue,
                             UBool useFallback) {
    const UConverterMBCSTable *m = &shared->mbcs;
    // The trie has no place for supplementary code points or surrogates unless unicodeMask says
    // so; indexing stage 1 with them could read past its end. The extension data may still map
    // them, so it is asked directly.
    if (c < 0 || c > 0x10ffff || (c > 0xffff && (m->unicodeMask & UCNV_HAS_SUPPLEMENTARY) == 0) ||
        (U_IS_SURROGATE(c) && (m->unicodeMask & UCNV_HAS_SURROGATES) == 0)) {
        if (m->extIndexes != nullptr && c >= 0 && c <= 0x10ffff) {
            return ucnv_extLookupFromU(m->extIndexes, c, pValue, useFallback);
        }
        return 0;
    }
    uint8_t bytes[5];
    int32_t length = ucnv_MBCSLookupFromU(m, c, useFallback, bytes);
    if (length != 0) {
        uint32_t value = 0;
        int32_t n = length < 0 ? -length : length;
        for (int32_t i = 0; i < n; ++i) {
            value = (value << 8) | bytes[i];
        }
        // Five bytes do not fit into the 32-bit value. Such a result is not returned, and the
        // extension data is tried instead.
        if (n <= 4) {
            *pValue = value;
            return length;
        }
    }
    if (m->extIndexes != nullptr) {
        return ucnv_extLookupFromU(m->extIndexes, c, pValue, useFallback);
    }
    return 0;
}
