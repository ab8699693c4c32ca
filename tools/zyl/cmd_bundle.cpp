// zyl bundle LOCALE PATH [--tree NAME]: one resource of a locale's bundle, as
// the library finds it with fallback.
//
//   zyl bundle de_AT Languages/en     # Languages/en from de (fallback from de_AT)
//                                     Englisch
//   zyl bundle ar layout              # layout from ar
//                                     {
//                                         characters = "right-to-left"
//                                         lines = "top-to-bottom"
//                                     }
//   zyl bundle en Currencies/EUR/1    array items by index
//   zyl bundle root boundaries --tree brkitr
//
// The first line says which bundle the resource came from; a string follows
// as its text, anything else in the bundle source format (tables and arrays
// as an indented tree). An empty PATH ("") prints the whole bundle. A locale
// ID that cannot be parsed, one without any data of its own (which would
// fall back to root or the default locale) and a missing resource are
// errors.
#include <stdio.h>

#include <string>
#include <vector>

#include "command.h"
#include "zyl/data.h"
#include "zyl/locale.h"
#include "zyl/locale_id.h"
#include "zyl/resource_bundle.h"

namespace {

const char kName[] = "bundle";
// Deeper than any real data: aliases can make a tree that contains itself.
const int kMaxDepth = 64;

std::string quoted(const std::string &text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if ((unsigned char)c < 0x20) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\u%04X", (unsigned)c);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string keyText(const char *key) {
    std::string k = key != nullptr ? key : "";
    for (char c : k) {
        if (c == ' ' || c == '"' || c == ',' || c == '=') return quoted(k);
    }
    return k;
}

std::string stringOf(UResourceBundle *r, UErrorCode *status) {
    int32_t length = 0;
    const UChar *s = ures_getString(r, &length, status);
    return U_SUCCESS(*status) ? zyltool::toUTF8(s, length, status) : std::string();
}

// Whether an array holds strings only.
bool isFlat(UResourceBundle *array) {
    UResourceBundle item;
    ures_initStackObject(&item);
    bool flat = true;
    for (int32_t i = 0; i < ures_getSize(array) && flat; ++i) {
        UErrorCode status = U_ZERO_ERROR;
        ures_getByIndex(array, i, &item, &status);
        flat = U_SUCCESS(status) && ures_getType(&item) == URES_STRING;
    }
    ures_close(&item);
    return flat;
}

// Writes a resource in the bundle source format; false after a write error.
bool print(UResourceBundle *r, int depth, std::string &out) {
    UErrorCode status = U_ZERO_ERROR;
    std::string indent((size_t)depth * 4, ' ');
    switch (ures_getType(r)) {
    case URES_STRING: out += quoted(stringOf(r, &status)); break;
    case URES_INT: out += "int " + std::to_string(ures_getInt(r, &status)); break;
    case URES_INT_VECTOR: {
        int32_t n = 0;
        const int32_t *v = ures_getIntVector(r, &n, &status);
        out += "ints [";
        for (int32_t i = 0; i < n; ++i) out += (i ? ", " : "") + std::to_string(v[i]);
        out += "]";
        break;
    }
    case URES_BINARY: {
        int32_t n = 0;
        const uint8_t *b = ures_getBinary(r, &n, &status);
        out += "bytes \"";
        for (int32_t i = 0; i < n; ++i) {
            char hex[3];
            snprintf(hex, sizeof hex, "%02x", b[i]);
            out += hex;
        }
        out += "\"";
        break;
    }
    case URES_ARRAY:
        if (isFlat(r)) {
            // An array of strings on one line, as the sources write it.
            out += "[";
            for (int32_t i = 0; i < ures_getSize(r); ++i) {
                UErrorCode itemStatus = U_ZERO_ERROR;
                int32_t length = 0;
                const UChar *s = ures_getStringByIndex(r, i, &length, &itemStatus);
                out += (i ? ", " : "") + quoted(zyltool::toUTF8(s, length, &itemStatus));
            }
            out += "]";
            break;
        }
        [[fallthrough]];
    case URES_TABLE: {
        bool table = ures_getType(r) == URES_TABLE;
        out += table ? "{" : "[";
        if (depth >= kMaxDepth) {
            out += " ... ";
        } else {
            out += "\n";
            UResourceBundle item;
            ures_initStackObject(&item);
            for (int32_t i = 0; i < ures_getSize(r); ++i) {
                UErrorCode itemStatus = U_ZERO_ERROR;
                ures_getByIndex(r, i, &item, &itemStatus);
                out += indent + "    ";
                if (table) out += keyText(ures_getKey(&item)) + " = ";
                if (U_FAILURE(itemStatus)) {
                    out += std::string("# unreadable: ") + u_errorName(itemStatus);
                } else if (!print(&item, depth + 1, out)) {
                    ures_close(&item);
                    return false;
                }
                out += "\n";
                // Flush as we go, so that a large bundle is never held whole.
                if (out.size() > 1 << 16) {
                    if (!zyltool::writeOut(kName, out)) return false;
                    out.clear();
                }
            }
            ures_close(&item);
            out += indent;
        }
        out += table ? "}" : "]";
        break;
    }
    default: out += "# a resource of type " + std::to_string((int)ures_getType(r)); break;
    }
    if (U_FAILURE(status)) out += std::string(" # ") + u_errorName(status);
    return true;
}

bool isIndex(const std::string &s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

int run(const zyltool::Args &args) {
    std::vector<std::string> positional;
    std::string tree;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--tree" && i + 1 < args.size() && !args[i + 1].empty()) {
            tree = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            return zyltool::usage(kName);
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) return zyltool::usage(kName);
    const std::string &id = positional[0];
    const std::string &path = positional[1];
    if (zyl::Locale::createFromName(id.c_str()).isBogus() || id.find('/') != std::string::npos) {
        zyltool::error(kName, "'" + id + "' is not a locale ID");
        return zyltool::kFailed;
    }
    std::string package = tree.empty() ? std::string() : std::string(U_ZYL_DATA_NAME) + "-" + tree;
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle *top =
        ures_open(package.empty() ? nullptr : package.c_str(), id.c_str(), &status);
    if (U_FAILURE(status)) {
        zyltool::error(kName, "cannot open the bundles of '" + id + "'" +
                                  (tree.empty() ? "" : " in the tree " + tree) + ": " +
                                  u_errorName(status));
        return zyltool::kFailed;
    }
    std::string requested = ures_getLocaleByType(top, ULOC_VALID_LOCALE, &status);
    UErrorCode found = status;
    if (status == U_USING_DEFAULT_WARNING && !id.empty() && id != "root") {
        zyltool::error(kName, "no locale data for '" + id + "'" +
                                  (tree.empty() ? "" : " in the tree " + tree) +
                                  " (it would fall back to " + requested + ")");
        ures_close(top);
        return zyltool::kFailed;
    }
    // Walk the path: top-level keys fall back through the chain, deeper keys
    // with the with-fallback lookup, decimal segments index arrays.
    UResourceBundle *current = top;
    size_t start = 0;
    std::string walked;
    while (start < path.size() && U_SUCCESS(status)) {
        size_t slash = path.find('/', start);
        std::string segment =
            path.substr(start, slash == std::string::npos ? slash : slash - start);
        start = slash == std::string::npos ? path.size() : slash + 1;
        if (segment.empty()) continue;
        UErrorCode step = U_ZERO_ERROR;
        UResourceBundle *next;
        if (ures_getType(current) == URES_ARRAY && isIndex(segment)) {
            next = ures_getByIndex(current, std::stoi(segment), nullptr, &step);
        } else if (current == top) {
            next = ures_getByKey(current, segment.c_str(), nullptr, &step);
        } else {
            next = ures_getByKeyWithFallback(current, segment.c_str(), nullptr, &step);
        }
        walked += (walked.empty() ? "" : "/") + segment;
        if (U_FAILURE(step)) {
            ures_close(next);
            status = step;
            break;
        }
        if (step == U_USING_DEFAULT_WARNING || found == U_ZERO_ERROR) found = step;
        if (current != top) ures_close(current);
        current = next;
    }
    if (U_FAILURE(status)) {
        zyltool::error(kName,
                       status == U_MISSING_RESOURCE_ERROR
                           ? "no resource '" + walked + "' for " + id +
                                 " (nor in the bundles it falls back to)"
                           : "cannot read '" + walked + "' for " + id + ": " + u_errorName(status));
        if (current != top) ures_close(current);
        ures_close(top);
        return zyltool::kFailed;
    }
    UErrorCode localeStatus = U_ZERO_ERROR;
    std::string actual = ures_getLocaleByType(current, ULOC_ACTUAL_LOCALE, &localeStatus);
    std::string out = "# " + (path.empty() ? std::string("the bundle") : path) + " from " + actual;
    if (actual != id) {
        out += found == U_USING_DEFAULT_WARNING    ? " (default for "
               : found == U_USING_FALLBACK_WARNING ? " (fallback for "
                                                   : " (for ";
        out += id + ")";
    }
    out += "\n";
    bool ok;
    if (ures_getType(current) == URES_STRING) {
        UErrorCode s = U_ZERO_ERROR;
        out += stringOf(current, &s) + "\n";
        ok = zyltool::writeOut(kName, out);
    } else {
        ok = print(current, 0, out);
        out += "\n";
        ok = ok && zyltool::writeOut(kName, out);
    }
    if (current != top) ures_close(current);
    ures_close(top);
    return ok ? zyltool::kOk : zyltool::kFailed;
}

const zyltool::Registration
    reg({kName,
         "LOCALE PATH [--tree NAME]",
         "a resource of a locale's bundle, and where fallback found it",
         run,
         "Looks PATH (keys and array indexes separated by /, \"\" for the whole bundle) up in "
         "the bundle of LOCALE with fallback, says which bundle it came from, and prints a string "
         "as its text, anything else as an indented tree in the bundle source format. A locale "
         "without data of its own and a missing resource are errors.",
         {{"--tree NAME", "the bundles of this tree (brkitr, ...) instead of the locale data"}},
         {{"zyl bundle de_AT Languages/en", "Englisch (found in de)"},
          {"zyl bundle en Currencies/EUR/1", "an array item by index"},
          {"zyl bundle root boundaries --tree brkitr", "the break rules' resources"}}});

}  // namespace
