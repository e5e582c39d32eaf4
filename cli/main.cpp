#include <iostream>
#include <string_view>
#include <vector>

#include "command.h"
#include "terminal.h"

int main(int argc, char** argv) {
    cli::UseUserLocale();
    std::ios::sync_with_stdio(false);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return cli::Run(args, std::cin, std::cout, std::cerr);
}
