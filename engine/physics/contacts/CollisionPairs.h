#pragma once
// The candidate pairs of one step: records handed out in order from blocks of a pool (the
// first sized from the world's shape capacity, another added whenever a step needs more, and
// kept), the first 16 tested on the adding thread, the rest in batches of 16 run as jobs.
// Only the thread that steps the world adds, waits and reads.
//
//   zyn::CollisionPairs pairs(shapeCapacity);
//   pairs.Begin(params);
//   pairs.Add(a, b);  ...          // full batches start as jobs at once
//   pairs.Submit();                // the last partial batch, then the inline pairs here
//   pairs.WaitAll();
//   for (uint32_t i = 0; i < pairs.Count(); ++i) use(pairs.At(i));

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/contacts/PairContacts.h"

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
  /// Pairs of one block of the pool for a world of this many shapes.
  static uint32_t CapacityFor(uint32_t shapeCapacity);

  explicit CollisionPairs(uint32_t shapeCapacity, const ShapePairTable* table = nullptr);
  ~CollisionPairs();
  CollisionPairs(const CollisionPairs&) = delete;
  CollisionPairs& operator=(const CollisionPairs&) = delete;

  /// Starts a step: no pairs, the world values the jobs copy.
  void Begin(const ContactParams& params);
  /// Takes the next record for (a, b), with another block of the pool when it is spent: a
  /// pair left out would be a contact never made.
  void Add(PhysicsShape* a, PhysicsShape* b);
  /// Starts the partial batch as a job and tests the inline pairs on this thread.
  void Submit();
  /// Waits for every job of the step.
  void WaitAll();

  uint32_t Count() const { return count_; }
  CollisionPair& At(uint32_t i) { return pairBlocks_[i / blockPairs_][i % blockPairs_]; }
  uint32_t InlineCount() const { return count_ < kPairsPerBatch ? count_ : kPairsPerBatch; }
  uint32_t JobCount() const { return jobs_; }
  /// Pairs the pool holds now (a multiple of the first block's).
  uint32_t Capacity() const { return blockPairs_ * static_cast<uint32_t>(pairBlocks_.size()); }

 private:
  void AddBlock();
  CollisionPairBatch& Batch(uint32_t i) { return batchBlocks_[i / blockBatches_][i % blockBatches_]; }
  void Flush();

  const ShapePairTable* table_;
  uint32_t blockPairs_;
  /// Every batch of a block's pairs, and the empty one after them.
  uint32_t blockBatches_;
  std::vector<std::unique_ptr<CollisionPair[]>> pairBlocks_;
  std::vector<std::unique_ptr<CollisionPairBatch[]>> batchBlocks_;
  std::unique_ptr<JobChain> chain_;
  ContactParams params_{};
  uint32_t count_ = 0;
  uint32_t batchCount_ = 0;
  uint32_t jobs_ = 0;
};

}  // namespace zyn
