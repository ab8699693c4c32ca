// Tests of the conversion-table builder zylmakecnv: its error messages, the
// layout of the .cnv items it writes (read back by a small reader of the
// format below, independent of the converter), and determinism.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The result ends in a slash, so callers append a file name directly.
std::string dataDir() {
    return std::string(ZYL_TEST_SOURCE_DIR) + "/tests/conversion/data/";
}

// Scratch files share the makecnv- prefix in the build tree. The names are fixed, so a test that
// reuses one must remove or overwrite what an earlier run left.
std::string tempPath(const std::string &name) {
    return std::string(ZYL_TEST_BINARY_DIR) + "/tests/conversion/makecnv-" + name;
}

// A file that cannot be opened gives an empty result and no error. Callers must check for that, or
// two missing files would compare equal.
Bytes readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The temporary stream is closed at the end of the statement, so the text is on disk before the
// builder is started.
void writeText(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::trunc) << text;
}

// The exit code is -1 when the builder could not be started or did not exit normally; out holds
// standard output and standard error together.
struct BuilderRun {
    int exitCode;
    std::string out;
};

BuilderRun runBuilder(const std::string &args) {
    // The arguments go through the shell as they are, so spaces in them separate arguments.
    // Messages are matched in run.out, hence the redirection of standard error.
    std::string command = std::string(ZYL_MAKECNV) + " " + args + " 2>&1";
    BuilderRun run{-1, ""};
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.out.append(buffer, n);
    // The pipe is read to its end before it is closed; otherwise a builder with much to say could
    // block or be stopped by a broken pipe.
    int status = pclose(pipe);
    // A builder killed by a signal gives -1, which matches none of the codes 0, 1 and 2 that the
    // tests expect.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// ---- a reader of the .cnv layout ----

struct Cnv {
    // The whole file; the accessors below index into it without bounds checks.
    Bytes b;
    size_t mbcs = 0;  // offset of the table header
    uint8_t outputType = 0;
    // The three offsets are in bytes from the table header at mbcs, not from the start of the
    // file.
    uint32_t countStates = 0, countFallbacks = 0, offUnits = 0, offTable = 0, offResults = 0;
    // extOffset 0 means no extension data. options and fullStage2 stay 0 for a version 4 header,
    // which does not have them.
    uint32_t resultsLength = 0, extOffset = 0, options = 0, fullStage2 = 0;
    uint8_t version[4] = {0, 0, 0, 0};
    uint32_t headerLength = 0;

    // Values are little-endian, put together byte by byte, so alignment does not matter.
    uint32_t u16(size_t at) const { return b[at] | b[at + 1] << 8; }
    // The cast keeps the top byte out of the sign bit of int; state entries use bit 31 as a flag.
    uint32_t u32(size_t at) const {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
    }
    // Reads the header fields that the other methods depend on, so it must succeed before they are
    // called.
    bool load(const std::string &path) {
        b = readFile(path);
        // The least a table can have is a 32-byte data header, 100 bytes of static data and a
        // 32-byte table header. An absent file is empty and fails here too.
        if (b.size() < 32 + 100 + 32) return false;
        // The first 16-bit word is the length of the data header, and the 100 bytes of static data
        // follow it. A data header of 32 bytes puts the table header at 132.
        mbcs = u16(0) + 100;
        for (int k = 0; k < 4; ++k) version[k] = b[mbcs + k];
        countStates = u32(mbcs + 4);
        countFallbacks = u32(mbcs + 8);
        offUnits = u32(mbcs + 12);
        offTable = u32(mbcs + 16);
        offResults = u32(mbcs + 20);
        // One word packs two fields: the low byte is the output type and the upper 24 bits are the
        // offset of the extension data. 00012C01 would be type 1 with the extension at 12C.
        uint32_t flags = u32(mbcs + 24);
        outputType = (uint8_t)flags;
        extOffset = flags >> 8;
        resultsLength = u32(mbcs + 28);
        // Counted in 32-bit words. Version 4 has a fixed 8; version 5 keeps its length in the low
        // six bits of the options, so options 4A gives 10 words. The state tables start right
        // after, so a wrong length shifts every state lookup.
        headerLength = 8;
        if (version[0] == 5) {
            options = u32(mbcs + 32);
            headerLength = options & 0x3F;
            fullStage2 = u32(mbcs + 36);
        }
        return true;
    }
    uint8_t staticByte(size_t k) const { return b[u16(0) + k]; }
    // The name follows the 32-bit size at the start of the static data and ends at its zero byte.
    std::string staticName() const {
        return std::string(reinterpret_cast<const char *>(&b[u16(0) + 4]));
    }
    // Bit 0 of the unicodeMask byte says that the table maps code points above U+FFFF.
    bool supplementary() const { return staticByte(79) & 1; }
    // Stage 1 has one entry for 1024 code points: 0x110000 >> 10 is 0x440, and 0x10000 >> 10 is
    // 0x40 for a BMP-only table.
    uint32_t stage1Length() const { return supplementary() ? 0x440 : 0x40; }
    // A state is a row of 256 words, 1024 bytes, indexed by the input byte.
    uint32_t state(uint32_t s, uint8_t byte) const {
        return u32(mbcs + headerLength * 4 + (s * 256 + byte) * 4);
    }
    // version[2] is the high byte of the last code point the fast index covers: 0F for U+0FFF in a
    // single-byte table, D7 for U+D7FF in the others. fromU uses the same two limits.
    bool hasFastIndex() const {
        return version[1] >= 3 && (outputType == 0 ? version[2] >= 0x0F : version[2] >= 0xD7);
    }

    // To Unicode, one character from `start`: returns the number of bytes used
    // (0 illegal or incomplete), the code point (-1 unassigned) and roundtrip.
    size_t toU(const Bytes &in, uint32_t start, int64_t *cp, bool *rt) const {
        // Every transition adds to offset, so after the last byte it identifies the whole path
        // taken and not just the final state.
        uint32_t s = start, offset = 0;
        *cp = -1;
        *rt = false;
        for (size_t i = 0; i < in.size(); ++i) {
            uint32_t e = state(s, in[i]);
            s = (e >> 24) & 0x7F;
            // A clear bit 31 marks a transition: bits 24 to 30 are the next state and the low 24
            // bits are added to the offset.
            if (!(e & 0x80000000u)) {
                offset += e & 0xFFFFFF;
                continue;
            }
            // A final entry has its action in bits 20 to 23 and a 20-bit value below. 802000C5 is
            // action 2 with value C5, a fallback to U+00C5.
            uint32_t action = (e >> 20) & 0xF, value = e & 0xFFFFF;
            uint32_t k = offset + value;
            size_t units = mbcs + offUnits;
            switch (action) {
            case 0:
                *cp = value;
                *rt = true;
                break;
            // Twenty bits cannot hold U+10FFFF, so supplementary code points are stored less
            // 0x10000.
            case 1:
                *cp = value + 0x10000;
                *rt = true;
                break;
            // The two fallback actions mirror 0 and 1 but leave *rt false.
            case 2: *cp = value; break;
            case 3: *cp = value + 0x10000; break;
            // One code unit, at the path's offset plus the entry's value. Here FFFE and FFFF are
            // marks, not characters: unassigned and illegal.
            case 4: {
                uint32_t u = u16(units + 2 * k);
                if (u < 0xFFFE) {
                    *cp = u;
                    *rt = true;
                } else if (u == 0xFFFE) {
                    // The to-Unicode fallbacks follow the state tables as pairs of unit offset and
                    // code point, 8 bytes each. The key is k, the position of the FFFE unit;
                    // without a match *cp stays -1.
                    size_t fb = mbcs + headerLength * 4 + countStates * 1024;
                    for (uint32_t f = 0; f < countFallbacks; ++f) {
                        if (u32(fb + 8 * f) == k) *cp = u32(fb + 8 * f + 4);
                    }
                } else {
                    return 0;
                }
                break;
            }
            // Up to two units at k. Below D800 the first is the character. D800 to DFFF starts a
            // pair, and bit 0x400 marks a fallback: D840 DC00 is a roundtrip to U+20000, DC40 DC00
            // a fallback to it. E000 and E001 say that the character is the next unit, as a
            // roundtrip or a fallback. Another value, such as FFFE, leaves it unassigned.
            case 5: {
                uint32_t u = u16(units + 2 * k), next = u16(units + 2 * k + 2);
                if (u < 0xD800) {
                    *cp = u;
                    *rt = true;
                } else if (u <= 0xDFFF) {
                    *cp = ((int64_t)((u & ~0x400u) - 0xD800) << 10) + (next - 0xDC00) + 0x10000;
                    *rt = (u & 0x400) == 0;
                } else if (u == 0xE000 || u == 0xE001) {
                    *cp = next;
                    *rt = u == 0xE000;
                } else if (u == 0xFFFF) {
                    return 0;
                }
                break;
            }
            // Unassigned is a whole character: the byte count is returned and *cp stays -1, while
            // an illegal sequence returns 0.
            case 6: break;
            default: return 0;
            }
            return i + 1;
        }
        // The input ended on a transition, so the character is incomplete.
        return 0;
    }

    // From Unicode through the base trie: the result bytes, and whether the
    // result is a roundtrip; empty when unassigned (fallbacks count as found).
    Bytes fromU(uint32_t c, bool *rt) const {
        *rt = false;
        // A BMP-only table has no stage 1 entry for a supplementary code point; reading on would
        // take stage 2 data for one.
        if ((c >> 10) >= stage1Length()) return {};
        size_t table = mbcs + offTable, results = mbcs + offResults;
        // The entry is where the stage 2 block starts, counted from the start of stage 1 in units
        // of a stage 2 entry: 16 bits in a single-byte table, 32 bits in the others. For U+4E00
        // this reads entry 0x13, then entry 0x20 of that block.
        uint32_t i1 = u16(table + 2 * (c >> 10));
        if (outputType == 0) {
            uint32_t i2 = u16(table + 2 * (i1 + ((c >> 4) & 0x3F)));
            uint32_t r = u16(results + 2 * (i2 + (c & 0xF)));
            // The fast index saves a step by taking six low bits at once. That works if the four
            // 16-entry result blocks of each 64 code points lie in a row, which the comparison
            // with the normal lookup checks.
            if (hasFastIndex() && c < 0x1000) {
                // sbcsIndex: the stage 2 entry of the 64 code points, + (c & 0x3F).
                uint32_t run = u16(table + 2 * (i1 + (((c & ~0x3Fu) >> 4) & 0x3F)));
                EXPECT_EQ(r, u16(results + 2 * (run + (c & 0x3F)))) << std::hex << c;
            }
            *rt = r >= 0xF00;
            // The bits above the byte give the kind of result: F41 is a roundtrip to 41, 861 a
            // fallback to 61, and anything below 800 no mapping.
            if (r < 0x800) return {};
            return {(uint8_t)r};
        }
        uint32_t e = u32(table + 4 * (i1 + ((c >> 4) & 0x3F)));
        // The low half of the stage 2 entry is the number of a block of 16 results, and the high
        // half has a roundtrip flag for each of them. For U+4E05 that is result 5 of the block and
        // bit 21 of the entry.
        uint32_t index = (e & 0xFFFF) * 16 + (c & 0xF);
        *rt = (e >> (16 + (c & 0xF))) & 1;
        if (hasFastIndex() && c <= 0xD7FF) {
            // In these tables the fast index is a separate array right behind the results, with
            // one 16-bit entry for 64 code points.
            size_t fast = results + resultsLength;
            uint32_t at = u16(fast + 2 * (c >> 6));
            uint32_t fastIndex = at + (c & 0x3F);
            // Unmapped code points may differ harmlessly: with both entries zero, low bits 1F give
            // index 0F through the trie but 1F through the fast index. Such pairs in the first 64
            // results are not compared.
            if (at != 0 || index >= 64) {
                EXPECT_EQ(index, fastIndex) << std::hex << c;
            }
        }
        uint32_t v;
        // Bytes stored for each result, which for types 8 and 9 is one less than their longest
        // character.
        int width = (outputType == 2 || outputType == 9) ? 3 : outputType == 3 ? 4 : 2;
        if (width == 2) {
            v = u16(results + 2 * index);
        } else if (width == 4) {
            v = u32(results + 4 * index);
        } else {
            size_t at = results + 3 * index;
            // Three-byte results are stored with the first byte first, unlike the little-endian
            // 16-bit and 32-bit ones.
            v = b[at] << 16 | b[at + 1] << 8 | b[at + 2];
        }
        // The flag is also what separates a real mapping to byte 00 from no mapping, as both have
        // the value 0.
        if (!*rt && v == 0) return {};  // a non-zero result without the flag is a fallback
        Bytes out;
        // Three-byte characters are packed into 16 bits by dropping the lead byte 8E or 8F and
        // clearing one high bit to tell which it was. B021 unpacks to 8F B0 A1, and 21B0 to 8E A1
        // B0. With both high bits set it is a plain pair.
        if (outputType == 8 && v > 0xFF) {
            if ((v & 0x8080) == 0x8080) {
                out = {(uint8_t)(v >> 8), (uint8_t)v};
            } else if (v & 0x8000) {
                out = {0x8F, (uint8_t)(v >> 8), (uint8_t)(v | 0x80)};
            } else {
                out = {0x8E, (uint8_t)(v >> 8 | 0x80), (uint8_t)v};
            }
            return out;
        }
        // The same packing with one more byte: B021A1 is 8F B0 A1 A1, and 21B0A1 is 8E A1 B0 A1.
        if (outputType == 9 && v > 0xFFFF) {
            uint8_t b0 = v >> 16, b1 = v >> 8, b2 = v;
            if ((b0 & 0x80) && (b1 & 0x80)) return {b0, b1, b2};
            if (b0 & 0x80) return {0x8F, b0, (uint8_t)(b1 | 0x80), b2};
            return {0x8E, (uint8_t)(b0 | 0x80), b1, b2};
        }
        // The length is not stored but follows from the size of the value, so 889F is two bytes.
        // Leading zero bytes of a character would be lost.
        int n = v <= 0xFF ? 1 : v <= 0xFFFF ? 2 : v <= 0xFFFFFF ? 3 : 4;
        for (int k = n - 1; k >= 0; --k) out.push_back((uint8_t)(v >> (8 * k)));
        return out;
    }

    // Extension data.
    size_t ext() const { return mbcs + extOffset; }
    // The extension data starts with an array of 32-bit words. Some are byte offsets from ext(),
    // others are lengths, so the offsets are added to ext() and not to mbcs.
    int32_t index(int k) const { return (int32_t)u32(ext() + 4 * k); }

    // Full-input to-Unicode match: the result value without the roundtrip bit
    // in *value and the roundtrip flag; false when nothing matches all bytes.
    bool extToU(const Bytes &in, std::vector<uint32_t> *cps, bool *rt) const {
        // A table may have extension data for the from-Unicode direction alone; its to-Unicode
        // length is then 0.
        if (extOffset == 0 || index(2) <= 0) return false;
        size_t words = ext() + index(1);
        uint32_t section = 0, value = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            // A section is a header word and then one word for each possible next byte. The
            // header's top byte is the number of those words, and its low 24 bits are the result
            // if the match ends here.
            uint32_t header = u32(words + 4 * section);
            uint32_t count = header >> 24, found = 0;
            for (uint32_t k = 1; k <= count; ++k) {
                uint32_t e = u32(words + 4 * (section + k));
                if ((e >> 24) == in[i]) found = e & 0xFFFFFF;
            }
            if (found == 0) return false;
            // Small values are the index of the next section, larger ones a result. If the input
            // ends on a section, its header supplies the value, which is 0 when the bytes are just
            // the beginning of longer mappings.
            if (found < 0x1F0000) {
                section = found;
                value = i + 1 == in.size() ? u32(words + 4 * section) & 0xFFFFFF : 0;
            } else {
                // A result with input left over is a shorter match, which does not count here.
                if (i + 1 != in.size()) return false;
                value = found;
            }
        }
        if (value == 0) return false;
        *rt = (value & 0x800000) != 0;
        value &= ~0x800000u;
        cps->clear();
        // A single code point is stored with 1F0000 added: 1F4E00 is U+4E00, and U+10FFFF gives
        // 2FFFFF, just below the limit.
        if (value < 0x300000) {
            cps->push_back(value - 0x1F0000);
            return true;
        }
        // Longer results keep their length plus 12 above bit 18 and the start of the text below
        // it: 380000 >> 18 is 14, so two units from index 0. The length counts UTF-16 units, so a
        // surrogate pair uses up two.
        uint32_t length = (value >> 18) - 12, start = value & 0x3FFFF;
        size_t uchars = ext() + index(3);
        for (uint32_t k = 0; k < length; ++k) {
            uint32_t u = u16(uchars + 2 * (start + k));
            if (u >= 0xD800 && u <= 0xDBFF) {
                uint32_t t = u16(uchars + 2 * (start + ++k));
                u = ((u - 0xD800) << 10) + (t - 0xDC00) + 0x10000;
            }
            cps->push_back(u);
        }
        return true;
    }

    // Full-input from-Unicode match: the result value (0 when none).
    uint32_t extFromU(const std::vector<uint32_t> &cps) const {
        if (extOffset == 0) return 0;
        // The first code point is looked up in a trie and the rest in sections, so cps must not be
        // empty.
        uint32_t c = cps[0];
        if ((int32_t)(c >> 10) >= index(11)) return 0;
        size_t s12 = ext() + index(10), s3 = ext() + index(13), s3b = ext() + index(15);
        // Stages 1 and 2 share one 16-bit array, and stage 1 entries are indexes into it.
        uint32_t i2 = u16(s12 + 2 * (u16(s12 + 2 * (c >> 10)) + ((c >> 4) & 0x3F)));
        // Stage 2 values are stored divided by four, hence the multiplication. Stage 3 then gives
        // an index into the 32-bit values, which lets equal values be shared.
        uint32_t i3 = u16(s3 + 2 * (i2 * 4 + (c & 0xF)));
        uint32_t v = u32(s3b + 4 * i3);
        // Sections match UTF-16 units, so the code points after the first are split: U+20000
        // becomes D840 DC00.
        std::vector<uint16_t> rest;
        for (size_t k = 1; k < cps.size(); ++k) {
            if (cps[k] > 0xFFFF) {
                rest.push_back((uint16_t)(0xD7C0 + (cps[k] >> 10)));
                rest.push_back((uint16_t)(0xDC00 | (cps[k] & 0x3FF)));
            } else {
                rest.push_back((uint16_t)cps[k]);
            }
        }
        // A result in the trie means that no longer sequence starts with this code point, so it
        // counts just when nothing follows. A smaller non-zero value is the index of a section.
        if (v == 0 || v >= 0x1F0000) return rest.empty() ? v : 0;
        size_t uchars = ext() + index(5), values = ext() + index(6);
        uint32_t section = v;
        for (size_t k = 0; k < rest.size(); ++k) {
            // Two parallel arrays: uchars holds the number of units and then the units, and values
            // holds at the same indexes what each leads to. The value beside the count is the
            // result for a match that ends at the section.
            uint32_t n = u16(uchars + 2 * section), found = 0;
            for (uint32_t j = 1; j <= n; ++j) {
                if (u16(uchars + 2 * (section + j)) == rest[k])
                    found = u32(values + 4 * (section + j));
            }
            if (found == 0) return 0;
            // Results have their byte length from bit 24 up, so a smaller value is another
            // section.
            if (found < 0x1000000) {
                section = found;
                if (k + 1 == rest.size()) return u32(values + 4 * section);
            } else {
                return k + 1 == rest.size() ? found : 0;
            }
        }
        // Reached when there is just one code point and it also starts longer sequences; its own
        // result is then in the section.
        return u32(values + 4 * section);
    }
    Bytes extBytes(uint32_t v) const {
        // Bits 24 to 28 are the length; bit 31, the roundtrip flag, is masked off. Up to three
        // bytes sit in the value itself, so 8200889F is 88 9F. For longer results the low 24 bits
        // are an offset into the extension's byte array.
        uint32_t n = (v >> 24) & 0x1F;
        Bytes out;
        if (n <= 3) {
            for (int k = (int)n - 1; k >= 0; --k) out.push_back((uint8_t)(v >> (8 * k)));
        } else {
            size_t at = ext() + index(8) + (v & 0xFFFFFF);
            out.assign(b.begin() + at, b.begin() + at + n);
        }
        return out;
    }
};

