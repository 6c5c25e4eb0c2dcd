/*
 * Holds the linked thread variables in one doubly linked list, so that a single call can reach
 * them all. Constructors append through Add and destructors unlink through Remove, while
 * ReleaseCurrentThread and ClearAllVariables walk the list. Both walks take the registry lock
 * first and each variable's own lock inside it. The list lives in a static holder, and
 * gRegistryAlive tells whether it may be used.
 */
#include "net/kit/threads/ThreadVariable.h"

#include "platform/threads/Thread.h"

namespace Corvane {

namespace {

struct Registry {
  ThreadVariableRoot* first = nullptr;
  ThreadVariableRoot* last = nullptr;
  uint32_t count = 0;
  CriticalSection lock{0};
};

// Cleared as teardown begins, so variables destroyed later neither join nor notify.
bool gRegistryAlive = false;

// Made on first use; at process exit it drops every value and lets go of its variables.
struct RegistryHolder {
  Registry registry;
  RegistryHolder() { gRegistryAlive = true; }
  ~RegistryHolder() {
    // Must come before the flag is cleared, because ClearAllVariables returns at once when the
    // registry is not alive.
    ThreadVariableRegistry::ClearAllVariables();
    gRegistryAlive = false;
    for (ThreadVariableRoot* variable = registry.first; variable != nullptr;) {
      // Read before Remove, which nulls the variable's links.
      ThreadVariableRoot* next = variable->GetNext();
      ThreadVariableRegistry::Remove(variable);
      variable = next;
    }
  }
};

Registry& GetRegistry() {
  static RegistryHolder holder;
  return holder.registry;
}

}  // namespace

uint32_t GetCurrentThreadID() { return platform::GetCurrentThreadId(); }

ThreadVariableRoot::ThreadVariableRoot() { ThreadVariableRegistry::Add(this); }

ThreadVariableRoot::~ThreadVariableRoot() {
  // After teardown the holder has already unlinked this variable, and the list must not be
  // touched.
  if (!ThreadVariableRegistry::IsAlive()) return;
  Registry& registry = GetRegistry();
  ScopedCS hold(registry.lock);
  ThreadVariableRegistry::Remove(this);
}

void ThreadVariableRegistry::Add(ThreadVariableRoot* variable) {
  // Comes before the flag test because building the holder is what sets gRegistryAlive; the other
  // way round, the first variable would be turned away.
  Registry& registry = GetRegistry();
  if (!gRegistryAlive || variable->linked_) return;
  ScopedCS hold(registry.lock);
  variable->previous_ = registry.last;
  variable->next_ = nullptr;
  if (registry.last != nullptr) registry.last->next_ = variable; else registry.first = variable;
  registry.last = variable;
  variable->linked_ = true;
  ++registry.count;
}

// Takes no lock itself: the variable's destructor holds it around the call. The test is on linked_
// and not on gRegistryAlive, which lets the holder unlink variables after clearing that flag.
void ThreadVariableRegistry::Remove(ThreadVariableRoot* variable) {
  if (!variable->linked_) return;
  Registry& registry = GetRegistry();
  if (variable->previous_ != nullptr) variable->previous_->next_ = variable->next_; else registry.first = variable->next_;
  if (variable->next_ != nullptr) variable->next_->previous_ = variable->previous_; else registry.last = variable->previous_;
  variable->next_ = variable->previous_ = nullptr;
  variable->linked_ = false;
  --registry.count;
}

void ThreadVariableRegistry::ClearAllVariables() {
  if (!gRegistryAlive) return;
  Registry& registry = GetRegistry();
  ScopedCS hold(registry.lock);
  for (ThreadVariableRoot* variable = registry.first; variable != nullptr; variable = variable->next_) variable->Clear();
}

void ThreadVariableRegistry::ReleaseCurrentThread() {
  if (!gRegistryAlive) return;
  Registry& registry = GetRegistry();
  ScopedCS hold(registry.lock);
  for (ThreadVariableRoot* variable = registry.first; variable != nullptr; variable = variable->next_) {
    variable->DropCurrentThread();
  }
}

uint32_t ThreadVariableRegistry::GetCount() { return GetRegistry().count; }

bool ThreadVariableRegistry::IsAlive() {
  // Builds the registry if needed, so a first call answers true.
  GetRegistry();
  return gRegistryAlive;
}

}  // namespace Corvane
