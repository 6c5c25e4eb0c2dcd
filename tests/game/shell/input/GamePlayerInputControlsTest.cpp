// The players' input controls reach the input service's action types.

#include "game/shell/input/GamePlayerInputControls.h"

#include <gtest/gtest.h>

#include "game/player/services/input/PlayerInputControls.h"
#include "game/shell/input/Input.h"

namespace zyn {
namespace {

TEST(GamePlayerInputControls, SetAndResetTheInputActionTypes) {
  // The controls in the slot are remembered before the game's are installed, so the last line can
  // put them back for other tests.
  PlayerInputControls& least = PlayerInputControlsSlot().Get();
  InstallGamePlayerInputControls();
  Input::ClearActionTypeStates();
  GetPlayerInputControls().SetActionTypeState(6, -1);
  EXPECT_EQ(Input::GetActionTypeState(6), -1);
  EXPECT_TRUE(Input::GetActionTypeChangedFlag());
  GetPlayerInputControls().SetActionTypeState(5, 2);
  // The reset does not give one value to all types: type 5 goes from 2 to 0, while type 6 stays at
  // -1.
  GetPlayerInputControls().ResetActionTypeStates();
  EXPECT_EQ(Input::GetActionTypeState(5), 0) << "type 5 resets to 0";
  EXPECT_EQ(Input::GetActionTypeState(6), -1);
  Input::ClearActionTypeStates();
  PlayerInputControlsSlot().Install(least);
}

}  // namespace
}  // namespace zyn
