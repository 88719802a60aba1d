#include "platform/memory.h"

#include <cstdlib>  // says whether the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void RuntimeReleaseFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}
