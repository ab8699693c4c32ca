// Locale IDs: the field parsers, the normalized, base and canonical names,
// the fields one at a time, parents and the ISO codes.
//
// IDs are parsed in place and written straight into the caller's buffer
// (bounded: what does not fit is counted, not written). Only canonical names
// are read back while they are built (variant subtags are removed and the
// whole name compared with the canonicalization map), so they are built in
// a local buffer whenever the caller's is too small to hold them.
#include <string.h>

#include "foundation/memory.h"
#include "locale/locale_fields.h"
#include "locale/locale_tables.h"
#include "zyl/locale_id.h"
#include "zyl/termination.h"

U_NAMESPACE_BEGIN
namespace locid {

void Sink::append(const char *s) {
    while (*s != 0) {
        append(*s++);
    }
}

namespace {

// The language field at id without normalizing it: its prefix ("x-", "i-")
// and the characters up to the field's end.
const char *skipLanguage(const char *id) {
    const char *p = id;
    if ((*p == 'x' || *p == 'X' || *p == 'i' || *p == 'I') && isSeparator(p[1])) {
        p += 2;
    }
    while (!isFieldEnd(*p)) {
        ++p;
    }
    return p;
}

const char *skipField(const char *p) {
    while (!isFieldEnd(*p)) {
        ++p;
    }
    return p;
}

}  // namespace

int32_t parseLanguage(const char *id, Sink &out, const char **end) {
    int32_t start = out.length;
    const char *p = id;
    bool prefixed = false;
    if ((*p == 'x' || *p == 'X' || *p == 'i' || *p == 'I') && isSeparator(p[1])) {
        out.append(toLower(*p));
        out.append('-');
        p += 2;
        prefixed = true;
    }
    const char *field = p;
    p = skipField(p);
    if (end != nullptr) {
        *end = p;
    }
    if (!prefixed && p - field == 3) {
        char lower[3] = {toLower(field[0]), toLower(field[1]), toLower(field[2])};
        int32_t row = loctab::findLanguage3(lower, 3);
        if (row >= 0) {
            out.append(loctab::kLanguages[row]);
            return out.length - start;
        }
    }
    for (const char *q = field; q < p; ++q) {
        out.append(toLower(*q));
    }
    return out.length - start;
}

int32_t parseScript(const char *id, Sink &out, const char **end) {
    const char *p = skipField(id);
    if (p - id != 4) {
        if (end != nullptr) {
            *end = id;
        }
        return 0;
    }
    out.append(toUpper(id[0]));
    out.append(toLower(id[1]));
    out.append(toLower(id[2]));
    out.append(toLower(id[3]));
    if (end != nullptr) {
        *end = p;
    }
    return 4;
}

int32_t parseCountry(const char *id, Sink &out, const char **end) {
    int32_t start = out.length;
    const char *p = skipField(id);
    if (end != nullptr) {
        *end = p;
    }
    if (p - id == 3) {
        char upper[3] = {toUpper(id[0]), toUpper(id[1]), toUpper(id[2])};
        int32_t row = loctab::findCountry3(upper, 3);
        if (row >= 0) {
            out.append(loctab::kCountries[row]);
            return out.length - start;
        }
    }
    for (const char *q = id; q < p; ++q) {
        out.append(toUpper(*q));
    }
    return out.length - start;
}

int32_t parseVariant(const char *id, char prev, Sink &out, bool withSeparator, const char **end) {
    int32_t start = out.length;
    const char *p = id;
    if (isSeparator(prev)) {
        if (!isVariantEnd(*p)) {
            if (withSeparator) {
                out.append('_');
            }
            for (; !isVariantEnd(*p); ++p) {
                out.append(*p == '-' ? '_' : toUpper(*p));
            }
            *end = p;
            return out.length - start;
        }
        // Nothing after the separator: a POSIX variant (en_US_@euro) stands in
        // for it. Keywords never do: their names and values are no variant.
        const char *at = strchr(p, '@');
        if (at == nullptr || strchr(at, '=') != nullptr) {
            *end = p;
            return 0;
        }
        p = at + 1;
    } else if (prev != '@') {
        *end = p;
        return 0;
    }
    if (!isVariantEnd(*p)) {
        if (withSeparator) {
            out.append('_');
        }
        for (; !isVariantEnd(*p); ++p) {
            out.append((*p == '-' || *p == ',') ? '_' : toUpper(*p));
        }
    }
    *end = p;
    return out.length - start;
}

void walkFields(const char *id, FieldWalk *walk) {
    walk->language = id;
    walk->script = nullptr;
    walk->country = nullptr;
    walk->variant = nullptr;
    walk->variantSeparator = 0;
    const char *p = skipLanguage(id);
    if (!isSeparator(*p)) {
        return;
    }
    ++p;
    const char *afterScript = skipField(p);
    if (afterScript - p == 4) {
        walk->script = p;
        p = afterScript;
        if (!isSeparator(*p)) {
            return;
        }
        ++p;
    }
    walk->country = p;
    p = skipField(p);
    if (isSeparator(*p)) {
        walk->variantSeparator = *p;
        walk->variant = p + 1;
    }
}

const char *findKeywords(const char *id) {
    const char *at = strchr(id, '@');
    return at != nullptr && strchr(at + 1, '=') != nullptr ? at : nullptr;
}

}  // namespace locid
U_NAMESPACE_END

