#pragma once
// The rigid-body objects' atoms are pieces: an atom the object lets go of is launched and
// later fades out and leaves the world as a piece does; atoms are hidden, shown and saved
// hidden as pieces are; a destroyed joint stops sounding; the atom messages show a damage state, destroy, find and remove an
// atom, and a push moves the atoms as it moves a piece. The atom-state table holds one piece
// definition per atom; without one the operations that need a definition do nothing. The
// atom operations not listed here keep their least form.
//
//   zyn::InstallPieceAtomParts();   // once, as the families are registered

#include <cstdint>

#include "game/physics/families/rigidbodies/RigidBodyAtomParts.h"

namespace zyn {

class PieceAtomParts final : public LeastRigidBodyAtomParts {
 public:
  /// True while a live joint's definition still names the atom at one of its ends.
  bool AtomStillHeld(Instance& object, RigidBodyObjectState& state, uint32_t atom) override;
  /// An atom in another stream unit moves into the object's (its old unit kept); the atom
  /// takes the object's intro record.
  void FollowObjectUnit(Instance& object, Instance& atom) override;
  /// The atom is launched: it fades when its definition's wait is over.
  void ReleaseAtom(Instance& object, RigidBodyObjectState& state, uint32_t atom, const void* table) override;
  /// Steps the atom's fade; true when it was removed now.
  bool ReleaseTest(Instance& object, RigidBodyObjectState& state, uint32_t atom) override;
  /// Hides (drawable hidden, collision off) or shows atom `atom` of the object, when present.
  void HideAtom(Instance& object, RigidBodyObjectState& state, uint32_t atom, bool hide) override;
  /// `request` is a PieceModelRequest: the atom (every atom when negative) shows that damage state.
  void SetAtomState(Instance& object, RigidBodyObjectState& state, const void* request, const void* table) override;
  /// Destroys the atom of that index when it is launched.
  void SetAtomDead(Instance& object, RigidBodyObjectState& state, uintptr_t atom, const void* table) override;
  /// `request` is a PieceLookupRequest: the atom whose definition has the id, and its record.
  void AtomData(Instance& object, RigidBodyObjectState& state, const void* request, const void* table) override;
  /// `request` is the int32 index of the atom to remove.
  void DestroyAtom(Instance& object, RigidBodyObjectState& state, const void* request) override;
  /// `message` is a DamageMessage: the struck atom takes its amount as a launched piece does,
  /// from a source of the message's kind, id and object flags.
  void Damage(Instance& object, RigidBodyObjectState& state, const void* message, const void* table) override;
  /// `request` is a PhysicsPushMessage; its word is the push's kind.
  void ExternalForce(Instance& object, Instance& atom, const void* request) override;
  /// The joint's entry in the physics sound manager is let go.
  void ReleaseJointSound(PhysicsJoint& joint) override;
  /// The atom's effect fade becomes fully faded.
  void FadeOutAtom(Instance& atom) override;
  /// The atom leaves the world now.
  void RemoveAtomInstance(Instance& atom) override;
  /// True while its drawable is hidden and its collision is off.
  bool AtomHidden(Instance& atom) override;
};

/// Puts the piece atom operations in force for the rigid-body objects.
void InstallPieceAtomParts();

}  // namespace zyn
