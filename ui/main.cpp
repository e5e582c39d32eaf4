#include "RC4_Code.h"
#include "forms.h"

int main(int argc, char** argv) {
    platform::TApplication application(argc, argv);
    platform::Application->Initialize();
    TRC4* RC4 = nullptr;
    platform::Application->CreateForm(RC4);
    return platform::Application->Run();
}
