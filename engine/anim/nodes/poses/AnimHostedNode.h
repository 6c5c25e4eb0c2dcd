#pragma once
// Nodes that run a hosted graph of the object type inside themselves, each instance in a
// context of its own:
//   "Hosted"     the graph the owner names for the node's key (notification 1001), exchanged
//                when the owner changes its answer (with restart-on-change)
//   "AutoHosted" hosted graph number n of the object's own graph set
// Without a graph they add the rest pose. The owner hands each answer over with one use; the
// node keeps the use of the graph it attaches and releases the others.

#include <cstdint>

#include "engine/anim/graph/IAnimGraphNode.h"

namespace zyn {

class AnimComponentAccess;
class Instance;

/// Owner question: which hosted graph to run for a key (payload: AnimHostedQuestion).
inline constexpr uint32_t kAnimNotifyHostedGraph = 1001;
/// Owner question: the hosted graph's source object and its animated component.
inline constexpr uint32_t kAnimNotifyHostedSource = 1002;

/// What the hosted nodes ask the owner; the owner fills the answer fields.
struct AnimHostedQuestion {
  int32_t key;
  AnimGraph* graph = nullptr;                        // 1001: one use handed over, or null
  void* source = nullptr;                            // 1002: the other object, or null
  AnimComponentAccess* sourceComponent = nullptr;    // 1002: its animated component, or null
};

/// The source object the owner named for a hosted graph's context (an Instance); null in an
/// instance's own graph or when the owner named none.
Instance* HostedSourceObject(const AnimInstanceContext* ctx);

/// Asks the owner through the component's notification (nothing without a component).
void AskHostedOwner(AnimInstanceContext* ctx, uint32_t kind, AnimHostedQuestion* question);

/// Graphs hosted inside hosted graphs at most this deep: graph data whose hosted graph hosts
/// itself (directly or through others) would otherwise nest without end.
inline constexpr uint32_t kMaxHostingDepth = 8;

/// A context for `graph` hosted in `ctx` (one level deeper), or null (the graph is released)
/// when `ctx` is already kMaxHostingDepth deep.
AnimInstanceContext* CreateHostedContext(AnimInstanceContext* ctx, AnimGraph* graph);

struct HostedData {
  uint16_t key;
  uint8_t restartOnChange;
};
static_assert(sizeof(HostedData) == 4);

struct AutoHostedData {
  uint8_t index;
  uint8_t restartOnChange;
};
static_assert(sizeof(AutoHostedData) == 2);

class AnimHostedNode : public IAnimGraphNode {
 public:
  static constexpr const char* kTypeName = "Hosted";
  /// The per-instance block; its first field is the link {hosted root, pin 0}.
  struct Block {
    AnimNodeLink root;
    AnimGraph* graph;
    AnimInstanceContext* hosted;
  };

  AnimHostedNode(AnimGraph* graph, const HostedData* data);

  /// Attaches (and activates) the owner's answer.
  void Activate(AnimInstanceContext* ctx) override;
  /// Detaches (deactivating) and releases the block.
  void Deactivate(AnimInstanceContext* ctx) override;
  void Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) override;
  float GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) override;
  void GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                           float* length) override;
  /// Exchanges the graph as the owner's answer says, then advances the hosted root.
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  void OnComponentFlagsChanged(AnimInstanceContext* ctx) override;
  /// The hosted root's pose, or the rest pose without one.
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
  uint32_t GetInputCount() const override { return 0; }
  uint32_t GetOutputCount() const override { return 1; }
  /// The instance's {hosted root, 0}; null without a context.
  AnimNodeLink* GetInputLink(AnimInstanceContext* ctx, uint32_t input) override;
  void SetInputLink(AnimInstanceContext*, uint32_t, const AnimNodeLink*) override {}
  uint8_t HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) override;
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

  /// Keeps `graph` (its use) and, with a root, makes its context; activates it when asked.
  virtual void AttachHostedGraph(AnimInstanceContext* ctx, AnimGraph* graph, bool activate);
  /// Deactivates the root when asked, frees the context, releases the graph.
  virtual void DetachHostedGraph(AnimInstanceContext* ctx, bool deactivate);
  virtual int32_t GetHostedKey() const { return key_; }
  virtual bool RestartOnChange() const { return restart_; }

  /// The instance's block (made when absent).
  Block* InstanceBlock(AnimInstanceContext* ctx) const;

 protected:
  AnimHostedNode(AnimGraph* graph, int32_t key, bool restart);
  /// Attach without asking the owner for a source object.
  void AttachWithoutSource(AnimInstanceContext* ctx, AnimGraph* graph, bool activate);

 private:
  void Attach(AnimInstanceContext* ctx, AnimGraph* graph, bool activate, bool askSource);

  int32_t key_;
  bool restart_;
  uint32_t blockIndex_;
};

class AnimAutoHostedNode final : public AnimHostedNode {
 public:
  static constexpr const char* kTypeName = "AutoHosted";
  AnimAutoHostedNode(AnimGraph* graph, const AutoHostedData* data);
  /// Takes hosted graph n of the object's graph set (none past the hosted count) and activates it.
  void Activate(AnimInstanceContext* ctx) override;
  /// Advances the hosted root only.
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
};

}  // namespace zyn
