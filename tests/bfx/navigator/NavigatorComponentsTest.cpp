// The navigator module: registration in its slot, one component per space in the
// instance's list, counters cleared at start, the step's gathering of time towards the
// neighbourhood adaptation and the repulsion pass behind its switch, a space destroyed
// with live repulsors.
#include <gtest/gtest.h>

#include "tests/bfx/navigator/NavigatorFixture.h"
#include "bfx/runtime/handles/ResourceHandle.h"

namespace {

using bfx::Vec3;

// Follows the navigator instance and its space components through registration, start, stepping
// and the removal of a space. The instance holds what the spaces share, namely serial counters,
// the live repulsor count and the repulsion switch, while a component holds its own space's
// repulsors and gathered time. SimulateStep drives both, so the stepping tests go through the
// registered module and see its conditions at work, not just the functions behind them.
class NavigatorComponentsTest : public test::NavigatorFixture {};

TEST_F(NavigatorComponentsTest, RegistrationFillsSlotThreeOnceAndEverySpaceGetsAComponentInTheList) {
  bfx::NavigatorInstance* instance = bfx::GetNavigatorInstance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(bfx::g_system->modules->GetInstance(bfx::kNavigatorSlot), instance);
  // Registering again must keep the existing instance, or the components and counters already
  // attached to it would be lost.
  bfx::RegisterNavigator();
  EXPECT_EQ(bfx::GetNavigatorInstance(), instance);

  bfx::Space* second = AddSpace();
  bfx::NavigatorSpaceComponent* first = &DefaultComponent();
  bfx::NavigatorSpaceComponent* added = bfx::GetNavigatorComponent(second);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(first->GetSpace(), bfx::GetDefaultSpace());
  EXPECT_EQ(added->GetSpace(), second);
  // Components stand in the order their spaces were made, and removing a space takes out its entry
  // while the other one stays in front.
  ASSERT_EQ(instance->spaceComponents.Count(), 2);
  EXPECT_EQ(instance->spaceComponents[0], first);
  EXPECT_EQ(instance->spaceComponents[1], added);
  RemoveSpace(second);
  ASSERT_EQ(instance->spaceComponents.Count(), 1);
  EXPECT_EQ(instance->spaceComponents[0], first);
  EXPECT_EQ(bfx::GetNavigatorComponent(nullptr), nullptr);
}

TEST_F(NavigatorComponentsTest, StartClearsTheCountersAndTheSwitch) {
  bfx::NavigatorInstance& instance = Navigator();
  // Taking a serial returns the counter's value and then advances it, so the first one is 0.
  EXPECT_EQ(instance.TakeRepulsorSerial(), 0);
  EXPECT_EQ(instance.TakeRepulsorSerial(), 1);
  EXPECT_EQ(instance.TakeReservationSerial(), 0);
  instance.repulsionSwitch = 1;
  instance.liveRepulsors = 3;
  instance.Start();
  EXPECT_EQ(instance.repulsorSerial, 0);
  EXPECT_EQ(instance.reservationSerial, 0);
  EXPECT_EQ(instance.liveRepulsors, 0);
  EXPECT_EQ(instance.repulsionSwitch, 0);
  for (uint8_t flag : instance.debugOptions->flags) EXPECT_EQ(flag, 0);
}

TEST_F(NavigatorComponentsTest, TimeGathersPastAQuarterSecondBeforeTheNeighbourhoodsAdapt) {
  // A repulsor with room to grow shows each adaptation round.
  bfx::RepulsorImpl* repulsor = FreeRepulsor(bfx::GetDefaultSpace(), {0, 0, 0}, 1.0f, 10.0f);
  // The reach starts well below the full 10, so it is free to rise by 1 in each adaptation round
  // and the reach column counts the rounds.
  repulsor->SetReach(1.0f);
  bfx::NavigatorSpaceComponent& component = DefaultComponent();
  struct Step {
    float dt;
    float gathered;
    float reach;
  };
  // The rows build on each other. 0.25 + 0.01 = 0.26 is past the limit, so a round runs and the
  // gathered time goes back to 0, with no remainder of 0.01 kept. The last step of 0.3 passes the
  // limit by itself and still gives a single round.
  const Step steps[] = {
      {0.0f, 0.0f, 1.0f},    // a step of 0 still updates, gathering nothing
      {0.25f, 0.25f, 1.0f},  // exactly a quarter second is not past it
      {0.0f, 0.25f, 1.0f},
      {0.01f, 0.0f, 2.0f},   // the next positive dt is
      {0.3f, 0.0f, 3.0f},
  };
  for (const Step& step : steps) {
    bfx::SimulateStep(step.dt);
    EXPECT_EQ(component.GetAccumulatedTime(), step.gathered) << step.dt;
    EXPECT_EQ(repulsor->GetReach(), step.reach) << step.dt;
  }
  bfx::DestroyRepulsor(repulsor);
}

TEST_F(NavigatorComponentsTest, TheRepulsionPassRunsOnlyWithTheSwitchOnAndATimeStep) {
  bfx::Space* space = bfx::GetDefaultSpace();
  bfx::RepulsorImpl* a = FreeRepulsor(space, {0, 0, 0}, 1.0f, 4.0f);
  bfx::RepulsorImpl* b = FreeRepulsor(space, {0.5f, 0, 0}, 1.0f, 4.0f);
  struct Step {
    uint8_t on;
    float dt;
    bool moves;
  };
  // The row that moves the pair comes last, so both earlier rows meet the same overlap, 0.5 apart
  // with radii of 1, and only the switch or the zero step can hold them still.
  const Step steps[] = {{0, 0.1f, false}, {1, 0.0f, false}, {1, 0.1f, true}};
  for (const Step& step : steps) {
    Navigator().repulsionSwitch = step.on;
    const Vec3 before = b->GetPosition();
    bfx::SimulateStep(step.dt);
    EXPECT_EQ(!(b->GetPosition() == before), step.moves) << int{step.on} << " " << step.dt;
    EXPECT_EQ(b->WasMoved(), step.moves);
  }
  bfx::DestroyRepulsor(a);
  bfx::DestroyRepulsor(b);
}

TEST_F(NavigatorComponentsTest, DestroyingASpaceDestroysItsLiveRepulsorsAndTheirHandlesSeeNoTarget) {
  bfx::Space* space = AddSpace();
  const bfx::ResourceHandle spaceHandle = bfx::ResourceHandle::To(space);
  // Lives in the default space, so it must survive the removal: the instance-wide count goes from
  // 3 to 1, not to 0.
  bfx::RepulsorImpl* kept = bfx::CreateRepulsor({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0, 1.0f, 1);
  bfx::ResourceHandle first = bfx::ResourceHandle::To(
      bfx::CreateRepulsorInSpace(spaceHandle, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0, 1.0f, 1));
  bfx::ResourceHandle second = bfx::ResourceHandle::To(
      bfx::CreateRepulsorInSpace(spaceHandle, {0.5f, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0, 1.0f, 1));
  ASSERT_TRUE(first.IsValid());
  ASSERT_TRUE(second.IsValid());
  EXPECT_EQ(Navigator().liveRepulsors, 3);
  RemoveSpace(space);
  EXPECT_FALSE(first.IsValid());
  EXPECT_FALSE(second.IsValid());
  EXPECT_FALSE(spaceHandle.IsValid());
  EXPECT_EQ(Navigator().liveRepulsors, 1);
  EXPECT_EQ(DefaultComponent().GetRepulsors().Count(), 1);
  bfx::DestroyRepulsor(kept);
  // A null repulsor is accepted and leaves the live count at 0 instead of taking it below.
  bfx::DestroyRepulsor(nullptr);
  EXPECT_EQ(Navigator().liveRepulsors, 0);
}

}  // namespace
