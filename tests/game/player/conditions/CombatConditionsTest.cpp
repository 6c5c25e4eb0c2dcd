// The player's combat, weapon-slot and trait conditions: which controllers bind each entry,
// then their tests over her combat object, her senses, her other controllers, her inventory
// and her control kind, with the selectors and the negate flag.

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/combat/CombatSenses.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/records/PlayerList.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/activities/OtherActivities.h"
#include "game/player/conditions/CombatConditions.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/services/reads/CombatConditionHooks.h"
#include "game/player/stick/PlayerStickInput.h"
#include "tests/game/player/conditions/StatusConditionRig.h"
#include "tests/game/player/senses/SenseFixtures.h"

namespace combat_conditions_test {

using test_conditions::Cond;
using test_conditions::StatusConditionRig;
using namespace zyn;

// Senses whose current targets the test names; everything else does nothing.
class TargetSenses final : public CombatSenses {
 public:
  int32_t TargetingOption() override { return 0; }
  void Refresh(Player&, uint32_t) override {}
  // The array has two slots, so only senses 0 and 1 may be asked for. An empty slot gives null,
  // which is how a test says that she has no target.
  Instance* CurrentTarget(Player&, uint32_t sense) override { return targets[sense]; }
  Instance* Candidate(Player&, uint32_t) override { return nullptr; }
  // True even for an empty slot or a target being removed, so when a condition turns such a target
  // down, the refusal cannot have come from here.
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
  // Borrowed pointers: the instances belong to the rig's world, and a test sets or clears them at
  // will.
  Instance* targets[2] = {nullptr, nullptr};
};

// A player rig whose combat senses are the fake above. Tests write to the combat object, the
// target slots or the clock and then ask a handler directly through Check. NextCheck starts a new
// check, which matters for handlers that keep their value for the length of one check or compare
// it with the one before.
class CombatRig : public StatusConditionRig {
 public:
  explicit CombatRig(const test_activities::Tuning& tuning = {})
      : StatusConditionRig(tuning), useSenses_(CombatSensesSlot(), senses) {}
  // Dereferences without a test, so the player must have her combat object; the first test that
  // uses it asserts this.
  PlayerCombat& Combat() { return *player->combat; }
  TargetSenses senses;

 private:
  // Declared after senses, so the fake exists before it is put in the slot and is still alive when
  // this registration ends.
  ScopedService<CombatSenses> useSenses_;
};

TEST(CombatConditions, EachEntryIsBoundInTheControllersItsRowNames) {
  // Each row gives the entries, the handler they share and the controllers that must bind it.
  // Entries 559 to 561 share one row because a single handler serves all three.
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
      {{549}, &Condition_CombatStateWord, {0, 1, 2, 3}},
      {{393}, &Condition_AimBelowBody, {0}},
      {{407}, &Condition_MeleeTargetKind, {0}},
      {{552}, &Condition_MeleeHeightBand, {0, 1}},
      {{553}, &Condition_MeleeTargetSeen, {0, 1}},
      {{464}, &Condition_FrameEntryBalanced, {0, 1}},
      {{465}, &Condition_FrameEntrySourceFlag, {0, 1}},
      {{473}, &Condition_PlayerStampElapsed, {0, 1}},
      {{217}, &Condition_WorkByte3, {0}},
      {{449}, &Condition_NoReactionBlock, {1}},
  });
  // An entry no row names binds none of these handlers.
  EXPECT_EQ(test_conditions::BoundCondition(0, 9999), nullptr);
}

// The selectors used here and in the other edge tests: 0 holds while the value is false, 1 while
// it is true, 2 when it has just become false, 3 when it has just become true.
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
    // Without a new check the handler would still answer from the value it took for the previous
    // flags.
    rig.NextCheck();
    EXPECT_TRUE(rig.Check(c.handler, Cond(c.entry, 0))) << c.entry;
    // Setting all the other bits shows that the handler looks at its own bit alone; a test for any
    // non-zero flags would pass here.
    rig.Combat().flags = ~c.bit;  // every other bit: still clear
    rig.NextCheck();
    EXPECT_FALSE(rig.Check(c.handler, Cond(c.entry, 1))) << c.entry;
    rig.Combat().flags = c.bit;
    rig.NextCheck();
    EXPECT_TRUE(rig.Check(c.handler, Cond(c.entry, 3))) << c.entry;  // just became true
    // Still the same check as the line above, so the edge is still there and the negate flag turns
    // it into false.
    EXPECT_FALSE(rig.Check(c.handler, Cond(c.entry, 3, true))) << c.entry;
    // The bit has not changed, but the value it is compared with is now the true one of the last
    // check, so the edge is gone while selector 1 holds.
    rig.NextCheck();
    EXPECT_FALSE(rig.Check(c.handler, Cond(c.entry, 3))) << c.entry;  // held, not new
    EXPECT_TRUE(rig.Check(c.handler, Cond(c.entry, 1))) << c.entry;
  }
}

