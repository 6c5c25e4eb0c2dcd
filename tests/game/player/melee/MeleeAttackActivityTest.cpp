// Entry 261, the melee attack: its start (chosen attack, lunge, memory, variables, the use
// counted), the hit window frame by frame and its close at the exit, the hold variable, the
// restart of a Continue without a second counted use, and the attack table's index.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackActivity.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeAttackTree.h"
#include "game/player/melee/MeleeItemDeactivation.h"
#include "engine/core/math/Angles.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/input/PlayerControlState.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/game/player/melee/MeleeRig.h"

namespace melee_attack_activity_test {

using packer::MeleeGroup;
using packer::MeleeLeaf;

/// The symbol of a name, kept interned for the program's life (a symbol without references
/// is freed, and its id may come back for another name).
uint16_t SymbolOf(const char* name) {
  static auto* kept = new std::vector<zyn::Symbol>();  // never destroyed: outlives the symbol table
  // Each call appends a fresh element and interns straight into it, so the returned id belongs to
  // a reference the vector keeps. Calling twice with the same name only adds one more element.
  kept->emplace_back();
  zyn::Symbol::FromName(kept->back(), name, true);
  return kept->back().Id();
}

bool BoolOf(zyn::Instance& instance, const char* name) {
  return zyn::VariableRef::MakeInstanceVariable(instance, name).GetBool();
}

/// The rig's control with entry 422 naming attack `root`.
struct ActivityRig {
  // Loads the attacks, then publishes the one at index `root` through the entry from which
  // MeleeAttack_Enter takes its choice. The root may be a single attack or a group whose children
  // are named by their index in the same list.
  explicit ActivityRig(const std::vector<packer::MeleeAttackSource>& attacks, size_t root = 0) {
    m.Load(attacks);
    tree.entryId = zyn::kEntryStateAttackTree;
    tree.type = zyn::StateControlValue::kInt;
    // The payload carries the attack's address as a 32-bit word, which is why the value is typed
    // as an int. The attacks must be loaded first, or there is no address to store.
    tree.payload = zyn::Ptr32<const zyn::MeleeAttack>(m.Attack(root)).Word();
    m.control->Entry(zyn::kEntryStateAttackTree).value = &tree;
  }
  /// Runs the update at attack frame t.
  void UpdateAt(float t) {
    // Time is set relative to attackStart, so t counts from the start of the attack and not of the
    // state: with attackStart at 10, t = 7 runs the update at 17. Enter must have run before,
    // because it writes attackStart.
    m.control->runningTime = m.control->work.melee.attackStart + t;
    zyn::MeleeAttack_Update(m.control);
  }

  test::MeleeRig m;
  test::FakeDamageServices services;
  // The control's entry holds the address of this member, so it has to stay in place for as long
  // as the control is used.
  zyn::StateControlValue tree{};
};

// One attack with a hit window from frame 5 up to, but not including, frame 9, and a hold variable
// that is still set at frame 6. The two ranges overlap on purpose: frame 5 has both variables set,
// frame 7 only the active one.
packer::MeleeAttackSource WindowedAttack() {
  packer::MeleeAttackSource a = MeleeLeaf(10.0f, 0.0f, 200.0f);
  a.record.hitFrame = 5;
  a.record.windowEndFrame = 9;
  a.record.activeVariable = SymbolOf("test_attack_active");
  a.record.holdVariable = SymbolOf("test_attack_hold");
  a.record.holdFrames = 6;
  a.record.meleeMoveId = 42;
  return a;
}

TEST(MeleeAttackActivity, EnterStartsTheChosenAttack) {
  ActivityRig r({WindowedAttack()});
  zyn::Instance& attacker = *r.m.attacker;
  r.m.control->runningTime = 12.5f;
  // A remembered hit and a set hitDelivered are planted before the start, so the zeros expected
  // below prove that Enter clears them and not merely that they were never set.
  r.m.npcs.states[&attacker].hitMemory.TryRegisterHit(r.m.target, 0, true, false, 0, 0);
  r.m.control->work.melee.hitDelivered = 1;
  zyn::MeleeAttack_Enter(r.m.control);
  EXPECT_EQ(r.m.npcs.attacks[&attacker], r.m.Attack(0));
  EXPECT_EQ(r.m.npcs.lungesBegun[&attacker], 1);
  EXPECT_EQ(r.m.npcs.states[&attacker].hitMemory.Count(), 0u);
  EXPECT_EQ(r.m.control->work.melee.hitDelivered, 0);
  EXPECT_FLOAT_EQ(r.m.control->work.melee.attackStart, 12.5f);
  EXPECT_EQ(r.m.control->work.melee.useCounted, 1);
  EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(attacker, zyn::kMeleeMoveActiveId).GetInt(), 42);
  // At frame 0 the hold variable is already on while the window is still shut; it opens only at
  // frame 5.
  EXPECT_TRUE(BoolOf(attacker, "test_attack_hold"));
  EXPECT_FALSE(BoolOf(attacker, "test_attack_active"));

