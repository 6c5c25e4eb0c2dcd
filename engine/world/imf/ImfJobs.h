#pragma once
// The IMF instancing jobs: one job per part of a unit (optionally with a second unit) groups
// the part's IMF records into the render core's instanced trees, stepped on the main thread
// within a millisecond budget. Jobs sit in a ring of 32; a full ring first runs what is
// pending to completion.
//
//   zyn::QueueUnitPartImfJob(unit, part);          // a part's file arrived while active
//   zyn::QueueImfJobsForArrivingUnit(unit);        // end of a unit's relocation
//   zyn::GetImfJobs().Run(zyn::kImfFrameBudgetMs); // each in-game frame
//
// Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/units/UnitImfRecord.h"

namespace zyn {

struct StreamUnit;

/// The in-game frame's time slice for the jobs, in milliseconds.
inline constexpr int64_t kImfFrameBudgetMs = 2;
/// Budgeted runs skipped after a frame's part commands (their loads settle first).
inline constexpr uint32_t kImfRunsSkippedAfterCommands = 2;

/// Records a job's bit sets have room for.
inline constexpr uint32_t kImfJobRecordBits = 16384;
using ImfRecordBits = std::array<uint32_t, kImfJobRecordBits / 32>;
/// Whether record `index` is in the set (false beyond its room).
bool TestImfRecordBit(const ImfRecordBits& bits, uint32_t index);

/// A time slice in milliseconds on the monotonic clock: -1 never runs out.
struct ImfJobBudget {
  static constexpr int64_t kUnlimited = -1;
  int64_t budget = kUnlimited;
  uint64_t startStamp = 0;  ///< microseconds; 0 until the first check
  bool running = true;
  /// True when `cost` fits what is left; false (and running cleared) when it does not.
  bool Allows(int64_t cost);
};

/// One group's tree being built, stepped by the job that owns it.
struct ImfWorkRecord {
  /// The state of its first step.
  static constexpr uint32_t kStarted = 1;
  static constexpr uint32_t kFree = 4;
  static constexpr int64_t kGroupedWeight = 1000000;
  uint32_t state = kFree;
  const Ptr32<UnitImfRecord>* records = nullptr;
  uint32_t start = 0;
  uint32_t bitCount = 0;
  StreamUnit* unit = nullptr;
  std::unique_ptr<ImfRecordBits> bits;
  uint16_t groupKey = 0;
  StreamUnit* secondUnit = nullptr;
  uint32_t userValue = 0;
  const void* owner = nullptr;

  void Init(const Ptr32<UnitImfRecord>* records, uint32_t start, uint32_t bitCount, StreamUnit* unit,
            const ImfRecordBits& groupBits, uint16_t groupKey, StreamUnit* secondUnit, uint32_t userValue,
            const void* owner);
  /// The cost of its next step.
  int64_t Weight() const;
};

struct ImfJob {
  static constexpr uint32_t kDone = 6;
  static constexpr int kWorkRecords = 16;
  uint32_t state = kDone;
  const Ptr32<UnitImfRecord>* records = nullptr;
  uint32_t recordCount = 0;
  int32_t part = -1;
  StreamUnit* unit = nullptr;
  StreamUnit* secondUnit = nullptr;
  uint8_t pause = 0;
  std::unique_ptr<ImfRecordBits> bits;
  std::array<ImfWorkRecord, kWorkRecords> work;
  uint32_t workCount = 0;
  std::vector<UnitImfRecord*> nodes;

  void Init(const Ptr32<UnitImfRecord>* records, uint32_t recordCount, StreamUnit* unit, int32_t part,
            StreamUnit* secondUnit);
  /// States 0-3: the unit is its unit or second unit; done: false; others: true.
  bool UsesUnit(const StreamUnit* other) const;
};

/// What the jobs need of the render core's instanced trees.
class ImfInstancingServices {
 public:
  static constexpr int kMaxOverlaps = 10;
  virtual ~ImfInstancingServices() = default;
  /// Creates the record's render-model object, or refreshes the one it has.
  virtual void MakeRenderObject(UnitImfRecord& record, StreamUnit& unit) = 0;
  /// The 16-bit keys of up to kMaxOverlaps objects overlapping the record; their count.
  virtual uint32_t QueryOverlaps(const UnitImfRecord& record, uint16_t (&keys)[kMaxOverlaps]) = 0;
  /// One step of building a group's tree; true once the tree is handed to its owner.
  virtual bool StepGroupTree(ImfWorkRecord& work) = 0;
  /// Refreshes a record's loaded object.
  virtual void RefreshRecord(UnitImfRecord& record, StreamUnit& unit) = 0;
  /// Tells the tree's listener of a node record.
  virtual void NotifyNode(UnitImfRecord& record, StreamUnit& unit) = 0;
};

/// The services in force; the least ones build nothing (each tree is done at once) until the
/// render core installs its trees' (engine/render/world's ImfTreeInstancing).
ServiceSlot<ImfInstancingServices>& ImfInstancingServicesSlot();

class ImfJobs {
 public:
  static constexpr uint32_t kRing = 32;
  static constexpr uint32_t kMask = kRing - 1;
  static constexpr int kMaxGroups = 64;

  /// Queues a job; a full ring first runs the pending jobs without a budget.
  void Queue(StreamUnit& unit, int32_t part, StreamUnit* secondUnit, const Ptr32<UnitImfRecord>* records,
             uint32_t recordCount);
  /// Steps the jobs within `budgetMs` (-1: to completion); a pending skip count skips the run.
  void Run(int64_t budgetMs);
  /// The next `count` budgeted runs are skipped.
  void SetSkipCount(uint32_t count) { skipCount_ = count; }
  uint32_t SkipCount() const { return skipCount_; }
  /// Advances the read index past finished jobs.
  void SkipFinished();
  /// Jobs queued and not finished.
  uint32_t PendingCount() const;
  /// Aborts the jobs that use `unit` (its unload): each gives up what it holds and is done.
  void AbortUnitJobs(const StreamUnit& unit);
  /// Aborts the unfinished jobs of one part of `unit`.
  void AbortPartJobs(const StreamUnit& unit, int32_t part);
  /// Runs to completion every unfinished job that still uses `unit`.
  void FinishJobsUsing(const StreamUnit& unit);
  /// Aborts every job and empties the ring.
  void Clear();
  const ImfJob& Job(uint32_t index) const { return ring_[index & kMask]; }

 private:
  /// One step of a job (the budget's running flag drops when it ran out).
  void Step(ImfJob& job, ImfJobBudget& budget);
  void Group(ImfJob& job);
  static ImfWorkRecord* FindFreeWorkRecord(ImfJob& job);

  std::array<ImfJob, kRing> ring_;
  uint32_t read_ = 0;
  uint32_t write_ = 0;
  uint32_t skipCount_ = 0;
};

ImfJobs& GetImfJobs();

/// Queues the IMF job of a loaded part that has IMF records.
void QueueUnitPartImfJob(StreamUnit& unit, int32_t part);
/// Queues, for every other loaded unit, its active loaded parts with IMF records, naming the
/// arriving unit as second unit.
void QueueImfJobsForArrivingUnit(StreamUnit& unit);
/// A part's IMF data goes: without force its own jobs are aborted; with force (the unit
/// leaves) every job naming the unit is aborted and the others still using it are finished.
void ReleaseUnitPartImfJobs(const StreamUnit& unit, int32_t part, bool force);

}  // namespace zyn
