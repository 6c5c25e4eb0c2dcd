/*
 * Plays one clip: keeps its time per instance, reports activation, loops and the end to the
 * component, and decodes the current frame into a pose slot. Start sets the time, Advance moves it
 * once per update serial and calls ReachEnd at the end, and Evaluate turns it into a frame and a
 * fraction. The map from clip channels to bones is built by Activate or, failing that, by
 * Evaluate. The flag byte connects the steps: a loop sets the wrapped flag, which Evaluate passes
 * to the decoder and clears.
 */
#include "engine/anim/nodes/AnimFragmentNode.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/anim/graph/AnimClip.h"
#include "engine/anim/graph/AnimClipDecode.h"
#include "engine/anim/graph/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/PoseSlot.h"
#include "engine/anim/graph/Skeleton.h"
#include "engine/core/memory/MemorySystem.h"

namespace zyn {

namespace {

// The map is 250 u16 entries while a clip counts channels in a u8: a clip over 250 channels
// never resolves (the clip check refuses it), so the map always covers every channel.
static_assert(kMaxClipChannels == 250, "the channel map holds one entry per possible channel");

constexpr uint32_t kNoFragmentSerial = 0xFFFFFFFFu;
constexpr float kEndTolerance = 0.01f;  // a clip this close to its length has ended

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
// These three are written by Advance from its record, so Activate leaves them as they were while
// it clears the rest.
constexpr uint8_t kFragmentKeptOnActivate = kFragmentPhaseDriven | kFragmentPhaseLooping | kFragmentDominant;

enum FragmentNotify : uint32_t {
  kFragmentNotifyActivated = 0,
  kFragmentNotifyDeactivated = 1,
  kFragmentNotifyEnded = 2,
  kFragmentNotifyLooped = 3,
};

enum FragmentPolicy : uint8_t { kPolicyAlways = 0, kPolicyDominantOnly = 1, kPolicyNever = 2 };

// Every frame counts for its full duration, the last one included: 30 frames of 3 units give 90.
float ClipLength(const AnimClip& clip) {
  return static_cast<float>(clip.frameCount) * static_cast<float>(clip.frameDuration);
}

void CreateFragmentNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                        const uint32_t* parameters) {
  const auto* data = reinterpret_cast<const FragmentData*>(parameters);
  auto* node = new (memory->Alloc(sizeof(AnimFragmentNode))) AnimFragmentNode(graph, data);
  AddNodeLinks(memory, links, node);
}

const AnimNodeRegistrar kFragmentType(AnimFragmentNode::kTypeName, &CreateFragmentNode);

}  // namespace

struct AnimFragmentNode::State {
  uint16_t* channelToBone;    // made on the first use with a clip, freed with the block
  uint32_t bonesPresent[kBoneSetWords];
  const Skeleton* mappedFor;  // the skeleton the map was built for
  float time;
  uint32_t lastAdvanceSerial;
  uint8_t flags;
};

