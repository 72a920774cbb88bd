#pragma once
// Text from a file or the command line, made safe to show on a terminal.
#include <string>
#include <string_view>

namespace chart_to_png {

// `text` with its control characters written out, so that a file's bytes cannot clear the screen, move the
// cursor or retitle the window through a message: a tab as \t, a line end as \n or \r, another C0 or DEL byte
// as \x1b and the like, a C1 character (which some terminals obey as ESC [) as \u009b, and a byte that is not
// UTF-8 as \xff. Every other character, in any script, is kept.
std::string escaped(std::string_view text);

} // namespace chart_to_png
