#include "engine/physics/PhysicsWorld.h"

#include "engine/core/statics/Replaceable.h"

namespace zyn {

namespace {
Replaceable<PhysicsWorld> g_world;
}  // namespace

PhysicsWorld& GetPhysicsWorld() { return g_world.Get(); }
void SetPhysicsWorld(PhysicsWorld* world) { g_world.Set(world); }

}  // namespace zyn