TEST(CombatConditions, CombatWordByteAndSelector) {
  CombatRig rig;
  rig.Combat().combatWord = 1;
  EXPECT_TRUE(rig.Check(&Condition_CombatWord2Bit0, Cond(640, 1)));
  // 2 has bit 0 clear, so a non-zero word still counts as false. No NextCheck is needed, since the
  // handler reads the word afresh at each call.
  rig.Combat().combatWord = 2;
  EXPECT_TRUE(rig.Check(&Condition_CombatWord2Bit0, Cond(640, 0)));
  EXPECT_FALSE(rig.Check(&Condition_CombatWord2Bit0, Cond(640, 7)));  // unknown selector
  rig.Combat().combatByte = 0;
  EXPECT_FALSE(rig.Check(&Condition_CombatByte, Cond(222, 1)));
  // Any non-zero byte counts, not just 1.
  rig.Combat().combatByte = 0x10;
  EXPECT_TRUE(rig.Check(&Condition_CombatByte, Cond(222, 1)));
  EXPECT_FALSE(rig.Check(&Condition_CombatByte, Cond(222, 1, true)));
  // Here the operand is not a selector but the value itself: 7 must equal the setting, and the
  // negate flag makes it a test for any other setting.
  rig.Combat().setting = 7;
  EXPECT_TRUE(rig.Check(&Condition_CombatSelector, Cond(218, 7)));
  EXPECT_FALSE(rig.Check(&Condition_CombatSelector, Cond(218, 6)));
  EXPECT_TRUE(rig.Check(&Condition_CombatSelector, Cond(218, 6, true)));
}

TEST(CombatConditions, CombatStatusValues) {
  CombatRig rig;
  rig.NextCheck();
  // This first answer also serves as the base for the edge: the byte goes from 0 to 1 across
  // NextCheck, so selector 3 holds below.
  EXPECT_TRUE(rig.Check(&Condition_CombatStatus1, Cond(455, 0)));
  rig.player->combatStatusBytes[0] = 1;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_CombatStatus1, Cond(455, 3)));
  // Bytes 2 and 3 ignore the selector and the negate flag.
  rig.player->combatStatusBytes[1] = 1;
  // With selector 0 and the negate flag, a handler that honoured either one alone would answer
  // false for a set byte. The next line does the same for a clear byte, which stays false.
  EXPECT_TRUE(rig.Check(&Condition_CombatStatus2, Cond(456, 0, true)));
  EXPECT_FALSE(rig.Check(&Condition_CombatStatus3, Cond(457, 1, true)));
  // 4 rather than 1, so that any non-zero value is seen to count.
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
  // The operand is an unsigned 32-bit word, so -2 travels as 0xFFFFFFFE and must match the signed
  // -2 in the status.
  EXPECT_TRUE(rig.Check(&Condition_CombatStatusInt2, Cond(459, static_cast<uint32_t>(-2))));
  EXPECT_FALSE(rig.Check(&Condition_CombatStatusInt2, Cond(459, static_cast<uint32_t>(-2), true)));
}

TEST(CombatConditions, MeleeRangeIsNeverNegatedAndNeedsALiveTarget) {
  CombatRig rig;
  Instance& target = rig.p.rig.world.Add(4301);
  rig.hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
  target.position = {3.0f, 0.0f, 4.0f, 0.0f};                             // 5 units away in 3D
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetInRange, Cond(422, 10)));  // no target
  // Without a target the negate flag does not help either: out of range and no target both answer
  // false.
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetInRange, Cond(422, 10, true)));
  rig.senses.targets[1] = &target;
  // The distance is sqrt(3*3 + 4*4) = 5 and the range 5 still counts, while 4 does not. Leaving
  // out the height would give 3 and let the range of 4 pass.
  EXPECT_TRUE(rig.Check(&Condition_MeleeTargetInRange, Cond(422, 5)));
  EXPECT_TRUE(rig.Check(&Condition_MeleeTargetInRange, Cond(422, 5, true)));  // the flag is not applied
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetInRange, Cond(422, 4)));
  // The target stays in its slot and at its place; being queued for removal is alone enough to
  // make it count as none.
  target.flags |= Instance::kQueuedForRemoval;
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetInRange, Cond(422, 5)));
  target.flags &= static_cast<uint16_t>(~Instance::kQueuedForRemoval);
  rig.senses.targets[1] = nullptr;
}

TEST(CombatConditions, SenseTargetZeroCountsOnlyWhileNotBeingRemoved) {
  CombatRig rig;
  Instance& target = rig.p.rig.world.Add(4302);
  // With no target the value is false, so selector 0 holds. This is also the value that the first
  // edge below is measured against.
  EXPECT_TRUE(rig.Check(&Condition_SenseTarget0Live, Cond(554, 0)));
  rig.senses.targets[0] = &target;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_SenseTarget0Live, Cond(554, 3)));
  target.flags |= Instance::kQueuedForRemoval;
  rig.NextCheck();
  // The slot still names the target, so the falling edge comes from the removal flag and not from
  // a cleared pointer.
  EXPECT_TRUE(rig.Check(&Condition_SenseTarget0Live, Cond(554, 2)));  // just stopped counting
  target.flags &= static_cast<uint16_t>(~Instance::kQueuedForRemoval);
  rig.senses.targets[0] = nullptr;
  // Sense 1 of her own senses names nobody.
  EXPECT_TRUE(rig.Check(&Condition_SenseTargetLive, Cond(550, 0)));
  EXPECT_FALSE(rig.Check(&Condition_SenseTargetLive, Cond(550, 1)));
}

