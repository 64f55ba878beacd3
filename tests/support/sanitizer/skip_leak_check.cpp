// Linked only into sanitizer builds of test programs that open a GL window: Mesa's software
// driver keeps allocations past exit and is unloaded before the leak check can name it, so
// these programs run without the leak check. Our own objects are still counted by the
// tests' live-object checks.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
