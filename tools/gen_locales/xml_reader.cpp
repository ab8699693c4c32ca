// The XML reader of zylgenlocales; see xml_reader.h.
#include "xml_reader.h"

#include <string.h>

#include <fstream>
#include <sstream>

#include "bundle_source.h"

namespace zylgen {

// Turns XML text into a tree of Element nodes, and reads whole files into strings. parseXml runs a
// Reader over the text; document() walks the top level and hands the root tag to element(), which
// calls itself for nested tags and returns once the matching closing tag has passed. The helpers
// share one cursor, pos_, and those that consume text leave it just behind what they took. A fault
// ends the parse with an XmlError, so a caller gets a full tree or none. The lookups compare names
// exactly and return pointers into the tree, null when nothing matches.
const std::string *Element::attribute(const std::string &key) const {
    for (const auto &a : attributes) {
        if (a.first == key) return &a.second;
    }
    return nullptr;
}

const Element *Element::child(const std::string &childName) const {
    for (const auto &c : children) {
        if (c->name == childName) return c.get();
    }
    return nullptr;
}

namespace {

// Keeps a reference to the text, not a copy, so the string must outlive the Reader; parseXml uses
// a temporary Reader within one expression.
class Reader {
public:
    explicit Reader(const std::string &s) : s_(s) {}

    std::unique_ptr<Element> document() {
        std::unique_ptr<Element> root;
        while (pos_ < s_.size()) {
            if (startsWith("<?")) {
                skipPast("?>");
            } else if (startsWith("<!--")) {
                skipPast("-->");
            } else if (startsWith("<!DOCTYPE")) {
                skipDoctype();
            } else if (s_[pos_] == '<') {
                if (root) fail("a second root element");
                root = element();
            } else {
                ++pos_;  // white space between the top-level parts
            }
        }
        if (!root) fail("no root element");
        return root;
    }

private:
    // Finds the line by counting the newlines before pos_, starting at 1. A cursor past the end is
    // allowed and counts the whole text.
    [[noreturn]] void fail(const std::string &why) const {
        int line = 1;
        for (size_t i = 0; i < pos_ && i < s_.size(); ++i) line += s_[i] == '\n';
        throw XmlError("line " + std::to_string(line) + ": " + why);
    }

    bool startsWith(const char *p) const { return s_.compare(pos_, strlen(p), p) == 0; }

    void skipPast(const char *end) {
        size_t at = s_.find(end, pos_);
        if (at == std::string::npos) fail(std::string("no closing ") + end);
        pos_ = at + strlen(end);
    }

    // Brackets are counted because declarations between them have their own '>'. In <!DOCTYPE a
    // [<!ELEMENT a ANY>]> the first '>' is met at depth 1 and passed over; the last, at depth 0,
    // ends the scan.
    void skipDoctype() {
        int depth = 0;
        for (; pos_ < s_.size(); ++pos_) {
            if (s_[pos_] == '[') ++depth;
            if (s_[pos_] == ']') --depth;
            if (s_[pos_] == '>' && depth == 0) {
                ++pos_;
                return;
            }
        }
        fail("unterminated DOCTYPE");
    }

    void skipSpace() {
        while (pos_ < s_.size() && strchr(" \t\r\n", s_[pos_]) != nullptr) ++pos_;
    }

    std::string name() {
        size_t start = pos_;
        while (pos_ < s_.size() && strchr(" \t\r\n=/>", s_[pos_]) == nullptr) ++pos_;
        if (pos_ == start) fail("expected a name");
        return s_.substr(start, pos_ - start);
    }

    // Text with entities decoded, up to (not including) the stop character.
    std::string decoded(char stop) {
        std::string out;
        while (pos_ < s_.size() && s_[pos_] != stop) {
            if (s_[pos_] != '&') {
                out += s_[pos_++];
                continue;
            }
            size_t semi = s_.find(';', pos_);
            if (semi == std::string::npos) fail("unterminated entity");
            std::string entity = s_.substr(pos_ + 1, semi - pos_ - 1);
            pos_ = semi + 1;
            if (entity == "amp") {
                out += '&';
            } else if (entity == "lt") {
                out += '<';
            } else if (entity == "gt") {
                out += '>';
            } else if (entity == "quot") {
                out += '"';
            } else if (entity == "apos") {
                out += '\'';
            } else if (!entity.empty() && entity[0] == '#') {
                // The digits follow "#" or "#x": "#65" and "#x41" both give 65, the letter A.
                // Zero, which strtoul also returns when it finds no digits, is refused along with
                // values above the last code point.
                bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
                unsigned long c = strtoul(entity.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
                if (c == 0 || c > 0x10ffff) fail("bad character reference");
                zylgen::appendUtf8(out, (uint32_t)c);
            } else {
                fail("unknown entity &" + entity + ";");
            }
        }
        return out;
    }

    std::unique_ptr<Element> element() {
        auto e = std::make_unique<Element>();
        ++pos_;  // '<'
        e->name = name();
        for (;;) {
            skipSpace();
            if (pos_ >= s_.size()) fail("unterminated tag <" + e->name + ">");
            if (startsWith("/>")) {
                pos_ += 2;
                return e;
            }
            if (s_[pos_] == '>') {
                ++pos_;
                break;
            }
            std::string key = name();
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != '=') fail("expected '=' after " + key);
            ++pos_;
            skipSpace();
            char quote = pos_ < s_.size() ? s_[pos_] : 0;
            if (quote != '"' && quote != '\'') fail("expected a quoted value");
            ++pos_;
            std::string value = decoded(quote);
            // Steps over the closing quote. If the text ended inside the value, pos_ is now past
            // the end and the next round of the loop reports an unterminated tag.
            ++pos_;
            e->attributes.emplace_back(key, value);
        }
        for (;;) {
            if (pos_ >= s_.size()) fail("<" + e->name + "> is never closed");
            // The tests for a closing tag, a comment and CDATA come before the plain '<' test,
            // which would otherwise take them for a child element.
            if (startsWith("</")) {
                pos_ += 2;
                std::string closing = name();
                if (closing != e->name) fail("</" + closing + "> closes <" + e->name + ">");
                skipSpace();
                if (pos_ >= s_.size() || s_[pos_] != '>') fail("expected '>'");
                ++pos_;
                return e;
            }
            if (startsWith("<!--")) {
                skipPast("-->");
            } else if (startsWith("<![CDATA[")) {
                size_t end = s_.find("]]>", pos_);
                if (end == std::string::npos) fail("unterminated CDATA");
                // 9 is the length of the opening <![CDATA[ mark. The content is copied as it
                // stands, with no entities decoded.
                e->text += s_.substr(pos_ + 9, end - pos_ - 9);
                pos_ = end + 3;
            } else if (s_[pos_] == '<') {
                e->children.push_back(element());
            } else {
                e->text += decoded('<');
            }
        }
    }

    const std::string &s_;
    size_t pos_ = 0;
};

}  // namespace

std::unique_ptr<Element> parseXml(const std::string &text) {
    return Reader(text).document();
}

std::string readFile(const std::string &path) {
    // Binary mode keeps the bytes as they are on disk, line ends included. An empty file gives an
    // empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw XmlError(path + ": cannot read it");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace zylgen
