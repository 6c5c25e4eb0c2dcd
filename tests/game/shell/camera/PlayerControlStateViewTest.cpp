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
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::player_control_state_view_test {

void DeleteControls(PlayerControls* controls) { delete controls; }

// Her records are the slots of her own controls' tracker; a player without own controls, or
// an instance without a player, has none.
TEST(PlayerControlStateViewTest, HerRecordsAreHerOwnControlsTrackedSlots) {
  ::test::InstanceWorld world;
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
  EXPECT_EQ(GetPlayerControlState().InputDevice(hero), -1);

  auto* controls = new TrackerPlayerControls(&hero);
  player->ownControls = {controls, &DeleteControls};
  controls->SetPad(2, true);
  InputActionTracker& tracker = controls->Tracker();
  tracker.SetSourceActive(kTrackerOwner, true);
  tracker.SetValue(kTrackerOwner, kControlStickMagnitude, 0.75f);
  const float right[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  tracker.SetDirection(kTrackerOwner, kControlMoveDirection, right, false);

  ASSERT_TRUE(GetPlayerControlState().Read(hero, kControlStickMagnitude, &r));
  EXPECT_EQ(r.value, 0.75f);
  EXPECT_TRUE(r.IsDown()) << "a positive value is down";
  EXPECT_EQ(ReadControl(hero, kControlMoveDirection).direction.x, 1.0f);
  EXPECT_EQ(GetPlayerControlState().Now(hero), tracker.GetFrameTime());
  EXPECT_EQ(GetPlayerControlState().InputDevice(hero), 2);
  EXPECT_FALSE(GetPlayerControlState().Read(hero, -1, &r));
  EXPECT_FALSE(GetPlayerControlState().Read(hero, kInputActionSlotCount, &r));
  EXPECT_FALSE(GetPlayerControlState().Read(rock, kControlStickMagnitude, &r));
  GetPlayerList().Clear();
}

}  // namespace zyn::player_control_state_view_test
