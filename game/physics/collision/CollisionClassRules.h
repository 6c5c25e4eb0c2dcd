#pragma once
// The game's rules of which collision classes may touch, installed in the world's class table
// once the client is initialised: never-touching pairs, the static-surface, object and class-4
// filters, and the classes whose contacts are always discarded.
//
//   zyn::InstallCollisionClassRules(*client.World());
//
// Classes: 0 static world, 1 instances' own collision, 2 loose objects, 4 proxies of data,
// 5 player, 6 NPCs, 7 bendable plants, 8 never solid, 9 thrown and shot objects.

#include <cstdint>

namespace zyn {

class PhysicsShape;
class PhysicsWorld;

/// Fills the filters and handlers this file knows; other entries are left as they are.
void InstallCollisionClassRules(PhysicsWorld& world);

/// The filters, for their tests: true = test the pair.
bool StaticSurfaceFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);
bool ObjectObjectFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);
bool ObjectPairFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);
bool ProxyClassFilter(int32_t context, PhysicsShape* shapeA, PhysicsShape* shapeB);

}  // namespace zyn
