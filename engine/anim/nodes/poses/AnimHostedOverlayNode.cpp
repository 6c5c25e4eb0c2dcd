/*
 * Plays a graph named by the owner over a base input and crossfades whenever the owner's answer
 * changes. Most calls go to Current, which is the path node leading into the hosted context while
 * a graph is attached and the base node otherwise. Advance compares the owner's answer with the
 * block's graph, captures the leaving pose, swaps the graphs and runs both blend clocks. Evaluate
 * then layers base, leaving pose and hosted pose by those clocks. The clocks, masks and hosted
 * context live in the instance block, while the inner capture and path nodes keep blocks of their
 * own in the same outer context.
 */
#include "engine/anim/nodes/poses/AnimHostedOverlayNode.h"

#include <new>
#include <optional>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/states/AnimStateGraph.h"
#include "engine/anim/graph/states/AnimStateTransition.h"
#include "engine/anim/graph/pose/PoseSlot.h"
#include "engine/anim/nodes/poses/AnimHostedNode.h"

namespace zyn {

namespace {

constexpr uint8_t kOutgoingCaptureFlags = AnimEvaluateRecord::kFillUnanimated | AnimEvaluateRecord::kSkipAlignment;

void InitOverlayBlock(void* memory) {
  auto* block = static_cast<AnimHostedOverlayNode::Block*>(memory);
  *block = {};
  // Marks that no blend in is running; only an attach that activates the graph sets this clock to
  // zero.
  block->blendInElapsed = kAnimTimeUnlimited;
}

void CreateHostedOverlayNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                             const uint32_t* keyField) {
  // Static because the node keeps the pointer for its whole life. Its zero default duration makes
  // graphs switch without a blend.
  static const HostedOverlayData kNone = {0, 0, 0.0f};
  const auto* data = static_cast<const HostedOverlayData*>(NodeParameters(keyField));
  auto* node = new (memory->Alloc(sizeof(AnimHostedOverlayNode)))
      AnimHostedOverlayNode(graph, data != nullptr ? data : &kNone);
  AddNodeLinks(memory, links, node);
}

const char* CheckHostedOverlayData(const void* parameters, const AnimDataExtent& extent) {
  return extent.Holds(parameters, sizeof(HostedOverlayData))
             ? nullptr
             : "a HostedOverlay node's record lies outside the object data";
}

const AnimNodeRegistrar kHostedOverlayType(AnimHostedOverlayNode::kTypeName, &CreateHostedOverlayNode,
                                           &CheckHostedOverlayData);

/// A slot holding a pose-heap buffer for one evaluation.
struct HeapPose {
  // Gives the buffer back on every way out of Evaluate. Copying is deleted because two copies
  // would release the same buffer.
  explicit HeapPose(uint32_t bones) {
    slot.Acquire(bones);
    slot.Reset(1.0f);
  }
  ~HeapPose() { slot.Release(); }
  HeapPose(const HeapPose&) = delete;
  HeapPose& operator=(const HeapPose&) = delete;
  PoseSlot slot;
};

}  // namespace

// The three inner nodes are built on the same graph and have their own block indices, so an
// instance uses four blocks, and Deactivate has to release all four.
AnimHostedOverlayNode::AnimHostedOverlayNode(AnimGraph* graph, const HostedOverlayData* data)
    : IAnimGraphNode(graph),
      data_(data),
      outgoing_(graph),
      baseCapture_(graph),
      path_(graph, nullptr),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(Block), &InitOverlayBlock, nullptr, kTypeName)) {
  // The inner nodes live inside this one: its destructor runs theirs.
  graph->ListForDestruction(this);
}

AnimHostedOverlayNode::Block* AnimHostedOverlayNode::InstanceBlock(AnimInstanceContext* ctx) const {
  return AnimBlock<Block>(ctx, blockIndex_);
}

// Turns frames into graph units: at 100 units per frame, a duration of 10 gives 1000. Null
// parameters select the record's default.
float AnimHostedOverlayNode::BlendTime(const AnimBlendParams* params) const {
  return (params != nullptr ? params->duration : data_->defaultBlendFrames) * kAnimGraphUnitsPerFrame;
}

// The strict comparison also guards the division in Evaluate: with a blend time of 0 this is
// false, so the elapsed time is never divided by 0.
bool AnimHostedOverlayNode::BlendingIn(const Block* block) const {
  return block->root.node != nullptr && block->blendInElapsed < BlendTime(block->blendIn);
}

// Callers pass their own context to either result; the path node switches to the hosted context
// through the override set in Attach.
IAnimGraphNode* AnimHostedOverlayNode::Current(AnimInstanceContext* ctx) {
  if (InstanceBlock(ctx)->root.node != nullptr) return &path_;
  return base_.node;
}

