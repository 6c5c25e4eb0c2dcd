#pragma once
// The rigid-body objects' atoms are pieces: an atom the object lets go of fades out and leaves
// the world as a removed piece does, and atoms are hidden, shown and saved hidden as pieces
// are. The atom operations not listed here keep their least form.
//
//   zyn::InstallPieceAtomParts();   // once, as the families are registered

#include <cstdint>

#include "game/physics/families/rigidbodies/RigidBodyAtomParts.h"

namespace zyn {

class PieceAtomParts final : public LeastRigidBodyAtomParts {
 public:
  /// Hides (drawable hidden, collision off) or shows atom `atom` of the object, when present.
  void HideAtom(Instance& object, RigidBodyObjectState& state, uint32_t atom, bool hide) override;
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
