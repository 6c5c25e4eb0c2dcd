#pragma once
// Object family 34 in the running game: a jointed object's birth makes its rigid-body state,
// spawns its pieces (one child instance per piece definition of its family data, each showing
// its model segment), gives each a body of its own, joins them with the family data's joints
// and weighs them; each frame the atoms are kept in step and the object follows its first
// piece, and pieces that fall below the level's kill height are lost; removal takes the pieces
// and their joints with it.
//
//   zyn::RegisterJointedObjectFamily();   // birth and removal: JointedObjectInit
//
// The pieces are born with the object's own object data, so they run this family's birth too:
// a birth during the owner's spawning is a piece's, and gets no state of its own.

#include <cstdint>
#include <span>

namespace zyn {

class Instance;
class RigidBodyObjectState;
struct PieceDefinition;

/// Birth (JointedObjectSetUp) unless the object component is being removed (TearDownPieces).
void JointedObjectInit(Instance* instance, void* frameTiming);
/// Makes the state from the object's family data (none, logged, when the data is refused),
/// spawns and launches the pieces when the data asks for them, makes the joints, starts the
/// looping idle animation and weighs the pieces.
void JointedObjectSetUp(Instance& instance);
/// Each frame: the atoms' bookkeeping (release and fade), the object following its first
/// piece, the pieces below the level's kill height removed (the object killed with the last),
/// then the family's process.
void JointedObjectUpdate(Instance* instance, void* frameTiming);
/// Births one piece per definition in the object's unit at its place and rotation (stopping at
/// the first that cannot be born) and adopts them as the object's atoms.
void SpawnPieces(Instance& instance, RigidBodyObjectState& state, std::span<const PieceDefinition> definitions);
/// Gives each spawned piece a body of its own from its segment (a piece without one is logged
/// and skipped) and the record {mode, 0, hit points}.
void LaunchPieces(RigidBodyObjectState& state, std::span<const PieceDefinition> definitions, uint32_t mode);
/// Frees the joints, releases each piece's physics and removes it now; no atoms remain.
void DestroyChildInstances(Instance& instance, RigidBodyObjectState& state);
/// The removal half: the set-up flag cleared, the pieces destroyed, the navigation object
/// released when the data made one.
void TearDownPieces(Instance& instance);
/// Gives family 34 its birth, removal and per-frame routines, keeping the others it has.
void RegisterJointedObjectFamily();

}  // namespace zyn
