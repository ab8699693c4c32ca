// zyl conversion: the direct 94x94 views of double-byte tables (see
// converter_dbcs94.h), built from the tables' own single-character lookups.
#include "conversion/converter_dbcs94.h"

#include "conversion/converter_mbcs.h"
#include "foundation/memory.h"
#include "foundation/mutex.h"

U_NAMESPACE_USE

const uint16_t *ucnv_getDBCS94ToUnicode(UConverterSharedData *shared,
                                        UConverterDBCS94Mapping mapping) {
    UConverterMBCSTable *m = &shared->mbcs;
    {
        Mutex lock(nullptr);
        if (m->dbcs94ToUnicode != nullptr) {
            return m->dbcs94Mapping == mapping ? m->dbcs94ToUnicode : nullptr;
        }
    }
    // Built outside the lock; the first one published wins.
    uint16_t *view = static_cast<uint16_t *>(uprv_malloc(94 * 94 * sizeof(uint16_t)));
    if (view == nullptr) {
        return nullptr;
    }
    for (uint8_t j1 = 0x21; j1 <= 0x7e; ++j1) {
        for (uint8_t j2 = 0x21; j2 <= 0x7e; ++j2) {
            uint8_t bytes[2] = {j1, j2};
            if (mapping == UCNV_DBCS94_RIGHT_HALF) {
                bytes[0] = static_cast<uint8_t>(j1 + 0x80);
                bytes[1] = static_cast<uint8_t>(j2 + 0x80);
            } else if (mapping == UCNV_DBCS94_SHIFT_JIS) {
                ucnv_jisToShiftJis(j1, j2, bytes);
            }
            UChar32 c = ucnv_MBCSSimpleGetNextUChar(shared, reinterpret_cast<const char *>(bytes),
                                                    2, false);
            view[(j1 - 0x21) * 94 + (j2 - 0x21)] = c < 0xfffe ? static_cast<uint16_t>(c) : 0xfffe;
        }
    }
    const uint16_t *result;
    {
        Mutex lock(nullptr);
        if (m->dbcs94ToUnicode == nullptr) {
            m->dbcs94ToUnicode = view;
            m->dbcs94Mapping = mapping;
            view = nullptr;
        }
        result = m->dbcs94Mapping == mapping ? m->dbcs94ToUnicode : nullptr;
    }
    uprv_free(view);
    return result;
}
