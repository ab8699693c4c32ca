// zyl bundle: a resource of a locale's bundle and where fallback found it.
#include <string>

#include <gtest/gtest.h>

#include "support/tool_runner.h"

namespace {

// Runs the tool once per row. Exit code 0 means the resource was printed, 1 that the data or the
// locale was not usable, 2 that the arguments were wrong. The '#' line names the bundle that
// supplied the resource: de for de_AT by fallback, he for iw because iw is an alias.
TEST(BundleCommand, PrintsResourcesAndWhereTheyCameFrom) {
    struct Case {
        const char *args;
        int exitCode;
        const char *output;
    } cases[] = {
        {"de_AT Languages/en", 0, "# Languages/en from de (fallback for de_AT)\nEnglisch\n"},
        {"de Languages/fr", 0, "# Languages/fr from de\nFranzösisch\n"},
        {"iw Languages/he", 0, "# Languages/he from he (for iw)\nעברית\n"},
        {"en Currencies/EUR", 0, "# Currencies/EUR from en\n[\"€\", \"Euro\"]\n"},
        {"en Currencies/EUR/1", 0, "# Currencies/EUR/1 from en\nEuro\n"},
        {"ar layout", 0, "# layout from ar\n{\n    characters = \"right-to-left\"\n}\n"},
        {"de_AT rootOnly --tree nosuch", 1,
         "zyl bundle: cannot open the bundles of 'de_AT' in the tree nosuch: "
         "U_MISSING_RESOURCE_ERROR\n"},
        {"xx_YY Languages", 1, "zyl bundle: no locale data for 'xx_YY' (it would fall back to "},
        {"de_AT Languages/zz", 1,
         "zyl bundle: no resource 'Languages/zz' for de_AT (nor in the bundles it falls back "
         "to)\n"},
        {"abcdefghijklmn Languages", 1, "zyl bundle: 'abcdefghijklmn' is not a locale ID\n"},
        {"de", 2, "usage: zyl bundle LOCALE PATH [--tree NAME]"},
        {"de Languages --tree", 2, "usage: zyl bundle"},
        {"de Languages --bogus", 2, "usage: zyl bundle"},
    };
    for (const Case &c : cases) {
        zyltest::ToolRun run = zyltest::runZyl(std::string("bundle ") + c.args);
        EXPECT_EQ(c.exitCode, run.exitCode) << c.args << "\n" << run.out;
        // Compares only as much output as the row gives, so the xx_YY and usage rows can leave off
        // the rest of the message.
        EXPECT_EQ(c.output, run.out.substr(0, std::string(c.output).size())) << c.args;
    }
}

TEST(BundleCommand, PrintsWholeBundlesAsSources) {
    // The quotes pass an empty PATH, which selects the whole bundle.
    zyltest::ToolRun run = zyltest::runZyl("bundle de ''");
    ASSERT_EQ(0, run.exitCode) << run.out;
    // Position 0: the heading must come first, with nothing printed before it.
    EXPECT_EQ(0u, run.out.find("# the bundle from de\n{\n"));
    // Each nesting level is indented by four spaces, so the keys of Languages stand at eight.
    EXPECT_NE(std::string::npos, run.out.find("\n    Languages = {\n"));
    EXPECT_NE(std::string::npos, run.out.find("\n        fr = \"Französisch\"\n"));
    EXPECT_EQ("}\n", run.out.substr(run.out.size() - 2));
}

}  // namespace
