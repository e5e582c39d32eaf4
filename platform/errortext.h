#pragma once

#include <string>

namespace platform {

// How an error's message is shown to the user: a full stop is appended when the last character
// comes after the full stop in character order, so "… Bereichsprüfung" ends in one, while a
// message that already ends in punctuation such as "." or "!" is left as it is.
std::string ShownMessage(std::string message);

}  // namespace platform