  // Exit undoes what Enter set up: the current attack is dropped, the lunge is stopped once, and
  // useCounted returns to 0 so that the next Enter counts a new use.
  zyn::MeleeAttack_Exit(r.m.control);
  EXPECT_EQ(r.m.npcs.attacks[&attacker], nullptr);
  EXPECT_EQ(r.m.npcs.lungesStopped[&attacker], 1);
  EXPECT_EQ(r.m.control->work.melee.useCounted, 0);
}

TEST(MeleeAttackActivity, HitWindowOpensAtTheHitFrameAndClosesAtItsEnd) {
  ActivityRig r({WindowedAttack()});
  zyn::Instance& attacker = *r.m.attacker;
  zyn::MeleeAttack_Enter(r.m.control);
  struct Step {
    float t;
    bool active;
    bool hold;
  };
  // The steps sit on both sides of each edge: 4.9 is shut and 5.0 open, 8.9 open and 9.0 shut. The
  // hold is still on at 6.0 and off at 7.0. They run in ascending order because a single attack is
  // driven through all of them without a new Enter.
  const Step steps[] = {{0.0f, false, true}, {4.9f, false, true}, {5.0f, true, true},  {6.0f, true, true},
                        {7.0f, true, false}, {8.9f, true, false}, {9.0f, false, false}, {12.0f, false, false}};
  for (const Step& s : steps) {
    r.UpdateAt(s.t);
    EXPECT_EQ(BoolOf(attacker, "test_attack_active"), s.active) << "t " << s.t;
    EXPECT_EQ(r.m.control->work.melee.attackActive, s.active ? 1 : 0) << "t " << s.t;
    EXPECT_EQ(BoolOf(attacker, "test_attack_hold"), s.hold) << "t " << s.t;
  }
}

TEST(MeleeAttackActivity, ExitInsideTheWindowClosesIt) {
  ActivityRig left({WindowedAttack()});
  zyn::MeleeAttack_Enter(left.m.control);
  // Frame 7 lies inside the window, so no update gets the chance to close it; Exit has to do so
  // itself, or the variable would stay on after the attack.
  left.UpdateAt(7.0f);
  ASSERT_TRUE(BoolOf(*left.m.attacker, "test_attack_active"));
  zyn::MeleeAttack_Exit(left.m.control);
  EXPECT_FALSE(BoolOf(*left.m.attacker, "test_attack_active"));
  EXPECT_EQ(left.m.control->work.melee.attackActive, 0);
}

TEST(MeleeAttackActivity, TheInventoryPuttingItemsAwayEndsTheStrikeOfTheCurrentAttack) {
  ActivityRig r({WindowedAttack()});
  zyn::MeleeItemDeactivation listener;
  // Installs the listener for this scope, so the calls below reach it through the service slot, as
  // a caller that knows nothing of melee would.
  zyn::ScopedService<zyn::HeldItemDeactivation> use(zyn::HeldItemDeactivationSlot(), listener);
  zyn::Instance& attacker = *r.m.attacker;
  zyn::GetHeldItemDeactivation().ItemsDeactivated(attacker);
  EXPECT_FALSE(BoolOf(attacker, "test_attack_active")) << "no current attack: nothing to end";
  zyn::MeleeAttack_Enter(r.m.control);
  r.UpdateAt(6.0f);
  ASSERT_TRUE(BoolOf(attacker, "test_attack_active"));
  // Frame 6 is inside the window, so it is this call and not the passing of time that switches the
  // variable off.
  zyn::GetHeldItemDeactivation().ItemsDeactivated(attacker);
  EXPECT_FALSE(BoolOf(attacker, "test_attack_active"));
  EXPECT_EQ(r.m.npcs.attacks[&attacker], r.m.Attack(0)) << "the attack itself goes on";
}

