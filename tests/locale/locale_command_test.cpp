// zyl locale: locale IDs as the library reads them, and the installed locales.
#include <gtest/gtest.h>

#include <string>

#include "support/tool_runner.h"

namespace {

// The whole report is compared, so a new or reordered line in the command's output needs a change
// here. Neither ID has a script, and the report then has no script line at all.
TEST(LocaleCommand, DescribesIDs) {
    zyltest::ToolRun run = zyltest::runZyl("locale de_DE.utf8@euro 'zh-TW@collation=stroke'");
    ASSERT_EQ(0, run.exitCode) << run.out;
    // The name and base name keep ".utf8@euro" because it holds no '=' and is not a keyword list.
    // Canonicalizing turns it into currency=EUR, which the keywords, maximized and minimized lines
    // then show.
    EXPECT_EQ("de_DE.utf8@euro\n"
              "  name       de_DE.utf8@euro\n"
              "  base name  de_DE.utf8@euro\n"
              "  canonical  de_DE@currency=EUR\n"
              "  language   de (deu)\n"
              "  country    DE (DEU)\n"
              "  keywords   currency=EUR\n"
              "  lcid       0x0407\n"
              "  parent     de\n"
              "  maximized  de_Latn_DE@currency=EUR\n"
              "  minimized  de@currency=EUR\n"
              "\n"
              "zh-TW@collation=stroke\n"
              "  name       zh_TW@collation=stroke\n"
              "  base name  zh_TW\n"
              "  canonical  zh_TW@collation=stroke\n"
              "  language   zh (zho)\n"
              "  country    TW (TWN)\n"
              "  keywords   collation=stroke\n"
              "  lcid       0x20404\n"
              "  parent     zh\n"
              "  maximized  zh_Hant_TW@collation=stroke\n"
              "  minimized  zh_TW@collation=stroke\n",
              run.out);
}

// The input is in lowercase with hyphens, yet Latn is expected, so the ID is normalized before it
// is described. Searching for the pieces leaves the rest of the report open.
TEST(LocaleCommand, DisplayNames) {
    zyltest::ToolRun run = zyltest::runZyl("locale sr-latn-rs --display-in de");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("  script     Latn\n"));
    EXPECT_NE(std::string::npos, run.out.find("  display    Serbisch (Lateinisch, Serbien)\n"
                                              "    language Serbisch\n"
                                              "    script   Lateinisch\n"
                                              "    country  Serbien\n"));
}

TEST(LocaleCommand, ListsInstalledLocales) {
    zyltest::ToolRun run = zyltest::runZyl("locale --list");
    ASSERT_EQ(0, run.exitCode);
    // Position 0 means that af is the very first line. The next search has a newline on both sides
    // so that it matches the whole line de_AT and not part of a longer ID.
    EXPECT_EQ(0u, run.out.find("af\n"));
    EXPECT_NE(std::string::npos, run.out.find("\nde_AT\n"));
}

// Exit code 1 stands for an ID or display locale that cannot be used, and 2 for a wrong command
// line, such as no ID, --list together with an ID, or an option without its value.
TEST(LocaleCommand, Errors) {
    const struct {
        const char *args;
        int exitCode;
        const char *output;
    } kCases[] = {
        {"'de@a;b=c'", 1, "zyl locale: 'de@a;b=c' is not a locale ID (U_INVALID_FORMAT_ERROR)\n"},
        {"abcdefghijklm", 1,
         "zyl locale: 'abcdefghijklm' is not a locale ID (a field is too long)\n"},
        {"xx_YY", 1, "zyl locale: 'xx_YY': unknown language 'xx'\n"},
        {"en --display-in xx", 1, "zyl locale: no locale data for the display locale 'xx'\n"},
        {"", 2, "usage: zyl locale ID... [--display-in LOCALE] | --list"},
        {"en --display-in", 2, "usage: zyl locale"},
        {"--list en", 2, "usage: zyl locale"},
        {"en --bogus", 2, "usage: zyl locale"},
    };
    for (const auto &c : kCases) {
        zyltest::ToolRun run = zyltest::runZyl(std::string("locale ") + c.args);
        EXPECT_EQ(c.exitCode, run.exitCode) << c.args << "\n" << run.out;
        // Only the start of the output is compared, over the length of the expected text. That
        // lets some rows give just the beginning of the usage line.
        EXPECT_EQ(c.output, run.out.substr(0, strlen(c.output))) << c.args;
    }
    // The other IDs are still described.
    zyltest::ToolRun run = zyltest::runZyl("locale xx en");
    // The unknown xx comes first and en is still described after it, but the exit code reports the
    // failure.
    EXPECT_EQ(1, run.exitCode);
    EXPECT_NE(std::string::npos, run.out.find("en\n  name       en\n"));
}

}  // namespace
