#pragma once
// The class table's pair filters of characters: the player's (5) against the static world,
// objects, instances' own collision and another player, characters' proxies (4) and NPCs (6)
// against each other, NPCs against shapes, the player and the static world. They read the
// shapes' owner records and ask the character code through CharacterContactQueries.
//
//   zyn::InstallCharacterFilters(*client.World());   // after the client's Initialise
// Two parts of one character (ragdoll bones, class 4) never meet.

#include <cstdint>

namespace zyn {

class PhysicsShape;
class PhysicsWorld;

/// Fills the filters this file knows; other entries are left as they are.
void InstallCharacterFilters(PhysicsWorld& world);

/// The filters, for their tests: true = test the pair.
bool PlayerStaticFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);
bool PlayerObjectFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);
bool PlayerShapeFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);
bool PlayerPlayerFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);
bool CharacterPairFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);
bool NpcShapeFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);
bool NpcPlayerFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);
bool NpcStaticFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);
bool SameCharacterFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);

}  // namespace zyn
