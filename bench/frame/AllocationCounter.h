#pragma once
// Counts calls of the global operator new in the benchmark process, and on request keeps the
// call stacks of the allocations made while tracing is on, to find where a frame allocates.
#include <cstdint>

uint64_t allocationCount();

// Tracing keeps the stacks of up to a few dozen allocations (the rest are only counted) in
// fixed storage, so it allocates nothing itself.
void startAllocationTrace();
void stopAllocationTrace();
// Writes the kept stacks to standard error, one symbolised stack per allocation.
void printAllocationTrace();