TEST(CombatConditions, OtherControllersValues) {
  CombatRig rig;
  // Nothing has set entry 450 yet, and a missing entry reads as false here. The conditions over
  // all controllers further down treat a missing entry the other way, as allowed.
  EXPECT_TRUE(rig.Check(&Condition_Controller0Entry450, Cond(353, 0)));  // absent: false
  rig.SetBool(450, true);
  rig.SetBool(466, false);
  rig.NextCheck();
  // From missing to true counts as a rising edge, just as from false to true.
  EXPECT_TRUE(rig.Check(&Condition_Controller0Entry450, Cond(353, 3)));
  EXPECT_TRUE(rig.Check(&Condition_Controller0Entry466, Cond(381, 0)));
  // The rig's player has no controller 1: its entry 456 is false.
  EXPECT_TRUE(rig.Check(&Condition_Controller1Property456, Cond(369, 0)));
  EXPECT_TRUE(rig.Check(&Condition_AllAllow418, Cond(547, 1)));  // nobody holds 418
  // Only a controller listed here is asked by the conditions over all controllers. Once it is, its
  // false entry 423 is enough to turn the answer to no.
  rig.p.rig.ownerSide.controllers[0] = rig.sc;
  rig.SetBool(423, false);
  EXPECT_TRUE(rig.Check(&Condition_AllAllow423, Cond(548, 0)));
  EXPECT_FALSE(rig.Check(&Condition_AllAllow423, Cond(548, 0, true)));
  // The slot is emptied again so that the rig is torn down in the state it was built in.
  rig.p.rig.ownerSide.controllers[0] = nullptr;
}

TEST(CombatConditions, Control160PressedPastNineTenths) {
  CombatRig rig;
  // The limit is strict: exactly 0.9 is not yet pressed, 0.95 is. The last row returns to 0 to
  // show that nothing is remembered from the pressed one.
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
  // The inventory is a local made after the rig, so it is destroyed first. The player only borrows
  // it, and the pointer must be cleared at the end of the test.
  rig.player->inventory = &inventory;
  // An empty inventory holds no flagged item in either slot.
  for (int16_t entry : {559, 560, 561}) {
    EXPECT_TRUE(rig.Check(&Condition_FlaggedItem, Cond(entry, 0))) << entry;
    EXPECT_FALSE(rig.Check(&Condition_FlaggedItem, Cond(entry, 1))) << entry;
  }
  // Another entry bound to the handler answers false, through the selector.
  EXPECT_TRUE(rig.Check(&Condition_FlaggedItem, Cond(562, 0)));
  inventory.selectedSlotKey = 9;
  // The fourth argument is the operand's kind: 61 compares the value with the selected slot's key,
  // 50 with the type of the item in that slot.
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
  // A local player lacks this trait, so the true answer below comes from the control kind alone
  // and not from anything she owns.
  EXPECT_FALSE(rig.Check(&Condition_HasTrait, Cond(651, 12345)));
  EXPECT_TRUE(rig.Check(&Condition_HasTrait, Cond(651, 12345, true)));
  rig.player->controlKind = Player::kControlRemote;
  EXPECT_TRUE(rig.Check(&Condition_HasTrait, Cond(651, 12345)));
  EXPECT_FALSE(rig.Check(&Condition_HasTrait, Cond(651, 12345, true)));
  rig.player->controlKind = Player::kControlLocal;
}

// The network player rules as the test sets them: which victim she may execute; the game
// mode's entry and the damage-reaction table as the test sets them.
class ExecutionRules final : public CombatConditionHooks {
 public:
  // Compares addresses, so exactly one instance can be executed, and none while allowed is null.
  bool CanExecute(Instance&, Instance& victim) override { return &victim == allowed; }
  // The return value says whether the mode has the entry. Without one, out is left untouched, so a
  // caller may read it only after a true answer.
  bool GameModeByteFlag(uint8_t* out) override {
    if (hasModeEntry) *out = modeFlag;
    return hasModeEntry;
  }
  // The type is noted before the answer is chosen, so a lookup that finds nothing is recorded too.
  // The pointer leads into this object and is good only as long as it lives.
  const DamageReaction* FindDamageReaction(const DamageInfo& damage) override {
    lookedUpType = damage.damageType;
    return hasReaction ? &reaction : nullptr;
  }
  Instance* allowed = nullptr;
  bool hasModeEntry = false;
  uint8_t modeFlag = 0;
  bool hasReaction = false;
  DamageReaction reaction;
  // Overwritten by each lookup, so it shows the damage type of the latest one only.
  int32_t lookedUpType = 0;
};

