// A gauge library without GetKeyName: what the module's binding meets in a wrong or damaged
// moxen. Built for the tests only.

#include <cstdint>

#if defined(_WIN32)
#define FIXTURE_EXPORT __declspec(dllexport)
#else
#define FIXTURE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
FIXTURE_EXPORT uint32_t Linkage[8] = {};
}
