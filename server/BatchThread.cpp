#include "server/BatchThread.h"

#include <sched.h>

namespace vx::server {

void markAsBatchThread() {
#if defined(SCHED_BATCH)
    // Priority 0 in SCHED_BATCH needs no privilege; on failure the thread keeps its class.
    const sched_param param{};
    sched_setscheduler(0, SCHED_BATCH, &param);
#endif
}

}  // namespace vx::server
