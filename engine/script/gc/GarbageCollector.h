#pragma once
// The garbage collector of script objects, as the game shell and the script layer drive it.
// The real incremental collector (IncrementalCollector.h) is in force from the start; tests
// put a fake in force with ScopedService. Every GCObject registers with the collector in
// force when it is constructed.
//
//   per frame:  collector.StartCollection();
//               collector.Step(std::max(collector.GetLiveCount() / 16, 100));
//   level end:  collector.FullCollect();

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class GCObject;

class GarbageCollector {
 public:
  virtual ~GarbageCollector() = default;
  /// Collects everything unreachable now; inside a collector step or a running script it
  /// is deferred to the next safe point instead.
  virtual void FullCollect() = 0;
  /// Full collections until nothing is live or the live count no longer changes.
  virtual void CollectUntilStable() = 0;
  /// Starts a cycle when none is under way.
  virtual void StartCollection() = 0;
  /// Marks, finalises or sweeps up to `budget` objects of the cycle under way; never blocks.
  virtual void Step(int32_t budget) = 0;
  /// Finalises and destroys an object at once.
  virtual void FreeNow(GCObject* object) = 0;
  /// Objects registered and not yet freed.
  virtual int32_t GetLiveCount() const = 0;
  /// The lowest table index in use, 0 when none.
  virtual uint32_t FirstLiveIndex() const = 0;
  /// Collects what it can, then frees the table: false (and the table kept) while objects live.
  virtual bool Shutdown() = 0;
  /// Gives an object its table slot; `markIfMarking` makes an object born during marking
  /// survive the cycle. Answers the slot index.
  virtual uint32_t Register(GCObject* object, bool markIfMarking) = 0;
};

/// The collector in force; the real one unless a test put a fake in force.
ServiceSlot<GarbageCollector>& GarbageCollectorSlot();
/// GarbageCollectorSlot().Get().
GarbageCollector& GetGarbageCollector();

}  // namespace zyn
