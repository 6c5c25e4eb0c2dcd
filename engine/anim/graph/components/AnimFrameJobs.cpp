#include "engine/anim/graph/components/AnimFrameJobs.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

#include "engine/anim/graph/clips/AnimClipDecodeTable.h"
#include "engine/core/jobs/JobHarness.h"
#include "engine/core/jobs/JobSystem.h"
#include "engine/core/memory/MemorySystem.h"
#include "platform/processor/Pause.h"

namespace zyn {

/// One decode of a batch: what a single decompression job would be given.
struct AnimDecodeJobItem {
  const AnimDecompressRequest* request;  // the arena's copy
  const uint16_t* channelToBone;
  const SkeletonSegment* bones;
  AnimBoneTransform* pose;               // the output area, the extra tracks behind the pose
  AnimPendingJobs* pending;
  std::atomic<uint32_t>* taken;          // kDecodeTaken once a thread took the decode on
};

/// One matrix build of a batch.
struct AnimMatrixJobItem {
  const AnimBoneTransform* pose;  // the arena's copy
  const SkeletonSegment* bones;
  Matrix* matrices;               // from the world slot on
  uint32_t count;
};

namespace {

constexpr uint32_t kArenaAlignment = 16;
constexpr uint32_t kLineBytes = 64;
// How far ahead of the front its lines are asked for: a few requests' or a pose copy's worth.
constexpr uint32_t kWriteAhead = 4096;

// Asks for a line to be written: prefetchw brings it in exclusive, where the baseline write hint
// (prefetcht0) only brings it in to be read. Processors without it take it as a no-op.
inline void PrefetchLineForWrite(const void* address) {
  asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(address)));
}

constexpr uint32_t kDecodeTaken = 1;
// How long a wait for a component's decodes spins before it sleeps: several decodes' worth.
constexpr std::chrono::microseconds kPendingSpinTime{20};

// Where waits for decodes sleep. Not in the component's counter: a job must not touch that once
// it has lowered it, as the waiter may free it as soon as it sees it idle. Each word has a line
// of its own: every finish reads the first, and only finishes seen by a sleeper write the second.
alignas(64) std::atomic<uint32_t> g_decodeSleepers{0};
alignas(64) std::atomic<uint32_t> g_decodeFinishes{0};

// The last step of a decode: its count lowered, then any sleeper woken.
void FinishDecode(AnimPendingJobs* pending) {
  pending->Lower();
  // Seq_cst: after the count's rise, as a sleeper registers before it looks at the count, so
  // either the sleeper sees this decode finished or this sees the sleeper.
  if (g_decodeSleepers.load(std::memory_order_seq_cst) == 0) return;
  g_decodeFinishes.fetch_add(1, std::memory_order_seq_cst);
  g_decodeFinishes.notify_all();
}

// Sleeps until `pending` is idle, woken by every decode that finishes meanwhile.
void SleepUntilIdle(const AnimPendingJobs& pending) {
  g_decodeSleepers.fetch_add(1, std::memory_order_seq_cst);
  for (;;) {
    // Read before the look at the count: a finish after that look moves it on, and the wait
    // then returns at once.
    const uint32_t finishes = g_decodeFinishes.load(std::memory_order_seq_cst);
    if (pending.Idle()) break;
    g_decodeFinishes.wait(finishes, std::memory_order_seq_cst);
  }
  g_decodeSleepers.fetch_sub(1, std::memory_order_relaxed);
}

// Decodes the item unless another thread took it on first (a waiter running it here, or the
// worker whose batch holds it); the pending count is lowered by whoever decodes.
void RunDecodeItem(const AnimDecodeJobItem& item) {
  // Relaxed: the word only picks the one thread that decodes; the output is published by the
  // pending count's release.
  if (item.taken->exchange(kDecodeTaken, std::memory_order_relaxed) == kDecodeTaken) return;
  const AnimDecompressRequest& request = *item.request;
  auto* extras = request.clip->extraTrackCount != 0 ? reinterpret_cast<AnimExtraTrackArea*>(item.pose + request.boneCount)
                                                    : nullptr;
  DecodeClipFrame(request, item.channelToBone, item.bones, item.pose, extras, nullptr, nullptr);
  FinishDecode(item.pending);
}

// Work estimate the BuildTransforms job carries for the queues.
constexpr uint32_t kBuildTransformsSizeHint = 0x18000;

