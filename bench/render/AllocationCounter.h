#pragma once
// Counts heap allocations made through operator new in this program (the replacement lives
// in AllocationCounter.cpp), so a benchmark can report allocations per frame.
namespace vx::bench {

long allocationCount();

}  // namespace vx::bench
