// The JVM started in these tests keeps its own allocations until the process ends; they are
// the JVM's, not ours, so the sanitizer build's leak check leaves them out.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n";
}