// Lets the hosted state graph pick the bones it covers: its first output named kOverlayMaskName is
// evaluated in the hosted context, and the byte selects one of the component's range sets. Any
// other root, or no such output, gets the default ranges. The root must still be attached.
const BoneWeightRange* AnimHostedOverlayNode::OverlayMask(AnimInstanceContext* ctx, const Block* block) const {
  const auto* stateGraph = dynamic_cast<const AnimStateGraph*>(block->root.node);
  if (stateGraph == nullptr || ctx->component == nullptr) return kDefaultBoneRanges;
  for (uint32_t i = 0; i < stateGraph->OutputCount(); ++i) {
    if (stateGraph->OutputName(i) != kOverlayMaskName) continue;
    TypedValue value;
    block->root.node->EvaluateValue(&value, i, block->hosted);
    return ctx->component->GetBoneRanges(value.byte);
  }
  return kDefaultBoneRanges;
}

// Takes over the graph's use like the hosted node's attach, but does not detach first, so the
// block must already be empty. With activate set it activates the root and starts the blend in;
// without it, neither happens.
void AnimHostedOverlayNode::Attach(AnimInstanceContext* ctx, AnimGraph* graph, bool activate) {
  Block* block = InstanceBlock(ctx);
  block->blendInElapsed = kAnimTimeUnlimited;
  block->graph = graph;
  if (graph == nullptr || graph->Root() == nullptr) return;
  block->hosted = CreateHostedContext(ctx, graph);
  if (block->hosted == nullptr) {
    // The use is given back here, so the block again holds no graph and the next Advance will try
    // the owner's answer afresh.
    graph->Release();
    block->graph = nullptr;
    return;
  }
  block->root = {graph->Root(), 0};
  AnimHostedQuestion question{data_->key};
  AskHostedOwner(ctx, kAnimNotifyHostedSource, &question);
  block->hosted->user = question.source;
  // A source without an animated component names no blends: the default time serves.
  AnimComponentAccess* source = question.sourceComponent;
  block->blendIn = source != nullptr ? source->GetHostedBlend(ctx->owner, data_->key, true) : nullptr;
  block->blendOut = source != nullptr ? source->GetHostedBlend(ctx->owner, data_->key, false) : nullptr;
  // The path node's own state lies in the outer context, while the root it leads to must run in
  // the hosted one, hence the override.
  path_.SetInputLink(ctx, 0, &block->root);
  path_.SetOverrideContext(ctx, block->hosted);
  if (activate) {
    block->root.node->Activate(block->hosted);
    block->blendInElapsed = 0.0f;
  }
  // The first free pose input of each of the hosted graph's groups reads the base capture, in
  // this instance's hosted context only; the capture runs in ours.
  const Array<AnimGraph::PoseInput>& inputs = graph->PoseInputs();
  // Starts at a value taken to be no real group. Since only the last group served is remembered,
  // inputs of one group must be adjacent. For groups 1, 1, 2 the first and third input are linked;
  // if the first already has a link in the graph, the second takes its place.
  uint32_t lastGroup = 0xFFFFFFFFu;
  for (const AnimGraph::PoseInput& input : inputs) {
    if (input.group == lastGroup || input.node->GetInputLink(nullptr, 0)->node != nullptr) continue;
    lastGroup = input.group;
    const AnimNodeLink capture = {&baseCapture_, 0};
    input.node->SetInputLink(block->hosted, 0, &capture);
    input.node->SetOverrideContext(block->hosted, ctx);
    input.node->SetSuppress(block->hosted, 1);
  }
  baseCapture_.SetInputLink(ctx, 0, &base_);
}

// Only the hosted side is undone; a blend out in progress goes on, as its pose is held by the
// outgoing capture. Clearing the path link matters because it leads to a root that is about to
// lose its context.
void AnimHostedOverlayNode::Detach(AnimInstanceContext* ctx, bool deactivate) {
  Block* block = InstanceBlock(ctx);
  if (block->root.node != nullptr) {
    if (deactivate) block->root.node->Deactivate(block->hosted);
    block->root = {nullptr, 0};
    block->hosted->ReleaseAll();
    AnimInstanceContext::Destroy(block->hosted);
    block->hosted = nullptr;
    const AnimNodeLink none = {nullptr, 0};
    path_.SetInputLink(ctx, 0, &none);
    path_.SetOverrideContext(ctx, nullptr);
  }
  if (block->graph != nullptr) {
    block->graph->Release();
    block->graph = nullptr;
  }
}

