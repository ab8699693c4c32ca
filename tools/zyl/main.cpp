// zyl: the command line through which a user reaches the library.
//
//   zyl COMMAND [ARGS...]     run a subcommand
//   zyl help                  list the subcommands, a line each
//   zyl help COMMAND          one subcommand's help (also zyl COMMAND --help)
//   zyl --version             as zyl version
//   zyl help --man            the manual page zyl(1), which the build writes
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <exception>
#include <new>

#include "command.h"
#include "help.h"
#include "zyl/lifecycle.h"

using namespace zyltool;

namespace {

const Command *find(const char *name) {
    for (const Command &c : commands()) {
        if (strcmp(c.name, name) == 0) {
            return &c;
        }
    }
    return nullptr;
}

bool isHelpFlag(const char *arg) {
    return strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0;
}

// A standard descriptor the caller closed gets /dev/null opened the wrong
// way round on it, so that a file the command opens later cannot take its
// place (output meant for stdout would land in it) and writing to a closed
// stdout fails as it should (EBADF).
void keepStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            int opened = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
            if (opened >= 0 && opened != fd) {
                dup2(opened, fd);
                close(opened);
            }
        }
    }
}

// Output still buffered must reach its destination too: a full disk or a
// closed pipe is a failure, not a success, and so is an error on close.
int finishOutput(int rc) {
    errno = 0;
    bool failed = fflush(stdout) != 0 || ferror(stdout) != 0;
    int error = errno;
    if (fclose(stdout) != 0 && !failed) {
        failed = true;
        error = errno;
    }
    if (failed) {
        reportWriteError(error);
        return kFailed;
    }
    return writeErrorReported() ? kFailed : rc;
}

int runCommand(const Command &c, const Args &args) {
    // The tool's own containers may fail to grow; the library reports its
    // failures through status codes.
    try {
        return c.run(args);
    } catch (const std::bad_alloc &) {
        fprintf(stderr, "zyl: out of memory\n");
    } catch (const std::exception &e) {
        fprintf(stderr, "zyl: %s\n", e.what());
    }
    return kFailed;
}

int dispatch(int argc, char **argv) {
    if (argc < 2) {
        printOverview(stderr);
        return kUsage;
    }
    const char *name = argv[1];
    if (strcmp(name, "--version") == 0 && argc == 2) {
        name = "version";
    }
    if (strcmp(name, "help") == 0 || isHelpFlag(name)) {
        if (argc > 3) {
            fprintf(stderr, "usage: zyl help [COMMAND]\n");
            return kUsage;
        }
        if (argc == 3 && strcmp(argv[2], "--man") == 0) {
            printManPage(stdout);
            return kOk;
        }
        if (argc == 3) {
            const Command *c = find(argv[2]);
            if (c == nullptr) {
                fprintf(stderr, "zyl: unknown command '%s'\nsee 'zyl help'\n", argv[2]);
                return kUsage;
            }
            printCommandHelp(stdout, *c);
            return kOk;
        }
        printOverview(stdout);
        return kOk;
    }
    const Command *c = find(name);
    if (c == nullptr) {
        fprintf(stderr, "zyl: unknown command '%s'\n", name);
        printOverview(stderr);
        return kUsage;
    }
    if (argc == 3 && isHelpFlag(argv[2])) {
        printCommandHelp(stdout, *c);
        return kOk;
    }
    int rc = runCommand(*c, Args(argv + 2, argv + argc));
    u_cleanup();
    return rc;
}

}  // namespace

int main(int argc, char **argv) {
    keepStandardDescriptors();
    keepStdoutErrors();
    int rc;
    try {
        rc = dispatch(argc, argv);
    } catch (const std::bad_alloc &) {
        fprintf(stderr, "zyl: out of memory\n");
        rc = kFailed;
    }
    return finishOutput(rc);
}
