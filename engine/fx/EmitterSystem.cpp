/*
 * Keeps the emitters in one array and threads the lists through the records by index, so linking
 * and unlinking allocate no memory. Link 0 serves both the free list and the list of allocated
 * emitters, as a record is on one or the other; links 1 to 4 belong to the state lists. The
 * by-state push and removal work out the list from the emitter's current flags, so an emitter has
 * to be removed before those flags change and pushed again afterwards.
 */
#include "engine/fx/EmitterSystem.h"

#include <algorithm>
#include <new>

#include "engine/world/emitters/EmitterDefinition.h"

namespace zyn {

namespace {

constexpr int32_t kNone = -1;

int32_t PoolRecords(const EmitterInstance& e) { return e.particles.Capacity() + e.particles.SpareCount(); }

}  // namespace

EmitterPool::EmitterPool() {
  for (int32_t i = 0; i < kEmitterPoolSize; ++i) {
    records_[i].poolIndex = i;
    // Chains the records in index order: record 0 gets {-1, 1} and record 2047 gets {2046, -1}.
    records_[i].links[kEmitterListAll] = {i - 1, i + 1 < kEmitterPoolSize ? i + 1 : kNone};
  }
}

EmitterInstance* EmitterPool::Allocate() {
  if (freeHead_ < 0) return nullptr;
  // The record keeps what its last use left in it; only its list 0 links and the allocated bit are
  // written here.
  EmitterInstance& e = records_[freeHead_];
  freeHead_ = e.links[kEmitterListAll].next;
  if (freeHead_ >= 0) records_[freeHead_].links[kEmitterListAll].previous = kNone;
  e.links[kEmitterListAll] = {kNone, listHead_};
  if (listHead_ >= 0) records_[listHead_].links[kEmitterListAll].previous = e.poolIndex;
  listHead_ = e.poolIndex;
  e.flags |= EmitterInstance::kFlagAllocated;
  ++liveCount_;
  highWater_ = std::max(highWater_, liveCount_);
  return &e;
}

void EmitterPool::Free(EmitterInstance& e) {
  // Stops a second Free from putting the record on the free list twice.
  if (!e.IsAllocated()) return;
  EmitterLink& link = e.links[kEmitterListAll];
  if (link.previous >= 0) records_[link.previous].links[kEmitterListAll].next = link.next;
  else listHead_ = link.next;
  if (link.next >= 0) records_[link.next].links[kEmitterListAll].previous = link.previous;
  // Overwrites the old neighbours, so both must have been joined to each other before this point.
  link = {kNone, freeHead_};
  if (freeHead_ >= 0) records_[freeHead_].links[kEmitterListAll].previous = e.poolIndex;
  freeHead_ = e.poolIndex;
  e.flags &= ~EmitterInstance::kFlagAllocated;
  --liveCount_;
}

// The emitter must not be on the list already, since its links there are overwritten without a
// look.
void EmitterLists::Push(int list, EmitterInstance& e) {
  EmitterLink& link = e.links[list];
  // The size is read at the moment of the push, so the particles should be allocated by then: 64
  // records go to the tail, 65 to the head. An empty list takes the head branch, which sets the
  // tail too.
  const bool atTail = (list == kEmitterListParked || list == kEmitterListActive) && PoolRecords(e) <= kEmitterSmallPool;
  if (atTail && tail_[list] >= 0) {
    link = {tail_[list], kNone};
    pool_.Record(tail_[list]).links[list].next = e.poolIndex;
    tail_[list] = e.poolIndex;
  } else {
    link = {kNone, head_[list]};
    if (head_[list] >= 0) pool_.Record(head_[list]).links[list].previous = e.poolIndex;
    head_[list] = e.poolIndex;
    if (tail_[list] < 0) tail_[list] = e.poolIndex;
  }
  ++count_[list];
}

void EmitterLists::Remove(int list, EmitterInstance& e) {
  EmitterLink& link = e.links[list];
  // A sole member has no neighbours, just like an emitter that is not linked; comparing with the
  // head tells the two apart. Removing an unlinked emitter therefore changes nothing.
  const bool linked = link.previous >= 0 || link.next >= 0 || head_[list] == e.poolIndex;
  if (!linked) return;
  if (link.previous >= 0) pool_.Record(link.previous).links[list].next = link.next;
  else head_[list] = link.next;
  if (link.next >= 0) pool_.Record(link.next).links[list].previous = link.previous;
  else tail_[list] = link.previous;
  link = {kNone, kNone};
  --count_[list];
}

int EmitterLists::ListByState(const EmitterInstance& e) {
  // Sleep is tested first, so an emitter both asleep and parked belongs to list 3.
  if (e.IsAsleep()) return kEmitterListAsleep;
  return e.IsParked() ? kEmitterListParked : kEmitterListActive;
}

void EmitterLists::Reset() {
  // The links inside the records are not cleared, so a record that was still linked must not be
  // passed to Remove afterwards.
  for (int list = kEmitterListParked; list < EmitterInstance::kListCount; ++list) {
    head_[list] = kNone;
    tail_[list] = kNone;
    count_[list] = 0;
  }
}

EmitterSystem& GetEmitterSystem() {
  // Two megabytes of records: built once in static storage, never returned to the heap.
  alignas(EmitterSystem) static unsigned char storage[sizeof(EmitterSystem)];
  // Built in place on the first call; its destructor never runs, so the records stay valid during
  // program exit.
  static EmitterSystem* system = new (storage) EmitterSystem();
  return *system;
}

void CountLiveEmitter(const EmitterDefinition* d, int32_t delta) {
  constexpr uint8_t kKindStrip = 1;
  constexpr uint8_t kKindTrail = 2;
  constexpr uint8_t kKindChain = 3;
  constexpr uint8_t kKindFlat = 5;
  EmitterClassCounters& c = GetEmitterSystem().classes;
  if (d == nullptr) c.none += delta;
  else if (d->referenceB != nullptr) c.referenceB += delta;
  else if (d->Kind() == kKindStrip) c.kind1 += delta;
  else if (d->Kind() == kKindTrail || d->Kind() == kKindChain) c.kinds2And3 += delta;
  else if (d->Kind() == kKindFlat) c.kind5 += delta;
  else c.none += delta;
  c.total += delta;
}

}  // namespace zyn