// ---- the sources ----

struct SourceMapping {
    // More than one when a sequence of code points maps as a whole.
    std::vector<uint32_t> cps;
    Bytes bytes;
    // '=' is a roundtrip, '<' maps to Unicode only, '>' from Unicode only, and '~' sends the code
    // point to subchar1.
    char mark;
    int line;
};

// What readSource takes from a .map file. A header line that is absent leaves its string empty, or
// subChar1 at -1.
struct Source {
    std::string name, layout, base;
    int subChar1 = -1;
    std::vector<SourceMapping> mappings;
};

// A second parser for the sources, so that the builder's own reading is checked too. It expects a
// well-formed file with one U+ mapping a line; it does not expand @ rows.
Source readSource(const std::string &path) {
    Source s;
    std::ifstream in(path);
    std::string line;
    bool mappings = false;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so the numbers in failures match
        // the file.
        ++lineNo;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::vector<std::string> tok;
        for (std::string w; words >> w;) tok.push_back(w);
        if (tok.empty()) continue;
        if (!mappings) {
            if (tok[0] == "name") s.name = tok[1];
            if (tok[0] == "layout") s.layout = tok[1];
            if (tok[0] == "base") s.base = tok[1];
            if (tok[0] == "subchar1") s.subChar1 = std::stoi(tok[1], nullptr, 16);
            if (tok[0] == "mappings") mappings = true;
            continue;
        }
        if (tok[0] == "end") break;
        SourceMapping m;
        std::string cps = tok[0];
        for (size_t at = 0; at < cps.size();) {
            // The search starts behind the plus of "U+". In U+304B+U+309A it finds the one at
            // index 6, takes 304B, and goes on at 7 with U+309A. Without another plus, substr
            // stops at the end of the text.
            size_t plus = cps.find('+', at + 2);
            m.cps.push_back(std::stoul(cps.substr(at + 2, plus - at - 2), nullptr, 16));
            at = plus == std::string::npos ? cps.size() : plus + 1;
        }
        for (size_t k = 0; k < tok[1].size(); k += 2) {
            m.bytes.push_back((uint8_t)std::stoul(tok[1].substr(k, 2), nullptr, 16));
        }
        // A mapping without a mark is a roundtrip.
        m.mark = tok.size() > 2 ? tok[2][0] : '=';
        m.line = lineNo;
        s.mappings.push_back(m);
    }
    return s;
}