// Her melee target and her replicated player's linked instance, each a player or not.
class ExecutionRig : public test_conditions::HookRig {
 public:
  // Both instances get the player flag and a player object, since a victim needs the two together.
  // Only target is placed in sense 1; linked plays no part until a test hands it to the hooks.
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
  PlayerCombat& Combat() { return *player->combat; }
  TargetSenses senses;
  ExecutionRules rules;
  Instance* target = nullptr;
  Instance* linked = nullptr;

 private:
  // These two come after the fakes they register, so they are destroyed before them and no slot is
  // left naming a dead object.
  ScopedService<CombatSenses> useSenses_;
  ScopedService<CombatConditionHooks> useRules_;
};

TEST(CombatConditions, SheMayExecuteHerLinkedVictimElseHerMeleeTarget) {
  ExecutionRig rig;
  rig.rules.allowed = rig.target;
  EXPECT_TRUE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 1)));
  // Selector 0 asks for the opposite, and so does the negate flag on the next line, so both fail
  // while the execution is allowed.
  EXPECT_FALSE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 0)));
  EXPECT_FALSE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 1, true)));
  // Once her replicated player is linked to someone, that one is her victim.
  rig.hooks.linked = rig.linked;
  // The melee target is still the one allowed, but the linked instance is now the victim and is
  // refused. The linked one is not skipped in favour of a target that would pass.
  EXPECT_FALSE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 1)));
  rig.rules.allowed = rig.linked;
  EXPECT_TRUE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 1)));
  // A victim without the player flag, or without her player object, is no player: false.
  rig.linked->flags &= static_cast<uint16_t>(~Instance::kPlayerFlag);
  EXPECT_FALSE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 1)));
  EXPECT_TRUE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 0)));
  rig.hooks.linked = nullptr;
  // It gets the flag but no player object, and the rules allow it, so the refusal can only come
  // from the missing object.
  Instance& npc = rig.p.rig.world.Add(4313);
  npc.flags |= Instance::kPlayerFlag;
  rig.senses.targets[1] = &npc;
  rig.rules.allowed = &npc;
  EXPECT_FALSE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 1)));
  // Without any victim: false, through the selector.
  rig.senses.targets[1] = nullptr;
  EXPECT_TRUE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 0)));
  // An unknown selector answers false, although with no victim the value itself is false as well.
  EXPECT_FALSE(rig.Check(&Condition_CanExecuteTarget, Cond(396, 7)));  // unknown selector
}

TEST(CombatConditions, AChargedKillNeedsALivePlayerMeleeTarget) {
  ExecutionRig rig;
  rig.hooks.chargedKill = true;
  EXPECT_TRUE(rig.Check(&Condition_ChargedKillTarget, Cond(397, 1)));
  // The value is true, selector 0 turns it into false and the negate flag turns that back into
  // true.
  EXPECT_TRUE(rig.Check(&Condition_ChargedKillTarget, Cond(397, 0, true)));
  rig.hooks.chargedKill = false;
  EXPECT_FALSE(rig.Check(&Condition_ChargedKillTarget, Cond(397, 1)));
  EXPECT_TRUE(rig.Check(&Condition_ChargedKillTarget, Cond(397, 0)));
  // The linked instance does not count here; a target being removed does not either.
  rig.hooks.chargedKill = true;
  // The linked instance is a live player and the hook says yes, so the condition would hold here
  // if the linked one were used in place of the melee target.
  rig.hooks.linked = rig.linked;
  rig.target->flags |= Instance::kQueuedForRemoval;
  EXPECT_FALSE(rig.Check(&Condition_ChargedKillTarget, Cond(397, 1)));
  rig.target->flags &= static_cast<uint16_t>(~Instance::kQueuedForRemoval);
  // The target is live again and lacks only the player flag, so this refusal is separate from the
  // one for removal.
  rig.target->flags &= static_cast<uint16_t>(~Instance::kPlayerFlag);
  EXPECT_FALSE(rig.Check(&Condition_ChargedKillTarget, Cond(397, 1)));
}

TEST(CombatConditions, CombatStateWordEdges) {
  CombatRig rig;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_CombatStateWord, Cond(549, 0)));
  // 6 stands for any non-zero value: the handler treats the word as a yes or no, and its edges are
  // those between zero and non-zero.
  rig.Combat().stateWord = 6;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_CombatStateWord, Cond(549, 3)));  // just became non-zero
  EXPECT_FALSE(rig.Check(&Condition_CombatStateWord, Cond(549, 3, true)));
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_CombatStateWord, Cond(549, 1)));
  rig.Combat().stateWord = 0;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_CombatStateWord, Cond(549, 2)));  // just went back to 0
}

