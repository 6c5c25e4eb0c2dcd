/*
 * Replaces the input layer for node tests: a test fills in what the devices report, and reads back
 * what the nodes changed or asked for. Device questions are answered from plain fields, while
 * action types, pulses and reset counts collect what the nodes do. Action state is kept per player
 * under the instance's uniqueId. A node finds a table only after the test has called TableOf for
 * that player; until then ActionTable returns null. Each action's state is one byte, with flags in
 * the low three bits and the owning layer above them.
 */
#pragma once
// The input node tests' pads and tables: two devices whose held actions, action values,
// axes and button edges the test sets, the keyboard-and-mouse flag, the action types, the
// pulses asked for, and per player an input-action table with layers.
//
//   ScriptedGraphInput input;                       // services.input = &input;
//   input.devices[1].held.insert(17);
//   input.devices[0].axes[0] = 0.5f;
//   ScriptedActionTable& table = input.TableOf(player);

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "game/actiongraph/GraphInput.h"

namespace nodetest {

class ScriptedActionTable final : public zyn::PlayerActionTable {
 public:
  // The state of an action owned by the resting layer with no flag set, which is how a disabled
  // action looks; an enabled one adds kEnabled.
  static constexpr uint8_t kResting = kRestingLayer << kLayerShift;

  ScriptedActionTable() {
    for (uint8_t& state : states) state = kResting | kEnabled;
  }
  int32_t DeviceIndex() const override { return device; }
  bool HasActionRecords() const override { return records; }
  uint8_t State(uint32_t action) const override { return action < kActionCount ? states[action] : 0; }
  float Value(uint32_t action) const override { return action < kActionCount ? values[action] : 0.0f; }
  zyn::Vector3 Direction(uint32_t action) const override {
    return action < kActionCount ? directions[action] : zyn::Vector3{};
  }
  // Enabling is also a reset: whatever layer held the action loses it, and its active flag, value
  // and direction are cleared. Disabling does the same without kEnabled.
  void EnableAction(uint32_t action) override { Clear(action, kResting | kEnabled); }
  void DisableAction(uint32_t action) override { Clear(action, kResting); }
  void EnableAll() override {
    for (uint32_t i = 0; i < kActionCount; ++i) Clear(i, kResting | kEnabled);
  }
  // Starting or ending a layer only changes the set of active layers. Actions the layer owns keep
  // their owner and state after EndLayer.
  void BeginLayer(int32_t layer) override { layers.insert(layer); }
  void EndLayer(int32_t layer) override { layers.erase(layer); }
  bool IsLayerActive(int32_t layer) const override { return layers.count(layer) != 0; }
  void SetActionBool(int32_t layer, uint32_t action, bool value) override {
    Own(layer, action);
    states[action] = static_cast<uint8_t>(value ? states[action] | kActive : states[action] & ~kActive);
  }
  // The active flag follows the sign while the value is stored as given: 0.4 makes the action
  // active, and -0.5 clears the flag but still reads back as -0.5.
  void SetActionFloat(int32_t layer, uint32_t action, float value) override {
    SetActionBool(layer, action, value > 0.0f);
    values[action] = value;
  }
  // Only owner and direction change here; the active flag and the value stay as they were.
  void SetActionVector(int32_t layer, uint32_t action, const zyn::Vector3& direction) override {
    Own(layer, action);
    directions[action] = direction;
  }
  // Gives back only an action that the graph layer owns, so another layer's hold is left alone.
  // The flags survive, as do value and direction, so an enabled action stays enabled.
  void ReleaseAction(uint32_t action) override {
    if (action < kActionCount && (states[action] >> kLayerShift) == kGraphLayer) {
      states[action] = static_cast<uint8_t>((states[action] & 0x7) | kResting);
    }
  }
  /// The layer that owns an entry.
  int32_t Owner(uint32_t action) const { return states[action] >> kLayerShift; }

  int32_t device = 0;
  bool records = true;
  uint8_t states[kActionCount];
  float values[kActionCount] = {};
  zyn::Vector3 directions[kActionCount] = {};
  std::set<int32_t> layers;

