// zyl locale ID... [--display-in LOCALE]: what the library makes of locale
// IDs; zyl locale --list: the installed locales.
//
//   zyl locale de_DE.utf8@euro
//   de_DE.utf8@euro
//     name       de_DE.utf8@euro
//     base name  de_DE.utf8@euro
//     canonical  de_DE@currency=EUR
//     language   de (deu)
//     country    DE (DEU)
//     keywords   currency=EUR
//     lcid       0x0407
//     parent     de
//     maximized  de_Latn_DE@currency=EUR
//     minimized  de@currency=EUR
//
// Fields, ISO codes, keywords, LCID, parent and likely subtags are those of
// the canonical ID; script and variant lines appear only when there are any.
// --display-in adds the display names in that locale. An ID that cannot be
// parsed, one whose language is neither an ISO 639 code nor in the locale
// data, and a display locale without data of its own are errors (the other
// IDs are still shown).
#include <stdio.h>

#include <string>
#include <vector>

#include "command.h"
#include "zyl/locale.h"
#include "zyl/locale_id.h"
#include "zyl/resource_bundle.h"

namespace {

const char kName[] = "locale";

using Getter = int32_t (*)(const char *, char *, int32_t, UErrorCode *);

// The getter's whole result; false (with the status) on failure.
bool get(Getter f, const char *id, std::string *out, UErrorCode *status) {
    // 128 bytes is just a first guess; when the result needs more, the loop makes a second call
    // with a buffer of the size the first call reported.
    std::vector<char> buffer(128);
    for (int attempt = 0; attempt < 2; ++attempt) {
        *status = U_ZERO_ERROR;
        int32_t length = f(id, buffer.data(), (int32_t)buffer.size(), status);
        // The warning means the text filled the buffer exactly and left no room for the NUL. A
        // 128-byte result therefore takes a second pass with 129 bytes, just as a longer one does.
        // Each pass resets the status, so an earlier failure doesn't leak into the next call.
        if (*status == U_BUFFER_OVERFLOW_ERROR || *status == U_STRING_NOT_TERMINATED_WARNING) {
            buffer.resize(length + 1);
            continue;
        }
        if (U_FAILURE(*status) || length < 0) {
            return false;
        }
        out->assign(buffer.data(), length);
        return true;
    }
    return false;
}

using DisplayGetter = int32_t (*)(const char *, const char *, UChar *, int32_t, UErrorCode *);

// Never fails outright: an error becomes its name in parentheses and takes the place of the text,
// so the rest of the ID's block is still printed. An exactly full buffer needs no retry here,
// because the length is passed on explicitly.
std::string display(DisplayGetter f, const char *id, const char *displayLocale) {
    std::vector<UChar> buffer(128);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = f(id, displayLocale, buffer.data(), (int32_t)buffer.size(), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        buffer.resize(length + 1);
        status = U_ZERO_ERROR;
        length = f(id, displayLocale, buffer.data(), (int32_t)buffer.size(), &status);
    }
    if (U_FAILURE(status)) {
        return std::string("(") + u_errorName(status) + ")";
    }
    std::string text = zyltool::toUTF8(buffer.data(), length, &status);
    return U_FAILURE(status) ? std::string("(") + u_errorName(status) + ")" : text;
}

// Pads the label to ten characters so that the values line up in one column. A longer label would
// push its value to the right, and head leaves room for little more than these short labels.
void line(std::string &out, const char *label, const std::string &value) {
    char head[32];
    snprintf(head, sizeof head, "  %-10s ", label);
    out += head + value + "\n";
}

// Whether the data has a bundle of the locale's own (not only root's or the
// default locale's through fallback).
bool hasData(const char *id) {
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle *bundle = ures_open(nullptr, id, &status);
    // U_USING_DEFAULT_WARNING says the bundle came from root or the default locale, which doesn't
    // count. Fallback to a parent carries a different warning and is accepted, so a regional ID
    // can pass on the data of its language.
    bool own = U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING;
    ures_close(bundle);
    return own;
}

// One ID's block; false (after the message) when it is not usable.
bool describe(const std::string &id, const char *displayLocale, std::string &out) {
    std::string name, base, canonical;
    UErrorCode status = U_ZERO_ERROR;
    // The chain stops at the first failure, so status still holds that getter's error for the
    // message. If all three getters succeed and only the Locale object is bogus, status shows
    // success and the message gives the field length as the reason.
    if (!get(uloc_getName, id.c_str(), &name, &status) ||
        !get(uloc_getBaseName, id.c_str(), &base, &status) ||
        !get(uloc_canonicalize, id.c_str(), &canonical, &status) ||
        zyl::Locale::createCanonical(id.c_str()).isBogus()) {
        zyltool::error(kName, "'" + id + "' is not a locale ID" +
                                  (U_FAILURE(status) ? std::string(" (") + u_errorName(status) + ")"
                                                     : std::string(" (a field is too long)")));
        return false;
    }
    // c points into canonical, which must not be modified for the rest of the function.
    const char *c = canonical.c_str();
    std::string language, script, country, variant, parent, maximized, minimized;
    get(uloc_getLanguage, c, &language, &status);
    get(uloc_getScript, c, &script, &status);
    get(uloc_getCountry, c, &country, &status);
    get(uloc_getVariant, c, &variant, &status);
    get(uloc_getParent, c, &parent, &status);
    std::string iso3Language = uloc_getISO3Language(c);
    std::string iso3Country = uloc_getISO3Country(c);
    // A missing three-letter code alone isn't enough to refuse a language, as the locale data may
    // still know it. An ID with no language at all also passes. Nothing has been added to out up
    // to here, so a refused ID leaves no partial block.
    if (!language.empty() && iso3Language.empty() && !hasData(c)) {
        zyltool::error(kName, "'" + id + "': unknown language '" + language + "'");
        return false;
    }
    out += id + "\n";
    line(out, "name", name);
    line(out, "base name", base);
    line(out, "canonical", canonical);
    line(out, "language", language + (iso3Language.empty() ? "" : " (" + iso3Language + ")"));
    if (!script.empty()) {
        line(out, "script", script);
    }
    if (!country.empty()) {
        line(out, "country", country + (iso3Country.empty() ? "" : " (" + iso3Country + ")"));
    }
    if (!variant.empty()) {
        line(out, "variant", variant);
    }
    UEnumeration *keywords = uloc_openKeywords(c, &status);
    std::string list;
    // uenum_next returns null at the end of the list as well as on an error, so either one ends
    // the loop.
    while (const char *keyword = uenum_next(keywords, nullptr, &status)) {
        char value[256];
        // Each value has its own status, so one that can't be read shows as "keyword=" with
        // nothing after it, and the enumeration goes on to the next keyword.
        UErrorCode valueStatus = U_ZERO_ERROR;
        int32_t length = uloc_getKeywordValue(c, keyword, value, sizeof value, &valueStatus);
        // Pairs are joined with ";" as in a locale ID. The value is built from its length, since
        // one that fills the buffer has no terminator.
        list += (list.empty() ? "" : ";") + std::string(keyword) + "=" +
                std::string(value, U_SUCCESS(valueStatus) ? length : 0);
    }
    uenum_close(keywords);
    if (!list.empty()) {
        line(out, "keywords", list);
    }
    uint32_t lcid = uloc_getLCID(c);
    char lcidText[16];
    // Pads to at least four digits, as in 0x0407; a larger LCID simply prints more of them. Zero
    // means the locale has no LCID and is shown as "none".
    snprintf(lcidText, sizeof lcidText, "0x%04x", (unsigned)lcid);
    line(out, "lcid", lcid == 0 ? "none" : lcidText);
    // The parent of a bare language such as "de" is the empty string, which stands for root.
    line(out, "parent", parent.empty() ? "(root)" : parent);
    // The maximized and minimized lines are left out when their getter fails; the ID itself still
    // counts as usable.
    if (get(uloc_addLikelySubtags, c, &maximized, &status)) {
        line(out, "maximized", maximized);
    }
    if (get(uloc_minimizeSubtags, c, &minimized, &status)) {
        line(out, "minimized", minimized);
    }
    if (displayLocale != nullptr) {
        line(out, "display", display(uloc_getDisplayName, c, displayLocale));
        // The table holds references to the strings above, so it must not outlive this call. The
        // two leading spaces in the labels indent the parts under "display" and still fit the
        // ten-character column.
        const struct {
            const char *label;
            DisplayGetter f;
            const std::string &code;
        } kParts[] = {
            {"  language", uloc_getDisplayLanguage, language},
            {"  script", uloc_getDisplayScript, script},
            {"  country", uloc_getDisplayCountry, country},
            {"  variant", uloc_getDisplayVariant, variant},
        };
        for (const auto &part : kParts) {
            if (!part.code.empty()) {
                line(out, part.label, display(part.f, c, displayLocale));
            }
        }
    }
    return true;
}

// Collects all the IDs first and writes them in one go, so a missing list is reported before
// anything is printed.
int list() {
    int32_t count = uloc_countAvailable();
    if (count == 0) {
        zyltool::error(kName, "the data package has no list of installed locales");
        return zyltool::kFailed;
    }
    std::string out;
    for (int32_t i = 0; i < count; ++i) {
        out += uloc_getAvailable(i);
        out += '\n';
    }
    return zyltool::writeOut(kName, out) ? zyltool::kOk : zyltool::kFailed;
}

int run(const zyltool::Args &args) {
    std::vector<std::string> ids;
    bool listing = false;
    const char *displayLocale = nullptr;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--list") {
            // As the last argument, --display-in has no value; it then falls through to the "--"
            // test below and gives the usage message.
            listing = true;
        } else if (args[i] == "--display-in" && i + 1 < args.size()) {
            displayLocale = args[++i].c_str();
        } else if (args[i].rfind("--", 0) == 0) {
            return zyltool::usage(kName);
        } else {
            ids.push_back(args[i]);
        }
    }
    if (listing) {
        // --list stands alone: together with an ID or --display-in it is a usage error.
        return ids.empty() && displayLocale == nullptr ? list() : zyltool::usage(kName);
    }
    if (ids.empty()) {
        return zyltool::usage(kName);
    }
    // Checked once, before any ID is handled, so a bad display locale stops the command with no
    // output.
    if (displayLocale != nullptr &&
        (zyl::Locale::createFromName(displayLocale).isBogus() || !hasData(displayLocale))) {
        zyltool::error(kName, std::string("no locale data for the display locale '") +
                                  displayLocale + "'");
        return zyltool::kFailed;
    }
    int result = zyltool::kOk;
    for (size_t i = 0; i < ids.size(); ++i) {
        // The blank line between blocks is put in front of the block it precedes, so it is dropped
        // together with the block when describe refuses the ID.
        std::string out = i == 0 ? "" : "\n";
        if (!describe(ids[i], displayLocale, out)) {
            result = zyltool::kFailed;
            continue;
        }
        // A bad ID only marks the result as failed and the loop goes on, but a failed write ends
        // the command at once.
        if (!zyltool::writeOut(kName, out)) {
            return zyltool::kFailed;
        }
    }
    return result;
}

const zyltool::Registration
    reg({kName,
         "ID... [--display-in LOCALE] | --list",
         "locale IDs: names, fields, keywords, codes, likely subtags, display names; the "
         "installed locales",
         run,
         "For each ID: its normalized, base and canonical names, its fields and keywords, ISO "
         "codes, LCID, parent and likely subtags. An ID that cannot be parsed or whose language is "
         "unknown is an error; the other IDs are still shown.",
         {{"--display-in LOCALE", "add the display names in this locale"},
          {"--list", "the installed locales"}},
         {{"zyl locale de_DE.utf8@euro", "canonical de_DE@currency=EUR, lcid 0x0407, ..."},
          {"zyl locale fr_CA --display-in de", "with Französisch (Kanada)"},
          {"zyl locale --list", "one installed locale a line"}}});

}  // namespace
