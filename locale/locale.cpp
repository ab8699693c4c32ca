// The Locale class: building a locale from an ID or from its parts, copying,
// the fields, keywords and ISO codes, and the common locales.
#include <string.h>

#include <atomic>

#include "foundation/hash.h"
#include "foundation/lifecycle.h"
#include "foundation/memory.h"
#include "foundation/mutex.h"
#include "foundation/platform_utils.h"
#include "locale/locale_fields.h"
#include "locale/locale_statics.h"
#include "zyl/locale.h"

// Every way of building a locale here ends in init, directly or by copying a locale that went
// through it, or in setToBogus. init has uloc_getName or uloc_canonicalize normalize the ID into
// fullName, derives baseName by cutting off the keywords, and splits that into language, script,
// country and the offset of the variant. Queries such as equality, hashing and keyword lookup then
// work on fullName alone. Short names live in buffers inside the object and long ones on the heap,
// so each change of a name starts with releaseNames. The common locales are built together on
// first use and shared until releaseCommonLocales.
U_NAMESPACE_BEGIN

ZYL_DEFINE_CLASS_ID(Locale)

// The layout the class interface describes: the fields, the variant offset,
// two inline 56-byte names with their pointers, and the bogus flag.
static_assert(sizeof(Locale) == 176, "Locale is 176 bytes");

namespace {

// The keyword names of a locale: a private copy of a list of NUL-terminated
// names that ends with an empty name, and a position in it.
class KeywordEnumeration : public StringEnumeration {
public:
    // Null when the copy cannot be allocated.
    static KeywordEnumeration *create(const char *names, int32_t length, UErrorCode &status) {
        // The names go into memory owned by the enumeration, because createKeywords collects them
        // in a buffer on its stack.
        KeywordEnumeration *en = new KeywordEnumeration();
        if (en != nullptr) {
            en->names = static_cast<char *>(uprv_malloc(length + 1));
        }
        if (en == nullptr || en->names == nullptr) {
            delete en;
            status = U_MEMORY_ALLOCATION_ERROR;
            return nullptr;
        }
        memcpy(en->names, names, length);
        // The extra NUL is the empty name that ends the list: "collation\0currency\0" has length
        // 19 and takes 20 bytes, and both count and next stop at the last one.
        en->names[length] = 0;
        en->length = length;
        en->current = en->names;
        return en;
    }
    ~KeywordEnumeration() override { uprv_free(names); }

    StringEnumeration *clone() const override {
        UErrorCode status = U_ZERO_ERROR;
        KeywordEnumeration *copy = create(names, length, status);
        if (copy != nullptr) {
            // The copy continues where this one stands, so the position is carried over as an
            // offset into the new block.
            copy->current = copy->names + (current - names);
        }
        return copy;
    }
    // Counts from the start of the list, whatever next has already returned.
    int32_t count(UErrorCode &) const override {
        int32_t n = 0;
        for (const char *p = names; *p != 0; p += strlen(p) + 1) {
            ++n;
        }
        return n;
    }
    // Returns a pointer into names, valid as long as the enumeration lives. At the end current
    // stays on the empty name, so further calls keep returning null with length 0 until reset.
    const char *next(int32_t *resultLength, UErrorCode &status) override {
        if (U_FAILURE(status) || *current == 0) {
            if (resultLength != nullptr) {
                *resultLength = 0;
            }
            return nullptr;
        }
        const char *name = current;
        int32_t n = (int32_t)strlen(name);
        current += n + 1;
        if (resultLength != nullptr) {
            *resultLength = n;
        }
        return name;
    }
    const UnicodeString *snext(UErrorCode &status) override {
        int32_t n;
        const char *name = next(&n, status);
        return name == nullptr ? nullptr : setChars(name, n, status);
    }
    void reset(UErrorCode &) override { current = names; }

