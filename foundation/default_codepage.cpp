// The default code page: the converter name of the codeset of the POSIX
// locale that governs character types.
//
// The locale is read from the environment, as setlocale(LC_CTYPE, "") would
// choose it (LC_ALL, then LC_CTYPE, then LANG; the first non-empty one),
// without changing the process's locale. Its codeset is the part after '.'
// and before '@' ("en_US.UTF-8", "de_DE.iso88591@euro"), matched loosely
// (case, '-' and '_' ignored) against the table below. The C and POSIX
// locales, and no locale at all, mean US-ASCII; a locale name without a
// codeset means ISO-8859-1, the traditional default of such names. An
// unknown codeset is passed on as written when it is a plain name.
#include <stdlib.h>
#include <string.h>

#include "foundation/mutex.h"
#include "foundation/platform_utils.h"

namespace {

constexpr size_t kMaxCodesetLength = 40;

char gCodepage[kMaxCodesetLength + 1];
const char *gCodepagePointer = nullptr;  // read without the lock: atomic accesses only

struct CodesetName {
    const char *loose;  // lower case, without '-' and '_'
    const char *name;   // the converter name
};

const CodesetName kCodesetNames[] = {
    {"utf8", "UTF-8"},
    {"ascii", "US-ASCII"},
    {"usascii", "US-ASCII"},
    {"ansix3.41968", "US-ASCII"},  // glibc's name for the C locale's codeset
    {"646", "US-ASCII"},
    {"latin1", "ISO-8859-1"},
    {"eucjp", "EUC-JP"},
    {"ujis", "EUC-JP"},
    {"sjis", "Shift_JIS"},
    {"shiftjis", "Shift_JIS"},
    {"gb2312", "GB2312"},
    {"euccn", "GB2312"},
    {"gbk", "GBK"},
    {"cp936", "GBK"},
    {"gb18030", "GB18030"},
    {"big5", "Big5"},
    {"big5hkscs", "Big5-HKSCS"},
    {"euckr", "EUC-KR"},
    {"euctw", "EUC-TW"},
    {"koi8r", "KOI8-R"},
    {"koi8u", "KOI8-U"},
    {"tis620", "TIS-620"},
    {"cp874", "windows-874"},
    {"cp1250", "windows-1250"},
    {"cp1251", "windows-1251"},
    {"cp1252", "windows-1252"},
    {"cp1253", "windows-1253"},
    {"cp1254", "windows-1254"},
    {"cp1255", "windows-1255"},
    {"cp1256", "windows-1256"},
    {"cp1257", "windows-1257"},
    {"cp1258", "windows-1258"},
};

char asciiLower(char c) {
    return ('A' <= c && c <= 'Z') ? (char)(c + 32) : c;
}

bool isCodesetChar(char c) {
    return ('A' <= c && c <= 'Z') || ('a' <= c && c <= 'z') || ('0' <= c && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':' || c == '+';
}

// Stores the converter name for the codeset codeset[0..length).
void storeCodepageOfCodeset(const char *codeset, size_t length) {
    if (length == 0 || length > kMaxCodesetLength) {
        strcpy(gCodepage, length == 0 ? "ISO-8859-1" : "US-ASCII");
        return;
    }
    char loose[kMaxCodesetLength + 1];
    size_t looseLength = 0;
    for (size_t i = 0; i < length; ++i) {
        if (!isCodesetChar(codeset[i])) {
            strcpy(gCodepage, "US-ASCII");
            return;
        }
        if (codeset[i] != '-' && codeset[i] != '_') {
            loose[looseLength++] = asciiLower(codeset[i]);
        }
    }
    loose[looseLength] = 0;

    for (const CodesetName &entry : kCodesetNames) {
        if (strcmp(loose, entry.loose) == 0) {
            strcpy(gCodepage, entry.name);
            return;
        }
    }
    // iso8859N for any part N: ISO-8859-N.
    if (strncmp(loose, "iso8859", 7) == 0 && looseLength > 7 && looseLength <= 9 &&
        strspn(loose + 7, "0123456789") == looseLength - 7 && loose[7] != '0') {
        strcpy(gCodepage, "ISO-8859-");
        strcat(gCodepage, loose + 7);
        return;
    }
    // windows125N is cp125N under another name.
    if (strncmp(loose, "windows", 7) == 0 && looseLength > 7 &&
        strspn(loose + 7, "0123456789") == looseLength - 7) {
        strcpy(gCodepage, "windows-");
        strcat(gCodepage, loose + 7);
        return;
    }
    memcpy(gCodepage, codeset, length);
    gCodepage[length] = 0;
}

void storeDefaultCodepage() {
    const char *locale = nullptr;
    static const char *const kVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char *variable : kVariables) {
        const char *value = getenv(variable);
        if (value != nullptr && *value != 0) {
            locale = value;
            break;
        }
    }
    if (locale == nullptr) {
        strcpy(gCodepage, "US-ASCII");
        return;
    }
    // language_TERRITORY.codeset@modifier: the modifier may hold a '.' too.
    size_t nameLength = strcspn(locale, "@");
    const char *dot = static_cast<const char *>(memchr(locale, '.', nameLength));
    if (dot == nullptr) {
        bool isPortable = (nameLength == 1 && locale[0] == 'C') ||
                          (nameLength == 5 && strncmp(locale, "POSIX", 5) == 0);
        strcpy(gCodepage, isPortable ? "US-ASCII" : "ISO-8859-1");
        return;
    }
    storeCodepageOfCodeset(dot + 1, (size_t)(locale + nameLength - (dot + 1)));
}

}  // namespace

U_CAPI const char *U_EXPORT2 uprv_getDefaultCodepage(void) {
    const char *name = __atomic_load_n(&gCodepagePointer, __ATOMIC_ACQUIRE);
    if (name == nullptr) {
        umtx_lock(nullptr);
        name = gCodepagePointer;
        if (name == nullptr) {
            storeDefaultCodepage();
            name = gCodepage;
            __atomic_store_n(&gCodepagePointer, name, __ATOMIC_RELEASE);
        }
        umtx_unlock(nullptr);
    }
    return name;
}
