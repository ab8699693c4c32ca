// The help of every zyl command: what it does, each of its options on a line
// and examples, the same under `zyl help NAME` and `zyl NAME --help`, and in
// the manual page. The options listed are exactly those the command's parser
// compares its arguments with (the option literals of its source files), so
// that the help and the parser cannot drift apart.
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/tool_runner.h"

namespace {

std::string zylOut(const std::string &arguments) {
    return zyltest::runZyl(arguments).out;
}

// The command names, from the list that `zyl help` prints.
std::vector<std::string> commandNames() {
    std::istringstream overview(zylOut("help"));
    std::vector<std::string> names;
    bool inList = false;
    for (std::string line; std::getline(overview, line);) {
        if (line == "commands:") {
            inList = true;
        } else if (inList && line.empty()) {
            break;
        } else if (inList) {
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    return names;
}

const std::regex kOption("^--?[a-zA-Z][a-zA-Z0-9-]*$");

// The options a help text lists: the flags at the start of each line of its
// "options:" section ("  -o, --output FILE  text").
std::set<std::string> helpOptions(const std::string &help) {
    std::set<std::string> options;
    size_t at = help.find("\noptions:\n");
    if (at == std::string::npos) return options;
    std::istringstream section(help.substr(at + 10));
    for (std::string line; std::getline(section, line) && !line.empty();) {
        if (line.compare(0, 3, "  -") != 0) continue;  // a text on the next line
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            if (word.back() == ',') word.pop_back();
            if (!std::regex_match(word, kOption)) break;
            options.insert(word);
        }
    }
    return options;
}

// The option literals of a command's sources: cmd_NAME*.cpp and NAME_*.cpp.
std::set<std::string> sourceOptions(const std::string &name) {
    std::set<std::string> options;
    std::string list = zyltest::runCommand("ls " ZYL_TEST_SOURCE_DIR "/tools/zyl/cmd_" + name +
                                           "*.cpp " ZYL_TEST_SOURCE_DIR "/tools/zyl/" + name +
                                           "_*.cpp 2>/dev/null")
                           .out;
    std::istringstream files(list);
    const std::regex literal("\"(--?[a-zA-Z][a-zA-Z0-9-]*)\"");
    for (std::string file; std::getline(files, file);) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string source = text.str();
        // Not the registration itself, whose help lists the options.
        source = source.substr(0, source.find("const zyltool::Registration"));
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
            options.insert((*it)[1]);
        }
    }
    return options;
}

TEST(ZylHelp, EveryCommandExplainsItselfAndEachOption) {
    std::vector<std::string> names = commandNames();
    ASSERT_GE(names.size(), 10u);
    const std::string manual = zylOut("help --man");
    EXPECT_EQ(manual.compare(0, 2, ".\\"), 0);
    EXPECT_NE(manual.find(".TH ZYL 1"), std::string::npos);
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        zyltest::ToolRun help = zyltest::runZyl("help " + name);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.out.compare(0, 11 + name.size(), "usage: zyl " + name), 0) << help.out;
        EXPECT_EQ(zylOut(name + " --help"), help.out);
        // A description after the summary, and examples of the command.
        EXPECT_NE(help.out.find(".\n\n"), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("\nexamples:\n  zyl " + name), std::string::npos) << help.out;
        EXPECT_EQ(helpOptions(help.out), sourceOptions(name));
        EXPECT_NE(manual.find(".SS zyl " + name + "\n"), std::string::npos);
    }
}

TEST(ZylHelp, UsageErrorsPointToTheHelp) {
    const struct {
        const char *arguments;
        const char *firstLine;
        const char *pointer;
    } kCases[] = {
        {"convert --no-such-option", "usage: zyl convert -f FROM", "see 'zyl help convert'\n"},
        {"case", "usage: zyl case upper|lower", "see 'zyl help case'\n"},
        {"data nothing", "usage: zyl data list", "see 'zyl help data'\n"},
        {"help no-such-command", "zyl: unknown command 'no-such-command'", "see 'zyl help'\n"},
    };
    for (const auto &c : kCases) {
        zyltest::ToolRun run = zyltest::runZyl(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_EQ(run.out.compare(0, strlen(c.firstLine), c.firstLine), 0) << run.out;
        EXPECT_EQ(run.out.substr(run.out.size() - strlen(c.pointer)), c.pointer) << run.out;
    }
    EXPECT_EQ(zylOut("--version"), zylOut("version"));
}

}  // namespace
