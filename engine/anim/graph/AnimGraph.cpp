/*
 * Checks state graph data, builds its nodes and keeps the result alive by use count. The root is
 * set only after the data check, the build and the link check have passed, so a null root stands
 * for both absent and rejected data. Blocks reserved through the graph form one layout, and each
 * context is created over that layout as it stands at the time.
 */
#include "engine/anim/graph/AnimGraph.h"

#include "engine/anim/graph/AnimGraphBuild.h"
#include "engine/anim/graph/AnimGraphCheck.h"
#include "engine/anim/graph/AnimGraphSet.h"
#include "engine/anim/graph/AnimNodeBlockPools.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/IAnimGraphNode.h"
#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"

namespace zyn {

AnimGraph::AnimGraph(AnimGraphSet* set, int32_t index, bool hosted) : set_(set), index_(index), hosted_(hosted) {
  if (set_ == nullptr) return;
  const AnimGraphSource& source = set_->Source();
  BuildRoot(set_->DataOf(index, hosted), source.extentBegin, source.extentEnd, hosted ? kHostedRootName : kRootName);
}

AnimGraph::~AnimGraph() {
  // The nodes live in the allocator's blocks, so destructors are called by hand and must finish
  // before FreeAll takes the memory away.
  for (IAnimGraphNode* node : destroyList_) node->~IAnimGraphNode();
  allocator_.FreeAll();
}

void AnimGraph::BuildRoot(const AnimStateGraphData* data, const void* extentBegin, const void* extentEnd,
                          const char* name) {
  if (data == nullptr) return;
  const char* objectName = set_ != nullptr && set_->Source().objectName != nullptr ? set_->Source().objectName : "?";
  const char* reason = nullptr;
  if (!CheckAnimGraphData(data, extentBegin, extentEnd, &reason)) {
    Log("AnimStateGraph: graph data %p of %s rejected: %s", static_cast<const void*>(data), objectName, reason);
    return;
  }
  AnimGraphBuild build(this);
  AnimNodeLinks links = {};
  AnimNodeRegistry::CreateStateGraph(build, &links, name, *data);
  // Must come before the root is set: operations walk the links recursively, and a loop would
  // never end.
  build.CheckLinks();
  if (!build.Failed() && (links.outputCount == 0 || links.outputs[0].node == nullptr)) {
    build.Fail("the state graph has no named output");
  }
  if (build.Failed()) {
    Log("AnimStateGraph: graph data %p of %s rejected: %s", static_cast<const void*>(data), objectName,
        build.Reason());
    return;
  }
  root_ = links.outputs[0].node;
}

uint32_t AnimGraph::ReserveInstanceBlock(uint32_t size, AnimInstanceBlockDesc::Function init,
                                         AnimInstanceBlockDesc::Function release, const char* name) {
  // Rounds up to the granule, a power of two: with 16, a size of 20 gives 35 & ~15 = 32.
  const uint32_t rounded = (size + AnimNodeBlockPools::kGranule - 1) & ~(AnimNodeBlockPools::kGranule - 1);
  layout_.PushBack({rounded, AnimNodeBlockPools::ForSize(rounded, name), init, release});
  return layout_.Count() - 1;
}

AnimInstanceContext* AnimGraph::CreateContext(Instance* owner, AnimComponentAccess* component) const {
  return AnimInstanceContext::Create(layout_.Data(), layout_.Count(), owner, component);
}

void AnimGraph::ListForDestruction(IAnimGraphNode* node) {
  node->MarkListed();
  destroyList_.PushBack(node);
}

void AnimGraph::Release() {
  if (--useCount_ != 0) return;
  // The set forgets the graph first, so its slot no longer leads to an object being destroyed.
  if (set_ != nullptr) set_->Forget(this);
  // Destructor and Free are separate steps, so the graph itself must have been placed in game heap
  // memory.
  this->~AnimGraph();
  GameHeap().Free(this);
}

}  // namespace zyn
