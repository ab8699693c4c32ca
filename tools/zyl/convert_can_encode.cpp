// zyl convert --can-encode [FILE|-]: the available converters that can
// encode the input, most specific first.
//
// The input is read in blocks, so memory stays bounded whatever its size; a
// UTF-8 sequence cut by the end of a block is carried into the next one.
// Each block goes through a converter selector built over every available
// converter; a converter stays listed while it can encode every block.
#include "convert_can_encode.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zyl/converter.h"
#include "zyl/converter_selector.h"
#include "zyl/set.h"

namespace zyltool {

namespace {

const size_t kBlockSize = 64 * 1024;

// The available converters, smallest repertoire first, ties by name.
bool convertersBySpecificity(std::vector<std::string> *names, UErrorCode *status) {
    USet *set = uset_openEmpty();
    std::vector<std::pair<int32_t, std::string>> sized;
    for (int32_t i = 0, n = ucnv_countAvailable(); i < n && U_SUCCESS(*status); ++i) {
        const char *name = ucnv_getAvailableName(i);
        UConverter *cnv = ucnv_open(name, status);
        ucnv_getUnicodeSet(cnv, set, UCNV_ROUNDTRIP_SET, status);
        ucnv_close(cnv);
        sized.emplace_back(uset_size(set), name);
    }
    uset_close(set);
    std::sort(sized.begin(), sized.end());
    for (const auto &s : sized) {
        names->push_back(s.second);
    }
    return U_SUCCESS(*status);
}

// The number of bytes at the end of data that begin a UTF-8 sequence the
// data does not finish.
size_t unfinishedTail(const std::string &data) {
    size_t trails = 0;
    size_t i = data.size();
    while (trails < 3 && i > 0 && ((uint8_t)data[i - 1] & 0xc0) == 0x80) {
        --i;
        ++trails;
    }
    if (i == 0) {
        return 0;
    }
    uint8_t lead = (uint8_t)data[i - 1];
    size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    return length > trails + 1 ? trails + 1 : 0;
}

}  // namespace

int convertCanEncode(const char *command, const Args &args) {
    if (args.size() > 1 ||
        (args.size() == 1 && args[0] != "-" && !args[0].empty() && args[0][0] == '-')) {
        return usage(command);
    }
    bool fromStdin = args.empty() || args[0] == "-";
    FILE *in = fromStdin ? stdin : fopen(args[0].c_str(), "rb");
    if (in == nullptr) {
        error(command, "cannot read '" + args[0] + "'");
        return kFailed;
    }
    std::vector<std::string> names;
    UErrorCode status = U_ZERO_ERROR;
    UConverterSelector *sel = nullptr;
    if (convertersBySpecificity(&names, &status)) {
        std::vector<const char *> list;
        list.reserve(names.size());
        for (const std::string &n : names) {
            list.push_back(n.c_str());
        }
        sel = ucnvsel_open(list.data(), (int32_t)list.size(), nullptr, UCNV_ROUNDTRIP_SET, &status);
    }
    if (U_FAILURE(status)) {
        if (!fromStdin) {
            fclose(in);
        }
        error(command, std::string("cannot build the converter selector: ") + u_errorName(status));
        return kFailed;
    }
    std::vector<bool> canEncode(names.size(), true);
    std::string block;         // the carried tail, then the bytes read
    long long blockStart = 0;  // the input offset of block[0]
    int result = kOk;
    std::vector<char> buffer(kBlockSize);
    for (;;) {
        size_t n = fread(buffer.data(), 1, buffer.size(), in);
        bool end = n < buffer.size();
        if (end && ferror(in)) {
            error(command, "read error");
            result = kFailed;
            break;
        }
        block.append(buffer.data(), n);
        size_t tail = end ? 0 : unfinishedTail(block);
        std::string whole = block.substr(0, block.size() - tail);
        long bad = findIllFormedUTF8(whole);
        if (bad >= 0) {
            error(command, "the input is not UTF-8 (at byte offset " +
                               std::to_string(blockStart + bad) + ")");
            result = kFailed;
            break;
        }
        UEnumeration *selected =
            ucnvsel_selectForUTF8(sel, whole.data(), (int32_t)whole.size(), &status);
        std::vector<bool> inBlock(names.size(), false);
        size_t next = 0;
        while (const char *name = uenum_next(selected, nullptr, &status)) {
            while (next < names.size() && names[next] != name) {
                ++next;  // the enumeration keeps the selector's order
            }
            if (next < names.size()) {
                inBlock[next++] = true;
            }
        }
        uenum_close(selected);
        for (size_t i = 0; i < names.size(); ++i) {
            canEncode[i] = canEncode[i] && inBlock[i];
        }
        blockStart += (long long)whole.size();
        block.erase(0, whole.size());
        if (end) {
            break;
        }
    }
    if (!fromStdin) {
        fclose(in);
    }
    ucnvsel_close(sel);
    if (result != kOk) {
        return result;
    }
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (canEncode[i]) {
            out += names[i] + "\n";
        }
    }
    return writeOut(command, out) ? kOk : kFailed;
}

}  // namespace zyltool
