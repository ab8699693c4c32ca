// zyl data: what data the library finds.
//
//   zyl data list [PACKAGE.dat]   entries of the built-in package (or of a
//                                 package file): name, length, format
//   zyl data info TYPE NAME       the header of one item of the library's own
//                                 data, as udata_open(NULL, TYPE, NAME) finds it
//   zyl data swap --to le|be|ebcdic IN OUT
//                                 one item or a whole package converted to
//                                 little-endian ASCII, big-endian ASCII or
//                                 big-endian EBCDIC (OUT may be IN)
//   zyl data check PACKAGE|ITEM   every item's header and structure checked for
//                                 this platform (little-endian ASCII)
#include <stdarg.h>
#include <stdio.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../common/swap_item.h"
#include "command.h"
#include "zyl/data.h"
#include "zyl/data_swap.h"

namespace {

// Inspects and converts binary data items and packages from the command line. run picks a handler
// by the first argument and passes the argument list on whole, so the handlers find their operands
// from index 1. Listing and header display ask the library for the data, while swap and check read
// a file into memory and both go through swapBytes, which converts the buffer in place and returns
// a failure text, empty on success. The swappers' diagnostics reach that text through
// collectMessage and joinMessages. Nothing is kept between calls.
const char kName[] = "data";

// Shows four format bytes as text, with '?' for a byte outside printable ASCII so that binary
// values cannot upset the terminal: 43 00 41 6c gives "C?Al".
std::string fourCC(const uint8_t *p) {
    std::string s;
    for (int i = 0; i < 4; ++i) {
        s += (p[i] >= 0x20 && p[i] < 0x7f) ? (char)p[i] : '?';
    }
    return s;
}

std::string version(const uint8_t *p) {
    return std::to_string(p[0]) + "." + std::to_string(p[1]) + "." + std::to_string(p[2]) + "." +
           std::to_string(p[3]);
}

// Called back from the enumeration in runList, one row for each call. A negative length means that
// the size is not known and prints as "?", padded like a number so the columns stay aligned.
UBool U_EXPORT2 printEntry(void *, const char *entryName, const UDataInfo *info, int32_t length) {
    std::string size = length >= 0 ? std::to_string(length) : std::string("?");
    printf("%-40s %10s  %s %s\n", entryName, size.c_str(), fourCC(info->dataFormat).c_str(),
           version(info->formatVersion).c_str());
    return true;
}

int runList(const zyltool::Args &args) {
    // args[0] is the subcommand itself, so two arguments mean that a package file was named.
    if (args.size() > 2) {
        return zyltool::usage(kName);
    }
    // A null file name selects the built-in data; the error text below makes the same distinction.
    const char *file = args.size() == 2 ? args[1].c_str() : nullptr;
    UErrorCode status = U_ZERO_ERROR;
    int32_t count = udata_enumPackageEntries(file, printEntry, nullptr, &status);
    if (U_FAILURE(status)) {
        std::string what = file != nullptr ? std::string("'") + file + "'" : "the built-in data";
        zyltool::error(kName,
                       status == U_FILE_ACCESS_ERROR
                           ? "cannot open " + what + " (" + u_errorName(status) + ")"
                           : what + " is not a valid data package (" + u_errorName(status) + ")");
        return zyltool::kFailed;
    }
    // The rows are already out by now, printed from within the enumeration; the total follows only
    // when it succeeded.
    printf("%d entries\n", (int)count);
    return zyltool::kOk;
}

int runInfo(const zyltool::Args &args) {
    // TYPE may be an empty string, for an item without a type, but NAME may not. The error message
    // leaves out the dot when TYPE is empty.
    if (args.size() != 3 || args[2].empty()) {
        return zyltool::usage(kName);
    }
    const char *type = args[1].c_str();
    const char *name = args[2].c_str();
    UErrorCode status = U_ZERO_ERROR;
    UDataMemory *item = udata_open(nullptr, type, name, &status);
    if (U_FAILURE(status)) {
        zyltool::error(kName, "no item '" + args[2] + (args[1].empty() ? "" : "." + args[1]) +
                                  "' in the library's data (" + u_errorName(status) + ")");
        return zyltool::kFailed;
    }
    UDataInfo info;
    // udata_getInfo fills in only as much of the structure as the caller's size field announces,
    // so this must be set before the call.
    info.size = sizeof(info);
    udata_getInfo(item, &info);
    int32_t length = udata_getLength(item);
    printf("dataFormat     %s (%02x %02x %02x %02x)\n", fourCC(info.dataFormat).c_str(),
           info.dataFormat[0], info.dataFormat[1], info.dataFormat[2], info.dataFormat[3]);
    printf("formatVersion  %s\n", version(info.formatVersion).c_str());
    printf("dataVersion    %s\n", version(info.dataVersion).c_str());
    printf("byte order     %s\n", info.isBigEndian ? "big-endian" : "little-endian");
    printf("charset family %s\n", info.charsetFamily == 0 ? "ASCII" : "EBCDIC");
    printf("sizeofUChar    %d\n", (int)info.sizeofUChar);
    // A negative length means that the item's size cannot be told; the line is then left out.
    if (length >= 0) {
        printf("payload        %d bytes\n", (int)length);
    }
    udata_close(item);
    return zyltool::kOk;
}

// Collects the swappers' diagnostics; the last one names what failed.
void U_CALLCONV collectMessage(void *context, const char *fmt, va_list args) {
    // A message longer than 511 characters is cut off here; vsnprintf still ends it with a null.
    char buffer[512];
    vsnprintf(buffer, sizeof buffer, fmt, args);
    // The context must be the std::string that swapBytes sets as printErrorContext. Messages are
    // appended with nothing between them, so joinMessages relies on the newlines they bring
    // themselves.
    std::string *messages = static_cast<std::string *>(context);
    *messages += buffer;
}

bool readWhole(const std::string &path, std::vector<char> *bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The swappers' messages, the last first: a package's own message, which
// names the entry, comes after the item swapper's account of the fault.
std::string joinMessages(const std::string &messages) {
    // For example "  bad offset\nentry x failed\n" is split into two lines and comes back as
    // "entry x failed: bad offset".
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < messages.size()) {
        size_t end = messages.find('\n', start);
        if (end == std::string::npos) end = messages.size();
        std::string line = messages.substr(start, end - start);
        size_t text = line.find_first_not_of(' ');
        // Drops the indentation, and leaves out blank lines, which would otherwise add empty parts
        // between the colons.
        if (text != std::string::npos) lines.push_back(line.substr(text));
        // Steps over the newline. Without a final newline, end is the size of the text and start
        // passes it, which ends the loop.
        start = end + 1;
    }
    std::string joined;
    // The test comes before the decrement, so the unsigned index runs from the last line to 0
    // without wrapping, and an empty list gives an empty string.
    for (size_t i = lines.size(); i-- > 0;) {
        joined += (joined.empty() ? "" : ": ") + lines[i];
    }
    return joined;
}

// Converts bytes with a swapper opened for their own header; the failure
// message (empty on success) says why not.
std::string swapBytes(std::vector<char> *bytes, bool bigEndian, uint8_t family) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = (int32_t)(bytes->size());
    // The swapper interface counts in int32_t, so 0x7fffffff bytes is the largest size accepted;
    // length is not used before this test.
    if (bytes->size() > 0x7fffffff) {
        return "larger than 2 GB";
    }
    // The input's byte order and charset family are taken from its own header, so callers name
    // only the output form.
    UDataSwapper *ds =
        udata_openSwapperForInputData(bytes->data(), length, bigEndian, family, &status);
    if (U_FAILURE(status)) {
        return std::string("not a data item (") + u_errorName(status) + ")";
    }
    std::string messages;
    // Set before the first swapItem call so that no diagnostic is missed. messages is a local that
    // outlives ds, which is closed below.
    ds->printError = collectMessage;
    ds->printErrorContext = &messages;
    // A length of -1 asks for the size only, with no output buffer.
    int32_t preflight = zylgen::swapItem(ds, bytes->data(), -1, nullptr, &status);
    // Input and output are the same buffer, so after a failure it may be partly converted; both
    // callers then return without using it.
    int32_t swapped = zylgen::swapItem(ds, bytes->data(), length, bytes->data(), &status);
    // Closed before the status is examined, so that the failure and success paths both release it.
    udata_closeSwapper(ds);
    if (U_FAILURE(status)) {
        return joinMessages(messages) + " (" + u_errorName(status) + ")";
    }
    (void)preflight;
    if (swapped > length) {
        return "the item claims more bytes than the file holds";
    }
    return std::string();
}

