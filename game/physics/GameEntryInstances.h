#pragma once
// The instance side of the physics shapes' collision entries: the owner record the multibody
// client gives every shape, the owner's collide component flags, and its attached children
// through the hierarchy component.
//
//   zyn::EntryInstancesSlot().Install(entries);   // InstallGamePhysicsServices does this

#include "engine/collision/EntryInstances.h"

namespace zyn {

class GameEntryInstances final : public EntryInstances {
 public:
  bool GetShapeUser(const CollisionGeomEntry& entry, Instance** instance, const CollisionPrimRef** primitive) override;
  /// No instance is exempt: the ignore-exempt byte and the attachment record's flags are not
  /// kept by this port's instances.
  bool IgnoreExempt(Instance&) override { return false; }
  uint32_t* CollideFlags(Instance& instance) override;
  Instance* FirstChild(Instance& instance) override;
  Instance* NextSibling(Instance& instance) override;
};

}  // namespace zyn
