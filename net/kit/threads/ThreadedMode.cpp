/*
 * Sets the process-wide flag that CriticalSection::Enter reads before it locks.
 */
#include "net/kit/threads/ThreadedMode.h"

namespace Corvane {

void SetThreadedMode(bool threaded) { threaded_mode::gThreaded.store(threaded, std::memory_order_relaxed); }

}  // namespace Corvane
