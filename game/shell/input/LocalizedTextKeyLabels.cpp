// Gives the localized text its key labels: the names player 0's device gives the logical
// buttons, while the keyboard and mouse are in use.
#include "engine/file/LocalizedText.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputMode.h"
#include "game/shell/input/PlayerInput.h"

namespace zyn::Input {
namespace {

bool KeyLabelsActive() { return GetInputMode().keyboardMouse && GetPlayerInput(0) != nullptr; }

const char* ButtonName(int button) {
  PlayerInput* player = GetPlayerInput(0);
  InputDevice* device = player != nullptr ? player->GetDevice() : nullptr;
  return device != nullptr ? device->GetButtonName(button) : nullptr;
}

}  // namespace

void InstallLocalizedTextKeyLabels() {
  GetLocalizedTextInputHooks() = {&KeyLabelsActive, &ButtonName};
  // Texts expanded with the labels of an earlier device are stale.
  RefreshLocalizedStrings();
}

}  // namespace zyn::Input