    ZYL_DECLARE_CLASS_ID;

private:
    KeywordEnumeration() = default;
    // Owned block of length + 1 bytes, freed by the destructor.
    char *names = nullptr;
    int32_t length = 0;
    // Start of the name that next returns, or the final empty name when none is left.
    const char *current = nullptr;
};

ZYL_DEFINE_CLASS_ID(KeywordEnumeration)

// The common locales, by index, as language and country.
struct CommonLocale {
    const char *language;
    const char *country;
};
// The order must match the enum below, whose values index this table and the array built from it:
// kKorea is 11, the entry {"ko", "KR"}.
const CommonLocale kCommonLocales[] = {
    {"en", ""},   {"fr", ""},   {"de", ""},   {"it", ""},   {"ja", ""},   {"ko", ""},
    {"zh", ""},   {"fr", "FR"}, {"de", "DE"}, {"it", "IT"}, {"ja", "JP"}, {"ko", "KR"},
    {"zh", "CN"}, {"zh", "TW"}, {"en", "GB"}, {"en", "US"}, {"en", "CA"}, {"fr", "CA"},
};
constexpr int32_t kCommonLocaleCount =
    (int32_t)(sizeof(kCommonLocales) / sizeof(kCommonLocales[0]));
enum {
    kEnglish,
    kFrench,
    kGerman,
    kItalian,
    kJapanese,
    kKorean,
    kChinese,
    kFrance,
    kGermany,
    kItaly,
    kJapan,
    kKorea,
    kSimplifiedChinese,
    kTraditionalChinese,
    kUK,
    kUS,
    kCanada,
    kCanadaFrench,
};

// Array of kCommonLocaleCount locales, null until the first request and again after
// releaseCommonLocales.
std::atomic<Locale *> gCommonLocales{nullptr};

// What the statics hand out when their arrays cannot be allocated.
const Locale &bogusLocale() {
    // A function-local static needs no array, so it is there even when allocation fails. The empty
    // ID is not null, so building it does not consult the default locale.
    static const Locale bogus = [] {
        Locale l("");
        l.setToBogus();
        return l;
    }();
    return bogus;
}

// Builds the whole array even when one locale is wanted. Threads may build it at the same time:
// one array is published and the others are destroyed, so callers share the same objects.
const Locale &commonLocale(int32_t index) {
    Locale *cache = gCommonLocales.load(std::memory_order_acquire);
    if (cache == nullptr) {
        Locale *created = locstatics::allocateLocales(kCommonLocaleCount);
        if (created == nullptr) {
            return bogusLocale();  // retried on the next call
        }
        for (int32_t i = 0; i < kCommonLocaleCount; ++i) {
            // The memory is raw, so each element is constructed in place. An empty country adds no
            // separator: {"en", ""} gives "en" and {"fr", "CA"} gives "fr_CA".
            new (created + i) Locale(kCommonLocales[i].language, kCommonLocales[i].country);
        }
        cache = locstatics::publish(gCommonLocales, &created, locstatics::registerCleanup);
        locstatics::deleteLocales(created, kCommonLocaleCount);  // when another was first
    }
    return cache[index];
}

}  // namespace

// ---- construction ----

Locale::Locale(ELocaleType) : fullName(fullNameBuffer), baseName(fullNameBuffer) {
    // setToBogus calls releaseNames, which compares and may free both pointers, so they must
    // already point at the inline buffer.
    setToBogus();
}

Locale::Locale() : fullName(fullNameBuffer), baseName(fullNameBuffer) {
    fullNameBuffer[0] = 0;
    // A null ID makes init copy the default locale.
    init(nullptr, false);
}

Locale::Locale(const char *newLanguage, const char *newCountry, const char *newVariant,
               const char *keywords)
    : fullName(fullNameBuffer), baseName(fullNameBuffer) {
    fullNameBuffer[0] = 0;
    // Keywords alone do not count: with the other three null they are ignored and the default
    // locale is taken. An empty string is not null and does not lead here.
    if (newLanguage == nullptr && newCountry == nullptr && newVariant == nullptr) {
        init(nullptr, false);
        return;
    }
    int32_t languageLength = newLanguage == nullptr ? 0 : (int32_t)strlen(newLanguage);
    int32_t countryLength = newCountry == nullptr ? 0 : (int32_t)strlen(newCountry);
    // The variant without leading '_' and trailing '_' (keeping one character).
    int32_t variantLength = 0;
    if (newVariant != nullptr) {
        // A variant of underscores only becomes empty here and is then treated as absent.
        while (*newVariant == '_') {
            ++newVariant;
        }
        variantLength = (int32_t)strlen(newVariant);
        while (variantLength > 1 && newVariant[variantLength - 1] == '_') {
            --variantLength;
        }
    }
    int32_t keywordsLength = keywords == nullptr ? 0 : (int32_t)strlen(keywords);

    char stackBuffer[ULOC_FULLNAME_CAPACITY];
    // Upper bound of the assembled ID: one '_' each before country and variant, at most two before
    // the keywords, and the final NUL.
    int32_t size = languageLength + countryLength + variantLength + keywordsLength + 5;
    char *id = stackBuffer;
    if (size > ULOC_FULLNAME_CAPACITY) {
        id = static_cast<char *>(uprv_malloc(size));
        if (id == nullptr) {
            init(nullptr, false);  // no memory for the name: the default locale
            return;
        }
    }
    char *p = id;
    if (languageLength > 0) {
        memcpy(p, newLanguage, languageLength);
        p += languageLength;
    }
    // Also written for a variant without a country, so that the variant does not land in the
    // country field: "en" with "POSIX" becomes "en__POSIX".
    if (countryLength > 0 || variantLength > 0) {
        *p++ = '_';
    }
    if (countryLength > 0) {
        memcpy(p, newCountry, countryLength);
        p += countryLength;
    }
    if (variantLength > 0) {
        *p++ = '_';
        memcpy(p, newVariant, variantLength);
        p += variantLength;
    }
    if (keywordsLength > 0) {
        if (strchr(keywords, '=') != nullptr) {
            *p++ = '@';
        } else {  // a POSIX-style variant
            *p++ = '_';
            // Without a variant a second '_' leaves the country field empty: "en" with the
            // keywords "EURO" becomes "en__EURO".
            if (variantLength == 0) {
                *p++ = '_';
            }
        }
        memcpy(p, keywords, keywordsLength);
        p += keywordsLength;
    }
    *p = 0;
    init(id, false);
    if (id != stackBuffer) {
        uprv_free(id);
    }
}

