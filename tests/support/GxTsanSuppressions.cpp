// OpenAL Soft is not built for ThreadSanitizer: it hands data between its own threads (the mixer, its
// event thread) through atomics the sanitizer cannot see, so the copies it makes through intercepted
// functions look like races. What it copies is its own business; our side of every hand-over is
// instrumented as usual.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libopenal.so.1\n";
}
