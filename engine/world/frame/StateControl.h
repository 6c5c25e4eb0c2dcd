#pragma once
// The player's state control as shared code reads it: a table of property entries, each
// read as an integer or a float. What the properties mean and how they change is the
// player's own; here only the reads by index, which refuse an index outside the table.
//
//   zyn::StateControl control(entries, count);
//   int32_t stance = 0;
//   if (control.GetPropertyInt(12, &stance)) ...

#include <cstdint>

namespace zyn {

/// One property of a state control (the player's state control implements them).
class StateControlEntry {
 public:
  virtual ~StateControlEntry() = default;
  /// The property's current value; false when it cannot be read.
  virtual bool ReadInt(int32_t* out) const = 0;
  virtual bool ReadFloat(float* out) const = 0;
};

class StateControl {
 public:
  /// The property table: `count` entries (not owned; null entries read as unreadable).
  StateControl(const StateControlEntry* const* properties, uint32_t count) : properties_(properties), count_(count) {}

  /// Property `index` as an integer; false outside the table or when it cannot be read.
  bool GetPropertyInt(int16_t index, int32_t* out) const;
  /// Property `index` as a float; false outside the table or when it cannot be read.
  bool GetPropertyFloat(int16_t index, float* out) const;

 private:
  const StateControlEntry* Property(int16_t index) const;

  const StateControlEntry* const* properties_;
  uint32_t count_;
};

}  // namespace zyn
