// The window tests' start-up: the application object first, as in the program, then the tests.
#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
    int result = 0;
    {
        platform::TApplication application(argc, argv);
        platform::Application->Initialize();
        testing::InitGoogleTest(&argc, argv);
        const auto made = driver::Make();
        driver::current = made.get();
        result = RUN_ALL_TESTS();
        driver::current = nullptr;
    }
#ifdef __EMSCRIPTEN__
    // main() has waited on the page's input and returns into the browser, not to a caller that
    // would end the program: end it here, with the result for the harness.
    emscripten_force_exit(result);
#endif
    return result;
}
