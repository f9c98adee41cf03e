// The sound device tests start SDL, whose session bus library keeps one buffer for the life of
// the process; the leak check names it so that it does not hide leaks of our own.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