namespace locid = U_NAMESPACE_QUALIFIER locid;
namespace loctab = U_NAMESPACE_QUALIFIER loctab;

namespace {

using locid::Sink;

enum class NameMode { kName, kBaseName, kCanonical };

// Removes every '_'-separated subtag equal to subtag from s[0..length), each
// with the '_' that follows it, and returns the number of bytes removed.
int32_t removeSubtag(char *s, int32_t length, const char *subtag) {
    int32_t subtagLength = (int32_t)strlen(subtag);
    int32_t read = 0;
    int32_t write = 0;
    while (read < length) {
        int32_t limit = read;
        while (limit < length && s[limit] != '_') {
            ++limit;
        }
        int32_t next = limit < length ? limit + 1 : limit;  // past its '_'
        if (limit - read == subtagLength && memcmp(s + read, subtag, subtagLength) == 0) {
            read = next;
            continue;
        }
        memmove(s + write, s + read, next - read);
        write += next - read;
        read = next;
    }
    return length - write;
}

void dropTrailingSeparator(Sink &out) {
    if (out.length > 0 && out.holds(out.length) && out.buffer[out.length - 1] == '_') {
        --out.length;
    }
}

// Writes the name of id in the given mode to out.
void writeName(const char *id, Sink &out, NameMode mode, UErrorCode *status) {
    const bool canonical = mode == NameMode::kCanonical;
    int32_t separators = 0;  // '_' written between the fields before the variant
    int32_t scriptLength = 0;
    int32_t variantStart = -1;
    int32_t variantLength = 0;
    const char *p;
    int32_t languageLength = locid::parseLanguage(id, out, &p);
    if (languageLength == 9 && strncmp(id, "i-default", 9) == 0) {
        // The IANA tag for "the default language" is the default locale.
        out.length = 0;
        out.append(uloc_getDefault());
    } else if (locid::isSeparator(*p)) {
        out.append('_');
        ++separators;
        ++p;
        const char *afterScript;
        scriptLength = locid::parseScript(p, out, &afterScript);
        bool countryFollows = true;
        if (scriptLength > 0) {
            p = afterScript;
            countryFollows = locid::isSeparator(*p);
            if (countryFollows) {
                out.append('_');
                ++separators;
                ++p;
            }
        }
        if (countryFollows) {
            locid::parseCountry(p, out, &p);
            if (locid::isSeparator(*p)) {
                char separator = *p++;
                out.append('_');
                ++separators;
                int32_t start = out.length;
                const char *afterVariant;
                int32_t length = locid::parseVariant(p, separator, out, false, &afterVariant);
                if (length > 0) {
                    variantStart = start;
                    variantLength = length;
                    p = afterVariant;
                }
            }
        }
    }
    if (!canonical && *p == '.') {  // the charset of a POSIX ID: en_US.UTF-8
        while (*p != 0 && *p != '@') {
            out.append(*p++);
        }
    }
    const char *at = strchr(p, '@');
    const bool hasKeywords = at != nullptr && strchr(at + 1, '=') != nullptr;
    if (!canonical && at != nullptr && !hasKeywords) {
        out.append(at);  // a POSIX variant, kept as written: de_DE@euro
    }
    const char *extraName = nullptr;
    const char *extraValue = nullptr;
    if (canonical) {
        // A POSIX variant becomes a variant: de_DE@euro -> de_DE_EURO. Enough
        // separators are written to put it in the variant's place, also after
        // a script without a country (sr_Latn@x -> sr_Latn__X).
        if (at != nullptr && !hasKeywords && !locid::isVariantEnd(at[1])) {
            for (int32_t needed = scriptLength > 0 ? 3 : 2; separators < needed; ++separators) {
                out.append('_');
            }
            const char *ignored;
            int32_t length = locid::parseVariant(at + 1, '@', out, variantLength > 0, &ignored);
            if (variantStart < 0) {
                variantStart = out.length - length;
            }
            variantLength += length;
        }
        // Variants that stand for keywords: de_DE_EURO -> de_DE@currency=EUR.
        if (variantLength > 0 && out.holds(out.length)) {
            for (const loctab::VariantMapping &row : loctab::kVariantMap) {
                int32_t removed =
                    removeSubtag(out.buffer + variantStart, variantLength, row.variant);
                if (removed > 0) {
                    out.length -= removed;
                    variantLength -= removed;
                    dropTrailingSeparator(out);
                    extraName = row.keyword;
                    extraValue = row.value;
                    break;
                }
            }
            dropTrailingSeparator(out);
        }
        // Deprecated IDs, compared as a whole.
        if (out.holds(out.length)) {
            for (const loctab::CanonicalMapping &row : loctab::kCanonicalMap) {
                if ((int32_t)strlen(row.id) == out.length &&
                    memcmp(out.buffer, row.id, out.length) == 0) {
                    if (row.id[0] == 0 && strchr(id, '@') != nullptr) {
                        break;  // "@a=b" stays what it is, not en_US_POSIX@a=b
                    }
                    out.length = 0;
                    out.append(row.canonicalID);
                    if (row.keyword != nullptr) {
                        extraName = row.keyword;
                        extraValue = row.value;
                    }
                    break;
                }
            }
        }
    }
    if (mode == NameMode::kBaseName) {
        return;
    }
    if (hasKeywords) {
        out.append('@');
        locid::appendKeywords(at + 1, out, true, extraName, extraValue, status);
    } else if (extraName != nullptr) {
        out.append('@');
        out.append(extraName);
        out.append('=');
        out.append(extraValue);
    }
}

bool overlaps(const char *id, const char *dest, int32_t capacity) {
    if (dest == nullptr || capacity <= 0) {
        return false;
    }
    size_t length = strlen(id);
    return dest <= id + length && id < dest + capacity;
}

int32_t getName(const char *id, char *dest, int32_t capacity, NameMode mode, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return 0;
    }
    if (capacity < 0 || (dest == nullptr && capacity > 0)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    if (id == nullptr) {
        id = uloc_getDefault();
    }
    const bool direct = !overlaps(id, dest, capacity) &&
                        (mode != NameMode::kCanonical || capacity >= ULOC_FULLNAME_CAPACITY);
    if (direct) {
        Sink out(dest, capacity);
        writeName(id, out, mode, status);
        if (U_FAILURE(*status)) {
            return 0;
        }
        if (out.length <= capacity || mode != NameMode::kCanonical) {
            return u_terminateChars(dest, capacity, out.length, status);
        }
    }
    // Built in a buffer of our own that holds the whole name: the stack
    // buffer when the name fits, else a heap block of the length measured.
    // A name cut short is canonicalized only as far as it was written (what
    // cannot be read is not removed, and keywords that removal would add are
    // not added), so its measure may be off either way: the name is built
    // again until the buffer holds all of it.
    char stackBuffer[ULOC_FULLNAME_CAPACITY];
    Sink out(stackBuffer, ULOC_FULLNAME_CAPACITY);
    writeName(id, out, mode, status);
    char *heap = nullptr;
    while (U_SUCCESS(*status) && out.length > out.capacity) {
        uprv_free(heap);
        heap = static_cast<char *>(uprv_malloc(out.length + 1));
        if (heap == nullptr) {
            *status = U_MEMORY_ALLOCATION_ERROR;
            return 0;
        }
        out = Sink(heap, out.length + 1);
        writeName(id, out, mode, status);
    }
    if (U_FAILURE(*status)) {
        uprv_free(heap);
        return 0;
    }
    if (capacity > 0) {
        memmove(dest, out.buffer, out.length < capacity ? out.length : capacity);
    }
    uprv_free(heap);
    return u_terminateChars(dest, capacity, out.length, status);
}

// The frame of the single-field getters.
bool checkArguments(char *dest, int32_t capacity, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return false;
    }
    if (capacity < 0 || (dest == nullptr && capacity > 0)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return false;
    }
    return true;
}

}  // namespace