// Two lower-case digits a byte without spaces, so that a failed comparison shows readable bytes.
std::string hex(const Bytes &b) {
    std::string s;
    char buf[4];
    for (uint8_t x : b) {
        snprintf(buf, sizeof buf, "%02x", x);
        s += buf;
    }
    return s;
}

// These tables must exist before the test runs; it reads them and does not build them.
std::string compiled(const std::string &name) {
    return std::string(ZYL_TEST_CNV_DIR) + "/" + name + ".cnv";
}

// ---- error messages ----

TEST(MakeCnvTest, MalformedSourcesReportTheLineAndWriteNothing) {
    const std::string sbcs = "name t\nbytes 1 1\nsubchar 1a\n";  // lines 1..3
    // State 0 has single bytes 00..7f and lead bytes 81..fe, state 1 the trail bytes 40..fe, so 81
    // alone is an unfinished character.
    const std::string dbcs = "name t\nbytes 1 2\nsubchar fe fe\nstate 00..7f 81..fe->1\n"
                             "state 40..fe\n";  // lines 1..5
    struct Case {
        std::string source;
        std::string expected;
        const char *why;
    } cases[] = {
        {sbcs + "colour red\nmappings\nend\n", ":4: unknown keyword 'colour'", "keyword"},
        {"name t\nbytes 1 1\nmappings\nend\n", ":3: missing required header line 'subchar'",
         "required line"},
        {sbcs + "mappings\nU+0041 4g\nend\n", ":5: malformed hex bytes", "bytes"},
        {sbcs + "mappings\nU+41 41\nend\n", ":5: malformed code point", "3 hex digits"},
        {sbcs + "mappings\nU+110000 41\nend\n", ":5: code point out of range", "range"},
        {sbcs + "mappings\nU+DC00 41\nend\n", ":5: surrogate code point", "surrogate"},
        {sbcs + "mappings\nU+0041 41 ?\nend\n", ":5: unknown mark", "mark"},
        {sbcs + "subchar1 1a\nmappings\nend\n", ":4: subchar1 in a single-byte table", "subchar1"},
        {sbcs + "state 00..7f\nmappings\nU+00E9 e9\nend\n",
         ":6: byte sequence is illegal in the state table", "illegal byte"},
        {dbcs + "mappings\nU+4E00 81\nend\n", ":7: byte sequence is not a whole character",
         "lead byte alone"},
        {"name t\nbytes 1 2\nsubchar fe fe\nstate 00..7f 81->1\nstate 40..7e->2\nstate 40..7e\n"
         "mappings\nU+4E00 814041\nend\n",
         ":8: byte sequence longer than 2 bytes", "longer than MAX"},
        {"name t\nbytes 2 2\nsubchar fe fe\nstate 00..7f 81..fe->1\nstate 40..fe\n"
         "mappings\nU+0041 41\nend\n",
         ":7: byte sequence shorter than 2 bytes", "shorter than MIN"},
        {sbcs + "mappings\nU+0041 41\nU+0041 42\nend\n",
         ":6: two roundtrips for the same code point (first on line 5)", "code point twice"},
        {sbcs + "mappings\nU+0041 41\nU+0042 41\nend\n",
         ":6: two roundtrips for the same bytes (first on line 5)", "bytes twice"},
        {sbcs + "mappings\nU+0041 41\nU+0042 41 <\nend\n", ":6: two mappings for the same bytes",
         "roundtrip and reverse fallback"},
        {"name t\nbytes 1 2\nsubchar fe fe\nstate 00..7f 81..fe->5\nstate 40..fe\nmappings\nend\n",
         ":4: state entry points at state 5, which does not exist", "missing state"},
        {"name t\nbytes 1 2\nsubchar fe fe\nstate 00..7f\nstate 40..fe\nmappings\nend\n",
         ":5: state 1 is reachable from nowhere", "orphan state"},
        {"name t\nbytes 1 2\nsubchar fe fe\nstate 00..7f 81->1\nstate 40..fe->1\nmappings\nend\n",
         ":5: transitions loop through state 1", "loop"},
        {sbcs + "base other\nmappings\nend\n", ":4: base without layout ext", "base"},
        {sbcs + "layout ext\nmappings\nend\n", ":4: layout ext needs a base line", "ext no base"},
        {sbcs + "mappings\nU+00E9 1a ~\nend\n", ":5: '~' mapping without subchar1", "~"},
        {sbcs + "state 00..7f 80->1/bogus\nmappings\nend\n", ":4: unknown action 'bogus'",
         "action"},
        {sbcs + "mappings\nU+0041 41\n", ":5: missing 'end' line", "unterminated"},
        {"name t\nbytes 1 2\nsubchar fe fe\nmappings\nend\n",
         ":2: a multi-byte table needs state lines", "no states"},
        {sbcs + "mappings\nend\nU+0041 41\n", ":6: text after 'end'", "trailing"},
        {sbcs + "mappings\n@fe 0041 0042 0043\nend\n", ":5: row runs past byte ff", "row past ff"},
        {sbcs + "mappings\n@41 0041*0\nend\n", ":5: malformed count", "row count"},
        {sbcs + "mappings\n@4 0041\nend\n", ":5: malformed hex bytes", "row bytes"},
        {sbcs + "mappings\n@41 D7FF*2\nend\n", ":5: surrogate code point", "row into surrogates"},
        {sbcs + "mappings\n@41 0041\nU+0041 42\nend\n",
         ":6: two roundtrips for the same code point (first on line 5)", "row and line"},
    };
    const std::string source = tempPath("bad.map"), out = tempPath("bad.cnv");
    for (const Case &c : cases) {
        writeText(source, c.source);
        // Removes the output of an earlier run, so that a file found afterwards must come from
        // this one.
        unlink(out.c_str());
        BuilderRun run = runBuilder("-o " + out + " " + source);
        EXPECT_EQ(run.exitCode, 1) << c.why;
        EXPECT_NE(run.out.find(source + c.expected), std::string::npos) << c.why << ": " << run.out;
        EXPECT_NE(access(out.c_str(), F_OK), 0) << c.why << ": output written";
    }
    // More than 128 states.
    std::string many = "name t\nbytes 1 2\nsubchar fe fe\nstate 00..7f 81->1\n";
    for (int s = 1; s < 129; ++s) many += "state 40..7e 80->" + std::to_string(s + 1) + "\n";
    writeText(source, many + "mappings\nend\n");
    BuilderRun run = runBuilder("-o " + out + " " + source);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find(source + ":132: more than 128 states"), std::string::npos) << run.out;
    // Bad arguments.
    EXPECT_EQ(runBuilder("").exitCode, 2);
    // Wrong arguments exit with 2, errors in a source with 1.
    EXPECT_EQ(runBuilder("--frobnicate " + source).exitCode, 2);
}

