#include "game/shell/loop/GameUpdateCallbacks.h"

#include "game/components/GameplayLayer.h"
#include "game/components/sky/SkySlots.h"
#include "game/shell/scripts/sensors/CharacterSensors.h"
#include "game/shell/shell/PCGameShell.h"

namespace zyn {

namespace {

// Calls a plain update function from the shell's update loop.
template <void (*update)()>
class FunctionCallback final : public UpdateLoopCallback {
 public:
  void Update() override { update(); }
};

// A callback object lives as long as the process; registering it again (a second game
// start) moves it to the end instead of listing it twice.
void Register(PCGameShell& shell, UpdateLoopCallback& callback) {
  shell.RemoveUpdateLoopCallback(&callback);
  shell.AddUpdateLoopCallback(&callback);
}

}  // namespace

void RegisterSensorUpdateCallbacks(PCGameShell& shell) {
  static FunctionCallback<&PollPlayerSensors> playerSensors;
  static FunctionCallback<&PollNpcSensors> npcSensors;
  Register(shell, playerSensors);
  Register(shell, npcSensors);
}

void RegisterGameplayUpdateCallback(PCGameShell& shell) {
  static FunctionCallback<&UpdateGameplay> gameplay;
  Register(shell, gameplay);
}

void RegisterSkydomeUpdateCallback(PCGameShell& shell) {
  ResetSkySlots();
  static FunctionCallback<&SkydomeUpdate> skydome;
  Register(shell, skydome);
}

}  // namespace zyn
