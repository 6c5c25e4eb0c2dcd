#pragma once
// The registered duplication spaces of a kit instance (slot 2 of its context) and what
// drives them: a periodic job that runs the global check of duplicas and every space whose
// period has come, and the operation callback's view of every operation, which schedules
// matches for the objects that operations move.
//
//   table.RegisterSpaces();        // every space made so far, by id, each acquired
//   table.StartPeriodicMatch();    // "CheckPeriodicMatch" every 50 ms
//
// Everything runs on the dispatching thread, in jobs that hold the instance lock.

#include <cstdint>
#include <map>

#include "net/kit/instances/InstanceControl.h"
#include "net/kit/instances/PseudoGlobalVariable.h"
#include "net/kit/jobs/MethodCallJob.h"
#include "net/kit/jobs/PeriodicJob.h"
#include "net/objects/spaces/MatchOperationTriggers.h"
#include "net/objects/spaces/MatchStatistics.h"

namespace Corvane {

class DuplicatedObject;
class DuplicationSpace;
class Operation;

/// The triggers of the global check, one per kit instance: on operations and every 250 ms.
PseudoGlobalVariable<MatchOperationTriggers>& GlobalMatchTriggers();
/// How long the global checks take, process-wide.
MatchStatistics& GlobalCheckStatistics();

class DuplicationSpaceTable {
 public:
  /// The instance slot the table stands in.
  static constexpr uint32_t kSlot = 2;
  static constexpr uint32_t kPeriodicMatchMs = 50;
  /// The delay of a global check asked for by an operation.
  static constexpr uint32_t kGlobalCheckDelayMs = 100;

  DuplicationSpaceTable();
  /// Stops the periodic job and forgets the spaces.
  ~DuplicationSpaceTable();
  DuplicationSpaceTable(const DuplicationSpaceTable&) = delete;
  DuplicationSpaceTable& operator=(const DuplicationSpaceTable&) = delete;

  /// The table of the current instance, or null.
  static DuplicationSpaceTable* GetInstance();

  /// Every space of the process-wide list enters the table under its id, acquired.
  void RegisterSpaces();
  /// Every space leaves the table, released, its period and the global one started anew.
  void UnregisterSpaces(int unused);
  /// Queues the one-shot job "UnregisterDuplicationSpaces" that runs UnregisterSpaces.
  void QueueUnregisterSpaces();
  void StartPeriodicMatch();
  void StopPeriodicMatch();
  bool IsPeriodicMatchRunning() const { return periodicJob_ != nullptr; }
  /// The periodic job's work: the global check when due, then every space that is due.
  void CheckPeriodicMatch(int unused);
  /// An operation ran (see the source for the order of the rules).
  void OnOperation(Operation& operation);
  /// Every registered space hears that this station created the session.
  void NotifySessionCreated();
  /// Every duplica here that no space needs any more is discarded.
  void CheckAllObjects();
  /// Keeps the duplica or discards it; true when it is kept.
  bool CheckObject(DuplicatedObject& object);

  /// Global checks scheduled and not yet run.
  uint32_t GetPendingChecks() const { return pendingChecks_; }
  void BeginPendingCheck() { ++pendingChecks_; }
  void EndPendingCheck() {
    if (pendingChecks_ != 0) --pendingChecks_;
  }
  const std::map<uint32_t, DuplicationSpace*>& GetSpaces() const { return spaces_; }

 private:
  using PeriodicMatchJob = MethodCallJob<DuplicationSpaceTable, int, PeriodicJob>;

  static bool IsKeptStation(DuplicatedObject& station);
  /// Takes the job out of the scheduler and lets the table's reference go.
  static void DropJob(PeriodicMatchJob*& job);

  PseudoSingleton registration_{kSlot};
  std::map<uint32_t, DuplicationSpace*> spaces_;
  PeriodicMatchJob* periodicJob_ = nullptr;    // the table's reference while running
  PeriodicMatchJob* unregisterJob_ = nullptr;  // the table's reference once queued
  uint32_t pendingChecks_ = 0;
};

}  // namespace Corvane
