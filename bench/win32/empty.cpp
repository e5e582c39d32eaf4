// The yardstick for the command's start-up: a mingw program that does nothing.
int main() {
    return 0;
}
