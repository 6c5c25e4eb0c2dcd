#pragma once
// The operation that stands on the operation stack while a protocol request runs: how
// often it was attempted, whether its method postponed it and for how long, and the
// request's outcome.
//
//   operation.StartAttempt();              // count + 1, not postponed, outcome Success
//   ... operation.Postpone(100);            // the method cannot run yet

#include <cstdint>

#include "net/kit/errors/ResultCodes.h"
#include "net/objects/DOOperations.h"

namespace Corvane {

class CallProtocolMethodOperation final : public Operation {
 public:
  static constexpr uint16_t kId = 17;

  CallProtocolMethodOperation() : Operation(kId) {}
  const char* GetName() const override { return "CallProtocolMethod"; }

  void StartAttempt() {
    ++attempts_;
    postponed_ = false;
    outcome_ = kOutcomeSuccess;
  }
  void Postpone(uint32_t delayMs) {
    postponed_ = true;
    delayMs_ = delayMs;
    outcome_ = kOutcomeCallPostponed;
  }
  void SetOutcome(uint32_t outcome) { outcome_ = outcome; }
  uint32_t GetOutcome() const { return outcome_; }
  bool IsPostponed() const { return postponed_; }
  uint32_t GetDelay() const { return delayMs_; }
  uint32_t GetAttempts() const { return attempts_; }

 private:
  uint32_t attempts_ = 0;
  bool postponed_ = false;
  uint32_t delayMs_ = 0;
  uint32_t outcome_ = kOutcomeSuccess;
};

}  // namespace Corvane
