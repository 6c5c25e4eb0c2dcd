#pragma once
// The common base of every registered node type: a shared input link per input, each
// operation forwarded to the linked inputs in input order.
//
//   class MyNode : public zyn::AnimPipelineNode {
//    public:
//     MyNode(zyn::AnimGraph* graph) : AnimPipelineNode(graph, /*outputs*/ 1, /*inputs*/ 2, 0) {}
//   };

#include "engine/anim/graph/IAnimGraphNode.h"

namespace zyn {

class AnimPipelineNode : public IAnimGraphNode {
 public:
  /// Allocates the input links (zeroed) from the graph's allocator.
  AnimPipelineNode(AnimGraph* graph, uint32_t outputCount, uint32_t inputCount, uint32_t word);

  void Activate(AnimInstanceContext* ctx) override;
  void Deactivate(AnimInstanceContext* ctx) override;
  void Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) override;
  /// The smallest answer of the linked inputs; unlimited when none is linked.
  float GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) override;
  /// The position of the linked input with the greatest length (the first of equals).
  void GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                           float* length) override;
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  void OnComponentFlagsChanged(AnimInstanceContext* ctx) override;
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
  uint32_t GetInputCount() const override { return inputCount_; }
  uint32_t GetOutputCount() const override { return outputCount_; }
  AnimNodeLink* GetInputLink(AnimInstanceContext* ctx, uint32_t input) override;
  void SetInputLink(AnimInstanceContext* ctx, uint32_t input, const AnimNodeLink* link) override;
  /// The sum of the linked inputs' results.
  uint8_t HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) override;
  /// Float 0.
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;
  const void* GetStateLink() const override { return stateLink_; }
  void SetStateLink(const void* settings) override { stateLink_ = settings; }

 protected:
  /// The shared links of the inputs.
  AnimNodeLink* Inputs() const { return inputs_; }

 private:
  AnimNodeLink* inputs_;
  uint32_t inputCount_;
  uint32_t outputCount_;
  const void* stateLink_ = nullptr;
};

}  // namespace zyn
