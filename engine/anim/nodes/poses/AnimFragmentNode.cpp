/*
 * Plays one animation clip as a node of a graph, with the playing state kept in a block of the
 * instance rather than in the node. Advancing moves the clip time, fires the events passed over,
 * handles the loop or end and may queue a decode of the new time on the jobs. Evaluating adds the
 * clip's bones to the pose at the record's weight, from the queued decode if it still matches and
 * otherwise by decoding on the spot. Root motion is the difference between the root decoded now
 * and the root stored last time, so starting, wrapping and evaluating must keep that stored root
 * in step with the time.
 */
#include "engine/anim/nodes/poses/AnimFragmentNode.h"

#include "engine/anim/graph/clips/AnimClipEvents.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <new>

#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/anim/graph/clips/AnimClipDecode.h"
#include "engine/anim/graph/clips/AnimClipEvents.h"
#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/components/AnimFrameJobs.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/pose/PoseSlot.h"
#include "engine/anim/graph/pose/Skeleton.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/memory/MemorySystem.h"

namespace zyn {

namespace {

// The map is 250 u16 entries while a clip counts channels in a u8: a clip over 250 channels
// never resolves (the clip check refuses it), so the map always covers every channel.
static_assert(kMaxClipChannels == 250, "the channel map holds one entry per possible channel");

// Stands for "no serial" in both lastAdvanceSerial and jobSerial, so a new block counts as not yet
// advanced and as having no decode queued.
constexpr uint32_t kNoFragmentSerial = 0xFFFFFFFFu;
uint32_t g_jobPosesTaken = 0;  // the main thread only
constexpr float kEndTolerance = 0.01f;  // a clip this close to its length has ended
// Floats in one bone's transform. ForEachBoneVector steps through them four at a time, so this
// must stay a multiple of four.
constexpr uint32_t kBoneLanes = sizeof(AnimBoneTransform) / sizeof(float);

// Bits of State::flags. Ended stops the clock in AdvanceTime, Started asks the next advance to
// fire the start events, and Wrapped stays set from a loop until RootDelta has carried the root
// over the seam.
enum FragmentFlags : uint8_t {
  kFragmentEnded = 0x01,
  kFragmentHasLooped = 0x02,
  kFragmentPhaseDriven = 0x04,
  kFragmentPhaseLooping = 0x08,
  kFragmentDominant = 0x10,
  kFragmentStarted = 0x20,
  kFragmentActive = 0x40,
  kFragmentWrapped = 0x80,
};
// These bits mirror the latest advance record and not the progress of playback, so activation
// keeps them while it clears the ended, looped and wrapped bits.
constexpr uint8_t kFragmentKeptOnActivate = kFragmentPhaseDriven | kFragmentPhaseLooping | kFragmentDominant;

enum FragmentNotify : uint32_t {
  kFragmentNotifyActivated = 0,
  kFragmentNotifyDeactivated = 1,
  kFragmentNotifyEnded = 2,
  kFragmentNotifyLooped = 3,
};

// Dominant-only is tested against the dominant bit that AdvanceTime copies from the advance
// record, so the answer can change from one advance to the next.
enum FragmentPolicy : uint8_t { kPolicyAlways = 0, kPolicyDominantOnly = 1, kPolicyNever = 2 };

// Room for a clip's decoded extra tracks on the largest skeleton a clip can drive.
struct ExtraTrackMemory {
  // The bytes are not initialised here, so a decode has to fill them before they are read. Both
  // users place this on the stack, so the pointer must not outlive the evaluation.
  AnimExtraTrackArea* Area() { return reinterpret_cast<AnimExtraTrackArea*>(bytes); }
  alignas(AnimExtraTrackArea) unsigned char bytes[sizeof(AnimExtraTrackArea) + kMaxAnimatedBones * sizeof(Vector4)];
};

// Each frame counts for a full duration, the last one too: 30 frames of 2 units give 60, not 58.
// The result is in clip time, before the playback rate is applied.
float ClipLength(const AnimClip& clip) {
  return static_cast<float>(clip.frameCount) * static_cast<float>(clip.frameDuration);
}

void CreateFragmentNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                        const uint32_t* keyField) {
  // A record without parameters plays nothing.
  static const FragmentData kNoClip = {AnimFragmentNode::kNoAnimation, 0, 0, 1.0f, nullptr, nullptr, 0, 0, 0, 0, {}, 0};
  const auto* data = static_cast<const FragmentData*>(NodeParameters(keyField));
  if (data == nullptr) data = &kNoClip;
  auto* node = new (memory->Alloc(sizeof(AnimFragmentNode))) AnimFragmentNode(graph, data);
  AddNodeLinks(memory, links, node);
}

/// A Fragment's record at load: it and its loop and end event ids inside the data.
const char* CheckFragmentData(const void* parameters, const AnimDataExtent& extent) {
  // Returns null when the record is good and otherwise the message to report. The record's own
  // extent is tested first, because the id arrays are found by reading its fields.
  const auto* data = static_cast<const FragmentData*>(parameters);
  if (!extent.Holds(data, sizeof(FragmentData))) return "a Fragment node's record lies outside the object data";
  const auto holdsIds = [&extent](const Ptr32<const uint32_t>& ids, uint32_t count) {
    // With a count of zero the pointer is not looked at, so a record without events may leave it
    // null.
    return count == 0 || extent.Holds(ids.Get(), size_t{count} * sizeof(uint32_t));
  };
  if (!holdsIds(data->loopEvents, data->loopEventCount) || !holdsIds(data->endEvents, data->endEventCount)) {
    return "a Fragment node's event ids lie outside the object data";
  }
  return nullptr;
}

const AnimNodeRegistrar kFragmentType(AnimFragmentNode::kTypeName, &CreateFragmentNode, &CheckFragmentData);

}  // namespace

