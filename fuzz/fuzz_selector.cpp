// Fuzz target for the converter selector: reading serialized selectors and
// selecting text.
//
// Input: bytes taken as a serialized selector (mutated from the seeds), and
// as text. Checked invariants:
// - unserializing either fails with an error code and no selector, or gives
//   a selector that selects any text without reading out of bounds, and
//   serializes to bytes that read back as a selector giving the same
//   answers;
// - for a selector built from converters, selecting UTF-8 text gives the
//   answer of selecting its UTF-16 form (ill-formed sequences removed, as
//   the UTF-8 converter's skip callback removes them), and the answer agrees
//   with the converters: each one listed converts the text.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "zyl/converter_selector.h"

namespace {

#define CHECK(cond)           \
    do {                      \
        if (!(cond)) abort(); \
    } while (0)

using Names = std::vector<std::string>;

Names namesOf(UEnumeration *en) {
    Names names;
    UErrorCode status = U_ZERO_ERROR;
    CHECK(en != nullptr);
    int32_t count = uenum_count(en, &status);
    while (const char *name = uenum_next(en, nullptr, &status)) names.push_back(name);
    CHECK(U_SUCCESS(status) && int32_t(names.size()) == count);
    uenum_close(en);
    return names;
}

Names select16(const UConverterSelector *sel, const std::u16string &text) {
    UErrorCode status = U_ZERO_ERROR;
    return namesOf(ucnvsel_selectForString(sel, reinterpret_cast<const UChar *>(text.data()),
                                           int32_t(text.size()), &status));
}

Names select8(const UConverterSelector *sel, const std::string &text) {
    UErrorCode status = U_ZERO_ERROR;
    return namesOf(ucnvsel_selectForUTF8(sel, text.data(), int32_t(text.size()), &status));
}

std::string serialize(const UConverterSelector *sel) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucnvsel_serialize(sel, nullptr, 0, &status);
    std::string bytes(size_t(length), '\0');
    status = U_ZERO_ERROR;
    CHECK(ucnvsel_serialize(sel, &bytes[0], length, &status) == length && U_SUCCESS(status));
    return bytes;
}

const char *const kConverters[] = {"US-ASCII", "ISO-8859-1", "windows-1251", "Shift_JIS",
                                   "GBK",      "UTF-8",      "SCSU",         "LMBCS-1"};

const UConverterSelector *builtSelector() {
    static UConverterSelector *sel = [] {
        UErrorCode status = U_ZERO_ERROR;
        UConverterSelector *s = ucnvsel_open(kConverters, 8, nullptr, UCNV_ROUNDTRIP_SET, &status);
        CHECK(U_SUCCESS(status));
        return s;
    }();
    return sel;
}

std::u16string utf8ToUTF16Skipping(const std::string &text) {
    // Opened once for the process (opening per input cost more than the
    // selecting); reset before each use.
    static UConverter *utf8 = [] {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *cnv = ucnv_open("UTF-8", &status);
        ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_SKIP, nullptr, nullptr, nullptr, &status);
        CHECK(U_SUCCESS(status));
        return cnv;
    }();
    ucnv_reset(utf8);
    UErrorCode status = U_ZERO_ERROR;
    std::vector<UChar> out(text.size() + 1);
    int32_t length = ucnv_toUChars(utf8, out.data(), int32_t(out.size()), text.data(),
                                   int32_t(text.size()), &status);
    CHECK(U_SUCCESS(status));
    return std::u16string(reinterpret_cast<char16_t *>(out.data()), size_t(length));
}

// The selector's converters, opened once for the process like the UTF-8 one
// (a plain array, which LeakSanitizer still sees at exit).
UConverter *selectorConverter(const std::string &name) {
    static UConverter *opened[8];
    size_t i = 0;
    while (i < 8 && name != kConverters[i]) {
        ++i;
    }
    CHECK(i < 8);
    if (opened[i] == nullptr) {
        UErrorCode status = U_ZERO_ERROR;
        opened[i] = ucnv_open(kConverters[i], &status);
        ucnv_setFromUCallBack(opened[i], UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                              &status);
        CHECK(U_SUCCESS(status));
    }
    ucnv_reset(opened[i]);
    return opened[i];
}

bool converts(const std::string &name, const std::u16string &text) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = selectorConverter(name);
    char buffer[1024];
    ucnv_fromUChars(cnv, buffer, sizeof(buffer), reinterpret_cast<const UChar *>(text.data()),
                    int32_t(text.size()), &status);
    return U_SUCCESS(status) || status == U_BUFFER_OVERFLOW_ERROR;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string bytes(reinterpret_cast<const char *>(data), size);
    std::string text = bytes.substr(0, 512);
    std::u16string units;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        units += char16_t(uint8_t(text[i]) | uint8_t(text[i + 1]) << 8);
    }

    UErrorCode status = U_ZERO_ERROR;
    UConverterSelector *sel = ucnvsel_unserialize(bytes.data(), int32_t(bytes.size()), &status);
    CHECK((sel == nullptr) == U_FAILURE(status));
    if (sel != nullptr) {
        Names a = select16(sel, units), b = select8(sel, text);
        std::string again = serialize(sel);
        UConverterSelector *copy =
            ucnvsel_unserialize(again.data(), int32_t(again.size()), &status);
        CHECK(copy != nullptr);
        CHECK(select16(copy, units) == a && select8(copy, text) == b);
        CHECK(serialize(copy) == again);
        ucnvsel_close(copy);
        ucnvsel_close(sel);
    }

    const UConverterSelector *built = builtSelector();
    std::u16string wellFormed = utf8ToUTF16Skipping(text);
    Names fromUTF8 = select8(built, text);
    CHECK(fromUTF8 == select16(built, wellFormed));
    for (const std::string &name : fromUTF8) CHECK(converts(name, wellFormed));
    for (const std::string &name : select16(built, units)) CHECK(converts(name, units));
    return 0;
}
