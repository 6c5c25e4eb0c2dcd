/*
 * Gives calls on the default outbox an immediate failure and owns the slot that GetDOOutbox()
 * reads.
 */
#include "net/objects/DOOutbox.h"

#include "net/kit/calls/CallContext.h"
#include "net/kit/errors/ResultCodes.h"

namespace Corvane {

CallContext* LeastDOOutbox::StartCall(DOHandle, uint16_t, const Buffer&, DOHandle, const std::vector<void*>&) {
  ++dropped_;
  auto* call = new CallContext;
  call->Start();
  call->SetFailure(Result(kOutcomeErrorStationNotReached));
  return call;
}

zyn::ServiceSlot<DOOutbox>& DOOutboxSlot() {
  // Declared before the slot that refers to it, so it is destroyed after it.
  static LeastDOOutbox least;
  static zyn::ServiceSlot<DOOutbox> slot(least);
  return slot;
}

}  // namespace Corvane
