// The player's combat, weapon-slot and trait conditions: which controllers bind each entry,
// then their tests over her combat object, her senses, her other controllers, her inventory
// and her control kind, with the selectors and the negate flag.

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/combat/CombatSenses.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/PlayerList.h"
#include "game/player/conditions/CombatConditions.h"
#include "game/player/services/CombatConditionHooks.h"
#include "tests/game/player/conditions/StatusConditionRig.h"

namespace combat_conditions_test {

using test_conditions::Cond;
using test_conditions::StatusConditionRig;
using namespace zyn;

// Senses whose current targets the test names; everything else does nothing.
class TargetSenses final : public CombatSenses {
 public:
  int32_t TargetingOption() override { return 0; }
  void Refresh(Player&, uint32_t) override {}
  Instance* CurrentTarget(Player&, uint32_t sense) override { return targets[sense]; }
  bool CurrentTargetValid(Player&, uint32_t) override { return true; }
  bool CurrentTargetResting(Player&, uint32_t) override { return false; }
  void DropTarget(Player&, uint32_t) override {}
  void UseDefinition(Player&, uint32_t, int32_t) override {}
  bool IsLocked(Player&, uint32_t) override { return false; }
  void Unlock(Player&, uint32_t) override {}
  void LockBest(Player&, uint32_t) override {}
  void LockOn(Player&, uint32_t, Instance&) override {}
  bool PassesCandidateTest(Player&, uint32_t, Instance&) override { return false; }
  void SetTargetEnabled(Player&, Instance&, bool) override {}
  void AddInstance(Player&, Instance&) override {}
  Instance* targets[2] = {nullptr, nullptr};
};

class CombatRig : public StatusConditionRig {
 public:
  CombatRig() : useSenses_(CombatSensesSlot(), senses) {}
  PlayerCombat& Combat() { return *player->combat; }
  TargetSenses senses;

