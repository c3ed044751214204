// Counts the allocations made through operator new by the calling thread while one of these lives:
// the engine promises that its work allocates nothing.
#pragma once

class AllocationCount {
 public:
  AllocationCount();
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  int Made() const;
};
