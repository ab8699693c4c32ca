// zyl name TEXT|U+XXXX... and zyl name --find NAME: character names both ways.
//
//   zyl name U+0041 U+0009   U+0041 LATIN CAPITAL LETTER A
//                            U+0009 CHARACTER TABULATION
//   zyl name 'aΩ'            the names of the code points of the UTF-8 text
//   zyl name --find 'latin small letter a'    U+0061
//
// Each code point is printed with its Unicode name, then its Unicode 1.0 name in
// parentheses when it has a different one; a code point without a Unicode name
// shows its extended name ("<control-0080>", "<unassigned-0378>"). --find takes
// any kind of name (Unicode, 1.0 or extended), in any letter case.
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "command.h"
#include "zyl/char_names.h"

namespace {

// An empty string has two meanings that only status separates: with success the code point has no
// name of this kind, with failure the names couldn't be read.
std::string nameOf(UChar32 c, UCharNameChoice choice, UErrorCode *status) {
    char buffer[256];
    int32_t length = u_charName(c, choice, buffer, sizeof buffer, status);
    return U_SUCCESS(*status) ? std::string(buffer, (size_t)length) : std::string();
}

bool parseCodePoint(const std::string &arg, UChar32 *c) {
    // Three to eight characters means "U+" and one to six digits, U+10FFFF being the longest. The
    // digit test on the third character keeps out a sign or a space, which strtol would accept.
    if (arg.size() < 3 || arg.size() > 8 || (arg[0] != 'U' && arg[0] != 'u') || arg[1] != '+' ||
        !isxdigit((unsigned char)arg[2])) {
        return false;
    }
    char *end = nullptr;
    long v = strtol(arg.c_str() + 2, &end, 16);
    if (*end != 0 || v < 0 || v > 0x10ffff) {
        return false;
    }
    *c = (UChar32)v;
    return true;
}

// Strict UTF-8 (no overlongs, surrogates or values above U+10FFFF).
bool decodeUtf8(const std::string &s, std::vector<UChar32> &out, size_t *errorOffset) {
    // i always stands on the first byte of a sequence and moves on only after the whole sequence
    // has passed, so the reported offset is that of the lead byte.
    for (size_t i = 0; i < s.size();) {
        uint8_t b = (uint8_t)s[i];
        // The number of continuation bytes, or -1 for a byte that can't start a sequence: 80 to
        // BF, C0 and C1, which could only begin overlong forms, and F5 upwards.
        int trail = b < 0x80                 ? 0
                    : b >= 0xc2 && b <= 0xdf ? 1
                    : b >= 0xe0 && b <= 0xef ? 2
                    : b >= 0xf0 && b <= 0xf4 ? 3
                                             : -1;
        // The last continuation byte must lie inside the string. Ω is CE A9: with both bytes
        // present 0 + 1 is below 2, but cut after CE, 1 >= 1 fails. The added 1 keeps an ASCII
        // byte from failing this test.
        if (trail < 0 || i + (size_t)trail >= s.size() + (trail == 0 ? 1 : 0)) {
            *errorOffset = i;
            return false;
        }
        // The shift leaves the payload bits of the lead byte: 1F, 0F or 07 for one, two or three
        // trail bytes. For CE A9 that is 0E, then (0E << 6) | 29 = 3A9.
        UChar32 c = trail == 0 ? b : b & (0x3f >> trail);
        for (int k = 1; k <= trail; ++k) {
            uint8_t t = (uint8_t)s[i + (size_t)k];
            if ((t & 0xc0) != 0x80) {
                *errorOffset = i;
                return false;
            }
            c = (c << 6) | (t & 0x3f);
        }
        // Smallest value each length may encode. The lead byte test can't catch everything: E0 80
        // 80 decodes to 0, ED A0 80 to the surrogate D800 and F4 90 80 80 to 110000, and all three
        // are refused here.
        static const UChar32 kMin[] = {0, 0x80, 0x800, 0x10000};
        if (c < kMin[trail] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
            *errorOffset = i;
            return false;
        }
        out.push_back(c);
        i += (size_t)trail + 1;
    }
    return true;
}

// Tries the three kinds of name in turn and prints the first match.
int find(const std::string &name) {
    for (UCharNameChoice choice :
         {U_UNICODE_CHAR_NAME, U_UNICODE_10_CHAR_NAME, U_EXTENDED_CHAR_NAME}) {
        UErrorCode status = U_ZERO_ERROR;
        UChar32 c = u_charFromName(choice, name.c_str(), &status);
        if (U_SUCCESS(status)) {
            printf("U+%04X\n", (unsigned)c);
            return zyltool::kOk;
        }
        // U_ILLEGAL_CHAR_FOUND only says that no character has this name in the current kind, so
        // the next one is tried. Any other error concerns the names themselves and ends the
        // search.
        if (status != U_ILLEGAL_CHAR_FOUND) {
            zyltool::error("name",
                           std::string("cannot read the character names: ") + u_errorName(status));
            return zyltool::kFailed;
        }
    }
    zyltool::error("name", "no character is named '" + name + "'");
    return zyltool::kFailed;
}

int run(const zyltool::Args &args) {
    if (args.empty()) {
        return zyltool::usage("name");
    }
    if (args[0] == "--find") {
        if (args.size() < 2) {
            return zyltool::usage("name");
        }
        std::string name = args[1];
        // Joins the remaining arguments with single spaces, so a name of several words works
        // without quotes.
        for (size_t i = 2; i < args.size(); ++i) {
            name += " " + args[i];
        }
        return name.empty() ? zyltool::usage("name") : find(name);
    }
    // All arguments are decoded before anything is printed, so one bad argument means no output at
    // all.
    std::vector<UChar32> cps;
    for (const std::string &item : args) {
        // An argument starting with U+ is never taken as text: "U+XYZ" is an error, not five
        // characters to name.
        if (item.size() >= 2 && (item[0] == 'U' || item[0] == 'u') && item[1] == '+') {
            UChar32 c;
            if (!parseCodePoint(item, &c)) {
                zyltool::error("name", "'" + item + "' is not a code point U+0000..U+10FFFF");
                return zyltool::kFailed;
            }
            cps.push_back(c);
        } else if (item.rfind("--", 0) == 0) {
            return zyltool::usage("name");
        } else {
            size_t offset = 0;
            if (!decodeUtf8(item, cps, &offset)) {
                zyltool::error("name", "invalid UTF-8 at byte " + std::to_string(offset) +
                                           " of the text argument");
                return zyltool::kFailed;
            }
        }
    }
    for (UChar32 c : cps) {
        UErrorCode status = U_ZERO_ERROR;
        std::string name = nameOf(c, U_UNICODE_CHAR_NAME, &status);
        // The extended name is a fallback for a successful lookup that found nothing, not for an
        // error.
        if (name.empty() && U_SUCCESS(status)) {
            name = nameOf(c, U_EXTENDED_CHAR_NAME, &status);
        }
        std::string old = U_SUCCESS(status) ? nameOf(c, U_UNICODE_10_CHAR_NAME, &status) : "";
        // One check covers all the lookups above, because each later one runs only if the status
        // is still good.
        if (U_FAILURE(status)) {
            zyltool::error("name",
                           std::string("cannot read the character names: ") + u_errorName(status));
            return zyltool::kFailed;
        }
        printf("U+%04X %s", (unsigned)c, name.c_str());
        if (!old.empty() && old != name) {
            printf(" (%s)", old.c_str());
        }
        printf("\n");
    }
    return zyltool::kOk;
}

const zyltool::Registration
    reg({"name",
         "TEXT|U+XXXX...\n--find NAME",
         "character names of code points, or the code point of a name",
         run,
         "Prints each code point with its Unicode name, then its Unicode "
         "1.0 name in parentheses when that differs; a code point without "
         "a name shows its extended name (<control-0080>, "
         "<unassigned-0378>). With --find, the code point of a name of any "
         "kind (Unicode, 1.0 or extended), in any letter case.",
         {{"--find NAME", "the code point that has this name"}},
         {{"zyl name U+0041 U+0009", "U+0041 LATIN CAPITAL LETTER A, U+0009 CHARACTER TABULATION"},
          {"zyl name --find 'latin small letter a'", "U+0061"}}});

}  // namespace
