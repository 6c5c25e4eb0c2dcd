#pragma once
// Small native values of a few words with their own construction from an initialiser
// record (whose first word selects its form: forms 0 and 2 alike, form 1 different):
// damage primitives and modifiers, waypoint nodes and vocal lines.
//
//   made by registration for their rows; natives in SmallValueTypes.cpp

#include <cstdint>

#include "engine/script/natives/TableNativeType.h"

namespace zyn {

/// Kind byte, index word: form 0/2 {form, kind}, form 1 {form, index, kind}; default {0, -1}.
class DamagePrimNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
};

/// A, B, index: form 0/2 {form, A, B}, form 1 {form, index, A, B}; default {0, 0, -1}.
class DamageModifierNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
};

/// Two values and an owner word: from the initialiser's two words, else {-1, -1}; the owner
/// is never copied from elsewhere.
class WaypointNodeNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
};

/// Three words and a voice reference (none while no voice plays): from the initialiser's
/// three words.
class VocalNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
};

}  // namespace zyn
