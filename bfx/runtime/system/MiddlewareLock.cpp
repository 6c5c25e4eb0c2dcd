/*
 * Enters the current context's critical section for as long as a guard lives; the guard remembers
 * which section it entered, or null.
 */
#include "bfx/runtime/system/MiddlewareLock.h"

#include "bfx/runtime/system/SystemContext.h"
#include "platform/threads/CriticalSection.h"

namespace bfx {

MiddlewareLock::MiddlewareLock() : held_(g_system != nullptr ? g_system->lock : nullptr) {
  if (held_ != nullptr) held_->Enter();
}

MiddlewareLock::~MiddlewareLock() {
  if (held_ != nullptr) held_->Leave();
}

void PassThroughLock() { const MiddlewareLock lock; }

}  // namespace bfx