// ---- layout ----

TEST(MakeCnvTest, SingleByteTableLayout) {
    Cnv t;
    ASSERT_TRUE(t.load(compiled("zyltest-sbcs")));
    // Data header: "cnvt" 6.2.
    EXPECT_EQ(std::string(t.b.begin() + 12, t.b.begin() + 16), "cnvt");
    EXPECT_EQ(t.b[16], 6);
    EXPECT_EQ(t.b[17], 2);
    // Static data.
    EXPECT_EQ(t.u32(32), 100u);
    EXPECT_EQ(t.staticName(), "zyltest-sbcs");
    EXPECT_EQ(t.staticByte(69), 2);     // conversionType
    EXPECT_EQ(t.staticByte(70), 1);     // minBytesPerChar
    EXPECT_EQ(t.staticByte(72), 0x1a);  // subChar
    EXPECT_EQ(t.staticByte(76), 1);     // subCharLen
    EXPECT_EQ(t.staticByte(77), 1);     // hasToUnicodeFallback
    EXPECT_EQ(t.staticByte(78), 1);     // hasFromUnicodeFallback
    EXPECT_EQ(t.staticByte(79), 0);     // unicodeMask
    // Table header: 5.3 with the fast index byte, one state, SBCS, no extension.
    EXPECT_EQ(t.version[0], 5);
    EXPECT_EQ(t.version[1], 3);
    EXPECT_EQ(t.version[2], 0x0F);
    EXPECT_EQ(t.headerLength, 10u);
    EXPECT_EQ(t.countStates, 1u);
    EXPECT_EQ(t.outputType, 0);
    EXPECT_EQ(t.extOffset, 0u);
    struct Entry {
        uint8_t byte;
        // The raw words are compared, without going through toU, so that an error in the reader
        // cannot hide one in the layout.
        uint32_t entry;
        const char *why;
    } entries[] = {
        {0x41, 0x80000041, "valid direct 16 of U+0041"},
        {0x80, 0x800020AC, "valid direct 16 of U+20AC"},
        {0x83, 0x802000C5, "fallback direct 16 of U+00C5"},
        {0x82, 0x8060FFFE, "unassigned, 0xFFFE in the low bits"},
        {0xFF, 0x8070FFFF, "illegal, 0xFFFF in the low bits"},
    };
    for (const Entry &e : entries) EXPECT_EQ(t.state(0, e.byte), e.entry) << e.why;
    // From Unicode: roundtrip and fallback results.
    size_t table = t.mbcs + t.offTable, results = t.mbcs + t.offResults;
    // Returns the whole result with its kind bits, which fromU removes.
    auto result = [&](uint32_t c) {
        uint32_t i2 = t.u16(table + 2 * (t.u16(table + 2 * (c >> 10)) + ((c >> 4) & 0x3F)));
        return t.u16(results + 2 * (i2 + (c & 0xF)));
    };
    EXPECT_EQ(result(0x41), 0xF41u);
    EXPECT_EQ(result(0xE5), 0x861u);  // fallback U+00E5 -> 61
    EXPECT_EQ(result(0xC5), 0u);      // a to-Unicode-only fallback has no result
    EXPECT_EQ(result(0x4E00), 0u);
    // The empty stage 2 block: stage 1 entries of unmapped blocks equal the stage 1 length.
    EXPECT_EQ(t.u16(table + 2 * 0x3F), 0x40u);
}

