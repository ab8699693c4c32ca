// Test fixtures for data loading: data items and common data packages written
// byte by byte here (independently of the package tool), and temporary
// directories to put them in.
#ifndef ZYL_TESTS_DATA_DATA_FIXTURES_H
#define ZYL_TESTS_DATA_DATA_FIXTURES_H

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace zyltest {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes &b, uint16_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}

inline void put32(Bytes &b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}

inline void set16(Bytes &b, size_t at, uint16_t v) {
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}

inline void set32(Bytes &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

inline uint32_t get32(const Bytes &b, size_t at) {
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 |
           (uint32_t)b[at + 3] << 24;
}

// A data item: a 32-byte header (little-endian, ASCII, sizeofUChar 2) with
// the given dataFormat and formatVersion major, then the payload.
inline Bytes makeItem(const char *format, const std::string &payload, uint8_t major = 1) {
    Bytes b;
    put16(b, 32);
    b.push_back(0xda);
    b.push_back(0x27);
    put16(b, 20);
    put16(b, 0);
    for (uint8_t v : {0, 0, 2, 0}) b.push_back(v);
    b.insert(b.end(), format, format + 4);
    for (uint8_t v : {(int)major, 2, 3, 4}) b.push_back((uint8_t)v);
    for (uint8_t v : {5, 1, 0, 0}) b.push_back(v);
    b.resize(32, 0);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

struct Entry {
    std::string name;  // full entry name, e.g. "mypkg/tree/word.brk"
    Bytes data;
};

// Where the parts of a package built by makePackage lie (offsets in the file).
struct Layout {
    size_t toc = 32;                                          // the table of contents (count)
    std::vector<size_t> nameAt;                               // each entry's name
    std::vector<size_t> dataAt;                               // each entry's item
    size_t entry(size_t i) const { return toc + 4 + 8 * i; }  // its (nameOffset, dataOffset)
};

// A "CmnD" package. Entries are written in the order given (sort them
// yourself, or not, to test); items are 16-byte aligned.
inline Bytes makePackage(const std::vector<Entry> &entries, Layout *layout = nullptr,
                         const char *format = "CmnD") {
    Bytes b = makeItem(format, "");
    Layout l;
    put32(b, (uint32_t)entries.size());
    b.resize(b.size() + 8 * entries.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        l.nameAt.push_back(b.size());
        set32(b, l.entry(i), (uint32_t)(b.size() - l.toc));
        b.insert(b.end(), entries[i].name.begin(), entries[i].name.end());
        b.push_back(0);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        while (b.size() % 16 != 0) b.push_back(0);
        l.dataAt.push_back(b.size());
        set32(b, l.entry(i) + 4, (uint32_t)(b.size() - l.toc));
        b.insert(b.end(), entries[i].data.begin(), entries[i].data.end());
    }
    if (layout != nullptr) *layout = l;
    return b;
}

inline std::vector<Entry> sorted(std::vector<Entry> entries) {
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return strcmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    return entries;
}

// A "ToCP" package in memory: the header, count, reserved word and native
// (name, item) pointers into storage owned by this object.
class PointerPackage {
public:
    explicit PointerPackage(const std::vector<Entry> &entries) : entries_(sorted(entries)) {
        Bytes header = makeItem("ToCP", "");
        bytes_.resize((header.size() + 8 + 16 * entries_.size()) / 8 + 1);
        memcpy(bytes_.data(), header.data(), header.size());
        uint8_t *toc = reinterpret_cast<uint8_t *>(bytes_.data()) + header.size();
        uint32_t count = (uint32_t)entries_.size();
        memcpy(toc, &count, 4);
        for (size_t i = 0; i < entries_.size(); ++i) {
            const void *name = entries_[i].name.c_str();
            const void *item = entries_[i].data.data();
            memcpy(toc + 8 + 16 * i, &name, 8);
            memcpy(toc + 16 + 16 * i, &item, 8);
        }
    }
    const void *data() const { return bytes_.data(); }

private:
    std::vector<Entry> entries_;
    std::vector<uint64_t> bytes_;  // 8-byte aligned storage
};

inline void writeFile(const std::string &path, const Bytes &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), (std::streamsize)bytes.size());
}

inline void makeDirs(const std::string &path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
    }
}

// A fresh directory under /tmp, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        char name[] = "/tmp/zyl-data-XXXXXX";
        path_ = mkdtemp(name) != nullptr ? name : "";
    }
    ~TempDir() {
        if (!path_.empty()) {
            std::string command = "rm -rf '" + path_ + "'";
            if (system(command.c_str()) != 0) {
            }
        }
    }
    const std::string &path() const { return path_; }
    // Writes bytes to the relative path, creating directories on the way.
    std::string put(const std::string &relative, const Bytes &bytes) const {
        std::string full = path_ + "/" + relative;
        makeDirs(full.substr(0, full.rfind('/')));
        writeFile(full, bytes);
        return full;
    }

private:
    std::string path_;
};

}  // namespace zyltest

#endif
