// The subcommand registry of the zyl tool and the helpers its subcommands share.
#include "command.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "zyl/string_functions.h"
#include "zyl/utf16.h"
#include "zyl/utf8.h"

namespace zyltool {

namespace {
std::vector<Command> &registry() {
    static std::vector<Command> all;
    return all;
}
}  // namespace

Registration::Registration(const Command &command) {
    registry().push_back(command);
}

const std::vector<Command> &commands() {
    return registry();
}

int usage(const char *name) {
    for (const Command &c : registry()) {
        if (strcmp(c.name, name) == 0) {
            fprintf(stderr, "usage: zyl %s %s\n  %s\n", c.name, c.synopsis, c.summary);
            return kUsage;
        }
    }
    fprintf(stderr, "usage: zyl COMMAND [ARGS...]\n");
    return kUsage;
}

void error(const char *name, const std::string &message) {
    fprintf(stderr, "zyl %s: %s\n", name, message.c_str());
}

std::string textOrStdin(bool haveText, const std::string &text) {
    if (haveText && text != "-") {
        return text;
    }
    std::string in;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), stdin)) > 0) {
        in.append(buffer, n);
    }
    return in;
}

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
    do {
        size_t newline = chunk.find('\n', pos);
        size_t end = newline == std::string::npos ? chunk.size() : newline;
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
        if (newline != std::string::npos || (eof_ && start_ < buffer_.size())) {
            size_t end = newline != std::string::npos ? newline + 1 : buffer_.size();
            line.assign(buffer_, start_, end - start_);
            start_ = end;
            ++lineNumber_;
            offset_ = nextOffset_;
            nextOffset_ += (long long)line.size();
            return true;
        }
        if (eof_ || error_ != nullptr) {
            return false;
        }
        if (buffer_.size() - start_ > kMaxLine) {
            message_ = "line " + std::to_string(lineNumber_ + 1) + " is longer than " +
                       std::to_string(kMaxLine >> 20) + " MiB";
            error_ = message_.c_str();
            return false;
        }
        // Keep only the unfinished line, then read the next block after it.
        buffer_.erase(0, start_);
        start_ = 0;
        char block[65536];
        size_t n = fread(block, 1, sizeof(block), stdin);
        buffer_.append(block, n);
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
    error(name, "invalid UTF-8 at byte offset " + std::to_string(input.offset() + bad));
    return true;
}

bool writeOut(const char *name, const char *data, size_t length) {
    if (length != 0 && fwrite(data, 1, length, stdout) != length) {
        error(name, std::string("write error: ") + strerror(errno));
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
    out.resize(U_SUCCESS(*status) ? (size_t)length8 : 0);
    return out;
}

}  // namespace zyltool
