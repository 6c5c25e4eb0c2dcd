/*
 * Takes each queued job through a chain of states: allocate a bit set, mark the part's records and
 * make their render objects, group them by the keys they overlap, build a tree per group, then
 * refresh and notify. Queue fills the ring at the write index, Run steps the jobs from the read
 * index on, and SkipFinished moves that index over the done ones. One budget is shared by the jobs
 * of a run and is asked only in the build state. The rendering work itself goes through the
 * installed instancing services.
 */
#include "engine/world/imf/ImfJobs.h"

#include <algorithm>

#include "engine/instance/componentcore/PartMask.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitRuntime.h"
#include "engine/core/time/Clock.h"
#include "engine/world/frame/WorldFrameSteps.h"

namespace zyn {
namespace {

constexpr uint64_t kMicrosecondsPerMillisecond = 1000;

// Job states.
constexpr uint32_t kAllocate = 0;
constexpr uint32_t kMark = 1;
constexpr uint32_t kVisitRest = 2;
constexpr uint32_t kGroup = 3;
constexpr uint32_t kBuild = 4;
constexpr uint32_t kFinish = 5;

// Work record states before kFree.
constexpr uint32_t kWorkBuilding = 3;

// StepGroupTree answers true at once, so jobs still pass through their states and finish without a
// render core; a constant false would keep the unbudgeted loops running forever.
class LeastImfInstancingServices final : public ImfInstancingServices {
 public:
  void MakeRenderObject(UnitImfRecord&, StreamUnit&) override {}
  uint32_t QueryOverlaps(const UnitImfRecord&, uint16_t (&)[kMaxOverlaps]) override { return 0; }
  bool StepGroupTree(ImfWorkRecord&) override { return true; }
  void RefreshRecord(UnitImfRecord&, StreamUnit&) override {}
  void NotifyNode(UnitImfRecord&, StreamUnit&) override {}
};

ImfInstancingServices& Services() { return ImfInstancingServicesSlot().Get(); }

// An index beyond the set's room is dropped, so such a record is never grouped. Index 70 sets bit
// 6 of word 2.
void SetBit(ImfRecordBits& bits, uint32_t index) {
  if (index < kImfJobRecordBits) bits[index / 32] |= 1u << (index % 32);
}

// Steps a work record once; true when its tree was handed over.
bool StepWork(ImfWorkRecord& work) {
  if (work.state == ImfWorkRecord::kFree) return true;
  if (!Services().StepGroupTree(work)) {
    // The state climbs 1, 2, 3 and then stays at 3; one more would be 4, which is kFree, and the
    // unfinished tree would count as done.
    work.state = std::min(work.state + 1, kWorkBuilding);
    return false;
  }
  work.state = ImfWorkRecord::kFree;
  work.bits.reset();
  return true;
}

}  // namespace

// The range test stands first, so an index past the room never reads the array.
bool TestImfRecordBit(const ImfRecordBits& bits, uint32_t index) {
  return index < kImfJobRecordBits && (bits[index / 32] >> (index % 32) & 1u) != 0;
}

ServiceSlot<ImfInstancingServices>& ImfInstancingServicesSlot() {
  static LeastImfInstancingServices least;
  static ServiceSlot<ImfInstancingServices> slot(least);
  return slot;
}

// The first check with a cost only starts the clock and passes, so a run gets at least one costed
// step whatever its budget. With 2 ms, a following cost of 1000000 fails the comparison, so such a
// run takes a single grouped step.
bool ImfJobBudget::Allows(int64_t cost) {
  if (budget == kUnlimited || cost == 0) return true;
  const uint64_t now = ReadCounterMicroseconds();
  if (startStamp == 0) {
    // Zero means the clock has not started, so a reading of 0 is stored as 1.
    startStamp = now != 0 ? now : 1;
    return true;
  }
  const int64_t elapsed = static_cast<int64_t>((now - startStamp) / kMicrosecondsPerMillisecond);
  if (budget >= cost + elapsed) return true;
  running = false;
  return false;
}

void ImfWorkRecord::Init(const Ptr32<UnitImfRecord>* records, uint32_t start, uint32_t bitCount, StreamUnit* unit,
                         const ImfRecordBits& groupBits, uint16_t groupKey, StreamUnit* secondUnit,
                         uint32_t userValue, const void* owner) {
  state = kStarted;
  this->records = records;
  this->start = start;
  this->bitCount = bitCount;
  this->unit = unit;
  // The record needs a set of its own, because the group's bits passed in are gone once Group
  // returns.
  bits = std::make_unique<ImfRecordBits>();
  // The bit count padded to whole words is copied; the rest stays zero.
  const uint32_t words = std::min<uint32_t>((bitCount + 31) / 32, kImfJobRecordBits / 32);
  // For 100 records (100 + 31) / 32 gives 4 words; the minimum stops the copy at the set's 512
  // words.
  std::copy_n(groupBits.begin(), words, bits->begin());
  this->groupKey = groupKey;
  this->secondUnit = secondUnit;
  this->userValue = userValue;
  this->owner = owner;
}

// A group with key 0 weighs nothing and so can't stop a run.
int64_t ImfWorkRecord::Weight() const {
  if (state >= kStarted && state <= kWorkBuilding) return groupKey != 0 ? kGroupedWeight : 0;
  return 0;
}

void ImfJob::Init(const Ptr32<UnitImfRecord>* records, uint32_t recordCount, StreamUnit* unit, int32_t part,
                  StreamUnit* secondUnit) {
  state = kAllocate;
  this->records = records;
  this->recordCount = recordCount;
  this->unit = unit;
  this->part = part;
  this->secondUnit = secondUnit;
  // Gives a job with a second unit one extra pass through the mark state.
  pause = 1;
  bits.reset();
  for (ImfWorkRecord& record : work) record = ImfWorkRecord{};
  workCount = 0;
  nodes.clear();
}

// From the build state until done the answer is true whichever unit is asked about, so
// FinishJobsUsing also completes building jobs that don't name its unit.
bool ImfJob::UsesUnit(const StreamUnit* other) const {
  if (state <= kGroup) return unit == other || secondUnit == other;
  return state != kDone;
}

ImfWorkRecord* ImfJobs::FindFreeWorkRecord(ImfJob& job) {
  for (ImfWorkRecord& work : job.work)
    if (work.state == ImfWorkRecord::kFree) return &work;
  return nullptr;
}

// A record joins the group of each key it overlaps. If record 3 hits keys 7 and 9 and record 5
// hits key 7, group 7 has bits 3 and 5 with count 2, and group 9 has bit 3 with count 1.
void ImfJobs::Group(ImfJob& job) {
  struct GroupBits {
    uint16_t key = 0;
    uint32_t count = 0;
    std::unique_ptr<ImfRecordBits> bits;
  };
  std::vector<GroupBits> groups;
  groups.reserve(kMaxGroups);
  for (uint32_t i = 0; i < job.recordCount; ++i) {
    if (!TestImfRecordBit(*job.bits, i)) continue;
    uint16_t keys[ImfInstancingServices::kMaxOverlaps];
    const uint32_t hits = std::min<uint32_t>(Services().QueryOverlaps(*job.records[i], keys),
                                             ImfInstancingServices::kMaxOverlaps);
    for (uint32_t h = 0; h < hits; ++h) {
      auto found = std::find_if(groups.begin(), groups.end(), [&](const GroupBits& g) { return g.key == keys[h]; });
      if (found == groups.end()) {
        // With 64 groups open a new key is dropped, but the record's other hits may still join
        // groups that exist.
        if (groups.size() == kMaxGroups) continue;
        groups.push_back({keys[h], 0, std::make_unique<ImfRecordBits>()});
        found = groups.end() - 1;
      }
      SetBit(*found->bits, i);
      ++found->count;
    }
  }
  for (GroupBits& group : groups) {
    ImfWorkRecord* work = FindFreeWorkRecord(job);
    if (work != nullptr) {
      work->Init(job.records, 0, job.recordCount, job.unit, *group.bits, group.key, job.secondUnit, group.count, &job);
      ++job.workCount;
      continue;
    }
    // Beyond 16 work records a group's tree is built at once.
    ImfWorkRecord now;
    now.Init(job.records, 0, job.recordCount, job.unit, *group.bits, group.key, job.secondUnit, group.count, &job);
    // No budget is asked here, so the loop holds the frame until the services report the tree as
    // done.
    while (!StepWork(now)) {
    }
  }
}

// Does the work of one state and returns, so callers loop until the job is done or the budget
// stops. A job without a unit runtime marks nothing and still moves on.
void ImfJobs::Step(ImfJob& job, ImfJobBudget& budget) {
  const UnitRuntime* runtime = job.unit != nullptr ? job.unit->runtime : nullptr;
  // Slot 0 stands for part -1, so part 2 is slot 3 in the runtime's tables.
  const uint32_t slot = static_cast<uint32_t>(job.part + 1);
  switch (job.state) {
    case kAllocate:
      job.bits = std::make_unique<ImfRecordBits>();
      job.state = kMark;
      return;
    case kMark:
      for (uint32_t i = 0; i < job.recordCount && runtime != nullptr; ++i) {
        if (i >= runtime->imfPart.Count() || runtime->imfPart[i] != slot) continue;
        Services().MakeRenderObject(*job.records[i], *job.unit);
        SetBit(*job.bits, i);
      }
      // The first visit clears the pause and stays in this state, so the next step goes through
      // the marking loop once more.
      if (job.secondUnit != nullptr && job.pause != 0) {
        job.pause = 0;
        return;
      }
      job.state = kVisitRest;
      return;
    case kVisitRest:
      // Without a second unit, the records of the part's range that marking left out are added. A
      // range with first 10 and count 4 visits records 10 to 13 and passes over those already
      // marked.
      if (job.secondUnit == nullptr && runtime != nullptr && slot < UnitRuntime::kPartSlots) {
        const UnitRuntime::PartRange range = runtime->imfRange[slot];
        for (uint32_t i = range.first; i < range.first + range.count && i < job.recordCount; ++i) {
          if (TestImfRecordBit(*job.bits, i)) continue;
          Services().MakeRenderObject(*job.records[i], *job.unit);
          SetBit(*job.bits, i);
        }
      }
      job.state = kGroup;
      return;
    case kGroup:
      Group(job);
      job.state = kBuild;
      return;
    case kBuild: {
      bool allFree = true;
      for (ImfWorkRecord& work : job.work) {
        if (work.state == ImfWorkRecord::kFree) continue;
        // A refusal leaves the job in the build state, and the next run starts again at the first
        // work record that is not free.
        if (!budget.Allows(work.Weight())) return;  // the budget's running flag stops the run
        // StepWork is the left operand so that it runs even after an unfinished record; swapped,
        // the short circuit would skip it.
        allFree = StepWork(work) && allFree;
      }
      if (allFree) job.state = kFinish;
      return;
    }
    case kFinish:
      for (uint32_t i = 0; i < job.recordCount; ++i) {
        if (!TestImfRecordBit(*job.bits, i)) continue;
        Services().RefreshRecord(*job.records[i], *job.unit);
        job.nodes.push_back(job.records[i].Get());
      }
      // Notifying waits for a second loop, so that the marked records are all refreshed before the
      // first listener call.
      for (UnitImfRecord* node : job.nodes) Services().NotifyNode(*node, *job.unit);
      job.nodes.clear();
      job.bits.reset();
      job.state = ImfJob::kDone;
      return;
    default:
      return;
  }
}

void ImfJobs::Queue(StreamUnit& unit, int32_t part, StreamUnit* secondUnit, const Ptr32<UnitImfRecord>* records,
                    uint32_t recordCount) {
  // One slot stays empty so that equal indexes can only mean an empty ring; the 32 slots thus hold
  // at most 31 jobs.
  if (((write_ + 1) & kMask) == (read_ & kMask)) {
    const uint32_t skipped = skipCount_;
    skipCount_ = 0;
    Run(ImfJobBudget::kUnlimited);
    skipCount_ = skipped;
  }
  ImfJob& job = ring_[write_];
  write_ = (write_ + 1) & kMask;
  job.Init(records, recordCount, &unit, part, secondUnit);
}

void ImfJobs::Run(int64_t budgetMs) {
  // Counted ahead of the skip test, so skipped runs are included.
  ++GetWorldFrameSteps().imfJobRuns;
  // An unlimited run neither obeys nor uses up the skip count.
  if (budgetMs != ImfJobBudget::kUnlimited && skipCount_ != 0) {
    --skipCount_;
    return;
  }
  ImfJobBudget budget;
  budget.budget = budgetMs;
  // Jobs run in ring order; the first that the budget stops keeps the rest waiting.
  for (uint32_t at = read_; at != write_ && budget.running; at = (at + 1) & kMask) {
    ImfJob& job = ring_[at];
    while (job.state != ImfJob::kDone && budget.running) Step(job, budget);
  }
  SkipFinished();
}

void ImfJobs::SkipFinished() {
  while (read_ != write_ && ring_[read_].state == ImfJob::kDone) read_ = (read_ + 1) & kMask;
}

// Done jobs can still lie between the indexes behind an unfinished one, so states are counted
// instead of the distance.
uint32_t ImfJobs::PendingCount() const {
  uint32_t count = 0;
  for (uint32_t at = read_; at != write_; at = (at + 1) & kMask) count += ring_[at].state != ImfJob::kDone ? 1 : 0;
  return count;
}

void ImfJobs::AbortUnitJobs(const StreamUnit& unit) {
  for (uint32_t at = read_; at != write_; at = (at + 1) & kMask) {
    ImfJob& job = ring_[at];
    if (job.state == ImfJob::kDone || (job.unit != &unit && job.secondUnit != &unit)) continue;
    // A default job is in the done state, and the assignment frees the old bit sets and work
    // records. The slot itself is reclaimed once the read index gets there.
    job = ImfJob{};
  }
  SkipFinished();
}

void ImfJobs::AbortPartJobs(const StreamUnit& unit, int32_t part) {
  for (uint32_t at = read_; at != write_; at = (at + 1) & kMask) {
    ImfJob& job = ring_[at];
    // Only the job's own unit is compared, so jobs naming this unit as their second one go on.
    if (job.state != ImfJob::kDone && job.unit == &unit && job.part == part) job = ImfJob{};
  }
  SkipFinished();
}

void ImfJobs::FinishJobsUsing(const StreamUnit& unit) {
  ImfJobBudget unlimited;
  for (uint32_t at = read_; at != write_; at = (at + 1) & kMask) {
    ImfJob& job = ring_[at];
    while (job.UsesUnit(&unit)) Step(job, unlimited);
  }
  SkipFinished();
}

void ImfJobs::Clear() {
  for (ImfJob& job : ring_) job = ImfJob{};
  read_ = write_ = skipCount_ = 0;
}

ImfJobs& GetImfJobs() {
  static ImfJobs jobs;
  return jobs;
}

namespace {

// Queues a job for a loaded part of `unit` with IMF records.
void QueuePartJob(StreamUnit& unit, int32_t part, StreamUnit* secondUnit) {
  if (unit.loadedParts == nullptr || !unit.loadedParts->Test(part) || unit.unitData == nullptr) return;
  const UnitContents* contents = unit.unitData->contents.Get();
  const UnitRuntime* runtime = unit.runtime;
  if (contents == nullptr || runtime == nullptr) return;
  const uint32_t slot = static_cast<uint32_t>(part + 1);
  if (slot >= UnitRuntime::kPartSlots || runtime->imfRange[slot].count == 0) return;
  // The job receives the unit's whole record list, not just the part's range; its bit set does the
  // narrowing.
  GetImfJobs().Queue(unit, part, secondUnit, contents->imfs.Get(), contents->imfCount);
}

}  // namespace

void QueueUnitPartImfJob(StreamUnit& unit, int32_t part) { QueuePartJob(unit, part, nullptr); }

void QueueImfJobsForArrivingUnit(StreamUnit& unit) {
  if (unit.cellGroup == nullptr) return;
  StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    StreamUnit& other = units[i];
    if (&other == &unit || other.GetState() != StreamUnit::kLoaded || other.activeParts == nullptr) continue;
    const UnitSettings* settings = other.unitData != nullptr ? other.unitData->settings.Get() : nullptr;
    const int32_t partCount = settings != nullptr ? static_cast<int32_t>(settings->partCount) : 0;
    // Starts at -1 because that part has a slot of its own, outside the settings' part count.
    for (int32_t part = -1; part < partCount; ++part)
      if (PartMask::Fits(part) && other.activeParts->Test(part)) QueuePartJob(other, part, &unit);
  }
}

void ReleaseUnitPartImfJobs(const StreamUnit& unit, int32_t part, bool force) {
  ImfJobs& jobs = GetImfJobs();
  if (!force) {
    jobs.AbortPartJobs(unit, part);
    return;
  }
  // The abort goes first, so the jobs naming the unit are dropped and not completed. What is left
  // for the second call is other units' jobs in the build state or later.
  jobs.AbortUnitJobs(unit);
  jobs.FinishJobsUsing(unit);
}

}  // namespace zyn
