#pragma once
// What the input, pad-shock and input-action nodes read and change of the game's input: the
// pads by device index (0 and 1), the keyboard-and-mouse flag, the 21 input action-type
// states, the direct pad pulses, and a player's input-action table. The devices and the
// tables live in the shell above the graphs; the shell's action-graph services hand out
// theirs, and the least one (no devices, no tables) serves tools and tests.
//
//   zyn::GraphInput& input = zyn::ActionGraphServicesSlot().Get().Input();
//   if (input.IsButtonDown(0, action)) ...
//   if (zyn::PlayerActionTable* table = input.ActionTable(*player, false)) table->DisableAction(17);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// A player's input-action table: per action a state byte (kEnabled, kActive, the owning
/// layer in bits 3-7), a value and a vector; layers are the sources that write it.
class PlayerActionTable {
 public:
  static constexpr uint8_t kEnabled = 0x2;
  static constexpr uint8_t kActive = 0x4;
  static constexpr uint32_t kLayerShift = 3;
  /// The layer graphs write, and the resting layer.
  static constexpr int32_t kGraphLayer = 3;
  static constexpr int32_t kRestingLayer = 5;
  /// Entries of every table.
  static constexpr uint32_t kActionCount = 532;

  virtual ~PlayerActionTable() = default;
  /// The device index word of the table's binding (negative: none).
  virtual int32_t DeviceIndex() const = 0;
  /// True when the bound device has action records.
  virtual bool HasActionRecords() const = 0;
  /// The state byte, value and vector of an entry (0 outside the table).
  virtual uint8_t State(uint32_t action) const = 0;
  virtual float Value(uint32_t action) const = 0;
  virtual Vector3 Direction(uint32_t action) const = 0;
  /// Entry cleared to the resting layer, enabled (state 42) / disabled (state 40).
  virtual void EnableAction(uint32_t action) = 0;
  virtual void DisableAction(uint32_t action) = 0;
  /// Every entry enabled (state 42).
  virtual void EnableAll() = 0;
  /// A layer's active flag.
  virtual void BeginLayer(int32_t layer) = 0;
  virtual void EndLayer(int32_t layer) = 0;
  virtual bool IsLayerActive(int32_t layer) const = 0;
  /// Writes of a layer: active and value (active when above 0), and a world-space direction.
  virtual void SetActionBool(int32_t layer, uint32_t action, bool value) = 0;
  virtual void SetActionFloat(int32_t layer, uint32_t action, float value) = 0;
  virtual void SetActionVector(int32_t layer, uint32_t action, const Vector3& direction) = 0;
  /// An entry owned by the graph layer moves to the resting layer, keeping its bits.
  virtual void ReleaseAction(uint32_t action) = 0;
};

class GraphInput {
 public:
  /// Button groups of AnyButtonWentDown and AnyButtonOfGroupsDown.
  static constexpr uint32_t kFaceButtons = 1u << 0;      ///< buttons 0-3
  static constexpr uint32_t kLeftShoulders = 1u << 1;    ///< buttons 4 or 6
  static constexpr uint32_t kRightShoulders = 1u << 2;   ///< buttons 5 or 7
  static constexpr uint32_t kPadDirections = 1u << 3;    ///< buttons 12-15
  /// Action types.
  static constexpr int32_t kActionTypeCount = 21;

  virtual ~GraphInput() = default;
  // A device's reads with the focus token of graphs: false, 0 or a zero vector while another
  // owner holds the input focus, and for a device that is not there.
  virtual bool IsButtonDown(int32_t device, uint32_t action) = 0;
  virtual float ButtonValue(int32_t device, uint32_t action) = 0;
  virtual Vector3 ButtonVector(int32_t device, uint32_t action) = 0;
  /// Analog axes: 0-1 left stick, 2-3 right stick, 16-17 the pointer.
  virtual float AxisValue(int32_t device, int32_t axis) = 0;
  virtual float RawAxisValue(int32_t device, int32_t axis) = 0;
  /// True when a button of a selected group went down this frame / is held.
  virtual bool AnyButtonWentDown(int32_t device, uint32_t groups) = 0;
  virtual bool AnyButtonOfGroupsDown(int32_t device, uint32_t groups) = 0;
  /// True while keyboard and mouse are the device in use.
  virtual bool KeyboardMouseActive() = 0;

  /// The action-type states (0: the type is off).
  virtual int32_t ActionTypeState(int32_t type) = 0;
  virtual void SetActionTypeState(int32_t type, int32_t state) = 0;
  virtual void ResetActionTypeStates() = 0;

  /// One direct pulse of the pad's two motors: raw values 0..255 and times in frames.
  virtual void PlayPulse(int32_t pad, int32_t low, int32_t lowFrames, bool forceOnOffLow, int32_t high,
                         int32_t highFrames, const void* owner) = 0;

  /// The player's input-action table: its own, or with `registered` the one the menus
  /// registered for its intro id; null when it has none.
  virtual PlayerActionTable* ActionTable(Instance& player, bool registered) = 0;
};

/// No devices (nothing held, every axis 0, the pad in use), action types all 0 and kept, no
/// pulses and no tables.
class LeastGraphInput final : public GraphInput {
 public:
  bool IsButtonDown(int32_t, uint32_t) override { return false; }
  float ButtonValue(int32_t, uint32_t) override { return 0.0f; }
  Vector3 ButtonVector(int32_t, uint32_t) override { return {}; }
  float AxisValue(int32_t, int32_t) override { return 0.0f; }
  float RawAxisValue(int32_t, int32_t) override { return 0.0f; }
  bool AnyButtonWentDown(int32_t, uint32_t) override { return false; }
  bool AnyButtonOfGroupsDown(int32_t, uint32_t) override { return false; }
  bool KeyboardMouseActive() override { return false; }
  int32_t ActionTypeState(int32_t type) override;
  void SetActionTypeState(int32_t type, int32_t state) override;
  void ResetActionTypeStates() override;
  void PlayPulse(int32_t, int32_t, int32_t, bool, int32_t, int32_t, const void*) override {}
  PlayerActionTable* ActionTable(Instance&, bool) override { return nullptr; }

 private:
  int32_t types_[kActionTypeCount] = {};
};

/// The least input, one per process.
GraphInput& GetLeastGraphInput();

}  // namespace zyn
