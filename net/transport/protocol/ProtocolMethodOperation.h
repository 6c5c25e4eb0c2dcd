#pragma once
// What a protocol message job hands to the broker with each message: the record of one
// method call in progress, which can ask to be run again after a delay.
//
//   operation->PrepareForUse();                 // the broker, before every use
//   ... operation->RequestRerun(100);           // the method is not done yet
//   if (operation->WantsRerun()) job->Delay(operation->GetRerunDelay());

#include <cstdint>

#include "net/kit/errors/Result.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/memory/RefCountedObject.h"

namespace Corvane {

class Buffer;
class EndPoint;

class ProtocolMethodOperation : public RefCountedObject {
 public:
  /// Raises the use count, clears the completion flag and sets the result to success.
  void PrepareForUse() {
    ++useCount_;
    completed_ = false;
    result_ = Result(kOutcomeSuccess);
    rerunDelayMs_ = kNoRerun;
  }
  /// Asks to be processed again after the delay.
  void RequestRerun(uint32_t delayMs) { rerunDelayMs_ = delayMs; }
  bool WantsRerun() const { return rerunDelayMs_ != kNoRerun; }
  uint32_t GetRerunDelay() const { return rerunDelayMs_; }
  void SetCompleted(const Result& result) {
    completed_ = true;
    result_ = result;
  }
  bool IsCompleted() const { return completed_; }
  const Result& GetResult() const { return result_; }
  uint32_t GetUseCount() const { return useCount_; }

 private:
  static constexpr uint32_t kNoRerun = 0xFFFFFFFFu;

  uint32_t useCount_ = 0;
  bool completed_ = false;
  Result result_{kOutcomeSuccess};
  uint32_t rerunDelayMs_ = kNoRerun;
};

/// The protocol request broker as the message jobs see it (the session layer's broker
/// implements it).
class ProtocolMessageProcessor {
 public:
  virtual ~ProtocolMessageProcessor() = default;
  /// Processes one message that arrived on the end point with the operation.
  virtual void ProcessMessage(Buffer& message, EndPoint& endPoint, ProtocolMethodOperation& operation) = 0;
};

}  // namespace Corvane
