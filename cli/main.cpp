#include <iostream>
#include <string_view>
#include <vector>

#include "command.h"
#include "streams.h"
#include "terminal.h"

int main(int argc, char** argv) {
    cli::UseUserLocale();
    for (const int fd : {0, 1, 2}) {
        cli::UseBinaryMode(fd);
    }
    cli::FdInBuf inBuffer(0);
    cli::FdOutBuf outBuffer(1);
    cli::FdOutBuf errBuffer(2);
    std::istream in(&inBuffer);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const int status = cli::Run(args, in, out, err);
    err.flush();
    return status;
}
