/*
 * Implements group inputs as pass-through nodes: calls go to the linked node, and an unlinked
 * input answers with neutral results or a value from its declaration. AnimInputNode holds one link
 * shared by all instances of the graph. AnimOpDataSwitchNode adds a per-instance block whose own
 * link wins over the shared one and whose override context can replace the caller's. Most of its
 * calls go through NodeUsed, which picks both the node and the context; the time and value queries
 * choose for themselves and fall back to the base class.
 */
#include "engine/anim/graph/AnimInputNode.h"

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphData.h"

namespace zyn {

AnimInputNode::AnimInputNode(AnimGraph* graph, const AnimValueDecl* declaration)
    : IAnimGraphNode(graph), declaration_(declaration) {}

void AnimInputNode::Activate(AnimInstanceContext* ctx) {
  if (link_.node != nullptr) link_.node->Activate(ctx);
}

void AnimInputNode::Deactivate(AnimInstanceContext* ctx) {
  if (link_.node != nullptr) link_.node->Deactivate(ctx);
}

void AnimInputNode::Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) {
  if (link_.node != nullptr) link_.node->Start(ctx, record, startTime);
}

float AnimInputNode::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) {
  // An unlinked input never limits its caller: callers that take the smallest remaining time
  // ignore this value.
  if (link_.node == nullptr) return kAnimTimeUnlimited;
  const float remaining = link_.node->GetTimeRemaining(ctx, record);
  // Caps the answer, so callers never see more than kAnimTimeUnlimited.
  return remaining < kAnimTimeUnlimited ? remaining : kAnimTimeUnlimited;
}

void AnimInputNode::GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                                        float* length) {
  // Without a link, position and length are left untouched, so the caller must set them
  // beforehand.
  if (link_.node != nullptr) link_.node->GetPlaybackPosition(ctx, record, position, length);
}

void AnimInputNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  if (link_.node != nullptr) link_.node->Advance(ctx, record);
}

void AnimInputNode::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  if (link_.node != nullptr) link_.node->OnComponentFlagsChanged(ctx);
}

void AnimInputNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  if (link_.node != nullptr) link_.node->Evaluate(ctx, record);
}

AnimNodeLink* AnimInputNode::GetInputLink(AnimInstanceContext* /*ctx*/, uint32_t /*input*/) { return &link_; }

void AnimInputNode::SetInputLink(AnimInstanceContext* /*ctx*/, uint32_t /*input*/, const AnimNodeLink* link) {
  link_ = *link;
}

uint8_t AnimInputNode::HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) {
  return link_.node != nullptr ? link_.node->HandleRequest(ctx, request, argument, payload) : 0;
}

// Tries three sources in order: the link, then the instance's named value if the declaration binds
// a name, then the declared default. An unlinked node needs a declaration here, as it is read
// without a null test, unlike in GetValueKind.
TypedValue* AnimInputNode::EvaluateValue(TypedValue* out, uint32_t /*pin*/, AnimInstanceContext* ctx) {
  if (link_.node != nullptr) return EvaluateLinkValue(out, link_, ctx);
  const TypedValue fallback = TypedValue::Make(declaration_->kind, declaration_->defaultPayload);
  if (declaration_->boundName == 0) {
    *out = fallback;
    return out;
  }
  AnimComponentAccess* component = ctx != nullptr ? ctx->component : nullptr;
  // Without a component the mode is kOwnValues, and the null component then leads to the default
  // below.
  const uint32_t mode = component != nullptr ? component->SourceOverrideMode() : kOwnValues;
  // The source component may itself be null, which is why the null test comes after this line.
  if (mode == kSourceValues) component = component->SourceOverrideComponent();
  // Modes 0 and 2 read the instance's own component and mode 1 the source's. A mode of 3 or more
  // yields the default even when a component exists.
  if (component == nullptr || mode > kOwnValuesToo) {
    *out = fallback;
  } else {
    *out = component->GetNamedValue(declaration_->boundName, declaration_->kind);
  }
  return out;
}

int32_t AnimInputNode::GetValueKind() const {
  return declaration_ != nullptr ? static_cast<int32_t>(declaration_->kind) : static_cast<int32_t>(TypedValue::kFloat);
}

AnimOpDataSwitchNode::AnimOpDataSwitchNode(AnimGraph* graph, const AnimValueDecl* declaration)
    : AnimInputNode(graph, declaration),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(Block), nullptr, nullptr, "OpDataSwitch")) {}

// The override context applies to whichever node is chosen, the shared one included. runIn is set
// even when the result is null, so callers need to test only the node.
IAnimGraphNode* AnimOpDataSwitchNode::NodeUsed(AnimInstanceContext* ctx, AnimInstanceContext** runIn) {
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  *runIn = block->overrideContext != nullptr ? block->overrideContext : ctx;
  return block->link.node != nullptr ? block->link.node : SharedLink().node;
}

