/*
 * Answers the game's input queries for player 0, the one player served, from two function-local
 * statics: the service state and the action type states. A query passes its token and indices
 * through Slot, which yields a pointer into the evaluator's states or null, and null becomes false
 * or zero. InitWithDevice has to run before Update, Pause and Resume have an effect. Pausing,
 * resuming and selecting a map drop pushed snapshots as well as resetting the player, so a push
 * and its pop belong between two such calls.
 */
#include "game/shell/input/Input.h"

#include <cstring>

#include "game/shell/data/GeneralBank.h"
#include "game/shell/input/InputActionEvaluator.h"
#include "game/shell/input/InputActionTypes.h"
#include "game/shell/input/InputService.h"
#include "game/shell/input/PadRumble.h"
#include "game/shell/input/PlayerInput.h"
#include "game/shell/input/PlayerStickFrame.h"

namespace zyn {

// InputActionEvaluator reads these states for each action it runs: -1 admits any slot of the type,
// while 0 or more admits just actions on the slot with that number. With type 4 at 7, its actions
// on other slots are skipped.
InputActionTypeStates& GetInputActionTypeStates() {
  static InputActionTypeStates states = {};
  return states;
}

namespace Input {
namespace {

// Types that start switched off.
constexpr int kTypesOffAtReset[] = {1, 3, 5, 19, 20};

PlayerInput* Player0() { return GetServiceState().players[0]; }

// Player 0's evaluator when the player index (-1 allowed where `allowDefault`) and token fit.
const InputActionEvaluator* Evaluator(int player, int token, bool allowDefault) {
  // A wrong token, a player other than 0 and a call before set-up end alike in null. Index -1
  // stands for player 0 where the caller allows it and is refused otherwise.
  if (token != kAccessToken) return nullptr;
  if (player == -1 && allowDefault) player = 0;
  if (player != 0 || Player0() == nullptr) return nullptr;
  return Player0()->GetEvaluator();
}

const InputActionState* Slot(int player, int action, int token, bool allowDefault) {
  const InputActionEvaluator* evaluator = Evaluator(player, token, allowDefault);
  if (evaluator == nullptr || action < 0 || action >= kInputActionSlotCount) return nullptr;
  return &evaluator->GetSlot(action);
}

// Depth 0 gives up the pushed snapshots: a PopSnapshot after this restores the rumble requests but
// not the player's state.
void ResetPlayer0() {
  GetServiceState().snapshotDepth = 0;
  if (Player0()) Player0()->Reset();
}

}  // namespace

ServiceState& GetServiceState() {
  static ServiceState state;
  return state;
}

void InitWithDevice(InputDevice* device) {
  ServiceState& service = GetServiceState();
  service.snapshotDepth = 0;
  service.players[0] = new PlayerInput(device);
  if (const InputActionMap* map = GetInputActionMap(0)) service.players[0]->SetActionMap(*map, 0);
  // Comes after the map is set: constructing an evaluator fills the type states with -1, which
  // would wipe out the zeros written here.
  ResetActionTypeStates();
  InstallLocalizedTextKeyLabels();
  service.initialised = 1;
}

void Update(bool force) {
  const ServiceState& service = GetServiceState();
  // Forcing overrides the pause but not a missing set-up.
  if (!service.initialised || (service.paused && !force) || Player0() == nullptr) return;
  StickFrameOf(0).BeforeRead(*Player0());
  Player0()->Update();
}

void Pause() {
  if (!GetServiceState().initialised) return;
  ResetPlayer0();
  GetServiceState().paused = 1;
}

void Resume() {
  if (!GetServiceState().initialised) return;
  ResetPlayer0();
  GetServiceState().paused = 0;
}

void ResetState() { ResetPlayer0(); }

// An index without a map keeps the player's current map, yet the type states and the player are
// reset all the same.
void SelectActionMap(uint32_t index) {
  const InputActionMap* map = GetInputActionMap(index);
  if (Player0() && map) Player0()->SetActionMap(*map, 0);
  ResetActionTypeStates();
  ResetPlayer0();
}

bool PushSnapshot() {
  ServiceState& service = GetServiceState();
  // Only two snapshot slots exist: a third push would overwrite the outer one.
  if (service.snapshotDepth >= kMaxSnapshotDepth || Player0() == nullptr) return false;
  SaveRumbleRequests(0);
  // The depth before the increment is the index written: the first push fills 0, the second 1, and
  // PopSnapshot decrements first to read the same one back.
  Player0()->SaveSnapshot(service.snapshotDepth);
  ++service.snapshotDepth;
  return true;
}

void PopSnapshot() {
  ServiceState& service = GetServiceState();
  if (service.snapshotDepth > 0 && Player0()) {
    --service.snapshotDepth;
    Player0()->RestoreSnapshot(service.snapshotDepth);
    // Both updates go straight to the player, so they run even while the service is paused.
    Player0()->Update();
    Player0()->Update();
  }
  RestoreRumbleRequests(0);
}

PlayerInput* GetPlayerInput(int player) { return player == 0 ? Player0() : nullptr; }
void SetInverted(int axis, bool on) {
  if (InputRemapDevice* remap = GetServiceState().remap) remap->SetInverted(axis, on);
}

void SetParachuteDisabled(bool disabled) {
  if (InputRemapDevice* remap = GetServiceState().remap) remap->SetParachuteDisabled(disabled);
}

InputRemapDevice* GetRemapDevice() { return GetServiceState().remap; }

bool IsInitialised() { return GetServiceState().initialised != 0; }
bool IsPaused() { return GetServiceState().paused != 0; }
int GetSnapshotDepth() { return GetServiceState().snapshotDepth; }

bool IsDevicePresent(int player) {
  if (player != 0 || Player0() == nullptr || Player0()->GetDevice() == nullptr) return false;
  return Player0()->GetDevice()->IsConnected();
}

// Slot gets no default here, so player -1 answers false; IsActionTriggered and WasActionReleased
// do take -1 as player 0.
bool WasButtonPressed(int player, int action, int token) {
  const InputActionState* slot = Slot(player, action, token, false);
  return slot && (slot->flags & kInputPressed);
}

// The address of slot 0 serves as the start of the evaluator's array, which callers may index up
// to kInputActionSlotCount - 1. It is live state that the next frame rewrites.
const InputActionState* ActionStates(int player, int token) { return Slot(player, 0, token, false); }

bool IsActionHeld(int player, int action, int token) {
  const InputActionState* slot = Slot(player, action, token, false);
  return slot && (slot->flags & kInputHeld);
}

bool IsActionTriggered(int player, int action, int token) {
  const InputActionState* slot = Slot(player, action, token, true);
  return slot && slot->triggered;
}

bool WasActionReleased(int player, int action, int token) {
  const InputActionState* slot = Slot(player, action, token, true);
  return slot && (slot->flags & kInputReleased);
}

float GetActionValue(int player, int action, int token) {
  const InputActionState* slot = Slot(player, action, token, false);
  return slot ? slot->value : 0.0f;
}

void GetActionDirection(float out[4], int player, int action, int token) {
  const InputActionState* slot = Slot(player, action, token, false);
  if (slot) {
    std::memcpy(out, slot->direction, sizeof(slot->direction));
  } else {
    std::memset(out, 0, 4 * sizeof(float));
  }
}

bool WasRawButtonPressed(int player, int button) {
  if (player != 0 || Player0() == nullptr) return false;
  // Counts the crossing of the half-way mark: 0.4 then 0.6 is a press, 0.6 then 0.7 is not.
  return Player0()->GetButtonValue(button) >= 0.5f && Player0()->GetButtonPrevious(button) < 0.5f;
}

bool AnyPadButtonGroupPressed(int player, bool start, bool back, bool face, bool left, bool right, bool dpad,
                              int token) {
  if (token != kAccessToken) return false;
  auto pressed = [player](int button) { return WasRawButtonPressed(player, button); };
  return (start && pressed(10)) || (back && pressed(11)) ||
         (face && (pressed(0) || pressed(1) || pressed(2) || pressed(3))) || (left && (pressed(4) || pressed(6))) ||
         (right && (pressed(5) || pressed(7))) ||
         (dpad && (pressed(12) || pressed(13) || pressed(14) || pressed(15)));
}

float GetAxisValue(int axis) { return Player0() ? Player0()->GetAxisValue(axis) : 0.0f; }

const char* GetButtonLabelName(int button) {
  InputDevice* device = Player0() ? Player0()->GetDevice() : nullptr;
  const char* name = device ? device->GetButtonName(button) : nullptr;
  return name ? name : "?";
}

bool GetActionTypeChangedFlag() { return GetInputActionTypeStates().changed != 0; }

int32_t SetActionTypeState(int type, int32_t state, bool keepFlag) {
  if (type < 0 || type >= kInputActionTypeCount) return 0;
  InputActionTypeStates& types = GetInputActionTypeStates();
  const int32_t previous = types.state[type];
  const int32_t stored = type == 1 ? 0 : state;
  if (stored != previous) types.state[type] = stored;
  // Written even when the state stays the same; keepFlag clears the flag, including one left by an
  // earlier change.
  types.changed = !keepFlag;
  return previous;
}

int32_t GetActionTypeState(int type) {
  if (type < 0 || type >= kInputActionTypeCount) return 0;
  return GetInputActionTypeStates().state[type];
}

void SaveActionTypeStates() {
  // There is one saved set, so a second save replaces the first.
  InputActionTypeStates& types = GetInputActionTypeStates();
  std::memcpy(types.saved, types.state, sizeof(types.state));
}

void RestoreActionTypeStates() {
  InputActionTypeStates& types = GetInputActionTypeStates();
  // The changed flag is left as it was.
  std::memcpy(types.state, types.saved, sizeof(types.state));
}

void ResetActionTypeStates() {
  InputActionTypeStates& types = GetInputActionTypeStates();
  for (int32_t& state : types.state) state = -1;
  for (int type : kTypesOffAtReset) types.state[type] = 0;
  types.changed = 1;
}

void ClearActionTypeStates() {
  InputActionTypeStates& types = GetInputActionTypeStates();
  for (int32_t& state : types.state) state = 0;
  types.changed = 1;
}

void DisableActionTypeOne() {
  InputActionTypeStates& types = GetInputActionTypeStates();
  types.state[1] = 0;
  types.changed = 1;
}

}  // namespace Input
}  // namespace zyn