 private:
  ScopedService<CombatSenses> useSenses_;
};

TEST(CombatConditions, EachEntryIsBoundInTheControllersItsRowNames) {
  test_conditions::ExpectBindings({
      {{554}, &Condition_SenseTarget0Live, {0, 1}},
      {{368}, &Condition_CombatFlag10, {0, 1}},
      {{422}, &Condition_MeleeTargetInRange, {0}},
      {{377}, &Condition_CombatFlag23, {0, 1, 2}},
      {{466}, &Condition_Control160Pressed, {1}},
      {{369}, &Condition_Controller1Property456, {0, 1}},
      {{353}, &Condition_Controller0Entry450, {0, 1}},
      {{381}, &Condition_Controller0Entry466, {0, 1}},
      {{547}, &Condition_AllAllow418, {0, 1, 2, 3}},
      {{548}, &Condition_AllAllow423, {0, 1, 2, 3}},
      {{392}, &Condition_CombatFlag5, {1}},
      {{640}, &Condition_CombatWord2Bit0, {1}},
      {{218}, &Condition_CombatSelector, {0, 1}},
      {{222}, &Condition_CombatByte, {0, 1}},
      {{550}, &Condition_SenseTargetLive, {0, 1}},
      {{559, 560, 561}, &Condition_FlaggedItem, {0, 1}},
      {{562}, &Condition_SelectedSlot, {0, 1}},
      {{651}, &Condition_HasTrait, {0, 1}},
      {{455}, &Condition_CombatStatus1, {0}},
      {{456}, &Condition_CombatStatus2, {0}},
      {{457}, &Condition_CombatStatus3, {0}},
      {{458}, &Condition_CombatStatusInt1, {0}},
      {{459}, &Condition_CombatStatusInt2, {0}},
      {{461}, &Condition_CombatStatus5, {0}},
      {{462}, &Condition_CombatStatus4, {0}},
      {{396}, &Condition_CanExecuteTarget, {0, 1}},
      {{397}, &Condition_ChargedKillTarget, {0, 1}},
  });
  // An entry no row names binds none of these handlers.
  EXPECT_EQ(test_conditions::BoundCondition(0, 9999), nullptr);
}

TEST(CombatConditions, CombatFlagEdgesFollowTheirBits) {
  CombatRig rig;
  ASSERT_NE(rig.player->combat, nullptr);
  struct Case {
    ConditionHandler handler;
    int16_t entry;
    uint32_t bit;
  };
  for (const Case& c : {Case{&Condition_CombatFlag5, 392, 1u << 5}, Case{&Condition_CombatFlag10, 368, 1u << 10},
                        Case{&Condition_CombatFlag23, 377, 1u << 23}}) {
    rig.Combat().flags = 0;
    rig.NextCheck();
    EXPECT_TRUE(rig.Check(c.handler, Cond(c.entry, 0))) << c.entry;
    rig.Combat().flags = ~c.bit;  // every other bit: still clear
    rig.NextCheck();
    EXPECT_FALSE(rig.Check(c.handler, Cond(c.entry, 1))) << c.entry;
    rig.Combat().flags = c.bit;
    rig.NextCheck();
    EXPECT_TRUE(rig.Check(c.handler, Cond(c.entry, 3))) << c.entry;  // just became true
    EXPECT_FALSE(rig.Check(c.handler, Cond(c.entry, 3, true))) << c.entry;
    rig.NextCheck();
    EXPECT_FALSE(rig.Check(c.handler, Cond(c.entry, 3))) << c.entry;  // held, not new
    EXPECT_TRUE(rig.Check(c.handler, Cond(c.entry, 1))) << c.entry;
  }
}

TEST(CombatConditions, CombatWordByteAndSelector) {
  CombatRig rig;
  rig.Combat().combatWord = 1;
  EXPECT_TRUE(rig.Check(&Condition_CombatWord2Bit0, Cond(640, 1)));
  rig.Combat().combatWord = 2;
  EXPECT_TRUE(rig.Check(&Condition_CombatWord2Bit0, Cond(640, 0)));
  EXPECT_FALSE(rig.Check(&Condition_CombatWord2Bit0, Cond(640, 7)));  // unknown selector
  rig.Combat().combatByte = 0;
  EXPECT_FALSE(rig.Check(&Condition_CombatByte, Cond(222, 1)));
  rig.Combat().combatByte = 0x10;
  EXPECT_TRUE(rig.Check(&Condition_CombatByte, Cond(222, 1)));
  EXPECT_FALSE(rig.Check(&Condition_CombatByte, Cond(222, 1, true)));
  rig.Combat().setting = 7;
  EXPECT_TRUE(rig.Check(&Condition_CombatSelector, Cond(218, 7)));
  EXPECT_FALSE(rig.Check(&Condition_CombatSelector, Cond(218, 6)));
  EXPECT_TRUE(rig.Check(&Condition_CombatSelector, Cond(218, 6, true)));
}

TEST(CombatConditions, CombatStatusValues) {
  CombatRig rig;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_CombatStatus1, Cond(455, 0)));
  rig.player->combatStatusBytes[0] = 1;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_CombatStatus1, Cond(455, 3)));
  // Bytes 2 and 3 ignore the selector and the negate flag.
  rig.player->combatStatusBytes[1] = 1;
  EXPECT_TRUE(rig.Check(&Condition_CombatStatus2, Cond(456, 0, true)));
  EXPECT_FALSE(rig.Check(&Condition_CombatStatus3, Cond(457, 1, true)));
  rig.player->combatStatusBytes[2] = 4;
  EXPECT_TRUE(rig.Check(&Condition_CombatStatus3, Cond(457, 0)));
  // Byte 5 answers entry 461, byte 4 entry 462.
  rig.player->combatStatusBytes[4] = 1;
  EXPECT_TRUE(rig.Check(&Condition_CombatStatus5, Cond(461, 0)));
  EXPECT_FALSE(rig.Check(&Condition_CombatStatus4, Cond(462, 0)));
  EXPECT_TRUE(rig.Check(&Condition_CombatStatus4, Cond(462, 0, true)));
  rig.player->combatStatusInts[0] = 6;
  rig.player->combatStatusInts[1] = -2;
  EXPECT_TRUE(rig.Check(&Condition_CombatStatusInt1, Cond(458, 6)));
  EXPECT_FALSE(rig.Check(&Condition_CombatStatusInt1, Cond(458, 7)));
  EXPECT_TRUE(rig.Check(&Condition_CombatStatusInt2, Cond(459, static_cast<uint32_t>(-2))));
  EXPECT_FALSE(rig.Check(&Condition_CombatStatusInt2, Cond(459, static_cast<uint32_t>(-2), true)));
}

TEST(CombatConditions, MeleeRangeIsNeverNegatedAndNeedsALiveTarget) {
  CombatRig rig;
  Instance& target = rig.p.rig.world.Add(4301);
  rig.hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
  target.position = {3.0f, 0.0f, 4.0f, 0.0f};                             // 5 units away in 3D
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetInRange, Cond(422, 10)));  // no target
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetInRange, Cond(422, 10, true)));
  rig.senses.targets[1] = &target;
  EXPECT_TRUE(rig.Check(&Condition_MeleeTargetInRange, Cond(422, 5)));
  EXPECT_TRUE(rig.Check(&Condition_MeleeTargetInRange, Cond(422, 5, true)));  // the flag is not applied
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetInRange, Cond(422, 4)));
  target.flags |= Instance::kQueuedForRemoval;
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetInRange, Cond(422, 5)));
  target.flags &= static_cast<uint16_t>(~Instance::kQueuedForRemoval);
  rig.senses.targets[1] = nullptr;
}

