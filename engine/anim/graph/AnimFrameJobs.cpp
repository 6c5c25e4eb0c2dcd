#include "engine/anim/graph/AnimFrameJobs.h"

#include <cstring>
#include <thread>

#include "engine/anim/graph/AnimClipDecodeTable.h"
#include "engine/core/jobs/JobHarness.h"
#include "engine/core/memory/MemorySystem.h"

namespace zyn {

namespace {

constexpr uint32_t kArenaAlignment = 16;
// Work estimate the BuildTransforms job carries for the queues.
constexpr uint32_t kBuildTransformsSizeHint = 0x18000;


// Inputs: request, clip (header to its end), channel map, bone records, the clip's decode table
// and its components. Output: the area.
// Parameter 0: the pending counter.
class JobHarness_DecompressFrameJob final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    const auto& request = *static_cast<const AnimDecompressRequest*>(job_.GetInput(0).data);
    const auto* map = static_cast<const uint16_t*>(job_.GetInput(2).data);
    const auto* bones = static_cast<const SkeletonSegment*>(job_.GetInput(3).data);
    auto* pose = static_cast<AnimBoneTransform*>(job_.GetOutput(0).data);
    auto* extras = request.clip->extraTrackCount != 0 ? reinterpret_cast<AnimExtraTrackArea*>(pose + request.boneCount)
                                                      : nullptr;
    DecodeClipFrame(request, map, bones, pose, extras, nullptr, nullptr);
    // Release: the output is complete before the waiter sees the count drop.
    ParamPointer<std::atomic<uint32_t>>(job_.GetParam(0))->fetch_sub(1, std::memory_order_release);
  }
};

// Inputs: bone records, pose copy. Output: the matrices from the world slot on. Parameter 0: the count.
class JobHarness_BuildTransformsJob final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    BuildBoneMatrices(static_cast<uint32_t>(job_.GetParam(0)), static_cast<const AnimBoneTransform*>(job_.GetInput(1).data),
                      static_cast<const SkeletonSegment*>(job_.GetInput(0).data),
                      static_cast<Matrix*>(job_.GetOutput(0).data));
  }
};

}  // namespace

AnimFrameArena::AnimFrameArena(uint32_t capacity)
    : memory_(static_cast<uint8_t*>(GameHeap().Alloc(capacity, kMemMisc))), capacity_(capacity) {}

AnimFrameArena::~AnimFrameArena() { GameHeap().Free(memory_); }

void* AnimFrameArena::Take(uint32_t bytes) {
  const uintptr_t base = reinterpret_cast<uintptr_t>(memory_);
  const uintptr_t start = (base + used_ + kArenaAlignment - 1) & ~uintptr_t{kArenaAlignment - 1};
  const uint64_t end = start - base + static_cast<uint64_t>(bytes);
  if (end > capacity_) return nullptr;
  used_ = static_cast<uint32_t>(end);
  return reinterpret_cast<void*>(start);
}

uint32_t DecompressOutputSize(const AnimClip& clip, uint32_t boneCount) {
  const uint32_t pose = boneCount * static_cast<uint32_t>(sizeof(AnimBoneTransform));
  return clip.extraTrackCount != 0 ? pose + AnimExtraTrackArea::SizeFor(boneCount) : pose;
}

void WaitForPendingJobs(const std::atomic<uint32_t>& pending) {
  // Acquire: pairs with the job's release, so its output is visible here.
  while (pending.load(std::memory_order_acquire) != 0) std::this_thread::yield();
}

AnimFrameJobs::AnimFrameJobs(uint32_t arenaBytes) : chain_({.ring = 0, .help = 1}, true), arena_(arenaBytes) {}

AnimFrameJobs::~AnimFrameJobs() { chain_.WaitAll(); }

AnimDecompressOutput AnimFrameJobs::SubmitDecompress(std::atomic<uint32_t>* pending,
                                                     const AnimDecompressRequest& request,
                                                     const uint16_t* channelToBone, const SkeletonSegment* bones) {
  const AnimClip& clip = *request.clip;
  const uint32_t outputSize = DecompressOutputSize(clip, request.boneCount);
  auto* copy = static_cast<AnimDecompressRequest*>(arena_.Take(sizeof(AnimDecompressRequest)));
  void* output = copy != nullptr ? arena_.Take(outputSize) : nullptr;
  if (output == nullptr) return {nullptr, nullptr};
  // The job reads no globals: it gets the clip's table, kept or laid out here for this frame.
  const AnimClipDecodeTable* table = request.table != nullptr ? request.table : FindClipDecodeTable(clip);
  if (table == nullptr && lastBuiltTable_ != nullptr && lastBuiltTable_->clip == &clip) table = lastBuiltTable_;
  if (table == nullptr) {
    const size_t tableBytes = ClipDecodeTableBytes(clip);
    void* block = tableBytes <= UINT32_MAX ? arena_.Take(static_cast<uint32_t>(tableBytes)) : nullptr;
    if (block == nullptr) return {nullptr, nullptr};
    table = lastBuiltTable_ = FillClipDecodeTable(clip, block);
  }
  // A job declares its inputs' true sizes, each within 32 bits.
  if (table->bytes > UINT32_MAX) return {nullptr, nullptr};
  *copy = request;
  copy->table = table;
  auto* pose = static_cast<AnimBoneTransform*>(output);
  Job job;
  job.Reset();
  job.AddInput(copy, sizeof *copy);
  job.AddInput(&clip, static_cast<uint32_t>(clip.end.Word() - reinterpret_cast<uintptr_t>(&clip)));
  job.AddInput(channelToBone, clip.channelCount * static_cast<uint32_t>(sizeof(uint16_t)));
  job.AddInput(bones, request.boneCount * static_cast<uint32_t>(sizeof(SkeletonSegment)));
  job.AddInput(table, static_cast<uint32_t>(table->bytes));
  job.AddOutput(output, outputSize);
  job.PushParam(PointerParam(pending));
  job.run = &RunJobHarness<JobHarness_DecompressFrameJob>;
  // Relaxed is enough: the chain's queue hands the job over with its own ordering.
  pending->fetch_add(1, std::memory_order_relaxed);
  chain_.AddJob(job);
  ++decompressJobs_;
  return {pose, clip.extraTrackCount != 0 ? reinterpret_cast<AnimExtraTrackArea*>(pose + request.boneCount) : nullptr};
}

bool AnimFrameJobs::SubmitBuildTransforms(uint32_t count, const AnimBoneTransform* pose, const SkeletonSegment* bones,
                                          Matrix* matrices) {
  const uint32_t poseBytes = count * static_cast<uint32_t>(sizeof(AnimBoneTransform));
  void* copy = count > kInlineMatrixBones ? arena_.Take(poseBytes) : nullptr;
  if (copy == nullptr) {
    BuildBoneMatrices(count, pose, bones, matrices);
    return false;
  }
  memcpy(copy, pose, poseBytes);
  Job job;
  job.Reset();
  job.AddInput(bones, count * static_cast<uint32_t>(sizeof(SkeletonSegment)));
  job.AddInput(copy, poseBytes);
  job.AddOutput(matrices, (count + 1) * static_cast<uint32_t>(sizeof(Matrix)));
  job.PushParam(count);
  job.sizeHint = kBuildTransformsSizeHint;
  job.run = &RunJobHarness<JobHarness_BuildTransformsJob>;
  chain_.AddJob(job);
  return true;
}

void AnimFrameJobs::WaitAll() {
  chain_.WaitAll();
  arena_.Reset();
  lastBuiltTable_ = nullptr;
  ++frame_;
}

}  // namespace zyn
