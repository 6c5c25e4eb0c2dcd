// The rope release: where entry 346 is bound, the rope arrow timed out and forgotten, and
// "keep_rope_attached" keeping it once.

#include <gtest/gtest.h>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/activities/markup/RopeRelease.h"
#include "game/player/services/world/PushPullHooks.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace rope_release_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;

// Hears one named event sent to an instance, at once.
class Heard final : public zyn::EventListener {
 public:
  Heard(const char* name, const zyn::Instance& to) {
    flags = kRegistered;
    zyn::GetEventManager()->RegisterListener(zyn::MakeEventId(name), to.uniqueId, this, true);
  }
  void HandleEvent(zyn::EventId, zyn::Msg*) override { ++count; }
  int count = 0;
};

// Counts the keep-rope calls; everything else as the least hooks.
class CountingHooks final : public zyn::PushPullHooks {
 public:
  void SendKeepRopeAttached(zyn::Instance&) override { ++keepCalls; }
  void SetNpcRotation(zyn::Instance&, const zyn::Euler&, uint32_t) override {}
  bool IsNetworkClient() override { return false; }
  int keepCalls = 0;
};

void SetKeep(const zyn::Instance& hero, bool keep) {
  zyn::VariableRef::MakeInstanceVariable(hero, "keep_rope_attached").SetBool(keep ? 1 : 0);
}
bool Keep(const zyn::Instance& hero) {
  return zyn::VariableRef::MakeInstanceVariable(hero, "keep_rope_attached").GetBool();
}

TEST(RopeRelease, IsTheExitOfEntry346InControllerZero) {
  EXPECT_EQ(BoundHandler(0, 346, Role::kExit), &zyn::RopeRelease_Exit);
  EXPECT_EQ(BoundHandler(0, 346, Role::kEnter), nullptr);
  EXPECT_EQ(BoundHandler(1, 346, Role::kExit), nullptr);
}

TEST(RopeRelease, TheRopeArrowTimesOutAndIsForgotten) {
  ActivityRig rig;
  CountingHooks hooks;
  zyn::ScopedService<zyn::PushPullHooks> useHooks(zyn::PushPullHooksSlot(), hooks);
  zyn::Instance& rope = rig.p.rig.world.Add(4821);
  Heard timeout("projectileForcedTimeout", rope);
  rig.player->ropeArrow = zyn::HandleOf(&rope);
  zyn::RopeRelease_Exit(rig.sc);
  EXPECT_EQ(timeout.count, 1);
  EXPECT_FALSE(rig.player->ropeArrow.IsSet());
  EXPECT_EQ(hooks.keepCalls, 0);
  // With no rope arrow left the next exit sends nothing.
  zyn::RopeRelease_Exit(rig.sc);
  EXPECT_EQ(timeout.count, 1);
}

TEST(RopeRelease, AStaleHandleIsClearedWithoutAnEvent) {
  ActivityRig rig;
  rig.player->ropeArrow = {7, 99999};
  zyn::RopeRelease_Exit(rig.sc);
  EXPECT_FALSE(rig.player->ropeArrow.IsSet());
}

TEST(RopeRelease, KeepRopeAttachedKeepsTheRopeOnceAndIsUsedUp) {
  ActivityRig rig;
  CountingHooks hooks;
  zyn::ScopedService<zyn::PushPullHooks> useHooks(zyn::PushPullHooksSlot(), hooks);
  zyn::Instance& rope = rig.p.rig.world.Add(4822);
  Heard timeout("projectileForcedTimeout", rope);
  rig.player->ropeArrow = zyn::HandleOf(&rope);
  SetKeep(*rig.hero, true);
  zyn::RopeRelease_Exit(rig.sc);
  EXPECT_EQ(timeout.count, 0);
  EXPECT_TRUE(rig.player->ropeArrow.IsSet());
  EXPECT_FALSE(Keep(*rig.hero));
  EXPECT_EQ(hooks.keepCalls, 1);  // her instance is its own master offline
  // The next exit releases it.
  zyn::RopeRelease_Exit(rig.sc);
  EXPECT_EQ(timeout.count, 1);
  EXPECT_FALSE(rig.player->ropeArrow.IsSet());
  EXPECT_EQ(hooks.keepCalls, 1);
}

}  // namespace rope_release_test
