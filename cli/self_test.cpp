// rc4 --self-test: the transform against test vectors, a line for each.
#include "command.h"

#include <ostream>
#include <sstream>

#include "hex.h"
#include "rc4.h"
#include "vectors.h"

namespace cli {

int SelfTest(std::string_view vectors, std::ostream& out) {
    int passed = 0;
    int failed = 0;
    std::ostringstream report;
    for (const TestVector& v : ParseVectors(vectors)) {
        const auto result = cipher::RC4Transform(v.Key, v.Input);
        const bool ok = result.OutputText.substr(v.Offset, v.Output.size()) == v.Output;
        (ok ? passed : failed) += 1;
        report << (ok ? "ok   " : "FAIL ") << "key " << ToHex(v.Key) << ", " << v.Input.size()
               << " bytes in, bytes " << v.Offset << ".." << v.Offset + v.Output.size() - 1
               << " compared\n";
    }
    report << passed << " passed, " << failed << " failed\n";
    out << report.str();
    return failed == 0 ? Done : SelfTestFailed;
}

}  // namespace cli
