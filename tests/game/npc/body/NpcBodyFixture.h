#pragma once
// An NPC with one state whose values the test gives, a ballistic record, a health record
// and a game-flag component, on a clock and frame the test sets, with ground probes, the
// navigation and the network the test scripts.
//
//   class MyTest : public test::NpcBodyTest {};
//   zyn::StateControl& control = Make({StateTruth(294, true)});
//   ground.hits[0] = {0.0f, {0, 0, -300, 0}, {}};

#include <memory>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstancePlacementParts.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/components/BallisticComponent.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/body/NpcBodyStats.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/statecontrol/NpcWithStates.h"
#include "tests/support/MiddlewareSystemFixture.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/SettableShell.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace test {

/// The property that says the NPC is on a navigation helper.
inline constexpr int16_t kNavHelperProperty = 291;

/// Every instance has a built transform: its world matrix from its rotation and position.
class BuiltTransforms final : public zyn::InstancePlacementParts {
 public:
  const zyn::Matrix* FindWorldMatrix(zyn::Instance& instance) override {
    instance.GetWorldMatrix(matrix_);
    return &matrix_;
  }
  bool FindTransformMotion(zyn::Instance&, zyn::Vector3&, zyn::Vector3&) override { return false; }
  bool FindBoneMatrix(zyn::Instance&, int32_t, zyn::Matrix&) override { return false; }
  uint32_t BoneCount(zyn::Instance&, bool) override { return 0; }
  bool FindMarker(zyn::Instance&, uint32_t, zyn::Vector3&, int32_t&) override { return false; }
  bool FindBodyVelocity(zyn::Instance&, zyn::Vector3&) override { return false; }
  void MoveBody(zyn::Instance&, const zyn::Matrix&) override {}
  bool FindPlayerVelocity(zyn::Instance&, zyn::Vector3&) override { return false; }
  void SetPlayerHeading(zyn::Instance&, float) override {}
  void ResetPlayer(zyn::Instance&) override {}
  float FrameTimeStep() override { return 1.0f / 30.0f; }
  bool CastRay(const zyn::Vector3&, const zyn::Vector3&, uint32_t, zyn::Vector3&) override { return false; }
  void MoveInstance(zyn::Instance&, const zyn::Vector3&) override {}

 private:
  zyn::Matrix matrix_;
};

inline void ToNpcComponent(zyn::Instance* instance, uint32_t messageId, const void* message) {
  DispatchNpcMessage(instance->handle.slotIndex, instance->handle.uniqueId, messageId, message);
}

class NpcBodyTest : public NpcWithStates {
 protected:
  NpcBodyTest() {
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    packer::AppendHealthData(healthLayout, {});
    healthData = std::make_unique<PlacedLayout>(healthLayout);
    GetNpcBodyStats() = {};
  }
  ~NpcBodyTest() override {
    NpcComponentArray().RemoveAll();  // while the middleware is up
    for (zyn::Instance* body : bodies) zyn::DestroyBallisticComponent(*body);
    zyn::HealthComponentArray().RemoveAll();
    GetNpcBodyStats() = {};
  }

  /// The NPC at `position` with the state's values; its main state control.
  zyn::StateControl& Make(std::vector<packer::StateControlValueSource> values, const zyn::Vector3& position = {}) {
    zyn::StateControl& control = Spawn(std::move(values));
    Equip(position);
    return control;
  }
  void Equip(const zyn::Vector3& position) {
    npc->instance->position = npc->instance->previousPosition = position;
    flight = &zyn::CreateBallisticComponent(*npc->instance);
    bodies.push_back(npc->instance);
    health = zyn::CreateHealthComponent(*npc->instance, healthData->As<zyn::HealthData>(0));
    zyn::CreateGameFlagComponent(*npc->instance);
  }

  /// The NPC with an idle state (holding `values` and accepting requests) from which each of
  /// `requests` leads to a state of its own, the i-th to state i + 1; its main state control.
  zyn::StateControl& MakeAccepting(std::vector<packer::StateControlValueSource> values,
                                   const std::vector<int32_t>& requests, const zyn::Vector3& position = {}) {
    packer::StateControlDefinitionSource d{.defaultState = 0};
    values.push_back(StateTruth(npc_entries::kAcceptsRequests, true));
    d.states = {packer::StateSource{.name = "idle", .values = std::move(values), .eventTransitions = {0}}};
    d.transitions = {{.target = 0}};
    packer::StateControlEventTransitionSource request{.key = NpcComponent::kTransitionRequestMessage, .result = 0,
                                                      .candidates = {-1}};
    for (size_t i = 0; i < requests.size(); ++i) {
      d.states.push_back(packer::StateSource{.name = "requested", .eventTransitions = {0}});
      d.transitions.push_back({.target = static_cast<int16_t>(i + 1),
                               .conditions = {packer::Condition(npc_entries::kRequestedTransition, requests[i])}});
      request.candidates.push_back(static_cast<int16_t>(i + 1));
    }
    d.eventTransitions = {request};
    const PlacedDefinitions& defs = rig.Load({d});
    data.Data().stateControlCount = 0;
    zyn::Instance& body = rig.world.Add(nextBodyId_++, &ToNpcComponent);
    npc = CreateNpcComponentWith(body.handle.slotIndex, body.handle.uniqueId, &data.Data(), nullptr);
    data.Data().stateControlDefinitions = defs.first;
    data.Data().stateControlCount = 1;
    npc->ReleaseStateControl();
    npc->stateControl = std::make_unique<NpcStateControl>(body, defs.section);
    npc->stateControl->Start();
    Equip(position);
    return *npc->stateControl->Controller(0);
  }
  /// The state the main state control is in (0: idle).
  int32_t StateNow() const {
    const zyn::StateControl& sc = *npc->stateControl->Controller(0);
    return sc.Data().StateIndex(sc.currentState);
  }

  ScopedMiddlewareSystem middleware{bfx::SystemParams{}};
  BuiltTransforms transforms;
  zyn::ScopedService<zyn::InstancePlacementParts> useTransforms{zyn::InstancePlacementPartsSlot(), transforms};
  SettableShell clock{5000};
  zyn::ScopedService<zyn::ShellNeighbour> useClock{zyn::ShellNeighbourSlot(), clock};
  FakeGroundProbes ground;
  zyn::ScopedService<NpcGroundProbes> useGround{NpcGroundProbesSlot(), ground};
  FakeNavigation nav;
  UseFakeNavigation useNav{nav};
  StepLog log;
  StationNetwork network{log};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
  packer::ByteLayout healthLayout;
  std::unique_ptr<PlacedLayout> healthData;
  zyn::BallisticComponent* flight = nullptr;
  zyn::HealthComponent* health = nullptr;
  std::vector<zyn::Instance*> bodies;

 private:
  uint32_t nextBodyId_ = 7501;
};

}  // namespace test
