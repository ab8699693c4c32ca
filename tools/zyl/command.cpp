// The subcommand registry of the zyl tool.
#include "command.h"

#include <stdio.h>
#include <string.h>

namespace zyltool {

namespace {
std::vector<Command> &registry() {
    static std::vector<Command> all;
    return all;
}
}  // namespace

Registration::Registration(const Command &command) { registry().push_back(command); }

const std::vector<Command> &commands() { return registry(); }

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

}  // namespace zyltool
