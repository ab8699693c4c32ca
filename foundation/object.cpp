// UMemory's allocation operators and UObject's out-of-line destructor.
#include "zyl/object.h"

#include "foundation/memory.h"

U_NAMESPACE_BEGIN

void *UMemory::operator new(size_t size) noexcept {
    // As this operator is noexcept, null here skips the constructor and the new expression yields
    // null.
    return uprv_malloc(size);
}
void *UMemory::operator new[](size_t size) noexcept {
    return uprv_malloc(size);
}

void UMemory::operator delete(void *p) noexcept {
    // Null is not the sentinel, so uprv_free would hand it to an installed free function.
    if (p != nullptr) {
        uprv_free(p);
    }
}

void UMemory::operator delete[](void *p) noexcept {
    if (p != nullptr) {
        uprv_free(p);
    }
}

void *UMemory::operator new(size_t size, const char *, int) noexcept {
    return uprv_malloc(size);
}

// Runs when a constructor throws after the matching placement new.
void UMemory::operator delete(void *p, const char *, int) noexcept {
    UMemory::operator delete(p);
}

UObject::~UObject() {}

U_NAMESPACE_END
