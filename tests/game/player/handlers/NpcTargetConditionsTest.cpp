// Her conditions that read an NPC on the other side: the combat partner's alliance (367), the
// seize flags of her sense target (394), its health against the operand (406), the attacker's
// property 274 (417) and a hostile character beyond candidate record 3's segment (467).

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/combat/CombatNpcs.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/handlers/graph/TargetSenseConditions.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "tests/game/player/handlers/SegmentNormalMarkups.h"
#include "tests/game/player/handlers/TargetSenseRig.h"

namespace npc_target_conditions_test {

using namespace zyn;
using test_target_sense::Rig;
using test_target_sense::SetSenses;

constexpr uint32_t kLiteral = StateControlCondition::kLiteral;

/// An instance flagged NPC with an entry here has an NPC component; all share one state control.
class PropertyNpcs final : public LeastMeleeNpcs {
 public:
  NpcMeleeState* MeleeState(Instance& npc) override {
    const auto found = states.find(&npc);
    return found != states.end() ? &found->second : nullptr;
  }
  StateControl* StateControlOf(Instance& npc, uint32_t index) override {
    return index == 0 && states.count(&npc) != 0 ? control : nullptr;
  }
  std::map<Instance*, NpcMeleeState> states;
  StateControl* control = nullptr;
};

class OnlineNetwork final : public LeastPlayerNetwork {
 public:
  bool IsOffline() override { return false; }
};

/// The rig with NPCs: each has the NPC flag, an NPC component and the NPCs' state control,
/// whose properties the test sets.
struct NpcRig : Rig {
  NpcRig() : useNpcs(MeleeNpcsSlot(), npcs) {
    packer::StateControlDefinitionSource d;
    d.states = {packer::StateSource{}};
    npcs.control = &a.p.rig.Make(a.p.rig.Load({d}), 0);
  }
  Instance& AddNpc(uint32_t id) {
    Instance& npc = a.p.rig.world.Add(id);
    npc.flags |= Instance::kNpcFlag;
    npcs.states[&npc];
    return npc;
  }
  void SetNpcBool(int16_t entry, bool value) {
    npcValues.push_back({entry, StateControlValue::kBool, value ? 1u : 0u, 0, 0});
    npcs.control->Entry(entry).value = &npcValues.back();
  }
  PlayerCombat& Combat() { return *a.player->combat; }
  PropertyNpcs npcs;
  ScopedService<MeleeNpcs> useNpcs;
  std::deque<StateControlValue> npcValues;
};

// Entry 367: the partner must be a live NPC whose alliance is not friendly to hers (the least
// sense world calls equal alliances friendly).
TEST(NpcTargetConditions, PartnerIsAnUnfriendlyNpc) {
  NpcRig rig;
  Instance& npc = rig.AddNpc(3671);
  Instance& plain = rig.a.p.rig.world.Add(3672);
  rig.Combat().player.alliance = 4;
  struct Case {
    const char* name;
    InstanceHandle partner;
    int32_t alliance;
    bool expected;
  };
  const Case cases[] = {
      {"no partner", {0, 0}, 9, false},
      {"not an NPC", plain.handle, 9, false},
      {"a friendly NPC", npc.handle, 4, false},
      {"an unfriendly NPC", npc.handle, 9, true},
      {"a stale handle", {npc.handle.slotIndex, npc.handle.uniqueId + 1}, 9, false},
  };
  for (const Case& c : cases) {
    rig.NextCheck();
    rig.Combat().partner = c.partner;
    rig.sources.alliances[&npc] = c.alliance;
    rig.sources.alliances[&plain] = c.alliance;
    EXPECT_EQ(rig.Check(&Condition_PartnerUnfriendlyNpc, 367, 1), c.expected) << c.name;
    EXPECT_EQ(rig.Check(&Condition_PartnerUnfriendlyNpc, 367, 1, true), !c.expected) << c.name;
  }
  rig.NextCheck();
  rig.Combat().partner = npc.handle;
  EXPECT_TRUE(rig.Check(&Condition_PartnerUnfriendlyNpc, 367, 3)) << "it has just become true";
}

// Entry 417: a live attacker NPC, not flagged dead, whose property 274 reads true (false
// without it); edge-tracked.
TEST(NpcTargetConditions, AttackerNpcWithProperty274) {
  NpcRig rig;
  Instance& npc = rig.AddNpc(4171);
  Instance& plain = rig.a.p.rig.world.Add(4172);
  EXPECT_TRUE(rig.Check(&Condition_AttackerProperty274, 417, 0)) << "no attacker";
  rig.Combat().attacker = npc.handle;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_AttackerProperty274, 417, 0)) << "property 274 unset";
  rig.SetNpcBool(274, true);
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_AttackerProperty274, 417, 3));
  EXPECT_FALSE(rig.Check(&Condition_AttackerProperty274, 417, 3, true));
  EXPECT_FALSE(rig.Check(&Condition_AttackerProperty274, 417, 7)) << "other tests never hold";
  rig.sources.dead[&npc] = true;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_AttackerProperty274, 417, 2)) << "a dead attacker";
  rig.sources.dead.clear();
  rig.Combat().attacker = plain.handle;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_AttackerProperty274, 417, 0)) << "an attacker that is no NPC";
}

