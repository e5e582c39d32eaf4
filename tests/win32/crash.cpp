// Dies of an access violation, so that a test can show a crash under Wine failing at once.
#include <cstdint>

int main(int argc, char**) {
    // An address the compiler cannot prove null: a real page fault, not a trap it inserted.
    volatile int* address = reinterpret_cast<int*>(static_cast<std::uintptr_t>(argc - 1));
    return *address;
}
