#pragma once
// What a station of the session runs does with the objects of the session: its own
// counter, its calls of the other stations' counters, the other stations it has seen come
// and go, and the masters it holds every object under.
//
//   station::OwnCounter own(kit);      own.TryPublish();
//   station::CounterCalls calls(kit, 5);  calls.CallNewCounters();
//   station::StationsPresent stations(kit);  stations.Update();
//   station::PrintMasters(kit);        // "MASTER object 0x... of 0x... version n" lines

#include <cstdint>
#include <map>
#include <set>

#include "net/kit/objects/DOHandle.h"
#include "tools/station/StationKit.h"

namespace Corvane {
class RMCContext;
}  // namespace Corvane

namespace station {

class StationCounter;

/// A counter call to another station's counter, answered with the new count.
struct CounterCall {
  Corvane::RMCContext* call = nullptr;
  uint32_t answer = 0;
};

/// What a station does with the other stations' counters: calls each once per round.
class CounterCalls {
 public:
  CounterCalls(StationKit& kit, uint32_t amount) : kit_(kit), amount_(amount) {}
  ~CounterCalls();
  CounterCalls(const CounterCalls&) = delete;
  CounterCalls& operator=(const CounterCalls&) = delete;

  /// Starts a call on every counter another station masters that has none yet; mortal
  /// counters are only noted.
  void CallNewCounters();
  /// Prints every mortal counter noted that is gone now (its master vanished).
  void PrintMortalsGone() const;
  /// Forgets the calls made: the next CallNewCounters calls every counter again (a round
  /// after a fault, to the counters' new masters).
  void StartNewRound();
  /// Counts this round's calls that were answered with a count of at least the amount.
  uint32_t CountAnswered() const;
  /// True when a call of this round ended without success.
  bool AnyFailed() const;
  size_t Count() const { return calls_.size(); }

 private:
  void ReleaseCalls();

  StationKit& kit_;
  uint32_t amount_;
  std::map<uint32_t, CounterCall> calls_;
  std::set<uint32_t> mortals_;
};

/// The local station's counter, made and published as soon as the class's generator
/// gives it an id (a joiner's first range comes from the session master).
class OwnCounter {
 public:
  explicit OwnCounter(StationKit& kit) : kit_(kit) {}
  /// With `mortal`, a counter that does not survive its master is published first.
  bool TryPublish(bool mortal);
  StationCounter* Get() const { return counter_; }
  uint32_t GetCallsServed() const;
  uint32_t GetCount() const;
  /// Keeps the counter's last figures and forgets it: the kit's teardown deletes it.
  void Forget();

 private:
  bool Publish(StationCounter*& counter, bool mortal);

  StationKit& kit_;
  StationCounter* counter_ = nullptr;
  StationCounter* mortal_ = nullptr;
  uint32_t served_ = 0;
  uint32_t count_ = 0;
};

/// The other stations' objects as this station sees them: every one seen, those still
/// here, and those that went without leaving. On the session master a station left
/// cleanly when the master granted its termination; elsewhere every station that goes is
/// counted as vanished (the runs have no station leave before the faults are over).
class StationsPresent {
 public:
  explicit StationsPresent(StationKit& kit) : kit_(kit) {}
  void Update();
  uint32_t CountSeen() const { return static_cast<uint32_t>(seen_.size()); }
  uint32_t CountPresent() const { return present_; }
  uint32_t CountVanished() const { return vanished_; }
  /// No object of the store has a vanished station as its master any more.
  bool AreVanishedMastersReplaced() const;
  /// The first other station that arrived here (the lowest handle), or none.
  Corvane::DOHandle GetFirstOther() const;

 private:
  StationKit& kit_;
  std::set<uint32_t> seen_;
  std::set<uint32_t> gone_;
  std::set<uint32_t> vanishedStations_;
  std::set<uint32_t> granted_;
  uint32_t present_ = 0;
  uint32_t vanished_ = 0;
};

/// One line per object of the store, in handle order: its master station and version,
/// then the session master's station and the promotion referee's master.
void PrintMasters(StationKit& kit);
/// True when this station masters the promotion referee.
bool MastersReferee();
/// The promotion referee's master moves to the station; true once it has (false at once
/// when the move cannot begin, or at the deadline).
bool HandRefereeTo(StationKit& kit, Corvane::DOHandle station, Clock::time_point deadline);

}  // namespace station
