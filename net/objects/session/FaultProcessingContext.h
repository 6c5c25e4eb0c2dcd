#pragma once
// One object that needs a new master after its master's station failed: the referee is
// asked to elect one (or, without a referee, this station takes it with version 255), the
// object's fault recovery records the answer, and a winner here confirms or declines.
//
//   FaultProcessingContext c;  c.Init(object);
//   while (!c.IsDone()) c.Step();   // from the fault job, one step per run
//
// Runs on the scheduler, under the store lock where it touches the store.

#include <cstdint>
#include <memory>

#include "net/kit/objects/DOHandle.h"
#include "net/objects/protocol/RMCContext.h"

namespace Corvane {

class DuplicatedObject;

class FaultProcessingContext {
 public:
  /// The trace flag of objects and stations whose fault is processed.
  static constexpr uint32_t kTraceFault = 32;
  enum State : uint32_t {
    kNotStarted = 0,
    kElectionRequested = 1,
    kMasterKnown = 2,
    kConfirming = 3,
    kDone = 4,
    kDeclined = 5,
  };
  /// The version a station takes when it elects itself without a referee.
  static constexpr uint8_t kSelfElectedVersion = 255;

  void Init(DuplicatedObject& object);
  /// One step; true when the state changed.
  bool Step();
  bool IsDone() const { return state_ == kDone; }
  State GetState() const { return state_; }
  DOHandle GetElected() const { return DOHandle(elected_); }
  uint8_t GetVersion() const { return version_; }

  /// The referee of the session in the store, or null.
  static DuplicatedObject* FindReferee();

 private:
  /// Asks for an election; true when the answer is known at once.
  bool RequestElection(DuplicatedObject& object);
  /// Decides the referee's own new master here: the first live station other than the
  /// failed one, else this station.
  void DecideRefereeMaster(DuplicatedObject& referee);
  /// A new referee call; false when it could not be sent.
  bool CallReferee(const char16_t* method, bool withCandidate, uint8_t masterVersion);
  void Decide();
  /// A referee call that failed: a new request while a referee exists and the object still
  /// follows the failed master; a winner confirms again; otherwise done.
  void Retry();

  State state_ = kNotStarted;
  DOHandle object_;
  DOHandle oldMaster_;
  uint32_t elected_ = 0;  // a return slot of the election call
  uint8_t version_ = 0;   // the other
  std::unique_ptr<RMCContext> call_;
  DOHandle referee_;
};

}  // namespace Corvane
