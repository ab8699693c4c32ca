// The subcommand registry of the zyl tool and the helpers its subcommands share.
#include "command.h"

#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "help.h"
#include "zyl/string_functions.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

namespace zyltool {

namespace {
// A function-local static is built on first call. Registrations run during static initialization,
// whose order across source files is unspecified, so a plain global vector might be used before it
// was constructed.
std::vector<Command> &registry() {
    static std::vector<Command> all;
    return all;
}
}  // namespace

Registration::Registration(const Command &command) {
    // This copies the record but not the characters its const char pointers refer to, so those
    // strings must live as long as the program, as literals do.
    registry().push_back(command);
}

const std::vector<Command> &commands() {
    return registry();
}

int usage(const char *name) {
    for (const Command &c : registry()) {
        if (strcmp(c.name, name) == 0) {
            printUsage(stderr, c);
            fprintf(stderr, "see 'zyl help %s'\n", c.name);
            return kUsage;
        }
    }
    // Reached when no registered command has this name; the general usage stands in for it.
    fprintf(stderr, "usage: zyl COMMAND [ARGS...]\nsee 'zyl help'\n");
    return kUsage;
}

void error(const char *name, const std::string &message) {
    fprintf(stderr, "zyl %s: %s\n", name, message.c_str());
}

namespace {

double now() {
    struct timespec t = {};
    // The monotonic clock keeps elapsed times and rates right when the system's date is changed
    // during a run.
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

std::string megabytes(long long bytes) {
    char text[32];
    snprintf(text, sizeof(text), "%.1f MB", (double)bytes / 1e6);
    return text;
}

std::string minutes(double seconds) {
    // Rounding to whole seconds before splitting makes 59.6 print as 1:00, not 0:60. Minutes are
    // not carried into hours: 3725 seconds print as 62:05.
    long long s = llround(seconds);
    char text[32];
    snprintf(text, sizeof(text), "%lld:%02lld", s / 60, s % 60);
    return text;
}

}  // namespace

// Members are initialized in the order the class declares them, so start_ must stay declared
// before lastPrint_, which copies it. Starting both at the same time delays the first report by at
// least a second.
Progress::Progress(const char *name, long long total, bool asked)
    : name_(name), total_(total), enabled_(asked || isatty(2) != 0), terminal_(isatty(2) != 0),
      start_(now()), lastPrint_(start_) {}

long long Progress::remainingSize(FILE *f) {
    struct stat st = {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        return -1;
    }
    long position = ftell(f);
    // Bytes already consumed from the file are left out, and a failed ftell (-1) counts as
    // position 0.
    return (long long)st.st_size - (position > 0 ? position : 0);
}

void Progress::add(long long bytes) {
    done_ += bytes;
    // An unknown total is -1 and never passes the threshold, so for a pipe reports wait until
    // done_ itself exceeds it.
    if (!enabled_ || (total_ <= kThreshold && done_ <= kThreshold)) {
        return;
    }
    double t = now();
    if (t - lastPrint_ >= 1.0) {
        lastPrint_ = t;
        print(false);
    }
}

void Progress::finish() {
    if (enabled_ && (total_ > kThreshold || done_ > kThreshold)) {
        print(true);
    }
}

void Progress::print(bool last) {
    double elapsed = now() - start_;
    double rate = elapsed > 0 ? (double)done_ / elapsed : 0;
    std::string line = std::string("zyl ") + name_ + ": " + megabytes(done_);
    if (last) {
        line += " in " + minutes(elapsed);
    } else if (total_ > 0) {
        line += " of " + megabytes(total_);
    }
    line += ", " + megabytes((long long)rate) + "/s";
    // With 120 of 800 MB done at 80 MB/s, 680 / 80 = 8.5 seconds print as 0:09 left. The tests
    // avoid dividing by a zero rate and drop the estimate once the input has outgrown its expected
    // size.
    if (!last && total_ > done_ && rate > 0) {
        line += ", " + minutes((double)(total_ - done_) / rate) + " left";
    }
    // On a terminal the line is redrawn in place (padded over a longer
    // one); elsewhere each report is a line of its own.
    if (terminal_) {
        fprintf(stderr, "\r%-60s%s", line.c_str(), last ? "\n" : "");
    } else {
        fprintf(stderr, "%s\n", line.c_str());
    }
}

// argument_ is chosen by reading fromArgument_, which therefore has to be declared first in the
// class.
LineInput::LineInput(bool haveText, const std::string &text)
    : fromArgument_(haveText && text != "-"), argument_(fromArgument_ ? text : std::string()) {}

bool checkUTF8Line(const char *name, const std::string &line, long long lineNumber) {
    long bad = findIllFormedUTF8(line);
    if (bad >= 0) {
        error(name, "invalid UTF-8 at line " + std::to_string(lineNumber) + ", byte offset " +
                        std::to_string(bad));
        return false;
    }
    return true;
}

bool forEachLine(const std::string &chunk,
                 const std::function<bool(const std::string &text, const std::string &end)> &fn) {
    size_t pos = 0;
    // The test comes last so that an empty chunk still gives one call, with empty text and end.
    // "a\r\nb" gives ("a", "\r\n") and then ("b", ""); a final newline adds no empty line after
    // it.
    do {
        size_t newline = chunk.find('\n', pos);
        size_t end = newline == std::string::npos ? chunk.size() : newline;
        // A '\r' belongs to the line end only directly before '\n'; otherwise it stays in the
        // text. Requiring end > pos keeps the look back inside the current line.
        size_t textEnd =
            end > pos && newline != std::string::npos && chunk[end - 1] == '\r' ? end - 1 : end;
        std::string lineEnd =
            newline == std::string::npos ? "" : chunk.substr(textEnd, end + 1 - textEnd);
        if (!fn(chunk.substr(pos, textEnd - pos), lineEnd)) {
            return false;
        }
        pos = newline == std::string::npos ? chunk.size() : newline + 1;
    } while (pos < chunk.size());
    return true;
}

bool LineInput::next(std::string &line) {
    if (fromArgument_) {
        // The argument is handed out once and whole, even when it is empty or holds several
        // newlines.
        if (argumentTaken_) {
            return false;
        }
        argumentTaken_ = true;
        line = argument_;
        lineNumber_ = 1;
        offset_ = 0;
        return true;
    }
    for (;;) {
        size_t newline = buffer_.find('\n', start_);
        // An unterminated rest is a line only once the input has ended; before that, more of it
        // may follow. Requiring start_ < buffer_.size() prevents an extra empty line after a final
        // newline.
        if (newline != std::string::npos || (eof_ && start_ < buffer_.size())) {
            size_t end = newline != std::string::npos ? newline + 1 : buffer_.size();
            line.assign(buffer_, start_, end - start_);
            start_ = end;
            ++lineNumber_;
            offset_ = nextOffset_;
            nextOffset_ += (long long)line.size();
            return true;
        }
        // Checked after the search, so complete lines already buffered are still returned after a
        // read error. The unfinished one is not, because eof_ stays false.
        if (eof_ || error_ != nullptr) {
            return false;
        }
        // Tested before each read, so the unfinished line held in memory stays within kMaxLine
        // plus one block.
        if (buffer_.size() - start_ > kMaxLine) {
            message_ = "line " + std::to_string(lineNumber_ + 1) + " is longer than " +
                       std::to_string(kMaxLine >> 20) + " MiB";
            // error_ points into message_, which is a member so that the text outlives this call.
            error_ = message_.c_str();
            return false;
        }
        // Keep only the unfinished line, then read the next block after it.
        buffer_.erase(0, start_);
        start_ = 0;
        char block[65536];
        size_t n = fread(block, 1, sizeof(block), stdin);
        buffer_.append(block, n);
        if (progress_ != nullptr) {
            progress_->add((long long)n);
        }
        // fread returns a short count only at the end of input or on an error, and ferror tells
        // the two apart. The bytes that did arrive are already in the buffer.
        if (n < sizeof(block)) {
            if (ferror(stdin)) {
                error_ = "read error";
            } else {
                eof_ = true;
            }
        }
    }
}

bool reportIllFormedUTF8(const char *name, const LineInput &input, const std::string &line) {
    long bad = findIllFormedUTF8(line);
    if (bad < 0) {
        return false;
    }
    // For a line starting at byte 100 with its bad sequence at byte 3, this reports 103.
    error(name, "invalid UTF-8 at byte offset " + std::to_string(input.offset() + bad));
    return true;
}

namespace {

bool gWriteErrorReported = false;
int gStdoutError = 0;  // errno of the first failed write or close of stdout

ssize_t writeStdout(void *, const char *data, size_t size) {
    size_t done = 0;
    while (done < size) {
        // write may take only part of the data or be interrupted by a signal, so the loop resumes
        // from what was written.
        ssize_t n = write(1, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (gStdoutError == 0) {
                // A write that returns 0 sets no errno, so ENOSPC is recorded as the reason.
                gStdoutError = n < 0 ? errno : ENOSPC;
            }
            return done > 0 ? (ssize_t)done : -1;
        }
        done += (size_t)n;
    }
    return (ssize_t)done;
}

int closeStdout(void *) {
    if (close(1) != 0) {
        if (gStdoutError == 0) {
            gStdoutError = errno;
        }
        return -1;
    }
    return 0;
}

}  // namespace

void keepStdoutErrors() {
    cookie_io_functions_t io = {nullptr, writeStdout, nullptr, closeStdout};
    FILE *out = fopencookie(nullptr, "w", io);
    // If the stream cannot be created, stdout stays as it was. Buffering has to be set before
    // anything is written: by line for a terminal, in 64 KiB blocks otherwise.
    if (out != nullptr) {
        setvbuf(out, nullptr, isatty(1) ? _IOLBF : _IOFBF, 1 << 16);
        stdout = out;
    }
}

void reportWriteError(int error) {
    if (!gWriteErrorReported) {
        gWriteErrorReported = true;
        // The errno recorded at the failing write takes precedence over the caller's, which later
        // calls may have changed; EIO serves when neither is known.
        int reason = gStdoutError != 0 ? gStdoutError : error != 0 ? error : EIO;
        fprintf(stderr, "zyl: write error: %s\n", strerror(reason));
    }
}

bool writeErrorReported() {
    return gWriteErrorReported;
}

bool writeOut(const char *, const char *data, size_t length) {
    // Success means the stream accepted the bytes; buffered ones can still fail at a later flush.
    if (length != 0 && fwrite(data, 1, length, stdout) != length) {
        reportWriteError(errno);
        return false;
    }
    return true;
}

namespace {

// Calls fn(start, limit, c) for each sequence of text as the UTF-8 reader
// delimits it (c < 0: ill-formed) for as long as fn returns true.
template <typename Fn>
void forEachUTF8Sequence(const std::string &text, Fn fn) {
    const int32_t length = (int32_t)text.size();
    for (int32_t i = 0; i < length;) {
        int32_t start = i;
        UChar32 c;
        // U8_NEXT moves i past at least one byte even when the sequence is ill-formed, so the loop
        // always ends.
        U8_NEXT(text.data(), i, length, c);
        if (!fn(start, i, c)) {
            return;
        }
    }
}

}  // namespace

long findIllFormedUTF8(const std::string &text) {
    long bad = -1;
    forEachUTF8Sequence(text, [&](int32_t start, int32_t, UChar32 c) {
        if (c < 0) {
            bad = start;
        }
        // Returning false at the first ill-formed sequence ends the scan with its offset in bad.
        return c >= 0;
    });
    return bad;
}

std::string substituteIllFormedUTF8(const std::string &text) {
    std::string out;
    forEachUTF8Sequence(text, [&](int32_t start, int32_t limit, UChar32 c) {
        if (c < 0) {
            out += "\xEF\xBF\xBD";
        } else {
            // Well-formed sequences are copied byte for byte, so "a", the byte FF and "b" become
            // five bytes, with EF BF BD in the middle.
            out.append(text, start, limit - start);
        }
        return true;
    });
    return out;
}

std::string parseErrorPlace(const UParseError &parseError) {
    if (parseError.offset < 0) {
        return "";
    }
    UChar32 c = -1;
    // The failing code point is read from the start of postContext, joining a surrogate pair if
    // there is one. An empty postContext means the failure lies at the end of the text.
    const UChar *s = parseError.postContext;
    int32_t length = u_strlen(s), i = 0;
    if (length > 0) {
        U16_NEXT(s, i, length, c);
    }
    char place[64];
    if (c >= 0) {
        snprintf(place, sizeof(place), " at U+%04X (offset %d)", (unsigned)c,
                 (int)parseError.offset);
    } else {
        snprintf(place, sizeof(place), " at the end (offset %d)", (int)parseError.offset);
    }
    return place;
}

std::vector<UChar> toUTF16(const std::string &text, UErrorCode *status) {
    int32_t length = 0;
    // The measuring call is expected to end in a buffer overflow, so it gets a status of its own;
    // the caller's sees only the real conversion. The extra unit leaves room for the terminating
    // NUL, which resize then drops.
    UErrorCode ec = U_ZERO_ERROR;
    u_strFromUTF8(nullptr, 0, &length, text.data(), (int32_t)text.size(), &ec);
    std::vector<UChar> out((size_t)length + 1);
    u_strFromUTF8(out.data(), length + 1, &length, text.data(), (int32_t)text.size(), status);
    out.resize(U_SUCCESS(*status) ? (size_t)length : 0);
    return out;
}

std::string toUTF8(const UChar *s, int32_t length, UErrorCode *status) {
    int32_t length8 = 0;
    UErrorCode ec = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &length8, s, length, &ec);
    std::string out((size_t)length8 + 1, '\0');
    u_strToUTF8(&out[0], length8 + 1, &length8, s, length, status);
    // On failure the result is empty, never a partial conversion.
    out.resize(U_SUCCESS(*status) ? (size_t)length8 : 0);
    return out;
}

}  // namespace zyltool