// Entry 406: the operand as a float below the NPC's health; raw false (the negate bit unread)
// without health, for a dead target and for one that is no NPC.
TEST(NpcTargetConditions, SenseTargetHealthAboveTheOperand) {
  NpcRig rig;
  SetSenses senses;
  ScopedService<CombatSenses> use(CombatSensesSlot(), senses);
  Instance& npc = rig.AddNpc(4061);
  Instance& plain = rig.a.p.rig.world.Add(4062);
  EXPECT_FALSE(rig.Check(&Condition_SenseTargetHealthAbove, 406, 40, true, kLiteral)) << "no sense target";
  senses.targets[1] = &npc;
  EXPECT_FALSE(rig.Check(&Condition_SenseTargetHealthAbove, 406, 40, true, kLiteral)) << "no health";
  rig.sources.health[&npc] = 50.0f;
  rig.sources.health[&plain] = 50.0f;
  EXPECT_TRUE(rig.Check(&Condition_SenseTargetHealthAbove, 406, 40, false, kLiteral));
  EXPECT_FALSE(rig.Check(&Condition_SenseTargetHealthAbove, 406, 40, true, kLiteral));
  EXPECT_FALSE(rig.Check(&Condition_SenseTargetHealthAbove, 406, 50, false, kLiteral)) << "not below";
  EXPECT_TRUE(rig.Check(&Condition_SenseTargetHealthAbove, 406, 60, true, kLiteral));
  rig.sources.dead[&npc] = true;
  EXPECT_FALSE(rig.Check(&Condition_SenseTargetHealthAbove, 406, 60, true, kLiteral)) << "flagged dead";
  senses.targets[1] = &plain;
  EXPECT_FALSE(rig.Check(&Condition_SenseTargetHealthAbove, 406, 40, false, kLiteral)) << "not an NPC";
}

// Entry 394 for an NPC: offline, with the component's first flag clear, property 272 or 268
// or a clock below the component's stamp; a replicated melee victim replaces the sense target.
TEST(NpcTargetConditions, SeizeFlagOfAnNpcTarget) {
  NpcRig rig;
  SetSenses senses;
  ScopedService<CombatSenses> use(CombatSensesSlot(), senses);
  Instance& npc = rig.AddNpc(3941);
  senses.targets[1] = &npc;
  rig.a.clock.playMs = 1000;
  EXPECT_TRUE(rig.Check(&Condition_TargetSeizeFlag, 394, 0)) << "no NPC component stamp";
  rig.sources.npcStamps[&npc] = {false, 1000};
  EXPECT_TRUE(rig.Check(&Condition_TargetSeizeFlag, 394, 0)) << "the clock has reached the stamp";
  rig.sources.npcStamps[&npc] = {false, 1001};
  EXPECT_TRUE(rig.Check(&Condition_TargetSeizeFlag, 394, 1)) << "the clock is below the stamp";
  EXPECT_FALSE(rig.Check(&Condition_TargetSeizeFlag, 394, 1, true));
  EXPECT_FALSE(rig.Check(&Condition_TargetSeizeFlag, 394, 2)) << "boolean test: other tests never";
  rig.sources.npcStamps[&npc] = {false, 0};
  for (const int16_t entry : {int16_t{272}, int16_t{268}}) {
    rig.SetNpcBool(entry, true);
    EXPECT_TRUE(rig.Check(&Condition_TargetSeizeFlag, 394, 1)) << "property " << entry;
    rig.npcs.control->Entry(entry).value = nullptr;
  }
  rig.SetNpcBool(272, true);
  rig.sources.npcStamps[&npc] = {true, 0};
  EXPECT_TRUE(rig.Check(&Condition_TargetSeizeFlag, 394, 0)) << "the first flag bit is set";
  rig.sources.npcStamps[&npc] = {false, 0};
  {
    OnlineNetwork online;
    ScopedService<PlayerNetwork> useOnline(PlayerNetworkSlot(), online);
    EXPECT_TRUE(rig.Check(&Condition_TargetSeizeFlag, 394, 0)) << "a networked game";
  }
  senses.targets[1] = nullptr;
  EXPECT_TRUE(rig.Check(&Condition_TargetSeizeFlag, 394, 0)) << "no target";
  rig.sources.meleeVictim = &npc;
  EXPECT_TRUE(rig.Check(&Condition_TargetSeizeFlag, 394, 1)) << "the replicated melee victim";
}