 private:
  void Clear(uint32_t action, uint8_t state) {
    if (action >= kActionCount) return;
    states[action] = state;
    values[action] = 0.0f;
    directions[action] = {};
  }
  // Changes the owner and keeps the three flag bits, so taking over an action neither enables nor
  // disables it.
  void Own(int32_t layer, uint32_t action) {
    states[action] = static_cast<uint8_t>((states[action] & 0x7) | (layer << kLayerShift));
  }
};

class ScriptedGraphInput final : public zyn::GraphInput {
 public:
  struct Device {
    std::set<uint32_t> held;           ///< actions held down
    std::map<uint32_t, float> values;  ///< action values
    float axes[18] = {};
    float rawAxes[4] = {};
    uint32_t wentDown = 0;             ///< groups with a button that went down this frame
  };
  /// A pulse as asked for: pad, low, frames, force, high, frames.
  struct Pulse {
    int32_t pad, low, lowFrames;
    bool force;
    int32_t high, highFrames;
  };

  bool IsButtonDown(int32_t device, uint32_t action) override { return Valid(device) && devices[device].held.count(action) != 0; }
  // Uses find, so asking for an action that was never set gives 0 without adding an entry to the
  // map.
  float ButtonValue(int32_t device, uint32_t action) override {
    if (!Valid(device)) return 0.0f;
    const auto found = devices[device].values.find(action);
    return found != devices[device].values.end() ? found->second : 0.0f;
  }
  zyn::Vector3 ButtonVector(int32_t device, uint32_t action) override {
    return {ButtonValue(device, action), 0.0f, 0.0f, 0.0f};
  }
  float AxisValue(int32_t device, int32_t axis) override {
    return Valid(device) && axis >= 0 && axis < 18 ? devices[device].axes[axis] : 0.0f;
  }
  float RawAxisValue(int32_t device, int32_t axis) override {
    return Valid(device) && axis >= 0 && axis < 4 ? devices[device].rawAxes[axis] : 0.0f;
  }
  // Both arguments are bit masks, and one shared bit is enough: wentDown 6 answers true for groups
  // 4 and false for groups 1.
  bool AnyButtonWentDown(int32_t device, uint32_t groups) override {
    return Valid(device) && (devices[device].wentDown & groups) != 0;
  }
  // Answers from the same wentDown mask as the call above; the held set plays no part, so a test
  // sets wentDown for both questions.
  bool AnyButtonOfGroupsDown(int32_t device, uint32_t groups) override { return AnyButtonWentDown(device, groups); }
  bool KeyboardMouseActive() override { return keyboardMouse; }
  int32_t ActionTypeState(int32_t type) override { return types.count(type) != 0 ? types[type] : 0; }
  void SetActionTypeState(int32_t type, int32_t state) override { types[type] = state; }
  void ResetActionTypeStates() override {
    types.clear();
    ++resets;
  }
  void PlayPulse(int32_t pad, int32_t low, int32_t lowFrames, bool force, int32_t high, int32_t highFrames,
                 const void*) override {
    pulses.push_back({pad, low, lowFrames, force, high, highFrames});
  }
  // The registered flag does not change which table is found; it is only counted, so that a test
  // can tell which kind of read a node made.
  zyn::PlayerActionTable* ActionTable(zyn::Instance& player, bool registered) override {
    if (registered) ++registeredReads;
    const auto found = tables.find(player.uniqueId);
    return found != tables.end() ? &found->second : nullptr;
  }
  /// The table of a player (made on first use).
  ScriptedActionTable& TableOf(const zyn::Instance& player) { return tables[player.uniqueId]; }

  Device devices[2];
  bool keyboardMouse = false;
  std::map<int32_t, int32_t> types;
  int resets = 0;
  int registeredReads = 0;
  std::vector<Pulse> pulses;
  std::map<uint32_t, ScriptedActionTable> tables;

 private:
  static bool Valid(int32_t device) { return device == 0 || device == 1; }
};

}  // namespace nodetest
