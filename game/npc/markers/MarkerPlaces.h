#pragma once
// Where markers stand in the world, as NPC code places itself at them: a point snapped onto
// the navigation, the hazard probe around a point, the distance from a player's camera, the
// world orientation of a use record's spot, and the frame of a usable object (its own, or
// that of the instance segment it is attached to), where an instance's marker stands, and the
// nearest player's distance.
//
//   zyn::Vector3 snapped;
//   if (zyn::SnapToNavMesh(&snapped, spotPosition, record.layer, 0) >= 0.0f) ...

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/units/UnitAiData.h"

namespace zyn {

class Instance;
class Player;
struct MarkerReference;

/// The point moved onto the navigation of layer `layerA | layerB` into `out`: the nearest point
/// of its area, pulled 250 towards the area's centre when it lies more than 75 from the input
/// and the centre more than 250 from it. The squared distance moved; -1 (out = point) without
/// an area there or for a layer of 32 or more.
float SnapToNavMesh(Vector3* out, const Vector3& point, int32_t layerA, int32_t layerB);

/// The segments the hazard probe tests from `start`: with a target, the line to it lengthened
/// by 75 at both ends and raised by 10 (one segment); without, the two horizontal diagonals of
/// a 150 square 5 above the start (two). The count written.
uint32_t HazardProbeSegments(const Vector3& start, const Vector3* target, Vector3 (*out)[2]);
/// Whether a hazard shape lies across the probe from the instance's position (its own
/// collision left out), else from `origin`; false without either.
bool ProbeHazard(Instance* instance, const Vector3* origin, const Vector3* target);

/// Squared distance from the point to the player's camera, or to the player when she has none.
float DistanceSquaredFromPlayerCamera(Player& player, const Vector3& point);

/// The spot's angles turned by its record's (zero without an owning record).
Euler UseSpotWorldOrientation(const UseSpot* spot);

/// The object's frame: that of the segment of the instance it is attached to (placement bit
/// 2), else, or when that instance or segment is not there, its own.
Matrix UsableObjectFrame(const UsableObject& object);

/// The position of the instance's marker (a bone by signed or unsigned index, or a segment by
/// key; the whole matrix is ResolvePointSpecMatrix's) into `out`; false, out untouched, when
/// it does not resolve.
bool MarkerPosition(Instance* instance, const MarkerReference& marker, Vector3* out);

/// The smallest squared distance from a player's character to the point; -1 without players.
float NearestPlayerDistance(const Vector3& point);

}  // namespace zyn
