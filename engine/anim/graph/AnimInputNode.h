#pragma once
// A named input of a node group. Linked inside the graph, it forwards to what feeds it;
// unlinked, its value is the declaration's default, or the instance's named value when the
// declaration binds one. AnimOpDataSwitchNode is the pose input whose source each instance
// can replace, so hosted graphs plug into it.

#include "engine/anim/graph/IAnimGraphNode.h"

namespace zyn {

struct AnimValueDecl;

class AnimInputNode : public IAnimGraphNode {
 public:
  /// Source modes of the named-value source override.
  enum SourceMode : uint32_t { kOwnValues = 0, kSourceValues = 1, kOwnValuesToo = 2 };

  AnimInputNode(AnimGraph* graph, const AnimValueDecl* declaration);

  void Activate(AnimInstanceContext* ctx) override;
  void Deactivate(AnimInstanceContext* ctx) override;
  void Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) override;
  float GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) override;
  void GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                           float* length) override;
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  void OnComponentFlagsChanged(AnimInstanceContext* ctx) override;
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
  uint32_t GetInputCount() const override { return 1; }
  uint32_t GetOutputCount() const override { return 1; }
  /// Its link, whatever the context and index.
  AnimNodeLink* GetInputLink(AnimInstanceContext* ctx, uint32_t input) override;
  void SetInputLink(AnimInstanceContext* ctx, uint32_t input, const AnimNodeLink* link) override;
  uint8_t HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) override;
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;
  /// The declaration's kind, or float without one.
  virtual int32_t GetValueKind() const;

  const AnimValueDecl* Declaration() const { return declaration_; }

 protected:
  const AnimNodeLink& SharedLink() const { return link_; }

 private:
  const AnimValueDecl* declaration_;
  AnimNodeLink link_ = {nullptr, 0};
};

class AnimOpDataSwitchNode : public AnimInputNode {
 public:
  /// Reserves its per-instance block (link, override context, suppress byte).
  AnimOpDataSwitchNode(AnimGraph* graph, const AnimValueDecl* declaration);

  void Activate(AnimInstanceContext* ctx) override;
  /// Only when the block exists; releases it afterwards.
  void Deactivate(AnimInstanceContext* ctx) override;
  void Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) override;
  float GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) override;
  void GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                           float* length) override;
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  void OnComponentFlagsChanged(AnimInstanceContext* ctx) override;
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
  /// Null ctx: the shared link; otherwise the instance's.
  AnimNodeLink* GetInputLink(AnimInstanceContext* ctx, uint32_t input) override;
  void SetInputLink(AnimInstanceContext* ctx, uint32_t input, const AnimNodeLink* link) override;
  uint8_t HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) override;
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

  /// The context the instance's linked node runs in (null: the caller's).
  void SetOverrideContext(AnimInstanceContext* ctx, AnimInstanceContext* overrideContext);
  /// With an override context, makes Activate, Deactivate and Start do nothing.
  void SetSuppress(AnimInstanceContext* ctx, uint8_t suppress);
  uint32_t BlockIndex() const { return blockIndex_; }

 private:
  struct Block {
    AnimNodeLink link;
    AnimInstanceContext* overrideContext;
    uint8_t suppress;
  };
  /// The node to use and the context to run it in.
  IAnimGraphNode* NodeUsed(AnimInstanceContext* ctx, AnimInstanceContext** runIn);

  uint32_t blockIndex_;
};

}  // namespace zyn