TEST(MakeCnvTest, DoubleByteTableLayout) {
    Cnv t;
    ASSERT_TRUE(t.load(compiled("orv-943_P130-1999")));
    EXPECT_EQ(t.outputType, 1);
    EXPECT_EQ(t.countStates, 2u);
    EXPECT_EQ(t.version[2], 0xD7);  // fast index up to U+D7FF
    // State 0: single bytes direct, lead bytes are transitions to state 1.
    EXPECT_EQ(t.state(0, 0x5C), 0x800000A5u);
    // The shift keeps bit 31, so this checks both that the entry is a transition and that it leads
    // to state 1.
    EXPECT_EQ(t.state(0, 0x88) >> 24, 1u);
    EXPECT_EQ(t.state(0, 0xFD), 0x8070FFFFu);
    // State 1: valid 16 entries through unicodeCodeUnits; trail 7f is illegal.
    EXPECT_EQ((t.state(1, 0x9F) >> 20) & 0xF, 4u);
    EXPECT_EQ((t.state(1, 0x7F) >> 20) & 0xF, 7u);
    // Roundtrip flags: U+4E00 (889f) is a roundtrip; U+007E (8160) a fallback,
    // which a fast-index table keeps in the extension data.
    bool rt;
    EXPECT_EQ(hex(t.fromU(0x4E00, &rt)), "889f");
    EXPECT_TRUE(rt);
    // The base table must say "unassigned" here, as the extension data is looked at only then.
    EXPECT_EQ(hex(t.fromU(0x7E, &rt)), "");
    EXPECT_EQ(t.extBytes(t.extFromU({0x7E})), Bytes({0x81, 0x60}));
}

