#pragma once
// What a player's entry into a unit asks of the game above the player: the game state's
// list of visited units, the unit-change handling of the shell, the entry behaviour the
// unit's data defines for a player, the character-appearance values a unit sets (read
// from the unit's settings, handed to the appearance settings), and the unit's checkpoint
// object with its list of users. The least shell records nothing, runs no behaviour and knows
// no appearance sets and no checkpoints. Tests put a fake in force.
//
//   zyn::PlayerUnitEntryShell& shell = zyn::GetPlayerUnitEntryShell();
//   shell.RunUnitEntryBehaviour(instance, index, unitId);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// A unit's two sets of character-appearance values; −1 stands for a value the unit leaves unset.
struct UnitAppearanceValues {
  static constexpr float kUnset = -1.0f;
  float values[4] = {kUnset, kUnset, kUnset, kUnset};
  float extraValues[2] = {kUnset, kUnset};
};

class PlayerUnitEntryShell {
 public:
  virtual ~PlayerUnitEntryShell() = default;
  /// Adds the unit to the game state's list of visited units (an earlier entry moves).
  virtual void AddVisitedUnit(int32_t unitId) = 0;
  /// The current unit changed (first: the player's first unit): the shell's handling.
  virtual void OnCurrentUnitChanged(int32_t unitId, bool firstUnit) = 0;
  /// Runs the unit's entry behaviour for the player (instance null: no player); nothing for
  /// a unit that is not loaded.
  virtual void RunUnitEntryBehaviour(Instance* instance, uint32_t playerIndex, int32_t unitId) = 0;
  /// The unit's appearance values: each set as its settings give it, or unset.
  virtual UnitAppearanceValues GetUnitAppearance(int32_t unitId) = 0;
  /// Stores the current unit's appearance values in the appearance settings.
  virtual void SetUnitAppearance(const UnitAppearanceValues& values) = 0;
  /// The intro id of the unit's checkpoint object: the unit's object of type "checkpoint"
  /// named as the current checkpoint, else the unit's own checkpoint object, else its default
  /// one; kNoCheckpoint without one.
  static constexpr int32_t kNoCheckpoint = -1;
  virtual int32_t FindCheckpointIntroId(int32_t unitId) = 0;
  /// Adds the player's instance to the checkpoint's users (nothing for a checkpoint without
  /// a user list or an instance whose type keeps none).
  virtual void RegisterCheckpointUser(Instance& checkpoint, Instance& player) = 0;
};

class LeastPlayerUnitEntryShell final : public PlayerUnitEntryShell {
 public:
  void AddVisitedUnit(int32_t) override {}
  void OnCurrentUnitChanged(int32_t, bool) override {}
  void RunUnitEntryBehaviour(Instance*, uint32_t, int32_t) override {}
  UnitAppearanceValues GetUnitAppearance(int32_t) override { return {}; }
  void SetUnitAppearance(const UnitAppearanceValues&) override {}
  int32_t FindCheckpointIntroId(int32_t) override { return kNoCheckpoint; }
  void RegisterCheckpointUser(Instance&, Instance&) override {}
};

ServiceSlot<PlayerUnitEntryShell>& PlayerUnitEntryShellSlot();
inline PlayerUnitEntryShell& GetPlayerUnitEntryShell() { return PlayerUnitEntryShellSlot().Get(); }

}  // namespace zyn
