// zyl convert: convert text between charsets, with iconv's command line as
// well as its own, and converter names from the alias table.
//
//   zyl convert -f UTF-8 -t ISO-8859-1 [--callback stop|skip|substitute|escape...] [FILE...]
//       converts the files (stdin when none) to stdout. With --callback stop
//       (the default is substitute) the first illegal or unconvertible input
//       ends the run: what was converted before it is written, then a message
//       with the byte offset of the input and the error name, exit 1.
//       The input streams through in blocks of 256 KB, whatever its size.
//       --fallback also writes the charset's fallbacks from Unicode (best
//       fit: U+00A2 as 81 91 in windows-932).
//   iconv's options: --from-code/--to-code (also --from-code=NAME), -c
//       (omit what cannot be converted or is malformed, exit 1 when anything
//       was), the target suffixes //IGNORE (as -c) and //TRANSLIT (the
//       charset's fallbacks, substitution for the rest), -o/--output FILE
//       (see FileOutput), -s/--silent, -l/--list.
//   zyl convert --resolve latin1    -> ISO-8859-1
//   zyl convert --list              -> every converter that opens, with its names by standard:
//       ISO-8859-1
//           ORV: orv-819* 819
//           IANA: ISO-8859-1* ISO_8859-1:1987 iso-ir-100 ...
//           all: ISO-8859-1 orv-819 819 ...
//   (a '*' marks the standard's preferred name)
//   zyl convert --can-encode [FILE|-]  -> the available converters that can
//       encode the UTF-8 input, most specific first (convert_can_encode.cpp)
#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "command.h"
#include "convert_can_encode.h"
#include "zyl/converter.h"
#include "zyl/converter_names.h"
#include "zyl/enumeration.h"
#include "zyl/status.h"
#include "zyl/utf16.h"

