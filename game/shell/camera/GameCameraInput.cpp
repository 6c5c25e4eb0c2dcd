#include "game/shell/camera/GameCameraInput.h"

#include "engine/camera/CameraHostServices.h"
#include "engine/camera/components/FollowCameraServices.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/PCCombinationInputDevice.h"
#include "game/shell/window/GameWindow.h"

namespace zyn {

namespace game_camera_input {

// The first player's device numbers of the pointer's two axes and the wheel.
constexpr int kPointerAxisX = 16;
constexpr int kPointerAxisY = 17;
constexpr int kWheelAxis = 18;

class ShellCameraInput final : public CameraInputServices {
 public:
  bool IsMouseCaptured() override { return GetCursorCapture(); }
  bool IsPointerCaptured() override { return GetCursorCapture(); }
  // No record of the main state machine holds a word the cameras could read here; 0 never
  // equals the "1" the exploration camera tests for.
  int32_t MainTrackerWord10() override { return 0; }
  float AxisValue(int32_t axis) override {
    if (axis != kPointerAxisX && axis != kPointerAxisY && axis != kWheelAxis) return 0.0f;
    return Input::GetAxisValue(axis);
  }
  float RawMouseScale() override {
    const PCRawMouse* mouse = GetRawMouse();
    return mouse != nullptr ? mouse->GetSensitivity() : 0.0f;
  }
  // The profile's sensitivities reach the pointer through the raw mouse's scale; the look
  // stick has no sensitivity of its own.
  float LookSensitivity() override { return 1.0f; }
  float MouseSensitivity() override { return 1.0f; }
  bool IsAimLookInverted(bool pitch) override {
    PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
    if (profile == nullptr) return false;
    const bool mouse = CameraShellServicesSlot().Get().IsKeyboardMouseActive();
    const uint32_t option = mouse ? (pitch ? kProfileOptionMouseInvertAimY : kProfileOptionMouseInvertAimX)
                                  : (pitch ? kProfileOptionPadInvertAimY : kProfileOptionPadInvertAimX);
    return profile->GetOption(option) != 0.0f;
  }
};

}  // namespace game_camera_input

CameraInputServices& GameCameraInput() {
  static game_camera_input::ShellCameraInput input;
  return input;
}

}  // namespace zyn
