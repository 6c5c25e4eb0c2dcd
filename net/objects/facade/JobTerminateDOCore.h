#pragma once
// The part of the kit's teardown that empties the store: join processing stops, the
// session master grants the local station's leave, the game's objects go, then the kit's
// own objects in a fixed order of sub-steps (non-well-known core objects, well-known ones
// but the session, the session handed over, the station manager, the local masters'
// stations, the session, every station). A sub-step that does not end within the time-out
// leaves the DOCore faulty with "UnfreedReferences" naming it.
//
//   scheduler->Queue(new Corvane::JobTerminateDOCore(&stations));   // by JobTerminateFacade

#include <cstdint>

#include "net/kit/jobs/StepSequenceJob.h"

namespace Corvane {

class DOFilter;
class RMCContext;
class StationManager;

class JobTerminateDOCore final : public StepSequenceJob {
 public:
  static constexpr uint32_t kFlags = 0x1000;
  static constexpr uint32_t kRetryMs = 50;
  /// Added to the connection time-out for the sub-steps' time-out.
  static constexpr uint32_t kConnectionTimeoutMarginMs = 5000;
  /// Milliseconds the last sub-step waits for stations before it gives them up.
  static constexpr uint64_t kRemainingStationMs = 120000;
  static constexpr uint32_t kErrorUnfreedReferences = 0x8006000Fu;

  enum SubStep : uint32_t {
    kStNotGeneric = 1,
    kStSetLeavingFlag = 5,
    kStClearNonWellKnownCoreDOs = 6,
    kStClearWellKnownCoreDOs = 7,
    kStMigrateSession = 8,
    kStTerminateStationManager = 9,
    kStDeleteLocalStation = 10,
    kStDestroySession = 11,
    kStClearAllStations = 12,
    kStStoreIsCleared = 13,
  };

  /// Terminates the station manager (none: nothing to terminate) in its sub-step.
  explicit JobTerminateDOCore(StationManager* stations);
  ~JobTerminateDOCore() override;
  const char16_t* GetName() const override { return u"JobTerminateDOCore"; }

  uint32_t GetSubStep() const { return subStep_; }
  /// The sub-step's name ("<UNKNOWN JobStep>" for a value without one).
  static const char16_t* GetSubStepName(uint32_t subStep);
  /// The milliseconds a sub-step may take: the larger of the connection time-out + 5 s and
  /// the termination time-out; 0 (no limit) when the termination time-out is 0.
  static uint64_t GetSubStepTimeout();

  /// When the current step has taken longer than the sub-steps' time-out: writes
  /// "JobTerminateDOCore timed out" (level 4) and makes the next step
  /// "JobTerminateDOCore::ReportDOCoreCorruption", which marks the DOCore faulty and
  /// finishes the job. True when it did.
  bool ReportDOCoreCorruption();

 private:
  void WaitUntilReadyToTerminate();
  void SyncTermination();
  void SetTerminatingState();
  void ClearUserDOs();
  void SetStationLeavingFlag();
  void ClearNonWellKnownCoreDOs();
  void GenericExecutionStep();
  void MarkCorrupted();

  /// Milliseconds since the current step began.
  uint64_t GetTimeInStep() const;
  /// True when the sub-steps' time-out is on and the current step took longer.
  bool HasTimedOut() const;
  /// False when the job ended on a time-out.
  bool CheckTimeout();
  /// Runs the current sub-step; true when it advanced.
  bool RunSubStep();
  void Advance();
  /// Deletes the masters passing the filter (their pending calls failed), else discards the
  /// duplicas passing it; complete when no master matched, or with `wholeStore` when no
  /// object of the store passes it any more. Takes the filter's reference.
  static bool DeleteMatching(DOFilter* filter, bool wholeStore);
  bool MigrateSession();
  static void WithdrawSession();

  StationManager* stations_;
  uint32_t subStep_ = kStNotGeneric;
  RMCContext* sync_;
  bool granted_ = false;
  bool syncStarted_ = false;
};

}  // namespace Corvane
