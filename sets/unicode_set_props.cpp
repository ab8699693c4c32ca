// Property sets (all code points with a property value, by number or by name)
// and case closure of sets.
#include <stdlib.h>
#include <string.h>

#include "foundation/invariant.h"
#include "foundation/memory.h"
#include "props/property_names.h"
#include "zyl/case_properties.h"
#include "zyl/char_names.h"
#include "zyl/char_properties.h"
#include "zyl/property_names.h"
#include "zyl/string_functions.h"
#include "zyl/unicode_set.h"
#include "zyl/utf16.h"
#include "zyl/version.h"

U_NAMESPACE_BEGIN

namespace {

// Longest character name or version text accepted after white space is normalized.
const int32_t kMaxValueLength = 127;

// An invariant-character copy of a name, owned through the library allocator.
struct InvariantName {
    char *chars = nullptr;
    InvariantName() = default;
    InvariantName(const InvariantName &) = delete;
    ~InvariantName() { uprv_free(chars); }

    // FALSE (U_ILLEGAL_ARGUMENT_ERROR) for non-invariant text, or without memory.
    UBool set(const UnicodeString &s, UErrorCode &ec) {
        if (U_FAILURE(ec)) {
            return false;
        }
        const UChar *units = s.getBuffer();
        if (units == nullptr && !s.isEmpty()) {
            ec = U_ILLEGAL_ARGUMENT_ERROR;
            return false;
        }
        if (!s.isEmpty() && !uprv_isInvariantUString(units, s.length())) {
            ec = U_ILLEGAL_ARGUMENT_ERROR;
            return false;
        }
        chars = static_cast<char *>(uprv_malloc((size_t)s.length() + 1));
        if (chars == nullptr) {
            ec = U_MEMORY_ALLOCATION_ERROR;
            return false;
        }
        if (!s.isEmpty()) {
            u_UCharsToChars(units, chars, s.length());
        }
        chars[s.length()] = 0;
        return true;
    }
};

// Drops leading and trailing spaces and collapses inner runs of spaces into
// one, into dest (capacity kMaxValueLength + 1); FALSE when the result is too long.
UBool normalizeSpaces(const char *src, char *dest) {
    int32_t j = 0;
    for (const char *s = src; *s != 0; ++s) {
        char ch = *s;
        if (ch == ' ' && (j == 0 || dest[j - 1] == ' ')) {
            continue;
        }
        if (j >= kMaxValueLength) {
            return false;
        }
        dest[j++] = ch;
    }
    if (j > 0 && dest[j - 1] == ' ') {
        --j;
    }
    dest[j] = 0;
    return true;
}

// A decimal number with nothing after it: [+-]digits[.digits][(e|E)[+-]digits].
// Read here rather than with strtod, whose decimal point follows the C locale
// that the application may have changed. Up to 15 significant digits and 22
// fraction digits the value is the correctly rounded quotient of two exact
// doubles; longer forms go through strtod.
UBool parseNumber(const char *s, double &value) {
    const char *p = s;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    double mantissa = 0;
    int32_t digits = 0, fraction = 0, exponent = 0;
    bool exact = true;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
        mantissa = mantissa * 10 + (*p - '0');
    }
    if (*p == '.') {
        for (++p; *p >= '0' && *p <= '9'; ++p, ++digits, ++fraction) {
            mantissa = mantissa * 10 + (*p - '0');
        }
    }
    if (digits == 0) {
        return false;
    }
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool negativeExponent = *p == '-';
        if (*p == '-' || *p == '+') {
            ++p;
        }
        if (*p < '0' || *p > '9') {
            return false;
        }
        for (; *p >= '0' && *p <= '9'; ++p) {
            exponent = exponent < 10000 ? exponent * 10 + (*p - '0') : exponent;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
        exact = false;
    }
    if (*p != 0) {
        return false;
    }
    if (digits > 15 || fraction > 22 || !exact) {
        value = strtod(s, nullptr);  // rare forms; the digits were checked above
        return true;
    }
    static const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    value = mantissa / kPow10[fraction];
    if (negative) {
        value = -value;
    }
    return true;
}

// The filters of applyFilter.

UBool numericValueFilter(UChar32 ch, void *context) {
    return (UBool)(u_getNumericValue(ch) == *static_cast<const double *>(context));
}

