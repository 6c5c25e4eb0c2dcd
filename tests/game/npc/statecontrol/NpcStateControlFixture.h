#pragma once
// The NPC state-control tests' fixture: subsystem 9's state-control rig, the NPC array and
// the battle conductor emptied, and NPCs whose state control is built over definitions the
// test loads, with small makers of values and conditions.
//
//   NpcComponent* npc = Spawn(rig.Load({Holding({Truth(267, true)})}), 1);
//   zyn::StateControl& control = *npc->stateControl->Controller(0);

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/player/statecontrol/StateControlRig.h"

namespace test {

using packer::StateControlDefinitionSource;
using packer::StateSource;

inline constexpr int32_t kTurnInPlace = 372;
inline constexpr uint32_t kNpcId = 7001;

inline packer::StateControlValueSource Accepts(bool on) {
  return {.entry = npc_entries::kAcceptsRequests, .type = zyn::StateControlValue::kBool, .payload = on ? 1u : 0u};
}

// Idle (accepts requests) turns in place on request 372; turning refuses requests; the third
// state never says whether it accepts them.
inline StateControlDefinitionSource Sentry() {
  StateControlDefinitionSource d{.defaultState = 0};
  d.states = {StateSource{.name = "idle", .values = {Accepts(true)}, .eventTransitions = {0}},
              StateSource{.name = "turn", .values = {Accepts(false)}, .eventTransitions = {0}},
              StateSource{.name = "silent", .eventTransitions = {0}}};
  d.transitions = {{.target = 0}, {.target = 1, .conditions = {packer::Condition(npc_entries::kRequestedTransition, kTurnInPlace)}}};
  d.eventTransitions = {{.key = NpcComponent::kTransitionRequestMessage, .result = 0, .candidates = {-1, 1}}};
  return d;
}

inline void ToNpc(zyn::Instance* instance, uint32_t messageId, const void* data) {
  DispatchNpcMessage(instance->handle.slotIndex, instance->handle.uniqueId, messageId, data);
}

inline packer::StateControlValueSource Truth(int16_t entry, bool on) {
  return {.entry = entry, .type = zyn::StateControlValue::kBool, .payload = on ? 1u : 0u};
}

inline packer::StateControlValueSource Whole(int16_t entry, int32_t n) {
  return {.entry = entry, .type = zyn::StateControlValue::kInt, .payload = static_cast<uint32_t>(n)};
}

// One state whose values the handlers read.
inline StateControlDefinitionSource Holding(std::vector<packer::StateControlValueSource> values) {
  StateControlDefinitionSource d{.defaultState = 0};
  d.states = {StateSource{.name = "held", .values = std::move(values)}};
  return d;
}

inline zyn::StateControlCondition Literal(int16_t entry, int32_t operand, bool negate) {
  zyn::StateControlCondition c = {};
  c.operandKind = zyn::StateControlCondition::kLiteral;
  c.entryId = entry;
  c.operand = static_cast<uint32_t>(operand);
  c.flags = negate ? zyn::StateControlCondition::kNegate : 0;
  return c;
}

inline int32_t StateIndex(const zyn::StateControl& sc) { return sc.Data().StateIndex(sc.currentState); }

class NpcStateControlTest : public ::testing::Test {
 protected:
  NpcStateControlTest() {
    NpcComponentArray().Construct("NpcComponentArray");
    BattleConductor::Get().Reset();
  }
  ~NpcStateControlTest() override {
    NpcComponentArray().RemoveAll();
    BattleConductor::Get().Reset();
  }

  // An NPC whose data names `count` definitions of `defs`, its state control built over them
  // and started.
  NpcComponent* Spawn(const test::PlacedDefinitions& defs, int32_t count) {
    data.Data().stateControlCount = 0;  // birth builds nothing: its object has no section here
    zyn::Instance& instance = rig.world.Add(nextId_++, &ToNpc);
    NpcComponent* npc = CreateNpcComponentWith(instance.handle.slotIndex, instance.handle.uniqueId, &data.Data(), nullptr);
    data.Data().stateControlDefinitions = defs.first;
    data.Data().stateControlCount = count;
    npc->ReleaseStateControl();
    npc->stateControl = std::make_unique<NpcStateControl>(instance, defs.section);
    npc->stateControl->Start();
    return npc;
  }

  test::StateControlRig rig;
  test::PackedNpcData data{test::kSentryLines};

 private:
  uint32_t nextId_ = kNpcId;
};

}  // namespace test
