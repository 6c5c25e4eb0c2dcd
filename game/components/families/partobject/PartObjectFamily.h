#pragma once
// Object family 30 in the running game: a part object's birth spawns its parts (one piece
// instance per part definition, each showing its model segment) and gives the object one
// body for all of them, optionally pinned to the world; each frame its triggers run and the
// parts follow the object until released, then the object follows its first part; removal
// takes the parts with it.
//
//   zyn::RegisterPartObjectFamily();   // birth and removal: Init; each frame: Process
//
// The parts are born with the object's own object data, so they run this family's birth
// too: a birth during the owner's spawning is a part's, and gets no state of its own.

#include <cstdint>

#include "game/components/families/partobject/PartObjectState.h"
#include "game/physics/FamilyState.h"

namespace zyn {

class Instance;
class PhysicsJoint;

/// The part object's user data: the family state every family shares, then its own.
class PartObjectFamilyState final : public FamilyState {
 public:
  PartObjectState part;
  PartObjectDefinition definition = {};  ///< the checked copy `part.definition` names
};

/// The instance's part-object state, or null (parts and other families have none).
PartObjectFamilyState* FindPartObjectState(const Instance* instance);

struct ObjectFamily30 {
  /// Birth when the object component is not being removed, else teardown.
  static void Init(Instance* instance, void* frameTiming);
  static void Process(Instance* instance, void* frameTiming);
  static uintptr_t Query(Instance* instance, uint32_t queryId);
  /// The state handler Init installs.
  static uintptr_t OnMessage(Instance* instance, const StateMessage& message);
};

/// The world joint's removal callback: the object no longer holds it.
void PartObjectJointRemoved(void* user, PhysicsJoint* joint);
/// Part objects alive, and parts released by every part object so far (the main job's counts).
uint32_t CountPartObjects();
uint32_t CountReleasedParts();
/// Registers family 30 with the routines above.
void RegisterPartObjectFamily();

}  // namespace zyn
