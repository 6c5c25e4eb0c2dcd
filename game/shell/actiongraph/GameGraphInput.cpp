/*
 * Answers the action graphs' input queries from the shell's devices and lets graphs drive a
 * player's tracked actions. Queries go to Input or to the device's PlayerInput, and a device
 * without one reads as zero or not held. Writes go through a table adapter that turns layers and
 * action numbers into calls on the player's InputActionTracker. One adapter serves all players and
 * is bound again on each successful ActionTable call, so a table pointer speaks for the player
 * asked for last.
 */
#include "game/shell/actiongraph/GameGraphInput.h"

#include "game/player/Player.h"
#include "game/shell/camera/TrackerPlayerControls.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputMode.h"
#include "game/shell/input/PadRumble.h"
#include "game/shell/input/PlayerInput.h"

namespace zyn {

namespace {

// Pad buttons count as held from half their travel.
constexpr float kButtonHeld = 0.5f;

// The input service keeps one player's input (device 0); other devices have none.
PlayerInput* DeviceInput(int32_t device) { return Input::GetPlayerInput(device); }

// Compares analogue values, so a trigger at 0.5 counts as held and one at 0.49 does not.
bool AnyHeld(const PlayerInput& input, std::initializer_list<int> buttons) {
  for (int button : buttons) {
    if (input.GetButtonValue(button) >= kButtonHeld) return true;
  }
  return false;
}

// A player's tracked input actions as its input-action table: the tracker's source levels
// are the table's layers.
class TrackerActionTable final : public PlayerActionTable {
 public:
  // Must run before any other method, since they all reach the player through this pointer. The
  // table does not own the controls.
  void Bind(TrackerPlayerControls& controls) { controls_ = &controls; }
  int32_t DeviceIndex() const override { return controls_->Pad(); }
  bool HasActionRecords() const override { return Input::GetPlayerInput(controls_->Pad()) != nullptr; }
  // The range check comes first because Slot would otherwise ask the tracker for index -1; an
  // unknown action reads as state 0, value 0 and a zero direction.
  uint8_t State(uint32_t action) const override { return IsAction(action) ? Slot(action).flags : 0; }
  float Value(uint32_t action) const override { return IsAction(action) ? Slot(action).value : 0.0f; }
  Vector3 Direction(uint32_t action) const override {
    if (!IsAction(action)) return {};
    const float* d = Slot(action).direction;
    return {d[0], d[1], d[2], 0.0f};
  }
  void EnableAction(uint32_t action) override { Tracker().EnableAction(Index(action)); }
  void DisableAction(uint32_t action) override { Tracker().DisableAction(Index(action)); }
  void EnableAll() override { Tracker().EnableAllActions(); }
  void BeginLayer(int32_t layer) override { Tracker().SetSourceActive(layer, true); }
  void EndLayer(int32_t layer) override { Tracker().SetSourceActive(layer, false); }
  bool IsLayerActive(int32_t layer) const override { return controls_->Tracker().IsSourceActive(layer); }
  void SetActionBool(int32_t layer, uint32_t action, bool value) override { Tracker().SetDown(layer, Index(action), value); }
  void SetActionFloat(int32_t layer, uint32_t action, float value) override {
    Tracker().SetValue(layer, Index(action), value);
  }
  void SetActionVector(int32_t layer, uint32_t action, const Vector3& direction) override {
    const float words[4] = {direction.x, direction.y, direction.z, 0.0f};
    Tracker().SetDirection(layer, Index(action), words, false);
  }
  // The resting layer takes over a slot the graph layer held, changing none of its values.
  void ReleaseAction(uint32_t action) override {
    // The flag bits from kLayerShift up name the layer holding the slot. A slot held by any other
    // layer is left alone, so a graph cannot release input it did not set.
    if (!IsAction(action) || (Slot(action).flags >> kLayerShift) != static_cast<uint32_t>(kGraphLayer)) return;
    Tracker().Update(kRestingLayer, Index(action), false, false, false, 0.0f, false, nullptr, false);
  }

 private:
  static bool IsAction(uint32_t action) { return action < static_cast<uint32_t>(kInputActionSlotCount); }
  // Out-of-range actions become an index the tracker refuses.
  static int Index(uint32_t action) { return IsAction(action) ? static_cast<int>(action) : -1; }
  const InputActionTracker::Slot& Slot(uint32_t action) const { return controls_->Tracker().GetSlot(Index(action)); }
  InputActionTracker& Tracker() { return controls_->Tracker(); }

