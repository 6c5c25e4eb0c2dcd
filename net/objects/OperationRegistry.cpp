/*
 * Keeps callbacks sorted by priority and a stack of running operations, and calls a band of
 * callbacks on either side of an execution. An operation is on the stack before its first callback
 * runs and leaves after its last, so callbacks on both sides can find it there. Callbacks and
 * operations are held by plain pointer and must outlive their stay in the lists.
 */
#include "net/objects/OperationRegistry.h"

#include <algorithm>

#include "net/kit/core/MainLockHold.h"

namespace Corvane {

namespace {
OperationRegistry* gRegistry = nullptr;
constexpr int kLowest = -1024;
constexpr int kHighest = 1024;
}  // namespace

// Registries nest: the newest is in force and its destructor restores the one before, so they have
// to end in reverse order of creation.
OperationRegistry::OperationRegistry() : previous_(gRegistry) { gRegistry = this; }

OperationRegistry::~OperationRegistry() { gRegistry = previous_; }

OperationRegistry* OperationRegistry::GetInstance() { return gRegistry; }

void OperationRegistry::RegisterOperationCallback(OperationCallback* callback) {
  MainLockHold hold;
  // upper_bound places a newcomer behind its equals: among priorities 1, 5, 5, 9 a new 5 goes
  // right before the 9.
  auto at = std::upper_bound(callbacks_.begin(), callbacks_.end(), callback->GetPriority(),
                             [](int priority, const OperationCallback* c) { return priority < c->GetPriority(); });
  callbacks_.insert(at, callback);
}

bool OperationRegistry::UnregisterOperationCallback(OperationCallback* callback) {
  MainLockHold hold;
  auto at = std::find(callbacks_.begin(), callbacks_.end(), callback);
  if (at == callbacks_.end()) return false;
  callbacks_.erase(at);
  return true;
}

void OperationRegistry::CallBand(int low, int high, Operation& operation) {
  // By index: a callback may register or unregister others while it runs.
  for (size_t i = 0; i < callbacks_.size(); ++i) {
    int priority = callbacks_[i]->GetPriority();
    // The list is sorted, so the first priority above the band ends the walk.
    if (priority > high) break;
    if (priority >= low) callbacks_[i]->OnOperation(operation);
  }
}

void OperationRegistry::PushCurrentOperation(Operation& operation) {
  EnterInProgress(operation);
  CallCallbacks(kLowest, -1, operation);
}

void OperationRegistry::PopCurrentOperation(Operation& operation) {
  CallCallbacks(1, kHighest, operation);
  LeaveInProgress(operation);
}

void OperationRegistry::LeaveOutOfTurn(Operation& operation) {
  auto at = std::find(current_.rbegin(), current_.rend(), &operation);
  // base() of a reverse iterator points one past its element, so stepping on once first gives the
  // forward iterator of the element itself.
  if (at != current_.rend()) current_.erase(std::next(at).base());
}

}  // namespace Corvane
