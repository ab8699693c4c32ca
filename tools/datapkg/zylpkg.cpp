// zylpkg: builds, lists, edits and takes apart common data packages, converts
// them to other platforms, and writes small data items from a text
// description.
//
//   zylpkg build OUT.dat --name PKG [ITEM...]   ITEM: [ENTRY=]FILE, @LIST or LIST.lst
//   zylpkg list PKG.dat                         entries: name, type, size, format and
//                                               its version, data version
//   zylpkg extract PKG.dat ENTRY OUT
//   zylpkg add PKG.dat [ENTRY=]FILE...          new entries (ENTRY without the package)
//   zylpkg replace PKG.dat [ENTRY=]FILE...      entries that exist, with new items
//   zylpkg remove PKG.dat ENTRY...
//   zylpkg swap --to le|be|ebcdic IN OUT        the package (or one item) in another
//                                               byte order and charset family
//   zylpkg check PKG.dat                        every item valid for this platform
//   zylpkg item OUT DESCRIPTION
//
// A package ("CmnD", formatVersion 1.0.0.0) is one data item: a 32-byte data
// header, then the table of contents: count (uint32), count pairs of
// (nameOffset, dataOffset) (uint32, counted from the end of the package
// header), the NUL-terminated entry names "PKG/[tree/]name.type" sorted
// byte-wise (the loader binary-searches them), then the items, each starting
// on a 16-byte boundary. Everything is little-endian.
//
// It links the library's static archive (with the empty built-in package),
// not the shared library: it runs before the data library exists. swap and
// check go through the library's swappers.
#include <errno.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/data_header_writer.h"
#include "../common/swap_item.h"
#include "zyl/data_swap.h"
#include "zyl/status.h"

namespace {

using Bytes = std::vector<uint8_t>;

const int kExitFailed = 1;
const int kExitUsage = 2;
const size_t kInfoOffset = 4;      // the UDataInfo record follows headerSize and the magic
const size_t kMinHeaderSize = 24;  // headerSize, magic and a 20-byte UDataInfo
const size_t kItemAlignment = 16;

// Thrown by fail() and caught in main, which puts "zylpkg COMMAND: " in front, so messages name
// the file or entry but not the tool.
struct Failure {
    std::string message;
};

[[noreturn]] void fail(const std::string &message) {
    throw Failure{message};
}

int usage() {
    fprintf(stderr, "usage: zylpkg build OUT.dat --name PACKAGE [ITEM...]\n"
                    "         ITEM is [ENTRY=]FILE (ENTRY defaults to the file's name, may hold a\n"
                    "         tree: brkitr/word.brk), @LISTFILE or LISTFILE.lst (one ITEM a line,\n"
                    "         '#' starts a comment)\n"
                    "       zylpkg list PACKAGE.dat\n"
                    "       zylpkg extract PACKAGE.dat ENTRY OUT\n"
                    "       zylpkg add|replace PACKAGE.dat [ENTRY=]FILE...\n"
                    "       zylpkg remove PACKAGE.dat ENTRY...\n"
                    "       zylpkg swap --to le|be|ebcdic IN OUT   (le: little-endian ASCII, this\n"
                    "         platform; be: big-endian ASCII; ebcdic: big-endian EBCDIC)\n"
                    "       zylpkg check PACKAGE.dat\n"
                    "       zylpkg item OUT DESCRIPTION.txt\n");
    return kExitUsage;
}

// No bounds check: the caller makes sure that at + 1 lies inside b. Only checkItem asks for
// big-endian, to judge the header of a foreign item before refusing it.
uint16_t read16(const Bytes &b, size_t at, bool bigEndian = false) {
    return bigEndian ? (uint16_t)(b[at] << 8 | b[at + 1]) : (uint16_t)(b[at] | b[at + 1] << 8);
}

uint32_t read32(const Bytes &b, size_t at) {
    // Each byte is widened before the shift; a plain uint8_t would become a signed int, and a top
    // byte of 0x80 or more would be shifted into its sign bit.
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 |
           (uint32_t)b[at + 3] << 24;
}

// Appends the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void put32(Bytes &b, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back((uint8_t)(v >> (8 * i)));
    }
}

// Overwrites four bytes that must already exist. buildPackage uses it to fill table slots it
// reserved before the offsets were known.
void set32(Bytes &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = (uint8_t)(v >> (8 * i));
    }
}

