/*
 * Turns player actions and mouse axes into the change each camera value should make this frame.
 * The constructor sets workable defaults, Bind replaces them from a data record, and
 * RefreshSwitches then decides whether yaw and pitch listen at all. Yaw and pitch actions run
 * through springs that keep state between calls, so each should be read once per frame; the other
 * inputs are plain products of action, switch, rate, time step and multiplier.
 */
#include "engine/camera/controllers/exploration/ExplorationCameraInput.h"

#include "engine/camera/CameraHostServices.h"
#include "engine/camera/components/CameraPlayers.h"
#include "engine/camera/controllers/exploration/ExplorationCameraData.h"
#include "engine/camera/components/FollowCameraServices.h"
#include "engine/camera/components/PlayerControls.h"
#include "engine/core/variables/VariableRef.h"

namespace zyn {

namespace {

// Same slot order as the actions in the tuning block, because Bind overwrites them index by index.
constexpr int32_t kDefaultActions[ExplorationCameraInput::kActionCount] = {35, 36, 0, 39, 40, 33, 34, 37, 38};
constexpr float kInputSpringFrequency = 30.0f;
constexpr float kInputSpringDamping = 8.0f;
// Keyboard-and-mouse scales of the wheel and the height drag.
constexpr float kWheelScale = 0.1f;
constexpr float kHeightDragScale = 50.0f;

// Gives a factor, not a bool, so callers can multiply a disabled input away without branching.
float Switch(uint32_t bits, uint32_t bit) { return (bits & bit) != 0 ? 1.0f : 0.0f; }

// Asked anew on each call, so a change of input device takes effect at the next read.
bool KeyboardMouse() { return CameraShellServicesSlot().Get().IsKeyboardMouseActive(); }

}  // namespace

ExplorationCameraInput::ExplorationCameraInput() {
  for (int32_t i = 0; i < kActionCount; ++i) actions[i] = kDefaultActions[i];
  yawSpring = {0.0f, 0.0f, 0.0f, kInputSpringFrequency, kInputSpringDamping};
  pitchSpring = {0.0f, 0.0f, 0.0f, kInputSpringFrequency, kInputSpringDamping};
}

// Without data the instance is still taken, while switches, rates and actions keep the values they
// had.
void ExplorationCameraInput::Bind(const ExplorationCameraData* data, InstanceHandle instance) {
  followed = instance;
  if (data == nullptr) return;
  const ExplorationCameraTuning& tuning = data->tuning;
  configBits_ = tuning.inputFlags;
  yawSwitch = Switch(configBits_, ExplorationCameraTuning::kYawInput);
  pitchSwitch = Switch(configBits_, ExplorationCameraTuning::kPitchInput);
  fieldOfViewSwitch = Switch(configBits_, ExplorationCameraTuning::kFieldOfViewInput);
  distanceSwitch = Switch(configBits_, ExplorationCameraTuning::kDistanceInput);
  offsetXSwitch = Switch(configBits_, ExplorationCameraTuning::kOffsetXInput);
  offsetZSwitch = Switch(configBits_, ExplorationCameraTuning::kOffsetZInput);
  yawSign = tuning.invertYaw != 0 ? -1.0f : 1.0f;
  pitchSign = tuning.invertPitch != 0 ? -1.0f : 1.0f;
  for (int32_t i = 0; i < kActionCount; ++i) actions[i] = tuning.actions[i];
  pitchSensitivity = data->lookInput[0];
  yawSensitivity = data->lookInput[1];
  distanceRate = data->lookInput[2];
  distanceAnalogRate = data->lookInput[3];
  offsetXRate = data->lookInput[4];
  offsetZRate = data->lookInput[5];
  fieldOfViewRate = data->lookInput[9];
  // Pointers into the record, not copies, so the record must stay in memory as long as this object
  // uses the curves.
  multiplierCurve = data->inputMultiplierCurve;
  resistanceCurve = data->limitResistanceCurve;
  // Only the damping comes from data; the spring frequency stays the constructor's 30.
  yawSpring.damping = data->yawInputDamping;
  pitchSpring.damping = data->pitchInputDamping;
}

void ExplorationCameraInput::RefreshSwitches(const PlayerControls* controls) {
  if (!KeyboardMouse()) {
    yawSwitch = Switch(configBits_, ExplorationCameraTuning::kYawInput);
    pitchSwitch = Switch(configBits_, ExplorationCameraTuning::kPitchInput);
    return;
  }
  CameraInputServices& services = CameraInputServicesSlot().Get();
  const bool buttonActive = controls != nullptr && (controls->ActivityFlags() & PlayerControls::kButtonActivity) != 0;
  const bool captured = services.IsMouseCaptured();
  // While the mouse is captured, look input passes unless the wheel is bound to distance and no
  // button is active; then both switches drop to 0. Without capture it takes an active button and
  // a tracker word other than 1.
  const bool fromConfig = (captured && (actions[kDistanceOut] != kMouseWheelAction || buttonActive)) ||
                          (!captured && buttonActive && services.MainTrackerWord10() != 1);
  yawSwitch = fromConfig ? Switch(configBits_, ExplorationCameraTuning::kYawInput) : 0.0f;
  pitchSwitch = fromConfig ? Switch(configBits_, ExplorationCameraTuning::kPitchInput) : 0.0f;
}

float ExplorationCameraInput::Action(const PlayerControls* controls, int32_t action) {
  // Missing or blocked controls read as 0 instead of skipping the caller, so the look springs
  // still step and settle towards rest.
  if (controls == nullptr || controls->IsCameraInputBlocked()) return 0.0f;
  return controls->ActionValue(action);
}

float ExplorationCameraInput::Smoothed(SpringDamper* spring, float raw, float dt) const {
  if (dt <= 0.0f) return raw;
  spring->Update(raw, dt);
  // The spring holds a rate, so it is scaled by the frame time: a settled value of 2 at a dt of
  // 0.02 gives 0.04.
  return spring->Value() * dt;
}

float ExplorationCameraInput::YawInput(const PlayerControls* controls, float dt) {
  float b = Action(controls, actions[kYaw]) * yawSign * yawSwitch * yawSensitivity;
  // Carries the player's inversion to the mouse term, which does not pass through b. It combines
  // with yawSign, so an inverted record and an inverted option cancel out.
  float d = 1.0f;
  if (CameraPlayersSlot().Get().IsLookInverted(false)) {
    b = -b;
    d = -1.0f;
  }
  float result = multiplier * Smoothed(&yawSpring, b, dt);
  // Mouse movement is added after the spring, so smoothing, sensitivity and multiplier do not
  // apply to it; only sign and switch do.
  if (KeyboardMouse())
    result += CameraInputServicesSlot().Get().AxisValue(kInputAxisMouseX) * d * (yawSign * yawSwitch);
  return result;
}

float ExplorationCameraInput::PitchInput(const PlayerControls* controls, float dt) {
  float b = Action(controls, actions[kPitch]) * pitchSign * pitchSwitch * pitchSensitivity;
  float d = 1.0f;
  // The profile's option wins; without it the followed instance may ask for the inversion.
  const bool inverted = CameraPlayersSlot().Get().IsLookInverted(true) ||
                        (followed.IsSet() && VariableRef(followed, "explorationcamera_pitchinvert").GetBool());
  // The two sources are joined by a logical or, so having both set flips the direction once and
  // does not cancel. Only pitchSign can cancel it.
  if (inverted) {
    b = -b;
    d = -1.0f;
  }
  float result = multiplier * Smoothed(&pitchSpring, b, dt);
  if (KeyboardMouse())
    result += CameraInputServicesSlot().Get().AxisValue(kInputAxisMouseY) * d * (pitchSign * pitchSwitch);
  return result;
}

// The bare stick value with the record's sign and switch: no spring, sensitivity, time step, mouse
// or player inversion. It changes no state, so it can be read repeatedly.
float ExplorationCameraInput::RawYaw(const PlayerControls* controls) const {
  return Action(controls, actions[kYaw]) * yawSign * yawSwitch;
}

float ExplorationCameraInput::RawPitch(const PlayerControls* controls) const {
  return Action(controls, actions[kPitch]) * pitchSign * pitchSwitch;
}

float ExplorationCameraInput::FieldOfViewInput(const PlayerControls* controls, float dt) const {
  // Up minus down, so holding both equally gives 0.
  return (Action(controls, actions[kFovUp]) - Action(controls, actions[kFovDown])) * fieldOfViewSwitch *
         fieldOfViewRate * dt * multiplier;
}

float ExplorationCameraInput::DistanceInput(const PlayerControls* controls, float dt) const {
  // Needed although Action makes the same test, because the wheel below is read from the input
  // services and would get past a block.
  if (controls == nullptr || controls->IsCameraInputBlocked()) return 0.0f;
  float buttons = (Action(controls, actions[kDistanceIn]) - Action(controls, actions[kDistanceOut])) * distanceRate;
  float analog = Action(controls, actions[kDistanceAnalog]) * distanceAnalogRate;
  if (KeyboardMouse() && actions[kDistanceOut] == kMouseWheelAction) {
    // The wheel replaces the two buttons: a positive turn counts as out.
    buttons = -CameraInputServicesSlot().Get().AxisValue(kInputAxisMouseWheel) * kWheelScale * distanceRate;
    // Bound to the wheel, distance takes nothing from the analog action.
    analog = 0.0f;
  }
  // Positive means in. With switch and multiplier at 1, a rate of 2 and a dt of 0.02, the in
  // button alone gives 0.04 and the out button -0.04.
  return (buttons + analog) * distanceSwitch * dt * multiplier;
}

float ExplorationCameraInput::OffsetXInput(const PlayerControls* controls, float dt) const {
  return Action(controls, actions[kOffsetX]) * offsetXSwitch * offsetXRate * dt * multiplier;
}

float ExplorationCameraInput::OffsetZInput(const PlayerControls* controls, float dt) const {
  // Guards the direct use of controls below as well as the mouse axis, which does not go through
  // Action.
  if (controls == nullptr || controls->IsCameraInputBlocked()) return 0.0f;
  float value = Action(controls, actions[kOffsetZ]);
  if (KeyboardMouse() && actions[kDistanceOut] == kMouseWheelAction &&
      (controls->ActivityFlags() & PlayerControls::kButtonActivity) != 0) {
    // With the wheel bound to distance and a button active, vertical mouse movement replaces the
    // action value and is not added to it.
    value = CameraInputServicesSlot().Get().AxisValue(kInputAxisMouseY) * kHeightDragScale;
  }
  // The sign is flipped here for action and drag alike, so a positive input lowers the offset when
  // the rate is positive.
  return -value * offsetZSwitch * offsetZRate * dt * multiplier;
}

}  // namespace zyn
