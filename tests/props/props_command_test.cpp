// zyl props: the properties a user sees, and the messages for bad arguments.
#include <gtest/gtest.h>

#include <string>

#include "support/tool_runner.h"

namespace {

using zyltest::ToolRun;

ToolRun zylProps(const std::string &arguments) {
    return zyltest::runZyl("props " + arguments);
}

TEST(PropsCommand, OutputAndErrors) {
    struct {
        const char *arguments;
        int exitCode;
        const char *expectedText;  // must occur in the output
    } const kCases[] = {
        {"U+0041", 0, "U+0041 gc=Lu sc=Latn blk=Basic_Latin age=1.1 bc=L mirror=- nt=None"},
        {"U+0028", 0, "bc=ON mirror=U+0029"},
        {"U+0009", 0, "name=CHARACTER TABULATION props="},  // the extended name
        {"U+00BD", 0, "nt=Nu nv=0.5"},
        {"U+0E01", 0, "sc=Thai"},
        {"U+0378", 0, "gc=Cn sc=Zzzz"},  // unassigned: script Unknown, age 0.0
        {"U+0020", 0,
         "props=Gr_Base,WSpace,nfdinert,nfkdinert,nfcinert,nfkcinert,segstart,Pat_WS,blank,print"},
        {"'a\xce\xa9'", 0, "U+03A9 gc=Lu sc=Grek"},  // UTF-8 text, second code point
        {"U+10FFFF", 0, "props=NChar"},
        {"--json U+0041", 0, "{\"cp\": \"U+0041\", \"gc\": \"Lu\""},
        {"--json U+0020", 0, "\"props\": [\"Gr_Base\", \"WSpace\""},
        {"U+110000", 1, "'U+110000' is not a code point"},
        {"U+12G4", 1, "'U+12G4' is not a code point"},
        {"U+", 1, "'U+' is not a code point"},
        {"$'\\300\\200'", 1, "invalid UTF-8 at byte 0"},         // overlong NUL
        {"$'ab\\355\\240\\200'", 1, "invalid UTF-8 at byte 2"},  // a surrogate
        {"$'\\342\\202'", 1, "invalid UTF-8 at byte 0"},         // truncated
        {"", 2, "usage: zyl props"},
        {"--json", 2, "usage: zyl props"},
    };
    for (const auto &t : kCases) {
        // Rows $'...' hold octal escapes of bytes, made by printf (popen runs /bin/sh).
        std::string args = t.arguments;
        ToolRun run = args.rfind("$'", 0) == 0
                          ? zylProps("\"$(printf '" + args.substr(2, args.size() - 3) + "')\"")
                          : zylProps(args);
        EXPECT_EQ(t.exitCode, run.exitCode) << t.arguments << "\n" << run.out;
        EXPECT_NE(std::string::npos, run.out.find(t.expectedText)) << t.arguments << " printed:\n"
                                                                   << run.out;
    }
}

}  // namespace
