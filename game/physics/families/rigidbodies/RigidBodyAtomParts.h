#pragma once
// What rigid-body objects need of the family's atom operations, which live with the gameplay
// components: the per-joint follow-up, the release test and release, hiding, the atom-state,
// damage and force operations, the object's animation, the joint's limit sound, the
// navigation objects and the fading and removal of an atom. The least parts hold nothing and release, hide and animate nothing;
// the gameplay layer installs the real ones.
//
//   zyn::RigidBodyAtomParts& parts = zyn::RigidBodyAtomPartsSlot().Get();
//   if (!parts.AtomStillHeld(object, state, atom)) parts.ReleaseAtom(object, state, atom, table);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class PhysicsJoint;
class RigidBodyObjectState;

class RigidBodyAtomParts {
 public:
  virtual ~RigidBodyAtomParts() = default;
  /// Runs after joint `index` was created (or recreated).
  virtual void JointCreated(Instance& object, RigidBodyObjectState& state, uint32_t index) = 0;
  /// True while another joint still holds the atom.
  virtual bool AtomStillHeld(Instance& object, RigidBodyObjectState& state, uint32_t atom) = 0;
  /// Lets the atom go of the object (after its joints were destroyed), with the atom-state table.
  virtual void ReleaseAtom(Instance& object, RigidBodyObjectState& state, uint32_t atom, const void* table) = 0;
  /// Moves the atom to the object's stream unit when it is in another, with the object's
  /// placement reference.
  virtual void FollowObjectUnit(Instance& object, Instance& atom) = 0;
  /// The per-frame release test of an atom: true when its slot is to be cleared.
  virtual bool ReleaseTest(Instance& object, RigidBodyObjectState& state, uint32_t atom) = 0;
  virtual void HideAtom(Instance& object, RigidBodyObjectState& state, uint32_t atom, bool hide) = 0;
  /// The atom request messages, each with the atoms and the current atom-state table (null:
  /// the family data's default table).
  virtual void SetAtomState(Instance& object, RigidBodyObjectState& state, const void* request, const void* table) = 0;
  virtual void SetAtomDead(Instance& object, RigidBodyObjectState& state, uintptr_t atom, const void* table) = 0;
  virtual void AtomData(Instance& object, RigidBodyObjectState& state, const void* request, const void* table) = 0;
  virtual void DestroyAtom(Instance& object, RigidBodyObjectState& state, const void* request) = 0;
  virtual void Damage(Instance& object, RigidBodyObjectState& state, const void* message, const void* table) = 0;
  virtual void ExternalForce(Instance& object, Instance& atom, const void* request) = 0;
  virtual void Knockback(Instance& object, const void* request, uint32_t first, uint32_t second) = 0;
  /// Starts the object's animation (clearing the stop request); false when it has none.
  virtual bool StartAnimation(Instance& object, uint8_t animation) = 0;
  virtual void StopAnimation(Instance& object) = 0;
  /// Hands an animation request to the object's host-animation player.
  virtual void PlayHostAnimation(Instance& object, const void* request) = 0;
  /// The impact-sound manager takes the joint's limit sound; false when it refuses.
  virtual bool AcceptLimitSound(PhysicsJoint& joint, uint32_t soundId, uint8_t parameter) = 0;
  virtual void ReleaseJointSound(PhysicsJoint& joint) = 0;
  /// The object's navigation objects: released after a move, an obstacle made on introduction.
  virtual void ReleaseNavigation(Instance& object) = 0;
  virtual void CreateNavigationObstacle(Instance& object, uint8_t kind, uint32_t mask) = 0;
  /// A removed atom's effect fade set to fully faded.
  virtual void FadeOutAtom(Instance& atom) = 0;
  /// Removes a removed atom's instance (after it left the physics).
  virtual void RemoveAtomInstance(Instance& atom) = 0;
  /// True while the atom is hidden (the save writer's hidden bit).
  virtual bool AtomHidden(Instance& atom) = 0;
};

class LeastRigidBodyAtomParts : public RigidBodyAtomParts {
 public:
  void JointCreated(Instance&, RigidBodyObjectState&, uint32_t) override {}
  bool AtomStillHeld(Instance&, RigidBodyObjectState&, uint32_t) override { return false; }
  void ReleaseAtom(Instance&, RigidBodyObjectState&, uint32_t, const void*) override {}
  void FollowObjectUnit(Instance&, Instance&) override {}
  bool ReleaseTest(Instance&, RigidBodyObjectState&, uint32_t) override { return false; }
  void HideAtom(Instance&, RigidBodyObjectState&, uint32_t, bool) override {}
  void SetAtomState(Instance&, RigidBodyObjectState&, const void*, const void*) override {}
  void SetAtomDead(Instance&, RigidBodyObjectState&, uintptr_t, const void*) override {}
  void AtomData(Instance&, RigidBodyObjectState&, const void*, const void*) override {}
  void DestroyAtom(Instance&, RigidBodyObjectState&, const void*) override {}
  void Damage(Instance&, RigidBodyObjectState&, const void*, const void*) override {}
  void ExternalForce(Instance&, Instance&, const void*) override {}
  void Knockback(Instance&, const void*, uint32_t, uint32_t) override {}
  bool StartAnimation(Instance&, uint8_t) override { return false; }
  void StopAnimation(Instance&) override {}
  void PlayHostAnimation(Instance&, const void*) override {}
  bool AcceptLimitSound(PhysicsJoint&, uint32_t, uint8_t) override { return false; }
  void ReleaseJointSound(PhysicsJoint&) override {}
  void ReleaseNavigation(Instance&) override {}
  void CreateNavigationObstacle(Instance&, uint8_t, uint32_t) override {}
  void FadeOutAtom(Instance&) override {}
  void RemoveAtomInstance(Instance&) override {}
  bool AtomHidden(Instance&) override { return false; }
};

ServiceSlot<RigidBodyAtomParts>& RigidBodyAtomPartsSlot();

}  // namespace zyn
