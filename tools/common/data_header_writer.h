// The data header that starts every data item and package, written by the
// build-time tools (which need no part of the library): the header size, the
// magic bytes 0xDA 0x27, the 20-byte info block (little-endian, ASCII
// family, 2-byte UChar, the data format and its versions) and an optional
// NUL-terminated comment, padded with zeros to a multiple of 16 bytes.
#ifndef ZYL_TOOLS_COMMON_DATA_HEADER_WRITER_H
#define ZYL_TOOLS_COMMON_DATA_HEADER_WRITER_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace zylgen {

// Appends the header to out; returns its size, or 0 when it would be larger
// than its 16-bit size field can say (a comment far too long).
inline size_t appendDataHeader(std::vector<uint8_t> &out, const uint8_t format[4],
                               const uint8_t formatVersion[4], const uint8_t dataVersion[4],
                               const std::string &comment = std::string()) {
    const size_t at = out.size();
    const uint8_t fixed[] = {0,    0,            // header size, set below
                             0xda, 0x27,         // magic
                             20,   0,    0, 0,   // info size, reserved
                             0,    0,    2, 0};  // little-endian, ASCII, sizeof(UChar), reserved
    out.insert(out.end(), fixed, fixed + sizeof(fixed));
    out.insert(out.end(), format, format + 4);
    out.insert(out.end(), formatVersion, formatVersion + 4);
    out.insert(out.end(), dataVersion, dataVersion + 4);
    if (!comment.empty()) {
        out.insert(out.end(), comment.begin(), comment.end());
        out.push_back(0);
    }
    while ((out.size() - at) % 16 != 0) {
        out.push_back(0);
    }
    const size_t size = out.size() - at;
    if (size > 0xffff) {
        out.resize(at);
        return 0;
    }
    out[at] = (uint8_t)size;
    out[at + 1] = (uint8_t)(size >> 8);
    return size;
}

}  // namespace zylgen

#endif  // ZYL_TOOLS_COMMON_DATA_HEADER_WRITER_H