namespace {

// Text passes through UTF-16 on its way from one charset to another: convert() reads the whole
// input into memory, decodes it with one converter, then encodes the result with a second one and
// writes it to stdout. Beside the decoded units it keeps a table of the input bytes they came
// from, so that a failure in the second step can still be reported as a position in the input.
// resolve() and list() only query the alias table and open no converter. run() picks one of the
// three from the arguments.
const char kName[] = "convert";

// Returns kFailed so that a caller can report and leave in one statement.
int failWith(const std::string &what, UErrorCode status) {
    zyltool::error(kName, what + ": " + u_errorName(status));
    return zyltool::kFailed;
}

int resolve(const std::string &name) {
    UErrorCode status = U_ZERO_ERROR;
    UBool containsOption = false;
    const char *canonical = ucnv_io_findCanonicalName(name.c_str(), &containsOption, &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) {
        return failWith("cannot read the converter alias table", status);
    }
    if (canonical == nullptr) {
        zyltool::error(kName, "unknown converter name '" + name + "'");
        return zyltool::kFailed;
    }
    printf("%s\n", canonical);
    if (status == U_AMBIGUOUS_ALIAS_WARNING) {
        zyltool::error(kName,
                       "note: '" + name + "' names different converters under different standards");
    }
    return zyltool::kOk;
}

int list() {
    UErrorCode status = U_ZERO_ERROR;
    std::vector<std::string> standards;
    for (uint16_t i = 0, n = ucnv_countStandards(); i < n; ++i) {
        const char *s = ucnv_getStandard(i, &status);
        if (s != nullptr) {
            standards.push_back(s);
        }
    }
    // The available list holds the converters of the alias table that open,
    // so a name without its table or its converter type is not offered.
    uenum_close(ucnv_openAllNames(&status));
    if (U_FAILURE(status)) {
        return failWith("cannot read the converter alias table", status);
    }
    int32_t count = ucnv_countAvailable();
    for (int32_t n = 0; n < count; ++n) {
        const char *converter = ucnv_getAvailableName(n);
        printf("%s\n", converter);
        for (const std::string &standard : standards) {
            UErrorCode nameStatus = U_ZERO_ERROR;
            UEnumeration *names = ucnv_openStandardNames(converter, standard.c_str(), &nameStatus);
            if (names == nullptr || uenum_count(names, &nameStatus) <= 0) {
                uenum_close(names);
                continue;
            }
            const char *preferred = ucnv_getStandardName(converter, standard.c_str(), &nameStatus);
            std::string line = "    " + standard + ":";
            const char *alias;
            while ((alias = uenum_next(names, nullptr, &nameStatus)) != nullptr) {
                line += " ";
                line += alias;
                if (preferred != nullptr && strcmp(alias, preferred) == 0) {
                    line += "*";
                    preferred = nullptr;
                }
            }
            uenum_close(names);
            printf("%s\n", line.c_str());
        }
        UErrorCode aliasStatus = U_ZERO_ERROR;
        uint16_t count = ucnv_countAliases(converter, &aliasStatus);
        std::string line = "    all:";
        for (uint16_t i = 0; i < count; ++i) {
            const char *alias = ucnv_getAlias(converter, i, &aliasStatus);
            if (alias != nullptr) {
                line += " ";
                line += alias;
            }
        }
        printf("%s\n", line.c_str());
    }
    return zyltool::kOk;
}

// One choice for --callback. It needs a pair of functions because bad bytes are met while decoding
// and unmappable characters while encoding. The context is handed to both, and for the escape
// functions it selects the notation.
struct Callback {
    const char *name;
    UConverterToUCallback toU;
    UConverterFromUCallback fromU;
    const char *context;
};

const Callback kCallbacks[] = {
    {"stop", UCNV_TO_U_CALLBACK_STOP, UCNV_FROM_U_CALLBACK_STOP, nullptr},
    {"skip", UCNV_TO_U_CALLBACK_SKIP, UCNV_FROM_U_CALLBACK_SKIP, nullptr},
    {"substitute", UCNV_TO_U_CALLBACK_SUBSTITUTE, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr},
    {"escape", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, nullptr},
    {"escape-java", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_JAVA},
    {"escape-c", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_C},
    {"escape-xml-dec", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_DEC},
    {"escape-xml-hex", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_HEX},
    {"escape-unicode", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_UNICODE},
    {"escape-css2", UCNV_TO_U_CALLBACK_ESCAPE, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_CSS2},
};

// Prints the message itself, so on null a caller only has to clean up and leave. Otherwise the
// caller owns the converter and must close it.
UConverter *openOrComplain(const std::string &name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open(name.c_str(), &status);
    if (U_FAILURE(status)) {
        zyltool::error(kName, "unknown converter '" + name + "': " + u_errorName(status));
        return nullptr;
    }
    return cnv;
}

// The input, the files one after another (stdin when there are none), read
// a block at a time. Every file is opened before the first is read, so that
// a missing one stops the command before it writes anything.
class BlockInput {
public:
    static constexpr size_t kBlockSize = 256 * 1024;

    BlockInput() = default;
    BlockInput(const BlockInput &) = delete;
    BlockInput &operator=(const BlockInput &) = delete;
    ~BlockInput() {
        for (FILE *f : files_) {
            if (f != stdin) {
                fclose(f);
            }
        }
    }

    bool open(const std::vector<std::string> &files) {
        if (files.empty()) {
            files_.push_back(stdin);
            names_.push_back("-");
            return true;
        }
        for (const std::string &file : files) {
            FILE *f = fopen(file.c_str(), "rb");
            if (f == nullptr) {
                zyltool::error(kName, "cannot read '" + file + "'");
                return false;
            }
            files_.push_back(f);
            names_.push_back(file);
        }
        return true;
    }

    // The bytes of all input, or -1 when one of them is not a regular file.
    long long size() const {
        long long total = 0;
        for (FILE *f : files_) {
            long long size = zyltool::Progress::remainingSize(f);
            if (size < 0) {
                return -1;
            }
            total += size;
        }
        return total;
    }

    void setProgress(zyltool::Progress *progress) { progress_ = progress; }

