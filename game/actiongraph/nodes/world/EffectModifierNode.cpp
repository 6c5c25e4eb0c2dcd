// The effect modifier node: a modifier block whose values are the node's inputs, registered
// for one effect group with an instance's effect component or in an object definition's
// modifier slot, and handed to the effects while it is enabled.
//
//   53 FxModifierNode

#include <cstring>

#include "engine/fx/EffectComponents.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn::nodes {

/// The block follows the instance of input 0 (or sits in the object's slot); at start and on
/// each written input an enabled, registered block goes to the effects.
class FxModifierNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = sizeof(EffectModifierBlock);

  FxModifierNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 9, 1) {
    memcpy(&block_, data, sizeof block_);
    BindUnsignedInput(0, &block_.instanceId, block_.instanceId);
    for (uint32_t i = 0; i < 5; ++i) BindFloatInput(1 + i, &block_.values[i], block_.values[i]);
    BindVectorInput(6, block_.first, block_.first[0], block_.first[1], block_.first[2]);
    BindVectorInput(7, block_.second, block_.second[0], block_.second[1], block_.second[2]);
    BindBoolInput(8, &block_.enabled, block_.enabled != 0);
    ref_.introId = block_.instanceId;
    if (ObjectMode()) registered_ = GetEffectComponents().SetObjectModifier(block_.objectId, block_.group, &block_);
  }

  ~FxModifierNode() override {
    EffectComponents& effects = GetEffectComponents();
    if (ObjectMode()) {
      if (registered_) effects.SetObjectModifier(block_.objectId, block_.group, nullptr);
    } else if (Instance* instance = GetInstance(bound_)) {
      effects.RemoveModifier(*instance, &block_);
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (!ObjectMode() && (Written(*this, 0) || bound_ == InstanceHandle{0, 0})) Rebind();
    if (reason != kActivateStart && reason != kActivateInputWritten) return;
    if (block_.enabled == 0 || !registered_) return;
    EffectComponents& effects = GetEffectComponents();
    if (ObjectMode()) {
      effects.PushObjectModifier(block_.objectId, block_.group);
    } else if (Instance* instance = GetInstance(bound_)) {
      effects.PushModifier(*instance, block_.group, block_);
    }
  }

 private:
  bool ObjectMode() const { return block_.objectMode != 0; }

  // The instance of input 0 again; on a change the block moves to its effect component.
  void Rebind() {
    ref_.introId = block_.instanceId;
    ref_.cached = {0, 0};
    Instance* instance = Resolve(*this, ref_);
    const InstanceHandle now = instance != nullptr ? instance->handle : InstanceHandle{0, 0};
    if (now == bound_) return;
    EffectComponents& effects = GetEffectComponents();
    if (Instance* old = GetInstance(bound_)) effects.RemoveModifier(*old, &block_);
    bound_ = now;
    registered_ = instance != nullptr && effects.AddModifier(*instance, block_.group, &block_);
  }

  EffectModifierBlock block_;
  AGInstanceRef ref_;
  InstanceHandle bound_ = {0, 0};
  bool registered_ = false;
};

namespace {

const int32_t kEffectModifierRegistered = Add<FxModifierNode>(53);

}  // namespace

}  // namespace zyn::nodes
