// Options of the sanitizer run built into the test program, since the run's command line sets
// only its own few.
//
// AddressSanitizer records the stack of every allocation by following frame pointers, which
// ends at the first frame of a library built without them: a leak inside fontconfig would show
// no frame but the library's, and the leak suppressions could only forgive the whole library.
// Full stacks (unwound from the debug information, deep enough for fontconfig's nested
// configuration files) let tests/lsan.supp name the one start-up allocation it forgives, so a
// font set or pattern our own code forgets to destroy is still reported.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIV_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KIV_ADDRESS_SANITIZER 1
#endif

#if defined(KIV_ADDRESS_SANITIZER)
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0:malloc_context_size=64";
}
#endif
