// zyl convert --can-encode: which of the available converters can encode a
// text.
#ifndef ZYL_TOOL_CONVERT_CAN_ENCODE_H
#define ZYL_TOOL_CONVERT_CAN_ENCODE_H

#include "command.h"

namespace zyltool {

// "zyl convert --can-encode [FILE|-]": args are the arguments after
// --can-encode. Prints the available converters that can encode the UTF-8
// input (a file, or stdin), one per line, most specific first: by the size
// of the repertoire they can encode, ties by name.
int convertCanEncode(const char *command, const Args &args);

}  // namespace zyltool

#endif
