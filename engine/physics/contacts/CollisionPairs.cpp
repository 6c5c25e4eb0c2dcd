#include "engine/physics/contacts/CollisionPairs.h"

#include <cstddef>
#include <cstring>

#include "engine/collision/geometry/ShapePairTable.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/core/jobs/JobHarness.h"

namespace zyn {

static_assert(kPairBatchScratch <= kMaxJobStackScratch, "a pair batch must fit a job's stack scratch");

namespace {

/// The bytes of a pair record up to its contacts, and those of the contacts it holds: a job
/// copies no more, as nothing reads a record's contacts beyond its count.
constexpr size_t kPairHead = offsetof(CollisionPair, contacts);
size_t UsedBytes(const CollisionPair& pair) {
  return kPairHead + static_cast<size_t>(pair.count) * sizeof(ContactPoint);
}

}  // namespace

/// One batch of pairs: input 0 the test table, input 1 the batch, input 2 the world values.
/// The pairs are copied to the stack, tested and finished there, and copied back, so each
/// record is written by this job alone.
class JobHarness_JobCollideGeometries final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    const ShapePairTable& table = *static_cast<const ShapePairTable*>(job_.GetInput(0).data);
    const CollisionPairBatch& batch = *static_cast<const CollisionPairBatch*>(job_.GetInput(1).data);
    const ContactParams params = *static_cast<const ContactParams*>(job_.GetInput(2).data);
    CollisionPair* work = static_cast<CollisionPair*>(stackScratch_);
    const uint32_t count = static_cast<uint32_t>(batch.count);
    for (uint32_t i = 0; i < count; ++i) {
      std::memcpy(static_cast<void*>(&work[i]), batch.pairs[i], kPairHead);
      CollisionPair& pair = work[i];
      pair.count = static_cast<int32_t>(
          CollidePrimitivePair(table, pair.contacts, kPairContacts, *pair.shapeA, *pair.shapeB));
    }
    FinishPairContacts(work, count, params);
    for (uint32_t i = 0; i < count; ++i) std::memcpy(static_cast<void*>(batch.pairs[i]), &work[i], UsedBytes(work[i]));
  }
};

uint32_t CollisionPairs::CapacityFor(uint32_t shapeCapacity) {
  // Each shape pairs with several neighbours; the pool grows with the world, never below a batch.
  // Bodies packed in a pile meet the ground and about half their eight or more neighbours'
  // fattened boxes, so a shape averages well above four candidates there.
  constexpr uint32_t kPairsPerShape = 8;
  const uint32_t pairs = shapeCapacity * kPairsPerShape;
  return pairs < kPairsPerBatch ? kPairsPerBatch : pairs;
}

CollisionPairs::CollisionPairs(uint32_t shapeCapacity, const ShapePairTable* table)
    : table_(table != nullptr ? table : &GetShapePairTable()),
      blockPairs_(CapacityFor(shapeCapacity)),
      blockBatches_(blockPairs_ / kPairsPerBatch + 1),
      chain_(std::make_unique<JobChain>(JobChainOptions{0, 1}, true)) {
  AddBlock();
}

CollisionPairs::~CollisionPairs() { chain_->WaitAll(); }

void CollisionPairs::AddBlock() {
  // Records and batches already handed to jobs stay where they are.
  pairBlocks_.push_back(std::make_unique<CollisionPair[]>(blockPairs_));
  batchBlocks_.push_back(std::make_unique<CollisionPairBatch[]>(blockBatches_));
}

void CollisionPairs::Begin(const ContactParams& params) {
  params_ = params;
  count_ = 0;
  batchCount_ = 0;
  Batch(0).count = 0;
  jobs_ = 0;
}

void CollisionPairs::Add(PhysicsShape* a, PhysicsShape* b) {
  if (count_ == Capacity()) AddBlock();
  CollisionPair& pair = At(count_++);
  pair.shapeA = a;
  pair.shapeB = b;
  pair.count = 0;
  if (count_ <= kPairsPerBatch) return;
  CollisionPairBatch& batch = Batch(batchCount_);
  batch.pairs[batch.count++] = &pair;
  if (static_cast<uint32_t>(batch.count) == kPairsPerBatch) Flush();
}

void CollisionPairs::Flush() {
  CollisionPairBatch& batch = Batch(batchCount_);
  if (batch.count == 0) return;
  Job job;
  job.Reset();
  job.AddInput(table_, sizeof(ShapePairTable));
  job.AddInput(&batch, sizeof(CollisionPairBatch));
  job.AddInput(&params_, sizeof(ContactParams));
  job.stackScratchSize = kPairBatchScratch;
  job.run = &RunJobHarness<JobHarness_JobCollideGeometries>;
  chain_->AddJob(job);
  ++jobs_;
  ++batchCount_;
  Batch(batchCount_).count = 0;
}

void CollisionPairs::Submit() {
  if (count_ > kPairsPerBatch) Flush();
  const uint32_t inlinePairs = InlineCount();
  for (uint32_t i = 0; i < inlinePairs; ++i) {
    CollisionPair& pair = At(i);
    pair.count = static_cast<int32_t>(
        CollidePrimitivePair(*table_, pair.contacts, kPairContacts, *pair.shapeA, *pair.shapeB));
  }
  FinishPairContacts(&At(0), inlinePairs, params_);  // the inline pairs lie in the first block
}

void CollisionPairs::WaitAll() {
  if (jobs_ != 0) chain_->WaitAll();
}

}  // namespace zyn
