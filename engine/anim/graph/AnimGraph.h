#pragma once
// One built animation graph of an object type: the nodes in a bump allocator, the layout
// of the per-instance blocks they reserved, and the root state graph (null when the data
// gives no graph or the graph data was rejected). Shared by every instance of the type and
// counted by use.
//
//   zyn::AnimGraph* graph = set->GetGraph(0);                 // AnimGraphSet.h
//   zyn::AnimInstanceContext* ctx = graph->CreateContext(instance, component);
//   ...
//   zyn::AnimInstanceContext::Destroy(ctx);
//   graph->Release();                                        // the last use frees it

#include <cstdint>

#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/core/containers/Array.h"

namespace zyn {

class AnimGraphSet;
class AnimOpDataSwitchNode;
class IAnimGraphNode;
struct AnimStateGraphData;

class AnimGraph {
 public:
  /// Name of the root state graph of a regular and of a hosted graph.
  static constexpr const char* kRootName = "*ROOT*";
  static constexpr const char* kHostedRootName = "*HOSTEDROOT*";

  /// Builds the graph of a set's slot (regular) or hosted index; use count 1. A null set
  /// gives an empty graph, for building from a record with BuildRoot.
  AnimGraph(AnimGraphSet* set, int32_t index, bool hosted);
  AnimGraph(const AnimGraph&) = delete;
  AnimGraph& operator=(const AnimGraph&) = delete;
  /// Runs the listed nodes' destructors and frees the allocator's blocks.
  ~AnimGraph();

  /// Checks the record against its extent and builds the root state graph from it; a
  /// record that fails the check leaves the graph without root (logged).
  void BuildRoot(const AnimStateGraphData* data, const void* extentBegin, const void* extentEnd, const char* name);

  /// Adds a descriptor to the per-instance layout: size rounded up to 16, the pool of its
  /// class; answers its index. A block beyond the largest pool is fatal, naming the node.
  uint32_t ReserveInstanceBlock(uint32_t size, AnimInstanceBlockDesc::Function init,
                                AnimInstanceBlockDesc::Function release, const char* name);
  /// A context for one instance over the current layout.
  AnimInstanceContext* CreateContext(Instance* owner, AnimComponentAccess* component) const;
  /// Puts a node on the list whose destructors run when the graph dies.
  void ListForDestruction(IAnimGraphNode* node);
  /// A pose input node of a node group, in group order (`group` counts the groups built).
  struct PoseInput {
    uint32_t group;
    AnimOpDataSwitchNode* node;
  };
  /// Records a group's pose input nodes; a graph hosted over a base pose plugs them into it.
  void ListPoseInput(uint32_t group, AnimOpDataSwitchNode* node) { poseInputs_.PushBack({group, node}); }
  const Array<PoseInput>& PoseInputs() const { return poseInputs_; }
  /// A number for the next group whose pose inputs are listed.
  uint32_t NextPoseInputGroup() { return poseInputGroups_++; }

  /// One more use.
  void AddUse() { ++useCount_; }
  /// Drops one use; the last one clears the set's slot and deletes the graph.
  void Release();

  AnimGraphAllocator& Memory() { return allocator_; }
  IAnimGraphNode* Root() const { return root_; }
  AnimGraphSet* Set() const { return set_; }
  int32_t Index() const { return index_; }
  bool IsHosted() const { return hosted_; }
  uint32_t UseCount() const { return useCount_; }
  const Array<AnimInstanceBlockDesc>& Layout() const { return layout_; }

 private:
  AnimGraphSet* set_;
  IAnimGraphNode* root_ = nullptr;
  Array<AnimInstanceBlockDesc> layout_;
  AnimGraphAllocator allocator_;
  Array<IAnimGraphNode*> destroyList_;
  Array<PoseInput> poseInputs_;
  uint32_t poseInputGroups_ = 0;
  int32_t index_;
  bool hosted_;
  uint32_t useCount_ = 1;  // 32 bits: every instance of a type may use the graph
};

/// The block of a descriptor in a context, as its type.
template <class T>
T* AnimBlock(AnimInstanceContext* ctx, uint32_t index) {
  return static_cast<T*>(ctx->GetBlock(index));
}

}  // namespace zyn
