// zylgenlocales: writes our locale bundle sources (datapkg/locales/*.txt)
// from CLDR 41's XML.
//
//   zylgenlocales CLDR_COMMON_DIR OUT_DIR [--only NAME] [--converter-names FILE]
//
// For every locale of properties/coverageLevels.txt and each locale below it
// (regional and script variants), it resolves CLDR's inheritance (parent
// locales, then truncation, then root) for the keys our library reads, and
// writes the result as the difference from the bundle the locale's ID
// truncates to; a locale whose CLDR parent is not on its truncation path
// (zh_Hant, sr_Latn, nn, hi_Latn, ...) is written whole and marked
// @nofallback. See datapkg/locales/README.md for the keys. It also writes the
// alias bundles of deprecated and script-less IDs, "res_index",
// "likelySubtags" and "supplementalData". --only writes a single bundle's
// source (the regeneration test compares it with the committed one).
#include <dirent.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bundle_source.h"
#include "xml_reader.h"

using namespace zylgen;
using zylgen::Value;

namespace {

const char kVersion[] = "41.0";

// One leaf of a bundle: a string, or an array of strings.
struct Leaf {
    bool array = false;
    std::vector<std::u16string> items;
    bool operator==(const Leaf &o) const { return array == o.array && items == o.items; }
    bool operator!=(const Leaf &o) const { return !(*this == o); }
};
// Bundle content by '/'-separated path ("Languages/de", "Types/collation/phonebook").
using Flat = std::map<std::string, Leaf>;

Leaf stringLeaf(const std::u16string &s) {
    Leaf l;
    l.items.push_back(s);
    return l;
}

std::u16string u16(const std::string &s) {
    return zylgen::fromUtf8(s);
}

// Script codes that our property names know (the scripts of Unicode 5.1 and
// the further ISO 15924 codes of the library's script list): "LocaleScript"
// may name only these.
const std::set<std::string> kKnownScripts = {
    "Arab", "Armn", "Bali", "Beng", "Bopo", "Brai", "Bugi", "Buhd", "Cans", "Cari", "Cham", "Cher",
    "Copt", "Cprt", "Cyrl", "Deva", "Dsrt", "Ethi", "Geor", "Glag", "Goth", "Grek", "Gujr", "Guru",
    "Hang", "Hani", "Hano", "Hebr", "Hira", "Hrkt", "Ital", "Kali", "Kana", "Khar", "Khmr", "Knda",
    "Laoo", "Latn", "Lepc", "Limb", "Linb", "Lyci", "Lydi", "Mlym", "Mong", "Mymr", "Nkoo", "Ogam",
    "Olck", "Orya", "Osma", "Phag", "Phnx", "Rjng", "Runr", "Saur", "Shaw", "Sinh", "Sund", "Sylo",
    "Syrc", "Tagb", "Tale", "Talu", "Taml", "Telu", "Tfng", "Tglg", "Thaa", "Thai", "Tibt", "Ugar",
    "Vaii", "Xpeo", "Xsux", "Yiii", "Java", "Mtei", "Kthi", "Lana", "Tavt"};

// What a script of CLDR's likely subtags means in characters.
std::vector<std::string> scriptsOf(const std::string &script) {
    if (script == "Jpan") return {"Kana", "Hira", "Hani"};
    if (script == "Kore") return {"Hang", "Hani"};
    if (script == "Hans" || script == "Hant") return {"Hani"};
    if (kKnownScripts.count(script) != 0) return {script};
    return {};
}

std::string truncated(const std::string &id) {
    size_t last = id.rfind('_');
    return last == std::string::npos ? std::string("root") : id.substr(0, last);
}

bool isScript(const std::string &subtag) {
    return subtag.size() == 4 && isupper((unsigned char)subtag[0]);
}

std::vector<std::string> split(const std::string &s, char c) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : s) {
        if (ch == c) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    out.push_back(cur);
    return out;
}