void AnimHostedOverlayNode::Activate(AnimInstanceContext* ctx) {
  InstanceBlock(ctx);
  // Activated again without a deactivation: the graph hosted before goes first, or its context
  // and its use would be lost.
  Detach(ctx, true);
  AnimHostedQuestion question{data_->key};
  AskHostedOwner(ctx, kAnimNotifyHostedGraph, &question);
  // Attached without activation, so the graph shows at full weight at once instead of blending in;
  // the next line activates whichever side is current.
  Attach(ctx, question.graph, false);
  if (IAnimGraphNode* current = Current(ctx)) current->Activate(ctx);
}

void AnimHostedOverlayNode::Deactivate(AnimInstanceContext* ctx) {
  if (ctx->PeekBlock(blockIndex_) == nullptr) return;
  Block* block = InstanceBlock(ctx);
  // The outgoing capture is still active only while a blend out runs; Advance deactivates it when
  // one ends.
  if (block->blendOutElapsed < block->blendOutDuration) outgoing_.Deactivate(ctx);
  if (IAnimGraphNode* current = Current(ctx)) current->Deactivate(ctx);
  // Passes false because the root was just deactivated through the path node. This has to come
  // before the path node's block is released, since detaching writes to that block.
  Detach(ctx, false);
  ctx->ReleaseBlock(outgoing_.BlockIndex());
  ctx->ReleaseBlock(baseCapture_.BlockIndex());
  ctx->ReleaseBlock(path_.BlockIndex());
  ctx->ReleaseBlock(blockIndex_);
}

void AnimHostedOverlayNode::Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) {
  if (IAnimGraphNode* current = Current(ctx)) current->Start(ctx, record, startTime);
}

float AnimHostedOverlayNode::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) {
  IAnimGraphNode* current = Current(ctx);
  return current != nullptr ? current->GetTimeRemaining(ctx, record) : kAnimTimeUnlimited;
}

void AnimHostedOverlayNode::GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record,
                                                float* position, float* length) {
  if (IAnimGraphNode* current = Current(ctx)) return current->GetPlaybackPosition(ctx, record, position, length);
  *position = *length = kAnimTimeUnlimited;
}

// The owner is asked on every update, and the use that comes with the answer goes either to Attach
// or back at the end.
void AnimHostedOverlayNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  AnimHostedQuestion question{data_->key};
  AskHostedOwner(ctx, kAnimNotifyHostedGraph, &question);
  Block* block = InstanceBlock(ctx);
  bool kept = false;
  if (question.graph != block->graph) {
    if (block->root.node != nullptr) {
      // Without a skeleton there is no bone count to capture with, so the graph leaves without a
      // blend out.
      const Skeleton* skeleton = ctx->component != nullptr ? ctx->component->GetSkeleton() : nullptr;
      if (skeleton != nullptr) {
        // The leaving graph's last pose, held by the outgoing capture while it blends out.
        const AnimNodeLink hosted = {&path_, 0};
        outgoing_.SetInputLink(ctx, 0, &hosted);
        // Must run before Detach, as the capture reads the leaving root through the path node. The
        // mask and blend-out time below are also read now, because Detach clears the root and
        // Attach may replace the blend parameters.
        outgoing_.Evaluate(ctx, {nullptr, 1.0f, nullptr, static_cast<uint8_t>(skeleton->GetBoneCount()),
                                 kOutgoingCaptureFlags});
        const AnimNodeLink none = {nullptr, 0};
        // Unlinks the capture so that it holds the pose just taken and no longer leads to the
        // graph being detached.
        outgoing_.SetInputLink(ctx, 0, &none);
        block->blendOutMask = OverlayMask(ctx, block);
        block->blendOutElapsed = 0.0f;
        block->blendOutDuration = BlendTime(block->blendOut);
      }
      Detach(ctx, true);
    } else if (block->graph != nullptr) {
      // A graph without a root has no pose to capture, but its use still has to be given back.
      Detach(ctx, true);
    }
    Attach(ctx, question.graph, true);
    kept = true;
  }
  if (block->blendOutElapsed < block->blendOutDuration) {
    const float blendIn = BlendTime(block->blendIn);
    // The leaving pose must not outlast the new graph's blend in: with 2000 units out and 1000 in,
    // the blend out is cut to 1000. Both clocks start at zero in the same update, so they then end
    // together.
    if (block->root.node != nullptr && blendIn < block->blendOutDuration) block->blendOutDuration = blendIn;
    // Also runs in the update that made the swap, so the first evaluated pose is already one step
    // into the blend.
    block->blendOutElapsed += record.step;
    if (block->blendOutElapsed >= block->blendOutDuration) outgoing_.Deactivate(ctx);
  }
  if (block->blendInElapsed < BlendTime(block->blendIn)) block->blendInElapsed += record.step;
  if (IAnimGraphNode* current = Current(ctx)) current->Advance(ctx, record);
  // An unchanged answer still brought a use, which is returned here; after a swap the use belongs
  // to the block or has been released.
  if (!kept && question.graph != nullptr) question.graph->Release();
}

