/*
 * Lays the component's face animation over the pose of the first input, with a weight that ramps
 * when the face player starts or stops. Evaluate does all the work: it runs the inputs, compares
 * the player's playing state with the one stored last time, moves the fade, then applies the face
 * to a work pose and adds that to the record's pose.
 */
#include "engine/anim/nodes/poses/AnimFaceFadeNode.h"

#include <new>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/clips/AnimFacePlayer.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/nodes/poses/AnimWorkPose.h"
#include "engine/instance/FrameTimeScale.h"

namespace zyn {

namespace {

void CreateFaceFadeNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                        const uint32_t* keyField) {
  // Zero fade frames switch fading off, so a node without a record shows the face at full weight.
  static const FaceFadeData kFullWeight = {0.0f};
  const auto* data = static_cast<const FaceFadeData*>(NodeParameters(keyField));
  auto* node =
      new (memory->Alloc(sizeof(AnimFaceFadeNode))) AnimFaceFadeNode(graph, data != nullptr ? data : &kFullWeight);
  AddNodeLinks(memory, links, node);
}

const char* CheckFaceFadeData(const void* parameters, const AnimDataExtent& extent) {
  return extent.Holds(parameters, sizeof(FaceFadeData)) ? nullptr
                                                        : "a FaceFade node's record lies outside the object data";
}

const AnimNodeRegistrar kFaceFadeType(AnimFaceFadeNode::kTypeName, &CreateFaceFadeNode, &CheckFaceFadeData);

// Clamps at 1 or 0 and turns steady there, so the weight stays within that range.
void MoveFade(AnimFaceFadeNode::State* state, float step) {
  if (state->mode == AnimFaceFadeNode::kFadingIn) {
    state->weight += step;
    if (state->weight >= 1.0f) {
      state->weight = 1.0f;
      state->mode = AnimFaceFadeNode::kSteady;
    }
  } else if (state->mode == AnimFaceFadeNode::kFadingOut) {
    state->weight -= step;
    if (state->weight <= 0.0f) {
      state->weight = 0.0f;
      state->mode = AnimFaceFadeNode::kSteady;
    }
  }
}

}  // namespace

AnimFaceFadeNode::AnimFaceFadeNode(AnimGraph* graph, const FaceFadeData* data)
    : AnimPipelineNode(graph, 1, 2, 0),
      data_(data),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(State), nullptr, nullptr, "FaceFade")) {}

void AnimFaceFadeNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  if (Inputs()[0].node != nullptr) Inputs()[0].node->Evaluate(ctx, record);
  if (Inputs()[1].node != nullptr) {
    // The second input is evaluated only for its effects; its value is dropped.
    TypedValue unused;
    EvaluateLinkValue(&unused, Inputs()[1], ctx);
  }
  AnimFacePlayer* player = ctx->component != nullptr ? ctx->component->FacePlayer() : nullptr;
  if (player == nullptr) return;
  auto* state = AnimBlock<State>(ctx, blockIndex_);
  const bool playing = player->IsPlaying();
  // Also guards the division by fadeFrames further down.
  if (!(data_->fadeFrames > 0.0f)) {
    state->mode = kSteady;
    state->weight = 1.0f;
  } else if (playing && state->wasPlaying == 0) {
    state->mode = player->fadeInOnStart != 0 ? kFadingIn : kSteady;
    player->idle = false;
  } else if (!playing && state->wasPlaying != 0) {
    state->mode = player->fadeOutOnStop != 0 ? kFadingOut : kSteady;
    player->idle = true;
  } else {
    // With 10 fade frames and a time scale of 1 the weight moves by 0.1 per call.
    MoveFade(state, GetFrameTimeScale().Get() / data_->fadeFrames);
  }
  state->wasPlaying = playing ? 1 : 0;
  const float b = record.weight * state->weight;
  // Comes after the fade has moved, so the fade keeps its pace even while the node is too light to
  // show.
  if (b < kAnimMinWeight || record.pose == nullptr || record.pose->Buffer() == nullptr) return;
  AnimEvaluateRecord face = record;
  face.ranges = nullptr;
  AnimWorkPose layer(face, true);
  player->weight = b;
  player->Apply(layer.Pose());
  face.weight = b;
  layer.AddInto(face);
}

}  // namespace zyn
