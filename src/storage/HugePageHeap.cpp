#include "storage/HugePageHeap.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace orlo {
namespace {
constexpr const char* Variable = "GLIBC_TUNABLES";
constexpr const char* HugePageHeap = "glibc.malloc.hugetlb=1";
} // namespace

void RestartWithHugePageHeap(char** argv)
{
    if (const char* value = std::getenv(Variable)) {
        // Read at start-up already: the setting has done its work for this process.
        if (std::strcmp(value, HugePageHeap) == 0)
            ::unsetenv(Variable);
        return;
    }
    if (argv == nullptr || argv[0] == nullptr || ::setenv(Variable, HugePageHeap, 1) != 0)
        return;
    ::execv("/proc/self/exe", argv);
    ::unsetenv(Variable); // not restarted: go on without it
}

} // namespace orlo
