#pragma once
// The animation jobs of one frame: clip decompression and bone-matrix building on the job
// workers, with their per-frame memory in a bounded arena that is reset after the frame's
// last wait. Whatever does not fit in the arena is done inline by the caller.
//
//   zyn::AnimFrameJobs jobs(256 * 1024);
//   zyn::AnimPendingJobs pending;                      // one per animated component
//   zyn::AnimDecompressOutput out = jobs.SubmitDecompress(&pending, request, map, bones);
//   if (out.pose == nullptr) { ... decode inline ... }
//   if (jobs.Withdraw(out)) { ... not begun yet: decode inline ... }
//   jobs.WaitForPending(pending);                      // before reading out.pose
//   jobs.SubmitBuildTransforms(count, pose, bones, matrices);
//   jobs.WaitAll();                                    // last wait of the frame: resets the arena
//
// Decodes and matrix builds are gathered into batches, each run by the workers as one job: a
// job per item would cost the adder and the workers more in queueing than a small skeleton's
// decode takes. Full batches are handed over together, one for each worker, with one wake for
// all of them; the gathered rest goes on Flush, WaitForPending and WaitAll, so a wait never
// waits for work still held here. Each decode of a batch is taken on by one thread: the
// worker running the batch, or a waiter that finds it not yet reached and runs it itself, or
// is taken back by its reader (Withdraw), who then decodes it where the pose is needed.
//
// A decode handed over costs the main thread about what decoding it there would: writing its
// request and reading back the pose another core wrote (bone count x 48 bytes, fetched from
// that core's cache) take about as long as a small skeleton's decode. What the workers take
// off the main thread is mostly the matrices.
//
// Jobs read the clip, the channel map and the bone records in place: callers keep them alive
// until the chain's wait (clips are released only after it).

#include <atomic>
#include <cstdint>

#include "engine/anim/graph/clips/AnimClipDecode.h"
#include "engine/anim/graph/components/AnimPendingJobs.h"
#include "engine/anim/graph/pose/BoneMatrices.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/core/math/Matrix.h"

namespace zyn {

struct AnimClipDecodeTable;
struct AnimDecodeJobItem;
struct AnimMatrixJobItem;

/// A bump arena of fixed capacity from the game heap, taken from both ends: the front for what
/// the taking thread writes (requests, batches, pose copies), the back for what the workers
/// write (decode outputs). Each end keeps its role from frame to frame, so the taking thread
/// never writes a line a worker wrote last (it would wait for the line to come back from that
/// worker's cache), nor a worker a line the taking thread wrote. Takes fail instead of
/// overrunning.
class AnimFrameArena {
 public:
  explicit AnimFrameArena(uint32_t capacity);
  ~AnimFrameArena();
  AnimFrameArena(const AnimFrameArena&) = delete;
  AnimFrameArena& operator=(const AnimFrameArena&) = delete;

  /// 16-aligned bytes for this frame from the front, or null when they do not fit.
  void* Take(uint32_t bytes);
  /// 16-aligned bytes for this frame from the back, or null when they do not fit.
  void* TakeBack(uint32_t bytes);
  /// Frees everything taken; only once no job reads or writes the memory.
  void Reset() { front_ = back_ = askedTo_ = 0; }
  /// Bytes taken this frame, at both ends.
  uint32_t Used() const { return front_ + back_; }
  /// True when `bytes` at `data` lie in what was taken this frame.
  bool Holds(const void* data, uint32_t bytes) const {
    const uintptr_t at = reinterpret_cast<uintptr_t>(data) - reinterpret_cast<uintptr_t>(memory_);
    const uintptr_t backStart = capacity_ - back_;
    // Wrapped when below the memory, so out of both ranges.
    return (at <= front_ && bytes <= front_ - at) || (at >= backStart && at <= capacity_ && bytes <= capacity_ - at);
  }

 private:
  uint8_t* memory_;
  uint32_t capacity_;
  uint32_t front_ = 0;    // bytes taken from the start
  uint32_t back_ = 0;     // bytes taken from the end
  uint32_t askedTo_ = 0;  // the front's lines up to here are asked for, to be written
};

/// Where a decompression job writes: the pose, then the extra tracks when the clip has some.
struct AnimDecompressOutput {
  AnimBoneTransform* pose;               // null: nothing was submitted
  AnimExtraTrackArea* extras;            // null when the clip has no extra tracks
  AnimDecodeJobItem* decode;             // the queued decode, for Withdraw
};

/// Bytes of a decompression output area for a clip and a bone count.
uint32_t DecompressOutputSize(const AnimClip& clip, uint32_t boneCount);

/// Returns once every job counted by `pending` has finished. The jobs must have been handed to
/// the workers: with AnimFrameJobs, wait through its WaitForPending.
void WaitForPendingJobs(const AnimPendingJobs& pending);

class AnimFrameJobs {
 public:
  /// Skeletons of this many bones or fewer build their matrices inline.
  static constexpr uint32_t kInlineMatrixBones = 15;
  /// Decodes one job runs: a 60-bone decode takes a fraction of a microsecond, about what
  /// queueing a job costs, so a batch of them takes several microseconds; a frame of a few
  /// dozen instances still gives every worker some.
  static constexpr uint32_t kDecodesPerJob = 16;
  /// Matrix builds one job runs: a 60-bone skeleton's take a microsecond or two, so fewer make
  /// a batch of the same length.
  static constexpr uint32_t kMatrixBuildsPerJob = 4;

  /// A chain opened at once and an arena of `arenaBytes`.
  explicit AnimFrameJobs(uint32_t arenaBytes);
  /// Waits for the chain before the arena goes.
  ~AnimFrameJobs();