Locale::Locale(const Locale &other)
    : UObject(other), fullName(fullNameBuffer), baseName(fullNameBuffer) {
    // The pointers must refer to this object's own buffers before the assignment, which releases
    // the old names first. Copying them member by member would leave them pointing into other.
    fullNameBuffer[0] = 0;
    *this = other;
}

Locale::~Locale() {
    releaseNames();
}

// Frees what is on the heap and returns both pointers to the inline buffer. baseName may share the
// storage of fullName, so it is compared with it first; otherwise the same block would be freed
// twice.
void Locale::releaseNames() {
    if (baseName != fullName && baseName != baseNameBuffer) {
        uprv_free(baseName);
    }
    if (fullName != fullNameBuffer) {
        uprv_free(fullName);
    }
    fullName = fullNameBuffer;
    baseName = fullNameBuffer;
}

// Leaves an object that can still be queried and assigned to: both names and all fields are empty,
// and the variant offset 0 points at the empty name.
void Locale::setToBogus() {
    releaseNames();
    fullNameBuffer[0] = 0;
    language[0] = 0;
    script[0] = 0;
    country[0] = 0;
    variantBegin = 0;
    fIsBogus = true;
}

Locale &Locale::operator=(const Locale &other) {
    // Releasing the names first would destroy the source of a self-assignment.
    if (this == &other) {
        return *this;
    }
    releaseNames();
    if (other.fullName == other.fullNameBuffer) {
        strcpy(fullNameBuffer, other.fullNameBuffer);
    } else if ((fullName = uprv_strdup(other.fullName)) == nullptr) {
        setToBogus();
        return *this;
    }
    // The copy repeats the storage layout of other with its own memory: a shared base name stays
    // shared, an inline one stays inline, a heap one is duplicated.
    if (other.baseName == other.fullName) {
        baseName = fullName;
    } else if (other.baseName == other.baseNameBuffer) {
        strcpy(baseNameBuffer, other.baseNameBuffer);
        baseName = baseNameBuffer;
    } else if ((baseName = uprv_strdup(other.baseName)) == nullptr) {
        baseName = fullName;
        setToBogus();
        return *this;
    }
    memcpy(language, other.language, sizeof(language));
    memcpy(script, other.script, sizeof(script));
    memcpy(country, other.country, sizeof(country));
    variantBegin = other.variantBegin;
    fIsBogus = other.fIsBogus;
    return *this;
}