    // The next block into buffer (kBlockSize bytes): its length, 0 at the end
    // of all input or on a read error (then failed() is true).
    size_t next(char *buffer) {
        while (current_ < files_.size()) {
            size_t n = fread(buffer, 1, kBlockSize, files_[current_]);
            if (n > 0) {
                if (progress_ != nullptr) {
                    progress_->add((long long)n);
                }
                return n;
            }
            if (ferror(files_[current_])) {
                zyltool::error(kName, "cannot read '" + names_[current_] + "'");
                failed_ = true;
                return 0;
            }
            ++current_;
        }
        return 0;
    }
    bool failed() const { return failed_; }

private:
    std::vector<FILE *> files_;
    std::vector<std::string> names_;
    size_t current_ = 0;
    bool failed_ = false;
    zyltool::Progress *progress_ = nullptr;
};

// The output of -o FILE. FILE appears only complete: the text goes to a
// temporary file in FILE's folder (put on stdout's descriptor, so that the
// converting loops write as they always do), which is renamed over FILE when
// the conversion succeeded and removed otherwise. So a failure never leaves
// FILE half-written or truncated, and FILE may be one of the inputs (they
// are open before it is replaced).
class FileOutput {
public:
    FileOutput() = default;
    FileOutput(const FileOutput &) = delete;
    FileOutput &operator=(const FileOutput &) = delete;
    ~FileOutput() { abandon(); }

    bool begin(const std::string &path) {
        path_ = path;
        struct stat st = {};
        bool exists = stat(path.c_str(), &st) == 0;
        int fd;
        if (exists && !S_ISREG(st.st_mode)) {
            // A device or a pipe (/dev/null, a FIFO) is written as it is:
            // replacing it would put a file in its place.
            fd = open(path.c_str(), O_WRONLY);
        } else {
            // Through a link to the file it names, which is replaced in its
            // own folder; the link stays.
            char *real = exists ? realpath(path.c_str(), nullptr) : nullptr;
            if (real != nullptr) {
                path_ = real;
                free(real);
            }
            temp_ = path_ + ".zyl-XXXXXX";
            fd = mkstemp(&temp_[0]);
        }
        if (fd < 0) {
            zyltool::error(kName, "cannot write '" + path + "': " + strerror(errno));
            temp_.clear();
            return false;
        }
        if (!temp_.empty()) {
            // The permissions of the file it replaces, or those of a new one.
            mode_t mask = umask(0);
            umask(mask);
            fchmod(fd, exists ? st.st_mode & 07777 : 0666 & ~mask);
        }
        fflush(stdout);
        saved_ = dup(1);
        if (saved_ < 0 || dup2(fd, 1) < 0) {
            zyltool::error(kName, "cannot write '" + path + "': " + strerror(errno));
            close(fd);
            abandon();
            return false;
        }
        close(fd);
        return true;
    }

    // Puts the complete file in place; false after a message.
    bool commit() {
        // (fsync fails with EINVAL on a device or a pipe, which need none.)
        bool written = fflush(stdout) == 0 && ferror(stdout) == 0 &&
                       (fsync(1) == 0 || (temp_.empty() && errno == EINVAL));
        if (!written) {
            zyltool::reportWriteError(errno);
        }
        restoreStdout();
        if (!written) {
            abandon();
            return false;
        }
        if (temp_.empty()) {
            return true;  // written in place
        }
        if (rename(temp_.c_str(), path_.c_str()) != 0) {
            zyltool::error(kName, "cannot write '" + path_ + "': " + strerror(errno));
            abandon();
            return false;
        }
        temp_.clear();
        return true;
    }

    // Removes the temporary file; FILE stays as it was.
    void abandon() {
        restoreStdout();
        if (!temp_.empty()) {
            unlink(temp_.c_str());
            temp_.clear();
        }
    }

private:
    void restoreStdout() {
        if (saved_ >= 0) {
            fflush(stdout);
            clearerr(stdout);
            dup2(saved_, 1);
            close(saved_);
            saved_ = -1;
        }
    }