// Counts from the start of b and adds nothing when the size already fits: 50 bytes padded to 16
// become 64, and 64 stay 64. The alignment must not be zero, since it is a divisor.
void padTo(Bytes &b, size_t alignment) {
    while (b.size() % alignment != 0) {
        b.push_back(0);
    }
}

Bytes readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail("cannot read " + path + ": " + strerror(errno));
    }
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string &path, const Bytes &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        fail("cannot write " + path + ": " + strerror(errno));
    }
    out.write(reinterpret_cast<const char *>(bytes.data()), (std::streamsize)bytes.size());
    out.close();
    if (!out) {
        fail("error writing " + path);
    }
}

// Unprintable bytes become '?', so the result can go into a message. Comparing it with "CmnD" is
// still exact, as that text holds no '?'.
std::string fourCC(const uint8_t *p) {
    std::string s;
    for (int i = 0; i < 4; ++i) {
        s += (p[i] >= 0x20 && p[i] < 0x7f) ? (char)p[i] : '?';
    }
    return s;
}

std::string versionString(const uint8_t *p) {
    return std::to_string(p[0]) + "." + std::to_string(p[1]) + "." + std::to_string(p[2]) + "." +
           std::to_string(p[3]);
}

// The invariant characters: the same bytes in every ASCII- and EBCDIC-family
// code page. Entry names must consist of them.
bool isInvariant(char c) {
    if (c >= 'a' && c <= 'z') return true;
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= '0' && c <= '9') return true;
    // strchr also finds the terminating NUL of its string, so the c != 0 test is what rejects a
    // zero byte.
    return strchr(" \"%&'()*+,-./:;<=>?_", c) != nullptr && c != 0;
}

// Checks that bytes form one data item this library can read: a header whose
// size fits, the magic bytes, a full UDataInfo, little-endian, ASCII family.
// Returns the reason when it does not; empty when it does.
std::string checkItem(const Bytes &b) {
    // Comes first because the fixed positions read below, up to byte 9, are valid only once this
    // minimum holds.
    if (b.size() < kMinHeaderSize) {
        return "too short for a data header (" + std::to_string(b.size()) + " bytes, need 24)";
    }
    if (b[2] != 0xda || b[3] != 0x27) {
        return "no data header (magic bytes are not DA 27)";
    }
    // The byte-order flag is a single byte, so it can be read before the order is known. The two
    // sizes need it: a big-endian header size of 32 is stored as 00 20 and would read as 8192 the
    // other way round.
    bool bigEndian = b[kInfoOffset + 4] != 0;
    size_t headerSize = read16(b, 0, bigEndian);
    size_t infoSize = read16(b, kInfoOffset, bigEndian);
    if (headerSize < kMinHeaderSize || headerSize > b.size()) {
        return "header size " + std::to_string(headerSize) + " outside 24.." +
               std::to_string(b.size());
    }
    // The record starts at byte 4, so a 24-byte header has room for exactly the minimum of 20, and
    // a record of 24 needs a header of at least 28.
    if (infoSize < 20 || kInfoOffset + infoSize > headerSize) {
        return "UDataInfo size " + std::to_string(infoSize) + " does not fit the header";
    }
    // Tested after the sizes, so the advice to swap is given only for an item whose header is
    // otherwise well formed.
    if (bigEndian || b[kInfoOffset + 5] != 0) {
        return "not little-endian ASCII-family data (swap it first)";
    }
    return std::string();
}

struct Entry {
    std::string name;  // full entry name, "pkg/tree/name.type"
    Bytes data;
};

// The origin only prefixes the messages. An empty name has to be ruled out before front() and
// back() may be called; a double slash would mean a tree without a name.
void checkEntryName(const std::string &entry, const std::string &origin) {
    if (entry.empty() || entry.front() == '/' || entry.back() == '/' ||
        entry.find("//") != std::string::npos) {
        fail(origin + ": bad entry name '" + entry + "'");
    }
    for (char c : entry) {
        if (!isInvariant(c) || c == '\\') {
            fail(origin + ": entry name '" + entry + "' has a non-invariant character");
        }
    }
}

