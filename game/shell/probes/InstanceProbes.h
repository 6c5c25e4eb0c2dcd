#pragma once
// The probe records of instances whose object data carries probes: made at birth and
// dropped at removal, and the animation's way to a record: the IKAndProbes node runs each
// number of its parameter record through the source object's record, which evaluates that
// probe group for the animated object.
//
//   birth:    zyn::CreateInstanceProbes(*guard);
//   removal:  zyn::RemoveInstanceProbes(*guard);
//   start-up: zyn::AnimFamilyProbesSlot().Install(zyn::GameFamilyProbes());
//             zyn::PlayerGroundProbesSlot().Install(zyn::GamePlayerGroundProbes());
//             zyn::FamilyProbeElementsSlot().Install(zyn::GameFamilyProbeElements());

#include <cstdint>

namespace zyn {

class AnimFamilyProbes;
class FamilyProbeElements;
class PlayerGroundProbes;
class Instance;
class ObjectFamilyInstances;

/// A record set up from the instance's object data when that data has probes or probe
/// groups; null otherwise (or when the array is full).
ObjectFamilyInstances* CreateInstanceProbes(Instance& instance);
/// The instance's record, or null.
ObjectFamilyInstances* FindInstanceProbes(const Instance& instance);
/// Drops the instance's record, when it has one.
void RemoveInstanceProbes(const Instance& instance);
/// The animation's family probes: a probe number is a group of the source's record, applied
/// for the animated object (the answer kept in the record's lastAdjustment); false when the
/// source has no record.
AnimFamilyProbes& GameFamilyProbes();
/// The player's ground probes: the query elements of her instance's record, refreshed on
/// demand (none without a record).
PlayerGroundProbes& GamePlayerGroundProbes();
/// The action-graph nodes' probe elements: any instance's record, refreshed on demand (none
/// without a record).
FamilyProbeElements& GameFamilyProbeElements();

}  // namespace zyn
