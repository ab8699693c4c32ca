// zyl: growing a UChar buffer that starts as a caller's fixed array.
#include "foundation/memory.h"
#include "zyl/string_functions.h"

U_CAPI UBool U_EXPORT2 u_growBufferFromStatic(void *context, UChar **pBuffer, int32_t *pCapacity,
                                              int32_t reqCapacity, int32_t length) {
    UChar *newBuffer = nullptr;
    if (reqCapacity >= 0) {
        newBuffer = static_cast<UChar *>(uprv_malloc((size_t)reqCapacity * sizeof(UChar)));
    }
    if (newBuffer != nullptr && length > 0) {
        // Never copy more than the new buffer holds.
        u_memcpy(newBuffer, *pBuffer, length < reqCapacity ? length : reqCapacity);
    }
    if (*pBuffer != static_cast<UChar *>(context)) {
        uprv_free(*pBuffer);  // context is the static buffer: never freed
    }
    *pBuffer = newBuffer;
    *pCapacity = newBuffer == nullptr ? 0 : reqCapacity;
    return newBuffer != nullptr;
}
