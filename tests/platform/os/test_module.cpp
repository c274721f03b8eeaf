// Exports an unmangled C function with the fixed answer 42.
extern "C" int KelmoraTestAnswer() {
    return 42;
}
