// Instance nodes that switch an instance's reticule state.
//
//   190 Instance_ActivateReticule

#include "engine/instance/componentcore/GameFlagComponent.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"

namespace zyn::nodes {

/// Sets the reticule state an instance's game-flag record keeps (its flag state word): on,
/// the alternate reticule, off, or back to what the instance's object decides.
class Instance_ActivateReticule final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  static constexpr int32_t kOff = 0;
  static constexpr int32_t kOn = 1;
  static constexpr int32_t kAlternate = 2;
  static constexpr int32_t kObjectDecides = GameFlagComponent::kNoIndex;

  Instance_ActivateReticule(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 0), alternate_(Read<uint32_t>(data, 4) != 0) {
    for (uint32_t input = 0; input < 3; ++input) BindSignalInput(input);
    BindUnsignedInput(3, &ref_.introId, Read<uint32_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 3)) ref_.cached = {0, 0};
    const bool activate = Written(*this, 0);
    if (!activate && !Written(*this, 1) && !Written(*this, 2)) return;
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr || instance->gameFlags == nullptr) return;
    int32_t& state = instance->gameFlags->index;
    if (activate) state = alternate_ ? kAlternate : kOn;
    else if (Written(*this, 1)) state = kOff;
    else state = kObjectDecides;
  }

 private:
  bool alternate_;
  AGInstanceRef ref_;
};

namespace {

const int32_t kReticuleRegistered[] = {
    Add<Instance_ActivateReticule>(190),
};

}  // namespace

}  // namespace zyn::nodes