TEST(MeleeAttackActivity, ContinueRestartsWithoutCountingAgain) {
  // The group rotates through attacks 1, 2 and 3, and its counter picks the child. Enter at
  // counter 0 takes attack 1 and raises the counter to 1; the restart takes attack 2 but leaves
  // the counter at 1, since useCounted is still set.
  ActivityRig r({MeleeGroup({1, 2, 3}, true, true), MeleeLeaf(1, 0, 200), MeleeLeaf(2, 0, 200), MeleeLeaf(3, 0, 200)});
  zyn::Instance& attacker = *r.m.attacker;
  zyn::MeleeAttack_Enter(r.m.control);
  EXPECT_EQ(r.m.npcs.attacks[&attacker], r.m.Attack(1));
  EXPECT_EQ(r.m.Attack(0)->rotationCounter, 1);

  zyn::MeleeAttack_Continue(r.m.control);  // entry 426 without a value reads false
  EXPECT_EQ(r.m.npcs.attacks[&attacker], r.m.Attack(2)) << "restarted from the rotation";
  EXPECT_EQ(r.m.Attack(0)->rotationCounter, 1) << "the same use is not counted twice";
  EXPECT_EQ(r.m.npcs.lungesBegun[&attacker], 2);
  EXPECT_EQ(r.m.npcs.lungesStopped[&attacker], 1);

  zyn::StateControlValue keep{};
  keep.entryId = zyn::kEntryKeepAttack;
  keep.type = zyn::StateControlValue::kBool;
  keep.payload = 1;
  // With the keep entry true, Continue leaves the running attack alone: no lunge is stopped or
  // begun, so both the attack and the lunge count stay as they were.
  r.m.control->Entry(zyn::kEntryKeepAttack).value = &keep;
  zyn::MeleeAttack_Continue(r.m.control);
  EXPECT_EQ(r.m.npcs.attacks[&attacker], r.m.Attack(2)) << "kept running";
  EXPECT_EQ(r.m.npcs.lungesBegun[&attacker], 2);

  // The next attack after an exit is counted again.
  zyn::MeleeAttack_Exit(r.m.control);
  // The counter was still 1, so attack 2 is chosen once more; only now, with useCounted cleared by
  // Exit, does it go up to 2.
  zyn::MeleeAttack_Enter(r.m.control);
  EXPECT_EQ(r.m.npcs.attacks[&attacker], r.m.Attack(2));
  EXPECT_EQ(r.m.Attack(0)->rotationCounter, 2);
}

TEST(MeleeAttackActivity, NothingWithoutAnAttack) {
  // A group without children yields no attack, so Enter begins no lunge and counts no use. Update
  // and Exit must still be callable in that state, and Exit must not stop a lunge that never
  // began.
  ActivityRig r({MeleeGroup({}, true, false)});
  zyn::MeleeAttack_Enter(r.m.control);
  EXPECT_EQ(r.m.npcs.lungesBegun[r.m.attacker], 0);
  EXPECT_EQ(r.m.control->work.melee.useCounted, 0);
  zyn::MeleeAttack_Update(r.m.control);
  zyn::MeleeAttack_Exit(r.m.control);
  EXPECT_EQ(r.m.npcs.lungesStopped[r.m.attacker], 0);
}

/// A player's controls: the listed ones are down, the stick points along `stick`.
class HeldControls final : public zyn::PlayerControlState {
 public:
  // Reports success for every control and leaves those not set up at zero, so a test sees only the
  // input it asked for. The default of -1 in `down` stands for no pressed control.
  bool Read(const zyn::Instance&, int32_t control, zyn::PlayerControlRecord* out) override {
    *out = {};
    if (control == zyn::kControlStickMagnitude) out->value = stickMagnitude;
    if (control == zyn::kControlMoveDirection) out->direction = stick;
    if (control == down) out->flags = zyn::PlayerControlRecord::kDown;
    return true;
  }
  uint32_t Now(const zyn::Instance&) override { return 0; }
  int32_t InputDevice(const zyn::Instance&) override { return 0; }
  void SetStickFrame(const zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&, const zyn::Vector3&) override {}
  void SetScreenStickFrame(const zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&, const zyn::Vector3&) override {}

  int32_t down = -1;
  float stickMagnitude = 0.0f;
  zyn::Vector3 stick = {};
};

/// The rig's control driven by a player (her record without controllers).
struct PlayerAttackRig {
  // The list is emptied first so that no player from another test is found. The record is attached
  // to the instance before the player is created from it, and the control's owner is then switched
  // so that the melee calls act for the player.
  PlayerAttackRig() {
    zyn::GetPlayerList().Clear();
    hero = &m.rig.world.Add(90, &zyn::PlayerMessage, &zyn::PlayerQuery);
    record.Attach(*hero);
    player = zyn::PlayerCreation(hero);
    m.control->owner = hero;
  }
  ~PlayerAttackRig() {
    // The owner goes back to the rig's own attacker before the members are destroyed, and the list
    // is cleared so that no later test finds this player.
    m.control->owner = m.attacker;
    zyn::GetPlayerList().Clear();
  }
  test::MeleeRig m;
  test::FakeDamageServices services;
  HeldControls controls;
  // Declared after `controls`, so it is set up once they exist and released before they are
  // destroyed.
  zyn::ScopedService<zyn::PlayerControlState> useControls{zyn::PlayerControlStateSlot(), controls};
  test_player::PlayerRecordBytes record;
  zyn::Instance* hero = nullptr;
  zyn::Player* player = nullptr;
};

