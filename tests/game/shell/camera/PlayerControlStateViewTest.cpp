/*
 * Checks the view that lets player code read control records and hand over a stick frame, using
 * real tracker controls attached to a created player. One test writes values into the tracker and
 * reads them back through the PlayerControlState slot. The other sends a stick frame the opposite
 * way, through the controls' pad to that device's PlayerInput, and steps Input::Update to see how
 * long it lasts. Both first call the service while the player has no controls, then attach them
 * and bind a pad.
 */
#include "game/shell/camera/PlayerControlStateView.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/shell/camera/TrackerPlayerControls.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/PlayerInput.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::player_control_state_view_test {

// Deleter stored beside the controls pointer in ownControls, which pairs the object with the way
// to free it.
void DeleteControls(PlayerControls* controls) { delete controls; }

// Her records are the slots of her own controls' tracker; a player without own controls, or
// an instance without a player, has none.
TEST(PlayerControlStateViewTest, HerRecordsAreHerOwnControlsTrackedSlots) {
  ::test::InstanceWorld world;
  // The hero is given the player message and query handlers, while the rock has neither and stands
  // for an instance without a player.
  Instance& hero = world.Add(91, &PlayerMessage, &PlayerQuery);
  Instance& rock = world.Add(92);
  test_player::PlayerRecordBytes record;
  record.Attach(hero);
  GetPlayerList().Clear();
  Player* player = PlayerCreation(&hero);
  ASSERT_NE(player, nullptr);
  ScopedService<PlayerControlState> use(PlayerControlStateSlot(), TrackedPlayerControlState());

  PlayerControlRecord r;
  EXPECT_FALSE(GetPlayerControlState().Read(hero, kControlStickMagnitude, &r)) << "no own controls yet";
  // Without controls there is no device to name, and -1 says so.
  EXPECT_EQ(GetPlayerControlState().InputDevice(hero), -1);

  auto* controls = new TrackerPlayerControls(&hero);
  player->ownControls = {controls, &DeleteControls};
  // Pad 2 is neither the -1 above nor a likely default of 0, so reading it back proves the
  // binding.
  controls->SetPad(2, true);
  InputActionTracker& tracker = controls->Tracker();
  // The values below are written under the same source, kTrackerOwner, which is made active first.
  tracker.SetSourceActive(kTrackerOwner, true);
  tracker.SetValue(kTrackerOwner, kControlStickMagnitude, 0.75f);
  const float right[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  tracker.SetDirection(kTrackerOwner, kControlMoveDirection, right, false);

  ASSERT_TRUE(GetPlayerControlState().Read(hero, kControlStickMagnitude, &r));
  EXPECT_EQ(r.value, 0.75f);
  EXPECT_TRUE(r.IsDown()) << "a positive value is down";
  // This goes through the free function ReadControl, which must reach the same tracked slot as the
  // service's Read.
  EXPECT_EQ(ReadControl(hero, kControlMoveDirection).direction.x, 1.0f);
  // Record times belong to the tracker's clock, so Now must come from that same tracker.
  EXPECT_EQ(GetPlayerControlState().Now(hero), tracker.GetFrameTime());
  EXPECT_EQ(GetPlayerControlState().InputDevice(hero), 2);
  // Slots run from 0 to kInputActionSlotCount - 1; the index just outside either end must be
  // refused even though the hero has controls by now.
  EXPECT_FALSE(GetPlayerControlState().Read(hero, -1, &r));
  EXPECT_FALSE(GetPlayerControlState().Read(hero, kInputActionSlotCount, &r));
  EXPECT_FALSE(GetPlayerControlState().Read(rock, kControlStickMagnitude, &r));
  GetPlayerList().Clear();
}

// A stick frame she is given goes to her device's view basis, for the reads it is given again
// before; a player without a device gives none.
TEST(PlayerControlStateViewTest, HerStickFrameIsHerDevicesWhileItIsGivenEveryFrame) {
  // Time moves by hand, 33 per frame, so the result does not depend on how fast the test runs.
  inputtest::ManualClock clock;
  inputtest::ScriptedInputDevice device(16, 18);
  Input::InitWithDevice(&device);
  ::test::InstanceWorld world;
  Instance& hero = world.Add(91, &PlayerMessage, &PlayerQuery);
  test_player::PlayerRecordBytes record;
  record.Attach(hero);
  GetPlayerList().Clear();
  Player* player = PlayerCreation(&hero);
  ASSERT_NE(player, nullptr);
  ScopedService<PlayerControlState> use(PlayerControlStateSlot(), TrackedPlayerControlState());
  // Player input 0 is the one the controls are bound to further down with SetPad(0, true).
  PlayerInput& input = *Input::GetPlayerInput(0);
  float a[4], b[4], c[4];
  // The three axes are distinct units, so each output can be told apart by the single component
  // that is 1.
  const Vector3 up = {0.0f, 0.0f, 1.0f, 0.0f}, right = {1.0f, 0.0f, 0.0f, 0.0f}, forward = {0.0f, 1.0f, 0.0f, 0.0f};

  GetPlayerControlState().SetStickFrame(hero, up, right, forward);
  EXPECT_FALSE(input.GetViewBasis(a, b, c)) << "no own controls: no device";

  auto* controls = new TrackerPlayerControls(&hero);
  player->ownControls = {controls, &DeleteControls};
  controls->SetPad(0, true);
  // Each pass gives the frame first and then updates, the order in which the basis is readable.
  // Three passes show that giving it again keeps it alive.
  for (int frame = 0; frame < 3; ++frame) {
    GetPlayerControlState().SetStickFrame(hero, up, right, forward);
    clock.Advance(33);
    Input::Update(false);
    ASSERT_TRUE(input.GetViewBasis(a, b, c)) << frame;
    // The basis comes back in the order given: a is up (z), b is right (x) and c is forward (y).
    EXPECT_EQ(a[2], 1.0f);
    EXPECT_EQ(b[0], 1.0f);
    EXPECT_EQ(c[1], 1.0f);
  }
  // One update without a new SetStickFrame is enough to lose the basis.
  clock.Advance(33);
  Input::Update(false);
  EXPECT_FALSE(input.GetViewBasis(a, b, c)) << "not given again: dropped at the read";
  // The player and her controls go first, while Input is still running; Shutdown then comes before
  // the local device leaves scope.
  GetPlayerList().Clear();
  Input::Shutdown();
}

}  // namespace zyn::player_control_state_view_test