int runSwap(const zyltool::Args &args) {
    if (args.size() != 5 || args[1] != "--to") {
        return zyltool::usage(kName);
    }
    bool bigEndian;
    // Only "ebcdic" changes the family; "le" and "be" keep ASCII. Each branch that goes on sets
    // bigEndian.
    uint8_t family = U_ASCII_FAMILY;
    if (args[2] == "le") {
        bigEndian = false;
    } else if (args[2] == "be") {
        bigEndian = true;
    } else if (args[2] == "ebcdic") {
        bigEndian = true;
        family = U_EBCDIC_FAMILY;
    } else {
        return zyltool::usage(kName);
    }
    std::vector<char> bytes;
    if (!readWhole(args[3], &bytes)) {
        zyltool::error(kName, "cannot read '" + args[3] + "'");
        return zyltool::kFailed;
    }
    // The conversion is finished in memory before OUT is opened, because opening truncates it:
    // this is what lets OUT be IN, and a failed conversion leaves OUT untouched.
    std::string why = swapBytes(&bytes, bigEndian, family);
    if (!why.empty()) {
        zyltool::error(kName, "'" + args[3] + "': " + why);
        return zyltool::kFailed;
    }
    std::ofstream out(args[4], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last bytes, so the stream is tested only afterwards; the one test then
    // covers failures to open, write and close.
    out.close();
    if (!out) {
        zyltool::error(kName, "cannot write '" + args[4] + "'");
        return zyltool::kFailed;
    }
    return zyltool::kOk;
}

// An item is valid for this platform when its header says little-endian
// ASCII and the swapper of its format walks it without a fault (a swapper
// from this platform to itself changes no byte but checks every offset,
// count and invariant string it meets).
int runCheck(const zyltool::Args &args) {
    if (args.size() != 2) {
        return zyltool::usage(kName);
    }
    std::vector<char> bytes;
    if (!readWhole(args[1], &bytes)) {
        zyltool::error(kName, "cannot read '" + args[1] + "'");
        return zyltool::kFailed;
    }
    const uint8_t *p = reinterpret_cast<const uint8_t *>(bytes.data());
    // Bytes 8 and 9 of the header hold the byte order and charset family flags, and 24 bytes cover
    // the header's fixed fields. Tested here because swapBytes accepts other platforms' forms and
    // would convert them instead of complaining. A shorter file goes on to swapBytes for its
    // verdict.
    if (bytes.size() >= 24 && (p[8] != 0 || p[9] != 0)) {
        zyltool::error(kName, "'" + args[1] + "': not in this platform's form (" +
                                  (p[8] != 0 ? "big-endian" : "little-endian") + ", " +
                                  (p[9] != 0 ? "EBCDIC" : "ASCII") + ")");
        return zyltool::kFailed;
    }
    // The output form equals the input form, so only the returned message matters; the buffer is
    // dropped.
    std::string why = swapBytes(&bytes, false, U_ASCII_FAMILY);
    if (!why.empty()) {
        zyltool::error(kName, "'" + args[1] + "': " + why);
        return zyltool::kFailed;
    }
    printf("%s: valid\n", args[1].c_str());
    return zyltool::kOk;
}

int run(const zyltool::Args &args) {
    if (!args.empty() && args[0] == "swap") {
        return runSwap(args);
    }
    if (!args.empty() && args[0] == "check") {
        return runCheck(args);
    }
    if (!args.empty() && args[0] == "list") {
        return runList(args);
    }
    if (!args.empty() && args[0] == "info") {
        return runInfo(args);
    }
    // Reached with no arguments as well as with an unknown subcommand.
    return zyltool::usage(kName);
}

// Constructed during static initialization, so no code here calls it. It carries the command's
// name, its entry point run and the help texts; a new subcommand needs its line here as well as a
// branch in run.
const zyltool::Registration
    reg({kName,
         "list [PACKAGE.dat]\ninfo TYPE NAME\nswap --to le|be|ebcdic IN OUT\ncheck FILE",
         "the entries of a data package, one item's header; convert and check items and packages",
         run,
         "list prints each entry of the library's own data package, or of a package file, with "
         "its length and data format; a package whose table of contents or items are cut short "
         "or malformed is an error. info prints the header of one item as the library finds it."
         "\n\n"
         "swap converts one data item or a whole package (its table of contents and every item) "
         "to another platform's form: le is this platform's (little-endian, ASCII family), be "
         "big-endian ASCII, ebcdic big-endian EBCDIC. Names and keys are converted and what is "
         "sorted by name is sorted anew for the output family; OUT may be IN. The library reads "
         "only its own form, so swap a package back with --to le before using it."
         "\n\n"
         "check walks every item of a package (or one item) as the swapper of its format does and "
         "reports the first fault, naming the entry: a header, offset, count or invariant string "
         "that does not hold, or data in another platform's form. It exits 1 on a fault.",
         {{"--to FORM", "swap: the output form, le, be or ebcdic"}},
         {{"zyl data list", "the entries of the built-in package"},
          {"zyl data info zyl uprops", "the header of the properties item"},
          {"zyl data swap --to ebcdic zyldt41l.dat zyldt41e.dat",
           "the package for a big-endian EBCDIC platform"},
          {"zyl data check zyldt41l.dat", "zyldt41l.dat: valid"}}});

}  // namespace
