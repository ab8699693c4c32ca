// Operations across the library (opening and using converters of every
// kind, property sets and patterns, normalization, case mapping, character
// names, data items, IDNA and UnicodeString), each giving its error code and
// a text that sums up everything it computed, so that two runs can be
// compared. Every operation owns all it opens: it leaves nothing open behind.
#ifndef ZYL_TESTS_RELIABILITY_OPERATIONS_H
#define ZYL_TESTS_RELIABILITY_OPERATIONS_H

#include <functional>
#include <string>
#include <vector>

#include "zyl/status.h"

namespace zyltest {

struct Outcome {
    UErrorCode status;
    std::string result;  // empty unless the operation succeeded
};

struct Operation {
    std::string what;
    std::function<Outcome()> run;
};

// Names the converter operations open, known ones of every converter type
// and names that name no converter.
extern const char *const kConverterNames[];
extern const size_t kConverterNameCount;

Outcome convertWith(const char *name);

// Every operation, converters first.
std::vector<Operation> libraryOperations();

}  // namespace zyltest

#endif
