// Likely subtags: uloc_addLikelySubtags fills in the script and country a
// language most likely has ("zh" -> "zh_Hans_CN"), uloc_minimizeSubtags
// removes those that adding would restore ("zh_Hans_CN" -> "zh"). The data
// is the bundle "likelySubtags" (from CLDR's likelySubtags.xml): a table
// from "lang", "lang_Script", "lang_REGION" and "lang_Script_REGION" keys,
// with "und" for an unknown language, to full tags "lang_Script_REGION".
//
// Variants and keywords (the trailing part) are carried over unchanged.
#include <string.h>

#include "foundation/invariant.h"
#include "foundation/platform_utils.h"
#include "locale/locale_fields.h"
#include "zyl/locale_id.h"
#include "zyl/resource_bundle.h"
#include "zyl/termination.h"

U_NAMESPACE_BEGIN
namespace {

using locid::Sink;

constexpr int32_t kTagCapacity = ULOC_FULLNAME_CAPACITY;  // tags and values stay below it
constexpr int32_t kResultCapacity = 2 * ULOC_FULLNAME_CAPACITY + ULOC_LANG_CAPACITY;

// A canonical ID split for the likely-subtags lookups.
struct Subtags {
    char language[ULOC_LANG_CAPACITY];    // "und" when the ID has none
    char script[ULOC_SCRIPT_CAPACITY];    // "" when absent (or Zzzz)
    char country[ULOC_COUNTRY_CAPACITY];  // "" when absent (or ZZ)
    const char *trailing;                 // variants and keywords, from their separator
};

// Splits id; false for fields too long for their buffers.
bool split(const char *id, Subtags *tags) {
    char buffer[ULOC_FULLNAME_CAPACITY];
    const char *p;
    Sink language(tags->language, ULOC_LANG_CAPACITY);
    locid::parseLanguage(id, language, &p);
    if (language.length >= ULOC_LANG_CAPACITY) {
        return false;
    }
    tags->language[language.length] = 0;
    if (language.length == 0) {
        strcpy(tags->language, "und");
    }
    tags->script[0] = 0;
    tags->country[0] = 0;
    if (locid::isSeparator(*p)) {
        // The fields as the name builder reads them: after a script the
        // country needs a separator of its own; without one, the country
        // follows the language's (en__POSIX has an empty country).
        const char *field = p + 1;
        Sink script(buffer, sizeof(buffer));
        const char *afterScript;
        bool countryFollows = true;
        if (locid::parseScript(field, script, &afterScript) == 4) {
            p = afterScript;
            if (uprv_strnicmp(buffer, "Zzzz", 4) != 0) {
                memcpy(tags->script, buffer, 4);
                tags->script[4] = 0;
            }
            countryFollows = locid::isSeparator(*p);
            field = p + 1;
        }
        if (countryFollows) {
            Sink country(buffer, sizeof(buffer));
            locid::parseCountry(field, country, &p);
            if (country.length >= ULOC_COUNTRY_CAPACITY) {
                return false;
            }
            if (!(country.length == 2 && uprv_strnicmp(buffer, "ZZ", 2) == 0)) {
                memcpy(tags->country, buffer, country.length);
                tags->country[country.length] = 0;
            }
        }
    }
    tags->trailing = p;
    return true;
}

// language[_script][_country] into out.
void appendTag(Sink &out, const char *language, const char *script, const char *country) {
    out.append(language);
    if (*script != 0) {
        out.append('_');
        out.append(script);
    }
    if (*country != 0) {
        out.append('_');
        out.append(country);
    }
}

// The tag of the given parts, each missing one taken from the full tag
// alternate, then the trailing part: a variant after a tag without country
// needs an empty country (en__POSIX).
void appendTagWithAlternates(Sink &out, const char *language, const char *script,
                             const char *country, const char *trailing, const char *alternate) {
    Subtags other;
    if (alternate != nullptr) {
        split(alternate, &other);  // alternates are full tags of the data
    }
    const char *l = *language != 0 || alternate == nullptr ? language : other.language;
    const char *s = *script != 0 || alternate == nullptr ? script : other.script;
    const char *c = *country != 0 || alternate == nullptr ? country : other.country;
    appendTag(out, *l != 0 ? l : "und", s, c);
    if (*c == 0 && locid::isSeparator(*trailing)) {
        out.append('_');
    }
    out.append(trailing);
}

// The likely tag for language[_script][_country] into value; false when the
// data has none. U_INTERNAL_PROGRAM_ERROR for a value too long to be a tag.
bool lookup(UResourceBundle *data, const char *language, const char *script, const char *country,
            char value[kTagCapacity], UErrorCode *status) {
    char key[kTagCapacity];
    Sink out(key, sizeof(key));
    appendTag(out, language, script, country);
    if (out.length >= kTagCapacity || data == nullptr) {
        return false;
    }
    key[out.length] = 0;
    UErrorCode lookupStatus = U_ZERO_ERROR;
    int32_t length = 0;
    const UChar *s = ures_getStringByKey(data, key, &length, &lookupStatus);
    if (U_FAILURE(lookupStatus) || s == nullptr) {
        return false;  // no entry: no error
    }
    if (length >= kTagCapacity || !uprv_isInvariantUString(s, length)) {
        *status = U_INTERNAL_PROGRAM_ERROR;
        return false;
    }
    u_UCharsToChars(s, value, length);
    value[length] = 0;
    return true;
}

// The maximal form of tags into out (with the trailing part when asked);
// false when nothing was found.
bool maximize(UResourceBundle *data, const Subtags &tags, bool withTrailing, Sink &out,
              UErrorCode *status) {
    const char *trailing = withTrailing ? tags.trailing : "";
    char value[kTagCapacity];
    if (*tags.script != 0 && *tags.country != 0 &&
        lookup(data, tags.language, tags.script, tags.country, value, status)) {
        appendTagWithAlternates(out, "", "", "", trailing, value);
        return true;
    }
    if (U_SUCCESS(*status) && *tags.script != 0 &&
        lookup(data, tags.language, tags.script, "", value, status)) {
        appendTagWithAlternates(out, "", "", tags.country, trailing, value);
        return true;
    }
    if (U_SUCCESS(*status) && *tags.country != 0 &&
        lookup(data, tags.language, "", tags.country, value, status)) {
        appendTagWithAlternates(out, "", tags.script, "", trailing, value);
        return true;
    }
    if (U_SUCCESS(*status) && lookup(data, tags.language, "", "", value, status)) {
        appendTagWithAlternates(out, "", tags.script, tags.country, trailing, value);
        return true;
    }
    return false;
}

// The frame of both operations: the canonical ID, split, and the data.
template <typename Build>
int32_t likelySubtags(const char *localeID, char *dest, int32_t capacity, UErrorCode *err,
                      Build build) {
    if (err == nullptr || U_FAILURE(*err)) {
        return -1;
    }
    if (capacity < 0 || (dest == nullptr && capacity > 0)) {
        *err = U_ILLEGAL_ARGUMENT_ERROR;
        return -1;
    }
    char canonical[ULOC_FULLNAME_CAPACITY];
    int32_t canonicalLength = uloc_canonicalize(localeID, canonical, sizeof(canonical), err);
    if (*err == U_STRING_NOT_TERMINATED_WARNING || *err == U_BUFFER_OVERFLOW_ERROR) {
        *err = U_ILLEGAL_ARGUMENT_ERROR;
    }
    Subtags tags;
    if (U_SUCCESS(*err) && !split(canonical, &tags)) {
        *err = U_ILLEGAL_ARGUMENT_ERROR;
    }
    if (U_FAILURE(*err)) {
        return -1;
    }
    UErrorCode openStatus = U_ZERO_ERROR;
    UResourceBundle *data = ures_openDirect(nullptr, "likelySubtags", &openStatus);
    char result[kResultCapacity];
    Sink out(result, sizeof(result));
    bool found = build(data, tags, out, err);
    ures_close(data);
    if (U_FAILURE(*err)) {
        return -1;
    }
    if (!found) {  // no data for it: the canonical ID
        out.length = 0;
        out.append(canonical, canonicalLength);
    }
    if (capacity > 0) {
        memcpy(dest, result, out.length < capacity ? out.length : capacity);
    }
    return u_terminateChars(dest, capacity, out.length, err);
}

// Whether a and b are equal, ignoring case.
bool sameTag(const Sink &a, const Sink &b) {
    return a.length == b.length && uprv_strnicmp(a.buffer, b.buffer, a.length) == 0;
}

}  // namespace
U_NAMESPACE_END

