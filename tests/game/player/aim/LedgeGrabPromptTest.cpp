// The ledge-grab prompt record and the combat-movement test.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/hash/NameHash.h"
#include "engine/core/statics/Service.h"
#include "game/player/aim/LedgeGrabPrompt.h"
#include "tests/game/player/aim/AimWorldFake.h"

namespace test_player {
namespace ledge_grab_prompt_test {

// Checks LedgeGrabPrompt through the traces it leaves in a fake world: broadcasts to the HUD,
// events, and effects stopped or instances detached and killed. A record holds two handles, the
// prompt instance and a marker, and ending it must clear both whether or not they still resolve.
// Registered records share one static list, so a test that registers must also end its records, or
// the counts in later tests would be off.
class LedgeGrabPromptTest : public testing::Test {
 protected:
  LedgeGrabPromptTest() {
    world.Live(hero, 1);
    world.Live(ledge, 2);
  }
  AimWorldFake world;
  zyn::ScopedService<zyn::AimWorld> use{zyn::AimWorldSlot(), world};
  zyn::Instance hero;
  zyn::Instance ledge;
  zyn::LedgeGrabPrompt prompt;
};

TEST_F(LedgeGrabPromptTest, ShowingTellsTheHudUnlessTheInstanceIsPhysical) {
  world.physical[&ledge] = true;
  // A physical instance is refused outright: no handle is stored and the HUD hears nothing.
  prompt.Show(&ledge, "on");
  EXPECT_FALSE(prompt.prompt.IsSet());
  EXPECT_TRUE(world.broadcasts.empty());
  world.physical.clear();
  prompt.Show(&ledge, "on");
  EXPECT_EQ(prompt.prompt, ledge.handle);
  ASSERT_EQ(world.broadcasts.size(), 1u);
  EXPECT_EQ(world.broadcasts[0].name, "uiplus_ledge_grab");
  EXPECT_EQ(world.broadcasts[0].instance, &ledge);
  // The caller's name goes out as an event, while the HUD broadcast above has a fixed name.
  EXPECT_EQ(world.EventNames(), std::vector<std::string>{"on"});
  EXPECT_TRUE(prompt.IsPromptLive());

  prompt.MovePrompt({5.0f, 6.0f, 7.0f, 1.0f});
  EXPECT_EQ(ledge.position.y, 6.0f);
  world.Kill(ledge);
  EXPECT_FALSE(prompt.IsPromptLive());
  prompt.MovePrompt({9.0f, 9.0f, 9.0f, 1.0f});
  EXPECT_EQ(ledge.position.y, 6.0f) << "a stale prompt is not moved";
  // The record still holds the dead ledge's handle here. Showing null clears it and sends no
  // further event.
  prompt.Show(nullptr, "on");
  EXPECT_FALSE(prompt.prompt.IsSet());
  EXPECT_EQ(world.events.size(), 1u) << "no event without an instance";
}

TEST_F(LedgeGrabPromptTest, EndingTellsTheHudKillsTheMarkerAndClearsBothHandles) {
  zyn::Instance marker;
  world.Live(marker, 3);
  prompt.prompt = ledge.handle;
  prompt.second = marker.handle;
  prompt.Register();
  // A second registration must not add a second entry, or one ending would leave the record
  // listed.
  prompt.Register();
  EXPECT_EQ(zyn::LedgeGrabPrompt::RegisteredCount(), 1u) << "listed once";
  prompt.EndWithMarker();
  ASSERT_EQ(world.broadcasts.size(), 2u);
  EXPECT_EQ(world.broadcasts[0].name, "uiplus_ledge_grab_end");
  EXPECT_EQ(world.broadcasts[1].name, "uiplus_button_prompt_end");
  EXPECT_EQ(world.broadcasts[1].instance, &ledge);
  EXPECT_EQ(world.stoppedEffects, std::vector<zyn::Instance*>{&marker});
  EXPECT_EQ(world.detached, std::vector<zyn::Instance*>{&marker});
  EXPECT_EQ(world.killed, std::vector<zyn::Instance*>{&marker});
  EXPECT_FALSE(prompt.prompt.IsSet());
  EXPECT_FALSE(prompt.second.IsSet());
  EXPECT_EQ(zyn::LedgeGrabPrompt::RegisteredCount(), 0u);
}

TEST_F(LedgeGrabPromptTest, AStaleRecordIsOnlyClearedAndADyingMarkerIsNotKilledAgain) {
  zyn::Instance marker;
  zyn::Instance gone;
  prompt.prompt = ledge.handle;
  // Gives marker and record a handle the world does not know, so neither of the record's handles
  // resolves once the ledge is killed. Ending then skips the HUD and the effects but still clears
  // both.
  prompt.second = marker.handle = {9, 9};  // never live
  world.Kill(ledge);
  prompt.End(true);
  EXPECT_TRUE(world.broadcasts.empty());
  EXPECT_TRUE(world.stoppedEffects.empty());
  EXPECT_FALSE(prompt.prompt.IsSet());
  EXPECT_FALSE(prompt.second.IsSet());
  world.Live(marker, 4);
  marker.parent = &gone;
  // The marker is live this time, but its parent is queued for removal. It is still detached, and
  // only the kill is left out.
  gone.flags |= zyn::Instance::kQueuedForRemoval;
  prompt.second = marker.handle;
  prompt.End(true);
  EXPECT_EQ(world.detached.size(), 1u);
  EXPECT_TRUE(world.killed.empty()) << "its parent is already leaving";
}

// One record has only a prompt and the other only a marker, so ending must cope with either handle
// being unset. The last call shows that an empty list is accepted.
TEST_F(LedgeGrabPromptTest, EndingAllEndsEveryListedPromptAndEmptiesTheList) {
  zyn::Instance marker;
  world.Live(marker, 3);
  zyn::LedgeGrabPrompt other;
  prompt.prompt = ledge.handle;
  other.second = marker.handle;
  prompt.Register();
  other.Register();
  zyn::LedgeGrabPrompt::EndAll();
  EXPECT_EQ(zyn::LedgeGrabPrompt::RegisteredCount(), 0u);
  EXPECT_EQ(world.broadcasts.size(), 2u);
  EXPECT_EQ(world.killed, std::vector<zyn::Instance*>{&marker});
  EXPECT_FALSE(other.second.IsSet());
  zyn::LedgeGrabPrompt::EndAll();  // an empty list
}

TEST_F(LedgeGrabPromptTest, CombatMovementByItemFlagsTimerAimAndNotification) {
  // Cast to signed because control values are compared as int32_t.
  const int32_t combatMovement = static_cast<int32_t>(zyn::NameHash("playnotifications", "combat_movement").Value());
  struct Case {
    int32_t item;
    uint32_t flags;
    float timer;
    bool aim;
    bool notified;
    bool expected;
  };
  // Item 5 or either flag bit is enough alone. Item 2 needs the combat timer or the aim input, and
  // the notification does not help it. With item -1 it is the other way round: timer and aim
  // together are not enough, but the notification is.
  const Case cases[] = {
      {5, 0, 0.0f, false, false, true},   {-1, 1u << 9, 0.0f, false, false, true},
      {-1, 1u << 10, 0.0f, false, false, true}, {2, 0, 0.5f, false, false, true},
      {2, 0, 0.0f, true, false, true},    {2, 0, 0.0f, false, true, false},
      {-1, 0, 0.5f, true, false, false},  {-1, 0, 0.0f, false, true, true},
      {-1, 0, 0.0f, false, false, false},
  };
  for (const Case& c : cases) {
    world.itemType = c.item;
    world.combatTimer = c.timer;
    world.aimInput = c.aim;
    // Without this, the notification of an earlier row would stay set for the rows after it.
    world.controlInts.clear();
    if (c.notified) world.controlInts[391] = combatMovement;
    EXPECT_EQ(zyn::WantsCombatMovement(hero, c.flags), c.expected)
        << c.item << " " << c.flags << " " << c.timer << " " << c.aim << " " << c.notified;
  }
}

}  // namespace ledge_grab_prompt_test
}  // namespace test_player