// Lives in raw block memory that InitFragmentState clears with memset, so members must be plain
// data for which zero bytes are valid or which are set there afterwards.
struct AnimFragmentNode::State {
  uint16_t* channelToBone;    // made on the first use with a clip, freed with the block
  uint32_t bonesPresent[kBoneSetWords];
  const Skeleton* mappedFor;  // the skeleton the map was built for
  float previousRootRotation[4];     // quaternion of the root last decoded
  float previousRootTranslation[3];
  float rootMotionScale[3];
  float time;
  uint32_t lastAdvanceSerial;
  // The frame decode queued on the jobs: its output (in the jobs' frame memory), the component
  // serial it was asked at and the jobs' frame number; used only while both still hold.
  AnimDecompressOutput job;
  uint32_t jobSerial;
  uint32_t jobFrame;
  // The clip time the queued decode was made for. TakeJobResult compares it with the current time
  // to notice a restart in between.
  float jobTime;
  uint8_t flags;
};

namespace {

// Zero is the right start for most fields. The exceptions are the two serials, the w of the stored
// rotation, which makes it the identity, and the root motion scale, which would otherwise cancel
// the motion.
void InitFragmentState(void* memory) {
  auto* state = static_cast<AnimFragmentNode::State*>(memory);
  std::memset(state, 0, sizeof(*state));
  state->lastAdvanceSerial = kNoFragmentSerial;
  state->jobSerial = kNoFragmentSerial;
  state->previousRootRotation[3] = 1.0f;
  for (float& scale : state->rootMotionScale) scale = 1.0f;
}

// Runs when the block is released. The map is null here if it was never built or if Deactivate has
// handed it over for a later release, so it is not freed twice.
void ReleaseFragmentState(void* memory) {
  auto* state = static_cast<AnimFragmentNode::State*>(memory);
  if (state->channelToBone != nullptr) GameHeap().Free(state->channelToBone);
  state->channelToBone = nullptr;
}

// Channel i drives the bone its id names when the skeleton has it.
void BuildChannelBoneMap(AnimFragmentNode::State* state, const AnimClip& clip, const Skeleton* skeleton) {
  // Without a skeleton the count is 0, so the loop below skips each id and the channels stay
  // unmapped.
  const uint32_t boneCount = skeleton != nullptr ? skeleton->GetBoneCount() : 0;
  // Allocated once at the full channel limit, so a rebuild for another skeleton reuses the same
  // memory whatever the clip's channel count.
  if (state->channelToBone == nullptr) {
    state->channelToBone =
        static_cast<uint16_t*>(GameHeap().Alloc(kMaxClipChannels * sizeof(uint16_t), kMemMisc));
  }
  std::memset(state->bonesPresent, 0, sizeof(state->bonesPresent));
  // Through a local: stores through the state's own pointer would make it be read again each entry.
  uint16_t* map = state->channelToBone;
  std::fill_n(map, kMaxClipChannels, kUnmappedChannel);
  const uint16_t* ids = clip.boneIds.Get();
  for (uint32_t c = 0; ids != nullptr && c < clip.channelCount; ++c) {
    if (ids[c] >= boneCount) continue;
    map[c] = ids[c];
    // One bit per bone, 32 to a word: bone 37 sets bit 5 of word 1. FillUnanimatedBones and the
    // decode requests read this set.
    state->bonesPresent[ids[c] >> 5] |= 1u << (ids[c] & 31);
  }
  state->mappedFor = skeleton;
}

Quaternion LoadQuaternion(const float* q) { return {q[0], q[1], q[2], q[3]}; }

void StoreRoot(AnimFragmentNode::State* state, const Quaternion& rotation, const Vector3& translation) {
  const float q[4] = {rotation.x, rotation.y, rotation.z, rotation.w};
  std::memcpy(state->previousRootRotation, q, sizeof(q));
  state->previousRootTranslation[0] = translation.x;
  state->previousRootTranslation[1] = translation.y;
  state->previousRootTranslation[2] = translation.z;
}

// After this the next root delta is measured from the origin with no rotation.
void ResetRoot(AnimFragmentNode::State* state) { StoreRoot(state, {0, 0, 0, 1}, {0, 0, 0, 0}); }

Vector3 Minus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

// Frame = time / frame duration truncated, at most the last frame; the fraction keeps growing past
// 1 at the end. A negative time is frame 0, fraction 0.
void FrameAndFraction(const AnimClip& clip, float time, int32_t* frame, float* fraction) {
  // With frames of 2 units and 10 frames, time 5 gives frame 2 and fraction (5 - 4) / 2 = 0.5, and
  // time 20 gives frame 9 and fraction 1. Callers rule out clips of one frame or fewer first, so
  // the last frame index is at least 1.
  const float duration = static_cast<float>(clip.frameDuration);
  // Written as a negated comparison so that a NaN time also lands on frame 0 instead of reaching
  // the integer cast.
  if (!(time > 0.0f)) {
    *frame = 0;
    *fraction = 0.0f;
    return;
  }
  const float whole = std::trunc(time / duration);
  const float last = static_cast<float>(clip.frameCount - 1);
  *frame = static_cast<int32_t>(whole < last ? whole : last);
  *fraction = (time - duration * static_cast<float>(*frame)) / duration;
}

// The root's motion since the last evaluation, from the decoded root (translation t, rotation
// vector r); across a loop wrap the clip's loop totals carry the motion over the seam.
void RootDelta(AnimFragmentNode::State* state, const AnimClip& clip, int32_t frame, const Vector4& t,
               const Vector4& r, Vector3* translationDelta, Vector3* rotationDelta) {
  // Both deltas are expressed relative to the previous root: its conjugate, which is the inverse
  // for a unit quaternion, rotates the difference in translation and multiplies the current
  // rotation.
  Quaternion previous = LoadQuaternion(state->previousRootRotation);
  Vector3 previousTranslation = {state->previousRootTranslation[0], state->previousRootTranslation[1],
                                 state->previousRootTranslation[2], 0.0f};
  Quaternion current;
  current.FromRotationVector({r.x, r.y, r.z, 0.0f});
  Quaternion carried = {0, 0, 0, 1};
  Vector3 carriedTranslation = {0, 0, 0, 0};
  Quaternion inverse;
  QuaternionConjugate(&inverse, previous);
  // The motion over a seam has two parts, previous root to loop end and clip start to current
  // root. Along one axis without rotation, a previous root of 9, a loop total of 10 and a current
  // root of 1 give (10 - 9) + (1 - 0) = 2, where a plain difference would jump back by 8.
  if ((state->flags & kFragmentWrapped) != 0 && frame >= 1) {
    Quaternion loop;
    loop.FromRotationVector({clip.loopRootRotation[0], clip.loopRootRotation[1], clip.loopRootRotation[2], 0.0f});
    const Vector3 loopTranslation = {clip.loopRootTranslation[0], clip.loopRootTranslation[1],
                                     clip.loopRootTranslation[2], 0.0f};
    carriedTranslation = QuaternionRotate(inverse, Minus(loopTranslation, previousTranslation));
    QuaternionMultiply(&carried, inverse, loop);
    // The second part starts from the clip's origin, so the previous root becomes the identity
    // once the carried part has been computed from it.
    previous = {0, 0, 0, 1};
    inverse = previous;
    previousTranslation = {0, 0, 0, 0};
    state->flags &= static_cast<uint8_t>(~kFragmentWrapped);
  }
  const Vector3 moved = QuaternionRotate(inverse, Minus({t.x, t.y, t.z, 0.0f}, previousTranslation));
  *translationDelta = {carriedTranslation.x + moved.x, carriedTranslation.y + moved.y,
                       carriedTranslation.z + moved.z, 0.0f};
  Quaternion relative, total;
  QuaternionMultiply(&relative, inverse, current);
  QuaternionMultiply(&total, carried, relative);
  *rotationDelta = QuaternionToRotationVector(total);
  // Stored after both deltas are computed, since they need the old root. It becomes the base of
  // the next evaluation.
  StoreRoot(state, current, {t.x, t.y, t.z, 0.0f});
  // A wrap that lands on frame 0 was not split above. Resetting the stored root makes the next
  // delta start from the clip's origin, and clearing the flag keeps the seam from being carried a
  // second time.
  if ((state->flags & kFragmentWrapped) != 0 && frame == 0) {
    ResetRoot(state);
    state->flags &= static_cast<uint8_t>(~kFragmentWrapped);
  }
}

// A one-frame clip leaves the bones it lacks alone; with the fill flag they get the neutral
// transform (no rotation, the bone's pivot, unit scale) at range weight x evaluation weight.
void FillUnanimatedBones(const AnimEvaluateRecord& record, const Skeleton& skeleton, const uint32_t* bonesPresent,
                         bool holdsPose) {
  // Values are stored already multiplied by their weight, so contributions from several nodes can
  // be summed: a range weight of 0.5 at a record weight of 0.5 adds a scale of 0.25 and a quarter
  // of the pivot.
  AnimBoneTransform* pose = record.pose->Transforms();
  const SkeletonSegment* bones = skeleton.GetBones();
  ForEachBoneRange(record.ranges, skeleton.GetBoneCount(), [&](float rangeWeight, uint32_t first, uint32_t end) {
    const float w = rangeWeight * record.weight;
    for (uint32_t b = first; b < end; ++b) {
      if (HasBone(bonesPresent, b)) continue;
      const float* pivot = bones[b].pivot;
      const AnimBoneTransform neutral = {{0, 0, 0, 0}, {pivot[0] * w, pivot[1] * w, pivot[2] * w, 0}, {w, w, w, 0}};
      AnimBoneTransform& out = pose[b];
      // A slot that holds no pose has nothing valid to add to, so the bone is overwritten. In the
      // other case the rotation is left alone, because the neutral one is zero and would add
      // nothing.
      if (!holdsPose) {
        out = neutral;
        continue;
      }
      out.translation.x += neutral.translation.x;
      out.translation.y += neutral.translation.y;
      out.translation.z += neutral.translation.z;
      out.scale.x += w;
      out.scale.y += w;
      out.scale.z += w;
    }
  });
}

constexpr float kRootMotionThreshold = 1.0f / 16384.0f;  // smaller motion is noise, not added

// One axis over the threshold is enough for the whole vector to count. Motion below it is dropped
// and not saved up, because RootDelta has already stored the new root by the time this is asked.
bool Moves(const Vector3& v) {
  return std::fabs(v.x) > kRootMotionThreshold || std::fabs(v.y) > kRootMotionThreshold ||
         std::fabs(v.z) > kRootMotionThreshold;
}

// Runs `op` (destination vector, source vector) -> destination over the bones' vectors, two whole
// bones (six vectors) an iteration: the loop's own steps cost a sixth of a vector's.
template <class Op>
inline __attribute__((always_inline)) void ForEachBoneVector(float* to, const float* from, uint32_t count, Op op) {
#pragma GCC unroll 2
  // The loads and stores are the aligned kind, so both arrays must lie on 16-byte boundaries.
  for (uint32_t b = 0; b < count; ++b, to += kBoneLanes, from += kBoneLanes) {
#pragma GCC unroll 3
    for (uint32_t v = 0; v < kBoneLanes; v += 4) _mm_store_ps(to + v, op(_mm_load_ps(to + v), _mm_load_ps(from + v)));
  }
}

// Decoded bones into the pose at weight w, four lanes at a time: stored into a pose that holds
// none yet, added to one that does (w = 1 copies or adds as it is; w = 0 gives an empty pose the
// bones times 0 and leaves a held one's).
void AddScaledBones(AnimBoneTransform* out, const AnimBoneTransform* source, uint32_t count, float w, bool holds) {
  // Treats the bones as one flat run of floats, which relies on rotation being the first member
  // and on the transforms having no gaps between them.
  float* to = &out->rotation.x;
  const float* from = &source->rotation.x;
  const __m128 scale = _mm_set1_ps(w);
  if (!holds) {
    if (w == 1.0f) {
      std::memcpy(out, source, count * sizeof(AnimBoneTransform));
      return;
    }
    // Runs for w = 0 as well: the slot is marked as holding a pose afterwards and later nodes add
    // to it, so the old contents must be replaced even by zeros.
    ForEachBoneVector(to, from, count, [scale](__m128, __m128 s) { return _mm_mul_ps(s, scale); });
    return;
  }
  if (w == 0.0f) return;
  if (w == 1.0f) {
    ForEachBoneVector(to, from, count, [](__m128 d, __m128 s) { return _mm_add_ps(d, s); });
    return;
  }
  ForEachBoneVector(to, from, count, [scale](__m128 d, __m128 s) { return _mm_add_ps(d, _mm_mul_ps(s, scale)); });
}

}  // namespace

