// Instance nodes that switch an instance's adrenaline-mode look on and off.
//
//   181 EnableAdrenaline      182 DisableAdrenaline

#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/net/components/AdrenalineModeComponent.h"

namespace zyn::nodes {

/// Enables or disables the adrenaline mode of an instance that has one.
template <bool kEnables>
class AdrenalineSwitch final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AdrenalineSwitch(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if (!Written(*this, 1)) return;
    AdrenalineModeComponent* mode = FindAdrenalineModeComponent(Resolve(*this, ref_));
    if (mode == nullptr) return;
    if constexpr (kEnables) mode->Enable();
    else mode->Disable();
    Signal(*this, 0);
  }

 private:
  AGInstanceRef ref_;
};

using EnableAdrenaline = AdrenalineSwitch<true>;
using DisableAdrenaline = AdrenalineSwitch<false>;

namespace {

const int32_t kAdrenalineRegistered[] = {
    Add<EnableAdrenaline>(181),
    Add<DisableAdrenaline>(182),
};

}  // namespace

}  // namespace zyn::nodes