U_CAPI int32_t U_EXPORT2 uloc_getName(const char *localeID, char *name, int32_t nameCapacity,
                                      UErrorCode *err) {
    return getName(localeID, name, nameCapacity, NameMode::kName, err);
}

U_CAPI int32_t U_EXPORT2 uloc_getBaseName(const char *localeID, char *name, int32_t nameCapacity,
                                          UErrorCode *err) {
    return getName(localeID, name, nameCapacity, NameMode::kBaseName, err);
}

U_CAPI int32_t U_EXPORT2 uloc_canonicalize(const char *localeID, char *name, int32_t nameCapacity,
                                           UErrorCode *err) {
    return getName(localeID, name, nameCapacity, NameMode::kCanonical, err);
}

U_CAPI int32_t U_EXPORT2 uloc_getLanguage(const char *localeID, char *language,
                                          int32_t languageCapacity, UErrorCode *err) {
    if (!checkArguments(language, languageCapacity, err)) {
        return 0;
    }
    if (localeID == nullptr) {
        localeID = uloc_getDefault();
    }
    Sink out(language, languageCapacity);
    locid::parseLanguage(localeID, out, nullptr);
    return u_terminateChars(language, languageCapacity, out.length, err);
}

namespace {

// The frame of uloc_getScript, uloc_getCountry and uloc_getVariant: the
// field the walk finds, written by parse (nothing when there is none).
template <typename Parse>
int32_t getWalkedField(const char *localeID, char *dest, int32_t capacity, UErrorCode *err,
                       Parse parse) {
    if (!checkArguments(dest, capacity, err)) {
        return 0;
    }
    locid::FieldWalk walk;
    locid::walkFields(localeID != nullptr ? localeID : uloc_getDefault(), &walk);
    Sink out(dest, capacity);
    parse(walk, out);
    return u_terminateChars(dest, capacity, out.length, err);
}

}  // namespace

