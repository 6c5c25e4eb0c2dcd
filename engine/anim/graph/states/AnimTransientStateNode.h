#pragma once
// The content node of a transient state: it only passes control on, and while evaluated
// adds the skeleton's rest pose.

#include "engine/anim/graph/IAnimGraphNode.h"

namespace zyn {

class AnimTransientStateNode : public IAnimGraphNode {
 public:
  /// `stateNode` is kept for the state graph.
  AnimTransientStateNode(AnimGraph* graph, IAnimGraphNode* stateNode) : IAnimGraphNode(graph), stateNode_(stateNode) {}

  void Activate(AnimInstanceContext*) override {}
  void Deactivate(AnimInstanceContext*) override {}
  void Start(AnimInstanceContext*, const AnimStartRecord&, float) override {}
  float GetTimeRemaining(AnimInstanceContext*, const AnimQueryRecord&) override { return kAnimTimeUnlimited; }
  /// Position 0, length unknown.
  void GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                           float* length) override;
  void Advance(AnimInstanceContext*, const AnimAdvanceRecord&) override {}
  void OnComponentFlagsChanged(AnimInstanceContext*) override {}
  /// Adds the rest pose of the component's skeleton with the record's ranges and weight.
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
  uint32_t GetInputCount() const override { return 0; }
  uint32_t GetOutputCount() const override { return 1; }
  /// A shared empty link.
  AnimNodeLink* GetInputLink(AnimInstanceContext* ctx, uint32_t input) override;
  void SetInputLink(AnimInstanceContext*, uint32_t, const AnimNodeLink*) override {}
  uint8_t HandleRequest(AnimInstanceContext*, uint32_t, uint32_t, void*) override { return 0; }
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;
  bool IsTransientStateNode() const override { return true; }
  const void* GetStateLink() const override { return stateLink_; }
  void SetStateLink(const void* settings) override { stateLink_ = settings; }

  IAnimGraphNode* StateNode() const { return stateNode_; }

 private:
  IAnimGraphNode* stateNode_;
  const void* stateLink_ = nullptr;
};

}  // namespace zyn
