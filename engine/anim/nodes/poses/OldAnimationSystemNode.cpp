/*
 * Drives the owner's player through the OldAnimationPlayers service and adds its output to the
 * graph's pose. Activate stores the clock and asks for a player, Advance steps the player when the
 * clock has moved on, and Evaluate reads its transforms into a stack slot and combines that into
 * the record's slot. The stored clock lives in an instance block reserved by the constructor, so
 * it is kept per instance and not in the node.
 */
#include "engine/anim/nodes/poses/OldAnimationSystemNode.h"

#include <new>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRecords.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/pose/PoseSlot.h"
#include "engine/anim/nodes/values/AnimGameClock.h"
#include "engine/anim/nodes/poses/OldAnimationPlayers.h"

namespace zyn {

namespace {

constexpr float kLeastPlayerWeight = 0.00001f;
constexpr float kPlayerStepUnitsPerFrame = 100.0f;   // graph steps are 30 Hz frames x 100
constexpr uint32_t kMostPlayerBones = kDefaultRangeLastBone + 1;

void CreateOldAnimationSystemNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                                  const uint32_t*) {
  auto* node = new (memory->Alloc(sizeof(OldAnimationSystemNode))) OldAnimationSystemNode(graph);
  AddNodeLinks(memory, links, node);
}

const AnimNodeRegistrar kOldAnimationSystemType(OldAnimationSystemNode::kTypeName, &CreateOldAnimationSystemNode);

}  // namespace

OldAnimationSystemNode::OldAnimationSystemNode(AnimGraph* graph)
    : AnimPipelineNode(graph, 1, 0, 0),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(State), nullptr, nullptr, kTypeName)) {}

void OldAnimationSystemNode::Activate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Activate(ctx);
  AnimBlock<State>(ctx, blockIndex_)->lastClock = GetAnimGameClock().Milliseconds();
  GetOldAnimationPlayers().Attach(ctx->owner);
}

void OldAnimationSystemNode::Deactivate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Deactivate(ctx);
  ctx->ReleaseBlock(blockIndex_);
}

void OldAnimationSystemNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  // This test comes before the clock is stored, so a weightless advance does not use up the tick
  // for a weighted one that follows.
  if (record.weight < kLeastPlayerWeight) return;
  State* state = AnimBlock<State>(ctx, blockIndex_);
  const uint32_t now = GetAnimGameClock().Milliseconds();
  if (now == state->lastClock) return;   // this game tick's update already ran
  state->lastClock = now;
  // A step of 250 reaches the player as 2.5 frames.
  GetOldAnimationPlayers().Advance(ctx->owner, record.step / kPlayerStepUnitsPerFrame);
}

void OldAnimationSystemNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  if (record.weight < kLeastPlayerWeight || record.pose == nullptr) return;
  const uint32_t bones = record.boneCount < kMostPlayerBones ? record.boneCount : kMostPlayerBones;
  // Sized for the clamp's upper limit, so whatever count passes the clamp fits.
  alignas(PoseBuffer) uint8_t memory[PoseSlot::ExternalSize(kMostPlayerBones)];
  PoseSlot player;
  player.PlaceExternal(bones, memory);
  PoseBuffer& buffer = *player.Buffer();
  if (!GetOldAnimationPlayers().Evaluate(ctx->owner, buffer.transforms, bones, &buffer.rootTranslation,
                                         &buffer.rootRotation)) {
    player.Release();
    return;
  }
  // The player wrote straight into the buffer, so the slot is marked by hand as holding a pose
  // before it is combined.
  player.SetHoldsPose(true);
  record.pose->Combine(player, nullptr, PoseSlot::kAdd, record.ranges, record.weight);
  player.Release();
}

}  // namespace zyn
