#pragma once
// Writes input action maps in the stored form the game reads (game/shell/input/InputActionMap.h).
//
//   packer::InputActionMapWriter writer;
//   uint8_t jump = writer.AddSource(zyn::kInputSourceButton, 3, 0.5f, 1.0f);
//   zyn::InputActionRecord& action = writer.AddAction(17, jump);   // slot, first source
//   action.triggerMode = 1;
//   writer.AddCondition(0, condition);                             // extra conditions
//   std::vector<uint8_t> bytes = writer.Write();

#include <cstdint>
#include <vector>

#include "game/shell/input/InputActionMap.h"

namespace packer {

class InputActionMapWriter {
 public:
  /// Adds an input-source record; returns its index.
  uint8_t AddSource(uint8_t kind, uint16_t index, float minimum, float maximum);
  /// Adds an action writing `slot` with a first source (kNoInputSource: no conditions);
  /// priority 0, no curve, no second source. The reference stays valid until the next add.
  zyn::InputActionRecord& AddAction(int32_t slot, uint8_t firstSource);
  /// Appends an extra condition to action `action`.
  void AddCondition(uint32_t action, const zyn::InputConditionRecord& condition);
  /// The map's bytes: header, sources, actions, then each action's conditions.
  std::vector<uint8_t> Write() const;

 private:
  std::vector<zyn::InputSourceRecord> sources_;
  std::vector<zyn::InputActionRecord> actions_;
  std::vector<std::vector<zyn::InputConditionRecord>> conditions_;
};

/// Stores an f32 parameter into a record's 4-byte parameter field.
void SetParameter(uint8_t field[4], float value);
/// Stores two i16 angles in degrees into a 4-byte parameter field (turn trigger).
void SetAngleParameters(uint8_t field[4], int16_t first, int16_t second);

}  // namespace packer