// Transitions that no mapping passes through share one run of unassigned units:
// every sequence through them is a whole, unassigned character.
TEST(MakeCnvTest, UnusedTransitionsLeadToUnassignedCharacters) {
    struct Case {
        const char *table;
        Bytes bytes;
        const char *why;
    } cases[] = {
        {"orv-943_P130-1999", {0x9F, 0x40}, "unused lead byte"},
        {"orv-943_P130-1999", {0x88, 0x40}, "used lead byte, unmapped trail"},
        {"zyltest-4byte", {0xFE, 0x80}, "unused two-byte lead"},
        {"zyltest-4byte", {0x84, 0x39, 0x84, 0x39}, "unused four-byte path"},
        {"zyltest-4byte", {0x90, 0x30, 0x81, 0x39}, "used four-byte path, unmapped last byte"},
        {"zyltest-euc4", {0x8E, 0xB0, 0xFE, 0xFE}, "unused four-byte plane"},
    };
    for (const Case &c : cases) {
        Cnv t;
        ASSERT_TRUE(t.load(compiled(c.table)));
        int64_t cp;
        bool rt;
        // The full length with -1 means unassigned; an illegal or cut sequence would return 0.
        EXPECT_EQ(t.toU(c.bytes, 0, &cp, &rt), c.bytes.size()) << c.why;
        EXPECT_EQ(cp, -1) << c.why;
    }
    // Only the used lead bytes of the four-byte table own units: a lead of state 4
    // reaches 2 two-byte finals and 10 x 4 paths to the last byte, whose mapped
    // finals take 5 units (two pairs for the supplementary code points and one);
    // 81 and 90 own theirs, 82..84 share the zone.
    Cnv t;
    ASSERT_TRUE(t.load(compiled("zyltest-4byte")));
    // The code units end where the from-Unicode table begins. Three sets of 2 + 200 units make 606
    // units, or 1212 bytes.
    EXPECT_EQ(t.offTable - t.offUnits, 3u * (2 + 10 * 4 * 5) * 2);
}

