#pragma once
// The context of a call of a protocol method: the places its return values go, and a flag
// and a result the caller reads when the call fails.
//
//   bool ok = true;
//   Corvane::Result why;
//   Corvane::ProtocolCallContext call;
//   call.SetFailureFlag(&ok);
//   call.SetFailureResult(&why);        // both written once when the call fails

#include <vector>

#include "net/kit/calls/CallContext.h"

namespace Corvane {

class ProtocolCallContext : public CallContext {
 public:
  ProtocolCallContext() = default;
  /// A call in progress is cancelled.
  ~ProtocolCallContext() override;

  void AddReturnSlot(void* slot) { slots_.push_back(slot); }
  size_t GetReturnSlotCount() const { return slots_.size(); }
  void* GetReturnSlot(size_t index) const { return index < slots_.size() ? slots_[index] : nullptr; }
  void SetFailureFlag(bool* flag) { failureFlag_ = flag; }
  void SetFailureResult(Result* result) { failureResult_ = result; }

 protected:
  /// Idle forgets the slots; a failure with its outcome clears the flag and copies the
  /// outcome, then forgets both places.
  void OnStateChange(State state, const Result& outcome, bool storeOutcome) override;

 private:
  std::vector<void*> slots_;
  bool* failureFlag_ = nullptr;
  Result* failureResult_ = nullptr;
};

}  // namespace Corvane
