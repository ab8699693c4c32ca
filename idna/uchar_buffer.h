// A UChar buffer on the stack that can be replaced once by an exact heap
// allocation, the "measure, then fill" step the StringPrep and IDNA
// operations take with every intermediate result, and the argument check of
// their (source, length, destination, capacity) interfaces.
#ifndef ZYL_IDNA_UCHAR_BUFFER_H
#define ZYL_IDNA_UCHAR_BUFFER_H

#include "foundation/memory.h"
#include "zyl/status.h"

U_NAMESPACE_BEGIN
namespace idna {

// U_ILLEGAL_ARGUMENT_ERROR (and true) for a null source, a length below -1, a
// negative capacity or a null destination with a positive capacity.
inline bool badArguments(const UChar *src, int32_t srcLength, const UChar *dest,
                         int32_t destCapacity, UErrorCode *status) {
    if (src == nullptr || srcLength < -1 || destCapacity < 0 ||
        (dest == nullptr && destCapacity > 0)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return true;
    }
    return false;
}

template <int32_t kStackCapacity>
class UCharBuffer {
public:
    UCharBuffer() = default;
    UCharBuffer(const UCharBuffer &) = delete;
    UCharBuffer &operator=(const UCharBuffer &) = delete;
    ~UCharBuffer() { release(); }

    UChar *data() { return buffer_; }
    int32_t capacity() const { return capacity_; }

    // Replaces the contents by room for capacity units; false when out of memory.
    bool resize(int32_t capacity) {
        if (capacity <= capacity_) {
            return true;
        }
        UChar *p = static_cast<UChar *>(uprv_malloc((size_t)capacity * sizeof(UChar)));
        if (p == nullptr) {
            return false;
        }
        release();
        buffer_ = p;
        capacity_ = capacity;
        return true;
    }

    // Runs fill(dest, capacity, status), which returns the full length of its
    // result as the string functions do; on U_BUFFER_OVERFLOW_ERROR the buffer
    // grows to exactly that length and fill runs once more. Returns the length;
    // the result need not be terminated (no U_STRING_NOT_TERMINATED_WARNING).
    template <typename Fill>
    int32_t fill(Fill fill, UErrorCode *status) {
        if (U_FAILURE(*status)) {
            return 0;
        }
        int32_t length = fill(buffer_, capacity_, status);
        if (*status == U_BUFFER_OVERFLOW_ERROR) {
            *status = U_ZERO_ERROR;
            if (!resize(length)) {
                *status = U_MEMORY_ALLOCATION_ERROR;
                return 0;
            }
            length = fill(buffer_, capacity_, status);
        }
        if (*status == U_STRING_NOT_TERMINATED_WARNING) {
            *status = U_ZERO_ERROR;
        }
        return length;
    }

private:
    void release() {
        if (buffer_ != stack_) {
            uprv_free(buffer_);
        }
    }

    UChar stack_[kStackCapacity];
    UChar *buffer_ = stack_;
    int32_t capacity_ = kStackCapacity;
};

}  // namespace idna
U_NAMESPACE_END

#endif  // ZYL_IDNA_UCHAR_BUFFER_H