TEST(CombatConditions, AimBelowBodyFollowsHerTargetElseHerCamera) {
  CombatRig rig;
  Instance& target = rig.p.rig.world.Add(4321);
  // Raised to 100 so that a target can lie above or below her while its own height stays positive.
  rig.hero->position = {0.0f, 0.0f, 100.0f, 0.0f};
  // Neither a target nor a camera: no aim direction, not below.
  EXPECT_FALSE(rig.Check(&Condition_AimBelowBody, Cond(393, 0)));
  struct Case {
    Vector3 view;
    bool below;
  };
  rig.camera.present = true;
  // Only the sign of the vertical part decides here, and a level view of exactly 0 is not below.
  for (const Case& c : {Case{{0.0f, 1.0f, -0.2f, 0.0f}, true}, Case{{0.0f, 1.0f, 0.2f, 0.0f}, false},
                        Case{{0.0f, 1.0f, 0.0f, 0.0f}, false}}) {
    rig.camera.state.viewDirection = c.view;
    EXPECT_EQ(rig.Check(&Condition_AimBelowBody, Cond(393, 0)), c.below) << c.view.z;
    EXPECT_EQ(rig.Check(&Condition_AimBelowBody, Cond(393, 0, true)), c.below) << c.view.z;  // never negated
  }
  // Her combat target outranks the camera: one below her while the camera looks up.
  rig.camera.state.viewDirection = {0.0f, 1.0f, 0.5f, 0.0f};
  // The target lies 20 - 100 = -80 from her in height, so the answer is below, while the camera's
  // upward view alone would say the opposite.
  target.position = {0.0f, 50.0f, 20.0f, 0.0f};
  rig.Combat().combatTarget = HandleOf(&target);
  EXPECT_TRUE(rig.Check(&Condition_AimBelowBody, Cond(393, 0)));
  target.position = {0.0f, 50.0f, 180.0f, 0.0f};
  EXPECT_FALSE(rig.Check(&Condition_AimBelowBody, Cond(393, 0)));
  // A target being removed counts no more: the camera answers again.
  target.position = {0.0f, 50.0f, 20.0f, 0.0f};
  target.flags |= Instance::kQueuedForRemoval;
  // The target is back at the height that answered true, so a false here shows that the upward
  // camera view has taken over.
  EXPECT_FALSE(rig.Check(&Condition_AimBelowBody, Cond(393, 0)));
  target.flags &= static_cast<uint16_t>(~Instance::kQueuedForRemoval);
  rig.Combat().combatTarget = {0, 0};
}

TEST(CombatConditions, MeleeTargetKindComparesTheRawOperand) {
  CombatRig rig;
  Instance& target = rig.p.rig.world.Add(4322);
  // The kind has its top bit set on purpose: read as a signed 16-bit number it would widen to
  // 0xFFFF8123 and miss the operand 0x8123.
  const ObjectFamilyTag tag{0, 0x8123, ObjectFamilyTag::kTag};
  ObjectData data;
  data.familyRecord = &tag;
  // The test's object data and tag are locals, so the target's own pointer is kept here and put
  // back before they go out of scope.
  const ObjectData* saved = target.objectData;
  target.objectData = &data;
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetKind, Cond(407, 0x8123)));  // no target
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetKind, Cond(407, 0x8123, true)));
  rig.senses.targets[1] = &target;
  EXPECT_TRUE(rig.Check(&Condition_MeleeTargetKind, Cond(407, 0x8123)));
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetKind, Cond(407, 0x8123, true)));
  // The low 16 bits are the same as the kind's, so a comparison cut to 16 bits would hold here.
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetKind, Cond(407, 0x18123)));  // all 32 bits compared
  // With a live target the negate flag does apply, unlike the cases with no target or one being
  // removed, which stay false either way.
  EXPECT_TRUE(rig.Check(&Condition_MeleeTargetKind, Cond(407, 0x8124, true)));
  target.flags |= Instance::kQueuedForRemoval;
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetKind, Cond(407, 0x8123)));
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetKind, Cond(407, 0x8124, true)));
  target.flags &= static_cast<uint16_t>(~Instance::kQueuedForRemoval);
  rig.senses.targets[1] = nullptr;
  target.objectData = saved;
}

// The answers the melee target gives to the height query and to the query on whether the
// asker may see it (the asker the test expects as data).
struct TargetAnswers {
  // An integer, as the query's return type demands. It is added to the target's height, so 10
  // lifts a target at 5 to 15.
  uintptr_t height = 0;
  const Instance* seenBy = nullptr;
};
// A query handler is a plain function with no room for test data, so its answers have to live
// outside it. HeightRig clears them when it is built and when it is destroyed, so none carry over
// to the next test.
TargetAnswers g_targetAnswers;
// Query 366 gets the asker through the shared query data and compares it with the one expected.
// The null test keeps a query without an asker from matching an unset seenBy. All other queries
// answer 0.
uintptr_t AnswerTargetQuery(Instance*, uint32_t query) {
  if (query == 219) return g_targetAnswers.height;
  if (query == 366) return Instance::QueryData() != nullptr && Instance::QueryData() == g_targetAnswers.seenBy ? 1 : 0;
  return 0;
}

