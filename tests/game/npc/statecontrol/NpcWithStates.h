#pragma once
// NPCs whose state control holds one state with the given entry values, made over the state
// control rig, with a target standing where the test puts it.
//
//   class MyTest : public test::NpcWithStates {};
//   zyn::StateControl& control = Spawn({Truth(301, true)});

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/player/statecontrol/StateControlRig.h"

namespace test {

inline packer::StateControlValueSource StateTruth(int16_t entry, bool on) {
  return {.entry = entry, .type = zyn::StateControlValue::kBool, .payload = on ? 1u : 0u};
}
inline packer::StateControlValueSource StateWhole(int16_t entry, int32_t n) {
  return {.entry = entry, .type = zyn::StateControlValue::kInt, .payload = static_cast<uint32_t>(n)};
}
inline packer::StateControlValueSource StateReal(int16_t entry, float f) {
  return {.entry = entry, .type = zyn::StateControlValue::kFloat, .payload = std::bit_cast<uint32_t>(f)};
}

class NpcWithStates : public ::testing::Test {
 protected:
  NpcWithStates() {
    NpcComponentArray().Construct("NpcComponentArray");
    BattleConductor::Get().Reset();
  }
  ~NpcWithStates() override {
    NpcComponentArray().RemoveAll();
    BattleConductor::Get().Reset();
  }

  /// A new NPC (kept in `npc`) whose one state holds `values`, its state control started, with
  /// an attack target at `target`; its main state control.
  zyn::StateControl& Spawn(std::vector<packer::StateControlValueSource> values, const zyn::Vector3& target = {}) {
    packer::StateControlDefinitionSource d{.defaultState = 0};
    d.states = {packer::StateSource{.name = "held", .values = std::move(values)}};
    const PlacedDefinitions& defs = rig.Load({d});
    data.Data().stateControlCount = 0;  // birth builds nothing: its object has no section here
    zyn::Instance& body = rig.world.Add(nextId_++, nullptr);
    npc = CreateNpcComponentWith(body.handle.slotIndex, body.handle.uniqueId, &data.Data(), nullptr);
    data.Data().stateControlDefinitions = defs.first;
    data.Data().stateControlCount = 1;
    npc->ReleaseStateControl();
    npc->stateControl = std::make_unique<NpcStateControl>(body, defs.section);
    npc->stateControl->Start();
    zyn::Instance& aimed = rig.world.Add(nextId_++, nullptr);
    aimed.position = target;
    npc->SetAttackTarget(&aimed);
    return *npc->stateControl->Controller(0);
  }

  StateControlRig rig;
  PackedNpcData data{kSentryLines};
  NpcComponent* npc = nullptr;

 private:
  uint32_t nextId_ = 7101;
};

}  // namespace test
