#pragma once
// What the rope needs of the projectile and player code: the rope owner's attachments, which
// owners forbid ropes, the owner's hand and second markers, and what a player carries. The least
// parts know no attachments, markers or carried objects, and no owner forbids ropes.
//
//   zyn::Vector3 hand;
//   if (zyn::RopePartsSlot().Get().HandPoint(*holder, &hand)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class PhysicsBody;

/// What a rope sweep touched.
struct RopeContact {
  Vector3 point;
  Vector3 normal;
  Vector3 position;  ///< the contact's position data
  Instance* owner;   ///< the instance owning the touched entry, or null
};

/// The instance a rope's owner is attached to, and what that one is attached to.
struct RopeAttachments {
  Instance* attached;
  Instance* attachment;
};

class RopeParts {
 public:
  virtual ~RopeParts() = default;
  /// What the rope's owner is attached to and that instance's own attachment (its answers to
  /// queries 385 and 386); nulls for none.
  virtual RopeAttachments AttachmentsOf(Instance& owner) = 0;
  /// True when the instance forbids ropes: a rope sweep that meets it lets the rope go.
  virtual bool ForbidsRopes(Instance& instance) = 0;
  /// The position of the rope owner's hand marker; false without one.
  virtual bool HandPoint(Instance& owner, Vector3* out) = 0;
  /// The position of the rope owner's second marker, where a carried object hangs; false
  /// without one.
  virtual bool SecondMarkerPoint(Instance& owner, Vector3* out) = 0;
  /// True when the rope's owner is a player whose state lets the rope hold what it carries.
  virtual bool HoldsCarriedOnRope(Instance& owner) = 0;
  /// The rigid body of the object the player carries; null for none.
  virtual PhysicsBody* CarriedBody(Instance& player) = 0;
};

class LeastRopeParts final : public RopeParts {
 public:
  bool HandPoint(Instance&, Vector3*) override { return false; }
  bool SecondMarkerPoint(Instance&, Vector3*) override { return false; }
  RopeAttachments AttachmentsOf(Instance&) override { return {}; }
  bool ForbidsRopes(Instance&) override { return false; }
  bool HoldsCarriedOnRope(Instance&) override { return false; }
  PhysicsBody* CarriedBody(Instance&) override { return nullptr; }
};

ServiceSlot<RopeParts>& RopePartsSlot();

}  // namespace zyn
