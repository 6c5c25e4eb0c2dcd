#pragma once
// The session's shared time. The session master's clock starts at 0 when it creates the
// session; every other station holds a duplica that pulses the master ("SyncRequest")
// and corrects a smoothed offset from the answers ("SyncResponse"): the first answer sets
// the offset exactly, every later one moves it by one tenth of its difference.
//
//   Corvane::Time now = Corvane::SessionClock::GetTime();   // 0 while no clock exists
//
// Time fields change under the store lock, on the dispatching thread.

#include <cstdint>

#include "net/kit/instances/PseudoGlobalVariable.h"
#include "net/kit/jobs/Job.h"
#include "net/kit/time/Time.h"
#include "net/objects/builtin/RootDOClass.h"

namespace Corvane {

class CallMethodOperation;
class WellKnownDOHandle;

class SessionClock : public RootDO {
 public:
  static constexpr uint32_t kClassId = 12;
  static constexpr uint32_t StaticClassId() { return kClassId; }
  /// Responses before the clock counts as synchronised.
  static constexpr uint32_t kSynchronisationThreshold = 10;
  /// Responses during which pulses go fast; also N of the smoothing weight 1/N.
  static constexpr uint32_t kFastPulseCount = 10;
  static constexpr uint32_t kFastPulsePeriodMs = 20;
  static constexpr uint32_t kPulsePeriodMs = 2000;
  static constexpr const char16_t* kAdjustTimeName = u"AdjustTime";
  static constexpr const char16_t* kSyncRequestName = u"SyncRequest";
  static constexpr const char16_t* kSyncResponseName = u"SyncResponse";

  /// Sends a pulse on the current clock, then waits 20 ms while it is still young, else
  /// 2000 ms; never completes by itself.
  class JobSendPulse final : public Job {
   public:
    JobSendPulse() : Job(u"SessionClock::JobSendPulse") {}
    const char16_t* GetName() const override { return u"SessionClock::JobSendPulse"; }
    void Execute() override;
  };

  /// Becomes the instance's current clock.
  SessionClock();
  /// Stops pulsing and clears the current clock when it is this one.
  ~SessionClock() override;
  bool BelongsToSessionSpace() override { return true; }
  bool SurvivesMasterFault() override { return true; }
  bool IsDuplicatedToJoiningStations() override { return true; }
  /// Arrival starts the pulses of a duplica, removal stops them, a change of master
  /// stops or starts them.
  void OperationEnd(DOOperation& operation) override;

  /// The instance's clock (null when it has none).
  static SessionClock* GetCurrent();
  /// The current clock's time, or 0 without a clock.
  static Time GetTime();
  /// Makes the well-known clock through its class, starts it at 0 and publishes it (the
  /// session was created here); 0xE0030007 when the class is not registered.
  static bool CreateForNewSession(WellKnownDOHandle& entry);

  /// Session time by this clock: 1 before any offset, and never 0.
  Time GetClockTime() const;
  /// The exact setting: the offset makes the clock read `time` now.
  void SetTime(Time time);
  /// One smoothed sample of the master's time now (the first one is exact).
  void ApplySample(Time estimate);
  void StartAtZero();
  void AdjustTime(int64_t delta);
  /// One "SyncRequest" to the master; false while one is being sent, or when it could not go.
  bool SendPulse();
  void StartPulse();
  void StopPulse();

  /// The master's side: answers the requester with its time and how long the request
  /// waited here. Ignored where this station does not hold the master.
  void ProcessSyncRequest(Time requestTime, Time received, DOHandle requester);
  /// The duplica's side: one sample from the round trip less both delays.
  void ProcessSyncResponse(Time requestTime, Time masterTime, int32_t masterDelay, Time received);

  float GetSmoothedOffset() const { return smoothedOffset_; }
  float GetSampleWeight() const { return sampleWeight_; }
  int32_t GetOffset() const { return offset_; }
  bool HasOffset() const { return hasOffset_; }
  uint32_t GetResponses() const { return responses_; }
  bool IsSynchronised() const { return synchronised_; }
  Time GetLastPulseTime() const { return lastPulseTime_; }
  bool IsPulsing() const { return pulseJob_ != nullptr; }
  /// The clock's rate against kit time; 1 in this system.
  float GetSpeed() const { return speed_; }

 private:
  float smoothedOffset_ = 0;
  float weight_ = 0;
  float sampleWeight_ = 0;
  int32_t offset_ = 0;
  bool hasOffset_ = false;
  float speed_ = 1.0f;
  uint32_t responses_ = 0;
  Time lastPulseTime_;
  bool synchronised_ = false;
  bool sending_ = false;
  JobSendPulse* pulseJob_ = nullptr;  // one reference while set
};

class _DOC_SessionClock : public DOClassTemplate<SessionClock, _DOC_RootDO> {
 public:
  explicit _DOC_SessionClock(uint32_t classId = SessionClock::kClassId);
  const char16_t* GetClassName() const override { return u"SessionClock"; }
  const char16_t* GetDataSetName(uint8_t) const override { return u"Invalid dataset index"; }
  /// Runs the three clock methods (success) and passes any other to RootDO's class.
  void DispatchRMCCall(CallMethodOperation& call) override;
  /// The clock's methods return nothing.
  bool ReadRMCReturn(RMCReturn& call) override;

  uint16_t GetAdjustTimeID() const { return adjustTime_; }
  uint16_t GetSyncRequestID() const { return syncRequest_; }
  uint16_t GetSyncResponseID() const { return syncResponse_; }

 private:
  uint16_t adjustTime_;
  uint16_t syncRequest_;
  uint16_t syncResponse_;
};

}  // namespace Corvane
