#pragma once
// What the collision world asks of the instance side of a geometry entry: the shape's user
// record (owner instance and primitive), and for the ignored instance of a cast its exemption,
// the flag word of its collide component and its attached children. The physics and instance
// layers above install the real answers; the least one knows no user records, no children
// and no exemptions, and answers the flag word from the instance's collide component.

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct CollisionGeomEntry;
struct CollisionPrimRef;

class EntryInstances {
 public:
  virtual ~EntryInstances() = default;
  /// False when the entry's shape has no user record; else its owner instance and primitive
  /// (either may be null).
  virtual bool GetShapeUser(const CollisionGeomEntry& entry, Instance** instance,
                            const CollisionPrimRef** primitive) = 0;
  /// The instance never takes the ignore mark (its ignore-exempt bit or its attachment's).
  virtual bool IgnoreExempt(Instance& instance) = 0;
  /// The flag word of the instance's collide component; null without one.
  virtual uint32_t* CollideFlags(Instance& instance) = 0;
  virtual Instance* FirstChild(Instance& instance) = 0;
  virtual Instance* NextSibling(Instance& instance) = 0;
};

class NoEntryInstances final : public EntryInstances {
 public:
  bool GetShapeUser(const CollisionGeomEntry&, Instance**, const CollisionPrimRef**) override { return false; }
  bool IgnoreExempt(Instance&) override { return true; }
  uint32_t* CollideFlags(Instance& instance) override;
  Instance* FirstChild(Instance&) override { return nullptr; }
  Instance* NextSibling(Instance&) override { return nullptr; }
};

ServiceSlot<EntryInstances>& EntryInstancesSlot();
inline EntryInstances& GetEntryInstances() { return EntryInstancesSlot().Get(); }

}  // namespace zyn