// Appends to specs, so items from lists and from the command line keep their given order. Lines
// are not expanded further: an "@x" inside a list is taken as a file name.
void readList(const std::string &path, std::vector<std::string> *specs) {
    std::ifstream in(path);
    if (!in) {
        fail("cannot read list " + path + ": " + strerror(errno));
    }
    std::string line;
    while (std::getline(in, line)) {
        size_t hash = line.find('#');
        // The cut is made at the first '#' anywhere in the line, so an item in a list cannot
        // contain that character.
        if (hash != std::string::npos) line.erase(hash);
        size_t b = line.find_first_not_of(" \t\r");
        size_t e = line.find_last_not_of(" \t\r");
        // Nothing but blanks is left, as on an empty or comment-only line; e is npos too, so the
        // substr below must not be reached.
        if (b == std::string::npos) continue;
        line = line.substr(b, e - b + 1);
        // Relative file names in a list are relative to the current directory.
        specs->push_back(line);
    }
}

bool endsWith(const std::string &s, const std::string &suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

Bytes buildPackage(std::vector<Entry> entries) {
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return strcmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    for (size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].name == entries[i - 1].name) {
            fail("entry '" + entries[i].name + "' is given twice");
        }
    }
    Bytes out;
    const uint8_t format[4] = {'C', 'm', 'n', 'D'};
    const uint8_t formatVersion[4] = {1, 0, 0, 0};
    const uint8_t dataVersion[4] = {0, 0, 0, 0};
    zylgen::appendDataHeader(out, format, formatVersion, dataVersion);

    const size_t base = out.size();
    put32(out, (uint32_t)entries.size());
    size_t tocAt = out.size();
    out.resize(out.size() + 8 * entries.size());
    std::vector<uint32_t> nameOffsets;
    for (const Entry &e : entries) {
        nameOffsets.push_back((uint32_t)(out.size() - base));
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.push_back(0);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        padTo(out, kItemAlignment);
        if (out.size() - base > 0xffffffffu) fail("package larger than 4 GB");
        set32(out, tocAt + 8 * i, nameOffsets[i]);
        set32(out, tocAt + 8 * i + 4, (uint32_t)(out.size() - base));
        out.insert(out.end(), entries[i].data.begin(), entries[i].data.end());
    }
    padTo(out, kItemAlignment);
    if (out.size() > 0x7fffffff) fail("package larger than 2 GB");
    return out;
}

struct TocEntry {
    std::string name;
    size_t offset;  // from the start of the file
    // Runs up to the next item or the end of the file, since the table stores no lengths; padding
    // after the item is therefore included.
    size_t length;
};

// Reads and checks a package file's table of contents.
std::vector<TocEntry> readPackage(const Bytes &b, const std::string &path) {
    std::string why = checkItem(b);
    if (!why.empty()) fail(path + ": " + why);
    if (fourCC(&b[kInfoOffset + 8]) != "CmnD" || b[kInfoOffset + 12] != 1) {
        fail(path + ": not a common data package (dataFormat " + fourCC(&b[kInfoOffset + 8]) +
             ", formatVersion " + versionString(&b[kInfoOffset + 12]) + ")");
    }
    size_t base = read16(b, 0);
    size_t tocLength = b.size() - base;
    if (tocLength < 4) fail(path + ": table of contents truncated");
    uint32_t count = read32(b, base);
    if (count > (tocLength - 4) / 8)
        fail(path + ": entry count " + std::to_string(count) + " too large");
    std::vector<TocEntry> result;
    for (uint32_t i = 0; i < count; ++i) {
        size_t nameOffset = read32(b, base + 4 + 8 * i);
        size_t dataOffset = read32(b, base + 8 + 8 * i);
        size_t next = i + 1 < count ? read32(b, base + 8 + 8 * (i + 1)) : tocLength;
        if (nameOffset >= tocLength ||
            memchr(&b[base + nameOffset], 0, tocLength - nameOffset) == nullptr) {
            fail(path + ": entry " + std::to_string(i) + " has a bad name offset");
        }
        if (dataOffset > next || next > tocLength) {
            fail(path + ": entry " + std::to_string(i) + " has a bad data offset");
        }
        TocEntry e{std::string(reinterpret_cast<const char *>(&b[base + nameOffset])),
                   base + dataOffset, next - dataOffset};
        if (!result.empty() && strcmp(result.back().name.c_str(), e.name.c_str()) >= 0) {
            fail(path + ": entries are not sorted at '" + e.name + "'");
        }
        Bytes item(b.begin() + (long)e.offset, b.begin() + (long)(e.offset + e.length));
        why = checkItem(item);
        if (!why.empty()) fail(path + ": entry '" + e.name + "': " + why);
        result.push_back(e);
    }
    return result;
}

