#include "net/kit/threads/ThreadedMode.h"

#include <atomic>

namespace Corvane {

namespace {
// Read by every lock operation: relaxed is enough, the switch is set before any kit
// thread or lock user exists.
std::atomic<bool> gThreaded{true};
}  // namespace

bool IsThreadedMode() { return gThreaded.load(std::memory_order_relaxed); }

void SetThreadedMode(bool threaded) { gThreaded.store(threaded, std::memory_order_relaxed); }

}  // namespace Corvane
