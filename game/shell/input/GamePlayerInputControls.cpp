#include "game/shell/input/GamePlayerInputControls.h"

#include "game/player/services/input/PlayerInputControls.h"
#include "game/shell/input/Input.h"

namespace zyn {

namespace {

class GamePlayerInputControls final : public PlayerInputControls {
 public:
  void SetActionAngle(int32_t, int32_t, float) override {}
  void SetActionEnabled(int32_t, int32_t, bool) override {}
  void SetAxisAnalogParameter(int32_t, int32_t, float) override {}
  void ResetActionTypeStates() override { Input::ResetActionTypeStates(); }
  // The change is announced (the changed flag set), as for any state a player's state sets.
  void SetActionTypeState(int32_t type, int32_t state) override { Input::SetActionTypeState(type, state, false); }
};

}  // namespace

void InstallGamePlayerInputControls() {
  static GamePlayerInputControls controls;
  PlayerInputControlsSlot().Install(controls);
}

}  // namespace zyn
