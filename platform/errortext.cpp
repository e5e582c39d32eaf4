#include "errortext.h"

namespace platform {

std::string ShownMessage(std::string message) {
    // In UTF-8 every byte of a non-ASCII character is above '.', and so is the character itself.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}

}  // namespace platform
