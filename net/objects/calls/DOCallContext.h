#pragma once
// A call context bound to duplicated objects: the call id its register gives it, the
// station it was made on, the station and object it is about, and an event set when it
// completes, so a thread other than the scheduler's can block on it.
//
//   Corvane::RMCContext call(station, false);           // a DOCallContext underneath
//   ...
//   if (call.Wait(1000)) ...                              // the event, or the scheduler driven
//
// A call still in progress when destroyed is cancelled, or waited for with NoCancel.

#include <cstdint>

#include "net/kit/calls/CallContext.h"
#include "net/kit/objects/DOHandle.h"
#include "net/objects/RefTemplate.h"
#include "platform/threads/Event.h"

namespace Corvane {

class ByteStream;

class DOCallContext : public CallContext {
 public:
  /// Kinds of duplicated-object calls.
  static constexpr uint32_t kKindRMC = 0;
  static constexpr uint32_t kKindFetch = 1;
  static constexpr uint32_t kKindMigration = 2;

  /// A non-empty station adds ToStation and becomes the target station.
  DOCallContext(DOHandle targetStation, bool synchronous);
  ~DOCallContext() override;

  uint16_t GetCallID() const { return callId_; }
  /// Set by the call register only.
  void SetCallID(uint16_t id) { callId_ = id; }
  DOHandle GetSource() const { return source_; }
  /// The same rule for ToStation as the constructor's.
  void SetTargetStation(DOHandle station);
  DOHandle GetTargetStation() const { return targetStation_.GetHandle(); }
  void SetTargetObject(DOHandle object) { targetObject_ = object; }
  DOHandle GetTargetObject() const { return targetObject_.GetHandle(); }

  /// Ends a call in progress with the state and outcome; false (0xE000000E) when it is
  /// not in progress. A NoCancel call is not cancelled: it is waited for, and false.
  bool Complete(State state, const Result& outcome);
  bool CompleteUnknown(State state);
  /// Reads an answer; a call sent again stays in progress.
  void ProcessResponse(ByteStream& stream);
  /// A CALL_OUTCOME: 0x00060001 succeeds with 0x00010001, anything else fails with it.
  void ProcessCallOutcome(DOHandle station, uint32_t outcome);
  /// Waits on the completion event where this thread may block, else drives the
  /// scheduler; a call that has already ended answers true.
  bool Wait(uint32_t timeoutMs);

  virtual uint32_t GetKind() const { return kKindRMC; }
  /// Every registered call hears the core's internal errors.
  virtual void OnCoreError(uint32_t /*code*/) {}
  /// The target station went away: the call fails with ErrorTargetStationDisconnect.
  virtual void OnTargetStationDisconnect();
  bool AreFlagsValid() const override;

 protected:
  /// Reads an answer into the state and outcome it leads to; by default Failed.
  virtual void ProcessResponse(ByteStream& stream, State& state, Result& outcome);
  virtual void OnCallOutcome(DOHandle /*station*/, uint32_t /*outcome*/) {}
  /// Leaves the register, drops the target station and sets the event.
  void OnCompletion() override;
  /// What destruction does to a call in progress: waits for a NoCancel call, else cancels
  /// it (which leaves the register).
  void EndInProgress();
  /// The station whose disconnection fails the call, leaving the target flags as they are.
  void BindTargetStation(DOHandle station) { targetStation_ = station; }
  void ResetCompletionEvent() { completed_.Reset(); }
  /// Whether the calling thread may block instead of driving the scheduler.
  static bool MayBlock();

 private:
  uint16_t callId_ = 0;
  DOHandle source_;
  RefTemplate<> targetStation_;
  RefTemplate<> targetObject_;
  platform::Event completed_{platform::EventReset::Auto};
};

}  // namespace Corvane