UBool generalCategoryMaskFilter(UChar32 ch, void *context) {
    int32_t value = *static_cast<const int32_t *>(context);
    return (UBool)((U_GET_GC_MASK(ch) & (uint32_t)value) != 0);
}

UBool versionFilter(UChar32 ch, void *context) {
    static const UVersionInfo kNone = {0, 0, 0, 0};
    const uint8_t *v = static_cast<const uint8_t *>(context);
    UVersionInfo age;
    u_charAge(ch, age);
    return (UBool)(memcmp(age, kNone, sizeof(UVersionInfo)) != 0 &&
                   memcmp(age, v, sizeof(UVersionInfo)) <= 0);
}

struct IntPropertyContext {
    UProperty prop;
    int32_t value;
};

UBool intPropertyFilter(UChar32 ch, void *context) {
    const IntPropertyContext *c = static_cast<const IntPropertyContext *>(context);
    return (UBool)(u_getIntPropertyValue(ch, c->prop) == c->value);
}

// Properties with an integer value that a set can be made of.
inline bool isIntValuedProperty(int32_t prop) {
    return (prop >= UCHAR_BINARY_START && prop < UCHAR_BINARY_LIMIT) ||
           (prop >= UCHAR_INT_START && prop < UCHAR_INT_LIMIT) ||
           prop == UCHAR_GENERAL_CATEGORY_MASK;
}

// Adds the result of a full case mapping: a code point, or a string (0..31 units).
void addCaseMapping(UnicodeSet &set, int32_t result, const UChar *full, UnicodeString &str) {
    if (result < 0) {
        return;  // the code point maps to itself
    }
    if (result <= UCASE_MAX_STRING_LENGTH) {
        str.setTo(full, result);
        set.add(str);
    } else {
        set.add(result);
    }
}

}  // namespace

// Visits the inclusion points of src in ascending order; a run of code points that
// pass the filter starts at the first passing point and ends before the next
// failing one. Runs come in ascending, separated order: each is appended at the
// end of the list.
void UnicodeSet::applyFilter(Filter filter, void *context, int32_t src, UErrorCode &status) {
    if (U_FAILURE(status)) {
        return;
    }
    const UnicodeSet *inclusions = getInclusions(src, status);
    if (U_FAILURE(status)) {
        return;
    }
    clear();
    if (isBogus()) {
        status = U_MEMORY_ALLOCATION_ERROR;
        return;
    }
    UChar32 startHasProperty = -1;
    int32_t rangeCount = inclusions->getRangeCount();
    for (int32_t j = 0; j < rangeCount && !isBogus(); ++j) {
        UChar32 start = inclusions->getRangeStart(j);
        UChar32 end = inclusions->getRangeEnd(j);
        for (UChar32 ch = start; ch <= end; ++ch) {
            if (filter(ch, context)) {
                if (startHasProperty < 0) {
                    startHasProperty = ch;
                }
            } else if (startHasProperty >= 0) {
                appendRange(startHasProperty, ch - 1);
                startHasProperty = -1;
            }
        }
    }
    if (startHasProperty >= 0) {
        appendRange(startHasProperty, 0x10ffff);
    }
    if (isBogus() && U_SUCCESS(status)) {
        status = U_MEMORY_ALLOCATION_ERROR;
    }
}

// Adds start..end above everything in the set and not adjacent to its last range.
void UnicodeSet::appendRange(UChar32 start, UChar32 end) {
    if (isFrozen() || isBogus()) {
        return;
    }
    if ((len & 1) == 0 || (len > 1 && list[len - 2] >= start)) {
        add(start, end);  // not above the set (or it runs to the end): the general merge
        return;
    }
    if (!ensureCapacity(len + 2)) {
        return;
    }
    list[len - 1] = start;
    if (end >= 0x10ffff) {
        list[len] = UNICODESET_HIGH;  // the range runs to the end: one boundary
        len += 1;
    } else {
        list[len] = end + 1;
        list[len + 1] = UNICODESET_HIGH;
        len += 2;
    }
    releasePattern();
}

