/*
 * Runs a second animation graph inside one node, in a context of its own per instance, and
 * forwards the node calls to that graph's root. For the owner-driven node, Activate and Advance
 * ask the owner for a graph, and Attach and DetachBlock build up and take down the root link, the
 * context and the graph's use held in the instance block. A null root in that block is the sign to
 * fall back, to the rest pose in Evaluate and to unlimited time in the queries. The auto variant
 * shares all of this but takes its graph from the graph set by index. The depth check and owner
 * question defined here also serve the overlay node.
 */
#include "engine/anim/nodes/poses/AnimHostedNode.h"

#include <new>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/AnimGraphSet.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/RecordNodeFactory.h"
#include "engine/anim/graph/pose/PoseSlot.h"

namespace zyn {

namespace {

// Returns null when the whole record fits, or the message to report. The size and alignment come
// from the record type: HostedData needs 4 bytes at 2-byte alignment, AutoHostedData 2 bytes at
// any address.
template <class Record>
const char* CheckHostingRecord(const void* parameters, const AnimDataExtent& extent) {
  return extent.Holds(parameters, sizeof(Record), alignof(Record)) ? nullptr
                                                                   : "a hosting node's record lies outside the object data";
}

// The factory and the check must name the same record type, or the extent checked would not be the
// extent the constructor reads.
const AnimNodeRegistrar kHostedType(AnimHostedNode::kTypeName, &CreateRecordNode<AnimHostedNode, HostedData>,
                                    &CheckHostingRecord<HostedData>);
const AnimNodeRegistrar kAutoHostedType(AnimAutoHostedNode::kTypeName,
                                        &CreateRecordNode<AnimAutoHostedNode, AutoHostedData>,
                                        &CheckHostingRecord<AutoHostedData>);

// Lets the hosted graph go: its root deactivated (when asked) in the hosted context, the context's
// blocks released and the context freed, the graph's use given back. Also the block's release
// function, so a context released whole (without deactivating this node) strands nothing.
void DetachBlock(AnimHostedNode::Block* block, bool deactivate) {
  // A non-null root means a hosted context exists. The order matters: the root can only be
  // deactivated while its blocks still exist, the blocks go before the context that holds them,
  // and the graph that owns the root is released last.
  if (block->root.node != nullptr) {
    if (deactivate) block->root.node->Deactivate(block->hosted);
    block->root = {nullptr, 0};
    block->hosted->ReleaseAll();
    AnimInstanceContext::Destroy(block->hosted);
    block->hosted = nullptr;
  }
  // Kept apart from the root test because a graph without a root is held with no context. Both
  // parts clear their pointers, so detaching the same block twice does nothing the second time.
  if (block->graph != nullptr) {
    block->graph->Release();
    block->graph = nullptr;
  }
}

void ReleaseHostedBlock(void* memory) { DetachBlock(static_cast<AnimHostedNode::Block*>(memory), true); }

}  // namespace

// Without a component the answer fields keep their null defaults, which callers read as no graph
// and no source.
void AskHostedOwner(AnimInstanceContext* ctx, uint32_t kind, AnimHostedQuestion* question) {
  if (ctx->component != nullptr) ctx->component->Notify(kind, question, question->key);
}

// An instance's own graph is at depth 0 and its hosted contexts at 1 to 8; a context already at 8
// gets null. The graph's use is not touched here, so a caller that gets null must release it, as
// both Attach methods do.
AnimInstanceContext* CreateHostedContext(AnimInstanceContext* ctx, AnimGraph* graph) {
  if (ctx->hostingDepth >= kMaxHostingDepth) return nullptr;
  AnimInstanceContext* hosted = graph->CreateContext(ctx->owner, ctx->component);
  hosted->hostingDepth = ctx->hostingDepth + 1;
  return hosted;
}

// The context's user pointer is read as an Instance only at depth 1 or more, where Attach stores
// the owner's source in it.
Instance* HostedSourceObject(const AnimInstanceContext* ctx) {
  return ctx != nullptr && ctx->hostingDepth != 0 ? static_cast<Instance*>(ctx->user) : nullptr;
}

AnimHostedNode::AnimHostedNode(AnimGraph* graph, const HostedData* data)
    : AnimHostedNode(graph, data->key, data->restartOnChange != 0) {}

AnimHostedNode::AnimHostedNode(AnimGraph* graph, int32_t key, bool restart)
    : IAnimGraphNode(graph),
      key_(key),
      restart_(restart),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(Block), nullptr, &ReleaseHostedBlock, "Hosted")) {}

AnimHostedNode::Block* AnimHostedNode::InstanceBlock(AnimInstanceContext* ctx) const {
  return AnimBlock<Block>(ctx, blockIndex_);
}

// Takes over the caller's use of the graph in every outcome: it is kept in the block or, at the
// depth limit, released at once. Callers must not release it afterwards.
void AnimHostedNode::Attach(AnimInstanceContext* ctx, AnimGraph* graph, bool activate, bool askSource) {
  Block* block = InstanceBlock(ctx);
  // Attached again without a detach (a node activated twice, reached from two places): the graph
  // hosted before goes first, or its context and its use would be lost.
  DetachBlock(block, true);
  block->graph = graph;
  // A graph without a root stays in the block so that its use is given back on detach, but there
  // is nothing to run.
  if (graph == nullptr || graph->Root() == nullptr) return;
  block->hosted = CreateHostedContext(ctx, graph);
  if (block->hosted == nullptr) {
    graph->Release();
    block->graph = nullptr;
    return;
  }
  block->root = {graph->Root(), 0};
  // The source is set before the root is activated, so hosted nodes can already read it in their
  // Activate.
  if (askSource) {
    AnimHostedQuestion question{GetHostedKey()};
    AskHostedOwner(ctx, kAnimNotifyHostedSource, &question);
    block->hosted->user = question.source;
  }
  if (activate) block->root.node->Activate(block->hosted);
}