// The three limits sit one after another in the record as 4-byte floats, hence the offsets 0, 4
// and 8.
test_activities::Tuning HeightBands() {
  return {{PlayerRecordField::kMeleeHeightBands, 10.0f},
          {PlayerRecordField::kMeleeHeightBands + 4, 50.0f},
          {PlayerRecordField::kMeleeHeightBands + 8, 100.0f}};
}

// Her melee target with its query answers, and her height bands 10, 50 and 100.
class HeightRig : public CombatRig {
 public:
  HeightRig() : CombatRig(HeightBands()) {
    target = &p.rig.world.Add(4323);
    ObjectComponent* object = GetObjectComponent(target);
    // The whole handler set is copied, but only the query is replaced, so the target's other
    // handlers go on working.
    saved_ = object->handlers;
    object->handlers.query = &AnswerTargetQuery;
    g_targetAnswers = {};
    senses.targets[1] = target;
    hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
  }
  // Runs before the base rig is destroyed, so the target still exists and can get its own handlers
  // back.
  ~HeightRig() {
    GetObjectComponent(target)->handlers = saved_;
    senses.targets[1] = nullptr;
    g_targetAnswers = {};
  }
  Instance* target = nullptr;

 private:
  ObjectFamilyHandlers saved_;
};


TEST(CombatConditions, MeleeHeightBandsByTheTargetsRaisedHeight) {
  HeightRig rig;
  struct Case {
    float z;
    uintptr_t raise;
    int16_t band;
  };
  // Each limit belongs to the band above it: 9.99 is in 2003 and 10 in 2004. The raise is added
  // first, so 5 + 10 = 15 falls in 2004 and 90 + 20 = 110 in 2006. Far below her is still the
  // lowest band.
  for (const Case& c : {Case{9.99f, 0, 2003}, Case{10.0f, 0, 2004}, Case{-500.0f, 0, 2003}, Case{5.0f, 10, 2004},
                        Case{49.0f, 0, 2004}, Case{60.0f, 0, 2005}, Case{90.0f, 20, 2006}, Case{1000.0f, 0, 2006}}) {
    rig.target->position = {0.0f, 30.0f, c.z, 0.0f};
    g_targetAnswers.height = c.raise;
    rig.NextCheck();
    // All four bands are asked within one check, so exactly one of them may hold, and the negate
    // flag must turn each answer round.
    for (int16_t band = 2003; band <= 2006; ++band) {
      EXPECT_EQ(rig.Check(&Condition_MeleeHeightBand, Cond(552, static_cast<uint32_t>(band))), band == c.band)
          << c.z << " " << band;
      EXPECT_EQ(rig.Check(&Condition_MeleeHeightBand, Cond(552, static_cast<uint32_t>(band), true)), band != c.band)
          << c.z << " " << band;
    }
  }
  // The band is kept for the check: a move within it is seen at the next one.
  rig.target->position.z = 9.0f;
  g_targetAnswers.height = 0;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_MeleeHeightBand, Cond(552, 2003)));
  rig.target->position.z = 70.0f;
  // At 70 the band would be 2005, but the one found at height 9 is still in use until the next
  // check starts.
  EXPECT_TRUE(rig.Check(&Condition_MeleeHeightBand, Cond(552, 2003)));
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_MeleeHeightBand, Cond(552, 2005)));
  // Other selectors give the negate flag alone.
  EXPECT_FALSE(rig.Check(&Condition_MeleeHeightBand, Cond(552, 2002)));
  EXPECT_TRUE(rig.Check(&Condition_MeleeHeightBand, Cond(552, 2007, true)));
  // Without a live melee target: false, negated or not, and nothing kept.
  rig.target->flags |= Instance::kQueuedForRemoval;
  rig.NextCheck();
  EXPECT_FALSE(rig.Check(&Condition_MeleeHeightBand, Cond(552, 2005)));
  EXPECT_FALSE(rig.Check(&Condition_MeleeHeightBand, Cond(552, 2003, true)));
  rig.target->flags &= static_cast<uint16_t>(~Instance::kQueuedForRemoval);
  rig.target->position.z = 0.0f;
  // There is no NextCheck before this line. The refused checks above stored no band, so the height
  // of 0 is measured now and gives 2003.
  EXPECT_TRUE(rig.Check(&Condition_MeleeHeightBand, Cond(552, 2003)));
}

