// How the command shows text to a terminal: the characters it would act on, the arguments quoted
// in messages, and messages in the terminal's encoding.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// Characters a terminal acts on rather than shows: C0 and C1 controls, DEL, the line and
// paragraph separators, and every format character (the bidi marks, embeddings, overrides and
// isolates among them).
bool TerminalActive(char32_t c);

// How a terminal-active character is shown instead: \u{202E}.
std::string Escaped(char32_t c);

// An argument as it may appear inside a one-line message: in quotes, with every terminal-active
// character as \u{...} and every byte that is no character of the terminal's encoding as \x...
std::string Quoted(std::string_view text);

// A message written in UTF-8, in the terminal's encoding; what it cannot show becomes "?".
std::string ForTerminal(std::string_view message);

}  // namespace cli