// Every item of a batch is decoded into its own output and counted off its own pending counter,
// so a waiter goes on as soon as its decodes are done, not when the whole batch is.
// Input 0: the items; parameter 0: their count.
class JobHarness_DecompressFrameJob final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    const auto* items = static_cast<const AnimDecodeJobItem*>(job_.GetInput(0).data);
    const uint32_t count = static_cast<uint32_t>(job_.GetParam(0));
    for (const AnimDecodeJobItem* item = items; item != items + count; ++item) RunDecodeItem(*item);
  }
};

// Input 0: the items; parameter 0: their count.
class JobHarness_BuildTransformsJob final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    const auto* items = static_cast<const AnimMatrixJobItem*>(job_.GetInput(0).data);
    const uint32_t count = static_cast<uint32_t>(job_.GetParam(0));
    for (const AnimMatrixJobItem* item = items; item != items + count; ++item) {
      BuildBoneMatrices(item->count, item->pose, item->bones, item->matrices);
    }
  }
};

}  // namespace

AnimFrameArena::AnimFrameArena(uint32_t capacity)
    : memory_(static_cast<uint8_t*>(GameHeap().Alloc(capacity, kMemMisc))), capacity_(capacity) {}

AnimFrameArena::~AnimFrameArena() { GameHeap().Free(memory_); }

void* AnimFrameArena::Take(uint32_t bytes) {
  const uintptr_t base = reinterpret_cast<uintptr_t>(memory_);
  const uintptr_t start = (base + front_ + kArenaAlignment - 1) & ~uintptr_t{kArenaAlignment - 1};
  const uint64_t end = start - base + static_cast<uint64_t>(bytes);
  if (end > capacity_ - back_) return nullptr;
  front_ = static_cast<uint32_t>(end);
  // The front's next lines, which this thread writes next, were last read by a worker and have
  // since left this thread's caches: asked for ahead, they are here, to be written, when the
  // stores come, rather than holding up every store behind them while each is fetched.
  const uint32_t askTo = std::min(capacity_ - back_, front_ + kWriteAhead);
  for (uint32_t at = std::max(askedTo_, front_ & ~(kLineBytes - 1)); at < askTo; at += kLineBytes) {
    PrefetchLineForWrite(memory_ + at);
  }
  askedTo_ = std::max(askedTo_, askTo);
  return reinterpret_cast<void*>(start);
}

void* AnimFrameArena::TakeBack(uint32_t bytes) {
  const uintptr_t base = reinterpret_cast<uintptr_t>(memory_);
  const uint32_t free = capacity_ - back_ - front_;
  if (bytes > free) return nullptr;
  const uintptr_t start = (base + capacity_ - back_ - bytes) & ~uintptr_t{kArenaAlignment - 1};
  if (start < base + front_) return nullptr;
  back_ = static_cast<uint32_t>(base + capacity_ - start);
  return reinterpret_cast<void*>(start);
}

uint32_t DecompressOutputSize(const AnimClip& clip, uint32_t boneCount) {
  const uint32_t pose = boneCount * static_cast<uint32_t>(sizeof(AnimBoneTransform));
  return clip.extraTrackCount != 0 ? pose + AnimExtraTrackArea::SizeFor(boneCount) : pose;
}

void WaitForPendingJobs(const AnimPendingJobs& pending) {
  // A decode running on a worker ends within microseconds; one that takes longer lost its
  // processor to another thread, and the wait then sleeps rather than compete with it.
  const auto start = std::chrono::steady_clock::now();
  constexpr uint32_t kPausesBetweenLooks = 16;
  while (!pending.Idle()) {
    if (std::chrono::steady_clock::now() - start >= kPendingSpinTime) {
      SleepUntilIdle(pending);
      return;
    }
    for (uint32_t pause = 0; pause < kPausesBetweenLooks; ++pause) platform::SpinPause();
  }
}

AnimFrameJobs::AnimFrameJobs(uint32_t arenaBytes)
    : chain_({.ring = 0, .help = 1}, true),
      jobsPerHandOver_(std::clamp(JobWorkerCount(), 1u, kMaxJobsPerHandOver)),
      arena_(arenaBytes) {}

AnimFrameJobs::~AnimFrameJobs() {
  Flush();
  chain_.WaitAll();
}