TEST(MeleeAttackActivity, ChainInputOfAPlayer) {
  PlayerAttackRig r;
  ASSERT_NE(r.player, nullptr);
  zyn::MeleeAttack attack{};
  attack.chainAction = 30;
  attack.chainWindowStart = 3;
  attack.chainWindowEnd = 8;
  // The attack is made current directly, without Enter, which is why attackStart has to be set by
  // hand on the next line.
  r.player->combat->currentAttack = &attack;
  r.m.control->work.melee.attackStart = 0.0f;
  struct Step {
    float t;
    int32_t down;
    uint8_t chain;
  };
  // The window is (3, 8]: t = 3 is outside, 8 inside.
  const Step steps[] = {{3.0f, 30, 0}, {4.0f, 31, 0}, {8.0f, 30, 1}};
  // The first step has the right control at the wrong time, the second the wrong control at the
  // right time, and only the last has both. It comes last so that the earlier zeros are read
  // before the flag was ever set.
  for (const Step& s : steps) {
    r.controls.down = s.down;
    r.m.control->runningTime = s.t;
    zyn::MeleeAttack_Update(r.m.control);
    EXPECT_EQ(r.m.control->work.melee.chain, s.chain) << "t " << s.t;
  }
  zyn::MeleeAttack_Exit(r.m.control);
  EXPECT_EQ(r.m.control->work.melee.chain, 0);
  EXPECT_EQ(r.player->combat->currentAttack, nullptr);
}

TEST(MeleeAttackActivity, PlayerSteersHerVictimsHits) {
  PlayerAttackRig r;
  ASSERT_NE(r.player, nullptr);
  zyn::MeleeAttack attack{};
  attack.steerMode = 2;
  attack.steerLimits[0] = 30.0f;
  attack.steerLimits[1] = 30.0f;
  r.player->combat->currentAttack = &attack;
  zyn::HealthComponent& health = r.m.GiveHealth(*r.m.target, 100);
  // Steering is set up on a victim whose last damage came from this player and who is in her hit
  // memory; both are prepared here by hand, as no real hit takes place.
  health.lastDamage.source = zyn::HandleOf(r.hero);
  health.lastDamage.direction = {0.0f, -1.0f, 0.0f, 0.0f};  // heading 0
  ASSERT_TRUE(r.player->melee.hitMemory.TryRegisterHit(r.m.target, 0, true, false, 0, 0));
  r.controls.stickMagnitude = 1.0f;
  r.controls.stick = {1.0f, 0.0f, 0.0f, 0.0f};  // heading 90 degrees: the turn stops at 30
  zyn::SteerAttackHits(r.m.control, &attack);
  // Headings are in radians, so the limit of 30 degrees becomes about 0.5236. The stick asks for a
  // turn of 90 degrees and the limit cuts it short.
  EXPECT_NEAR(zyn::HeadingOf(health.lastDamage.direction), 30.0f * 0.017453292f, 1e-4f);
  attack.steerMode = 1;
  zyn::SteerAttackHits(r.m.control, &attack);
  EXPECT_NEAR(zyn::HeadingOf(health.lastDamage.direction), 30.0f * 0.017453292f, 1e-4f) << "mode 1 does not steer";
}

TEST(MeleeAttackTable, IndexOfAnAttack) {
  zyn::MeleeAttack table[3] = {};
  zyn::MeleeAttack other{};
  EXPECT_EQ(zyn::AttackTableIndex(table, 3, &table[0]), 0);
  EXPECT_EQ(zyn::AttackTableIndex(table, 3, &table[2]), 2);
  // The element exists in memory, but with a count of 2 the valid indexes are 0 and 1, so the
  // count alone decides. A foreign attack, a null table and a null attack also give -1.
  EXPECT_EQ(zyn::AttackTableIndex(table, 2, &table[2]), -1) << "past the table";
  EXPECT_EQ(zyn::AttackTableIndex(table, 3, &other), -1);
  EXPECT_EQ(zyn::AttackTableIndex(nullptr, 3, &other), -1);
  EXPECT_EQ(zyn::AttackTableIndex(table, 3, nullptr), -1);
}

}  // namespace melee_attack_activity_test