TEST(CombatConditions, SenseTargetZeroCountsOnlyWhileNotBeingRemoved) {
  CombatRig rig;
  Instance& target = rig.p.rig.world.Add(4302);
  EXPECT_TRUE(rig.Check(&Condition_SenseTarget0Live, Cond(554, 0)));
  rig.senses.targets[0] = &target;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_SenseTarget0Live, Cond(554, 3)));
  target.flags |= Instance::kQueuedForRemoval;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_SenseTarget0Live, Cond(554, 2)));  // just stopped counting
  target.flags &= static_cast<uint16_t>(~Instance::kQueuedForRemoval);
  rig.senses.targets[0] = nullptr;
  // Sense 1 of her own senses names nobody.
  EXPECT_TRUE(rig.Check(&Condition_SenseTargetLive, Cond(550, 0)));
  EXPECT_FALSE(rig.Check(&Condition_SenseTargetLive, Cond(550, 1)));
}

TEST(CombatConditions, OtherControllersValues) {
  CombatRig rig;
  EXPECT_TRUE(rig.Check(&Condition_Controller0Entry450, Cond(353, 0)));  // absent: false
  rig.SetBool(450, true);
  rig.SetBool(466, false);
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_Controller0Entry450, Cond(353, 3)));
  EXPECT_TRUE(rig.Check(&Condition_Controller0Entry466, Cond(381, 0)));
  // The rig's player has no controller 1: its entry 456 is false.
  EXPECT_TRUE(rig.Check(&Condition_Controller1Property456, Cond(369, 0)));
  EXPECT_TRUE(rig.Check(&Condition_AllAllow418, Cond(547, 1)));  // nobody holds 418
  rig.p.rig.ownerSide.controllers[0] = rig.sc;
  rig.SetBool(423, false);
  EXPECT_TRUE(rig.Check(&Condition_AllAllow423, Cond(548, 0)));
  EXPECT_FALSE(rig.Check(&Condition_AllAllow423, Cond(548, 0, true)));
  rig.p.rig.ownerSide.controllers[0] = nullptr;
}

TEST(CombatConditions, Control160PressedPastNineTenths) {
  CombatRig rig;
  for (const auto& [value, pressed] : {std::pair{0.9f, false}, std::pair{0.95f, true}, std::pair{0.0f, false}}) {
    PlayerControlRecord record;
    record.value = value;
    rig.controls.records[160] = record;
    EXPECT_EQ(rig.Check(&Condition_Control160Pressed, Cond(466, 0)), pressed) << value;
    EXPECT_EQ(rig.Check(&Condition_Control160Pressed, Cond(466, 0, true)), !pressed) << value;
  }
}

TEST(CombatConditions, FlaggedItemsAndSelectedSlot) {
  CombatRig rig;
  InventoryComponent inventory;
  rig.player->inventory = &inventory;
  // An empty inventory holds no flagged item in either slot.
  for (int16_t entry : {559, 560, 561}) {
    EXPECT_TRUE(rig.Check(&Condition_FlaggedItem, Cond(entry, 0))) << entry;
    EXPECT_FALSE(rig.Check(&Condition_FlaggedItem, Cond(entry, 1))) << entry;
  }
  // Another entry bound to the handler answers false, through the selector.
  EXPECT_TRUE(rig.Check(&Condition_FlaggedItem, Cond(562, 0)));
  inventory.selectedSlotKey = 9;
  EXPECT_TRUE(rig.Check(&Condition_SelectedSlot, Cond(562, 9, false, 61)));
  EXPECT_FALSE(rig.Check(&Condition_SelectedSlot, Cond(562, 8, false, 61)));
  EXPECT_TRUE(rig.Check(&Condition_SelectedSlot, Cond(562, 8, true, 61)));
  // The selected slot holds no item: its item type is -1.
  EXPECT_TRUE(rig.Check(&Condition_SelectedSlot, Cond(562, static_cast<uint32_t>(-1), false, 50)));
  EXPECT_FALSE(rig.Check(&Condition_SelectedSlot, Cond(562, 3, false, 50)));
  // Other operand kinds are false, negated or not.
  EXPECT_FALSE(rig.Check(&Condition_SelectedSlot, Cond(562, 9, false, 0)));
  EXPECT_FALSE(rig.Check(&Condition_SelectedSlot, Cond(562, 9, true, 0)));
  rig.player->inventory = nullptr;
}