// Replaces the whole content of the object. localeID must not point into this locale's own names,
// since they are released and overwritten before it is fully read. On failure the locale becomes
// bogus; there is no error code to check.
Locale &Locale::init(const char *localeID, UBool canonicalize) {
    fIsBogus = false;
    releaseNames();
    if (localeID == nullptr) {
        return *this = getDefault();
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t length =
        canonicalize ? uloc_canonicalize(localeID, fullNameBuffer, sizeof(fullNameBuffer), &status)
                     : uloc_getName(localeID, fullNameBuffer, sizeof(fullNameBuffer), &status);
    // A name exactly as long as the buffer gives only the warning about the missing NUL, so the
    // length is tested too. The first call reports the full length, and the second runs with room
    // for it and the NUL.
    if (status == U_BUFFER_OVERFLOW_ERROR || length >= ULOC_FULLNAME_CAPACITY) {
        fullName = static_cast<char *>(uprv_malloc(length + 1));
        if (fullName == nullptr) {
            fullName = fullNameBuffer;
            setToBogus();
            return *this;
        }
        // The uloc functions do nothing when entered with a failure code, so the overflow must be
        // cleared before the retry.
        status = U_ZERO_ERROR;
        length = canonicalize ? uloc_canonicalize(localeID, fullName, length + 1, &status)
                              : uloc_getName(localeID, fullName, length + 1, &status);
    }
    // The warning does not count as a failure for U_FAILURE, but a name without its NUL cannot be
    // used as a C string.
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) {
        setToBogus();
        return *this;
    }

    // The base name: the full name before its keywords.
    baseName = fullName;
    const char *keywords = locid::findKeywords(fullName);
    // For "de_DE@collation=phonebook" this is 5 and baseName becomes a separate "de_DE". Without
    // keywords baseName keeps sharing the storage of fullName.
    int32_t baseLength = keywords == nullptr ? length : (int32_t)(keywords - fullName);
    if (keywords != nullptr) {
        if (baseLength < ULOC_FULLNAME_CAPACITY) {
            baseName = baseNameBuffer;
        } else if ((baseName = static_cast<char *>(uprv_malloc(baseLength + 1))) == nullptr) {
            baseName = fullName;
            setToBogus();
            return *this;
        }
        memcpy(baseName, fullName, baseLength);
        baseName[baseLength] = 0;
    }

    // Up to four '_'-separated fields before any charset or POSIX variant.
    const char *limit = baseName;
    while (*limit != 0 && *limit != '.' && *limit != '@') {
        ++limit;
    }
    const char *field[4] = {baseName, nullptr, nullptr, nullptr};
    int32_t fieldLength[4] = {0, 0, 0, 0};
    int32_t fieldCount = 1;
    // Splitting stops at the fourth field, which keeps any further underscores: "zh_Hans_CN_X_Y"
    // gives "zh", "Hans", "CN" and "X_Y".
    for (const char *p = baseName; p < limit && fieldCount < 4; ++p) {
        if (*p == '_') {
            fieldLength[fieldCount - 1] = (int32_t)(p - field[fieldCount - 1]);
            field[fieldCount++] = p + 1;
        }
    }
    fieldLength[fieldCount - 1] = (int32_t)(limit - field[fieldCount - 1]);

    // A second field of exactly four characters is taken as the script and moves country and
    // variant one field on. In "en__POSIX" that field has length 0, so the country is empty and
    // the variant is field 2.
    const bool hasScript = fieldCount >= 2 && fieldLength[1] == 4;
    const int32_t countryField = hasScript ? 2 : 1;
    const int32_t variantField = countryField + 1;
    // Checked before copying into the fixed-size arrays. A field that is too long makes the locale
    // bogus and is not truncated.
    if (fieldLength[0] >= ULOC_LANG_CAPACITY ||
        (fieldCount > countryField && fieldLength[countryField] >= ULOC_COUNTRY_CAPACITY)) {
        setToBogus();
        return *this;
    }
    memcpy(language, field[0], fieldLength[0]);
    language[fieldLength[0]] = 0;
    script[0] = 0;
    if (hasScript) {
        memcpy(script, field[1], 4);
        script[4] = 0;
    }
    country[0] = 0;
    if (fieldCount > countryField) {
        memcpy(country, field[countryField], fieldLength[countryField]);
        country[fieldLength[countryField]] = 0;
    }
    // With no variant the offset is the end of baseName, so reading from there gives an empty
    // string. For "en_US_POSIX" it becomes 6.
    variantBegin = baseLength;
    if (fieldCount > variantField && field[variantField] < limit) {
        variantBegin = (int32_t)(field[variantField] - baseName);
    }
    return *this;
}

// Keeps the name as uloc_getName normalizes it, where createCanonical also canonicalizes it. A
// null name gives the default locale in both.
Locale Locale::createFromName(const char *name) {
    if (name == nullptr) {
        return getDefault();
    }
    Locale l(eBOGUS);
    l.init(name, false);
    return l;
}

Locale Locale::createCanonical(const char *name) {
    Locale l(eBOGUS);
    l.init(name, true);
    return l;
}

void Locale::setFromPOSIXID(const char *posixID) {
    init(posixID, true);
}

Locale *Locale::clone() const {
    return new Locale(*this);
}