TEST(MakeCnvTest, SmallFormStoresTheTailOfStage2AndTheFastIndex) {
    Cnv small, full;
    ASSERT_TRUE(small.load(compiled("zyltest-small")));
    ASSERT_TRUE(full.load(compiled("zyltest-header4")));
    EXPECT_EQ(small.version[0], 5);
    EXPECT_EQ(small.version[1], 3);
    // The low six bits are the header length of 10 words, and 0x40 is a flag of the small form.
    EXPECT_EQ(small.options, 10u | 0x40u);
    EXPECT_EQ(full.version[0], 4);
    EXPECT_EQ(full.version[1], 3);
    EXPECT_EQ(full.headerLength, 8u);
    // Same state tables and result length; the stored stage 2 is the end of the full one.
    EXPECT_EQ(small.resultsLength, full.resultsLength);
    uint32_t l1 = small.stage1Length();
    // The distance is in 32-bit words. Stage 1 has 16-bit entries, so it takes up l1 / 2 of them,
    // and what is left is stage 2.
    uint32_t fullStage2 = (full.offResults - full.offTable) / 4 - l1 / 2;
    EXPECT_EQ(small.fullStage2, fullStage2);
    uint32_t stored = (small.offResults - small.offTable) / 4 - l1 / 2;
    // Must stop the test: with more stored words than the full table has, the comparison below
    // would start before its stage 2.
    ASSERT_LE(stored, fullStage2);
    EXPECT_TRUE(std::equal(small.b.begin() + small.mbcs + small.offTable + 2 * l1,
                           small.b.begin() + small.mbcs + small.offResults,
                           full.b.begin() + full.mbcs + full.offResults - 4 * stored));
    // The fast index: at the result array of the small form, after it in the full form.
    EXPECT_TRUE(std::equal(small.b.begin() + small.mbcs + small.offResults,
                           small.b.begin() + small.mbcs + small.offResults + 2 * (0xD800 >> 6),
                           full.b.begin() + full.mbcs + full.offResults + full.resultsLength));
    // The rebuild restores roundtrips only: a from-Unicode fallback is in the extension
    // data, while a to-Unicode fallback stays in the stored state table.
    EXPECT_EQ(small.extBytes(small.extFromU({0xEA})), Bytes({0x81, 0x84}));
    int64_t cp;
    // Starts as true, so that the check for false shows that toU has set it.
    bool rt = true;
    EXPECT_EQ(small.toU({0x81, 0x83}, 0, &cp, &rt), 2u);
    EXPECT_EQ(cp, 0xE8);
    EXPECT_FALSE(rt);
}

TEST(MakeCnvTest, ExtensionOnlyTableNamesItsBaseAndDropsItsMappings) {
    Cnv t;
    ASSERT_TRUE(t.load(compiled("zyltest-siso-dbcs")));
    EXPECT_EQ(t.outputType, 14);
    EXPECT_EQ(t.countStates, 0u);
    // With no state tables, the name of the base table comes right after the header.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&t.b[t.mbcs + t.headerLength * 4])),
              "zyltest-siso");
    EXPECT_EQ(t.staticByte(70), 2);
    EXPECT_EQ(t.staticByte(71), 2);
    EXPECT_EQ(t.extBytes(t.extFromU({0x4E80})), Bytes({0x4f, 0x50}));
    EXPECT_EQ(t.extFromU({0x3000}), 0u);  // identical to the base's: dropped
    // Identical to a mapping of the base's extension data, which this table's replaces: kept.
    EXPECT_EQ(t.extBytes(t.extFromU({0x304B, 0x309A})), Bytes({0x4f, 0x41}));
}

TEST(MakeCnvTest, ExtensionOnlyMappingsAreCheckedAgainstTheBase) {
    const std::string base = dataDir() + "zyltest-siso.map", source = tempPath("ext.map"),
                      out = tempPath("ext.cnv");
    const std::string header = "name t\nbytes 2 2\nsubchar fe fe\nlayout ext\n";  // lines 1..4
    struct Case {
        std::string source;
        std::string expected;
        const char *why;
    } cases[] = {
        {header + "base zyltest-siso\nmappings\nU+4E81 0e41\nend\n",
         source + ":7: byte sequence contains a shift byte", "SO inside double-byte text"},
        {header + "base zyltest-siso\nmappings\nU+4E81 4f\nend\n",
         source + ":7: byte sequence is not a whole character", "lead byte alone"},
        {header + "base other\nmappings\nend\n", base + ": the base source is 'zyltest-siso'",
         "wrong base source"},
    };
    for (const Case &c : cases) {
        writeText(source, c.source);
        unlink(out.c_str());
        BuilderRun run = runBuilder("--base " + base + " -o " + out + " " + source);
        EXPECT_EQ(run.exitCode, 1) << c.why;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.why << ": " << run.out;
        EXPECT_NE(access(out.c_str(), F_OK), 0) << c.why << ": output written";
    }
}

