#pragma once
// An emitter's particle pool: one aligned block of Particle records with a free list and a
// live list threaded through the records by index, so taking, releasing and reordering a
// particle never allocates. The live list runs from the newest particle (head) to the oldest
// (tail) along `next`; `previous` goes the other way. Spare records sit after the regular
// ones and are never linked into either list.
//
//   zyn::ParticlePool pool;
//   pool.Allocate(size.particles, size.spares);
//   zyn::Particle* p = pool.Take();      // null when exhausted
//   pool.Release(p);
//   pool.Free();

#include <cstdint>

#include "engine/world/emitters/Particle.h"

namespace zyn {

struct EmitterDefinition;

/// Particles allocated in all pools, and the most there ever were.
struct ParticleCounters {
  int64_t allocated = 0;
  int64_t highWater = 0;
};

/// The process-wide particle counters (main thread: pools are made and freed there).
ParticleCounters& GetParticleCounters();

class ParticlePool {
 public:
  /// Slot indices live in a 12-bit field of the particle's flags word.
  static constexpr int32_t kMostRecords = static_cast<int32_t>(Particle::kIndexMask) + 1;
  static constexpr int32_t kNone = -1;

  ParticlePool() = default;
  ParticlePool(const ParticlePool&) = delete;
  ParticlePool& operator=(const ParticlePool&) = delete;
  ~ParticlePool() { Free(); }

  /// The first record, or null when the pool already has records, the total is 0 or below,
  /// or the total would not fit the 12-bit slot index (see LimitPoolSize).
  Particle* Allocate(int32_t capacity, int32_t spares);
  /// Returns the block and empties every list and count.
  void Free();
  /// Links the free head as the newest live particle; null when exhausted or when the free
  /// list is damaged (a live record at its head).
  Particle* Take();
  /// Back to the free list: 1, or 0 when nothing is live or the record is not a live one of
  /// this pool.
  int Release(Particle* particle);
  /// Relinks a live record as the newest.
  void MoveToHead(Particle* particle);
  /// The record at `index` (spares included), or null outside the pool.
  Particle* GetRecord(int32_t index) const;
  /// Releases every live regular record.
  void ReleaseAll();

  Particle* Newest() const { return liveHead_ >= 0 ? &records_[liveHead_] : nullptr; }
  Particle* Oldest() const { return liveTail_ >= 0 ? &records_[liveTail_] : nullptr; }
  /// The particle's newer (`previous` true) or older neighbour, or null.
  Particle* Linked(const Particle& particle, bool previous) const {
    return GetRecord(previous ? particle.previous : particle.next);
  }
  /// The records at capacity and capacity + 1 (null without regular records or spares).
  Particle* Spare0() const { return capacity_ > 0 && spareCount_ > 0 ? &records_[capacity_] : nullptr; }
  Particle* Spare1() const { return capacity_ > 0 && spareCount_ > 1 ? &records_[capacity_ + 1] : nullptr; }

  int32_t Capacity() const { return capacity_; }
  int32_t SpareCount() const { return spareCount_; }
  int32_t FreeCount() const { return freeCount_; }
  int32_t LiveCount() const { return liveCount_; }
  int32_t FreeHead() const { return freeHead_; }
  Particle* Records() const { return records_; }

 private:
  void UnlinkLive(Particle& particle);
  void LinkLiveHead(Particle& particle);

  int32_t capacity_ = 0;
  int16_t spareCount_ = 0;
  int16_t freeCount_ = 0;
  int16_t liveCount_ = 0;
  int16_t freeHead_ = kNone;
  int16_t liveHead_ = kNone;
  int16_t liveTail_ = kNone;
  Particle* records_ = nullptr;
};

/// A pool size whose records all fit the 12-bit slot index: the particles are cut so that
/// particles + spares <= ParticlePool::kMostRecords. The definitions' size formula can ask for
/// far more; wrapped indices would corrupt the lists.
struct ParticlePoolLimit {
  int32_t particles;
  int32_t spares;
  bool limited;  ///< true when the particles were cut
};
ParticlePoolLimit LimitPoolSize(int32_t particles, int32_t spares);

}  // namespace zyn
