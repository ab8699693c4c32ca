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

// One option of a command, as its help and its manual page describe it.
struct Option {
    const char *flags;  // "-o, --output FILE"
    const char *text;   // what it does, one line
};

// A command line and what it prints or does.
struct Example {
    const char *command;  // "zyl case upper 'straße'"
    const char *result;   // "STRASSE"
};

// A subcommand and its help: `zyl help NAME`, `zyl NAME --help`, the usage
// message and the manual page are all printed from this one record, and a
// test checks that the options listed are those the parser accepts.
struct Command {
    const char *name;
    const char *synopsis;  // arguments, e.g. "NAME|NUMBER"; one form a line ('\n')
    const char *summary;   // one line
    int (*run)(const Args &args);
    const char *description;        // paragraphs separated by "\n\n"
    std::vector<Option> options;    // every option the command accepts
    std::vector<Example> examples;  // two or three
};

// Registers a subcommand; used through a static Registration in cmd_*.cpp.
struct Registration {
    explicit Registration(const Command &command);
};

const std::vector<Command> &commands();

// Prints "usage: zyl NAME SYNOPSIS" and "see 'zyl help NAME'" on stderr;
// returns kUsage.
int usage(const char *name);

// Prints "zyl NAME: message" on stderr.
void error(const char *name, const std::string &message);

// A progress line on stderr for long work, for input larger than kThreshold
// (known from the start for a file, noticed on the way for a pipe):
// "zyl convert: 120.5 MB of 800.0 MB, 95.1 MB/s, 0:07 left", redrawn about
// once a second, and a last line with the total when the work ends. It is
// shown when stderr is a terminal or when asked for (--progress); never
// when stderr is redirected unless asked, so that logs stay clean.
class Progress {
public:
    static constexpr long long kThreshold = 64ll << 20;

    // total: the input's size in bytes, or -1 when it is not known.
    Progress(const char *name, long long total, bool asked);

    // The bytes of input that remain to be read from a stream, when it is a
    // regular file; -1 otherwise.
    static long long remainingSize(FILE *f);

    // Adds bytes of input done.
    void add(long long bytes);

    // Ends the line with the total, if a line was shown.
    void finish();

private:
    void print(bool last);

    const char *name_;
    long long total_;
    bool enabled_;
    bool terminal_;
    long long done_ = 0;
    double start_;
    double lastPrint_;
};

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

    // Whether the text is the argument (printed as a line: a newline is
    // added when it has none) rather than stdin (whose bytes are kept as
    // they are, a final newline or none).
    bool fromArgument() const { return fromArgument_; }

    // Reports the bytes read so far to progress (see Progress).
    void setProgress(Progress *progress) { progress_ = progress; }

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
    Progress *progress_ = nullptr;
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

// Writes length bytes to stdout; false (after "zyl: write error: REASON" on
// stderr) when they cannot all be written.
bool writeOut(const char *name, const char *data, size_t length);

// Makes stdout a stream that keeps the reason of its first failed write or
// close (errno may change before a failure shows at the final flush); main
// calls it first.
void keepStdoutErrors();

// Whether writeOut has reported a write error (main then reports no other).
bool writeErrorReported();

// Says "zyl: write error: REASON" (strerror(error)) unless it was said.
void reportWriteError(int error);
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