// Whether CLDR counts an element (draft status "approved" or "contributed").
bool counts(const Element &e) {
    const std::string *draft = e.attribute("draft");
    return draft == nullptr || *draft == "approved" || *draft == "contributed";
}

bool plain(const Element &e) {
    return e.attribute("alt") == nullptr && counts(e);
}

class Generator {
public:
    Generator(const std::string &cldr, const std::string &out) : cldr_(cldr), out_(out) {}

    void loadSupplemental(const std::string &converterNames) {
        auto supplemental = parseXml(readFile(cldr_ + "/supplemental/supplementalData.xml"));
        if (const Element *parents = supplemental->child("parentLocales")) {
            for (const auto &p : parents->children) {
                const std::string *parent = p->attribute("parent");
                const std::string *locales = p->attribute("locales");
                if (parent == nullptr || locales == nullptr) continue;
                for (const std::string &l : split(*locales, ' ')) {
                    if (!l.empty()) parentLocales_[l] = *parent;
                }
            }
        }
        auto metadata = parseXml(readFile(cldr_ + "/supplemental/supplementalMetadata.xml"));
        std::function<void(const Element &)> walk = [&](const Element &e) {
            if (e.name == "defaultContent") {
                std::string list = e.attribute("locales") != nullptr ? *e.attribute("locales") : "";
                for (char &c : list) {
                    if (c == '\n' || c == '\t') c = ' ';
                }
                for (const std::string &l : split(list, ' ')) {
                    if (!l.empty()) defaultContent_.insert(l);
                }
            }
            for (const auto &c : e.children) walk(*c);
        };
        walk(*metadata);
        auto likely = parseXml(readFile(cldr_ + "/supplemental/likelySubtags.xml"));
        std::function<void(const Element &)> likelyWalk = [&](const Element &e) {
            if (e.name == "likelySubtag" && e.attribute("from") && e.attribute("to")) {
                likely_[*e.attribute("from")] = *e.attribute("to");
            }
            for (const auto &c : e.children) likelyWalk(*c);
        };
        likelyWalk(*likely);
        auto windows = parseXml(readFile(cldr_ + "/supplemental/windowsZones.xml"));
        std::function<void(const Element &)> zoneWalk = [&](const Element &e) {
            const std::string *territory = e.attribute("territory");
            if (e.name == "mapZone" && territory != nullptr && *territory == "001" &&
                e.attribute("other") && e.attribute("type")) {
                windowsZones_[*e.attribute("other")] = *e.attribute("type");
            }
            for (const auto &c : e.children) zoneWalk(*c);
        };
        zoneWalk(*windows);
        std::string coverage = readFile(cldr_ + "/properties/coverageLevels.txt");
        std::istringstream lines(coverage);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::string id = line.substr(0, line.find_first_of(" \t;"));
            if (!id.empty()) coverage_.push_back(id);
        }
        DIR *dir = opendir((cldr_ + "/main").c_str());
        if (dir == nullptr) throw XmlError(cldr_ + "/main: cannot read it");
        while (struct dirent *d = readdir(dir)) {
            std::string name = d->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) {
                mainFiles_.insert(name.substr(0, name.size() - 4));
            }
        }
        closedir(dir);
        if (!converterNames.empty()) {
            zylgen::Bundle names = zylgen::parseBundle(readFile(converterNames));
            for (const auto &locale : names.root.entries) {
                for (const auto &entry : locale.second.entries) {
                    converterNames_[locale.first][entry.first] = entry.second.text;
                }
            }
        }
    }

    // The locales written: the coverage list and everything below each of
    // them, plus the targets the deprecated IDs need.
    void chooseLocales() {
        std::set<std::string> roots(coverage_.begin(), coverage_.end());
        // "no" is written as "nb" (with "no" an alias), as the library's
        // locale IDs have it; "ji" needs "yi".
        roots.erase("no");
        roots.insert("nb");
        roots.insert("yi");
        for (const std::string &f : mainFiles_) {
            for (const std::string &r : roots) {
                if (f == r || f.compare(0, r.size() + 1, r + "_") == 0) {
                    locales_.insert(f);
                    break;
                }
            }
        }
    }

    void run(const std::string &only) {
        // Parents before children, so that each bundle's parent content exists.
        std::vector<std::string> order(locales_.begin(), locales_.end());
        std::sort(order.begin(), order.end(), [](const std::string &a, const std::string &b) {
            size_t da = std::count(a.begin(), a.end(), '_');
            size_t db = std::count(b.begin(), b.end(), '_');
            return da != db ? da < db : a < b;
        });
        writeLocale("root", only);
        for (const std::string &l : order) writeLocale(l, only);
        writeAliases(only);
        if (only.empty() || only == "res_index") writeIndex();
        if (only.empty() || only == "likelySubtags") writeLikely();
        if (only.empty() || only == "supplementalData") writeSupplemental();
        if (only.empty()) removeStale();
        if (leaks_ != 0) {
            std::cerr << "zylgenlocales: " << leaks_
                      << " inherited entries differ from CLDR's resolution\n";
        }
    }

