/*
 * Empties the raw keyboard and mouse and resets the input state on request, through one object
 * installed in a slot of the player code.
 */
#include "game/shell/input/PlayerRawInputReset.h"

#include "game/player/services/input/PlayerRawInput.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/PCCombinationInputDevice.h"

namespace zyn {

namespace {

class InputServiceReset final : public PlayerRawInput {
 public:
  void ResetRawInput() override {
    PCCombinationInputDevice* devices = GetCombinationInputDevice();
    if (devices == nullptr) return;
    if (PCRawKeyBoard* keyboard = devices->GetKeyboard()) keyboard->Clear();
    if (PCRawMouse* mouse = devices->GetMouse()) mouse->Clear();
  }
  void ResetInputState() override { Input::ResetState(); }
};

}  // namespace

void InstallPlayerRawInputReset() {
  // Static, so the object still exists after this call returns.
  static InputServiceReset reset;
  PlayerRawInputSlot().Install(reset);
}

}  // namespace zyn
