/*
 * Allocate chains the regular records in index order, Take moves the free head to the live head,
 * and Release pushes a record back on the free head, so the last one released is reused first. The
 * alive bit in a record's frame word tells which list it is on and has to change together with the
 * links. LinkLiveHead and UnlinkLive touch only the links and list ends; Take and Release keep the
 * counts.
 */
#include "engine/world/emitters/ParticlePool.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zyn {

namespace {

constexpr std::align_val_t kRecordAlignment{alignof(Particle)};

ParticleCounters gParticleCounters;

}  // namespace

ParticleCounters& GetParticleCounters() { return gParticleCounters; }

ParticlePoolLimit LimitPoolSize(int32_t particles, int32_t spares) {
  // With 10 spares the room is 4096 - 10 = 4086, so a request for 4090 particles comes back as
  // 4086 and limited.
  const int32_t room = ParticlePool::kMostRecords - std::max(spares, 0);
  if (particles <= room) return {particles, spares, false};
  return {room, spares, true};
}

Particle* ParticlePool::Allocate(int32_t capacity, int32_t spares) {
  if (records_ != nullptr || capacity < 0 || spares < 0) return nullptr;
  const int64_t total = static_cast<int64_t>(capacity) + spares;
  if (total <= 0 || total > kMostRecords) return nullptr;
  records_ = static_cast<Particle*>(::operator new(sizeof(Particle) * static_cast<size_t>(total), kRecordAlignment));
  for (int64_t i = 0; i < total; ++i) new (&records_[i]) Particle();
  capacity_ = capacity;
  spareCount_ = static_cast<int16_t>(spares);
  freeCount_ = static_cast<int16_t>(capacity);
  liveCount_ = 0;
  freeHead_ = capacity > 0 ? 0 : kNone;
  liveHead_ = kNone;
  liveTail_ = kNone;
  for (int32_t i = 0; i < capacity; ++i) {
    Particle& p = records_[i];
    // The low 12 bits hold the slot index that every relink reads back through Index(), so later
    // writes to the flags must keep them.
    p.flags = static_cast<uint32_t>(i);
    p.previous = i - 1;
    p.next = i + 1 < capacity ? i + 1 : kNone;
  }
  for (int32_t i = capacity; i < capacity + spares; ++i) {
    records_[i].flags = static_cast<uint32_t>(i);
    records_[i].previous = kNone;
    records_[i].next = kNone;
  }
  // Spares are not counted here, and Free subtracts the same capacity before it clears it.
  gParticleCounters.allocated += capacity;
  gParticleCounters.highWater = std::max(gParticleCounters.highWater, gParticleCounters.allocated);
  return records_;
}

void ParticlePool::Free() {
  if (records_ != nullptr) {
    ::operator delete(records_, kRecordAlignment);
    gParticleCounters.allocated -= capacity_;
  }
  records_ = nullptr;
  capacity_ = 0;
  spareCount_ = 0;
  freeCount_ = 0;
  liveCount_ = 0;
  freeHead_ = kNone;
  liveHead_ = kNone;
  liveTail_ = kNone;
}

void ParticlePool::LinkLiveHead(Particle& p) {
  const int16_t index = static_cast<int16_t>(p.Index());
  p.previous = kNone;
  p.next = liveHead_;
  if (liveHead_ >= 0) records_[liveHead_].previous = index;
  liveHead_ = index;
  if (liveTail_ < 0) liveTail_ = index;
}

// The record's own links stay stale here; both callers overwrite them next.
void ParticlePool::UnlinkLive(Particle& p) {
  if (p.previous >= 0) records_[p.previous].next = p.next;
  else liveHead_ = static_cast<int16_t>(p.next);
  if (p.next >= 0) records_[p.next].previous = p.previous;
  else liveTail_ = static_cast<int16_t>(p.previous);
}

Particle* ParticlePool::Take() {
  if (freeCount_ == 0 || freeHead_ < 0 || freeHead_ >= capacity_) return nullptr;
  Particle& p = records_[freeHead_];
  if (p.IsAlive()) return nullptr;
  // Read before LinkLiveHead, which overwrites the record's next link. The other fields keep the
  // values of the previous use.
  freeHead_ = static_cast<int16_t>(p.next);
  if (freeHead_ >= 0) records_[freeHead_].previous = kNone;
  LinkLiveHead(p);
  p.frameWord |= Particle::kFrameAlive;
  --freeCount_;
  ++liveCount_;
  return &p;
}

int ParticlePool::Release(Particle* particle) {
  // The range ends at the capacity, so spares are refused, and a second release fails on the
  // cleared alive bit.
  if (liveCount_ == 0 || particle == nullptr || particle < records_ || particle >= records_ + capacity_ ||
      !particle->IsAlive())
    return 0;
  Particle& p = *particle;
  UnlinkLive(p);
  const int16_t index = static_cast<int16_t>(p.Index());
  p.previous = kNone;
  p.next = freeHead_;
  if (freeHead_ >= 0) records_[freeHead_].previous = index;
  freeHead_ = index;
  p.frameWord &= ~Particle::kFrameAlive;
  ++freeCount_;
  --liveCount_;
  return 1;
}

void ParticlePool::MoveToHead(Particle* particle) {
  if (particle == nullptr || !particle->IsAlive() || static_cast<int32_t>(particle->Index()) == liveHead_) return;
  UnlinkLive(*particle);
  LinkLiveHead(*particle);
}

Particle* ParticlePool::GetRecord(int32_t index) const {
  if (records_ == nullptr || capacity_ == 0 || index < 0 || index >= capacity_ + spareCount_) return nullptr;
  // A kNone link gives null here, which ends a walk through Linked.
  return &records_[index];
}

void ParticlePool::ReleaseAll() {
  // Goes by index because Release turns a record's next link into a free-list link.
  for (int32_t i = 0; i < capacity_; ++i)
    if (records_[i].IsAlive()) Release(&records_[i]);
}

}  // namespace zyn