private:
    // The keys our library reads, from one CLDR file (unresolved).
    const Flat &own(const std::string &locale) {
        auto found = own_.find(locale);
        if (found != own_.end()) return found->second;
        Flat &flat = own_[locale];
        if (mainFiles_.count(locale) == 0) return flat;
        auto doc = parseXml(readFile(cldr_ + "/main/" + locale + ".xml"));
        auto put = [&](const std::string &path, const std::string &text) {
            if (text == "\xe2\x86\x91\xe2\x86\x91\xe2\x86\x91") return;  // "↑↑↑": inherited
            flat[path] = stringLeaf(u16(text));
        };
        if (const Element *names = doc->child("localeDisplayNames")) {
            struct Table {
                const char *element, *item, *key;
                bool upper;
            } tables[] = {{"languages", "language", "Languages", false},
                          {"scripts", "script", "Scripts", false},
                          {"territories", "territory", "Countries", false},
                          {"variants", "variant", "Variants", true},
                          {"keys", "key", "Keys", false}};
            for (const Table &t : tables) {
                const Element *list = names->child(t.element);
                if (list == nullptr) continue;
                for (const auto &e : list->children) {
                    const std::string *type = e->attribute("type");
                    if (e->name != t.item || type == nullptr || !plain(*e) ||
                        type->find('/') != std::string::npos) {
                        continue;
                    }
                    std::string key = *type;
                    if (t.upper) {
                        for (char &c : key) c = (char)toupper((unsigned char)c);
                    }
                    put(std::string(t.key) + "/" + key, e->text);
                }
            }
            if (const Element *types = names->child("types")) {
                for (const auto &e : types->children) {
                    const std::string *key = e->attribute("key");
                    const std::string *type = e->attribute("type");
                    if (e->name != "type" || key == nullptr || type == nullptr || !plain(*e) ||
                        key->find('/') != std::string::npos ||
                        type->find('/') != std::string::npos) {
                        continue;
                    }
                    put("Types/" + *key + "/" + *type, e->text);
                }
            }
        }
        if (const Element *numbers = doc->child("numbers")) {
            if (const Element *currencies = numbers->child("currencies")) {
                for (const auto &c : currencies->children) {
                    const std::string *type = c->attribute("type");
                    if (c->name != "currency" || type == nullptr) continue;
                    for (const auto &part : c->children) {
                        if (!plain(*part) || part->attribute("count") != nullptr) continue;
                        if (part->name == "symbol") put("Currencies/" + *type + "/0", part->text);
                        if (part->name == "displayName") {
                            put("Currencies/" + *type + "/1", part->text);
                        }
                    }
                }
            }
        }
        if (const Element *layout = doc->child("layout")) {
            if (const Element *orientation = layout->child("orientation")) {
                if (const Element *c = orientation->child("characterOrder")) {
                    put("layout/characters", c->text);
                }
                if (const Element *l = orientation->child("lineOrder"))
                    put("layout/lines", l->text);
            }
        }
        auto names = converterNames_.find(locale);
        if (names != converterNames_.end()) {
            for (const auto &n : names->second) flat[n.first] = stringLeaf(n.second);
        }
        if (locale == "root") flat["Version"] = stringLeaf(u16(kVersion));
        return flat;
    }

    std::string cldrParent(const std::string &locale) const {
        auto p = parentLocales_.find(locale);
        return p != parentLocales_.end() ? p->second : truncated(locale);
    }

    std::vector<std::string> cldrChain(const std::string &locale) const {
        std::vector<std::string> chain = {locale};
        while (chain.back() != "root") chain.push_back(cldrParent(chain.back()));
        return chain;
    }

    // The locale's script, from its ID or from CLDR's likely subtags.
    std::string scriptOf(const std::string &locale) const {
        std::vector<std::string> parts = split(locale, '_');
        if (parts.size() > 1 && isScript(parts[1])) return parts[1];
        for (const std::string &key : {locale, parts[0]}) {
            auto l = likely_.find(key);
            if (l != likely_.end()) {
                std::vector<std::string> full = split(l->second, '_');
                if (full.size() > 1 && isScript(full[1])) return full[1];
            }
        }
        return "";
    }

    // Everything CLDR gives the locale: its chain's files, the first value of
    // each leaf winning; currencies as [symbol, name] ([symbol] when CLDR has
    // no name, so that the name lookup falls back to the code).
    Flat resolved(const std::string &locale) {
        Flat fine;
        for (const std::string &l : cldrChain(locale)) {
            for (const auto &e : own(l)) fine.emplace(e.first, e.second);
        }
        Flat coarse;
        for (const auto &e : fine) {
            if (e.first.compare(0, 11, "Currencies/") != 0) {
                coarse.emplace(e.first, e.second);
                continue;
            }
            std::string code = split(e.first, '/')[1];
            std::string entry = "Currencies/" + code;
            if (coarse.count(entry) != 0) continue;
            auto symbol = fine.find(entry + "/0");
            auto name = fine.find(entry + "/1");
            Leaf leaf;
            leaf.array = true;
            leaf.items.push_back(symbol != fine.end() ? symbol->second.items[0] : u16(code));
            if (name != fine.end()) leaf.items.push_back(name->second.items[0]);
            coarse[entry] = leaf;
        }
        if (locale != "root") {
            Leaf scripts;
            scripts.array = true;
            for (const std::string &s : scriptsOf(scriptOf(locale)))
                scripts.items.push_back(u16(s));
            if (!scripts.items.empty()) coarse["LocaleScript"] = scripts;
        }
        return coarse;
    }

    // What the library sees for a locale once its bundle and its parents'
    // are written (memoized), and the bundle itself.
    struct Content {
        Flat bundle;
        Flat seen;
        bool whole = false;
    };

    const Content &content(const std::string &locale) {
        auto found = content_.find(locale);
        if (found != content_.end()) return found->second;
        Content c;
        Flat target = resolved(locale);
        if (locale == "root") {
            c.bundle = target;
            c.seen = target;
        } else {
            std::string parent = truncated(locale);
            std::vector<std::string> chain = cldrChain(locale);
            if (std::find(chain.begin(), chain.end(), parent) == chain.end()) {
                // CLDR inherits from elsewhere: the whole of it, ending the chain.
                c.bundle = target;
                c.seen = target;
                c.whole = true;
            } else {
                const Content &p = content(parent);
                c.seen = p.seen;
                for (const auto &e : target) {
                    auto inherited = p.seen.find(e.first);
                    if (inherited == p.seen.end() || inherited->second != e.second) {
                        c.bundle[e.first] = e.second;
                    }
                    c.seen[e.first] = e.second;
                }
                for (const auto &e : p.seen) leaks_ += target.count(e.first) == 0;
            }
        }
        return content_.emplace(locale, std::move(c)).first->second;
    }

    static Value toValue(const Flat &flat) {
        Value root = Value::table();
        for (const auto &e : flat) {
            Value *table = &root;
            std::vector<std::string> path = split(e.first, '/');
            for (size_t i = 0; i + 1 < path.size(); ++i) {
                auto it = std::find_if(table->entries.begin(), table->entries.end(),
                                       [&](const auto &p) { return p.first == path[i]; });
                if (it == table->entries.end()) {
                    table->entries.emplace_back(path[i], Value::table());
                    it = table->entries.end() - 1;
                }
                table = &it->second;
            }
            Value leaf;
            if (e.second.array) {
                leaf = Value::array();
                for (const auto &s : e.second.items) leaf.items.push_back(Value::string(s));
            } else {
                leaf = Value::string(e.second.items[0]);
            }
            table->entries.emplace_back(path.back(), leaf);
        }
        return root;
    }

    void write(const std::string &name, const zylgen::Bundle &bundle, const std::string &about) {
        std::string comment = "Generated by zylgenlocales from CLDR 41 (" + about +
                              "); do not edit.\nRegenerate with tools/gen_locales/regenerate.sh.";
        std::string text = zylgen::printBundle(bundle, comment);
        std::string path = out_ + "/" + name + ".txt";
        FILE *f = fopen(path.c_str(), "wb");
        if (f == nullptr || fwrite(text.data(), 1, text.size(), f) != text.size() ||
            fclose(f) != 0) {
            throw XmlError(path + ": cannot write it");
        }
        written_.insert(name);
    }

    void writeLocale(const std::string &locale, const std::string &only) {
        const Content &c = content(locale);
        bool needed = locale == "root" || !c.bundle.empty() || defaultContent_.count(locale) != 0 ||
                      std::find(coverage_.begin(), coverage_.end(), locale) != coverage_.end();
        if (!needed) return;
        installed_.insert(locale);
        if (!only.empty() && only != locale) return;
        zylgen::Bundle bundle;
        bundle.root = toValue(c.bundle);
        bundle.noFallback = c.whole;
        std::string about = "common/main/" + locale + ".xml and what it inherits";
        if (c.whole) about += "; stored whole: CLDR's parent is not " + truncated(locale);
        write(locale, bundle, about);
    }

    // An alias bundle, unless from is a locale of its own (CLDR's "no" is
    // one, but the library's IDs make it the alias of "nb": replaceable).
    void writeAlias(const std::string &from, const std::string &to, const std::string &only,
                    bool replaceable = false) {
        if (installed_.count(to) == 0 || installed_.count(from) != 0 ||
            (mainFiles_.count(from) != 0 && !replaceable) || aliases_.count(from) != 0) {
            return;
        }
        aliases_[from] = to;
        if (!only.empty() && only != from) return;
        zylgen::Bundle bundle;
        bundle.root.entries.emplace_back("%%ALIAS", Value::string(u16(to)));
        write(from, bundle, "an alias of " + to);
    }

    void writeAliases(const std::string &only) {
        // Deprecated language codes (CLDR's languageAlias, and "no" for "nb").
        const std::pair<const char *, const char *> deprecated[] = {
            {"in", "id"}, {"iw", "he"}, {"ji", "yi"},      {"jw", "jv"},
            {"mo", "ro"}, {"no", "nb"}, {"sh", "sr_Latn"}, {"tl", "fil"}};
        std::set<std::string> installed = installed_;
        for (const auto &d : deprecated) {
            std::string to = d.second;
            for (const std::string &l : installed) {
                if (l == to) writeAlias(d.first, to, only, true);
                if (l.compare(0, to.size() + 1, to + "_") == 0) {
                    std::string rest = l.substr(to.size());
                    // sh_BA is sr_Latn_BA, but sr_Latn_XX has no sh_Latn_XX
                    if (!isScript(split(rest.substr(1), '_')[0]) ||
                        to.find('_') != std::string::npos) {
                        writeAlias(d.first + rest, l, only);
                    }
                }
            }
        }
        // lang_REGION for lang_Script_REGION when the script is the likely one.
        for (const std::string &l : installed) {
            std::vector<std::string> parts = split(l, '_');
            if (parts.size() != 3 || !isScript(parts[1])) continue;
            std::string shortId = parts[0] + "_" + parts[2];
            std::string script;
            auto direct = likely_.find(shortId);
            if (direct != likely_.end()) {
                std::vector<std::string> full = split(direct->second, '_');
                if (full.size() == 3) script = full[1];
            } else {
                script = scriptOf(parts[0]);
            }
            if (script == parts[1]) writeAlias(shortId, l, only);
        }
    }

    void writeIndex() {
        zylgen::Bundle bundle;
        Value table = Value::table();
        for (const std::string &l : installed_) {
            if (l != "root") table.entries.emplace_back(l, Value::string(u""));
        }
        bundle.root.entries.emplace_back("InstalledLocales", table);
        write("res_index", bundle, "the locales written");
    }

    void writeLikely() {
        zylgen::Bundle bundle;
        for (const auto &l : likely_) {
            bundle.root.entries.emplace_back(l.first, Value::string(u16(l.second)));
        }
        write("likelySubtags", bundle, "common/supplemental/likelySubtags.xml");
    }

    void writeSupplemental() {
        zylgen::Bundle bundle;
        Value windows = Value::table();
        for (const auto &z : windowsZones_) {
            windows.entries.emplace_back(z.first, Value::string(u16(z.second)));
        }
        Value map = Value::table();
        map.entries.emplace_back("windows", windows);
        bundle.root.entries.emplace_back("mapTimezones", map);
        write("supplementalData", bundle,
              "common/supplemental/windowsZones.xml, the territory 001 zones");
    }

    // Sources of bundles no longer written.
    void removeStale() {
        DIR *dir = opendir(out_.c_str());
        if (dir == nullptr) return;
        std::vector<std::string> stale;
        while (struct dirent *d = readdir(dir)) {
            std::string name = d->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0 &&
                written_.count(name.substr(0, name.size() - 4)) == 0) {
                stale.push_back(out_ + "/" + name);
            }
        }
        closedir(dir);
        for (const std::string &s : stale) remove(s.c_str());
    }

    std::string cldr_, out_;
    std::map<std::string, std::string> parentLocales_, likely_, windowsZones_, aliases_;
    std::map<std::string, std::map<std::string, std::u16string>> converterNames_;
    std::set<std::string> defaultContent_, mainFiles_, locales_, installed_, written_;
    std::vector<std::string> coverage_;
    std::map<std::string, Flat> own_;
    std::map<std::string, Content> content_;
    long leaks_ = 0;
};

}  // namespace

int main(int argc, char **argv) {
    std::vector<std::string> positional;
    std::string only, converterNames;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (a == "--converter-names" && i + 1 < argc) {
            converterNames = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            positional.clear();
            break;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        std::cerr << "usage: zylgenlocales CLDR_COMMON_DIR OUT_DIR [--only NAME]"
                     " [--converter-names FILE]\n";
        return 2;
    }
    try {
        Generator g(positional[0], positional[1]);
        g.loadSupplemental(converterNames);
        g.chooseLocales();
        g.run(only);
    } catch (const XmlError &e) {
        std::cerr << "zylgenlocales: " << e.what() << "\n";
        return 1;
    } catch (const zylgen::SourceError &e) {
        std::cerr << "zylgenlocales: " << converterNames << ":" << e.line << ": " << e.what()
                  << "\n";
        return 1;
    }
    return 0;
}
