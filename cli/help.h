// What rc4 --help prints.
#pragma once

#include <string>

namespace cli {

// The usage, the options, the trace's columns and the exit codes, with the code page named.
std::string HelpPage();

}  // namespace cli
