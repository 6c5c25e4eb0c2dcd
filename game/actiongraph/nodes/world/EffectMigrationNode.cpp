// The effect migration node: moves the running effects of one group and effect id from a
// source instance to a target, at one of the target's attachment points.
//
//   54 FxMigrationNode

#include "engine/fx/EffectComponents.h"
#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn::nodes {

/// On each written input: the source's matching effects, from the first that is not yet on
/// the target at the attachment index on, detached and attached to the target.
class FxMigrationNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 24;

  FxMigrationNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 1), group_(Read<uint16_t>(data, 22)) {
    BindUnsignedInput(0, &target_.introId, Read<uint32_t>(data, 0));
    BindIntInput(1, &attachment_, Read<int32_t>(data, 4));
    BindFloatInput(2, &value_, Read<float>(data, 8));
    BindIntInput(3, &effectId_, Read<int32_t>(data, 12));
    BindSignalInput(4);
    source_.introId = Read<uint32_t>(data, 16);
    // Armed only for a source that exists with its object's data loaded.
    const uint16_t objectId = Read<uint16_t>(data, 20);
    const Instance* source = Resolve(*this, source_);
    armed_ = source != nullptr && (objectId != 0 ? GetLoadedObjectData(objectId) != nullptr : source->objectData != nullptr);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) target_.cached = {0, 0};
    if (!armed_) return;
    Instance* source = Resolve(*this, source_);
    Instance* target = Resolve(*this, target_);
    if (source == nullptr || target == nullptr) return;
    EffectComponents& effects = GetEffectComponents();
    RunningEffect* found[EffectComponents::kMostCollected];
    const uint32_t count = effects.Collect(*source, group_, effectId_, found, EffectComponents::kMostCollected);
    uint32_t first = 0;
    while (first < count && effects.IsAttachedAt(*found[first], *target, attachment_)) ++first;
    for (uint32_t i = first; i < count; ++i) effects.MoveTo(*found[i], *target, value_, attachment_);
  }

 private:
  uint16_t group_;
  bool armed_ = false;
  AGInstanceRef source_;
  AGInstanceRef target_;
  int32_t attachment_ = 0;
  float value_ = 0.0f;
  int32_t effectId_ = 0;
};

namespace {

const int32_t kEffectMigrationRegistered = Add<FxMigrationNode>(54);

}  // namespace

}  // namespace zyn::nodes
