#pragma once
// The load-time check of objects' animation sets: when the object section builds an object
// whose component definitions include "AnimComponent", that set is checked against the
// object's data; an accepted set is kept for the object's instances, a refused one is logged
// and the object plays nothing with the layered player.
//
//   zyn::InstallAnimSetLoadCheck();                         // game initialisation
//   const zyn::AnimSetData* set = zyn::FindObjectAnimSet(objectId);   // null: none or refused

#include <cstdint>

#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/layered/channels/AnimSetData.h"

namespace zyn {

struct ObjectRecord;

/// The bytes of the object's loaded data, which its animation set's words must stay inside.
AnimDataExtent ObjectDataExtent(const ObjectRecord& record);
/// The object's "AnimComponent" definition (its animation set), or null when it has none or
/// the definitions lie outside the object.
const AnimSetData* AnimSetOf(const ObjectRecord& record);
/// Checks the object's set (logs a refusal); true when there is an accepted set.
bool CheckObjectAnimSet(const ObjectRecord& record);
/// The accepted set of a resident object, or null.
const AnimSetData* FindObjectAnimSet(uint32_t objectId);
/// Drops the object's set (it unloads).
void ForgetObjectAnimSet(uint32_t objectId);

struct AnimSetLoadTotals {
  uint32_t objects = 0;  ///< objects with a set
  uint32_t refused = 0;
};
const AnimSetLoadTotals& GetAnimSetLoadTotals();

/// Chains the object section's load and unload hooks (the hooks before keep running) and
/// has the animation summary count the layered instances.
void InstallAnimSetLoadCheck();

}  // namespace zyn
