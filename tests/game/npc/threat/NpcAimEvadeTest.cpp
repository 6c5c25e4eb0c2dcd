// Being aimed at: the aiming player found in the sense memory within the definition's
// distances and angle, the watch's states (reaction, lost aim and grace, cooldown), what
// drops the state's request, and the dodge decided by the state's chance and the navigation.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/threat/NpcThreatCounts.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"
#include "tests/game/npc/threat/RootFrame.h"

namespace test {
namespace {

constexpr int16_t kDodgeChance = 284;
constexpr float kAimDegrees = 45.0f;  // the player aims at a point 45 degrees to the NPC's left

// The payload is a raw 32-bit word, so the float's bits are copied into it unchanged. A plain
// conversion would store 100.0f as the integer 100, which read back as a float is nearly zero.
packer::StateControlValueSource Chance(float percent) {
  uint32_t bits = 0;
  std::memcpy(&bits, &percent, sizeof bits);
  return {.entry = kDodgeChance, .type = zyn::StateControlValue::kFloat, .payload = bits};
}

// The NPC stands at the origin facing -y, in combat, with a mover; the player stands 500 ahead
// and aims at it.
class NpcAimEvadeTest : public NpcStateControlTest {
 protected:
  // The order matters: Born needs the transform table, and Stand and AimAt write through npc,
  // player and record, so those must exist first. The tuning is read when the watch runs, not kept
  // from the spawn, which lets the tests change single fields afterwards.
  void SetUp() override {
    zyn::TransformComponentTable().Construct("TransformComponentArray");
    NpcAimEvadeTuning& t = data.Data().aimEvade;
    t = {};
    t.angle = 60.0f;
    t.maxDistance = 1000.0f;
    t.minDistance = 100.0f;
    // Equal bounds leave nothing to chance: the reaction takes exactly 500 ms and the cooldown
    // below exactly 2000 ms, so the tests can compare times for equality.
    t.reactMin = t.reactMax = 0.5f;
    t.graceSeconds = 0.3f;
    t.cooldownMin = t.cooldownMax = 2.0f;
    t.hitPrimitive = NpcAimEvadeTuning::kAnyHitPrimitive;
    t.room = 150.0f;
    npc = Born({});
    player = &rig.world.Add(9001);
    player->flags |= zyn::Instance::kPlayerFlag;
    record = zyn::GetPlayerList().CreatePlayer(*player);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->combat, nullptr);
    Stand(500.0f);
    AimAt(npc->instance, 3);
  }
  void TearDown() override {
    zyn::GetPlayerList().Clear();
    zyn::TransformComponentTable().Construct("TransformComponentArray");
  }

  // Spawns an NPC that meets every condition of the watch: in combat, with a mover and a root
  // frame. It does not assign the npc member; the caller does, and must then call Stand and AimAt
  // again, because the sense memory and the aimed handle belong to one NPC.
  NpcComponent* Born(std::vector<packer::StateControlValueSource> values) {
    NpcComponent* made = Spawn(rig.Load({Holding(std::move(values))}), 1);
    made->instance->position = {};
    GiveRootFrame(*made->instance);
    made->sighting.combatActive = true;
    made->locomotion.mover = std::make_unique<FakeMover>();
    return made;
  }
  // Ahead is -y, so 500 puts the player at y = -500. Besides moving the player this enters it as
  // seen in the current NPC's sense memory; without that entry the player is not found, however
  // well it aims.
  void Stand(float ahead) {
    player->position = {0.0f, -ahead, 0.0f, 0.0f};
    npc->senses.Sense(player, SenSys::kSenseSeen, 100.0f, nullptr, 0, false, false, 0);
  }
  // The aim point stays at (100, -100) whatever the target and wherever the player stands. Seen
  // from an NPC at the origin facing -y it lies atan(100 / 100) = 45 degrees to the left, so the
  // angle reported is the same in every test. A null target stores an unset handle.
  void AimAt(zyn::Instance* target, int32_t primitive) {
    zyn::AimTarget& aim = record->combat->aimTarget;
    aim.aimedInstance = target != nullptr ? target->handle : zyn::InstanceHandle{0, 0};
    aim.aimedGroup = primitive;
    aim.aimPoint = {100.0f, -100.0f, 0.0f, 0.0f};
  }
  // One check `ms` after the last, with the state's request set (or not).
  void Check(uint32_t ms, bool request) {
    // The clock moves before the check, so `ms` counts from the previous call. The request is
    // overwritten both ways: passing false also withdraws one that is still waiting.
    rig.clock.playMs += ms;
    npc->stateFlags.aimEvadeRequest = request;
    npc->UpdateAimEvade();
  }
  int32_t State() const { return npc->awareness.aimEvadeState; }

