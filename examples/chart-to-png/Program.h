#pragma once
// The whole program behind main(): what it writes to standard error and the status it ends with.
#include <ostream>
#include <string>
#include <vector>

namespace chart_to_png {

// The arguments after the program's name. 0 when the picture is written; otherwise 1 or 2 (a wrong
// command line), with the reason on `err` and no picture.
int run(const std::vector<std::string>& args, std::ostream& err);

} // namespace chart_to_png