AnimDecompressOutput AnimFrameJobs::SubmitDecompress(AnimPendingJobs* pending,
                                                     const AnimDecompressRequest& request,
                                                     const uint16_t* channelToBone, const SkeletonSegment* bones) {
  const AnimClip& clip = *request.clip;
  const uint32_t outputSize = DecompressOutputSize(clip, request.boneCount);
  const bool inPlace = arena_.Holds(&request, sizeof(AnimDecompressRequest));
  auto* copy = inPlace ? const_cast<AnimDecompressRequest*>(&request) : TakeRequest();
  void* output = copy != nullptr ? arena_.TakeBack(outputSize) : nullptr;
  if (output == nullptr) return {nullptr, nullptr, nullptr};
  // The job reads no globals: it gets the clip's table, kept or laid out here for this frame.
  const AnimClipDecodeTable* table = request.table != nullptr ? request.table : FindClipDecodeTable(clip);
  if (table == nullptr && lastBuiltTable_ != nullptr && lastBuiltTable_->clip == &clip) table = lastBuiltTable_;
  if (table == nullptr) {
    const size_t tableBytes = ClipDecodeTableBytes(clip);
    void* block = tableBytes <= UINT32_MAX ? arena_.Take(static_cast<uint32_t>(tableBytes)) : nullptr;
    if (block == nullptr) return {nullptr, nullptr, nullptr};
    table = lastBuiltTable_ = FillClipDecodeTable(clip, block);
  }
  if (decodes_.items == nullptr) {
    // The new batch's taken words, from the workers' end: whoever runs a decode writes its word.
    auto* words = static_cast<std::atomic<uint32_t>*>(arena_.TakeBack(kDecodesPerJob * sizeof(std::atomic<uint32_t>)));
    if (words == nullptr) return {nullptr, nullptr, nullptr};
    for (uint32_t i = 0; i < kDecodesPerJob; ++i) new (&words[i]) std::atomic<uint32_t>(0);
    decodeTaken_ = words;
  }
  AnimDecodeJobItem* item = NextItem(decodes_);
  if (item == nullptr) return {nullptr, nullptr, nullptr};
  if (!inPlace) *copy = request;
  copy->table = table;
  auto* pose = static_cast<AnimBoneTransform*>(output);
  *item = {copy, channelToBone, bones, pose, pending, &decodeTaken_[decodes_.count - 1]};
  pending->Raise();
  ++decompressJobs_;
  if (listedCount_ < kListedDecodes) {
    listed_[listedCount_++] = {item, pending, request.boneCount * uint32_t{sizeof(AnimBoneTransform)}};
  }
  if (decodes_.count == kDecodesPerJob) Queue(decodes_, &RunJobHarness<JobHarness_DecompressFrameJob>, 0);
  return {pose, clip.extraTrackCount != 0 ? reinterpret_cast<AnimExtraTrackArea*>(pose + request.boneCount) : nullptr,
          item};
}

bool AnimFrameJobs::Withdraw(const AnimDecompressOutput& output) {
  std::atomic<uint32_t>& taken = *output.decode->taken;
  // A look first: when a worker took it on, as it usually has, its line is only read, not taken
  // from that worker.
  if (taken.load(std::memory_order_relaxed) == kDecodeTaken) return false;
  if (taken.exchange(kDecodeTaken, std::memory_order_relaxed) == kDecodeTaken) return false;
  FinishDecode(output.decode->pending);
  ++withdrawnDecodes_;
  return true;
}

AnimDecompressRequest* AnimFrameJobs::TakeRequest() {
  return static_cast<AnimDecompressRequest*>(arena_.Take(sizeof(AnimDecompressRequest)));
}

bool AnimFrameJobs::SubmitBuildTransforms(uint32_t count, const AnimBoneTransform* pose, const SkeletonSegment* bones,
                                          Matrix* matrices) {
  const uint32_t poseBytes = count * static_cast<uint32_t>(sizeof(AnimBoneTransform));
  void* source = count <= kInlineMatrixBones ? nullptr : arena_.Take(poseBytes);
  AnimMatrixJobItem* item = source != nullptr ? NextItem(matrices_) : nullptr;
  if (item == nullptr) {
    BuildBoneMatrices(count, pose, bones, matrices);
    return false;
  }
  // Plain stores: streaming ones measured slower, their lines' way out to memory holding up this
  // thread's next stores.
  std::memcpy(source, pose, poseBytes);
  *item = {static_cast<const AnimBoneTransform*>(source), bones, matrices, count};
  if (matrices_.count == kMatrixBuildsPerJob) Queue(matrices_, &RunJobHarness<JobHarness_BuildTransformsJob>, kBuildTransformsSizeHint);
  return true;
}