// An item given as [ENTRY=]FILE (ENTRY defaults to the file's name), read
// and checked, as the entry "PACKAGE/ENTRY".
Entry readItemSpec(const std::string &spec, const std::string &package) {
    size_t eq = spec.find('=');
    std::string file = eq == std::string::npos ? spec : spec.substr(eq + 1);
    size_t slash = file.find_last_of('/');
    std::string entry = eq == std::string::npos
                            ? file.substr(slash == std::string::npos ? 0 : slash + 1)
                            : spec.substr(0, eq);
    checkEntryName(entry, file);
    Bytes data = readFile(file);
    std::string why = checkItem(data);
    if (!why.empty()) fail(file + ": refused: " + why);
    return Entry{package + "/" + entry, std::move(data)};
}

int runBuild(const std::vector<std::string> &args) {
    std::string out, name;
    std::vector<std::string> specs;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--name") {
            if (++i == args.size()) return usage();
            name = args[i];
        } else if (out.empty()) {
            out = args[i];
        } else if (args[i].size() > 1 && args[i][0] == '@') {
            readList(args[i].substr(1), &specs);
        } else if (endsWith(args[i], ".lst")) {
            readList(args[i], &specs);
        } else {
            specs.push_back(args[i]);
        }
    }
    if (out.empty() || name.empty()) return usage();
    checkEntryName(name, "--name");
    if (name.find('/') != std::string::npos) fail("--name: a package name holds no '/'");
    std::vector<Entry> entries;
    for (const std::string &spec : specs) {
        entries.push_back(readItemSpec(spec, name));
    }
    writeFile(out, buildPackage(std::move(entries)));
    return 0;
}

int runList(const std::vector<std::string> &args) {
    if (args.size() != 1) return usage();
    Bytes b = readFile(args[0]);
    printf("%-40s %-5s %10s  %-4s %-9s %s\n", "entry", "type", "size", "fmt", "version",
           "data version");
    for (const TocEntry &e : readPackage(b, args[0])) {
        const uint8_t *info = &b[e.offset + kInfoOffset];
        size_t dot = e.name.find_last_of('.');
        size_t slash = e.name.find_last_of('/');
        std::string type = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                               ? e.name.substr(dot + 1)
                               : std::string("-");
        printf("%-40s %-5s %10zu  %-4s %-9s %s\n", e.name.c_str(), type.c_str(), e.length,
               fourCC(info + 8).c_str(), versionString(info + 12).c_str(),
               versionString(info + 16).c_str());
    }
    return 0;
}

int runExtract(const std::vector<std::string> &args) {
    if (args.size() != 3) return usage();
    Bytes b = readFile(args[0]);
    for (const TocEntry &e : readPackage(b, args[0])) {
        std::string shortName = e.name.substr(e.name.find('/') + 1);
        if (e.name == args[1] || shortName == args[1]) {
            writeFile(args[2],
                      Bytes(b.begin() + (long)e.offset, b.begin() + (long)(e.offset + e.length)));
            return 0;
        }
    }
    fail(args[0] + ": no entry '" + args[1] + "'");
}

// --- editing a package --------------------------------------------------

// The package name of a package's entries (the part before the first '/'),
// or the file's base name without ".dat" for a package without entries.
std::string packageName(const std::vector<TocEntry> &toc, const std::string &path) {
    if (!toc.empty()) {
        return toc.front().name.substr(0, toc.front().name.find('/'));
    }
    std::string base =
        path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    return endsWith(base, ".dat") ? base.substr(0, base.size() - 4) : base;
}

