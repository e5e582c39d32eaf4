#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

#include "codepage.h"
#endif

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
#ifdef _WIN32
    // The ANSI argv has been through a best-fit conversion already: read the wide one.
    (void)argc;
    (void)argv;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    for (int k = 1; k < count; ++k) {
        std::u32string points;
        for (const wchar_t* p = wide[k]; *p != 0; ++p) {
            char32_t c = *p;
            if (IS_HIGH_SURROGATE(p[0]) && IS_LOW_SURROGATE(p[1])) {
                c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
                ++p;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                c = 0xFFFD;  // half a pair is no character
            }
            points.push_back(c);
        }
        utf8.push_back(codepage::EncodeUtf8(points));
    }
    LocalFree(wide);
    const std::vector<std::string_view> args(utf8.begin(), utf8.end());
#else
    const std::vector<std::string_view> args(argv + 1, argv + argc);
#endif
    const int status = cli::Run(args, in, out, err, cli::IsTerminal(0));
    err.flush();
    return status;
}