void AnimOpDataSwitchNode::Activate(AnimInstanceContext* ctx) {
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  // Suppression counts only together with an override context; a suppress byte on its own changes
  // nothing. Advance, Evaluate and the queries do not look at it, so a suppressed node still runs
  // once something else has started it.
  if (block->overrideContext != nullptr && block->suppress != 0) return;
  AnimInstanceContext* runIn = nullptr;
  if (IAnimGraphNode* node = NodeUsed(ctx, &runIn)) node->Activate(runIn);
}

void AnimOpDataSwitchNode::Deactivate(AnimInstanceContext* ctx) {
  // Peeks first because NodeUsed goes through AnimBlock and is meant for an instance that has its
  // block.
  auto* block = static_cast<Block*>(ctx->PeekBlock(blockIndex_));
  if (block == nullptr) return;
  // Returning here also skips the release, so the instance's link, override context and suppress
  // byte survive a suppressed Deactivate.
  if (block->overrideContext != nullptr && block->suppress != 0) return;
  AnimInstanceContext* runIn = nullptr;
  if (IAnimGraphNode* node = NodeUsed(ctx, &runIn)) node->Deactivate(runIn);
  // Must come last: NodeUsed reads the link and the override context from this block.
  ctx->ReleaseBlock(blockIndex_);
}

void AnimOpDataSwitchNode::Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) {
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  if (block->overrideContext != nullptr && block->suppress != 0) return;
  AnimInstanceContext* runIn = nullptr;
  if (IAnimGraphNode* node = NodeUsed(ctx, &runIn)) node->Start(runIn, record, startTime);
}

float AnimOpDataSwitchNode::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) {
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  if (block->link.node != nullptr) {
    AnimInstanceContext* runIn = block->overrideContext != nullptr ? block->overrideContext : ctx;
    return block->link.node->GetTimeRemaining(runIn, record);
  }
  // The shared link is asked in the caller's context, even when an override context is set. This
  // differs from NodeUsed, which would pass the override; EvaluateValue below makes the same
  // choice.
  return AnimInputNode::GetTimeRemaining(ctx, record);
}

void AnimOpDataSwitchNode::GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                                               float* length) {
  AnimInstanceContext* runIn = nullptr;
  if (IAnimGraphNode* node = NodeUsed(ctx, &runIn)) node->GetPlaybackPosition(runIn, record, position, length);
}

void AnimOpDataSwitchNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  AnimInstanceContext* runIn = nullptr;
  if (IAnimGraphNode* node = NodeUsed(ctx, &runIn)) node->Advance(runIn, record);
}

void AnimOpDataSwitchNode::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  AnimInstanceContext* runIn = nullptr;
  if (IAnimGraphNode* node = NodeUsed(ctx, &runIn)) node->OnComponentFlagsChanged(runIn);
}

void AnimOpDataSwitchNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  AnimInstanceContext* runIn = nullptr;
  if (IAnimGraphNode* node = NodeUsed(ctx, &runIn)) node->Evaluate(runIn, record);
}

AnimNodeLink* AnimOpDataSwitchNode::GetInputLink(AnimInstanceContext* ctx, uint32_t input) {
  if (ctx == nullptr) return AnimInputNode::GetInputLink(ctx, input);
  // Points into the instance's block, so the pointer must not be kept past a Deactivate that
  // releases it.
  return &AnimBlock<Block>(ctx, blockIndex_)->link;
}

void AnimOpDataSwitchNode::SetInputLink(AnimInstanceContext* ctx, uint32_t input, const AnimNodeLink* link) {
  if (ctx == nullptr) {
    AnimInputNode::SetInputLink(ctx, input, link);
    return;
  }
  // Storing a link with a null node makes the instance use the shared link again.
  AnimBlock<Block>(ctx, blockIndex_)->link = *link;
}

uint8_t AnimOpDataSwitchNode::HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument,
                                            void* payload) {
  AnimInstanceContext* runIn = nullptr;
  IAnimGraphNode* node = NodeUsed(ctx, &runIn);
  return node != nullptr ? node->HandleRequest(runIn, request, argument, payload) : 0;
}

TypedValue* AnimOpDataSwitchNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  auto* block = AnimBlock<Block>(ctx, blockIndex_);
  if (block->link.node != nullptr) {
    AnimInstanceContext* runIn = block->overrideContext != nullptr ? block->overrideContext : ctx;
    // Returns the linked node's own value directly; the declaration's default and named value come
    // into play only through the base class, when the instance has no link.
    return block->link.node->EvaluateValue(out, pin, runIn);
  }
  return AnimInputNode::EvaluateValue(out, pin, ctx);
}

void AnimOpDataSwitchNode::SetOverrideContext(AnimInstanceContext* ctx, AnimInstanceContext* overrideContext) {
  // Only the pointer is stored, so the other context must stay alive until this is reset to null
  // or the block is released. Neither the old nor the new context is activated or deactivated
  // here.
  AnimBlock<Block>(ctx, blockIndex_)->overrideContext = overrideContext;
}

void AnimOpDataSwitchNode::SetSuppress(AnimInstanceContext* ctx, uint8_t suppress) {
  AnimBlock<Block>(ctx, blockIndex_)->suppress = suppress;
}

}  // namespace zyn
