// File mapping through POSIX mmap: the file is opened for reading, mapped
// read-only and private in full, and the descriptor is closed at once; the
// mapping stays until uprv_unmapFile.
#include "data/file_mapping.h"

#include <fcntl.h>
#include <stdint.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where the header of an empty file points: zero bytes are readable there.
const uint8_t kEmpty[1] = {0};

}  // namespace

U_NAMESPACE_BEGIN

bool uprv_mapFile(UDataMemory *pData, const char *path) {
    if (path == nullptr || *path == 0) {
        return false;
    }
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > INT32_MAX) {
        close(fd);
        return false;
    }
    size_t size = (size_t)st.st_size;
    void *address = nullptr;
    if (size > 0) {
        address = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (address == MAP_FAILED) {
            close(fd);
            return false;
        }
    }
    close(fd);
    pData->pHeader = static_cast<const DataHeader *>(
        (address != nullptr ? address : static_cast<const void *>(kEmpty)));
    pData->mapAddress = address;
    pData->mapSize = size;
    pData->length = (int32_t)size;
    return true;
}

void uprv_unmapFile(UDataMemory *pData) {
    if (pData != nullptr && pData->mapAddress != nullptr) {
        munmap(pData->mapAddress, pData->mapSize);
        pData->mapAddress = nullptr;
        pData->mapSize = 0;
        pData->pHeader = nullptr;
    }
}

U_NAMESPACE_END
