/*
 * Connects the engine's portable component to the game's carrying code. The engine calls these
 * overrides through the installed slot: Init validates and stores the data, Step runs the frame,
 * and HandleMessage passes messages to the component. The rules object holds no state of its own,
 * so one instance serves every portable.
 */
#include <span>

#include "engine/instance/Instance.h"
#include "engine/instance/components/PortableComponent.h"
#include "game/components/families/portable/PortableCarry.h"
#include "game/components/families/portable/PortablePreview.h"
#include "game/components/neighbours/NetComponentNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"

namespace zyn {

namespace {

// The carrying rules of the game: the component keeps its state in its own fields, the
// portable data is checked before it is kept, and the frame and messages run the operations.
class GamePortableRules final : public PortableRules {
 public:
  void ResetCarrying(PortableComponent& component) override {
    // Clearing this flag is enough to retire the data; the stale contents of component.data
    // remain.
    component.hasData = false;
    component.stateFlags = 0;
    component.releasePending = 0;
    component.holder = {0, 0};
    component.previousHolder = {0, 0};
  }
  void Init(PortableComponent& component, const void* portableData, Instance& /*instance*/,
            const void* /*collisionDescription*/) override {
    if (portableData == nullptr) return;
    const char* why = nullptr;
    // The length is assumed, not measured: portableData must point to at least
    // sizeof(PortableData) readable bytes.
    const std::span<const std::byte> bytes(static_cast<const std::byte*>(portableData), sizeof(PortableData));
    component.hasData = ReadPortableData(bytes, &component.data, &why);
  }
  void Step(PortableComponent& component) override {
    // The update comes first so that the arc is drawn from this frame's state.
    UpdatePortable(component);
    DrawTrajectory(component);
  }
  void HighlightStep(PortableComponent& /*component*/) override {}
  void ReleaseCarrying(PortableComponent& /*component*/) override {}
  const uint8_t* RigidBodyPhysicalDefinition(Instance& /*instance*/) override { return nullptr; }
  uintptr_t HandleMessage(Instance& instance, const StateMessage& message) override {
    PortableComponent* component = FindPortableComponent(&instance);
    // An instance without a portable component answers with the message's own id.
    return component != nullptr ? HandlePortableMessage(*component, message) : message.id;
  }
  void CreateNetObject(PortableComponent& component) override {
    // Only the host creates the network object.
    if (!GetNetworkNeighbour().IsHost() || component.owner == nullptr) return;
    StoreNetObjectHandle(component, GetNetComponentNeighbour().CreateNetPortable(component.owner->netHandle));
  }
};

}  // namespace

void InstallPortableRules() {
  static GamePortableRules rules;
  PortableRulesSlot().Install(rules);
}

}  // namespace zyn
