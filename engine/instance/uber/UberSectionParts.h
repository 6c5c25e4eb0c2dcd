#pragma once
// What a section's saved state and queries read in subsystems above the instance layer:
// the animation playing on its first layer, the collision primitives of its current model
// record, its markup entries and its model's markers. Until those subsystems install theirs,
// a section has no animation, no collision primitives, no markup and no markers. Its
// composite's interaction points and section links are the tables of the composite's own
// object record.
//
//   zyn::ScopedService<zyn::UberSectionParts> use(zyn::UberSectionPartsSlot(), fake);

#include <cstdint>
#include <span>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/uber/UberFamilyRecord.h"

namespace zyn {

class Instance;

/// Channel 0 of the first animation layer, as a section saves it.
struct SectionAnimation {
  /// Play modes.
  static constexpr uint32_t kHold = 0;
  static constexpr uint32_t kLoop = 1;
  static constexpr uint32_t kPlayToEnd = 2;
  uint16_t animationId = 0;
  uint16_t frame = 0;
  uint32_t playMode = kLoop;
};

/// The base answers as the least parts do; the installed parts override what they know.
class UberSectionParts {
 public:
  virtual ~UberSectionParts() = default;
  /// The animation to save; false when the instance has no animation component or its
  /// transform does not follow the animation.
  virtual bool ReadAnimation(Instance& /*instance*/, SectionAnimation& /*out*/) { return false; }
  /// Makes the animation components when missing, plays the animation from the frame and
  /// sets the channel's play mode.
  virtual void RestoreAnimation(Instance& /*instance*/, const SectionAnimation& /*animation*/) {}
  /// The number of collision primitives of the current model record; false without
  /// collision data for it.
  virtual bool CountCollisionPrimitives(Instance& /*instance*/, uint32_t& /*count*/) { return false; }
  /// Whether primitive `index` is enabled.
  virtual bool IsPrimitiveEnabled(Instance& /*instance*/, uint32_t /*index*/) { return true; }
  /// Disables primitive `index`.
  virtual void DisablePrimitive(Instance& /*instance*/, uint32_t /*index*/) {}
  /// Refreshes the section's markup entries with the markup manager.
  virtual void RefreshMarkup(Instance& /*instance*/) {}
  /// The world point (by the instance's world matrix) of the last point primitive (kind 1,
  /// data byte +2 of 2) of its current model's collision entry; false when none.
  virtual bool LastPointPrimitive(Instance& /*instance*/, Vector3& /*world*/) { return false; }
  /// The world position of the current model's marker with the id; false when none.
  virtual bool MarkerWorldPosition(Instance& /*instance*/, uint32_t /*markerId*/, Vector3& /*world*/) { return false; }
  /// Whether a marker of any of the object's models has the flag bit.
  virtual bool HasMarkerFlag(Instance& /*instance*/, uint32_t /*bit*/) { return false; }
  /// The 12-byte interaction point table of the composite's object record; empty when it has none.
  virtual std::span<const UberInteractionPoint> InteractionPoints(Instance& composite);
  /// The 8-byte link table of the composite's object record; empty when it has none.
  virtual std::span<const UberSectionLink> SectionLinks(Instance& composite);
};

/// The parts in force.
ServiceSlot<UberSectionParts>& UberSectionPartsSlot();

}  // namespace zyn
