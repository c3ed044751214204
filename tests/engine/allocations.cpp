// The test program's operator new, which counts for AllocationCount and otherwise allocates as the
// library would. Kept apart from every caller, so that no compiler sees a new and a free together.
#include "allocations.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
thread_local int made = 0;

}  // namespace

AllocationCount::AllocationCount() {
  counting = true;
  made = 0;
}

AllocationCount::~AllocationCount() { counting = false; }

int AllocationCount::Made() const { return made; }

void* operator new(std::size_t size) {
  if (counting) ++made;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
