// The zyl tool's subcommand registry and the helpers every subcommand shares.
#ifndef ZYL_TOOL_COMMAND_H
#define ZYL_TOOL_COMMAND_H

#include <functional>
#include <string>
#include <vector>

#include "zyl/parse_error.h"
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
// (or when it is "-") all of stdin. For input that is bounded by nature (a
// pattern, a name); text of any length is read with LineInput.
std::string textOrStdin(bool haveText, const std::string &text);

// The input of a [TEXT|-] argument read a line at a time, so that a command
// holds one line, never the whole input: the argument as its one line when
// one was given, otherwise (or when it is "-") stdin.
class LineInput {
public:
    // A line longer than this is an error rather than a reason to grow.
    static constexpr size_t kMaxLine = 16u << 20;

    LineInput(bool haveText, const std::string &text);

    // The next line, with its "\n" when it had one (the last line may not);
    // false at the end of the input, on a read error or on an overlong line
    // (then error() says which).
    bool next(std::string &line);

    // Why next() returned false: nullptr at a clean end of input, else a
    // message ("read error", "line N is longer than 16 MiB").
    const char *error() const { return error_; }

    // The number of the line next() returned last, from 1.
    long long lineNumber() const { return lineNumber_; }

    // The byte offset in the whole input of the line next() returned last.
    long long offset() const { return offset_; }

private:
    bool fromArgument_;
    bool argumentTaken_ = false;
    std::string argument_;
    std::string buffer_;
    size_t start_ = 0;
    bool eof_ = false;
    const char *error_ = nullptr;
    std::string message_;
    long long lineNumber_ = 0;
    long long offset_ = 0, nextOffset_ = 0;
};

// Calls fn for each line of a chunk that LineInput returned (an argument may
// hold several lines) with the line's text and its end: "\n", "\r\n", or ""
// for a last line without one. Stops when fn returns false; returns whether
// every call returned true.
bool forEachLine(const std::string &chunk,
                 const std::function<bool(const std::string &text, const std::string &end)> &fn);

// When line, the one input returned last, is not well-formed UTF-8: prints
// "zyl NAME: invalid UTF-8 at byte offset N" (N counted in the whole input)
// and returns true.
bool reportIllFormedUTF8(const char *name, const LineInput &input, const std::string &line);

// Writes length bytes to stdout; false (after "zyl NAME: write error: ..."
// on stderr) when they cannot all be written.
bool writeOut(const char *name, const char *data, size_t length);
inline bool writeOut(const char *name, const std::string &data) {
    return writeOut(name, data.data(), data.size());
}

// Whether line (line number lineNumber of the input) is well-formed UTF-8;
// if not, says "zyl NAME: invalid UTF-8 at line N, byte offset M".
bool checkUTF8Line(const char *name, const std::string &line, long long lineNumber);

// The byte offset of the first ill-formed UTF-8 sequence in text, or -1.
long findIllFormedUTF8(const std::string &text);

// text with each ill-formed UTF-8 sequence (as the UTF-8 reader delimits it)
// replaced by U+FFFD.
std::string substituteIllFormedUTF8(const std::string &text);

// Where a StringPrep or IDNA operation failed, from its parse-error record
// (set its offset to -1 before the call): " at U+XXXX (offset N)", or ""
// when the operation did not fill it.
std::string parseErrorPlace(const UParseError &parseError);

// UTF-8 to UTF-16 and back; failures are set in status.
std::vector<UChar> toUTF16(const std::string &text, UErrorCode *status);
std::string toUTF8(const UChar *s, int32_t length, UErrorCode *status);

}  // namespace zyltool

#endif
