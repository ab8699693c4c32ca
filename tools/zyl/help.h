// The zyl tool's help, printed from the commands' registrations: the list of
// commands, one command's full help, the usage lines, and the manual page.
#ifndef ZYL_TOOL_HELP_H
#define ZYL_TOOL_HELP_H

#include <stdio.h>

#include "command.h"

namespace zyltool {

// "usage: zyl NAME FORM" for each form of the synopsis.
void printUsage(FILE *out, const Command &command);

// The commands by name with their summaries, and how to get more.
void printOverview(FILE *out);

// A command's usage, description, options (one line each) and examples.
void printCommandHelp(FILE *out, const Command &command);

// The manual page zyl(1) in roff (man macros): every command, as its help.
void printManPage(FILE *out);

}  // namespace zyltool

#endif