// While blending in, Evaluate runs the base as well as the hosted graph, so both must hear of the
// change; a Fragment, for one, queues its decode in this call.
void AnimHostedOverlayNode::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  if (BlendingIn(InstanceBlock(ctx))) baseCapture_.OnComponentFlagsChanged(ctx);
  if (IAnimGraphNode* current = Current(ctx)) current->OnComponentFlagsChanged(ctx);
}

void AnimHostedOverlayNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  IAnimGraphNode* current = Current(ctx);
  // With no pose buffer there is nothing to blend, so only the current side runs, with the record
  // as it came.
  if (record.pose == nullptr || record.pose->Buffer() == nullptr) {
    if (current != nullptr) current->Evaluate(ctx, record);
    return;
  }
  Block* block = InstanceBlock(ctx);
  const Skeleton* skeleton = ctx->component != nullptr ? ctx->component->GetSkeleton() : nullptr;
  std::optional<HeapPose> whole;
  // Below full weight the slot may already hold other nodes' shares, which the blends below would
  // alter. The result is therefore built apart at weight 1 and added at the end.
  if (record.weight < 1.0f) whole.emplace(record.pose->BoneCount());
  PoseSlot& target = whole ? whole->slot : *record.pose;
  AnimEvaluateRecord onTarget = record;
  onTarget.pose = &target;
  if (whole) onTarget.weight = 1.0f;

  // Read once, so the base link taken from the capture below is put back under the same condition.
  const bool blendingIn = BlendingIn(block);
  std::optional<HeapPose> hostedPose;
  AnimEvaluateRecord into = onTarget;
  if (blendingIn) {
    // The base goes into the target once; the hosted pose inputs read the capture's copy.
    baseCapture_.Evaluate(ctx, onTarget);
    const AnimNodeLink none = {nullptr, 0};
    baseCapture_.SetInputLink(ctx, 0, &none);
    // The hosted pose needs a buffer of its own, because the target already holds the base it will
    // be blended over.
    hostedPose.emplace(record.pose->BoneCount());
    into.pose = &hostedPose->slot;
    into.weight = 1.0f;
  }
  if (current != nullptr) {
    current->Evaluate(ctx, into);
  } else if (skeleton != nullptr && skeleton->GetBoneCount() <= into.pose->BoneCount()) {
    into.pose->AddRestPose(record.ranges, *skeleton, into.weight);
  }
  // Restored for the next frame, after the hosted graph has finished reading the captured copy.
  if (blendingIn) baseCapture_.SetInputLink(ctx, 0, &base_);

  if (block->blendOutElapsed < block->blendOutDuration) {
    const PoseSlot& leaving = outgoing_.InstanceBlock(ctx)->pose;
    // A capture with another bone count than the target is left out.
    if (leaving.Buffer() != nullptr && leaving.BoneCount() == target.BoneCount()) {
      // The leaving pose goes on before the hosted one, so the new graph ends up on top. With both
      // times at 1000 and 300 elapsed, it is blended in at 1 - 0.3 = 0.7 and the hosted pose after
      // it at 0.3.
      target.Combine(leaving, nullptr, PoseSlot::kBlend, block->blendOutMask,
                     1.0f - block->blendOutElapsed / block->blendOutDuration);
    }
  }
  if (blendingIn) {
    target.Combine(hostedPose->slot, nullptr, PoseSlot::kBlend, OverlayMask(ctx, block),
                   block->blendInElapsed / BlendTime(block->blendIn));
  }
  // The caller's weight is applied here, for instance 0.25, since everything in the heap pose was
  // built at weight 1.
  if (whole) record.pose->Combine(target, nullptr, PoseSlot::kAdd, record.ranges, record.weight);
}

uint8_t AnimHostedOverlayNode::HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument,
                                             void* payload) {
  IAnimGraphNode* current = Current(ctx);
  return current != nullptr ? current->HandleRequest(ctx, request, argument, payload) : 0;
}

TypedValue* AnimHostedOverlayNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  // Value pins are answered by the hosted graph while one is attached and by the base otherwise;
  // with neither, each pin reads 0.
  if (IAnimGraphNode* current = Current(ctx)) return current->EvaluateValue(out, pin, ctx);
  *out = TypedValue::Float(0.0f);
  return out;
}

}  // namespace zyn