// The constructor reserves the block's size and its init and release functions, and the index it
// gets back finds the state of whichever instance is passed in later.
AnimFragmentNode::AnimFragmentNode(AnimGraph* graph, const FragmentData* data)
    : AnimPipelineNode(graph, 1, 0, 0),
      data_(data),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(State), &InitFragmentState, &ReleaseFragmentState, kTypeName)) {}

// Looked up again on each use instead of being kept, so callers must be ready for null. A non-null
// result also proves that the component exists, which several callers rely on.
const AnimClip* AnimFragmentNode::ClipOf(AnimInstanceContext* ctx) const {
  if (data_->animation == kNoAnimation || ctx->component == nullptr) return nullptr;
  return ctx->component->GetClip(data_->animation);
}

// While a phase from outside drives the clip, the looping bit from the advance record decides, and
// otherwise the node's own setting does.
bool AnimFragmentNode::Loops(const State& state) const {
  if ((state.flags & kFragmentPhaseDriven) != 0) return (state.flags & kFragmentPhaseLooping) != 0;
  return IsLooping();
}

void AnimFragmentNode::Activate(AnimInstanceContext* ctx) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  // A repeated activation must not restart a clip that is already playing.
  if ((state->flags & kFragmentActive) != 0) return;
  state->time = 0.0f;
  ResetRoot(state);
  state->flags = static_cast<uint8_t>((state->flags & kFragmentKeptOnActivate) | kFragmentActive | kFragmentStarted);
  AnimComponentAccess* component = ctx->component;
  if (component != nullptr) component->Notify(kFragmentNotifyActivated, this, 0);
  // Builds the map early when the clip is already there. Evaluate and SubmitDecompression make the
  // same test, which covers a clip or skeleton that arrives later.
  const AnimClip* clip = ClipOf(ctx);
  if (clip != nullptr && component != nullptr && (state->channelToBone == nullptr || state->mappedFor != component->GetSkeleton())) {
    BuildChannelBoneMap(state, *clip, component->GetSkeleton());
  }
  if (component != nullptr) component->MarkTransformsChanged();
}

