#pragma once
// Counts calls of the global operator new in the benchmark process.
#include <cstdint>

uint64_t allocationCount();
