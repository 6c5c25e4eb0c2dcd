#pragma once
// The effects system's emitters: a fixed pool of 2048 EmitterInstance records with a free
// list, the five state lists threaded through the records, the two running flags of the
// emitter passes and the live counters. Main thread only; while a running flag is set the
// lists do not change (callers post emitter commands instead).
//
//   zyn::EmitterSystem& system = zyn::GetEmitterSystem();
//   zyn::EmitterInstance* e = system.pool.Allocate();       // list 0, newest first
//   system.lists.PushByState(*e);                            // list 1, 2 or 3
//   zyn::ReleaseEmitter(e, true);                            // EmitterLifecycle.h

#include <cstdint>

#include "engine/world/emitters/EmitterInstance.h"

namespace zyn {

inline constexpr int32_t kEmitterPoolSize = 2048;

/// The state lists.
enum EmitterList : int {
  kEmitterListAll = 0,      ///< every allocated emitter, newest first
  kEmitterListParked = 1,   ///< parked emitters
  kEmitterListActive = 2,   ///< active emitters; large pools at the head
  kEmitterListAsleep = 3,   ///< sleeping emitters
  kEmitterListWaiting = 4,  ///< parked emitters waiting for their owner's transform
};

/// Emitters whose particle pool holds more records than this go to the head of lists 1
/// and 2, so the jobs meet the heavy ones first.
inline constexpr int32_t kEmitterSmallPool = 64;

class EmitterPool {
 public:
  EmitterPool();
  /// The free-list head linked as the head of list 0 and counted; null when exhausted.
  EmitterInstance* Allocate();
  /// Unlinks from list 0 and returns the record to the free list.
  void Free(EmitterInstance& emitter);
  EmitterInstance& Record(int32_t index) { return records_[index]; }
  int32_t LiveCount() const { return liveCount_; }
  int32_t HighWater() const { return highWater_; }
  EmitterInstance* Head() { return listHead_ >= 0 ? &records_[listHead_] : nullptr; }

 private:
  EmitterInstance records_[kEmitterPoolSize];
  int32_t freeHead_ = 0;
  int32_t listHead_ = -1;
  int32_t liveCount_ = 0;
  int32_t highWater_ = 0;
};

/// Lists 1-4 (list 0 is the pool's).
class EmitterLists {
 public:
  explicit EmitterLists(EmitterPool& pool) : pool_(pool) {}
  /// At the head, or at the tail of lists 1 and 2 for small pools.
  void Push(int list, EmitterInstance& emitter);
  void Remove(int list, EmitterInstance& emitter);
  /// List 3 when asleep, else 1 when parked, else 2.
  static int ListByState(const EmitterInstance& emitter);
  void PushByState(EmitterInstance& emitter) { Push(ListByState(emitter), emitter); }
  void RemoveByState(EmitterInstance& emitter) { Remove(ListByState(emitter), emitter); }
  /// Empties lists 1-4 and zeroes their counts.
  void Reset();
  EmitterInstance* Head(int list) { return head_[list] >= 0 ? &pool_.Record(head_[list]) : nullptr; }
  EmitterInstance* Tail(int list) { return tail_[list] >= 0 ? &pool_.Record(tail_[list]) : nullptr; }
  EmitterInstance* Next(int list, const EmitterInstance& e) {
    return e.links[list].next >= 0 ? &pool_.Record(e.links[list].next) : nullptr;
  }
  int32_t Count(int list) const { return count_[list]; }

 private:
  EmitterPool& pool_;
  int32_t head_[EmitterInstance::kListCount] = {-1, -1, -1, -1, -1};
  int32_t tail_[EmitterInstance::kListCount] = {-1, -1, -1, -1, -1};
  int32_t count_[EmitterInstance::kListCount] = {};
};

/// Live emitters by the class of their definition.
struct EmitterClassCounters {
  int32_t none = 0;  ///< no definition or another kind
  int32_t referenceB = 0;
  int32_t kind1 = 0;
  int32_t kinds2And3 = 0;
  int32_t kind5 = 0;
  int32_t total = 0;
};

struct EmitterSystem {
  /// Non-zero while the emitter jobs of pass 0 or pass 1 run.
  bool running[2] = {};
  bool enabled = true;  ///< emitters are made only while set (switched by code outside the effects)
  EmitterPool pool;
  EmitterLists lists{pool};
  EmitterClassCounters classes;
  const EmitterInstance* picked = nullptr;  ///< the emitter a debug view picked, or null

  bool IsRunning() const { return running[0] || running[1]; }
};

/// The one effects system object (built on first use with every record free in index order).
EmitterSystem& GetEmitterSystem();

/// Adds `delta` to the class counter of the definition and to the total.
void CountLiveEmitter(const EmitterDefinition* definition, int32_t delta);

}  // namespace zyn