void AnimFragmentNode::Deactivate(AnimInstanceContext* ctx) {
  auto* state = static_cast<State*>(ctx->PeekBlock(blockIndex_));
  if (state == nullptr) return;
  if ((state->flags & kFragmentActive) != 0 && ctx->component != nullptr) {
    // The stop events and the notification go out before the block is released, because firing
    // events still reads the state.
    FireEvents(ctx, *state, kAnimClipEventsStopped, 0.0f, 0.0f, 1.0f, 0);
    ctx->component->Notify(kFragmentNotifyDeactivated, this, 0);
  }
  // A queued decode may still read the map: the component frees it once its jobs are done.
  const AnimDecodeJobs jobs = ctx->component != nullptr ? ctx->component->DecodeJobs() : AnimDecodeJobs{};
  // Ownership of the map passes to the component while workers may still read it, and the null
  // left behind keeps ReleaseFragmentState from freeing it too. With idle jobs the map stays and
  // goes with the block.
  if (state->channelToBone != nullptr && jobs.pending != nullptr && !jobs.pending->Idle()) {
    ctx->component->DeferRelease(state->channelToBone, [](void* map) { GameHeap().Free(map); });
    state->channelToBone = nullptr;
  }
  ctx->ReleaseBlock(blockIndex_);
}