// ---- queries ----

UBool Locale::operator==(const Locale &other) const {
    // Exact comparison of the full names, keywords included. A bogus locale has an empty name and
    // so equals any other locale whose name is empty.
    return strcmp(fullName, other.fullName) == 0;
}

int32_t Locale::hashCode() const {
    UHashTok key;
    // The same string that operator== compares, so equal locales have equal hash codes.
    key.pointer = fullName;
    return uhash_hashChars(key);
}

const char *Locale::getISO3Language() const {
    return uloc_getISO3Language(fullName);
}

const char *Locale::getISO3Country() const {
    return uloc_getISO3Country(fullName);
}

uint32_t Locale::getLCID() const {
    return uloc_getLCID(fullName);
}

int32_t Locale::getKeywordValue(const char *keywordName, char *buffer, int32_t bufferCapacity,
                                UErrorCode &status) const {
    // Needs the full name, because baseName has no keywords.
    return uloc_getKeywordValue(fullName, keywordName, buffer, bufferCapacity, &status);
}

// Null without an error means that the locale has no keywords. A non-null result belongs to the
// caller.
StringEnumeration *Locale::createKeywords(UErrorCode &status) const {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    const char *keywords = locid::findKeywords(fullName);
    if (keywords == nullptr) {
        return nullptr;
    }
    // Room for the maximum number of names, each of maximum length with its NUL, plus one byte.
    char names[ULOC_MAX_KEYWORDS * (ULOC_KEYWORD_NAME_MAX_LENGTH + 1) + 1];
    locid::Sink out(names, sizeof(names));
    int32_t count = locid::appendKeywords(keywords + 1, out, false, nullptr, nullptr, &status);
    if (U_FAILURE(status) || count == 0) {
        return nullptr;
    }
    return KeywordEnumeration::create(names, out.length, status);
}

const char *const *Locale::getISOCountries() {
    return uloc_getISOCountries();
}

const char *const *Locale::getISOLanguages() {
    return uloc_getISOLanguages();
}

// ---- common locales ----

const Locale &Locale::getEnglish() {
    return commonLocale(kEnglish);
}
const Locale &Locale::getFrench() {
    return commonLocale(kFrench);
}
const Locale &Locale::getGerman() {
    return commonLocale(kGerman);
}
const Locale &Locale::getItalian() {
    return commonLocale(kItalian);
}
const Locale &Locale::getJapanese() {
    return commonLocale(kJapanese);
}
const Locale &Locale::getKorean() {
    return commonLocale(kKorean);
}
const Locale &Locale::getChinese() {
    return commonLocale(kChinese);
}
const Locale &Locale::getSimplifiedChinese() {
    return commonLocale(kSimplifiedChinese);
}
const Locale &Locale::getTraditionalChinese() {
    return commonLocale(kTraditionalChinese);
}
const Locale &Locale::getFrance() {
    return commonLocale(kFrance);
}
const Locale &Locale::getGermany() {
    return commonLocale(kGermany);
}
const Locale &Locale::getItaly() {
    return commonLocale(kItaly);
}
const Locale &Locale::getJapan() {
    return commonLocale(kJapan);
}
const Locale &Locale::getKorea() {
    return commonLocale(kKorea);
}
const Locale &Locale::getUK() {
    return commonLocale(kUK);
}
const Locale &Locale::getUS() {
    return commonLocale(kUS);
}
const Locale &Locale::getCanada() {
    return commonLocale(kCanada);
}
const Locale &Locale::getCanadaFrench() {
    return commonLocale(kCanadaFrench);
}

void locstatics::releaseCommonLocales() {
    // The pointer is cleared first, so a later request builds a new array. References handed out
    // earlier are invalid after this.
    deleteLocales(gCommonLocales.exchange(nullptr), kCommonLocaleCount);
}

// Returns raw memory, or null when there is none. The caller must construct all count elements
// before passing the array to deleteLocales.
Locale *locstatics::allocateLocales(int32_t count) {
    return static_cast<Locale *>(uprv_malloc(count * sizeof(Locale)));
}

// Counterpart of allocateLocales: the memory comes from uprv_malloc, so the destructors are run by
// hand and delete[] must not be used. Null is accepted, which lets callers pass an array that may
// have been given away.
void locstatics::deleteLocales(Locale *locales, int32_t count) {
    if (locales != nullptr) {
        for (int32_t i = 0; i < count; ++i) {
            locales[i].~Locale();
        }
        uprv_free(locales);
    }
}

U_NAMESPACE_END
