// zylmakecnv: compiles one mapping-table source (".map", see README.md) into a
// .cnv conversion-table data item.
//
//   zylmakecnv [--small] [-o OUT.cnv] [--base BASE.map] SOURCE.map
//
// Errors are reported as "FILE:LINE: reason" with exit code 1, and nothing is
// written; bad arguments exit with 2.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "table_model.h"

using namespace makecnv;

namespace {

// Returns the exit code, so that main can end with return usage().
int usage() {
    std::cerr << "usage: zylmakecnv [--small] [-o OUT.cnv] [--base BASE.map] SOURCE.map\n";
    return 2;
}

struct FileError {
    std::string file;
    int line;
    std::string reason;
};

void load(const std::string &path, Table *t) {
    try {
        parseSource(path, t);
        checkStates(t);
    } catch (const BuildError &e) {
        throw FileError{path, e.line, e.what()};
    }
}

}  // namespace

int main(int argc, char **argv) {
    std::string out, basePath, source;
    bool small = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--small") {
            small = true;
        } else if (a == "-o" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--base" && i + 1 < argc) {
            basePath = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            // Also catches -o and --base as the last argument, because their branches need a value
            // after them.
            return usage();
        } else if (source.empty()) {
            source = a;
        } else {
            return usage();
        }
    }
    if (source.empty()) return usage();
    try {
        Table t, base;
        try {
            parseSource(source, &t);
            if (small) {
                if (t.maxBytes == 1 || t.layout == kLayoutSbcs || t.layout == kLayoutExt) {
                    throw BuildError(0, "--small needs a multi-byte table");
                }
                // Set before checkStates runs, as the source's own small line would be; the header
                // test below then covers both ways of asking.
                t.small = true;
            }
            if (t.small && t.headerMajor == 4) {
                throw BuildError(0, "the small form needs header 5");
            }
            checkStates(&t);
        } catch (const BuildError &e) {
            throw FileError{source, e.line, e.what()};
        }
        if (!basePath.empty()) {
            if (t.layout != kLayoutExt) {
                throw FileError{source, 0, "--base is for layout ext tables"};
            }
            load(basePath, &base);
            // The given file must be the table that the source's base line names.
            if (base.name != t.baseName) {
                throw FileError{basePath, 0,
                                "the base source is '" + base.name + "', not '" + t.baseName + "'"};
            }
            if (base.layout == kLayoutExt) {
                throw FileError{basePath, 0, "the base table is itself extension-only"};
            }
            try {
                // The base gets its own placement, with no base under it, before the extension
                // table's placement is handed a pointer to it.
                assignPlacement(&base, nullptr);
            } catch (const BuildError &e) {
                throw FileError{basePath, e.line, e.what()};
            }
        }
        std::vector<uint8_t> bytes;
        try {
            assignPlacement(&t, basePath.empty() ? nullptr : &base);
            for (const Mapping &m : t.mappings) {
                // Must come before buildFromUnicode, which sizes stage 1 from this flag: 0x440
                // entries when set, otherwise 0x40. One kept code point above U+FFFF is enough.
                for (uint32_t c : m.cps) t.supplementary |= !m.dropped && c > 0xFFFF;
            }
            ToUnicode toU;
            FromUnicode fromU;
            // An extension-only table passes both objects on as constructed; its mappings go out
            // through buildExtension.
            if (t.outputType != kOutExtOnly) {
                compileToUnicode(t, &toU);
                buildFromUnicode(t, &fromU);
            }
            std::vector<uint8_t> ext = buildExtension(t);
            bytes = writeCnv(t, toU, fromU, ext);
        } catch (const BuildError &e) {
            throw FileError{source, e.line, e.what()};
        }
        if (out.empty()) out = t.name + ".cnv";
        // Written under a temporary name and then renamed, so a failed write leaves an existing
        // output file as it was.
        std::string tmp = out + ".tmp";
        {
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f.write(reinterpret_cast<const char *>(bytes.data()), (std::streamsize)bytes.size());
            // Closing flushes the buffer, so the test below also catches errors that show up only
            // then.
            f.close();
            if (!f) {
                std::remove(tmp.c_str());
                throw FileError{out, 0, "cannot write the output"};
            }
        }
        if (std::rename(tmp.c_str(), out.c_str()) != 0) {
            std::remove(tmp.c_str());
            throw FileError{out, 0, "cannot write the output"};
        }
    } catch (const FileError &e) {
        std::cerr << e.file;
        if (e.line > 0) std::cerr << ":" << e.line;
        std::cerr << ": " << e.reason << "\n";
        return 1;
    }
    return 0;
}
