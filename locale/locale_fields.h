// The parsers of locale IDs, shared by the locale module: the field parsers,
// the walk over the fields, and the keyword parser.
#ifndef ZYL_LOCALE_LOCALE_FIELDS_H
#define ZYL_LOCALE_LOCALE_FIELDS_H

#include <stdint.h>

#include "zyl/status.h"

U_NAMESPACE_BEGIN
namespace locid {

inline bool isSeparator(char c) {
    return c == '_' || c == '-';
}

// The end of the language, script and country fields.
inline bool isFieldEnd(char c) {
    return c == 0 || c == '.' || c == '@' || c == '_' || c == '-';
}

// The end of a variant.
inline bool isVariantEnd(char c) {
    return c == 0 || c == '.' || c == '@';
}

inline char toLower(char c) {
    return ('A' <= c && c <= 'Z') ? (char)(c + ('a' - 'A')) : c;
}

inline char toUpper(char c) {
    return ('a' <= c && c <= 'z') ? (char)(c - ('a' - 'A')) : c;
}

// A bounded output: bytes past the capacity are counted, not written.
struct Sink {
    char *buffer;
    int32_t capacity;
    int32_t length;

    Sink(char *b, int32_t c) : buffer(b), capacity(b == nullptr || c < 0 ? 0 : c), length(0) {}
    void append(char c) {
        if (length < capacity) {
            buffer[length] = c;
        }
        ++length;
    }
    void append(const char *s, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            append(s[i]);
        }
    }
    void append(const char *s);
    // Whether the bytes [start, limit) were all written.
    bool holds(int32_t limit) const { return limit <= capacity; }
};

// The field parsers. Each reads the field at id, appends it normalized to out
// and returns its length; *end (when not null) receives the position after it.
//   language: lower case; "x-" or "i-" (any separator, either case) kept as a
//             prefix; an unprefixed 3-letter ISO 639 code becomes the code of
//             its row ("eng" -> "en").
//   script:   exactly 4 characters, title-cased; otherwise nothing is written,
//             0 is returned and *end is id.
//   country:  upper case; a 3-letter ISO 3166 code becomes its 2-letter code.
int32_t parseLanguage(const char *id, Sink &out, const char **end);
int32_t parseScript(const char *id, Sink &out, const char **end);
int32_t parseCountry(const char *id, Sink &out, const char **end);

// The variant at id, which follows the separator prev ('_' or '-'), or the
// text after an '@' (prev '@'): upper case, '-' (and after an '@', ',') as
// '_', preceded by '_' when withSeparator is set. When nothing follows prev
// the POSIX variant after the next '@' is taken, unless that text is a
// keyword list. *end receives the position after the text read.
int32_t parseVariant(const char *id, char prev, Sink &out, bool withSeparator, const char **end);

// Where the fields of an ID start, as the name builder walks them.
struct FieldWalk {
    const char *language;
    const char *script;   // null when there is none
    const char *country;  // null when no separator leads to it
    const char *variant;  // after the separator that follows the country, or null
    char variantSeparator;
};
void walkFields(const char *id, FieldWalk *walk);

// The '@' that starts the keyword list of an ID, or null when there is none:
// an '@' counts only when an '=' follows it (de_DE@euro is a POSIX variant).
const char *findKeywords(const char *id);

// One item of a keyword list, as scanned.
struct KeywordItem {
    char name[25];  // lower case, spaces removed, NUL-terminated
    int32_t nameLength;
    const char *value;  // leading and trailing spaces excluded
    int32_t valueLength;
    const char *start;  // the item's first character (after spaces)
    const char *end;    // its ';' or the terminating NUL
};

enum class ScanResult {
    kItem,         // *item is filled in
    kEnd,          // no more items
    kNoAssign,     // the item has no '=' (or a ';' comes first)
    kNameTooLong,  // more than 24 characters
    kEmptyName,
};

// Scans the item at pos (the start of the list or the character after a ';').
ScanResult scanKeywordItem(const char *pos, KeywordItem *item);

// Sets the status code of an item that scanKeywordItem refused.
void setScanError(ScanResult result, UErrorCode *status);

// Appends the keyword list at list (the text after the '@') to out: items
// sorted by name, names lower case without spaces, the first of duplicate
// names kept; with values as name=value;name=value, else as NUL-terminated
// names. extraName (with extraValue) is added unless the list has it.
// Errors: U_INVALID_FORMAT_ERROR for an item without '=' or with an empty
// name, U_INTERNAL_PROGRAM_ERROR for a name over 24 characters or more than
// 25 keywords; nothing is appended then. Returns the number of keywords.
int32_t appendKeywords(const char *list, Sink &out, bool withValues, const char *extraName,
                       const char *extraValue, UErrorCode *status);

}  // namespace locid
U_NAMESPACE_END

#endif
