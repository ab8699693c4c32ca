// The zyl tool's subcommand registry and the helpers every subcommand shares.
#ifndef ZYL_TOOL_COMMAND_H
#define ZYL_TOOL_COMMAND_H

#include <string>
#include <vector>

namespace zyltool {

// Exit codes: 0 success, 1 the operation failed on valid arguments (an
// unknown name, malformed text), 2 bad arguments (usage printed on stderr).
enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2 };

using Args = std::vector<std::string>;

struct Command {
    const char *name;
    const char *synopsis;  // arguments, e.g. "NAME|NUMBER"
    const char *summary;   // one line
    int (*run)(const Args &args);
};

// Registers a subcommand; used through a static Registration in cmd_*.cpp.
struct Registration {
    explicit Registration(const Command &command);
};

const std::vector<Command> &commands();

// Prints "usage: zyl NAME SYNOPSIS" and the summary on stderr; returns kUsage.
int usage(const char *name);

// Prints "zyl NAME: message" on stderr.
void error(const char *name, const std::string &message);

}  // namespace zyltool

#endif
