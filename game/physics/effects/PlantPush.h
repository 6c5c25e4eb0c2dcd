#pragma once
// The class table's plant push: a bendable plant (class 7) never collides, but every mover
// overlapping its touch sphere pushes its bones each step. The filter pushes and answers
// false, so the pair never reaches the contact tests.
//
//   zyn::InstallPlantPush(*client.World());   // after the client's Initialise
//
// A character's own body motion comes from the character code (CharacterContactQueries).

#include <cstdint>

namespace zyn {

class PhysicsShape;
class PhysicsWorld;

/// Fills (7,1), (7,2), (7,5), (7,6) and (9,7).
void InstallPlantPush(PhysicsWorld& world);

/// The filter, for its tests: pushes the plant of shape A (class 7) by shape B (another
/// class) and answers false; anything else is left alone (false).
bool PlantPushFilter(int32_t context, PhysicsShape* plantShape, PhysicsShape* moverShape);

}  // namespace zyn
