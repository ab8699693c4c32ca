// zylmakeres: compiles one resource bundle source (the text format of
// datapkg/locales/README.md) into a "ResB" data item.
//
//   zylmakeres -o OUT.res SOURCE.txt
//
// Errors are reported as "FILE:LINE: reason" with exit code 1, and nothing is
// written; bad arguments exit with 2.
#include <stdio.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "bundle_source.h"

int main(int argc, char **argv) {
    std::string out, source;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) {
            out = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            source.clear();
            break;
        } else if (source.empty()) {
            source = a;
        } else {
            out.clear();
            break;
        }
    }
    if (source.empty() || out.empty()) {
        std::cerr << "usage: zylmakeres -o OUT.res SOURCE.txt\n";
        return 2;
    }
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << source << ": cannot read it\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<uint8_t> item;
    try {
        item = zylgen::writeBundle(zylgen::parseBundle(text.str()));
    } catch (const zylgen::SourceError &e) {
        std::cerr << source << ":" << e.line << ": " << e.what() << "\n";
        return 1;
    }
    std::string temporary = out + ".tmp";
    FILE *f = fopen(temporary.c_str(), "wb");
    bool written = f != nullptr && fwrite(item.data(), 1, item.size(), f) == item.size();
    if (f != nullptr && fclose(f) != 0) written = false;
    if (!written || rename(temporary.c_str(), out.c_str()) != 0) {
        remove(temporary.c_str());
        std::cerr << out << ": cannot write it\n";
        return 1;
    }
    return 0;
}
