// Runs the zyl command line from a test and collects what a user would see.
#ifndef ZYL_TESTS_SUPPORT_TOOL_RUNNER_H
#define ZYL_TESTS_SUPPORT_TOOL_RUNNER_H

#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace zyltest {

struct ToolRun {
    int exitCode;     // -1 when the tool did not exit normally
    std::string out;  // stdout and stderr together
};

// Runs a shell command line with its stderr joined to its stdout.
inline ToolRun runCommand(const std::string &commandLine) {
    std::string command = commandLine + " 2>&1";
    ToolRun run{-1, ""};
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        run.out.append(buffer, n);
    }
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs `zyl ARGUMENTS` through the shell (so quote as in a terminal).
inline ToolRun runZyl(const std::string &arguments) {
    return runCommand(std::string(ZYL_TEST_BINARY_DIR) + "/tools/zyl/zyl " + arguments);
}

}  // namespace zyltest

#endif