namespace {

void InitFragmentState(void* memory) {
  auto* state = static_cast<AnimFragmentNode::State*>(memory);
  // Zeroed memory means no map, no skeleton and no flags, which makes the first use build the map.
  // The serial needs its own marker so that an advance with serial 0 is not taken for a repeat.
  std::memset(state, 0, sizeof(*state));
  state->lastAdvanceSerial = kNoFragmentSerial;
}

void ReleaseFragmentState(void* memory) {
  auto* state = static_cast<AnimFragmentNode::State*>(memory);
  // The map is a separate heap allocation, so it has to be freed here before the block's memory
  // goes.
  if (state->channelToBone != nullptr) GameHeap().Free(state->channelToBone);
  state->channelToBone = nullptr;
}

// Channel i drives the bone its id names when the skeleton has it.
void BuildChannelBoneMap(AnimFragmentNode::State* state, const AnimClip& clip, const Skeleton* skeleton) {
  // Without a skeleton the count is 0, so every id is rejected below and all channels stay
  // unmapped.
  const uint32_t boneCount = skeleton != nullptr ? skeleton->GetBoneCount() : 0;
  // The array has room for the largest clip, so a rebuild for another skeleton reuses it.
  if (state->channelToBone == nullptr) {
    state->channelToBone =
        static_cast<uint16_t*>(GameHeap().Alloc(kMaxClipChannels * sizeof(uint16_t), kMemMisc));
  }
  // Both the bone set and the map are cleared first, so nothing from the previous skeleton
  // remains.
  std::memset(state->bonesPresent, 0, sizeof(state->bonesPresent));
  for (uint32_t c = 0; c < kMaxClipChannels; ++c) state->channelToBone[c] = kUnmappedChannel;
  const uint16_t* ids = clip.boneIds.Get();
  for (uint32_t c = 0; ids != nullptr && c < clip.channelCount; ++c) {
    if (ids[c] >= boneCount) continue;
    state->channelToBone[c] = ids[c];
    // One bit per bone, 32 to a word: bone 37 sets bit 5 of word 1.
    state->bonesPresent[ids[c] >> 5] |= 1u << (ids[c] & 31);
  }
  // Activate and Evaluate compare this pointer to decide whether the map must be rebuilt.
  state->mappedFor = skeleton;
}

}  // namespace

AnimFragmentNode::AnimFragmentNode(AnimGraph* graph, const FragmentData* data)
    : AnimPipelineNode(graph, 1, 0, 0),
      data_(data),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(State), &InitFragmentState, &ReleaseFragmentState, kTypeName)) {}

const AnimClip* AnimFragmentNode::ClipOf(AnimInstanceContext* ctx) const {
  // A clip is returned only when there is a component. Start, Advance and ReachEnd depend on this:
  // once they have a clip they use ctx->component without testing it.
  if (data_->animation == kNoAnimation || ctx->component == nullptr) return nullptr;
  return ctx->component->GetClip(data_->animation);
}

bool AnimFragmentNode::Loops(const State& state) const {
  // While the phase is driven from outside, the driver's looping flag overrides the node's own
  // setting.
  if ((state.flags & kFragmentPhaseDriven) != 0) return (state.flags & kFragmentPhaseLooping) != 0;
  return IsLooping();
}

void AnimFragmentNode::Activate(AnimInstanceContext* ctx) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  // A repeated Activate must not rewind a clip that is already playing.
  if ((state->flags & kFragmentActive) != 0) return;
  state->time = 0.0f;
  state->flags = static_cast<uint8_t>((state->flags & kFragmentKeptOnActivate) | kFragmentActive | kFragmentStarted);
  AnimComponentAccess* component = ctx->component;
  if (component != nullptr) component->Notify(kFragmentNotifyActivated, this, 0);
  const AnimClip* clip = ClipOf(ctx);
  // The map is built early when the clip is already available; otherwise Evaluate does it on first
  // use.
  if (clip != nullptr && component != nullptr && (state->channelToBone == nullptr || state->mappedFor != component->GetSkeleton())) {
    BuildChannelBoneMap(state, *clip, component->GetSkeleton());
  }
  if (component != nullptr) component->MarkTransformsChanged();
}

void AnimFragmentNode::Deactivate(AnimInstanceContext* ctx) {
  auto* state = static_cast<State*>(ctx->PeekBlock(blockIndex_));
  if (state == nullptr) return;
  // The block may exist without Activate having run, for example after Start alone. It is then
  // released without a notification.
  if ((state->flags & kFragmentActive) != 0 && ctx->component != nullptr) {
    ctx->component->Notify(kFragmentNotifyDeactivated, this, 0);
  }
  ctx->ReleaseBlock(blockIndex_);
}

