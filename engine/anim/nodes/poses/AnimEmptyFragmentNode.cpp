/*
 * Supplies a pose source without any playback: starting and advancing do nothing, and only
 * Evaluate has an effect, on the pose slot in its record.
 */
#include "engine/anim/nodes/poses/AnimEmptyFragmentNode.h"

#include <new>

#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/pose/PoseSlot.h"

namespace zyn {

namespace {

void CreateEmptyFragmentNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                             const uint32_t*) {
  auto* node = new (memory->Alloc(sizeof(AnimEmptyFragmentNode))) AnimEmptyFragmentNode(graph);
  AddNodeLinks(memory, links, node);
}

const AnimNodeRegistrar kEmptyFragmentType(AnimEmptyFragmentNode::kTypeName, &CreateEmptyFragmentNode);

}  // namespace

void AnimEmptyFragmentNode::Start(AnimInstanceContext*, const AnimStartRecord&, float) {}

void AnimEmptyFragmentNode::Advance(AnimInstanceContext*, const AnimAdvanceRecord&) {}

void AnimEmptyFragmentNode::Evaluate(AnimInstanceContext*, const AnimEvaluateRecord& record) {
  // Needs a slot with a buffer and no pose yet. Marking the slot afterwards matters: a second
  // empty fragment evaluated into it then returns here and leaves the weight alone.
  if (record.pose == nullptr || record.pose->Buffer() == nullptr || record.pose->HoldsPose()) return;
  record.pose->Reset(record.weight);
  record.pose->SetHoldsPose(true);
}

}  // namespace zyn
