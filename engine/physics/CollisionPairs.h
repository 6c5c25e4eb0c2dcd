#pragma once
// The candidate pairs of one step: records handed out in order from a pool made once (sized
// from the world's shape capacity), the first 16 tested on the adding thread, the rest in
// batches of 16 run as jobs. Only the thread that steps the world adds, waits and reads.
//
//   zyn::CollisionPairs pairs(shapeCapacity);
//   pairs.Begin(params);
//   pairs.Add(a, b);  ...          // full batches start as jobs at once
//   pairs.Submit();                // the last partial batch, then the inline pairs here
//   pairs.WaitAll();
//   for (uint32_t i = 0; i < pairs.Count(); ++i) use(pairs.At(i));
//   pairs.End();                   // logs the pairs dropped this step, if any

#include <cstdint>
#include <memory>

#include "engine/physics/PairContacts.h"

namespace zyn {

class JobChain;
struct ShapePairTable;

/// Pairs per job, and pairs tested on the adding thread before any job.
inline constexpr uint32_t kPairsPerBatch = 16;

struct CollisionPairBatch {
  int32_t count;
  CollisionPair* pairs[kPairsPerBatch];
};

/// A collide job's stack scratch: its pairs copied in.
inline constexpr uint32_t kPairBatchScratch = static_cast<uint32_t>(sizeof(CollisionPair)) * kPairsPerBatch;

class CollisionPairs {
 public:
  /// Pairs a world of this many shapes may form in a step.
  static uint32_t CapacityFor(uint32_t shapeCapacity);

  explicit CollisionPairs(uint32_t shapeCapacity, const ShapePairTable* table = nullptr);
  ~CollisionPairs();
  CollisionPairs(const CollisionPairs&) = delete;
  CollisionPairs& operator=(const CollisionPairs&) = delete;

  /// Starts a step: no pairs, the world values the jobs copy.
  void Begin(const ContactParams& params);
  /// Takes the next record for (a, b); false (counted) when the pool is spent.
  bool Add(PhysicsShape* a, PhysicsShape* b);
  /// Starts the partial batch as a job and tests the inline pairs on this thread.
  void Submit();
  /// Waits for every job of the step.
  void WaitAll();
  /// Logs the step's dropped pairs once.
  void End();

  uint32_t Count() const { return count_; }
  CollisionPair& At(uint32_t i) { return pairs_[i]; }
  uint32_t InlineCount() const { return count_ < kPairsPerBatch ? count_ : kPairsPerBatch; }
  uint32_t JobCount() const { return jobs_; }
  uint32_t Dropped() const { return dropped_; }
  uint32_t Capacity() const { return capacity_; }

 private:
  void Flush();

  const ShapePairTable* table_;
  uint32_t capacity_;
  std::unique_ptr<CollisionPair[]> pairs_;
  std::unique_ptr<CollisionPairBatch[]> batches_;
  std::unique_ptr<JobChain> chain_;
  ContactParams params_{};
  uint32_t count_ = 0;
  uint32_t batchCount_ = 0;
  uint32_t jobs_ = 0;
  uint32_t dropped_ = 0;
};

}  // namespace zyn
