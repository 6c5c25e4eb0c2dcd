#pragma once
// The ground the seize placement measures: the height of the ground at a point and below a
// character, and the drop of a character onto the ground below it when its seize detaches.
//
//   const float floor = zyn::GroundHeightBelow(defender, attacker);
//   zyn::DropToGroundAfterSeize(character, nullptr, participant->placementSide);

namespace zyn {

class Instance;
struct SeizePlacementSide;
struct Vector3;

/// The ground's height at the point: a static ray from 200 above it down to it; the point's
/// own height without a hit.
float GroundHeightAtPoint(const Vector3& point);
/// The ground's height below the character (left out of the cast with its attached children;
/// `ignore` ignored): a ray with the probe mask from 50 above to 1500 below; the character's
/// height without a hit or without a character (0).
float GroundHeightBelow(Instance* character, Instance* ignore);
/// With the side's drop byte: the side's wait variable := false and the character is put on
/// the ground found below it; the drop never lifts it.
void DropToGroundAfterSeize(Instance* character, Instance* ignore, const SeizePlacementSide* side);

}  // namespace zyn