TEST(CombatConditions, MeleeTargetSeenNeedsFlag10TheQueryAndHerSense) {
  HeightRig rig;
  // The target will answer yes when she is the asker, so the first refusal is due to the flag and
  // the second to her senses.
  g_targetAnswers.seenBy = rig.hero;
  // Flag 10 clear: not seen.
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_MeleeTargetSeen, Cond(553, 0)));
  // With flag 10 and the target answering for her, her own senses still do not name it.
  rig.Combat().flags = 1u << 10;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_MeleeTargetSeen, Cond(553, 0)));
  ASSERT_NE(rig.player->senses, nullptr);
  // The fake in the service slot does name the target, but this asks her own sense lists, which
  // are still empty. An unknown sense number and a null instance are answered with false.
  EXPECT_FALSE(rig.player->senses->IsSenseTarget(1, rig.target));
  EXPECT_FALSE(rig.player->senses->IsSenseTarget(7, rig.target));
  EXPECT_FALSE(rig.player->senses->IsSenseTarget(1, nullptr));
  // Her sense 1 takes the target (any candidate within 1000 units).
  CreateGameFlagComponent(*rig.target);
  const SenseDefinition near =
      test_senses::DefinitionBuilder().Band({test_senses::Condition(1, 1, 1000.0f)}).Definition();
  // Only sense 1 has a definition, so the target cannot turn up in sense 0, which is checked
  // below.
  const SenseDefinition* const definitions[kSenseCount] = {nullptr, &near, nullptr};
  std::unique_ptr<PlayerSenses> own = std::make_unique<PlayerSenses>(rig.hero, definitions);
  own->AddToSense(rig.target, 1, -1);
  // Being in the list is not enough: the candidate just added to band 0 has to be made the sense's
  // current target.
  own->List(1).SetTarget(rig.hero, own->List(1).Band(0).last);
  // Her original senses are parked in own while the test's set is in use, and the swap at the end
  // returns them. The test's set is then destroyed before the definitions it was built from.
  std::swap(own, rig.player->senses);
  ASSERT_TRUE(rig.player->senses->IsSenseTarget(1, rig.target));
  EXPECT_FALSE(rig.player->senses->IsSenseTarget(0, rig.target));
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_MeleeTargetSeen, Cond(553, 3)));  // just became seen
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_MeleeTargetSeen, Cond(553, 1)));
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetSeen, Cond(553, 1, true)));
  // The query answers for somebody else only.
  g_targetAnswers.seenBy = rig.target;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_MeleeTargetSeen, Cond(553, 2)));  // just stopped
  g_targetAnswers.seenBy = rig.hero;
  // Without flag 10 the rest does not count.
  rig.Combat().flags = 0;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_MeleeTargetSeen, Cond(553, 0)));
  std::swap(own, rig.player->senses);
}

TEST(CombatConditions, FrameEntryBalancedAndSourceFlag) {
  CombatRig rig;
  ASSERT_NE(rig.player->stickInput, nullptr);
  MoveInputFrameEntry& entry = rig.player->stickInput->frameEntry;
  struct Case {
    bool inUse, hasSource;
    uint32_t word;
    float a, b;
    bool balanced;
  };
  // Balanced means that the two angles cancel out, as 0.25 and -0.25 or two zeros do, in an entry
  // that is in use and has a source with a non-zero word. Each of the last four rows breaks one of
  // these: with -0.2 a rest of 0.05 remains.
  for (const Case& c : {Case{true, true, 7, 0.25f, -0.25f, true}, Case{true, true, 7, 0.0f, 0.0f, true},
                        Case{false, true, 7, 0.25f, -0.25f, false}, Case{true, false, 7, 0.25f, -0.25f, false},
                        Case{true, true, 0, 0.25f, -0.25f, false}, Case{true, true, 7, 0.25f, -0.2f, false}}) {
    // Cleared on each pass so that nothing from the previous row can decide this one.
    entry = {};
    entry.inUse = c.inUse;
    entry.hasSource = c.hasSource;
    entry.sourceWord = c.word;
    entry.angles[0] = c.a;
    entry.angles[1] = c.b;
    EXPECT_EQ(rig.Check(&Condition_FrameEntryBalanced, Cond(464, 0)), c.balanced) << c.inUse << c.hasSource << c.word;
    EXPECT_EQ(rig.Check(&Condition_FrameEntryBalanced, Cond(464, 0, true)), !c.balanced);
  }
  struct FlagCase {
    bool hasSource;
    uint8_t flags;
    int16_t selector;
    bool result;
  };
  // Selector 2008 asks for bit 0x4 set and 2007 for it clear; 0xFB has every other bit of the byte
  // set. Without a source the bit counts as clear whatever the flags say, so 2007 holds there.
  for (const FlagCase& c : {FlagCase{true, 0x4, 2008, true}, FlagCase{true, 0x4, 2007, false},
                            FlagCase{true, 0xFB, 2008, false}, FlagCase{true, 0xFB, 2007, true},
                            FlagCase{false, 0x4, 2008, false}, FlagCase{false, 0x4, 2007, true},
                            FlagCase{true, 0x4, 2009, false}}) {
    entry = {};
    entry.hasSource = c.hasSource;
    entry.sourceFlags = c.flags;
    EXPECT_EQ(rig.Check(&Condition_FrameEntrySourceFlag, Cond(465, static_cast<uint32_t>(c.selector))), c.result)
        << c.selector << " " << int{c.flags} << c.hasSource;
  }
  entry = {};
  entry.hasSource = true;
  entry.sourceFlags = 0x4;
  EXPECT_FALSE(rig.Check(&Condition_FrameEntrySourceFlag, Cond(465, 2008, true)));
  // The bit is set, and an unknown selector stays false even with the negate flag.
  EXPECT_FALSE(rig.Check(&Condition_FrameEntrySourceFlag, Cond(465, 2009, true)));  // unknown: false
  entry = {};
}