void AnimFragmentNode::Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  state->flags = static_cast<uint8_t>((state->flags & ~(kFragmentEnded | kFragmentHasLooped | kFragmentWrapped)) |
                                      kFragmentStarted);
  // The start time is in playback time and the state holds clip time, so at rate 2 a start of 10
  // becomes 20.
  state->time = data_->rate * startTime;
  ResetRoot(state);
  const AnimClip* clip = ClipOf(ctx);
  if (clip == nullptr) return;
  const float length = ClipLength(*clip);
  const SyncGroupEntry* group = nullptr;
  if (record.joinSyncGroup != 0 && data_->syncGroup != 0 && ctx->component != nullptr) {
    group = ctx->component->FindSyncGroup(data_->syncGroup);
  }
  // A phase is a fraction of the length, so clips of different lengths line up: phase 0.25 starts
  // a clip of length 60 at 15. This replaces the start time asked for.
  if (group != nullptr) {
    state->time = length * group->phase;
    if ((group->flags & SyncGroupEntry::kWrapped) != 0) state->flags |= kFragmentEnded;
  }
  // Stores the root as it stands at the start time, so that the first evaluation yields the motion
  // since then and not the whole way from the clip's origin.
  if (state->time < length) {
    Quaternion rotation;
    Vector4 translation;
    SampleClipRoot(&rotation, &translation, *clip, state->time);
    StoreRoot(state, rotation, {translation.x, translation.y, translation.z, 0.0f});
    return;
  }
  AnimComponentAccess* component = ctx->component;
  // The start lies at or past the end, so the loop or end is handled here at once. Unlike
  // ReachEnd, this sends the notification without posting the loop or end event ids.
  if (Loops(*state)) {
    component->Notify(kFragmentNotifyLooped, this, 0);
    state->time = 0.0f;
    state->flags |= kFragmentWrapped | kFragmentHasLooped;
  } else {
    component->Notify(kFragmentNotifyEnded, this, 0);
    state->flags |= kFragmentEnded;
    state->time = length;
  }
  // The stored root is that of the loop's end. For a looping clip this makes the part of the delta
  // before the seam come to zero, so motion counts from the clip's start.
  Quaternion loopRotation;
  loopRotation.FromRotationVector(
      {clip->loopRootRotation[0], clip->loopRootRotation[1], clip->loopRootRotation[2], 0.0f});
  StoreRoot(state, loopRotation,
            {clip->loopRootTranslation[0], clip->loopRootTranslation[1], clip->loopRootTranslation[2], 0.0f});
}

// Divides by the rate to get back to playback time: length 60, time 20 and rate 2 leave 20. A
// looping clip reports the time to the end of the current pass, while one that has ended, has a
// single frame or has no positive rate reports no limit.
float AnimFragmentNode::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord&) {
  const auto* state = AnimBlock<State>(ctx, blockIndex_);
  const AnimClip* clip = ClipOf(ctx);
  if (clip == nullptr || clip->frameCount <= 1 || !(data_->rate > 0.0f) || (state->flags & kFragmentEnded) != 0) {
    return kAnimTimeUnlimited;
  }
  return (ClipLength(*clip) - state->time) / data_->rate;
}

// Position and duration are both divided by the rate, so their ratio is still the clip's phase:
// time 20 of length 60 at rate 2 gives 10 of 30.
void AnimFragmentNode::GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord&, float* position,
                                           float* duration) {
  const auto* state = AnimBlock<State>(ctx, blockIndex_);
  const AnimClip* clip = ClipOf(ctx);
  if (clip == nullptr || !(data_->rate > 0.0f)) {
    *position = kAnimTimeUnlimited;
    *duration = kAnimTimeUnlimited;
    return;
  }
  *position = state->time / data_->rate;
  *duration = ClipLength(*clip) / data_->rate;
}

void AnimFragmentNode::PostEvents(AnimInstanceContext* ctx, const State& state, const uint32_t* ids,
                                  uint32_t count) const {
  if (data_->requestPolicy == kPolicyDominantOnly && (state.flags & kFragmentDominant) == 0) return;
  for (uint32_t i = 0; ids != nullptr && i < count; ++i) ctx->component->PostRequest(ids[i]);
}

// Fires the events of one class between two clip times. The looped bit is sent along, so the
// receiver can tell the first pass from later ones.
void AnimFragmentNode::FireEvents(AnimInstanceContext* ctx, const State& state, uint32_t eventClass, float from,
                                  float to, float weight, uint8_t recordFlags) const {
  if (data_->eventPolicy == kPolicyNever) return;
  if (data_->eventPolicy == kPolicyDominantOnly && (state.flags & kFragmentDominant) == 0) return;
  if (data_->animation == kNoAnimation) return;
  FireClipEvents(ctx->component, data_->animation,
                 {eventClass, from, to, weight, static_cast<uint32_t>(recordFlags & AnimAdvanceRecord::kEventDispatch),
                  (state.flags & kFragmentHasLooped) != 0});
}

