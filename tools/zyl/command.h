// The zyl tool's subcommand registry and the helpers every subcommand shares.
#ifndef ZYL_TOOL_COMMAND_H
#define ZYL_TOOL_COMMAND_H

#include <string>
#include <vector>

#include "zyl/platform.h"
#include "zyl/status.h"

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

// The text of a [TEXT|-] argument: the argument when one was given, otherwise
// (or when it is "-") all of stdin.
std::string textOrStdin(bool haveText, const std::string &text);

// The byte offset of the first ill-formed UTF-8 sequence in text, or -1.
long findIllFormedUTF8(const std::string &text);

// text with each ill-formed UTF-8 sequence (as the UTF-8 reader delimits it)
// replaced by U+FFFD.
std::string substituteIllFormedUTF8(const std::string &text);

// UTF-8 to UTF-16 and back; failures are set in status.
std::vector<UChar> toUTF16(const std::string &text, UErrorCode *status);
std::string toUTF8(const UChar *s, int32_t length, UErrorCode *status);

}  // namespace zyltool

#endif
