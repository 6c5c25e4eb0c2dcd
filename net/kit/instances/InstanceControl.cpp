#include "net/kit/instances/InstanceControl.h"

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/instances/PseudoGlobalVariable.h"
#include "net/kit/threads/CriticalSection.h"

namespace Corvane {

namespace {

constexpr uint32_t kInstanceLockLevel = 2;
constexpr uint32_t kRootContext = 0;
// The root context is the only one this program makes.
constexpr uint32_t kContextCount = 1;

struct InstanceContext {
  InstanceControl* slots[InstanceControl::kSlotCount] = {};
  bool initialised = true;
};

InstanceContext& RootContext() {
  static InstanceContext context;
  return context;
}

CriticalSection& InstanceLockOnFirstUse() {
  static CriticalSection lock(kInstanceLockLevel);
  return lock;
}

// The context of an index, signalling why there is none.
InstanceContext* FindContext(uint32_t contextIndex, uint32_t slot) {
  if (contextIndex >= kContextCount || slot >= InstanceControl::kSlotCount) {
    SignalErrorCode(kErrorIndexOutOfBound);
    return nullptr;
  }
  InstanceContext& context = RootContext();
  if (!context.initialised) {
    SignalErrorCode(kErrorObjectNotInitialized);
    return nullptr;
  }
  return &context;
}

}  // namespace

InstanceControl::InstanceControl(uint32_t slot, uint32_t contextIndex) {
  ScopedCS hold(InstanceLockOnFirstUse());
  InstanceContext* context = FindContext(contextIndex, slot);
  if (context == nullptr) return;
  if (context->slots[slot] != nullptr) {
    SignalErrorCode(kErrorMultipleInstances);
    return;
  }
  context->slots[slot] = this;
  contextIndex_ = contextIndex;
  slot_ = slot;
  registered_ = true;
}

InstanceControl::~InstanceControl() {
  if (!registered_) return;
  ScopedCS hold(InstanceLockOnFirstUse());
  RootContext().slots[slot_] = nullptr;
}

InstanceControl* InstanceControl::GetInstance(uint32_t slot, uint32_t contextIndex) {
  ScopedCS hold(InstanceLockOnFirstUse());
  InstanceContext* context = FindContext(contextIndex, slot);
  return context != nullptr ? context->slots[slot] : nullptr;
}

void InstanceControl::SetObject(void* object) {
  ScopedCS hold(InstanceLockOnFirstUse());
  object_ = object;
}

PseudoSingleton::PseudoSingleton(uint32_t slot) : InstanceControl(slot, GetCurrentKitInstance()) {}

CriticalSection& GetInstanceLock() { return InstanceLockOnFirstUse(); }

}  // namespace Corvane