template <class Item, uint32_t kCapacity>
Item* AnimFrameJobs::NextItem(Batch<Item, kCapacity>& batch) {
  if (batch.items == nullptr) {
    batch.items = static_cast<Item*>(arena_.Take(kCapacity * static_cast<uint32_t>(sizeof(Item))));
    if (batch.items == nullptr) return nullptr;
  }
  return &batch.items[batch.count++];
}

template <class Item, uint32_t kCapacity>
void AnimFrameJobs::Queue(Batch<Item, kCapacity>& batch, JobRunFunction run, uint32_t sizeHint) {
  if (batch.count != 0) {
    Job& job = ready_[readyCount_++];
    job.Reset();
    job.AddInput(batch.items, batch.count * static_cast<uint32_t>(sizeof(Item)));
    job.PushParam(batch.count);
    job.sizeHint = sizeHint;
    job.run = run;
    if (readyCount_ == jobsPerHandOver_) HandOver();
  }
  batch = {};
}

void AnimFrameJobs::HandOver() {
  if (readyCount_ == 0) return;
  chain_.AddJobs(ready_, readyCount_);
  readyCount_ = 0;
}

void AnimFrameJobs::Flush() {
  Queue(decodes_, &RunJobHarness<JobHarness_DecompressFrameJob>, 0);
  Queue(matrices_, &RunJobHarness<JobHarness_BuildTransformsJob>, kBuildTransformsSizeHint);
  HandOver();
}

void AnimFrameJobs::WaitForPending(const AnimPendingJobs& pending) {
  if (pending.Idle()) return;
  // The gathered batch is handed over, and what the workers have not reached of the awaited
  // decodes is run here. Whole queued jobs are not: running them measured slower, as the first
  // one queued is seldom the awaited one, which a worker is usually running already.
  Flush();
  RunUntakenDecodes(pending);
  WaitForPendingJobs(pending);
}

void AnimFrameJobs::RunUntakenDecodes(const AnimPendingJobs& pending) {
  // Relaxed: a hint; RunDecodeItem decides who runs each.
  while (untakenFrom_ < listedCount_ && listed_[untakenFrom_].item->taken->load(std::memory_order_relaxed) != 0) {
    ++untakenFrom_;
  }
  // The awaited decodes lie about where the caller reads (PrefetchAhead counts the reads).
  const uint32_t from = std::max(untakenFrom_, outputsRead_ > kHelpWindow ? outputsRead_ - kHelpWindow : 0u);
  const uint32_t end = std::min(listedCount_, outputsRead_ + kHelpWindow);
  uint32_t last = end;
  for (uint32_t i = from; i < end; ++i) {
    if (listed_[i].item->pending == &pending) last = i;
  }
  if (last == end) return;
  // The older ones too: the caller reads them next.
  for (uint32_t i = from; i <= last; ++i) RunDecodeItem(*listed_[i].item);
}

void AnimFrameJobs::PrefetchAhead() {
  const uint32_t ahead = outputsRead_++ + kPrefetchDistance;
  if (ahead >= listedCount_) return;
  const ListedDecode& listed = listed_[ahead];
  // Its component's count of finished decodes and its taken word too, which the workers wrote
  // last: Withdraw and the wait read them.
  __builtin_prefetch(listed.pending->FinishedWord());
  __builtin_prefetch(listed.item->taken);
  const auto* bytes = reinterpret_cast<const uint8_t*>(listed.item->pose);
  const uint8_t* const end = bytes + listed.bytes;
  // Into the second-level cache (prefetcht1), not the first: asking for a pose's 45 lines to the
  // first level measured slower, its few miss buffers filling up and holding up this thread's own
  // loads meanwhile. Four lines a step: the loop's own count and test would otherwise cost more
  // than the asks.
  constexpr int kReadOnly = 0;
  constexpr int kSecondLevel = 2;
#pragma GCC unroll 4
  for (const uint8_t* line = bytes; line < end; line += kLineBytes) __builtin_prefetch(line, kReadOnly, kSecondLevel);
}

void AnimFrameJobs::WaitAll() {
  Flush();
  chain_.WaitAll();
  listedCount_ = 0;
  outputsRead_ = 0;
  untakenFrom_ = 0;
  decodeTaken_ = nullptr;
  arena_.Reset();
  lastBuiltTable_ = nullptr;
  ++frame_;
}

}  // namespace zyn
