#include "net/objects/protocol/ProtocolCallContext.h"

namespace Corvane {

ProtocolCallContext::~ProtocolCallContext() {
  // Here and not in the base: the change must still reach this class's hook.
  if (GetState() == kCallInProgress) Cancel(kCancelled);
}

void ProtocolCallContext::OnStateChange(State state, const Result& outcome, bool storeOutcome) {
  if (state == kIdle) slots_.clear();
  if (state != kFailed || !storeOutcome) return;
  if (failureFlag_ != nullptr) *failureFlag_ = false;
  if (failureResult_ != nullptr) *failureResult_ = outcome;
  failureFlag_ = nullptr;
  failureResult_ = nullptr;
}

}  // namespace Corvane
