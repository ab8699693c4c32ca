// The zyl command line as a user meets it: output, messages and exit codes.
#include <gtest/gtest.h>

#include <string>

#include "support/tool_runner.h"

namespace {

using zyltest::ToolRun;

ToolRun zyl(const std::string &arguments) { return zyltest::runZyl(arguments); }

struct Case {
    const char *arguments;
    int exitCode;
    const char *expectedText;  // must occur in the output
};

const Case kCases[] = {
    {"version", 0, "zyl 4.1.1\nUnicode 5.1.0\n"},
    {"help", 0, "commands:"},
    {"", 2, "usage: zyl COMMAND"},
    {"no-such-command", 2, "unknown command 'no-such-command'"},
    {"version extra", 2, "usage: zyl version"},
    // Status codes both ways.
    {"error 15", 0, "U_BUFFER_OVERFLOW_ERROR\n"},
    {"error -124", 0, "U_STRING_NOT_TERMINATED_WARNING\n"},
    {"error 0x10204", 0, "U_BRK_UNCLOSED_SET\n"},
    {"error U_BUFFER_OVERFLOW_ERROR", 0, "15 (0xf)\n"},
    {"error U_USING_FALLBACK_WARNING", 0, "-128 (-0x80)\n"},
    {"error 31", 1, "no status code has the value 31"},
    {"error U_NOT_A_CODE", 1, "unknown status code name 'U_NOT_A_CODE'"},
    {"error", 2, "usage: zyl error NAME|NUMBER"},
    // The built-in data package.
    {"data list", 0, "zyldt41l/uprops.zyl"},
    {"data info zyl uprops", 0, "UPro"},
    {"data info zyl no-such-item", 1, "U_"},
    {"data", 2, "usage: zyl data"},
    // Converter names.
    {"convert --resolve latin1", 0, "ISO-8859-1"},
    {"convert --resolve no-such-charset", 1, "unknown converter name 'no-such-charset'"},
};

TEST(ZylTool, CommandsTheirOutputAndExitCodes) {
    for (const Case &c : kCases) {
        ToolRun run = zyl(c.arguments);
        EXPECT_EQ(c.exitCode, run.exitCode) << "zyl " << c.arguments << "\n" << run.out;
        EXPECT_NE(std::string::npos, run.out.find(c.expectedText))
            << "zyl " << c.arguments << "\n" << run.out;
    }
}

}  // namespace