TEST(CombatConditions, StampElapsedAfterItsDurationFromEntry184) {
  CombatRig rig({{PlayerRecordField::kStampDuration, 500.0f}});
  rig.clock.playMs = 20000;
  // Confirms that entering 184 runs this handler in both controllers, so calling it directly below
  // stands for the real entry.
  ASSERT_EQ(test_activities::BoundHandler(0, 184, test_activities::Role::kEnter), &AuxStamp_Enter);
  ASSERT_EQ(test_activities::BoundHandler(1, 184, test_activities::Role::kEnter), &AuxStamp_Enter);
  AuxStamp_Enter(rig.sc);
  EXPECT_EQ(rig.player->auxStamp, 20000.0f);
  struct Case {
    uint32_t now;
    bool elapsed;
  };
  // The stamp is 20000 and the duration 500: at 20499 only 499 ms have passed, and at 20500 the
  // full duration counts as elapsed.
  for (const Case& c : {Case{20000, false}, Case{20499, false}, Case{20500, true}, Case{30000, true}}) {
    rig.clock.playMs = c.now;
    EXPECT_EQ(rig.Check(&Condition_PlayerStampElapsed, Cond(473, 1)), c.elapsed) << c.now;
    EXPECT_EQ(rig.Check(&Condition_PlayerStampElapsed, Cond(473, 0)), !c.elapsed) << c.now;
    EXPECT_EQ(rig.Check(&Condition_PlayerStampElapsed, Cond(473, 1, true)), !c.elapsed) << c.now;
    // Only selectors 0 and 1 are known; any other is false before and after the duration.
    EXPECT_FALSE(rig.Check(&Condition_PlayerStampElapsed, Cond(473, 2))) << c.now;
  }
}

TEST(CombatConditions, WorkByte3) {
  CombatRig rig;
  rig.sc->work.status.workBytes[2] = 0;
  EXPECT_FALSE(rig.Check(&Condition_WorkByte3, Cond(217, 0)));
  EXPECT_TRUE(rig.Check(&Condition_WorkByte3, Cond(217, 0, true)));
  // Index 2 is the third byte. Its neighbour is held at 0, so the answer cannot come from there,
  // and the operand of 0 plays no part: the condition holds with it once the byte is set.
  rig.sc->work.status.workBytes[2] = 1;
  rig.sc->work.status.workBytes[1] = 0;
  EXPECT_TRUE(rig.Check(&Condition_WorkByte3, Cond(217, 0)));
  EXPECT_FALSE(rig.Check(&Condition_WorkByte3, Cond(217, 0, true)));
  rig.sc->work.status.workBytes[2] = 0;
}

TEST(CombatConditions, ADamageReactionBlocksOnlyInAGameModeWithItsFlagClear) {
  ExecutionRig rig;
  const uint16_t savedFlags = rig.hero->flags;
  rig.Combat().lastDamage.damageType = 12;
  rig.rules.reaction.flags = DamageReaction::kBlocksReaction;
  struct Case {
    bool modeEntry;
    uint8_t modeFlag;
    bool playerInstance;
    bool reaction;
    uint32_t reactionFlags;
    bool allowed;
  };
  // Only the first row blocks. Each other row changes one thing: no mode entry, the mode's flag
  // set, no player flag on her, no reaction found, or a reaction with bit 0x2 clear, as in 0xFD.
  for (const Case& c : {Case{true, 0, true, true, 0x2, false}, Case{false, 0, true, true, 0x2, true},
                        Case{true, 1, true, true, 0x2, true}, Case{true, 0, false, true, 0x2, true},
                        Case{true, 0, true, false, 0x2, true}, Case{true, 0, true, true, 0xFD, true}}) {
    rig.rules.hasModeEntry = c.modeEntry;
    rig.rules.modeFlag = c.modeFlag;
    rig.rules.hasReaction = c.reaction;
    rig.rules.reaction.flags = c.reactionFlags;
    if (c.playerInstance) {
      rig.hero->flags |= Instance::kPlayerFlag;
    } else {
      rig.hero->flags &= static_cast<uint16_t>(~Instance::kPlayerFlag);
    }
    EXPECT_EQ(rig.Check(&Condition_NoReactionBlock, Cond(449, 1)), c.allowed)
        << c.modeEntry << int{c.modeFlag} << c.playerInstance << c.reaction << c.reactionFlags;
    // Selector 1 asks that nothing blocks her and 0 that something does, so the two are always
    // opposite; selector 5 is unknown and false.
    EXPECT_EQ(rig.Check(&Condition_NoReactionBlock, Cond(449, 0)), !c.allowed);
    EXPECT_FALSE(rig.Check(&Condition_NoReactionBlock, Cond(449, 5)));
  }
  EXPECT_EQ(rig.rules.lookedUpType, 12);  // the table is asked for her last damage
  // The loop sets and clears her player flag, so her flags are put back as they were before the
  // first row.
  rig.hero->flags = savedFlags;
}

}  // namespace combat_conditions_test
