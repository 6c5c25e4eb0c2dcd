#pragma once
// The input service: owns player 0's input state over the remapping device and answers
// the queries through which the game reads input actions.
//
//   zyn::Input::Init();                         // devices, bindings, action map 0, rumble
//   each frame:  zyn::Input::Update(false);
//   if (zyn::Input::WasButtonPressed(0, kJumpAction, zyn::Input::kAccessToken)) Jump();
//   menus:       zyn::Input::PushSnapshot(); ... zyn::Input::PopSnapshot();
//   at exit:     zyn::Input::Shutdown();
//
// Queries answer false or zero unless the token equals kAccessToken. Main thread only.

#include <cstdint>

#include "game/shell/input/InputDevice.h"

namespace zyn {

class PlayerInput;
class PCCombinationInputDevice;
class InputRemapDevice;

struct InputActionState;

namespace Input {

/// The one access token the queries accept.
constexpr int kAccessToken = -1;
/// Snapshots that can nest.
constexpr int kMaxSnapshotDepth = 2;

/// Creates the devices and player 0's input; false (initialised anyway) without devices.
bool Init();
/// Sets up player 0 over an already made device (the remapping device, or a test's).
void InitWithDevice(InputDevice* device);
/// Updates player 0 when initialised and not paused (or when forced).
void Update(bool force);
/// Stops updates until Resume; resets the input and the snapshot depth.
void Pause();
/// Lets updates run again; resets the input and the snapshot depth.
void Resume();
/// Snapshot depth 0 and player 0 reset.
void ResetState();
/// Gives player 0 action map `index` of the general bank and resets it.
void SelectActionMap(uint32_t index);
/// Inverts logical axis `axis` of the remapping device or stops inverting it (nothing
/// before Init or for an axis it does not have).
void SetInverted(int axis, bool on);
/// Sets the remapping device's parachute flag (nothing before Init).
void SetParachuteDisabled(bool disabled);
/// Saves the rumble requests and player 0's state; false beyond two nested snapshots.
bool PushSnapshot();
/// Restores the last pushed state (hold times skip the time in between).
void PopSnapshot();
/// Scans for pads again, choosing the preferred one.
void RescanDevices();
/// Reads the bindings again for the pad a scan made active (defaults, then the user's).
void ReapplyPadDefaults();
/// Releases every device and player input.
void Shutdown();

/// The combination device, or null before Init or without devices.
PCCombinationInputDevice* GetCombinationDevice();
/// The remapping device player 0 reads through (the key bindings), or null before Init.
InputRemapDevice* GetRemapDevice();
/// Player `player`'s input, or null.
PlayerInput* GetPlayerInput(int player);
bool IsInitialised();
bool IsPaused();
/// Current snapshot depth, 0..2.
int GetSnapshotDepth();

// Queries on input actions (player -1 means player 0 where it is accepted).
/// False above player 0; else the device's IsConnected.
bool IsDevicePresent(int player);
/// The action's pressed-this-frame bit.
bool WasButtonPressed(int player, int action, int token);
/// The action's held bit.
bool IsActionHeld(int player, int action, int token);
/// The player's action states, one per action in action order; null without an evaluator
/// for the token.
const InputActionState* ActionStates(int player, int token);
/// The action's trigger byte: its trigger mode fired this frame.
bool IsActionTriggered(int player, int action, int token);
/// The action's released-this-frame bit.
bool WasActionReleased(int player, int action, int token);
/// The action's value.
float GetActionValue(int player, int action, int token);
/// The action's direction; the zero vector otherwise.
void GetActionDirection(float out[4], int player, int action, int token);
/// Raw button current >= 0.5 and previous < 0.5.
bool WasRawButtonPressed(int player, int button);
/// True when any selected group of logical pad buttons was pressed this frame.
bool AnyPadButtonGroupPressed(int player, bool start, bool back, bool face, bool left, bool right, bool dpad,
                              int token);
/// Filtered current value of one of player 0's axes.
float GetAxisValue(int axis);
/// The name player 0's device gives a logical button (key labels); "?" without one.
const char* GetButtonLabelName(int button);
/// Lets the localized texts label input symbols with player 0's key names.
void InstallLocalizedTextKeyLabels();

// Input action type states.
/// Stores `state` (0 for type 1) when different; changed flag = !keepFlag; returns the old state.
int32_t SetActionTypeState(int type, int32_t state, bool keepFlag);
/// Current state of a type (0 outside 0..20).
int32_t GetActionTypeState(int type);
void SaveActionTypeStates();
void RestoreActionTypeStates();
/// Types 1, 3, 5, 19 and 20 to 0, all others -1; changed flag set.
void ResetActionTypeStates();
/// The changed flag: set by resets and by changes made without keeping the old state.
bool GetActionTypeChangedFlag();
/// All 21 types to 0; changed flag set.
void ClearActionTypeStates();
/// Type 1 to 0; changed flag set.
void DisableActionTypeOne();

}  // namespace Input
}  // namespace zyn
