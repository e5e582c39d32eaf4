// The window tests' start-up: the application object first, as in the program, then the tests.
#include <gtest/gtest.h>

#include "driver.h"
#include "forms.h"

namespace driver {

namespace {
Driver* current = nullptr;
}

Driver& Get() {
    return *current;
}

}  // namespace driver

int main(int argc, char** argv) {
    platform::TApplication application(argc, argv);
    platform::Application->Initialize();
    testing::InitGoogleTest(&argc, argv);
    const auto made = driver::Make();
    driver::current = made.get();
    const int result = RUN_ALL_TESTS();
    driver::current = nullptr;
    return result;
}
