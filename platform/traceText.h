// What text may reach the trace as it is: line breaks, other control bytes and terminal escapes
// from the wire are written as \xNN, so that they can neither start a forged trace line nor
// drive the terminal that shows the trace.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Whether text can be written to the trace unchanged (the common case, checked without copying).
bool traceSafe(std::string_view text);
// Appends text to out with every byte that is not trace-safe written as \xNN (two lower-case hex
// digits): the C0 control bytes but the tab, DEL, and the C1 controls (U+0080 to U+009F, whose
// UTF-8 form is 0xC2 followed by 0x80 to 0x9F; both bytes are escaped).
void appendTraceSafe(std::string& out, std::string_view text);

}  // namespace platform
