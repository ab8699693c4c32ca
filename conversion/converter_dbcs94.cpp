// zyl conversion: the direct 94x94 views of double-byte tables in both
// directions (see converter_dbcs94.h), built from the tables' own
// single-character lookups.
#include "conversion/converter_dbcs94.h"

#include <string.h>

#include "conversion/converter_mbcs.h"
#include "conversion/converter_stateful.h"
#include "foundation/memory.h"
#include "foundation/mutex.h"

U_NAMESPACE_USE

namespace {

// The table's two bytes of the pair j1, j2 (both 21..7E) under the mapping.
void tableBytes(UConverterDBCS94Mapping mapping, uint8_t j1, uint8_t j2, uint8_t bytes[2]) {
    bytes[0] = j1;
    bytes[1] = j2;
    if (mapping == UCNV_DBCS94_RIGHT_HALF) {
        bytes[0] = (uint8_t)(j1 + 0x80);
        bytes[1] = (uint8_t)(j2 + 0x80);
    } else if (mapping == UCNV_DBCS94_SHIFT_JIS) {
        ucnv_jisToShiftJis(j1, j2, bytes);
    }
}

// Builds both directions; null without memory.
UConverterDBCS94View *buildView(UConverterSharedData *shared, UConverterDBCS94Mapping mapping) {
    // The characters of the pairs, and the 7-bit pair of each that reads
    // back as it (0 for the others), before the size of the block is known.
    uint16_t *toUnicode = static_cast<uint16_t *>(uprv_malloc(2 * 94 * 94 * sizeof(uint16_t)));
    if (toUnicode == nullptr) {
        return nullptr;
    }
    uint16_t *pairs = toUnicode + 94 * 94;
    bool used[1024] = {};
    int32_t blocks = 0;
    for (uint8_t j1 = 0x21; j1 <= 0x7e; ++j1) {
        for (uint8_t j2 = 0x21; j2 <= 0x7e; ++j2) {
            int32_t i = (j1 - 0x21) * 94 + (j2 - 0x21);
            uint8_t bytes[2];
            tableBytes(mapping, j1, j2, bytes);
            UChar32 c = ucnv_MBCSSimpleGetNextUChar(shared, reinterpret_cast<const char *>(bytes),
                                                    2, false);
            toUnicode[i] = c < 0xfffe ? (uint16_t)c : 0xfffe;
            pairs[i] = 0;
            uint32_t value;
            if (c >= 0x80 && c < 0xfffe && !U16_IS_SURROGATE(c) &&
                ucnv_fromUChar32(shared, c, &value, false) == 2 &&
                value == ((uint32_t)(bytes[0]) << 8 | bytes[1])) {
                pairs[i] = (uint16_t)(j1 << 8 | j2);
                if (!used[c >> 6]) {
                    used[c >> 6] = true;
                    ++blocks;
                }
            }
        }
    }
    // Block 0 holds zeros; U+0000..U+007F are never entered, so at most 1022
    // blocks follow it and every offset fits 16 bits.
    size_t size = sizeof(UConverterDBCS94View) + (1 + blocks) * 64 * sizeof(uint16_t);
    UConverterDBCS94View *view = static_cast<UConverterDBCS94View *>(uprv_malloc(size));
    if (view == nullptr) {
        uprv_free(toUnicode);
        return nullptr;
    }
    memcpy(view->toUnicode, toUnicode, sizeof(view->toUnicode));
    const UConverterMBCSTable *m = &shared->mbcs;
    for (int32_t b = 0; b < 0x80; ++b) {
        uint32_t e = (uint32_t)(m->stateTable[m->dbcsOnlyState][b]);
        bool direct = (e & 0x80f00000u) == 0x80000000u;
        bool control = b == 0x0e || b == 0x0f || b == 0x1b;  // SO, SI, ESC
        view->singles[b] = direct && !control ? (UChar)e : 0xffff;
    }
    uint16_t *fromU = reinterpret_cast<uint16_t *>(view + 1);
    memset(fromU, 0, (1 + blocks) * 64 * sizeof(uint16_t));
    uint16_t next = 64;
    for (int32_t b = 0; b < 1024; ++b) {
        view->fromUnicodeIndex[b] = used[b] ? next : 0;
        if (used[b]) {
            next = (uint16_t)(next + 64);
        }
    }
    for (int32_t i = 0; i < 94 * 94; ++i) {
        if (pairs[i] != 0) {
            UChar c = toUnicode[i];
            fromU[view->fromUnicodeIndex[c >> 6] + (c & 0x3f)] = pairs[i];
        }
    }
    uprv_free(toUnicode);
    return view;
}

}  // namespace

const UConverterDBCS94View *ucnv_getDBCS94View(UConverterSharedData *shared,
                                               UConverterDBCS94Mapping mapping) {
    UConverterMBCSTable *m = &shared->mbcs;
    {
        Mutex lock(nullptr);
        if (m->dbcs94ToUnicode != nullptr) {
            return m->dbcs94Mapping == mapping
                       ? reinterpret_cast<const UConverterDBCS94View *>(m->dbcs94ToUnicode)
                       : nullptr;
        }
    }
    // Built outside the lock; the first one published wins. The table frees
    // the block through the address of its first member.
    UConverterDBCS94View *view = buildView(shared, mapping);
    if (view == nullptr) {
        return nullptr;
    }
    const UConverterDBCS94View *result;
    {
        Mutex lock(nullptr);
        if (m->dbcs94ToUnicode == nullptr) {
            m->dbcs94ToUnicode = view->toUnicode;
            m->dbcs94Mapping = mapping;
            view = nullptr;
        }
        result = m->dbcs94Mapping == mapping
                     ? reinterpret_cast<const UConverterDBCS94View *>(m->dbcs94ToUnicode)
                     : nullptr;
    }
    uprv_free(view);
    return result;
}
