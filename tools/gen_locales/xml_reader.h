// A small XML reader for the CLDR files: elements with attributes, text and
// children; comments, the declaration, DOCTYPE and CDATA sections; the five
// named entities and character references. Enough for CLDR, nothing more.
#ifndef ZYL_TOOLS_GEN_LOCALES_XML_READER_H
#define ZYL_TOOLS_GEN_LOCALES_XML_READER_H

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zylgen {

struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;  // the character data directly inside, concatenated
    std::vector<std::unique_ptr<Element>> children;

    // The attribute's value, or null.
    const std::string *attribute(const std::string &key) const;
    // The first child of that name, or null.
    const Element *child(const std::string &childName) const;
};

struct XmlError : std::runtime_error {
    explicit XmlError(const std::string &what) : std::runtime_error(what) {}
};

// Parses a whole document; throws XmlError with the line of the fault.
std::unique_ptr<Element> parseXml(const std::string &text);

// Reads a file; throws XmlError when it cannot be read.
std::string readFile(const std::string &path);

}  // namespace zylgen

#endif