// add, replace and remove: the package is read, edited and written again
// (to a temporary file first, so that a failure leaves it as it was).
int runEdit(const std::string &command, const std::vector<std::string> &args) {
    if (args.size() < 2) return usage();
    const std::string &path = args[0];
    Bytes b = readFile(path);
    std::vector<TocEntry> toc = readPackage(b, path);
    std::string name = packageName(toc, path);
    std::vector<Entry> entries;
    for (const TocEntry &e : toc) {
        entries.push_back(Entry{
            e.name, Bytes(b.begin() + (long)e.offset, b.begin() + (long)(e.offset + e.length))});
    }
    auto find = [&](const std::string &full) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].name == full) return (long)i;
        }
        return -1L;
    };
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &spec = args[i];
        if (command == "remove") {
            std::string full = spec.rfind(name + "/", 0) == 0 ? spec : name + "/" + spec;
            long at = find(full);
            if (at < 0) fail(path + ": no entry '" + spec + "'");
            entries.erase(entries.begin() + at);
            continue;
        }
        Entry item = readItemSpec(spec, name);
        std::string entry = item.name.substr(name.size() + 1);
        long at = find(item.name);
        if (command == "add") {
            if (at >= 0) fail(path + ": entry '" + entry + "' exists (use replace)");
            entries.push_back(std::move(item));
        } else {
            if (at < 0) fail(path + ": no entry '" + entry + "' to replace (use add)");
            entries[(size_t)at].data = std::move(item.data);
        }
    }
    std::string temporary = path + ".tmp";
    writeFile(temporary, buildPackage(std::move(entries)));
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        remove(temporary.c_str());
        fail("cannot replace " + path + ": " + strerror(errno));
    }
    return 0;
}

void U_CALLCONV collectMessage(void *context, const char *fmt, va_list args) {
    char buffer[512];
    vsnprintf(buffer, sizeof buffer, fmt, args);
    static_cast<std::string *>(context)->append(buffer);
}

// Converts bytes in place with the library's swappers, from the form their
// header declares to (bigEndian, family); fails with the first message.
void swapInPlace(Bytes &b, bool bigEndian, uint8_t family, const std::string &what) {
    if (b.size() > 0x7fffffff) fail(what + ": larger than 2 GB");
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = (int32_t)b.size();
    UDataSwapper *ds = udata_openSwapperForInputData(b.data(), length, bigEndian, family, &status);
    if (U_FAILURE(status)) {
        fail(what + ": not a data item (" + u_errorName(status) + ")");
    }
    std::string messages;
    ds->printError = collectMessage;
    ds->printErrorContext = &messages;
    zylgen::swapItem(ds, b.data(), length, b.data(), &status);
    udata_closeSwapper(ds);
    if (U_FAILURE(status)) {
        // The last message first: a package's own names the entry.
        std::string last = messages;
        while (!last.empty() && last.back() == '\n') last.pop_back();
        size_t lineStart = last.rfind('\n');
        std::string first = messages.substr(0, messages.find('\n'));
        last = lineStart == std::string::npos ? last : last.substr(lineStart + 1);
        fail(what + ": " + (last == first ? first : last + ": " + first) + " (" +
             u_errorName(status) + ")");
    }
}

int runSwap(const std::vector<std::string> &args) {
    if (args.size() != 4 || args[0] != "--to") return usage();
    bool bigEndian = args[1] != "le";
    uint8_t family = args[1] == "ebcdic" ? U_EBCDIC_FAMILY : U_ASCII_FAMILY;
    if (args[1] != "le" && args[1] != "be" && args[1] != "ebcdic") return usage();
    Bytes b = readFile(args[2]);
    swapInPlace(b, bigEndian, family, args[2]);
    writeFile(args[3], b);
    return 0;
}

// Every item valid for this platform: the package's own table of contents
// and headers (readPackage), then the swapper of each item's format, from
// this platform to itself, which changes nothing but checks every offset,
// count and invariant string it meets.
int runCheck(const std::vector<std::string> &args) {
    if (args.size() != 1) return usage();
    Bytes b = readFile(args[0]);
    std::vector<TocEntry> toc = readPackage(b, args[0]);
    for (const TocEntry &e : toc) {
        Bytes item(b.begin() + (long)e.offset, b.begin() + (long)(e.offset + e.length));
        swapInPlace(item, false, U_ASCII_FAMILY, args[0] + ": entry '" + e.name + "'");
    }
    printf("%s: %zu entries, all valid\n", args[0].c_str(), toc.size());
    return 0;
}

