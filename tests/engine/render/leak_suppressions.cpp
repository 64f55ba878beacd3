// The render tests keep one GL window open for the whole program (see RenderFixture.h), so
// SDL's video state is never shut down and the leak checker counts SDL's own allocations
// for it at exit. They are SDL's, made once; our code's leaks are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2-2.0.so\n";
}
