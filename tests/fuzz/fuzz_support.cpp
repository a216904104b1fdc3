#include <cstdio>
#include <cstdlib>

#include "fuzz_target.h"

namespace nv::fuzz {

void Broken(const char* what) {
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::abort();
}

}  // namespace nv::fuzz