  TrackerPlayerControls* controls_ = nullptr;
};

class GameGraphInput final : public GraphInput {
 public:
  bool IsButtonDown(int32_t device, uint32_t action) override {
    return Input::IsActionHeld(device, static_cast<int>(action), Input::kAccessToken);
  }
  float ButtonValue(int32_t device, uint32_t action) override {
    return Input::GetActionValue(device, static_cast<int>(action), Input::kAccessToken);
  }
  // Only the first three words are passed on; w is set to 0.
  Vector3 ButtonVector(int32_t device, uint32_t action) override {
    float d[4];
    Input::GetActionDirection(d, device, static_cast<int>(action), Input::kAccessToken);
    return {d[0], d[1], d[2], 0.0f};
  }
  float AxisValue(int32_t device, int32_t axis) override {
    const PlayerInput* input = DeviceInput(device);
    return input != nullptr ? input->GetAxisValue(axis) : 0.0f;
  }
  float RawAxisValue(int32_t device, int32_t axis) override {
    const PlayerInput* input = DeviceInput(device);
    return input != nullptr ? input->GetAxisRawValue(axis) : 0.0f;
  }
  // Asks about presses, where AnyButtonOfGroupsDown asks what is held now. Group bits can be
  // combined, each one switching on its own flag in the call.
  bool AnyButtonWentDown(int32_t device, uint32_t groups) override {
    return Input::AnyPadButtonGroupPressed(device, false, false, (groups & kFaceButtons) != 0,
                                           (groups & kLeftShoulders) != 0, (groups & kRightShoulders) != 0,
                                           (groups & kPadDirections) != 0, Input::kAccessToken);
  }
  bool AnyButtonOfGroupsDown(int32_t device, uint32_t groups) override {
    const PlayerInput* input = DeviceInput(device);
    if (input == nullptr) return false;
    // One held button in one requested group is enough: with kLeftShoulders set, button 6 at 0.7
    // gives true even if button 4 rests at 0. A mask with none of these groups gives false.
    return ((groups & kFaceButtons) != 0 && AnyHeld(*input, {0, 1, 2, 3})) ||
           ((groups & kLeftShoulders) != 0 && AnyHeld(*input, {4, 6})) ||
           ((groups & kRightShoulders) != 0 && AnyHeld(*input, {5, 7})) ||
           ((groups & kPadDirections) != 0 && AnyHeld(*input, {12, 13, 14, 15}));
  }
  bool KeyboardMouseActive() override { return GetInputMode().keyboardMouse; }
  int32_t ActionTypeState(int32_t type) override { return Input::GetActionTypeState(type); }
  void SetActionTypeState(int32_t type, int32_t state) override { Input::SetActionTypeState(type, state, false); }
  void ResetActionTypeStates() override { Input::ResetActionTypeStates(); }
  void PlayPulse(int32_t pad, int32_t low, int32_t lowFrames, bool forceOnOffLow, int32_t high, int32_t highFrames,
                 const void* owner) override {
    RequestMotorRumble(pad, low, lowFrames, forceOnOffLow, high, highFrames, false, owner);
  }
  // No menu keeps tables of its own yet: a registered table is the player's own.
  PlayerActionTable* ActionTable(Instance& player, bool) override {
    Player* record = Player::Of(&player);
    // The cast yields null both for a player without own controls and for controls of another
    // kind, so either case, like an instance that is no player, ends in a null table.
    auto* controls = record != nullptr ? dynamic_cast<TrackerPlayerControls*>(record->ownControls.get()) : nullptr;
    if (controls == nullptr) return nullptr;
    // Binding again redirects pointers returned earlier as well, so callers should finish with one
    // player's table before asking for another's.
    table_.Bind(*controls);
    return &table_;
  }

 private:
  TrackerActionTable table_;
};

}  // namespace

// Built on the first call and kept for the rest of the run, so the returned reference and the
// table inside it stay valid between graph updates.
GraphInput& GetGameGraphInput() {
  static GameGraphInput input;
  return input;
}

}  // namespace zyn