void AnimHostedNode::AttachHostedGraph(AnimInstanceContext* ctx, AnimGraph* graph, bool activate) {
  Attach(ctx, graph, activate, true);
}

void AnimHostedNode::AttachWithoutSource(AnimInstanceContext* ctx, AnimGraph* graph, bool activate) {
  Attach(ctx, graph, activate, false);
}

void AnimHostedNode::DetachHostedGraph(AnimInstanceContext* ctx, bool deactivate) {
  DetachBlock(InstanceBlock(ctx), deactivate);
}

void AnimHostedNode::Activate(AnimInstanceContext* ctx) {
  AnimHostedQuestion question{GetHostedKey()};
  AskHostedOwner(ctx, kAnimNotifyHostedGraph, &question);
  AttachHostedGraph(ctx, question.graph, true);
}

// Peeks first because InstanceBlock would make a block just to release it again.
void AnimHostedNode::Deactivate(AnimInstanceContext* ctx) {
  if (ctx->PeekBlock(blockIndex_) == nullptr) return;
  DetachHostedGraph(ctx, true);
  ctx->ReleaseBlock(blockIndex_);
}

void AnimHostedNode::Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) {
  Block* block = InstanceBlock(ctx);
  if (block->root.node != nullptr) block->root.node->Start(block->hosted, record, startTime);
}

float AnimHostedNode::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) {
  Block* block = InstanceBlock(ctx);
  return block->root.node != nullptr ? block->root.node->GetTimeRemaining(block->hosted, record) : kAnimTimeUnlimited;
}

void AnimHostedNode::GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                                         float* length) {
  Block* block = InstanceBlock(ctx);
  if (block->root.node != nullptr) return block->root.node->GetPlaybackPosition(block->hosted, record, position, length);
  *position = *length = kAnimTimeUnlimited;
}

// Each question brings one use of the answered graph, so every path must either hand it to the
// attach or release it at the end.
void AnimHostedNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  AnimHostedQuestion question{GetHostedKey()};
  AskHostedOwner(ctx, kAnimNotifyHostedGraph, &question);
  Block* block = InstanceBlock(ctx);
  bool kept = false;
  // An empty node takes the first graph offered even without restart-on-change. With graph A
  // running and B answered, A goes on and B's use is returned unless restart is set; with restart
  // set, a null answer also detaches A.
  if ((question.graph != nullptr && block->graph == nullptr) ||
      (RestartOnChange() && question.graph != block->graph)) {
    DetachHostedGraph(ctx, true);
    AttachHostedGraph(ctx, question.graph, true);
    kept = true;
  }
  if (block->root.node != nullptr) block->root.node->Advance(block->hosted, record);
  // Usually the answer is the graph already hosted; without this its use count would grow by one
  // on each update.
  if (!kept && question.graph != nullptr) question.graph->Release();
}

void AnimHostedNode::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  Block* block = InstanceBlock(ctx);
  if (block->root.node != nullptr) block->root.node->OnComponentFlagsChanged(block->hosted);
}

void AnimHostedNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  Block* block = InstanceBlock(ctx);
  if (block->root.node != nullptr) return block->root.node->Evaluate(block->hosted, record);
  const Skeleton* skeleton = ctx->component != nullptr ? ctx->component->GetSkeleton() : nullptr;
  if (record.pose == nullptr || record.pose->Buffer() == nullptr || skeleton == nullptr) return;
  // The rest pose is all or nothing: a 60-bone skeleton with a 50-bone slot adds no bones.
  if (skeleton->GetBoneCount() > record.pose->BoneCount()) return;  // never past the slot's bones
  record.pose->AddRestPose(record.ranges, *skeleton, record.weight);
}

// GetInputCount reports 0, so a walk over the counted inputs does not meet this link; a caller
// with a context gets it for any index.
AnimNodeLink* AnimHostedNode::GetInputLink(AnimInstanceContext* ctx, uint32_t) {
  return ctx != nullptr ? &InstanceBlock(ctx)->root : nullptr;
}

uint8_t AnimHostedNode::HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) {
  Block* block = InstanceBlock(ctx);
  return block->root.node != nullptr ? block->root.node->HandleRequest(block->hosted, request, argument, payload) : 0;
}

// Value pins are not forwarded to the hosted root; each one reads 0.
TypedValue* AnimHostedNode::EvaluateValue(TypedValue* out, uint32_t, AnimInstanceContext*) {
  *out = TypedValue::Float(0.0f);
  return out;
}

// The set index is stored as the key, so GetHostedKey returns it in Activate.
AnimAutoHostedNode::AnimAutoHostedNode(AnimGraph* graph, const AutoHostedData* data)
    : AnimHostedNode(graph, data->index, data->restartOnChange != 0) {}

void AnimAutoHostedNode::Activate(AnimInstanceContext* ctx) {
  AnimGraphSet* set = Graph()->Set();
  // Without a graph set the attach gets null, and the node shows the rest pose.
  AnimGraph* graph = set != nullptr ? set->GetHostedGraph(static_cast<uint32_t>(GetHostedKey())) : nullptr;
  AttachWithoutSource(ctx, graph, true);
}

// Asks nobody, so the graph chosen at activation stays until the node is deactivated.
void AnimAutoHostedNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  Block* block = InstanceBlock(ctx);
  if (block->root.node != nullptr) block->root.node->Advance(block->hosted, record);
}

}  // namespace zyn
