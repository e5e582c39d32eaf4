/* The floor for a process's start-up: what the system's loader and C library cost alone. */
int main(void) {
    return 0;
}