// Leaves the clock alone; AdvanceTime sets the time itself. A loop is announced on each pass,
// while the end is announced once, guarded by the ended bit.
void AnimFragmentNode::ReachEnd(AnimInstanceContext* ctx, State* state, const AnimAdvanceRecord&) {
  if (Loops(*state)) {
    state->flags |= kFragmentWrapped | kFragmentHasLooped;
    ctx->component->Notify(kFragmentNotifyLooped, this, 0);
    PostEvents(ctx, *state, data_->loopEvents.Get(), data_->loopEventCount);
    return;
  }
  if ((state->flags & kFragmentEnded) != 0) return;
  ctx->component->Notify(kFragmentNotifyEnded, this, 0);
  PostEvents(ctx, *state, data_->endEvents.Get(), data_->endEventCount);
  state->flags |= kFragmentEnded;
}

void AnimFragmentNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  // A second call with the same serial does nothing, so a node reached twice in one update does
  // not move its clock or fire its events twice.
  if (state->lastAdvanceSerial == record.updateSerial) return;
  state->lastAdvanceSerial = record.updateSerial;
  AdvanceTime(ctx, state, record);
  // The frame's last sub-step queues the decode of where the clip now stands.
  if ((record.flags & AnimAdvanceRecord::kLastSubStep) != 0 && record.weight >= kAnimMinWeight) {
    SubmitDecompression(ctx, state, record.updateSerial);
  }
}

uint32_t AnimFragmentNode::JobPosesTaken() { return g_jobPosesTaken; }

void AnimFragmentNode::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  if (ctx->component == nullptr) return;
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  const uint32_t serial = ctx->component->DecodeJobs().serial;
  // Skipped when a decode for the current serial is already queued. A failed submission leaves the
  // "no serial" mark, so it is tried again here.
  if (state->jobSerial != serial) SubmitDecompression(ctx, state, serial);
}

void AnimFragmentNode::SubmitDecompression(AnimInstanceContext* ctx, State* state, uint32_t serial) {
  constexpr uint32_t kMinJobBones = 3;
  AnimComponentAccess* component = ctx->component;
  const AnimDecodeJobs jobs = component != nullptr ? component->DecodeJobs() : AnimDecodeJobs{};
  // Without jobs (every advance and evaluation of an inline component asks) nothing is looked up.
  if (jobs.jobs == nullptr) return;
  const Skeleton* skeleton = component->GetSkeleton();
  const AnimClip* clip = ClipOf(ctx);
  if (skeleton == nullptr || skeleton->GetBoneCount() < kMinJobBones || clip == nullptr || clip->keyData == 0 ||
      clip->frameCount <= 1) {
    return;
  }
  // The map is built before the request is submitted, because a worker may begin reading it at
  // once.
  if (state->channelToBone == nullptr || state->mappedFor != skeleton) BuildChannelBoneMap(state, *clip, skeleton);
  // Filled where the job reads it, so it is not copied again; every field the decode reads is set.
  AnimDecompressRequest* request = jobs.jobs->TakeRequest();
  // Cleared first, so that a refused request leaves a null pose, which TakeJobResult reads as
  // having no result.
  state->job = {nullptr, nullptr, nullptr};
  if (request != nullptr) {
    request->boneCount = skeleton->GetBoneCount();
    request->clip = clip;
    // The final weight and bone ranges belong to the evaluate record, which does not exist yet, so
    // the bones are decoded at full weight and TakeJobResult scales them.
    request->weight = 1.0f;
    request->flags = kAnimRequestFill;
    if (Loops(*state) && (state->flags & kFragmentWrapped) != 0) request->flags |= kAnimRequestLoop;
    FrameAndFraction(*clip, state->time, &request->frame, &request->fraction);
    CopyBoneWeightRanges(request->ranges, nullptr);
    SetAllBones(request->drawableBones);
    std::memcpy(request->bonesPresent, state->bonesPresent, sizeof(request->bonesPresent));
    request->table = nullptr;
    state->job = jobs.jobs->SubmitDecompress(jobs.pending, *request, state->channelToBone, skeleton->GetBones());
  }
  // No room this frame: the evaluation decodes inline.
  state->jobSerial = state->job.pose != nullptr ? serial : kNoFragmentSerial;
  state->jobFrame = jobs.jobs->Frame();
  state->jobTime = state->time;
}

// On false the pose and both root outputs are untouched, so the caller can decode inline as if
// nothing had been queued. On true the result is kept, and another evaluation at the same time in
// this frame can use it again.
bool AnimFragmentNode::TakeJobResult(AnimInstanceContext* ctx, State* state, const AnimEvaluateRecord& record,
                                     Vector4* rootTranslation, Vector4* rootRotation) const {
  const AnimDecodeJobs jobs = ctx->component->DecodeJobs();
  // A request handled after the advance may have moved the clip (a restart): decode where it is.
  if (jobs.jobs == nullptr || state->job.pose == nullptr || state->jobSerial != jobs.serial ||
      state->jobFrame != jobs.jobs->Frame() || state->jobTime != state->time) {
    return false;
  }
  jobs.jobs->PrefetchAhead();
  ++g_jobPosesTaken;
  // Not begun by any worker yet (they are behind, or busy elsewhere): decoded here, straight
  // into the pose, which costs less than decoding it into the output and copying it from there.
  // Its output is never written then: a later evaluation this frame decodes inline too.
  if (jobs.jobs->Withdraw(state->job)) {
    state->job = {nullptr, nullptr, nullptr};
    return false;
  }
  // Workers may still be writing the output, so it must not be read before this returns.
  jobs.jobs->WaitForPending(*jobs.pending);
  const AnimBoneTransform* source = state->job.pose;
  PoseSlot* pose = record.pose;
  AnimBoneTransform* out = pose->Transforms();
  const bool holds = pose->HoldsPose();
  const uint32_t boneCount = ctx->component->GetSkeleton()->GetBoneCount();
  ForEachBoneRange(record.ranges, boneCount, [&](float rangeWeight, uint32_t first, uint32_t end) {
    const float w = record.weight * rangeWeight;
    // The root is handed out unweighted. RootDelta needs the clip's true root, and AddRootMotion
    // applies the record's weight later.
    if (first == 0) {
      *rootTranslation = source[0].translation;
      *rootRotation = source[0].rotation;
    }
    AddScaledBones(out + first, source + first, end - first, w, holds);
  });
  if (state->job.extras != nullptr) ctx->component->ApplyExtraTracks(*state->job.extras, boneCount, false);
  return true;
}