// --- items from a text description -------------------------------------
//
//   dataFormat UPro          four characters
//   formatVersion 1.0.0.0
//   dataVersion 5.1.0.0
//   comment TEXT             stored NUL-terminated after the UDataInfo record
//   u8 / u16 / u32 VALUES... payload numbers (decimal or 0x hex), little-endian
//   string TEXT              payload bytes of TEXT and a NUL
//   align N                  pad the payload with zeros to a multiple of N
// '#' starts a comment; the header is padded to a multiple of 16 bytes.

bool parseVersion(const std::string &s, uint8_t v[4]) {
    unsigned a[4];
    char extra;
    int n = sscanf(s.c_str(), "%u.%u.%u.%u%c", &a[0], &a[1], &a[2], &a[3], &extra);
    if (n != 4) return false;
    for (int i = 0; i < 4; ++i) {
        // Checked before narrowing, which would turn 256 into 0. On failure v may be partly
        // overwritten, so the caller must not go on to use it.
        if (a[i] > 255) return false;
        v[i] = (uint8_t)a[i];
    }
    return true;
}

int runItem(const std::vector<std::string> &args) {
    if (args.size() != 2) return usage();
    std::ifstream in(args[1]);
    if (!in) fail("cannot read " + args[1] + ": " + strerror(errno));
    uint8_t format[4] = {0, 0, 0, 0}, formatVersion[4] = {0, 0, 0, 0},
            dataVersion[4] = {0, 0, 0, 0};
    bool haveFormat = false;
    std::string comment;
    Bytes payload;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::string where = args[1] + ":" + std::to_string(lineNumber) + ": ";
        std::istringstream words(line);
        std::string key;
        if (!(words >> key) || key[0] == '#') continue;
        std::string rest;
        std::getline(words, rest);
        size_t b = rest.find_first_not_of(" \t");
        rest = b == std::string::npos ? std::string() : rest.substr(b);
        if (key == "dataFormat") {
            if (rest.size() != 4) fail(where + "dataFormat needs four characters");
            memcpy(format, rest.data(), 4);
            haveFormat = true;
        } else if (key == "formatVersion" || key == "dataVersion") {
            if (!parseVersion(rest, key == "formatVersion" ? formatVersion : dataVersion)) {
                fail(where + key + " needs four numbers 0..255 like 1.0.0.0");
            }
        } else if (key == "comment") {
            comment = rest;
        } else if (key == "string") {
            payload.insert(payload.end(), rest.begin(), rest.end());
            payload.push_back(0);
        } else if (key == "u8" || key == "u16" || key == "u32" || key == "align") {
            std::istringstream values(rest);
            std::string v;
            while (values >> v) {
                if (v[0] == '#') break;
                char *end = nullptr;
                errno = 0;
                unsigned long long n = strtoull(v.c_str(), &end, 0);
                unsigned long long max = key == "u8" ? 0xff : key == "u16" ? 0xffff : 0xffffffffull;
                if (errno != 0 || *end != 0 || n > max) fail(where + "bad number '" + v + "'");
                if (key == "align") {
                    if (n == 0 || n > 4096) fail(where + "bad alignment");
                    padTo(payload, (size_t)n);
                } else {
                    size_t width = key == "u8" ? 1 : key == "u16" ? 2 : 4;
                    for (size_t i = 0; i < width; ++i) payload.push_back((uint8_t)(n >> (8 * i)));
                }
            }
        } else {
            fail(where + "unknown key '" + key + "'");
        }
    }
    if (!haveFormat) fail(args[1] + ": no dataFormat line");
    Bytes out;
    if (zylgen::appendDataHeader(out, format, formatVersion, dataVersion, comment) == 0) {
        fail(args[1] + ": comment too long");
    }
    out.insert(out.end(), payload.begin(), payload.end());
    writeFile(args[0], out);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    try {
        if (command == "build") return runBuild(args);
        if (command == "list") return runList(args);
        if (command == "extract") return runExtract(args);
        if (command == "add" || command == "replace" || command == "remove") {
            return runEdit(command, args);
        }
        if (command == "swap") return runSwap(args);
        if (command == "check") return runCheck(args);
        if (command == "item") return runItem(args);
    } catch (const Failure &f) {
        fprintf(stderr, "zylpkg %s: %s\n", command.c_str(), f.message.c_str());
        return kExitFailed;
    }
    return usage();
}
