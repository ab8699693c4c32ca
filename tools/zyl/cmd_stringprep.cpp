// zyl stringprep PROFILE [--allow-unassigned] [TEXT|-]: prepares UTF-8 text
// with a StringPrep profile of the data package, a line at a time.
//
//   zyl stringprep uidna 'Straße'          -> strasse
//   zyl stringprep saslprep $'I\u00ADX'    -> IX
//   zyl stringprep uidna $'a\u0221'        -> zyl stringprep: line 1:
//                                             U_STRINGPREP_UNASSIGNED_ERROR at U+0221 (offset 1)
//
// PROFILE is an item name (uidna, nodeprep, resourceprep, saslprep, trace,
// ldap, ldapci, iscsi, nfs4cs, nfs4cis, nfs4mixed). TEXT comes from the
// argument, or from stdin when it is "-" or missing; each line is prepared
// on its own and written with its line end. The first line that fails stops
// the command with the error's name and where it is: the code point and its
// offset in UTF-16 units, in the line for an unassigned code point, in the
// mapped and normalized text otherwise.
#include <string>
#include <vector>

#include "command.h"
#include "zyl/stringprep.h"

namespace {

const char kName[] = "stringprep";

// Prepares one line (without its line end); false after reporting why not.
bool prepareLine(const UStringPrepProfile *profile, const std::string &text, int32_t options,
                 long long lineNumber, std::string *out) {
    std::string where = "line " + std::to_string(lineNumber) + ": ";
    long bad = zyltool::findIllFormedUTF8(text);
    if (bad >= 0) {
        zyltool::error(kName, where + "invalid UTF-8 at byte offset " + std::to_string(bad));
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::vector<UChar> src = zyltool::toUTF16(text, &status);
    UParseError parseError;
    parseError.offset = -1;
    UErrorCode ec = U_ZERO_ERROR;
    int32_t length = usprep_prepare(profile, src.data(), (int32_t)src.size(), nullptr, 0, options,
                                    &parseError, &ec);
    std::vector<UChar> dest((size_t)length + 1);
    if (ec == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(ec)) {
        length = usprep_prepare(profile, src.data(), (int32_t)src.size(), dest.data(),
                                (int32_t)dest.size(), options, &parseError, &status);
    } else {
        status = ec;
    }
    if (U_SUCCESS(status)) {
        *out = zyltool::toUTF8(dest.data(), length, &status);
    }
    if (U_FAILURE(status)) {
        zyltool::error(kName, where + u_errorName(status) + zyltool::parseErrorPlace(parseError));
        return false;
    }
    return true;
}

int run(const zyltool::Args &args) {
    if (args.empty() || args[0].compare(0, 1, "-") == 0) {
        return zyltool::usage(kName);
    }
    int32_t options = USPREP_DEFAULT;
    bool haveText = false;
    std::string text;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--allow-unassigned") {
            options |= USPREP_ALLOW_UNASSIGNED;
        } else if (!haveText && (a == "-" || a.compare(0, 2, "--") != 0)) {
            haveText = true;
            text = a;
        } else {
            return zyltool::usage(kName);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    UStringPrepProfile *profile = usprep_open(nullptr, args[0].c_str(), &status);
    if (U_FAILURE(status)) {
        zyltool::error(kName, "cannot open the profile '" + args[0] + "': " + u_errorName(status));
        return zyltool::kFailed;
    }
    zyltool::LineInput input(haveText, text);
    const bool fromArgument = haveText && text != "-";
    int result = zyltool::kOk;
    for (std::string line; result == zyltool::kOk && input.next(line);) {
        size_t end = line.size();
        if (end > 0 && line[end - 1] == '\n') {
            --end;
        }
        std::string out;
        if (!prepareLine(profile, line.substr(0, end), options, input.lineNumber(), &out)) {
            result = zyltool::kFailed;
        } else if (!zyltool::writeOut(kName,
                                      out + (end < line.size() || fromArgument ? "\n" : ""))) {
            result = zyltool::kFailed;
        }
    }
    if (result == zyltool::kOk && input.error() != nullptr) {
        zyltool::error(kName, input.error());
        result = zyltool::kFailed;
    }
    usprep_close(profile);
    return result;
}

const zyltool::Registration
    reg({kName,
         "PROFILE [--allow-unassigned] [TEXT|-]",
         "UTF-8 text prepared with a StringPrep profile",
         run,
         "Prepares each line of TEXT (or stdin when TEXT is - or missing) with the profile "
         "(uidna, nodeprep, resourceprep, saslprep, trace, ldap, ldapci, iscsi, nfs4cs, nfs4cis, "
         "nfs4mixed) and writes it with its line end. The first line that fails stops the "
         "command with the error and the code point where it is.",
         {{"--allow-unassigned", "accept code points unassigned in Unicode 3.2"}},
         {{"zyl stringprep uidna 'Straße'", "strasse"},
          {"zyl stringprep saslprep \"$(printf 'I\\302\\255X')\"", "IX (a soft hyphen removed)"}}});

}  // namespace