U_CAPI int32_t U_EXPORT2 uloc_getScript(const char *localeID, char *script, int32_t scriptCapacity,
                                        UErrorCode *err) {
    return getWalkedField(localeID, script, scriptCapacity, err,
                          [](const locid::FieldWalk &walk, Sink &out) {
                              if (walk.script != nullptr) {
                                  locid::parseScript(walk.script, out, nullptr);
                              }
                          });
}

U_CAPI int32_t U_EXPORT2 uloc_getCountry(const char *localeID, char *country,
                                         int32_t countryCapacity, UErrorCode *err) {
    return getWalkedField(localeID, country, countryCapacity, err,
                          [](const locid::FieldWalk &walk, Sink &out) {
                              if (walk.country != nullptr) {
                                  locid::parseCountry(walk.country, out, nullptr);
                              }
                          });
}

U_CAPI int32_t U_EXPORT2 uloc_getVariant(const char *localeID, char *variant,
                                         int32_t variantCapacity, UErrorCode *err) {
    return getWalkedField(
        localeID, variant, variantCapacity, err, [](const locid::FieldWalk &walk, Sink &out) {
            if (walk.variant != nullptr) {
                const char *ignored;
                locid::parseVariant(walk.variant, walk.variantSeparator, out, false, &ignored);
            }
        });
}

U_CAPI int32_t U_EXPORT2 uloc_getParent(const char *localeID, char *parent, int32_t parentCapacity,
                                        UErrorCode *err) {
    if (!checkArguments(parent, parentCapacity, err)) {
        return 0;
    }
    if (localeID == nullptr) {
        localeID = uloc_getDefault();
    }
    // The last '_' before the keywords: a '_' inside a keyword value
    // (@calendar=islamic_civil) separates no fields.
    const char *limit = strchr(localeID, '@');
    if (limit == nullptr) {
        limit = localeID + strlen(localeID);
    }
    int32_t length = 0;
    for (const char *p = localeID; p < limit; ++p) {
        if (*p == '_') {
            length = (int32_t)(p - localeID);
        }
    }
    if (length > 0 && parentCapacity > 0 && parent != localeID) {
        memmove(parent, localeID, length < parentCapacity ? length : parentCapacity);
    }
    return u_terminateChars(parent, parentCapacity, length, err);
}

U_CAPI const char *U_EXPORT2 uloc_getISO3Language(const char *localeID) {
    UErrorCode status = U_ZERO_ERROR;
    char language[ULOC_LANG_CAPACITY];
    int32_t length = uloc_getLanguage(localeID, language, sizeof(language), &status);
    if (status != U_ZERO_ERROR) {
        return "";
    }
    int32_t row = loctab::findLanguage(language, length);
    return row < 0 ? "" : loctab::kLanguages3[row];
}

U_CAPI const char *U_EXPORT2 uloc_getISO3Country(const char *localeID) {
    UErrorCode status = U_ZERO_ERROR;
    char country[ULOC_LANG_CAPACITY];
    int32_t length = uloc_getCountry(localeID, country, sizeof(country), &status);
    if (status != U_ZERO_ERROR) {
        return "";
    }
    int32_t row = loctab::findCountry(country, length);
    return row < 0 ? "" : loctab::kCountries3[row];
}

U_CAPI const char *const *U_EXPORT2 uloc_getISOLanguages(void) {
    return loctab::kLanguages;
}

U_CAPI const char *const *U_EXPORT2 uloc_getISOCountries(void) {
    return loctab::kCountries;
}