void AnimFragmentNode::AdvanceTime(AnimInstanceContext* ctx, State* state, const AnimAdvanceRecord& record) {
  constexpr uint8_t kCopied = kFragmentPhaseDriven | kFragmentPhaseLooping | kFragmentDominant;
  uint8_t copied = 0;
  if ((record.flags & AnimAdvanceRecord::kJumpToPhase) != 0) copied |= kFragmentPhaseDriven;
  if ((record.flags & AnimAdvanceRecord::kLooping) != 0) copied |= kFragmentPhaseLooping;
  if ((record.flags & AnimAdvanceRecord::kDominant) != 0) copied |= kFragmentDominant;
  // The started bit is read and then cleared before the events fire, so the start events go out on
  // the first advance after a start and not again.
  const bool startEvents = (state->flags & kFragmentStarted) != 0;
  state->flags = static_cast<uint8_t>((state->flags & ~kCopied & ~kFragmentStarted) | copied);
  if (startEvents) FireEvents(ctx, *state, kAnimClipEventsStarted, 0.0f, 0.0f, record.weight, record.flags);
  const AnimClip* clip = ClipOf(ctx);
  // A clip of one frame has no time to pass, so it neither ends nor loops, nor does it publish to
  // its sync group.
  if (clip == nullptr || clip->frameCount <= 1 || (state->flags & kFragmentEnded) != 0) return;
  ctx->component->MarkTransformsChanged();
  const float length = ClipLength(*clip);
  const float before = state->time;
  // The driver sets the time directly, and the rate and step play no part: phase 0.5 of length 60
  // is time 30.
  if ((record.flags & AnimAdvanceRecord::kJumpToPhase) != 0) {
    state->time = length * record.targetPhase;
    const bool wrapped = (record.flags & AnimAdvanceRecord::kWrapped) != 0;
    // A wrap fires up to the end and nothing after it in this step.
    const float until = wrapped ? length : state->time;
    // If the time was 50 of 60 and the driver wrapped to phase 0.1, events from 50 to 60 fire, and
    // those from 0 to 6 do not, though the time is now 6.
    if (until > before) FireEvents(ctx, *state, kAnimClipEventsTimed, before, until, record.weight, record.flags);
    if (wrapped) ReachEnd(ctx, state, record);
    PublishSyncGroup(ctx, record);
    return;
  }
  // A negative or NaN step counts as zero.
  const float step = record.step > 0.0f ? record.step : 0.0f;
  const float next = state->time + data_->rate * step;
  // The overshoot past the end fires nothing.
  const float until = next < length ? next : length;
  if (until > before) FireEvents(ctx, *state, kAnimClipEventsTimed, before, until, record.weight, record.flags);
  // At length 60 the end is reached from 59.99 on, so rounding cannot leave a sliver of the clip
  // for one more step. The timed events have fired by then and so come before the loop or end
  // events.
  if (next < length - kEndTolerance) {
    state->time = next;
  } else {
    ReachEnd(ctx, state, record);
    // A looping clip restarts at 0, dropping the overshoot; a finished one holds at its length.
    state->time = Loops(*state) ? 0.0f : length;
  }
  PublishSyncGroup(ctx, record);
}

// Runs after the time has been updated, so that clips joining through Start read where this one
// now stands. The query record passed on is a filler that GetPlaybackPosition does not read.
void AnimFragmentNode::PublishSyncGroup(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  if (data_->syncGroup == 0) return;
  SyncGroupEntry entry = {};
  GetPlaybackPosition(ctx, {0, 0, -1, 0}, &entry.position, &entry.duration);
  entry.phase = entry.duration > 0.0f ? entry.position / entry.duration : 0.0f;
  if ((record.flags & AnimAdvanceRecord::kWrapped) != 0) entry.flags |= SyncGroupEntry::kWrapped;
  if ((record.flags & AnimAdvanceRecord::kLooping) != 0) entry.flags |= SyncGroupEntry::kLooping;
  ctx->component->SetSyncGroup(data_->syncGroup, entry);
}

void AnimFragmentNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  if (record.weight < kAnimMinWeight) {
    ResetRoot(state);
    return;
  }
  PoseSlot* pose = record.pose;
  if (pose == nullptr || pose->Buffer() == nullptr) return;
  AnimComponentAccess* component = ctx->component;
  const Skeleton* skeleton = component != nullptr ? component->GetSkeleton() : nullptr;
  if (skeleton == nullptr) return;
  const AnimClip* clip = ClipOf(ctx);
  // With nothing to decode, the rest pose is added at the same weight, so this node still
  // contributes its share to a blend. A clip with extra tracks but no bone keys goes on to the
  // decode.
  if (clip == nullptr || (clip->keyData == 0 && clip->extraTrackCount == 0)) {
    pose->AddRestPose(record.ranges, *skeleton, record.weight);
    pose->SetHoldsPose(true);
    return;
  }
  if (state->channelToBone == nullptr || state->mappedFor != skeleton) BuildChannelBoneMap(state, *clip, skeleton);
  const uint32_t boneCount = skeleton->GetBoneCount();
  if (clip->frameCount <= 1) {
    float weights[kMaxClipChannels];
    ExpandBoneWeights(record.ranges, weights, boneCount);
    // Read before the decode and kept, because the fill step below must make the same choice
    // between storing and adding as the decode did.
    const bool holdsPose = pose->HoldsPose();
    DecodeSingleFrameClip(boneCount, *clip, state->channelToBone, weights, skeleton->GetBones(), record.weight,
                          pose->Transforms(), holdsPose);
    if (clip->extraTrackCount != 0) {
      ExtraTrackMemory extras;
      DecodeSingleFrameExtraTracks(boneCount, *clip, extras.Area());
      component->ApplyExtraTracks(*extras.Area(), boneCount, true);
    }
    if ((record.flags & AnimEvaluateRecord::kFillUnanimated) != 0) {
      FillUnanimatedBones(record, *skeleton, state->bonesPresent, holdsPose);
    }
    pose->SetHoldsPose(true);
    component->MarkTransformsChanged();
    return;
  }
  AnimDecompressRequest request = {};
  request.boneCount = boneCount;
  request.clip = clip;
  request.weight = record.weight;
  // The frame is needed even when the queued result is used, since RootDelta treats a wrap on
  // frame 0 differently.
  FrameAndFraction(*clip, state->time, &request.frame, &request.fraction);
  Vector4 rootTranslation = {0, 0, 0, 0};
  Vector4 rootRotation = {0, 0, 0, 0};
  if (!TakeJobResult(ctx, state, record, &rootTranslation, &rootRotation)) {
    DecodeInline(ctx, state, *clip, record, &request, &rootTranslation, &rootRotation);
  }
  // Set after the bones are written, as both ways of decoding ask whether the slot already held a
  // pose.
  pose->SetHoldsPose(true);
  AddRootMotion(state, *clip, record, request.frame, rootTranslation, rootRotation);
  component->MarkTransformsChanged();
}

// Writes straight into the pose, so unlike the queued request this one carries the record's
// weight, ranges and flags, and asks to accumulate if the slot already holds a pose.
void AnimFragmentNode::DecodeInline(AnimInstanceContext* ctx, State* state, const AnimClip& clip,
                                    const AnimEvaluateRecord& record, AnimDecompressRequest* request,
                                    Vector4* rootTranslation, Vector4* rootRotation) const {
  PoseSlot* pose = record.pose;
  AnimComponentAccess* component = ctx->component;
  const Skeleton* skeleton = component->GetSkeleton();
  if ((record.flags & AnimEvaluateRecord::kSkipAlignment) != 0) request->flags |= kAnimRequestCarried;
  if ((record.flags & AnimEvaluateRecord::kFillUnanimated) != 0) request->flags |= kAnimRequestFill;
  if (pose->HoldsPose()) request->flags |= kAnimRequestAccumulate;
  if (Loops(*state) && (state->flags & kFragmentWrapped) != 0) request->flags |= kAnimRequestLoop;
  CopyBoneWeightRanges(request->ranges, record.ranges);
  SetAllBones(request->drawableBones);
  std::memcpy(request->bonesPresent, state->bonesPresent, sizeof(request->bonesPresent));
  ExtraTrackMemory extras;
  // A null area tells the code below that there are no extra tracks to apply.
  AnimExtraTrackArea* area = clip.extraTrackCount != 0 ? extras.Area() : nullptr;
  DecodeClipFrame(*request, state->channelToBone, skeleton->GetBones(), pose->Transforms(), area, rootTranslation,
                  rootRotation);
  if (area != nullptr) component->ApplyExtraTracks(*area, skeleton->GetBoneCount(), false);
}

void AnimFragmentNode::AddRootMotion(State* state, const AnimClip& clip, const AnimEvaluateRecord& record,
                                     int32_t frame, const Vector4& rootTranslation, const Vector4& rootRotation) const {
  if (clip.rootMotion == 0) return;
  Vector3 moved, turned;
  RootDelta(state, clip, frame, rootTranslation, rootRotation, &moved, &turned);
  const bool mirrored = (record.flags & AnimEvaluateRecord::kMirrored) != 0;
  PoseBuffer* buffer = record.pose->Buffer();
  // Mirroring across the plane x = 0 negates x of a translation but y and z of a rotation vector:
  // a move of (1, 0, 2) becomes (-1, 0, 2) and a turn of (a, b, c) becomes (a, -b, -c). The
  // weighted result is added, so other nodes' motion in the buffer is kept.
  if (Moves(moved)) {
    buffer->rootTranslation.x += (mirrored ? -moved.x : moved.x) * state->rootMotionScale[0] * record.weight;
    buffer->rootTranslation.y += moved.y * state->rootMotionScale[1] * record.weight;
    buffer->rootTranslation.z += moved.z * state->rootMotionScale[2] * record.weight;
  }
  if (Moves(turned)) {
    buffer->rootRotation.x += turned.x * record.weight;
    buffer->rootRotation.y += (mirrored ? -turned.y : turned.y) * record.weight;
    buffer->rootRotation.z += (mirrored ? -turned.z : turned.z) * record.weight;
  }
}

}  // namespace zyn
