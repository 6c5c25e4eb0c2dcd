/*
 * Runs a piece on copies by pointing its array members into one scratch block, so the piece's
 * ordinary methods need no special path. SubmitClothPieceJob packs three pointers and the scratch
 * size into a job, the harness reads them back by index, and RunClothPieceJob swaps the pointers,
 * steps the piece, writes results back and restores them. ScratchBytes and CopyIn round each block
 * with Aligned, so the size asked for and the bytes used must change together.
 */
#include "game/physics/cloth/ClothJob.h"

#include <cstring>

#include "engine/core/jobs/JobHarness.h"

namespace zyn {
namespace {

constexpr uint32_t kScratchAlign = 16;

// Rounds up to the next multiple of 16: 20 becomes 35, and clearing the low four bits gives 32.
// The mask works only while the alignment is a power of two.
constexpr uint32_t Aligned(uint32_t bytes) { return (bytes + kScratchAlign - 1) & ~(kScratchAlign - 1); }

constexpr uint32_t ScratchBytes(uint32_t particles, uint32_t edges, uint32_t colliders) {
  // Edges count twice, once for their run-time state and once for their definitions.
  return Aligned(particles * sizeof(ClothParticle)) + Aligned(edges * sizeof(ClothEdge)) +
         Aligned(colliders * sizeof(ClothCollider)) + Aligned(edges * sizeof(ClothEdgeDef));
}

static_assert(ScratchBytes(kMaxClothParticles, kMaxClothEdges, kMaxClothColliders) <= kMaxJobStackScratch,
              "the largest piece the data check accepts must fit the job's stack scratch");

// Copies a block into the scratch at *cursor and returns where it went.
template <class T>
T* CopyIn(uint8_t** cursor, const T* source, uint32_t count) {
  T* copy = reinterpret_cast<T*>(*cursor);
  // An empty array may have a null pointer, as the colliders do after Init, and memcpy must not be
  // given null even for zero bytes.
  if (count > 0) std::memcpy(static_cast<void*>(copy), source, count * sizeof(T));
  *cursor += Aligned(count * static_cast<uint32_t>(sizeof(T)));
  return copy;
}

class JobHarness_JobClothSimulate final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    // Indices 0, 1 and 2 follow the order of the PushParam calls in SubmitClothPieceJob.
    RunClothPieceJob(ParamPointer<ClothPiece>(job_.GetParam(0)), *ParamPointer<const ClothPieceDef>(job_.GetParam(1)),
                     ParamPointer<const ClothOrientationCache>(job_.GetParam(2)), stackScratch_);
  }
};

}  // namespace

uint32_t ClothJobScratchSize(const ClothPiece& piece) {
  return ScratchBytes(piece.particleCount, piece.edgeCount, piece.colliderCount);
}

void RunClothPieceJob(ClothPiece* piece, const ClothPieceDef& def, const ClothOrientationCache* cache, void* scratch) {
  // The original pointers are kept because they are both the target of the copy back and what the
  // piece must hold again afterwards.
  ClothParticle* const particles = piece->particles;
  ClothEdge* const edges = piece->edges;
  ClothCollider* const colliders = piece->colliders;
  const ClothEdgeDef* const edgeDefs = piece->edgeDefs;
  uint8_t* cursor = static_cast<uint8_t*>(scratch);
  piece->particles = CopyIn(&cursor, particles, piece->particleCount);
  piece->edges = CopyIn(&cursor, edges, piece->edgeCount);
  piece->colliders = CopyIn(&cursor, colliders, piece->colliderCount);
  piece->edgeDefs = CopyIn(&cursor, edgeDefs, piece->edgeCount);
  piece->Simulate();
  // Has to follow Simulate, since the rotations are derived from the positions it leaves.
  piece->UpdateOrientations(def, cache);
  if (piece->particleCount > 0) {
    // Only particles and edges are written back; changes to the collider copies are dropped, and
    // the edge definitions are read-only.
    std::memcpy(static_cast<void*>(particles), piece->particles, piece->particleCount * sizeof(ClothParticle));
  }
  if (piece->edgeCount > 0) std::memcpy(static_cast<void*>(edges), piece->edges, piece->edgeCount * sizeof(ClothEdge));
  // Without this the piece would keep pointing into the scratch, and Release would call delete[]
  // on it.
  piece->particles = particles;
  piece->edges = edges;
  piece->colliders = colliders;
  piece->edgeDefs = edgeDefs;
}

void SubmitClothPieceJob(JobChain* chain, ClothPiece* piece, const ClothPieceDef* def,
                         const ClothOrientationCache* cache) {
  Job job;
  job.Reset();
  job.PushParam(PointerParam(piece));
  job.PushParam(PointerParam(def));
  job.PushParam(PointerParam(cache));
  // The size is fixed here from the current counts, so they must not grow before the job runs.
  job.stackScratchSize = ClothJobScratchSize(*piece);
  job.run = &RunJobHarness<JobHarness_JobClothSimulate>;
  chain->AddJob(job);
}

}  // namespace zyn