    std::string path_, temp_;
    int saved_ = -1;
};

// The skip callbacks of -c and //IGNORE, which also note that something was
// omitted (iconv's exit status 1 then).
bool gOmitted = false;

void U_EXPORT2 skipNotingToU(const void *, UConverterToUnicodeArgs *args, const char *codeUnits,
                             int32_t length, UConverterCallbackReason reason, UErrorCode *status) {
    if (reason <= UCNV_IRREGULAR) {
        gOmitted = true;
    }
    UCNV_TO_U_CALLBACK_SKIP(nullptr, args, codeUnits, length, reason, status);
}

void U_EXPORT2 skipNotingFromU(const void *, UConverterFromUnicodeArgs *args,
                               const UChar *codeUnits, int32_t length, UChar32 codePoint,
                               UConverterCallbackReason reason, UErrorCode *status) {
    if (reason <= UCNV_IRREGULAR) {
        gOmitted = true;
    }
    UCNV_FROM_U_CALLBACK_SKIP(nullptr, args, codeUnits, length, codePoint, reason, status);
}

const size_t kOutputBlockSize = 256 * 1024;

std::string codePointName(const UChar *units, int8_t length) {
    UChar32 c = length == 2 ? U16_GET_SUPPLEMENTARY(units[0], units[1]) : units[0];
    char text[16];
    snprintf(text, sizeof(text), "U+%04X", (unsigned)c);
    return text;
}

// With a callback that resolves every error (skip, substitute, escape): the
// blocks go through ucnv_convertEx, which converts between a table and UTF-8
// directly. Output that does not fit a block stays in the converters.
int convertStreaming(UConverter *source, UConverter *target, BlockInput &input) {
    std::vector<char> in(BlockInput::kBlockSize), out(kOutputBlockSize);
    // (A direct path between a table and UTF-8 uses 32 UChars of it.)
    std::vector<UChar> pivotBuffer(16 * 1024);
    UChar *pivot = pivotBuffer.data();
    UChar *pivotSource = pivot, *pivotTarget = pivot;
    bool first = true;
    for (;;) {
        size_t n = input.next(in.data());
        if (input.failed()) {
            return zyltool::kFailed;
        }
        bool last = n == 0;  // the end of all input: flush
        const char *s = in.data();
        UErrorCode status = U_ZERO_ERROR;
        do {
            char *t = out.data();
            status = U_ZERO_ERROR;
            ucnv_convertEx(target, source, &t, out.data() + out.size(), &s, in.data() + n, pivot,
                           &pivotSource, &pivotTarget, pivot + pivotBuffer.size(), first, last,
                           &status);
            first = false;
            if (!zyltool::writeOut(kName, out.data(), t - out.data())) {
                return zyltool::kFailed;
            }
        } while (status == U_BUFFER_OVERFLOW_ERROR);
        if (U_FAILURE(status)) {
            fflush(stdout);
            return failWith("conversion failed", status);
        }
        if (last) {
            return zyltool::kOk;
        }
    }
}

// With the stop callback: to UTF-16 and on in pieces, with the offsets of
// each piece's units, so that an error names the byte offset of the input it
// stopped at; the offsets are counted on from piece to piece. What was
// converted before the error is written, with the shifts that end the text.
int convertStopping(UConverter *source, UConverter *target, const std::string &from,
                    const std::string &to, BlockInput &input) {
    // A byte makes at most 19 UChars (the longest mapping) and nothing
    // waits in the converter between pieces, so the text of a piece fits.
    const size_t kPiece = 1024;
    const size_t kTextCapacity = kPiece * 19 + 64;
    std::vector<char> in(BlockInput::kBlockSize), out(kOutputBlockSize);
    std::vector<UChar> text(kTextCapacity);
    std::vector<int32_t> offsets(kTextCapacity);
    int64_t consumed = 0;     // input bytes before the piece
    int64_t lastOffset = -1;  // that of the last unit of the pieces before
    for (;;) {
        size_t n = input.next(in.data());
        if (input.failed()) {
            return zyltool::kFailed;
        }
        bool last = n == 0;
        const char *s = in.data();
        const char *end = in.data() + n;
        for (bool more = true; more;) {
            const char *pieceStart = s;
            const char *pieceEnd = end - s > (ptrdiff_t)kPiece ? s + kPiece : end;
            UErrorCode countStatus = U_ZERO_ERROR;
            int64_t pending = ucnv_toUCountPending(source, &countStatus);
            UChar *u = text.data();
            UErrorCode toStatus = U_ZERO_ERROR;
            ucnv_toUnicode(source, &u, text.data() + kTextCapacity, &s, pieceEnd, offsets.data(),
                           last, &toStatus);
            // The input offset of a unit of the piece; a character that began
            // in an earlier piece began where the bytes held for it did.
            auto offsetOf = [&](ptrdiff_t index) -> int64_t {
                if (index < 0) {
                    return lastOffset;
                }
                int32_t o = offsets[index];
                return o >= 0 ? consumed + o : consumed - pending;
            };
            // Cannot happen (see kTextCapacity), but then the rest waits in
            // the converter for the next round.
            bool overflowed = toStatus == U_BUFFER_OVERFLOW_ERROR;
            if (overflowed) {
                toStatus = U_ZERO_ERROR;
            }
            // With flush at the end of all input, and before an error is
            // reported (as the whole text up to it would be).
            UBool flush = (last && !overflowed) || U_FAILURE(toStatus);
            const UChar *up = text.data();
            UErrorCode fromStatus = U_ZERO_ERROR;
            do {
                char *t = out.data();
                fromStatus = U_ZERO_ERROR;
                ucnv_fromUnicode(target, &t, out.data() + out.size(), &up, u, nullptr, flush,
                                 &fromStatus);
                if (!zyltool::writeOut(kName, out.data(), t - out.data())) {
                    return zyltool::kFailed;
                }
            } while (fromStatus == U_BUFFER_OVERFLOW_ERROR);
            if (U_FAILURE(fromStatus) || U_FAILURE(toStatus)) {
                fflush(stdout);  // the output before the message
            }
            if (U_FAILURE(fromStatus)) {
                UChar invalid[2];
                int8_t length = 2;
                UErrorCode st = U_ZERO_ERROR;
                ucnv_getInvalidUChars(target, invalid, &length, &st);
                zyltool::error(kName, "cannot convert " + codePointName(invalid, length) +
                                          " at byte offset " +
                                          std::to_string(offsetOf((up - text.data()) - length)) +
                                          " to " + to + ": " + u_errorName(fromStatus));
                return zyltool::kFailed;
            }
            if (U_FAILURE(toStatus)) {
                char invalid[8];
                int8_t length = 8;
                UErrorCode st = U_ZERO_ERROR;
                ucnv_getInvalidChars(source, invalid, &length, &st);
                zyltool::error(kName, "bad " + from + " input at byte offset " +
                                          std::to_string(consumed + (s - pieceStart) - length) +
                                          ": " + u_errorName(toStatus));
                return zyltool::kFailed;
            }
            if (u > text.data()) {
                lastOffset = offsetOf(u - text.data() - 1);
            }
            consumed += s - pieceStart;
            more = overflowed || s < end;
        }
        if (last) {
            return zyltool::kOk;
        }
    }
}

// -c and //IGNORE: skipping, with exit status 1 when anything was skipped.
const Callback kOmitCallback = {"omit", skipNotingToU, skipNotingFromU, nullptr};

// What a conversion run was asked for.
struct Settings {
    std::string from, to;
    const Callback *callback = &kCallbacks[2];  // substitute
    bool fallback = false;
    std::string output;  // -o FILE; stdout when empty
    bool progress = false;
    std::vector<std::string> files;
};

int convert(const Settings &settings) {
    BlockInput input;
    if (!input.open(settings.files)) {
        return zyltool::kFailed;
    }
    UConverter *source = openOrComplain(settings.from);
    if (source == nullptr) {
        return zyltool::kFailed;
    }
    UConverter *target = openOrComplain(settings.to);
    if (target == nullptr) {
        ucnv_close(source);
        return zyltool::kFailed;
    }
    const Callback &callback = *settings.callback;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(source, callback.toU, callback.context, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(target, callback.fromU, callback.context, nullptr, nullptr, &status);
    ucnv_setFallback(target, settings.fallback);
    FileOutput file;
    int result = zyltool::kOk;
    if (!settings.output.empty() && !file.begin(settings.output)) {
        result = zyltool::kFailed;
    }
    if (result == zyltool::kOk) {
        zyltool::Progress progress(kName, input.size(), settings.progress);
        input.setProgress(&progress);
        result = callback.toU == UCNV_TO_U_CALLBACK_STOP
                     ? convertStopping(source, target, settings.from, settings.to, input)
                     : convertStreaming(source, target, input);
        progress.finish();
    }
    if (!settings.output.empty() && result == zyltool::kOk && !file.commit()) {
        result = zyltool::kFailed;
    }
    ucnv_close(source);
    ucnv_close(target);
    if (result == zyltool::kOk && gOmitted) {
        result = zyltool::kFailed;  // as iconv -c: the output is complete, but not all of it
    }
    return result;
}

// Whether args[i] is the option `shortName` or `longName` with a value
// (-o FILE, -oFILE, --output FILE, --output=FILE); the value goes
// to *value and i past it. A missing value sets *missing.
bool optionWithValue(const zyltool::Args &args, size_t &i, const char *shortName,
                     const char *longName, std::string *value, bool *missing) {
    const std::string &a = args[i];
    const std::string withEquals = std::string(longName) + "=";
    if (a == shortName || a == longName) {
        if (i + 1 == args.size()) {
            *missing = true;
            return true;
        }
        *value = args[++i];
        return true;
    }
    if (a.compare(0, withEquals.size(), withEquals) == 0) {
        *value = a.substr(withEquals.size());
        return true;
    }
    if (a.size() > 2 && a.compare(0, 2, shortName) == 0) {
        *value = a.substr(2);
        return true;
    }
    return false;
}

// Takes the iconv suffixes off a charset name ("ASCII//TRANSLIT//IGNORE",
// also "ASCII//TRANSLIT,IGNORE", in any letter case); false for a suffix
// that is neither.
bool takeSuffixes(std::string *name, bool *ignore, bool *translit) {
    size_t at = name->find("//");
    if (at == std::string::npos) {
        return true;
    }
    std::string suffixes = name->substr(at + 2);
    name->resize(at);
    for (char &c : suffixes) {
        c = c == ',' ? '/' : (char)toupper((unsigned char)c);
    }
    size_t start = 0;
    while (start <= suffixes.size()) {
        size_t end = suffixes.find('/', start);
        if (end == std::string::npos) {
            end = suffixes.size();
        }
        std::string suffix = suffixes.substr(start, end - start);
        if (suffix == "IGNORE") {
            *ignore = true;
        } else if (suffix == "TRANSLIT") {
            *translit = true;
        } else if (!suffix.empty()) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

int run(const zyltool::Args &args) {
    if (!args.empty() && args[0] == "--can-encode") {
        return zyltool::convertCanEncode(kName, zyltool::Args(args.begin() + 1, args.end()));
    }
    if (args.size() == 2 && args[0] == "--resolve") {
        return resolve(args[1]);
    }
    if (args.size() == 1 && (args[0] == "--list" || args[0] == "-l")) {
        return list();
    }
    Settings settings;
    bool omit = false, haveCallback = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        std::string value;
        bool missing = false;
        if (optionWithValue(args, i, "-f", "--from-code", &value, &missing)) {
            settings.from = value;
        } else if (optionWithValue(args, i, "-t", "--to-code", &value, &missing)) {
            settings.to = value;
        } else if (optionWithValue(args, i, "-o", "--output", &value, &missing)) {
            settings.output = value;
        } else if (a == "--callback" && i + 1 < args.size()) {
            const std::string &name = args[++i];
            settings.callback = nullptr;
            for (const Callback &c : kCallbacks) {
                if (name == c.name) {
                    settings.callback = &c;
                }
            }
            if (settings.callback == nullptr) {
                return zyltool::usage(kName);
            }
            haveCallback = true;
        } else if (a == "-c") {
            omit = true;
        } else if (a == "-s" || a == "--silent") {
            // zyl prints no warnings, only errors: nothing to silence.
        } else if (a == "--fallback") {
            settings.fallback = true;
        } else if (a == "--progress") {
            settings.progress = true;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return zyltool::usage(kName);
        } else {
            settings.files.push_back(a == "-" ? "/dev/stdin" : a);
        }
        if (missing) {
            return zyltool::usage(kName);
        }
    }
    bool ignore = false, translit = false, sourceIgnore = false, sourceTranslit = false;
    if (!takeSuffixes(&settings.to, &ignore, &translit) ||
        !takeSuffixes(&settings.from, &sourceIgnore, &sourceTranslit)) {
        return zyltool::usage(kName);
    }
    if (settings.from.empty() || settings.to.empty() || (haveCallback && (omit || ignore))) {
        return zyltool::usage(kName);
    }
    if (omit || ignore) {
        settings.callback = &kOmitCallback;
    }
    settings.fallback = settings.fallback || translit;
    return convert(settings);
}

const zyltool::Registration reg(
    {kName,
     "-f FROM -t TO[//IGNORE|//TRANSLIT] [-c] [-o FILE] [-s] [--callback CALLBACK] [--fallback] "
     "[--progress] [FILE...]\n-l|--list\n--resolve NAME\n--can-encode [FILE|-]",
     "convert text between charsets (stdin to stdout); resolve or list converter names",
     run,
     "Converts the files one after another (stdin when there are none, or for -) from the "
     "charset FROM to the charset TO, streaming in blocks of 256 KB whatever the input's size. "
     "Unconvertible characters and malformed input are substituted unless -c, //IGNORE or "
     "--callback say otherwise; with --callback stop the first of them ends the run after the "
     "text before it, with its byte offset and the error name, exit 1.\n\nThe options of iconv "
     "work as there: -c and the suffix //IGNORE omit what cannot be converted and make the exit "
     "status 1 when anything was omitted; //TRANSLIT uses the charset's fallbacks (best fit) and "
     "substitutes the rest. With -o the output appears only when the conversion succeeded: it is "
     "written to a temporary file in the same folder and renamed into place, so a failure leaves "
     "an existing FILE as it was (FILE may be one of the inputs).\n\nOn input larger than 64 MB "
     "a progress line (bytes done, rate, time left) is shown when stderr is a terminal.",
     {{"-f, --from-code NAME", "the input's charset (any alias: latin1, cp1252, Shift_JIS)"},
      {"-t, --to-code NAME", "the output's charset, with an optional //IGNORE or //TRANSLIT"},
      {"-c", "omit what cannot be converted or is malformed (exit status 1 then)"},
      {"-o, --output FILE", "write to FILE, replaced only when the conversion succeeds"},
      {"-s, --silent", "accepted as iconv's (zyl prints only errors, no warnings)"},
      {"--callback CALLBACK", "stop, skip, substitute (default), escape[-java|-c|-xml-dec|-xml-hex|"
                              "-unicode|-css2]"},
      {"--fallback", "also use the charset's fallback mappings from Unicode (best fit)"},
      {"--progress", "show progress on stderr even when it is not a terminal"},
      {"-l, --list", "every converter that opens, with its names by standard"},
      {"--resolve NAME", "the converter that an alias names"},
      {"--can-encode", "the converters that can encode the UTF-8 input, most specific first"}},
     {{"zyl convert -f UTF-8 -t ISO-8859-1 -o out.txt in.txt", "in.txt in Latin-1, as out.txt"},
      {"zyl convert -c -f UTF-8 -t ASCII in.txt", "the ASCII of in.txt, exit status 1 if there "
                                                  "was more"},
      {"zyl convert --resolve latin1", "ISO-8859-1"}}});

}  // namespace
