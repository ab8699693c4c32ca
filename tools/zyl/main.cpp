// zyl: the command line through which a user reaches the library.
//
//   zyl COMMAND [ARGS...]     run a subcommand
//   zyl help                  list the subcommands
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "command.h"
#include "zyl/lifecycle.h"

using namespace zyltool;

namespace {

void printHelp(FILE *out) {
    fprintf(out, "usage: zyl COMMAND [ARGS...]\n\ncommands:\n");
    std::vector<Command> sorted = commands();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command &a, const Command &b) { return strcmp(a.name, b.name) < 0; });
    for (const Command &c : sorted) {
        std::string head = std::string(c.name) + " " + c.synopsis;
        fprintf(out, "  %-34s %s\n", head.c_str(), c.summary);
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        printHelp(stderr);
        return kUsage;
    }
    const char *name = argv[1];
    if (strcmp(name, "help") == 0 || strcmp(name, "--help") == 0 || strcmp(name, "-h") == 0) {
        printHelp(stdout);
        return kOk;
    }
    for (const Command &c : commands()) {
        if (strcmp(c.name, name) == 0) {
            Args args(argv + 2, argv + argc);
            int rc = c.run(args);
            u_cleanup();
            // Output still buffered must reach its destination too: a full
            // disk or a closed pipe is a failure, not a success.
            if (fflush(stdout) != 0 || ferror(stdout)) {
                if (rc == kOk) {
                    fprintf(stderr, "zyl %s: write error on standard output\n", name);
                    rc = kFailed;
                }
            }
            return rc;
        }
    }
    fprintf(stderr, "zyl: unknown command '%s'\n", name);
    printHelp(stderr);
    return kUsage;
}
