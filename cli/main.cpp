#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include "codepage.h"
#endif

#include "command.h"
#include "streams.h"
#include "terminal.h"

namespace {

int RunCommand(const std::vector<std::string_view>& args) {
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
    const int status =
        cli::Run(args, in, out, err, {.In = cli::IsTerminal(0), .Out = cli::IsTerminal(1)});
    err.flush();
    return status;
}

}  // namespace

#ifdef _WIN32
// The ANSI arguments have been through a best-fit conversion already: the C runtime's wide ones
// (-municode) have not, and take no SHELL32 to split.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> utf8;
    for (int k = 1; k < argc; ++k) {
        std::u32string points;
        for (const wchar_t* p = argv[k]; *p != 0; ++p) {
            char32_t c = *p;
            const bool high = c >= 0xD800 && c <= 0xDBFF;
            if (high && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
                ++p;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                c = 0xFFFD;  // half a pair is no character
            }
            points.push_back(c);
        }
        utf8.push_back(codepage::EncodeUtf8(points));
    }
    return RunCommand(std::vector<std::string_view>(utf8.begin(), utf8.end()));
}
#else
int main(int argc, char** argv) {
    return RunCommand(std::vector<std::string_view>(argv + 1, argv + argc));
}
#endif
