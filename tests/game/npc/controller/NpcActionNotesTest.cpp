// What the NPC notes for its actions: when its watched target ran fast, and who hurt it with a
// hit.
#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstancePlacementParts.h"
#include "game/npc/NpcComponent.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/ScriptedMotion.h"

namespace {

// Calls two note-taking methods of an NPC directly and reads the fields they leave behind. The
// fixture puts the NPC at the origin and two instances 500 units away: the runner serves as
// target, the charger as attack target and as a hit's second instance. Movement comes from a
// scripted table keyed by instance, installed as a service for the fixture's lifetime. The table
// is declared before the scope that installs it, so it is also destroyed after it.
class NpcActionNotesTest : public ::testing::Test {
 protected:
  NpcActionNotesTest() {
    npc = world.Spawn(10, {0, 0, 0, 0});
    runner = &world.AddInstance(20, {500, 0, 0, 0});
    charger = &world.AddInstance(21, {0, 500, 0, 0});
  }

  ::test::NpcWorld world;
  ::test::ScriptedMotion motion;
  zyn::ScopedService<zyn::InstancePlacementParts> useMotion{zyn::InstancePlacementPartsSlot(), motion};
  NpcComponent* npc = nullptr;
  zyn::Instance* runner = nullptr;
  zyn::Instance* charger = nullptr;
};

TEST_F(NpcActionNotesTest, TheWatchStampsOnlyAFastWatchedTargetOnceSet) {
  // Per 30 Hz frame: the runner does 300 units a second, the charger 600.
  motion.bodies[runner] = {10, 0, 0, 0};
  motion.bodies[charger] = {0, 20, 0, 0};
  struct Case {
    const char* what;
    NpcSpeedWatch watch;
    bool hasTarget, hasAttackTarget;
    bool stamps;
  };
  // The runner's 300 lies between the limits 200 and 400, so at 400 only the charger's 600 can
  // stamp. That shows which of the two was measured.
  const Case cases[] = {
      {"unset: no speed", {0.0f, 1.0f, 2.0f, false, 0}, true, false, false},
      {"unset: no second value", {200.0f, 0.0f, 2.0f, false, 0}, true, false, false},
      {"unset: no duration", {200.0f, 1.0f, 0.0f, false, 0}, true, false, false},
      {"the target runs faster", {200.0f, 1.0f, 2.0f, false, 0}, true, true, true},
      {"the target is slower", {400.0f, 1.0f, 2.0f, false, 0}, true, true, false},
      {"the attack target charges", {400.0f, 1.0f, 2.0f, true, 0}, true, true, true},
      {"no attack target: the target", {200.0f, 1.0f, 2.0f, true, 0}, true, false, true},
      {"nothing watched", {200.0f, 1.0f, 2.0f, true, 0}, false, false, false},
  };
  for (const Case& c : cases) {
    // Copying the whole watch also puts seenFastAt back to 0, so a stamp from an earlier row
    // cannot pass for a new one.
    npc->speedWatch = c.watch;
    npc->target = c.hasTarget ? runner->handle : zyn::InstanceHandle{0, 0};
    npc->attackTarget = c.hasAttackTarget ? charger->handle : zyn::InstanceHandle{0, 0};
    npc->NoteTargetSpeed();
    EXPECT_EQ(npc->speedWatch.seenFastAt, c.stamps ? world.clock.now : 0u) << c.what;
  }
}

TEST_F(NpcActionNotesTest, AHitCountsForItsSecondInstanceElseItsFirst) {
  // Same slot, other unique id: the slot is occupied, but the handle no longer names its instance.
  const zyn::InstanceHandle gone = {runner->handle.slotIndex, runner->handle.uniqueId + 1};
  npc->NoteDamage(NpcHit{runner->handle, charger->handle, 25.0f, 0.5f});
  EXPECT_FLOAT_EQ(npc->damage.Get(charger), 12.0f) << "the attacker is the second; 12.5 truncated";
  EXPECT_FLOAT_EQ(npc->damage.Get(runner), 0.0f);
  npc->NoteDamage(NpcHit{runner->handle, gone, 10.0f, 1.0f});
  EXPECT_FLOAT_EQ(npc->damage.Get(runner), 10.0f) << "a stale second: the first";
  npc->NoteDamage(NpcHit{{0, 0}, {0, 0}, 50.0f, 1.0f});
  npc->NoteDamage(NpcHit{gone, gone, 50.0f, 1.0f});
  EXPECT_FLOAT_EQ(npc->damage.Get(runner), 10.0f) << "no attacker: nothing";
  EXPECT_FLOAT_EQ(npc->damage.Get(charger), 12.0f);
}

}  // namespace
