#pragma once
// Places a ranged attacker may shoot from instead of where it stands: a candidate checked for
// the mesh, room from friends, range, a line of fire and a route, and the search for one a
// step or two to the side of the line to the target.
//
//   zyn::Vector3 spot = {};
//   if (FindSideStepPosition(npc, *target, 200.0f, near, far, false, &spot)) move.position = spot;

#include "engine/core/math/Vector.h"

class NpcComponent;
namespace zyn {
class Instance;
}

/// Whether the NPC could shoot at the target from `candidate`: on the navigation mesh within
/// 50 across (the candidate becomes its projection), no friend (nor the NPC itself) within
/// 150, within `maxRange` of the target, a clear line (a lobbed one with the ranged flag 12 or
/// `arcOnly`) and a route to it.
bool ValidateFiringPosition(NpcComponent& npc, zyn::Instance& target, zyn::Vector3* candidate, bool arcOnly);
/// The first valid candidate beside the line to the target's attack point, `lateralDistance`
/// out and farther pass by pass, whose distance to the point lies in [minDistance,
/// maxDistance]; `shortSteps` keeps the steps small. False after four passes.
bool FindSideStepPosition(NpcComponent& npc, zyn::Instance& target, float lateralDistance, float minDistance,
                          float maxDistance, bool shortSteps, zyn::Vector3* out);
