/*
 * Supplies the functions that animation bytecode calls, grouped in numbered tables. Each takes its
 * arguments from the interpreter's stack and leaves any answer there. Targets are built over
 * several calls that share the interpreter's builder: begin a target, open a choice, queue
 * requests into it, end the choice, then apply the target. While no target is being built, the
 * same queue call feeds the layer's sequence queue instead.
 */
#include "engine/anim/layered/program/AnimProgramNatives.h"

#include <algorithm>

#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/program/AnimProgramVM.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/AnimSequenceQueue.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/anim/layered/AnimTarget.h"
#include "engine/core/log/Log.h"
#include "engine/core/math/Truncate.h"

namespace zyn {

namespace {

static_assert(AnimScriptParameters::kHeldTarget >= static_cast<int32_t>(kStaticTargetCount),
              "the held target's index lies past the static table");

constexpr int32_t kNoBound = -1;
constexpr int32_t kAnyRow = -1;
// These bits are the bytecode's own flag layout; QueueRequest translates them into the queue's
// flags, apart from the mode bits, which pass through unchanged.
constexpr uint32_t kFlagWrapSync = 0x8;
constexpr uint32_t kFlagMirror = 0x10;
constexpr uint32_t kFlagCoin = 0x80;
constexpr uint32_t kFlagMirrorDiffers = 0x1;

// Drops the fraction and limits the result to what a 16-bit frame can hold, with -1 as the floor:
// 12.9 gives 12, 40000 gives 32767, -5 gives -1.
int16_t FrameWord(float frames) {
  return static_cast<int16_t>(std::clamp(TruncateSaturated(frames), -1, static_cast<int32_t>(INT16_MAX)));
}

// 0: (blend-in, start frame, flags, row) -> a sequence entry, on the target being built or the queue.
void QueueRequest(AnimProgramVM& vm) {
  // The top of the stack comes off first, so a program pushes row, flags, start frame and blend-in
  // in that order.
  const float blendIn = vm.PopFloat();
  const float startFrame = vm.PopFloat();
  const uint32_t flags = static_cast<uint32_t>(vm.PopInt());
  const int32_t row = vm.PopInt();
  AnimLayer& layer = *vm.Layer();
  const AnimRequest* request = RequestAt(LayerSet(layer), row);
  AnimSequenceEntry entry = MakeSequenceEntry(static_cast<int16_t>(std::clamp(row, -1, static_cast<int32_t>(INT16_MAX))));
  // A row the set lacks still makes an entry, at normal speed.
  entry.speed = request != nullptr ? static_cast<float>(request->speed) / kAnimSpeedOne : 1.0f;
  entry.startFrame = FrameWord(startFrame);
  entry.blendInFrames = FrameWord(blendIn);
  uint16_t entryFlags = static_cast<uint16_t>(flags & kQueueModeMask);
  if (flags & kFlagWrapSync) entryFlags |= kQueueWrapSync;
  if (flags & kFlagCoin) entryFlags |= kQueueMirrorByCoin;
  // The program's argument inverts the mirror flag: flag set with argument 0 mirrors, flag set
  // with argument 1 does not, flag clear with argument 1 does.
  if (((flags & kFlagMirror) != 0) != (layer.programArgument != 0)) entryFlags |= kQueueMirrored;
  entry.flags = entryFlags;
  AnimTargetBuilder& builder = vm.Builder();
  if (!builder.building) {
    Enqueue(layer, entry);
  } else if (builder.choice == nullptr) {
    Log("AnimProgram: a request queued while building a target with no choice open; dropped");
  } else {
    AppendToChoice(builder.choice, entry);
  }
}

// 1: (flags, upper, lower, row) -> whether the layer's current frame lies in [lower, upper].
void FrameWithin(AnimProgramVM& vm) {
  const uint32_t flags = static_cast<uint32_t>(vm.PopInt());
  const int32_t upper = vm.PopInt();
  const int32_t lower = vm.PopInt();
  const int32_t row = vm.PopInt();
  AnimLayer& layer = *vm.Layer();
  bool result = false;
  // Without a current channel there is no frame to test, and the answer stays false.
  if (layer.currentChannel < layer.channelCount) {
    const int32_t frame = layer.channels[layer.currentChannel].CurrentFrame();
    // Both bounds are inclusive, and -1 leaves a side open: lower 10 with upper -1 accepts frame
    // 25 and rejects frame 9.
    result = (lower == kNoBound || frame >= lower) && (upper == kNoBound || frame <= upper);
  }
  if (result && row != kAnyRow) {
    const AnimRequest* request = RequestAt(LayerSet(layer), row);
    // A matching row number is not enough: the layer must also have as many channels as the
    // request has animations.
    result = row == layer.currentRow && request != nullptr && RequestAnimationCount(*request) == layer.channelCount;
  }
  if (result && (flags & kFlagMirrorDiffers)) {
    // A mirrored layer passes with argument 0 and fails with argument 1; an unmirrored one does
    // the reverse.
    result = ((layer.flags & kLayerMirrorEffective) != 0) != (layer.programArgument != 0);
  }
  vm.PushBool(result);
}

void BeginTarget(AnimProgramVM& vm) {
  const int32_t index = vm.PopInt();
  const AnimScriptParameters& parameters = vm.Layer()->scriptParameters;
  AnimTarget* target =
      index == AnimScriptParameters::kHeldTarget ? parameters.heldTarget : StaticAnimTarget(static_cast<uint32_t>(index));
  if (target == nullptr) {
    // Fail only records the breach; the interpreter ends the run once this function returns.
    vm.Fail(AnimProgramBreach::kBadTarget);
    return;
  }
  vm.Builder().target = target;
  vm.Builder().building = true;
}

// A choice still open is neither added nor freed here. It stays with the builder until NewChoice,
// a reset or the interpreter's destructor frees it.
void ApplyTarget(AnimProgramVM& vm) {
  AnimTargetBuilder& builder = vm.Builder();
  if (builder.building && builder.target != nullptr) builder.target->Apply(*vm.Layer());
  builder.building = false;
  builder.target = nullptr;
}

// The pushed number is an index for BeginTarget to pop.
void PushRandomTarget(AnimProgramVM& vm) { vm.PushInt(kStaticRandomTarget); }

void NewChoice(AnimProgramVM& vm) {
  AnimTargetBuilder& builder = vm.Builder();
  if (!builder.building) return;
  // A choice that was never ended is discarded, so two NewChoice calls in a row keep just the
  // second.
  FreeChoiceEntry(builder.choice);
  builder.choice = CreateChoiceEntry();
}

void EndChoice(AnimProgramVM& vm) {
  AnimTargetBuilder& builder = vm.Builder();
  if (!builder.building || builder.choice == nullptr || builder.target == nullptr) return;
  builder.target->AddChoice(builder.choice);
  // The target holds the choice now; dropping the pointer keeps the builder from freeing it later.
  builder.choice = nullptr;
}

void PushRandomChoiceTarget(AnimProgramVM& vm) { vm.PushInt(kStaticRandomChoiceTarget); }
void PushTurnChoiceTarget(AnimProgramVM& vm) { vm.PushInt(kStaticTurnChoiceTarget); }
void PushGetupChoiceTarget(AnimProgramVM& vm) { vm.PushInt(kStaticGetupChoiceTarget); }
void PushZeroFloat(AnimProgramVM& vm) { vm.PushFloat(0.0f); }
void PushZeroInt(AnimProgramVM& vm) { vm.PushInt(0); }
void PushFalse(AnimProgramVM& vm) { vm.PushBool(false); }

// A function's position is its number in bytecode, so QueueRequest is 0 and EndChoice is 6.
// Reordering or inserting would redirect existing programs.
constexpr AnimNative kEngineTable[] = {QueueRequest, FrameWithin, BeginTarget, ApplyTarget,
                                       PushRandomTarget, NewChoice, EndChoice};
// Repeated functions keep every number filled: 3 to 5 answer 0.0, 6 to 8 answer 0 and 9 to 14
// answer false.
constexpr AnimNative kGameTable[] = {PushRandomChoiceTarget, PushTurnChoiceTarget, PushGetupChoiceTarget,
                                     PushZeroFloat, PushZeroFloat, PushZeroFloat,
                                     PushZeroInt, PushZeroInt, PushZeroInt,
                                     PushFalse, PushFalse, PushFalse, PushFalse, PushFalse, PushFalse};

// While this is empty, a bytecode call into table 1 ends the run with kBadNative.
AnimNativeTable g_playerTable = {nullptr, 0};

}  // namespace

AnimNativeTable AnimNatives(uint32_t table) {
  switch (table) {
    case kEngineNatives:
      return {kEngineTable, static_cast<uint32_t>(std::size(kEngineTable))};
    case kPlayerNatives:
      return g_playerTable;
    case kGameNatives:
      return {kGameTable, static_cast<uint32_t>(std::size(kGameTable))};
    default:
      return {nullptr, 0};
  }
}

void SetPlayerAnimNatives(const AnimNative* functions, uint32_t count) {
  // Only the pointer is kept, so the caller's array must outlive its use. A null pointer forces
  // the count to 0, whatever was passed.
  g_playerTable = functions != nullptr ? AnimNativeTable{functions, count} : AnimNativeTable{nullptr, 0};
}

}  // namespace zyn
