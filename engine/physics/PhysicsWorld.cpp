#include "engine/physics/PhysicsWorld.h"

namespace zyn {

namespace {
PhysicsWorld g_leastWorld;
PhysicsWorld* g_world = &g_leastWorld;
}  // namespace

PhysicsWorld& GetPhysicsWorld() { return *g_world; }
void SetPhysicsWorld(PhysicsWorld* world) { g_world = world != nullptr ? world : &g_leastWorld; }

}  // namespace zyn
