#pragma once
// What the seize placement asks of the object families of the world units above it: one
// element of a character's family (its position, direction and target, its kind word and
// flag), and the family posed at a given position and rotation so that its elements can be
// measured there. The least families have no elements and pose nothing.
//
//   zyn::FamilyElement element;
//   if (zyn::GetFamilyElements().Element(*owner, 3, &element) && element.active) ... element.position

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// One element of an object family as the placement reads it.
struct FamilyElement {
  /// The kind word of an element that the later spread steps still measure.
  static constexpr int32_t kSpreadKind = 3;
  Vector3 position = {};
  Vector3 direction = {};  ///< its facing; with the position it gives the element's frame
  Vector3 target = {};     ///< where the element wants to be
  int32_t kind = 0;
  uint8_t active = 0;
  uint8_t flagged = 0;
};

class FamilyElements {
 public:
  virtual ~FamilyElements() = default;
  /// Element `index` of the family of the owner's world unit into `out`; false (out
  /// untouched) without a family or such an element.
  virtual bool Element(Instance& owner, int32_t index, FamilyElement* out) = 0;
  /// Updates the owner's family as if the owner stood at the position with the rotation.
  virtual void Pose(Instance& owner, const Vector3& position, const Quaternion& rotation) = 0;
};

class LeastFamilyElements final : public FamilyElements {
 public:
  bool Element(Instance&, int32_t, FamilyElement*) override { return false; }
  void Pose(Instance&, const Vector3&, const Quaternion&) override {}
};

ServiceSlot<FamilyElements>& FamilyElementsSlot();
/// The families in force; never null.
inline FamilyElements& GetFamilyElements() { return FamilyElementsSlot().Get(); }

}  // namespace zyn