void AnimFragmentNode::Start(AnimInstanceContext* ctx, const AnimStartRecord&, float startTime) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  state->flags = static_cast<uint8_t>((state->flags & ~(kFragmentEnded | kFragmentHasLooped | kFragmentWrapped)) |
                                      kFragmentStarted);
  // The start time is given in playback time and stored in clip time: 10 at rate 2 starts at 20.
  state->time = data_->rate * startTime;
  const AnimClip* clip = ClipOf(ctx);
  if (clip == nullptr) return;
  const float length = ClipLength(*clip);
  // Starting at or past the end counts as reaching it at once: a looping clip goes to 0 rather
  // than to the remainder, another holds at its length. The component is notified, but no loop or
  // end events are posted, unlike in ReachEnd.
  if (state->time < length) return;
  AnimComponentAccess* component = ctx->component;
  if (Loops(*state)) {
    component->Notify(kFragmentNotifyLooped, this, 0);
    state->time = 0.0f;
    state->flags |= kFragmentWrapped | kFragmentHasLooped;
  } else {
    component->Notify(kFragmentNotifyEnded, this, 0);
    state->flags |= kFragmentEnded;
    state->time = length;
  }
}

float AnimFragmentNode::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord&) {
  const auto* state = AnimBlock<State>(ctx, blockIndex_);
  const AnimClip* clip = ClipOf(ctx);
  // Clips that cannot run out report no limit: a missing clip, a single frame, a rate that is not
  // positive, or one that has already ended.
  if (clip == nullptr || clip->frameCount <= 1 || !(data_->rate > 0.0f) || (state->flags & kFragmentEnded) != 0) {
    return kAnimTimeUnlimited;
  }
  // Converted back to playback time: length 90, time 30 and rate 2 leave 30. For a looping clip
  // this is the rest of the current pass.
  return (ClipLength(*clip) - state->time) / data_->rate;
}

void AnimFragmentNode::GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord&, float* position,
                                           float* duration) {
  const auto* state = AnimBlock<State>(ctx, blockIndex_);
  const AnimClip* clip = ClipOf(ctx);
  // The rate test keeps the divisions below valid. Unlike GetTimeRemaining, this still answers for
  // ended and single-frame clips.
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
  // The dominant flag is the one copied by the latest Advance, so under this policy a clip that is
  // not dominant in this update posts nothing.
  if (data_->requestPolicy == kPolicyDominantOnly && (state.flags & kFragmentDominant) == 0) return;
  for (uint32_t i = 0; ids != nullptr && i < count; ++i) ctx->component->PostRequest(ids[i]);
}

// Handles flags, notification and events only; the caller sets the time.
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
  // From here Advance leaves the time alone until Start or Activate clears the flag.
  state->flags |= kFragmentEnded;
}

void AnimFragmentNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  // A node reached through several links moves only once per update; the first record decides the
  // step and the flags.
  if (state->lastAdvanceSerial == record.updateSerial) return;
  state->lastAdvanceSerial = record.updateSerial;
  constexpr uint8_t kCopied = kFragmentPhaseDriven | kFragmentPhaseLooping | kFragmentDominant;
  uint8_t copied = 0;
  if ((record.flags & AnimAdvanceRecord::kJumpToPhase) != 0) copied |= kFragmentPhaseDriven;
  if ((record.flags & AnimAdvanceRecord::kLooping) != 0) copied |= kFragmentPhaseLooping;
  if ((record.flags & AnimAdvanceRecord::kDominant) != 0) copied |= kFragmentDominant;
  // The copied flags are replaced, not added to, so dominance or a driven phase lasts only as long
  // as the records ask for it.
  state->flags = static_cast<uint8_t>((state->flags & ~kCopied & ~kFragmentStarted) | copied);
  const AnimClip* clip = ClipOf(ctx);
  // Tested after the flags are copied, so those stay current even when the time does not move.
  if (clip == nullptr || clip->frameCount <= 1 || (state->flags & kFragmentEnded) != 0) return;
  ctx->component->MarkTransformsChanged();
  const float length = ClipLength(*clip);
  if ((record.flags & AnimAdvanceRecord::kJumpToPhase) != 0) {
    // The phase sets the time directly and the step is ignored: phase 0.25 of length 90 gives
    // 22.5. Here the end is signalled by the record's wrapped flag, not by comparing times.
    state->time = length * record.targetPhase;
    if ((record.flags & AnimAdvanceRecord::kWrapped) != 0) ReachEnd(ctx, state, record);
    return;
  }
  // A negative or NaN step counts as 0.
  const float step = record.step > 0.0f ? record.step : 0.0f;
  const float next = state->time + data_->rate * step;
  // With length 90 the limit is 89.99, so a next time of 89.995 already counts as the end.
  if (next < length - kEndTolerance) {
    state->time = next;
    return;
  }
  // Must come before the time is set, because it updates the flags and posts the events for this
  // pass.
  ReachEnd(ctx, state, record);
  // A looping clip restarts at 0, dropping the overshoot; a finished one holds at its length.
  state->time = Loops(*state) ? 0.0f : length;
}

void AnimFragmentNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  PoseSlot* pose = record.pose;
  if (record.weight < kAnimMinWeight || pose == nullptr || pose->Buffer() == nullptr) return;
  AnimComponentAccess* component = ctx->component;
  const Skeleton* skeleton = component != nullptr ? component->GetSkeleton() : nullptr;
  if (skeleton == nullptr) return;
  const AnimClip* clip = ClipOf(ctx);
  // A clip without any tracks contributes the rest pose at its weight, so the blend does not lose
  // that share.
  if (clip == nullptr || (clip->keyData == 0 && clip->extraTrackCount == 0)) {
    pose->AddRestPose(record.ranges, *skeleton, record.weight);
    pose->SetHoldsPose(true);
    return;
  }
  // Covers a clip that was not available at Activate and a skeleton that has changed since.
  if (state->channelToBone == nullptr || state->mappedFor != skeleton) BuildChannelBoneMap(state, *clip, skeleton);
  const uint32_t boneCount = skeleton->GetBoneCount();
  // A single frame needs no time, so the request with frame and fraction is skipped.
  if (clip->frameCount <= 1) {
    float weights[kMaxClipChannels];
    ExpandBoneWeights(record.ranges, weights, boneCount);
    DecodeSingleFrameClip(boneCount, *clip, state->channelToBone, weights, skeleton->GetBones(), record.weight,
                          pose->Transforms(), pose->HoldsPose());
  } else {
    AnimDecompressRequest request = {};
    request.boneCount = boneCount;
    request.clip = clip;
    request.weight = record.weight;
    // Time 50 with a frame duration of 4 gives 12.5: frame 12, fraction 0.5.
    const float frames = state->time / static_cast<float>(clip->frameDuration);
    const float whole = std::floor(frames);
    request.frame = static_cast<int32_t>(whole);
    request.fraction = frames - whole;
    // The last frame has no successor to blend towards, so it is held for its whole duration: with
    // 30 frames of 3 units, times from 87 to 90 all give frame 29, fraction 0.
    if (request.frame >= static_cast<int32_t>(clip->frameCount) - 1) {
      request.frame = static_cast<int32_t>(clip->frameCount) - 1;
      request.fraction = 0.0f;
    }
    // A slot that already holds a pose is added to; otherwise this clip is the first to write it.
    request.flags = static_cast<uint8_t>(pose->HoldsPose() ? kAnimRequestAccumulate : 0);
    // Only the first decode after a wrap carries the loop flag, since it is cleared right after.
    if ((state->flags & kFragmentWrapped) != 0) request.flags |= kAnimRequestLoop;
    state->flags &= static_cast<uint8_t>(~kFragmentWrapped);
    CopyBoneWeightRanges(request.ranges, record.ranges);
    SetAllBones(request.drawableBones);
    std::memcpy(request.bonesPresent, state->bonesPresent, sizeof(request.bonesPresent));
    DecodeClipFrame(request, state->channelToBone, skeleton->GetBones(), pose->Transforms(), nullptr, nullptr,
                    nullptr);
  }
  // Tells the next node writing to this slot to add to it instead of starting over.
  pose->SetHoldsPose(true);
  component->MarkTransformsChanged();
}

}  // namespace zyn