  FakeNavigation nav;
  // Declared after nav because it refers to it. Members are destroyed in reverse order, so the
  // hook goes before the fake it points at.
  UseFakeNavigation useNav{nav};
  NpcComponent* npc = nullptr;
  zyn::Instance* player = nullptr;
  zyn::Player* record = nullptr;
};

TEST_F(NpcAimEvadeTest, TheAimingPlayerIsFoundWithinTheDistancesAndTheAngle) {
  struct Case {
    const char* what;
    float ahead, aside;
    bool aimsHere;
    int32_t wanted, aimed;
    bool found;
  };
  // The minimum is inclusive and the maximum exclusive: 100 is found, 1000 is not. The case beyond
  // the angle stands at a distance of about 510, well within both limits, but atan(500 / 100) =
  // 78.7 degrees off the facing, past the 60 allowed, so only the angle can reject it.
  const Case cases[] = {
      {"ahead", 500, 0, true, -1, 3, true},
      {"one unit inside the maximum", 999, 0, true, -1, 3, true},
      {"exactly at the maximum", 1000, 0, true, -1, 3, false},
      {"exactly at the minimum", 100, 0, true, -1, 3, true},
      {"inside the minimum", 99, 0, true, -1, 3, false},
      {"beyond the angle", 100, 500, true, -1, 3, false},
      {"aiming at someone else", 500, 0, false, -1, 3, false},
      {"the wanted primitive", 500, 0, true, 3, 3, true},
      {"another primitive", 500, 0, true, 4, 3, false},
  };
  for (const Case& c : cases) {
    // The player is moved without sensing it again. The memory entry made in SetUp still names it,
    // and the distance and angle come from where it stands now, not from where it was sensed.
    player->position = {c.aside, -c.ahead, 0.0f, 0.0f};
    data.Data().aimEvade.hitPrimitive = c.wanted;
    AimAt(c.aimsHere ? npc->instance : player, c.aimed);
    float angle = 0.0f;
    int32_t primitive = 0;
    EXPECT_EQ(npc->FindAimingPlayer(&angle, &primitive), c.found) << c.what;
    if (!c.found) continue;
    EXPECT_NEAR(angle, kAimDegrees, 1e-3f) << c.what;
    EXPECT_EQ(primitive, c.aimed) << c.what;
  }

  // A stale primary target hands over to the secondary one, with its primitive.
  data.Data().aimEvade.hitPrimitive = NpcAimEvadeTuning::kAnyHitPrimitive;
  player->position = {0.0f, -500.0f, 0.0f, 0.0f};
  zyn::AimTarget& aim = record->combat->aimTarget;
  // The slot stays right while the unique id no longer matches, so the handle resolves to nobody.
  // The group still holds 3 from the last case, so a result of 7 can only come from the secondary
  // target's index.
  aim.aimedInstance = {aim.aimedInstance.slotIndex, aim.aimedInstance.uniqueId + 100};
  aim.aimedPart = npc->instance->handle;
  aim.aimedPartIndex = 7;
  float angle = 0.0f;
  int32_t primitive = 0;
  ASSERT_TRUE(npc->FindAimingPlayer(&angle, &primitive));
  EXPECT_EQ(primitive, 7);

  // The aim and the position are still good here; only the memory entry is gone, which shows that
  // the search starts from the senses and not from the list of players.
  npc->senses.ForgetAll();
  EXPECT_FALSE(npc->FindAimingPlayer(&angle, &primitive)) << "a player it does not sense";
}

TEST_F(NpcAimEvadeTest, TheWatchReactsDodgesAndCoolsDownFromTheFirstSighting) {
  const uint32_t dodges = GetNpcThreatCounts().aimEvasions;
  Check(0, true);
  ASSERT_EQ(State(), NpcAwareness::kAimedAt);
  const uint32_t firstSeen = rig.clock.playMs;
  // Both deadlines are fixed at the first sighting. The later checks fall 125, 500, 1500 and 2000
  // ms after it: the dodge comes at 500, exactly on its deadline, and the cooldown ends at 2000,
  // exactly on its own.
  EXPECT_EQ(npc->awareness.aimEvadeReactAt, firstSeen + 500);
  EXPECT_EQ(npc->awareness.aimEvadeCooldownUntil, firstSeen + 2000);
  Check(125, true);
  EXPECT_EQ(State(), NpcAwareness::kAimedAt) << "before the reaction time";
  Check(375, true);
  EXPECT_EQ(State(), NpcAwareness::kCooldown);
  // The counter is shared by all NPCs and keeps its value from earlier tests, so only the
  // difference is compared.
  EXPECT_EQ(GetNpcThreatCounts().aimEvasions, dodges + 1);
  EXPECT_NEAR(npc->awareness.aimEvadeAngle, kAimDegrees, 1e-3f);
  EXPECT_EQ(npc->awareness.aimEvadeHitPrimitive, 3);
  EXPECT_NEAR(zyn::VariableRef(npc->instance->handle, "npc_aimevadeangle").GetFloat(), kAimDegrees, 1e-3f);
  EXPECT_EQ(zyn::VariableRef(npc->instance->handle, "npc_aimevadehprim").GetInt(), 3);
  EXPECT_FLOAT_EQ(nav.probeDirection.x, -1.0f) << "away from an aim on its left";
  EXPECT_FLOAT_EQ(nav.probeDistance, 150.0f);

  Check(1000, true);
  EXPECT_EQ(State(), NpcAwareness::kCooldown);
  Check(500, true);
  EXPECT_EQ(State(), NpcAwareness::kIdle) << "2 s after the first sighting, not after the dodge";
  EXPECT_FALSE(npc->stateFlags.aimEvadeRequest) << "every check clears the request";
  zyn::VariableRef(npc->instance->handle, "npc_aimevadeangle").Remove();
  zyn::VariableRef(npc->instance->handle, "npc_aimevadehprim").Remove();
}

TEST_F(NpcAimEvadeTest, ALostAimIsKeptThroughTheGraceAndARequestNotRenewedEndsTheWatch) {
  Check(0, true);
  ASSERT_EQ(State(), NpcAwareness::kAimedAt);
  AimAt(player, 3);
  Check(125, true);
  EXPECT_EQ(State(), NpcAwareness::kAimLost);
  AimAt(npc->instance, 3);
  Check(125, true);
  EXPECT_EQ(State(), NpcAwareness::kAimedAt) << "found again within the grace";
  AimAt(player, 3);
  Check(125, true);
  ASSERT_EQ(State(), NpcAwareness::kAimLost);
  // The aim was already missing at the previous check, and 400 ms more exceeds the grace of 300
  // ms. The watch ends in idle and not in cooldown, since no dodge was decided.
  Check(400, true);
  EXPECT_EQ(State(), NpcAwareness::kIdle) << "the grace ran out";

  // A request that comes between two checks waits for the next one.
  AimAt(npc->instance, 3);
  Check(125, true);
  ASSERT_EQ(State(), NpcAwareness::kAimedAt);
  // Check would set the request again on each call, so the clock is stepped by hand. The call
  // after 60 ms is too early and leaves the flag alone; the one 65 ms later, 125 ms after the last
  // real check, consumes that same flag.
  npc->stateFlags.aimEvadeRequest = true;
  rig.clock.playMs += 60;
  npc->UpdateAimEvade();
  EXPECT_TRUE(npc->stateFlags.aimEvadeRequest) << "not yet checked";
  rig.clock.playMs += 65;
  npc->UpdateAimEvade();
  EXPECT_EQ(State(), NpcAwareness::kAimedAt) << "honoured at the next check";
  EXPECT_FALSE(npc->stateFlags.aimEvadeRequest);
  Check(125, false);
  EXPECT_EQ(State(), NpcAwareness::kIdle) << "not renewed";
}

TEST_F(NpcAimEvadeTest, TheRequestIsDroppedOutsideCombatWhileBoostedWithoutAMoverOrByTheOptions) {
  struct Case {
    const char* what;
    void (*arrange)(NpcComponent&, NpcAimEvadeTuning&);
  };
  const Case cases[] = {
      {"disabled", [](NpcComponent& n, NpcAimEvadeTuning&) { n.awareness.aimEvadeEnabled = false; }},
      {"out of combat", [](NpcComponent& n, NpcAimEvadeTuning&) { n.sighting.combatActive = false; }},
      {"speed boost", [](NpcComponent& n, NpcAimEvadeTuning&) { n.commands.speedBoost = true; }},
      {"no mover", [](NpcComponent& n, NpcAimEvadeTuning&) { n.locomotion.mover.reset(); }},
      {"attacking", [](NpcComponent& n, NpcAimEvadeTuning& t) {
         t.options = NpcAimEvadeTuning::kNotWhileAttacking;
         n.attackActionActive = true;
       }},
      {"a shield found destroyed", [](NpcComponent& n, NpcAimEvadeTuning& t) {
         t.options = NpcAimEvadeTuning::kNotOnceShieldDestroyed;
         n.shieldPresent = true;
         zyn::VariableRef(n.instance->handle, "shield_destroyed").SetBool(1);
       }},
      {"suppressed by a heroic attack", [](NpcComponent& n, NpcAimEvadeTuning&) { n.awareness.aimEvadeSuppressed = 1; }},
  };
  for (const Case& c : cases) {
    // Each case gets a new NPC because the arrangements change it for good, such as by destroying
    // its mover. The tuning is shared by all cases, so the options are cleared before each one is
    // arranged.
    npc = Born({});
    Stand(500.0f);
    AimAt(npc->instance, 3);
    data.Data().aimEvade.options = 0;
    c.arrange(*npc, data.Data().aimEvade);
    Check(125, true);
    EXPECT_EQ(State(), NpcAwareness::kIdle) << c.what;
  }

  // The shield watch behind the shield option: a destroyed shield is noticed once.
  npc = Born({});
  npc->shieldPresent = true;
  zyn::VariableRef(npc->instance->handle, "shield_destroyed").SetBool(1);
  npc->UpdateShield(false);
  EXPECT_TRUE(npc->shieldDestroyed);
  EXPECT_TRUE(npc->shieldBroken);
  EXPECT_FALSE(npc->shieldPresent);

  // The options matter only with their conditions: an attacker without the option watches.
  npc = Born({});
  Stand(500.0f);
  AimAt(npc->instance, 3);
  data.Data().aimEvade.options = 0;
  npc->attackActionActive = true;
  // The same single check that leaves the NPC idle in the cases above starts the watch here. This
  // shows that their idle state comes from what they arranged and not from a check that did not
  // run.
  Check(125, true);
  EXPECT_EQ(State(), NpcAwareness::kAimedAt);
}

TEST_F(NpcAimEvadeTest, TheDodgeTakesTheStatesChanceAndAClearNavigationAndTheCooldownFollowsAlways) {
  struct Case {
    const char* what;
    bool chanceGiven;
    float chance;
    bool blocked;
    bool dodges;
  };
  const Case cases[] = {
      {"no chance given: always, on a clear navigation", false, 0.0f, false, true},
      {"a blocked navigation: no dodge", false, 0.0f, true, false},
      {"chance 0: never", true, 0.0f, false, false},
      {"chance 100: always", true, 100.0f, false, true},
  };
  for (const Case& c : cases) {
    // A state without a chance entry differs from one whose chance is 0: the first always tries to
    // dodge, the second never does.
    npc = c.chanceGiven ? Born({Chance(c.chance)}) : Born({});
    Stand(500.0f);
    AimAt(npc->instance, 3);
    nav.probe.blocked = c.blocked;
    const uint32_t dodges = GetNpcThreatCounts().aimEvasions;
    Check(125, true);
    // The check before this one only starts the watch and sets the reaction deadline 500 ms ahead.
    // This one lands on the deadline, where the dodge is decided and the cooldown begins whether
    // or not it happens.
    Check(500, true);
    EXPECT_EQ(State(), NpcAwareness::kCooldown) << c.what;
    EXPECT_EQ(GetNpcThreatCounts().aimEvasions, dodges + (c.dodges ? 1 : 0)) << c.what;
  }
}

}  // namespace
}  // namespace test
