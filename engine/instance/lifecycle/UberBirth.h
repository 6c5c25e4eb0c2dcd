#pragma once
// Births and removal of the uber families' instances (composites and sections born alone),
// which the general births and removal hand over. They differ from the general paths in
// where the components come from (a section object's own list; a composite makes its
// sections), in who starts the scripts (a composite starts its sections'), and in that the
// family's removal callback always runs, told by the being-removed flag that it is a removal.
//
//   zyn::Instance* tower = zyn::BirthUberFromIntro(record, unitId, nullptr, false, nullptr);
//   zyn::RemoveUberObjectInstance(*tower, zyn::RemovalKind::kGone, true);

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"

namespace zyn {

class Instance;
struct IntroRecord;
struct NetBirthRecord;
struct ObjectData;

/// Births the placement's instance of a resident uber object, at `position` and `rotation`
/// when given (its sections follow), else at the placement's; null (the placement marked
/// born) for an object never born, null when no slot is free.
Instance* BirthUberFromIntro(IntroRecord& record, uint16_t unitId, void* scriptObject, bool force,
                             const NetBirthRecord* net, const Vector3* position = nullptr,
                             const Euler* rotation = nullptr);
/// Births an instance of a loaded uber object, at the parent's place and placement when it
/// has one; null for a missing object, one never born, or no free slot.
Instance* BirthUberObjectInstance(Instance* parent, const ObjectData* objectData, uint16_t unitId,
                                  const Vector3* position, const Euler* rotation, const void* birthParams,
                                  bool startScripts, const NetBirthRecord* net);
/// Creates the components the instance's block names; a composite without a drawable entry
/// gets an empty, hidden one. A section object (start scripts, not a composite) starts its
/// script; otherwise the script object's reference is released.
void CreateUberComponentsFromBlock(Instance& instance, void* scriptObject, bool startScripts, bool composite);
/// Marks the instance being removed and makes its family's removal callback run, then leaves
/// the rest to the general removal; false so the general removal goes on.
bool RemoveUberObjectInstance(Instance& instance, RemovalKind kind, bool forget);

}  // namespace zyn
