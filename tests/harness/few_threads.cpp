// Preloaded into a process, leaves room for only REENTRUST_TEST_THREADS_LEFT more threads: every later pthread_create
// fails with EAGAIN, as it does where a cgroup or a limit has no room for another.
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

long Allowed() {
  const char* value = std::getenv("REENTRUST_TEST_THREADS_LEFT");
  return value ? std::strtol(value, nullptr, 10) : LONG_MAX;
}

std::atomic<long> left = Allowed();

}  // namespace

extern "C" __attribute__((visibility("default"))) int pthread_create(pthread_t* thread,
                                                                     const pthread_attr_t* attributes,
                                                                     void* (*start)(void*), void* argument) {
  static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  if (left.fetch_sub(1) <= 0) return EAGAIN;
  return real(thread, attributes, start, argument);
}