U_NAMESPACE_USE

U_CAPI int32_t U_EXPORT2 uloc_addLikelySubtags(const char *localeID, char *maximizedLocaleID,
                                               int32_t maximizedLocaleIDCapacity, UErrorCode *err) {
    return likelySubtags(
        localeID, maximizedLocaleID, maximizedLocaleIDCapacity, err,
        [](UResourceBundle *data, const Subtags &tags, Sink &out, UErrorCode *status) {
            return maximize(data, tags, true, out, status);
        });
}

U_CAPI int32_t U_EXPORT2 uloc_minimizeSubtags(const char *localeID, char *minimizedLocaleID,
                                              int32_t minimizedLocaleIDCapacity, UErrorCode *err) {
    return likelySubtags(
        localeID, minimizedLocaleID, minimizedLocaleIDCapacity, err,
        [](UResourceBundle *data, const Subtags &tags, Sink &out, UErrorCode *status) {
            // The maximal form of the whole tag, without the trailing part.
            char maximal[kTagCapacity * 2];
            Sink full(maximal, sizeof(maximal));
            if (!maximize(data, tags, false, full, status)) {
                appendTag(full, tags.language, tags.script, tags.country);
            }
            // The shortest tag whose maximal form is the same: the language,
            // the language and country, the language and script. Whole tags
            // are compared: a language without data (xx) must not stand for
            // a tag with more (xx_YY).
            struct Candidate {
                const char *script, *country;
                bool applies;
            } const kCandidates[] = {
                {"", "", true},
                {"", tags.country, *tags.country != 0},
                {tags.script, "", *tags.script != 0 && *tags.country != 0},
            };
            for (const Candidate &c : kCandidates) {
                if (!c.applies || U_FAILURE(*status)) {
                    continue;
                }
                Subtags shorter = tags;
                strcpy(shorter.script, c.script);
                strcpy(shorter.country, c.country);
                char buffer[kTagCapacity * 2];
                Sink candidate(buffer, sizeof(buffer));
                if (!maximize(data, shorter, false, candidate, status)) {
                    appendTag(candidate, shorter.language, shorter.script, shorter.country);
                }
                if (full.holds(full.length) && candidate.holds(candidate.length) &&
                    sameTag(candidate, full)) {
                    appendTagWithAlternates(out, tags.language, c.script, c.country, tags.trailing,
                                            nullptr);
                    return true;
                }
            }
            return false;
        });
}
