#pragma once
// Mesa's software rasteriser (llvmpipe) draws a frame's tiles on threads of its own, named
// "llvmpipe-0", "llvmpipe-1", ..., one per CPU the process may run on, and the frame is done
// only when the last of them is. Woken together at the end of a frame, two of them are often
// put on the same core while another core sits idle, and they stay stacked for the whole
// frame: that frame takes up to twice as long. On a process confined to a set of cores (a
// pinned run), each rasteriser thread is given a core of its own.
#include <vector>

namespace vx {

// The core for each rasteriser thread, in the order of threadNumbers (the N of each
// "llvmpipe-N"), or empty to leave them where the kernel puts them: when the process may use
// every online CPU (the others' work would leave a thread pinned to a busy core with no way
// out), or when the threads are not one per allowed core (a count the user chose).
std::vector<int> rasteriserCores(const std::vector<int>& threadNumbers, const std::vector<int>& allowedCores,
                                 int onlineCores);

// Pins this process's rasteriser threads as rasteriserCores() says; nothing without them.
void spreadRasteriserThreads();

}  // namespace vx
