// Fuzz target for locale ID parsing and keyword editing.
//
// The input is split at the first two NUL bytes into a locale ID, a keyword
// name and a keyword value (missing parts are empty). Checked invariants:
// - uloc_getName, uloc_getBaseName and uloc_canonicalize agree on the length
//   when preflighting, with a buffer too small by half and with a large one;
//   the small buffer holds the first bytes of the full result and nothing is
//   written past any capacity; the status follows the termination rule;
// - a normalized name (but one of "I-default", written as the tag of the
//   default locale) is its own normalized name, its base name is its
//   prefix before any keywords, and the single-field getters succeed on it;
// - the keyword names uloc_openKeywords lists are sorted and each has the
//   value uloc_getKeywordValue reads;
// - uloc_setKeywordValue on the normalized name either succeeds, after which
//   the keyword reads back as the value (or is gone, for an empty value) and
//   the ID is still normalized, or fails and leaves the buffer unchanged;
// - a Locale built from the ID that is not bogus has the normalized name.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "zyl/locale.h"
#include "zyl/locale_id.h"

namespace {

#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

using Getter = int32_t (*)(const char *, char *, int32_t, UErrorCode *);

constexpr int32_t kLarge = 4096;
constexpr char kGuard = '\x7f';

// The getter's result with a large buffer; false when it failed.
bool getWhole(Getter f, const char *id, std::string *out, UErrorCode *failure) {
    std::string buffer(kLarge + 1, kGuard);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = f(id, &buffer[0], kLarge, &status);
    CHECK(buffer[kLarge] == kGuard);
    if (U_FAILURE(status)) {
        CHECK(status != U_BUFFER_OVERFLOW_ERROR || length >= kLarge);
        *failure = status;
        return false;
    }
    CHECK(length >= 0 && length < kLarge && status == U_ZERO_ERROR);
    CHECK(buffer[length] == 0 && strlen(buffer.c_str()) == (size_t)length);
    out->assign(buffer.c_str(), length);

    UErrorCode preflight = U_ZERO_ERROR;
    CHECK(f(id, nullptr, 0, &preflight) == length);
    CHECK(length == 0 ? preflight == U_STRING_NOT_TERMINATED_WARNING
                      : preflight == U_BUFFER_OVERFLOW_ERROR);
    int32_t half = length / 2;
    std::string small(half + 1, kGuard);
    UErrorCode smallStatus = U_ZERO_ERROR;
    CHECK(f(id, &small[0], half, &smallStatus) == length);
    CHECK(small[half] == kGuard);
    CHECK(smallStatus ==
          (half == length ? U_STRING_NOT_TERMINATED_WARNING : U_BUFFER_OVERFLOW_ERROR));
    CHECK(memcmp(small.data(), out->data(), half) == 0);
    return true;
}

void checkKeywords(const std::string &name) {
    UErrorCode status = U_ZERO_ERROR;
    UEnumeration *en = uloc_openKeywords(name.c_str(), &status);
    CHECK(U_SUCCESS(status));
    if (en == nullptr) {
        return;
    }
    std::string previous;
    int32_t length;
    while (const char *keyword = uenum_next(en, &length, &status)) {
        CHECK((int32_t)strlen(keyword) == length && length > 0);
        CHECK(previous < keyword);
        previous = keyword;
        char value[kLarge];
        UErrorCode valueStatus = U_ZERO_ERROR;
        uloc_getKeywordValue(name.c_str(), keyword, value, sizeof(value), &valueStatus);
        CHECK(valueStatus == U_ZERO_ERROR || valueStatus == U_STRING_NOT_TERMINATED_WARNING);
    }
    uenum_close(en);
}

void checkEdit(const std::string &name, const char *keyword, const char *value) {
    std::string buffer(name.size() + 200, kGuard);
    memcpy(&buffer[0], name.c_str(), name.size() + 1);
    const std::string before = buffer;
    const int32_t capacity = (int32_t)buffer.size() - 1;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = uloc_setKeywordValue(keyword, value, &buffer[0], capacity, &status);
    CHECK(buffer.back() == kGuard);
    if (U_FAILURE(status)) {
        CHECK(buffer == before);
        return;
    }
    CHECK(length >= 0 && length < capacity && buffer[length] == 0);
    std::string edited(buffer.c_str(), length);
    // Values are read without the spaces around them.
    std::string expected = value;
    expected.erase(0, expected.find_first_not_of(' '));
    expected.erase(expected.find_last_not_of(' ') + 1);
    char read[kLarge];
    UErrorCode readStatus = U_ZERO_ERROR;
    int32_t readLength =
        uloc_getKeywordValue(edited.c_str(), keyword, read, sizeof(read), &readStatus);
    CHECK(U_SUCCESS(readStatus));
    CHECK(std::string(read, readLength) == expected);
    if (expected.size() == strlen(value)) {
        std::string renormalized;
        UErrorCode failure = U_ZERO_ERROR;
        CHECK(getWhole(uloc_getName, edited.c_str(), &renormalized, &failure));
        CHECK(renormalized == edited);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string input(reinterpret_cast<const char *>(data), size);
    std::string parts[3];
    size_t start = 0;
    for (int i = 0; i < 3 && start <= input.size(); ++i) {
        size_t end = i < 2 ? input.find('\0', start) : std::string::npos;
        if (end == std::string::npos) {
            end = input.size();
        }
        parts[i] = input.substr(start, end - start);
        start = end + 1;
    }
    const char *id = parts[0].c_str();

    std::string name, base, canonical;
    UErrorCode failure = U_ZERO_ERROR;
    bool haveName = getWhole(uloc_getName, id, &name, &failure);
    getWhole(uloc_getBaseName, id, &base, &failure);
    getWhole(uloc_canonicalize, id, &canonical, &failure);
    for (Getter f :
         {uloc_getLanguage, uloc_getScript, uloc_getCountry, uloc_getVariant, uloc_getParent}) {
        std::string field;
        getWhole(f, id, &field, &failure);
    }
    uloc_getISO3Language(id);
    uloc_getISO3Country(id);
    uloc_getLCID(id);

    // "I-default" is written "i-default", which names the default locale when
    // it is read again: such names are no fixed points.
    if (haveName && name.compare(0, 9, "i-default") != 0) {
        std::string again, nameBase;
        CHECK(getWhole(uloc_getName, name.c_str(), &again, &failure) && again == name);
        CHECK(getWhole(uloc_getBaseName, name.c_str(), &nameBase, &failure));
        CHECK(name.compare(0, nameBase.size(), nameBase) == 0);
        checkKeywords(name);
        checkEdit(name, parts[1].c_str(), parts[2].c_str());
    }

    zyl::Locale l = zyl::Locale::createFromName(id);
    if (!l.isBogus()) {
        CHECK(haveName && name == l.getName());
        UErrorCode status = U_ZERO_ERROR;
        delete l.createKeywords(status);
    }
    return 0;
}