/// Characters in rows; alliance 7 is hostile to hers.
class HostileRows final : public CombatNpcs {
 public:
  static constexpr int32_t kHostile = 7;
  uint32_t CharacterCount() override { return static_cast<uint32_t>(rows.size()); }
  InstanceHandle CharacterAt(uint32_t row) override { return rows[row]->handle; }
  bool NpcAlliance(Instance& character, int32_t* alliance) override {
    const auto found = alliances.find(&character);
    if (found == alliances.end()) return false;
    *alliance = found->second;
    return true;
  }
  bool IsAwareOf(Instance&, Instance&) override { return false; }
  bool IsAmbushing(Instance&) override { return false; }
  bool AreAlliancesHostile(int32_t, int32_t b) override { return b == kHostile; }
  bool StateTruth(Instance&, int16_t, bool*) override { return false; }
  void ForgetInstance(Instance&) override {}
  std::vector<Instance*> rows;
  std::map<Instance*, int32_t> alliances;
};

/// Every segment's normal is `normal`.
class FixedNormalMarkups final : public test_handlers::SegmentNormalMarkups {
 public:
  void GetNormal(Vector3* out, const Markup&, int32_t) override { *out = normal; }
  Vector3 normal{1.0f, 0.0f, 0.5f, 0.0f};
};

// Entry 467: the first hostile, visible character on the far side of the segment's level
// normal, seen from the camera state's point; the negate bit alone without the markup or the
// camera.
TEST(NpcTargetConditions, HostileBeyondCandidateSegment) {
  NpcRig rig;
  HostileRows rows;
  ScopedService<CombatNpcs> useRows(CombatNpcsSlot(), rows);
  FixedNormalMarkups markups;
  EXPECT_TRUE(rig.Check(&Condition_HostileBeyondCandidate, 467, 5, true)) << "no markup: the negate bit";
  EXPECT_FALSE(rig.Check(&Condition_HostileBeyondCandidate, 467, 1)) << "no markup";
  Markup segment;
  rig.a.player->otherTargets[1].markup = &segment;
  EXPECT_TRUE(rig.Check(&Condition_HostileBeyondCandidate, 467, 1, true)) << "no camera: the negate bit";
  rig.sources.hasStatePoint = true;
  rig.sources.statePoint = {10.0f, 0.0f, 0.0f, 0.0f};
  Instance& behind = rig.AddNpc(4671);
  Instance& beyond = rig.AddNpc(4672);
  behind.position = {5.0f, 0.0f, 0.0f, 0.0f};
  beyond.position = {12.0f, 3.0f, -40.0f, 0.0f};
  rows.rows = {&behind, &beyond};
  rows.alliances = {{&behind, HostileRows::kHostile}, {&beyond, HostileRows::kHostile}};
  rig.sources.visible = {&behind};
  EXPECT_FALSE(rig.Check(&Condition_HostileBeyondCandidate, 467, 1)) << "the one beyond is not visible";
  EXPECT_TRUE(rig.Check(&Condition_HostileBeyondCandidate, 467, 0));
  rig.sources.visible.insert(&beyond);
  EXPECT_TRUE(rig.Check(&Condition_HostileBeyondCandidate, 467, 1));
  EXPECT_FALSE(rig.Check(&Condition_HostileBeyondCandidate, 467, 1, true));
  EXPECT_FALSE(rig.Check(&Condition_HostileBeyondCandidate, 467, 2)) << "inline: other tests give the negate bit";
  rows.alliances[&beyond] = 3;
  EXPECT_FALSE(rig.Check(&Condition_HostileBeyondCandidate, 467, 1)) << "not hostile";
}

}  // namespace npc_target_conditions_test
