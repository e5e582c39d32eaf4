// Start-up under Wine (or Windows), as a ratio of two programs timed in alternating runs: for a
// window, from CreateProcess until its first visible top-level window is painted and idle; for a
// console program, until it has ended. The median of the runs' ratios is reported with the
// middle half, since a busy machine moves single runs a lot.
//   start_bench ROUNDS window|console PROGRAM-A PROGRAM-B [ARGUMENTS for both...]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../quantile.h"

namespace {

struct Found {
    DWORD process;
    HWND window;
};

HWND VisibleWindowOf(DWORD process) {
    Found found{process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* f = reinterpret_cast<Found*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            RECT r{};
            GetWindowRect(window, &r);
            if (owner == f->process && IsWindowVisible(window) && r.right > r.left) {
                f->window = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.window;
}

double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / frequency;
}

// Milliseconds from start to shown (or ended), or a negative number on failure.
double Time(const std::wstring& command, bool window) {
    // What the program writes goes nowhere.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE nowhere = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, 0, &inherit, OPEN_EXISTING,
                                 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nowhere;
    PROCESS_INFORMATION process{};
    std::wstring line = command;
    const double start = Now();
    const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    const DWORD error = started ? 0 : GetLastError();
    CloseHandle(nowhere);
    if (!started) {
        std::fprintf(stderr, "start_bench: %ls did not start (error %lu)\n", command.c_str(),
                     error);
        return -1;
    }
    double took = -1;
    if (window) {
        const double until = start + 20;
        HWND shown = nullptr;
        while (Now() < until && (shown = VisibleWindowOf(process.dwProcessId)) == nullptr) {
            WaitForInputIdle(process.hProcess, 5);
        }
        if (shown == nullptr) {
            DWORD code = STILL_ACTIVE;
            GetExitCodeProcess(process.hProcess, &code);
            std::fprintf(stderr, "start_bench: %ls showed no window in 20 s (%s)\n",
                         command.c_str(), code == STILL_ACTIVE ? "still running" : "it ended");
        }
        if (shown != nullptr) {
            // Painted: a message that the window's thread answers only after its pending work.
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(shown, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &ignored);
            took = (Now() - start) * 1000;
            PostMessageW(shown, WM_CLOSE, 0, 0);
        }
        if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 1);
        }
    } else {
        WaitForSingleObject(process.hProcess, 20000);
        took = (Now() - start) * 1000;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return took;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: start_bench ROUNDS window|console A B [ARGUMENTS...]\n");
        return 2;
    }
    const int rounds = _wtoi(argv[1]);
    const bool window = std::wstring(argv[2]) == L"window";
    std::wstring arguments;
    for (int k = 5; k < argc; ++k) {
        arguments += L" \"" + std::wstring(argv[k]) + L"\"";
    }
    const std::wstring a = L"\"" + std::wstring(argv[3]) + L"\"" + arguments;
    const std::wstring b = L"\"" + std::wstring(argv[4]) + L"\"" + arguments;
    Time(a, window);  // warm up both
    Time(b, window);
    std::vector<double> timesA, timesB, ratios;
    for (int round = 0; round < rounds; ++round) {
        const bool aFirst = round % 2 == 0;
        const double first = Time(aFirst ? a : b, window);
        const double second = Time(aFirst ? b : a, window);
        const double ta = aFirst ? first : second;
        const double tb = aFirst ? second : first;
        if (ta <= 0 || tb <= 0) {
            std::fprintf(stderr, "start_bench: a run failed\n");
            return 1;
        }
        timesA.push_back(ta);
        timesB.push_back(tb);
        ratios.push_back(ta / tb);
    }
    std::printf("%.1f ms / %.1f ms: %.2f (middle half %.2f-%.2f, %d alternating runs each)\n",
                Quantile(timesA, 0.5), Quantile(timesB, 0.5), Quantile(ratios, 0.5),
                Quantile(ratios, 0.25), Quantile(ratios, 0.75), rounds);
    return 0;
}