UnicodeSet &UnicodeSet::applyIntPropertyValue(UProperty prop, int32_t value, UErrorCode &ec) {
    if (U_FAILURE(ec) || isFrozen()) {
        return *this;
    }
    if (!isIntValuedProperty(prop)) {
        ec = U_ILLEGAL_ARGUMENT_ERROR;  // no integer values to compare
        return *this;
    }
    if (prop == UCHAR_GENERAL_CATEGORY_MASK) {
        applyFilter(generalCategoryMaskFilter, &value, UPROPS_SRC_CHAR, ec);
    } else {
        IntPropertyContext c = {prop, value};
        applyFilter(intPropertyFilter, &c, uprops_getSource(prop), ec);
    }
    return *this;
}

UnicodeSet &UnicodeSet::applyPropertyAlias(const UnicodeString &prop, const UnicodeString &value,
                                           UErrorCode &ec) {
    if (U_FAILURE(ec) || isFrozen()) {
        return *this;
    }
    InvariantName pname;
    InvariantName vname;
    // Names that cannot be looked up (no memory for the table) are not unknown names.
    if (!pname.set(prop, ec) || !vname.set(value, ec) || !uprv_havePropertyNames(&ec)) {
        return *this;
    }
    UProperty p;
    int32_t v = 0;
    UBool mustNotBeEmpty = false;
    UBool invert = false;

    if (!value.isEmpty()) {
        p = u_getPropertyEnum(pname.chars);
        if (p == UCHAR_INVALID_CODE) {
            ec = U_ILLEGAL_ARGUMENT_ERROR;
            return *this;
        }
        if (p == UCHAR_GENERAL_CATEGORY) {
            p = UCHAR_GENERAL_CATEGORY_MASK;
        }
        if (isIntValuedProperty(p)) {
            v = u_getPropertyValueEnum(p, vname.chars);
            if (v == UCHAR_INVALID_CODE) {
                // Combining classes may be given as numbers: \p{ccc=230}.
                double number;
                if ((p == UCHAR_CANONICAL_COMBINING_CLASS ||
                     p == UCHAR_LEAD_CANONICAL_COMBINING_CLASS ||
                     p == UCHAR_TRAIL_CANONICAL_COMBINING_CLASS) &&
                    parseNumber(vname.chars, number) && number >= 0 && number <= 255 &&
                    number == (double)(int32_t)number) {
                    v = (int32_t)number;
                    mustNotBeEmpty = true;
                } else {
                    ec = U_ILLEGAL_ARGUMENT_ERROR;
                    return *this;
                }
            }
        } else {
            switch (p) {
            case UCHAR_NUMERIC_VALUE: {
                double number;
                if (!parseNumber(vname.chars, number)) {
                    ec = U_ILLEGAL_ARGUMENT_ERROR;
                    return *this;
                }
                applyFilter(numericValueFilter, &number, UPROPS_SRC_CHAR, ec);
                return *this;
            }
            case UCHAR_NAME:
            case UCHAR_UNICODE_1_NAME: {
                char name[kMaxValueLength + 1];
                if (!normalizeSpaces(vname.chars, name)) {
                    ec = U_ILLEGAL_ARGUMENT_ERROR;
                    return *this;
                }
                UErrorCode nameStatus = U_ZERO_ERROR;
                UChar32 ch =
                    u_charFromName(p == UCHAR_NAME ? U_EXTENDED_CHAR_NAME : U_UNICODE_10_CHAR_NAME,
                                   name, &nameStatus);
                if (U_FAILURE(nameStatus)) {
                    // An unknown name; or no memory for the names, which is said as such.
                    ec = nameStatus == U_MEMORY_ALLOCATION_ERROR ? nameStatus
                                                                 : U_ILLEGAL_ARGUMENT_ERROR;
                    return *this;
                }
                clear();
                add(ch);
                if (isBogus()) {
                    ec = U_MEMORY_ALLOCATION_ERROR;
                }
                return *this;
            }
            case UCHAR_AGE: {
                char text[kMaxValueLength + 1];
                if (!normalizeSpaces(vname.chars, text)) {
                    ec = U_ILLEGAL_ARGUMENT_ERROR;
                    return *this;
                }
                UVersionInfo version;
                u_versionFromString(version, text);
                applyFilter(versionFilter, version, UPROPS_SRC_PROPSVEC, ec);
                return *this;
            }
            default:
                ec = U_ILLEGAL_ARGUMENT_ERROR;  // no sets of string-valued properties
                return *this;
            }
        }
    } else {
        // A lone name: a category (group), a script, a binary property, or a special name.
        p = UCHAR_GENERAL_CATEGORY_MASK;
        v = u_getPropertyValueEnum(p, pname.chars);
        if (v == UCHAR_INVALID_CODE) {
            p = UCHAR_SCRIPT;
            v = u_getPropertyValueEnum(p, pname.chars);
            if (v == UCHAR_INVALID_CODE) {
                p = u_getPropertyEnum(pname.chars);
                if (p >= UCHAR_BINARY_START && p < UCHAR_BINARY_LIMIT) {
                    v = 1;
                } else if (uprv_compareASCIIPropertyNames("ANY", pname.chars) == 0) {
                    set(0, 0x10ffff);
                    return *this;
                } else if (uprv_compareASCIIPropertyNames("ASCII", pname.chars) == 0) {
                    set(0, 0x7f);
                    return *this;
                } else if (uprv_compareASCIIPropertyNames("Assigned", pname.chars) == 0) {
                    p = UCHAR_GENERAL_CATEGORY_MASK;
                    v = U_GC_CN_MASK;
                    invert = true;
                } else {
                    ec = U_ILLEGAL_ARGUMENT_ERROR;
                    return *this;
                }
            }
        }
    }

    applyIntPropertyValue(p, v, ec);
    if (invert) {
        complement();
    }
    if (U_SUCCESS(ec) && mustNotBeEmpty && isEmpty()) {
        ec = U_ILLEGAL_ARGUMENT_ERROR;  // a combining class that no character has
    }
    if (U_SUCCESS(ec) && isBogus()) {
        ec = U_MEMORY_ALLOCATION_ERROR;
    }
    return *this;
}

