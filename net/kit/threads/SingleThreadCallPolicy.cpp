/*
 * Keeps a nesting depth and the id of the thread that made the outermost Enter. Each Enter needs
 * its own Leave on that same thread, since the depth is loaded and stored in separate steps.
 */
#include "net/kit/threads/SingleThreadCallPolicy.h"

#include "net/kit/threads/ThreadVariable.h"

namespace Corvane {

void SingleThreadCallPolicy::Enter() {
  const uint32_t depth = depth_.load(std::memory_order_relaxed);
  if (depth == 0) owner_.store(GetCurrentThreadID(), std::memory_order_relaxed);
  depth_.store(depth + 1, std::memory_order_relaxed);
}

void SingleThreadCallPolicy::Leave() {
  const uint32_t depth = depth_.load(std::memory_order_relaxed);
  // An unmatched Leave is ignored; the unsigned depth would otherwise wrap.
  if (depth == 0) return;
  if (depth == 1) owner_.store(kNoOwner, std::memory_order_relaxed);
  depth_.store(depth - 1, std::memory_order_relaxed);
}

bool SingleThreadCallPolicy::IsOwner() const {
  const uint32_t owner = owner_.load(std::memory_order_relaxed);
  return owner != kNoOwner && owner == GetCurrentThreadID();
}

}  // namespace Corvane
