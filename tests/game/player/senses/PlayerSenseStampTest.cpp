// Taking a sense's current target with a time: the handle and the game clock plus the
// seconds, and nothing taken while the sense has no live target.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/senses/PlayerSenseStamp.h"
#include "game/player/senses/PlayerSenses.h"
#include "tests/game/player/senses/SenseFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/SettableShell.h"

namespace test {
namespace player_sense_stamp_test {

using test_senses::Condition;
using test_senses::DefinitionBuilder;
using zyn::Instance;

// Every test gets its own world holding an owner, and a definition whose one band takes candidates
// within 100 units. The clock is a stub, so expected times are exact sums.
class PlayerSenseStampTest : public testing::Test {
 protected:
  PlayerSenseStampTest() {
    zyn::InitEventSystem();
    owner = &world.Add(1);
    // SenseFrameCounter hands out a reference to state outside the fixture, so it is reset here to
    // keep an earlier test's frames out of this one.
    zyn::SenseFrameCounter() = 0;
    near = DefinitionBuilder().Band({Condition(1, 1, 100.0f)}).Definition();
  }
  // Sense 0 senses a candidate 50 away and targets it.
  Instance& Targeted(zyn::PlayerSenses& senses) {
    // The candidate has to be listed before the sense is stepped, and LockBest comes last because
    // it chooses from what the sense holds. The check at the end reports a failed setup here
    // rather than as a puzzling stamp.
    Instance& candidate = world.Add(10);
    candidate.position = {0.0f, -50.0f, 0.0f, 0.0f};
    senses.AddToSense(&candidate, 0, -1);
    senses.UpdateSense(0, 1.0f);
    senses.LockBest(0);
    EXPECT_EQ(senses.GetSenseTarget(0), &candidate);
    return candidate;
  }

  InstanceWorld world;
  Instance* owner = nullptr;
  zyn::SenseDefinition near;
  // Declared before useShell: members are destroyed in reverse order, so the service slot lets go
  // of the shell while it still exists.
  SettableShell shell{5000};
  zyn::ScopedService<zyn::ShellNeighbour> useShell{zyn::ShellNeighbourSlot(), shell};
};

TEST_F(PlayerSenseStampTest, TakesTheTargetAndTheClockPlusTheSeconds) {
  const zyn::SenseDefinition* definitions[zyn::kSenseCount] = {&near, nullptr, nullptr};
  zyn::PlayerSenses senses(owner, definitions);
  Instance& candidate = Targeted(senses);
  struct Case {
    uint32_t now;
    float seconds;
    uint32_t expected;
  };
  // Seconds become milliseconds and are added to an unsigned 32-bit clock: -1.5 s from 5000 gives
  // 3500, and 0xFFFFFF00 is 256 below the wrap, so 1000 more lands on 744, which is 0x2E8.
  const Case cases[] = {
      {5000, 2.0f, 7000},
      {5000, 0.25f, 5250},
      {5000, 0.0f, 5000},
      {5000, -1.5f, 3500},               // a time already past
      {0xFFFFFF00u, 1.0f, 0x000002E8u},  // wraps with the clock
  };
  for (const Case& c : cases) {
    shell.now = c.now;
    // A new stamp for each case, so a target taken in an earlier case cannot satisfy this one.
    zyn::PlayerSenseStamp stamp(senses);
    stamp.TakeSenseTarget(c.seconds, 0);
    EXPECT_EQ(stamp.target, candidate.handle) << c.seconds;
    EXPECT_EQ(stamp.timeMs, c.expected) << c.now << " + " << c.seconds << " s";
  }
}

TEST_F(PlayerSenseStampTest, WithoutALiveTargetTheStampStaysAsItWas) {
  const zyn::SenseDefinition* definitions[zyn::kSenseCount] = {&near, &near, nullptr};
  zyn::PlayerSenses senses(owner, definitions);
  Instance& candidate = Targeted(senses);
  zyn::PlayerSenseStamp stamp(senses);
  stamp.TakeSenseTarget(1.0f, 0);
  const zyn::InstanceHandle kept = stamp.target;
  ASSERT_EQ(kept, candidate.handle);
  // The stamp holds 5000 + 1000 = 6000. With the clock moved and 4 seconds asked for, a wrongful
  // write would leave 13000, so the two cannot be confused.
  shell.now = 9000;
  for (const int32_t index : {-1, 1, 2, 3}) {  // none, no target, no definition, past the senses
    stamp.TakeSenseTarget(4.0f, index);
    EXPECT_EQ(stamp.target, kept) << index;
    EXPECT_EQ(stamp.timeMs, 6000u) << index;
  }
  // The slot is freed without stepping the sense again, which covers a target that disappears
  // between two updates.
  zyn::FreeInstanceSlot(candidate.handle.slotIndex);
  stamp.TakeSenseTarget(4.0f, 0);
  EXPECT_EQ(stamp.target, kept) << "a target that is gone is not taken";
  EXPECT_EQ(stamp.timeMs, 6000u);
}

}  // namespace player_sense_stamp_test
}  // namespace test