UnicodeSet &UnicodeSet::closeOver(int32_t attribute) {
    if (isFrozen() || isBogus() ||
        (attribute & (USET_CASE_FOLD_CLOSURE | USET_CASE_MAPPING_CLOSURE)) == 0) {
        return *this;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCaseData *csp = ucase_getSingleton(&status);
    if (U_FAILURE(status)) {
        return *this;
    }
    bool fold = (attribute & USET_CASE_FOLD_CLOSURE) != 0;
    UnicodeSet foldSet(*this);
    if (foldSet.isBogus()) {
        setToBogus();
        return *this;
    }
    USetSink sa = foldSet.getSink();
    if (fold) {
        foldSet.removeAllStrings();  // re-added below in folded form
    }
    UnicodeString str;
    int32_t locCache = 0;
    const UChar *full;
    int32_t n = getRangeCount();
    for (int32_t i = 0; i < n; ++i) {
        UChar32 start = getRangeStart(i);
        UChar32 end = getRangeEnd(i);
        for (UChar32 cp = start; cp <= end; ++cp) {
            if (fold) {
                ucase_addClosure(csp, cp, &sa);
            } else {
                // Each mapping first sets full: call it before reading full.
                int32_t result = ucase_toFullLower(csp, cp, nullptr, nullptr, &full, "", &locCache);
                addCaseMapping(foldSet, result, full, str);
                result = ucase_toFullTitle(csp, cp, nullptr, nullptr, &full, "", &locCache);
                addCaseMapping(foldSet, result, full, str);
                result = ucase_toFullUpper(csp, cp, nullptr, nullptr, &full, "", &locCache);
                addCaseMapping(foldSet, result, full, str);
                result = ucase_toFullFolding(csp, cp, &full, 0);
                addCaseMapping(foldSet, result, full, str);
            }
        }
    }
    for (int32_t i = 0; i < getStringCount(); ++i) {
        const UnicodeString &s = *getString(i);
        if (fold) {
            str = s;
            str.foldCase();
            if (!ucase_addStringClosure(csp, str.getBuffer(), str.length(), &sa)) {
                foldSet.add(str);  // no code point folds to it: keep the folded string
            }
        } else {
            str = s;
            foldSet.add(str.toLower(""));
            str = s;
            foldSet.add(str.toTitle(nullptr, ""));
            str = s;
            foldSet.add(str.toUpper(""));
            str = s;
            foldSet.add(str.foldCase());
        }
    }
    *this = foldSet;
    return *this;
}

U_NAMESPACE_END