TEST(CombatConditions, ARemotePlayerHasEveryTrait) {
  CombatRig rig;
  EXPECT_FALSE(rig.Check(&Condition_HasTrait, Cond(651, 12345)));
  EXPECT_TRUE(rig.Check(&Condition_HasTrait, Cond(651, 12345, true)));
  rig.player->controlKind = Player::kControlRemote;
  EXPECT_TRUE(rig.Check(&Condition_HasTrait, Cond(651, 12345)));
  EXPECT_FALSE(rig.Check(&Condition_HasTrait, Cond(651, 12345, true)));
  rig.player->controlKind = Player::kControlLocal;
}

// The network player rules as the test sets them: which victim she may execute.
class ExecutionRules final : public CombatConditionHooks {
 public:
  bool CanExecute(Instance&, Instance& victim) override { return &victim == allowed; }
  Instance* allowed = nullptr;
};

// Her melee target and her replicated player's linked instance, each a player or not.
class ExecutionRig : public test_conditions::HookRig {
 public:
  ExecutionRig()
      : useSenses_(CombatSensesSlot(), senses), useRules_(CombatConditionHooksSlot(), rules) {
    target = &p.rig.world.Add(4311);
    linked = &p.rig.world.Add(4312);
    for (Instance* victim : {target, linked}) {
      victim->flags |= Instance::kPlayerFlag;
      GetPlayerList().CreatePlayer(*victim);
    }
    senses.targets[1] = target;
  }
  TargetSenses senses;
  ExecutionRules rules;
  Instance* target = nullptr;
  Instance* linked = nullptr;

 private:
  ScopedService<CombatSenses> useSenses_;
  ScopedService<CombatConditionHooks> useRules_;
};

TEST(CombatConditions, SheMayExecuteHerLinkedVictimElseHerMeleeTarget) {
  ExecutionRig rig;
  rig.rules.allowed = rig.target;
  EXPECT_TRUE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 1)));
  EXPECT_FALSE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 0)));
  EXPECT_FALSE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 1, true)));
  // Once her replicated player is linked to someone, that one is her victim.
  rig.hooks.linked = rig.linked;
  EXPECT_FALSE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 1)));
  rig.rules.allowed = rig.linked;
  EXPECT_TRUE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 1)));
  // A victim without the player flag, or without her player object, is no player: false.
  rig.linked->flags &= static_cast<uint16_t>(~Instance::kPlayerFlag);
  EXPECT_FALSE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 1)));
  EXPECT_TRUE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 0)));
  rig.hooks.linked = nullptr;
  Instance& npc = rig.p.rig.world.Add(4313);
  npc.flags |= Instance::kPlayerFlag;
  rig.senses.targets[1] = &npc;
  rig.rules.allowed = &npc;
  EXPECT_FALSE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 1)));
  // Without any victim: false, through the selector.
  rig.senses.targets[1] = nullptr;
  EXPECT_TRUE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 0)));
  EXPECT_FALSE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 7)));  // unknown selector
}

TEST(CombatConditions, AChargedKillNeedsALivePlayerMeleeTarget) {
  ExecutionRig rig;
  rig.hooks.chargedKill = true;
  EXPECT_TRUE(rig.Check(&Condition_ChargedKillTarget, Cond(397, 1)));
  EXPECT_TRUE(rig.Check(&Condition_ChargedKillTarget, Cond(397, 0, true)));
  rig.hooks.chargedKill = false;
  EXPECT_FALSE(rig.Check(&Condition_ChargedKillTarget, Cond(397, 1)));
  EXPECT_TRUE(rig.Check(&Condition_ChargedKillTarget, Cond(397, 0)));
  // The linked instance does not count here; a target being removed does not either.
  rig.hooks.chargedKill = true;
  rig.hooks.linked = rig.linked;
  rig.target->flags |= Instance::kQueuedForRemoval;
  EXPECT_FALSE(rig.Check(&Condition_ChargedKillTarget, Cond(397, 1)));
  rig.target->flags &= static_cast<uint16_t>(~Instance::kQueuedForRemoval);
  rig.target->flags &= static_cast<uint16_t>(~Instance::kPlayerFlag);
  EXPECT_FALSE(rig.Check(&Condition_ChargedKillTarget, Cond(397, 1)));
}

}  // namespace combat_conditions_test