  /// A request in this frame's memory for the caller to fill and hand to SubmitDecompress, which
  /// then queues it without a copy; null when the arena is full.
  AnimDecompressRequest* TakeRequest();
  /// Queues a decompression of the request, counted by `pending`: in place when it came from
  /// TakeRequest, else a copy in the arena. Returns a null pose, submitting nothing, when the
  /// arena is full.
  AnimDecompressOutput SubmitDecompress(AnimPendingJobs* pending, const AnimDecompressRequest& request,
                                        const uint16_t* channelToBone, const SkeletonSegment* bones);
  /// Queues matrices[1 .. count] from a copy of `pose` (see BuildBoneMatrices), copied into
  /// the arena, so the caller may reuse `pose` at once; builds them at once when the arena cannot
  /// hold the copy. False when built inline.
  bool SubmitBuildTransforms(uint32_t count, const AnimBoneTransform* pose, const SkeletonSegment* bones,
                             Matrix* matrices);
  /// Takes back a decode of this frame that no thread has taken on yet: it will not run, and its
  /// count is lowered. The caller then decodes it itself, straight into the pose it evaluates,
  /// rather than have it decoded into the output here and copied from there. False once a thread
  /// took it on: then wait for it with WaitForPending.
  bool Withdraw(const AnimDecompressOutput& output);
  /// Hands the gathered decodes and matrix builds to the workers.
  void Flush();
  /// Flushes, then returns once every job counted by `pending` has finished; meanwhile runs
  /// here those of its decodes (and the ones queued just before them) that no worker has taken
  /// on yet, found near the reads counted by PrefetchAhead.
  void WaitForPending(const AnimPendingJobs& pending);
  /// Called once per decode output read, in about the order they were submitted: asks for the
  /// output a few submissions further on, which a worker wrote, so that it is here by the time
  /// it is read rather than fetched line by line from the worker's cache while the reader waits.
  void PrefetchAhead();
  /// Flushes, waits for every job of the chain and resets the arena.
  void WaitAll();
  /// The arena, for callers that place more per-frame records.
  AnimFrameArena& Arena() { return arena_; }
  /// Raised by each WaitAll: an output taken under another frame number is gone.
  uint32_t Frame() const { return frame_; }
  /// Decompressions queued since start.
  uint32_t DecompressJobs() const { return decompressJobs_; }
  /// Of those, the ones taken back with Withdraw.
  uint32_t WithdrawnDecodes() const { return withdrawnDecodes_; }

 private:
  /// Items of one batch, laid out in the arena; the job gets the array as its input.
  template <class Item, uint32_t kCapacity>
  struct Batch {
    Item* items = nullptr;
    uint32_t count = 0;
  };
  /// The next free item of a batch, starting one in the arena when none is open; null when
  /// the arena is full.
  template <class Item, uint32_t kCapacity>
  Item* NextItem(Batch<Item, kCapacity>& batch);
  /// Readies the batch as one job when it holds items, handing the ready jobs over once there
  /// is one for each worker; the batch is closed either way.
  template <class Item, uint32_t kCapacity>
  void Queue(Batch<Item, kCapacity>& batch, JobRunFunction run, uint32_t sizeHint);
  /// Hands the ready jobs to the workers in one go.
  void HandOver();

  /// Ready jobs handed over together at most.
  static constexpr uint32_t kMaxJobsPerHandOver = 8;
  /// Decodes of a frame PrefetchAhead and WaitForPending know of; later ones are read without
  /// a prefetch and only waited for.
  static constexpr uint32_t kListedDecodes = 1024;
  /// How many reads ahead PrefetchAhead asks: about two instances' worth of poses.
  static constexpr uint32_t kPrefetchDistance = 4;
  /// How far on either side of the caller's reads WaitForPending looks for the awaited
  /// component's decodes: a few instances' worth.
  static constexpr uint32_t kHelpWindow = 16;
  struct ListedDecode {
    AnimDecodeJobItem* item;
    const AnimPendingJobs* pending;  // the item's, kept here where the reader finds it at hand
    uint32_t bytes;                  // of its pose
  };

  /// Runs here, in the order queued, the decodes near the caller's reads that no thread has
  /// taken on yet, up to the last of `pending`'s: when the workers are behind (busy, or off
  /// their processors on a loaded machine) the caller would otherwise wait for them to reach
  /// what it needs now.
  void RunUntakenDecodes(const AnimPendingJobs& pending);

  JobChain chain_;
  Job ready_[kMaxJobsPerHandOver];
  uint32_t readyCount_ = 0;
  const uint32_t jobsPerHandOver_;  // the worker count, within 1 .. kMaxJobsPerHandOver
  AnimFrameArena arena_;
  Batch<AnimDecodeJobItem, kDecodesPerJob> decodes_;
  std::atomic<uint32_t>* decodeTaken_ = nullptr;  // the open decode batch's taken words
  Batch<AnimMatrixJobItem, kMatrixBuildsPerJob> matrices_;
  // The decode table last laid out in the arena this frame, for a clip the animation table does
  // not keep one for (its later requests share it).
  const AnimClipDecodeTable* lastBuiltTable_ = nullptr;
  ListedDecode listed_[kListedDecodes];  // this frame's decodes in submission order
  uint32_t listedCount_ = 0;
  uint32_t outputsRead_ = 0;
  uint32_t untakenFrom_ = 0;  // the listed decodes before it are taken on
  uint32_t frame_ = 0;
  uint32_t decompressJobs_ = 0;
  uint32_t withdrawnDecodes_ = 0;
};

}  // namespace zyn
