// zylsprep: compiles a StringPrep profile source (README.md) into an "spp"
// data item.
//
//   zylsprep -o OUT.spp SOURCE.txt
//
// Errors are reported as "FILE:LINE: reason" with exit code 1, and nothing is
// written; bad arguments exit with 2.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "profile_source.h"

int main(int argc, char **argv) {
    std::string out, source;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) {
            out = argv[++i];
        } else if (source.empty() && !a.empty() && a[0] != '-') {
            source = a;
        } else {
            source.clear();
            break;
        }
    }
    if (source.empty() || out.empty()) {
        std::cerr << "usage: zylsprep -o OUT.spp SOURCE.txt\n";
        return 2;
    }
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << source << ": cannot read it\n";
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> item;
    try {
        item = zylgen::writeProfile(zylgen::parseProfile(text));
    } catch (const zylgen::SourceError &e) {
        std::cerr << source << ":" << e.line << ": " << e.what() << "\n";
        return 1;
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(item.data()), (std::streamsize)item.size());
    file.close();
    if (!file) {
        std::cerr << out << ": cannot write it\n";
        return 1;
    }
    return 0;
}
