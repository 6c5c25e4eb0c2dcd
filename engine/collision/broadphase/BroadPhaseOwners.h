#pragma once
// What the broad phase asks about the physics side of a geometry entry: the motion of its
// shape's body (for the fattened boxes), the owner's id word (entries of one owner never pair)
// and whether the owner's collision is switched off. The physics layer sits above collision
// and installs its answers in the slot; the least one treats every entry as body-less.

#include <cstdint>

#include "engine/collision/geometry/Aabb.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct CollisionGeomEntry;

/// The motion of an entry's body, as the box margins use it.
struct EntryMotion {
  bool hasBody = false;
  Vector3 linearVelocity{};
  /// A jointed body whose shape's user record has a third word and no proxy component: its
  /// box gets the joint margin too.
  bool jointMargin = false;
};

class BroadPhaseOwners {
 public:
  virtual ~BroadPhaseOwners() = default;
  virtual EntryMotion GetMotion(const CollisionGeomEntry& entry) = 0;
  /// The owner instance's id word when the shape's user record has no third word, else 0.
  virtual uint32_t GetPairWord(const CollisionGeomEntry& entry) = 0;
  /// The owner's collide component has no enabled primitives or has collision off.
  virtual bool CollisionOff(const CollisionGeomEntry& entry) = 0;
};

/// The least answers: no body, no word, collision on.
class BodilessOwners final : public BroadPhaseOwners {
 public:
  EntryMotion GetMotion(const CollisionGeomEntry&) override { return {}; }
  uint32_t GetPairWord(const CollisionGeomEntry&) override { return 0; }
  bool CollisionOff(const CollisionGeomEntry&) override { return false; }
};

ServiceSlot<BroadPhaseOwners>& BroadPhaseOwnersSlot();
inline BroadPhaseOwners& GetBroadPhaseOwners() { return BroadPhaseOwnersSlot().Get(); }

}  // namespace zyn
