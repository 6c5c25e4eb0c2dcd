#pragma once
// The anchor script value: one word owning a heap anchor (an instance, a bone, a model
// marker or a marker), or null. Copies clone the anchor; the natives read its pose.
//
//   made by registration for the "anchor" row; natives in AnchorValues.cpp
//   zyn::Vector3 at = zyn::AnchorValuePosition(value);   // zero for a null value

#include <cstdint>
#include <span>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

class IAnchor;

class AnchorNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
};

/// The anchor a value owns, or null.
IAnchor* AnchorOfValue(const uint8_t* value);
/// Replaces the value's anchor by `anchor` (owned from now on; null clears it).
void SetAnchorValue(uint8_t* value, IAnchor* anchor);
/// The anchor's position, or the zero vector for a null value.
Vector3 AnchorValuePosition(const uint8_t* value);
/// The anchor's Euler rotation, or zero for a null value.
Euler AnchorValueRotation(const uint8_t* value);

std::span<const BuiltNative> AnchorNatives();

}  // namespace zyn
