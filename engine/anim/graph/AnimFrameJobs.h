#pragma once
// The animation jobs of one frame: clip decompression and bone-matrix building on the job
// workers, with their per-frame memory in a bounded arena that is reset after the frame's
// last wait. Whatever does not fit in the arena is done inline by the caller.
//
//   zyn::AnimFrameJobs jobs(256 * 1024);
//   std::atomic<uint32_t> pending{0};                  // one per animated component
//   zyn::AnimDecompressOutput out = jobs.SubmitDecompress(&pending, request, map, bones);
//   if (out.pose == nullptr) { ... decode inline ... }
//   zyn::WaitForPendingJobs(pending);                  // before reading out.pose
//   jobs.SubmitBuildTransforms(count, pose, bones, matrices);
//   jobs.WaitAll();                                    // last wait of the frame: resets the arena
//
// Jobs read the clip, the channel map and the bone records in place: callers keep them alive
// until the chain's wait (clips are released only after it).

#include <atomic>
#include <cstdint>

#include "engine/anim/graph/AnimClipDecode.h"
#include "engine/anim/graph/BoneMatrices.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/core/math/Matrix.h"

namespace zyn {

struct AnimClipDecodeTable;

/// A bump arena of fixed capacity from the game heap; Take fails instead of overrunning.
class AnimFrameArena {
 public:
  explicit AnimFrameArena(uint32_t capacity);
  ~AnimFrameArena();
  AnimFrameArena(const AnimFrameArena&) = delete;
  AnimFrameArena& operator=(const AnimFrameArena&) = delete;

  /// 16-aligned bytes for this frame, or null when they do not fit.
  void* Take(uint32_t bytes);
  /// Frees everything taken; only once no job reads or writes the memory.
  void Reset() { used_ = 0; }
  /// Bytes taken this frame.
  uint32_t Used() const { return used_; }

 private:
  uint8_t* memory_;
  uint32_t capacity_;
  uint32_t used_ = 0;
};

/// Where a decompression job writes: the pose, then the extra tracks when the clip has some.
struct AnimDecompressOutput {
  AnimBoneTransform* pose;       // null: nothing was submitted
  AnimExtraTrackArea* extras;    // null when the clip has no extra tracks
};

/// Bytes of a decompression output area for a clip and a bone count.
uint32_t DecompressOutputSize(const AnimClip& clip, uint32_t boneCount);

/// Returns once every job counted by `pending` has finished.
void WaitForPendingJobs(const std::atomic<uint32_t>& pending);

class AnimFrameJobs {
 public:
  /// Skeletons of this many bones or fewer build their matrices inline.
  static constexpr uint32_t kInlineMatrixBones = 15;

  /// A chain opened at once and an arena of `arenaBytes`.
  explicit AnimFrameJobs(uint32_t arenaBytes);
  /// Waits for the chain before the arena goes.
  ~AnimFrameJobs();

  /// Copies the request into the arena and queues a decompression of it, counted by `pending`.
  /// Returns a null pose, submitting nothing, when the arena is full.
  AnimDecompressOutput SubmitDecompress(std::atomic<uint32_t>* pending, const AnimDecompressRequest& request,
                                        const uint16_t* channelToBone, const SkeletonSegment* bones);
  /// Queues matrices[1 .. count] from a copy of `pose` (see BuildBoneMatrices); builds them at
  /// once when the arena cannot hold the copy. False when built inline.
  bool SubmitBuildTransforms(uint32_t count, const AnimBoneTransform* pose, const SkeletonSegment* bones,
                             Matrix* matrices);
  /// Waits for every job of the chain and resets the arena.
  void WaitAll();
  /// The arena, for callers that place more per-frame records.
  AnimFrameArena& Arena() { return arena_; }
  /// Raised by each WaitAll: an output taken under another frame number is gone.
  uint32_t Frame() const { return frame_; }
  /// Decompressions queued since start.
  uint32_t DecompressJobs() const { return decompressJobs_; }

 private:
  JobChain chain_;
  AnimFrameArena arena_;
  // The decode table last laid out in the arena this frame, for a clip the animation table does
  // not keep one for (its later requests share it).
  const AnimClipDecodeTable* lastBuiltTable_ = nullptr;
  uint32_t frame_ = 0;
  uint32_t decompressJobs_ = 0;
};

}  // namespace zyn