// Every mapping of every test table is where the converter looks for it: the
// base tables, or (when the base tables leave it unassigned) the extension data.
TEST(MakeCnvTest, EveryTestTableHoldsItsMappings) {
    // The tables here have state tables of their own, which toU needs; an extension-only table
    // would have to be read together with its base.
    const char *tables[] = {"zyltest-sbcs",    "zyltest-ebcdic",    "orv-943_P130-1999",
                            "zyltest-ext",     "zyltest-mbcs-sub1", "zyltest-siso",
                            "zyltest-euc3",    "zyltest-euc4",      "zyltest-4byte",
                            "zyltest-header4", "zyltest-gb18030"};
    for (const char *name : tables) {
        SCOPED_TRACE(name);
        Source src = readSource(dataDir() + name + ".map");
        Cnv t;
        ASSERT_TRUE(t.load(compiled(name)));
        // Type 12 switches between single and double bytes with SO and SI. The sources list
        // double-byte mappings without the shift bytes, so matching must start in the state that
        // 0E leads to.
        uint32_t dbcsState = t.outputType == 12 ? (t.state(0, 0x0E) >> 24) & 0x7F : 0;
        for (const SourceMapping &m : src.mappings) {
            SCOPED_TRACE("line " + std::to_string(m.line));
            if (m.mark == '=' || m.mark == '<') {
                uint32_t start = m.bytes.size() >= 2 ? dbcsState : 0;
                int64_t cp;
                bool rt;
                size_t used = t.toU(m.bytes, start, &cp, &rt);
                ASSERT_NE(used, 0u) << "illegal";
                // A result in the base table wins and the extension is not consulted. The length
                // is checked as well, because a shorter base character would hide a longer
                // extension mapping.
                if (cp >= 0) {
                    EXPECT_EQ(used, m.bytes.size()) << "a longer match is hidden by the base";
                    EXPECT_EQ(m.cps, std::vector<uint32_t>{(uint32_t)cp});
                    EXPECT_EQ(rt, m.mark == '=');
                } else {
                    std::vector<uint32_t> cps;
                    ASSERT_TRUE(t.extToU(m.bytes, &cps, &rt)) << "to Unicode: not found";
                    EXPECT_EQ(cps, m.cps);
                    EXPECT_EQ(rt, m.mark == '=');
                }
            }
            if (m.mark == '=' || m.mark == '>' || m.mark == '~') {
                bool rt = false;
                Bytes base = t.fromU(m.cps[0], &rt);
                // Marked '~', a code point must not be in the base table at all, so it goes to the
                // other branch even if a result was found.
                if (m.cps.size() == 1 && !base.empty() && m.mark != '~') {
                    EXPECT_EQ(hex(base), hex(m.bytes));
                    EXPECT_EQ(rt, m.mark == '=');
                } else {
                    // The converter would stop at a base result for the first code point, so a
                    // sequence can be found only if its first code point is unassigned there.
                    ASSERT_TRUE(base.empty()) << "a longer match is hidden by the base";
                    uint32_t v = t.extFromU(m.cps);
                    ASSERT_NE(v, 0u) << "from Unicode: not found";
                    if (m.mark == '~') {
                        // No byte length, just the value 1 and the top bit: the code for "write
                        // subchar1".
                        EXPECT_EQ(v, 0x80000001u);
                    } else {
                        EXPECT_EQ(hex(t.extBytes(v)), hex(m.bytes));
                        EXPECT_EQ((v >> 31) != 0, m.mark == '=');
                    }
                }
            }
        }
    }
}

// A row of roundtrips ("@BYTES CP CP*N -") is the same table as its mappings
// written one a line.
TEST(MakeCnvTest, RowsAreTheirMappings) {
    // Both sources share this header, including the table name, which is stored in the output and
    // would otherwise make the files differ.
    const std::string head = "name t\nbytes 1 2\nsubchar fe fe\nstate 00..7f 81->1\n"
                             "state 40..fe\nmappings\n";
    std::string lines;
    char buf[32];
    for (int b = 0; b < 128; ++b) {
        snprintf(buf, sizeof buf, "U+%04X %02x\n", b, b);
        lines += buf;
    }
    // In the second row 8140 is U+4E00, "-" leaves 8141 unmapped, and 4E02*3 fills 8142 to 8144.
    // The last mapping puts a noncharacter on the last trail byte.
    lines += "U+4E00 8140\nU+4E02 8142\nU+4E03 8143\nU+4E04 8144\nU+FFFF 81fe\n";
    const std::string rows = tempPath("rows.map"), single = tempPath("lines.map");
    writeText(rows, head + "@00 0000*128\n@8140 4E00 - 4E02*3\n@81fe FFFF\nend\n");
    writeText(single, head + lines + "end\n");
    ASSERT_EQ(runBuilder("-o " + rows + ".cnv " + rows).exitCode, 0);
    ASSERT_EQ(runBuilder("-o " + single + ".cnv " + single).exitCode, 0);
    Bytes fromRows = readFile(rows + ".cnv");
    // Two unreadable files would be equal as well.
    EXPECT_FALSE(fromRows.empty());
    EXPECT_EQ(fromRows, readFile(single + ".cnv"));
}

TEST(MakeCnvTest, OutputIsDeterministicAndNamedAfterTheTable) {
    const std::string dir = tempPath("out");
    // No -o is given, so the builder must choose the file name itself, in the current directory.
    std::string cmd = "mkdir -p " + dir + " && cd " + dir + " && " + ZYL_MAKECNV + " " + dataDir() +
                      "zyltest-ext.map";
    ASSERT_EQ(system(cmd.c_str()), 0);
    Bytes first = readFile(dir + "/zyltest-ext.cnv");
    ASSERT_FALSE(first.empty());
    // Runs again over its own output, which must come out byte for byte the same, as must the
    // table the build made.
    ASSERT_EQ(system(cmd.c_str()), 0);
    EXPECT_EQ(readFile(dir + "/zyltest-ext.cnv"), first);
    EXPECT_EQ(first, readFile(compiled("zyltest-ext")));
}

}  // namespace
