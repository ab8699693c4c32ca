// zyl: the command line through which a user reaches the library.
//
//   zyl COMMAND [ARGS...]     run a subcommand
//   zyl help                  list the subcommands, a line each
//   zyl help COMMAND          one subcommand's arguments (also zyl COMMAND --help)
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "command.h"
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

// The commands by name, one line each: name and summary.
void printHelp(FILE *out) {
    fprintf(out, "usage: zyl COMMAND [ARGS...]\n"
                 "       zyl help COMMAND     (or zyl COMMAND --help): the command's arguments\n"
                 "\ncommands:\n");
    std::vector<Command> sorted = commands();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command &a, const Command &b) { return strcmp(a.name, b.name) < 0; });
    int width = 0;
    for (const Command &c : sorted) {
        width = std::max(width, (int)strlen(c.name));
    }
    for (const Command &c : sorted) {
        fprintf(out, "  %-*s  %s\n", width, c.name, c.summary);
    }
}

// One command's arguments and summary, on stdout: what --help asks for.
int printCommandHelp(const Command &c) {
    printf("usage: zyl %s %s\n  %s\n", c.name, c.synopsis, c.summary);
    return kOk;
}

bool isHelpFlag(const char *arg) {
    return strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        printHelp(stderr);
        return kUsage;
    }
    const char *name = argv[1];
    if (strcmp(name, "help") == 0 || isHelpFlag(name)) {
        if (argc > 2) {
            const Command *c = find(argv[2]);
            if (c == nullptr) {
                fprintf(stderr, "zyl: unknown command '%s'\n", argv[2]);
                return kUsage;
            }
            return printCommandHelp(*c);
        }
        printHelp(stdout);
        return kOk;
    }
    const Command *c = find(name);
    if (c == nullptr) {
        fprintf(stderr, "zyl: unknown command '%s'\n", name);
        printHelp(stderr);
        return kUsage;
    }
    if (argc == 3 && isHelpFlag(argv[2])) {
        return printCommandHelp(*c);
    }
    Args args(argv + 2, argv + argc);
    int rc = c->run(args);
    u_cleanup();
    // Output still buffered must reach its destination too: a full disk or a
    // closed pipe is a failure, not a success.
    if (fflush(stdout) != 0 || ferror(stdout)) {
        if (rc == kOk) {
            fprintf(stderr, "zyl %s: write error on standard output\n", name);
            rc = kFailed;
        }
    }
    return rc;
}
