// A StringPrep profile as its source text states it (format: README.md): what
// each code point is (unassigned, mapped to a sequence, deleted, or nothing
// special), whether it is prohibited, and the profile's options.
#ifndef ZYL_TOOLS_SPREP_PROFILE_SOURCE_H
#define ZYL_TOOLS_SPREP_PROFILE_SOURCE_H

#include <stdint.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zylgen {

constexpr int32_t kCodePoints = 0x110000;

enum Kind : uint8_t { kNone, kUnassigned, kMap, kDelete };

struct Profile {
    std::vector<uint8_t> kind = std::vector<uint8_t>(kCodePoints, kNone);
    std::vector<bool> prohibited = std::vector<bool>(kCodePoints, false);
    // For kMap: the index of the replacement in replacements.
    std::vector<int32_t> replacement = std::vector<int32_t>(kCodePoints, -1);
    std::vector<std::u32string> replacements;
    uint8_t unicodeVersion[4] = {0, 0, 0, 0};
    uint8_t normalizationVersion[4] = {0, 0, 0, 0};
    bool nfkc = false;
    bool checkBidi = false;
    int lastLine = 0;  // where errors of the profile as a whole are reported
};

// A malformed source: the line (1-based) and why.
struct SourceError : std::runtime_error {
    SourceError(int lineNumber, const std::string &reason)
        : std::runtime_error(reason), line(lineNumber) {}
    int line;
};

// Parses the text of a profile source; throws SourceError.
Profile parseProfile(const std::string &text);

// The "spp" data item of a profile; throws SourceError (at the last line)
// when the profile cannot be encoded.
std::vector<uint8_t> writeProfile(const Profile &profile);

}  // namespace zylgen

#endif  // ZYL_TOOLS_SPREP_PROFILE_SOURCE_H
