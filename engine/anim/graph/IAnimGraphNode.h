#pragma once
// The animation graph node: built once per object type in its graph's allocator and
// shared by every instance of that type. A node keeps nothing per instance: what changes
// while an instance animates lives in that instance's blocks, reached through its context.
//
//   root->Activate(ctx);  root->Start(ctx, start, 0.0f);
//   float step = root->GetTimeRemaining(ctx, query);  root->Advance(ctx, advance);
//   root->Evaluate(ctx, evaluate);                     // adds weight x pose into the slot
//   root->Deactivate(ctx);

#include <cstdint>

#include "engine/anim/graph/AnimNodeRecords.h"
#include "engine/anim/graph/components/TypedValue.h"

namespace zyn {

class AnimGraph;
class AnimInstanceContext;

class IAnimGraphNode {
 public:
  explicit IAnimGraphNode(AnimGraph* graph) : graph_(graph) {}
  IAnimGraphNode(const IAnimGraphNode&) = delete;
  IAnimGraphNode& operator=(const IAnimGraphNode&) = delete;
  /// Nodes live in their graph's allocator: the graph runs the listed destructors.
  virtual ~IAnimGraphNode() = default;

  /// Joins the instance's active network; inputs are activated.
  virtual void Activate(AnimInstanceContext* ctx) = 0;
  /// Leaves the active network; per-instance resources are released here.
  virtual void Deactivate(AnimInstanceContext* ctx) = 0;
  /// Restarts playback from `startTime` (graph time units).
  virtual void Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) = 0;
  /// Graph time until the node needs attention again (kAnimTimeUnlimited: no limit).
  virtual float GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) = 0;
  /// Current position and total length (kAnimTimeUnlimited: unknown).
  virtual void GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                                   float* length) = 0;
  /// Moves the node's time forward by the record's step.
  virtual void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) = 0;
  /// Called just before Evaluate by nodes that switch inputs; forwarded to inputs.
  virtual void OnComponentFlagsChanged(AnimInstanceContext* ctx) = 0;
  /// Adds weight x the node's pose into the record's slot.
  virtual void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) = 0;
  virtual uint32_t GetInputCount() const = 0;
  virtual uint32_t GetOutputCount() const = 0;
  /// The link feeding an input (per instance where the kind keeps them; null ctx: shared).
  virtual AnimNodeLink* GetInputLink(AnimInstanceContext* ctx, uint32_t input) = 0;
  /// Copies a link into an input (same rule for ctx).
  virtual void SetInputLink(AnimInstanceContext* ctx, uint32_t input, const AnimNodeLink* link) = 0;
  /// Offers a request; answers how many handlers took it.
  virtual uint8_t HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) = 0;
  /// The value of a value output.
  virtual TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) = 0;
  virtual bool IsRagdollNode() const { return false; }
  virtual bool IsTransientStateNode() const { return false; }
  /// The settings block of the state this node is the root of, or null.
  virtual const void* GetStateLink() const { return nullptr; }
  virtual void SetStateLink(const void* /*settings*/) {}

  /// The graph that holds the node.
  AnimGraph* Graph() const { return graph_; }
  /// True once the node is on its graph's destroy list.
  bool IsListed() const { return (flags_ & kListedFlag) != 0; }
  void MarkListed() { flags_ |= kListedFlag; }

 private:
  static constexpr uint32_t kListedFlag = 0x01;
  uint32_t flags_ = 0;
  AnimGraph* graph_;
};

/// Value of a link's output: EvaluateValue on the link's node at its pin.
inline TypedValue* EvaluateLinkValue(TypedValue* out, const AnimNodeLink& link, AnimInstanceContext* ctx) {
  return link.node->EvaluateValue(out, link.pin, ctx);
}

}  // namespace zyn
