// Leaving entry 332: her input's action types back on, the instance she is linked to told she
// lets go, and she stands level on the ground below her (or level where she is without one).

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/activities/markup/LevelAndDrop.h"
#include "game/player/services/input/PlayerInputControls.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace level_and_drop_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;

constexpr zyn::EventId kLetGo = 0x1682AE6Bu;

// Keeps the SetActionTypeState calls in order and ignores the rest. It installs itself through
// use_, which is declared after types, so the guard is gone before the list is destroyed.
class RecordingInput final : public zyn::PlayerInputControls {
 public:
  void SetActionAngle(int32_t, int32_t, float) override {}
  void SetActionEnabled(int32_t, int32_t, bool) override {}
  void SetAxisAnalogParameter(int32_t, int32_t, float) override {}
  void ResetActionTypeStates() override {}
  void SetActionTypeState(int32_t type, int32_t state) override { types.emplace_back(type, state); }
  std::vector<std::pair<int32_t, int32_t>> types;

 private:
  zyn::ScopedService<zyn::PlayerInputControls> use_{zyn::PlayerInputControlsSlot(), *this};
};

// Counts the kLetGo messages sent to one instance, by registering under that instance's id.
class Heard final : public zyn::EventListener {
 public:
  explicit Heard(const zyn::Instance& instance) {
    flags = kRegistered;
    zyn::GetEventManager()->RegisterListener(kLetGo, instance.uniqueId, this, true);
  }
  void HandleEvent(zyn::EventId, zyn::Msg*) override { ++count; }
  int count = 0;
};

TEST(LevelAndDrop, BoundToTheExitOfEntry332) {
  EXPECT_EQ(BoundHandler(0, 332, Role::kExit), &zyn::LevelAndDrop_Exit);
  EXPECT_EQ(BoundHandler(0, 332, Role::kEnter), nullptr);
  EXPECT_EQ(BoundHandler(1, 332, Role::kExit), nullptr);
}

TEST(LevelAndDrop, SheStandsLevelOnTheGroundBelowOrLevelWhereSheIs) {
  struct Case {
    const char* name;
    bool ground;
    float expectedZ;
  };
  const Case cases[] = {{"ground 600 units down", true, -500.0f}, {"nothing within reach", false, 100.0f}};
  for (const Case& c : cases) {
    // A fresh rig for each case, since Exit changes her position and rotation.
    ActivityRig rig;
    RecordingInput input;
    rig.hero->position = {10.0f, 20.0f, 100.0f, 0.0f};
    rig.hero->rotation.x = 0.3f;
    rig.hero->rotation.y = -0.2f;
    rig.hero->rotation.z = 1.5f;
    rig.world.rayHit = c.ground;
    // Set in both cases; without a hit this height must not reach her position.
    rig.world.hitZ = -500.0f;
    zyn::LevelAndDrop_Exit(rig.sc);

    // The comparison covers the order too: types 11, 17, then 7, each put in state 1.
    EXPECT_EQ(input.types, (std::vector<std::pair<int32_t, int32_t>>{{11, 1}, {17, 1}, {7, 1}})) << c.name;
    EXPECT_NEAR(rig.hero->rotation.x, 0.0f, 1e-6f) << c.name;
    EXPECT_NEAR(rig.hero->rotation.y, 0.0f, 1e-6f) << c.name;
    EXPECT_NEAR(rig.hero->rotation.z, 1.5f, 1e-6f) << c.name << ": her heading is kept";
    ASSERT_EQ(rig.world.rays.size(), 1u) << c.name;
    EXPECT_TRUE(Near(rig.world.rays[0].first, {10.0f, 20.0f, 100.0f, 0.0f})) << c.name;
    // The ray goes straight down 1000 units, from z = 100 to -900. A hit at -500 lies 600 below
    // her and becomes her z; with no hit she stays at 100.
    EXPECT_TRUE(Near(rig.world.rays[0].second, {10.0f, 20.0f, -900.0f, 0.0f})) << c.name;
    // The same mask as 0x2418C7 in the link tracking test, written in decimal.
    EXPECT_EQ(rig.world.masks[0], 2365639u) << c.name;
    EXPECT_TRUE(Near(rig.hero->position, {10.0f, 20.0f, c.expectedZ, 0.0f})) << c.name;
  }
}

TEST(LevelAndDrop, OnlyALiveLinkedInstanceIsToldSheLetsGo) {
  ActivityRig rig;
  RecordingInput input;
  zyn::Instance& cart = rig.p.rig.world.Add(611);
  // The cart listens before any link exists, so the first Exit shows that an instance merely being
  // in the world is not told.
  Heard heard(cart);
  zyn::LevelAndDrop_Exit(rig.sc);
  EXPECT_EQ(heard.count, 0) << "no link";

  rig.player->link.flag = true;
  rig.player->link.handle = zyn::HandleOf(&cart);
  zyn::LevelAndDrop_Exit(rig.sc);
  EXPECT_EQ(heard.count, 1);

  // The handle still names the cart, so the cleared flag by itself has to stop the message.
  rig.player->link.flag = false;  // the link let go already
  zyn::LevelAndDrop_Exit(rig.sc);
  EXPECT_EQ(heard.count, 1);
}

}  // namespace level_and_drop_test
