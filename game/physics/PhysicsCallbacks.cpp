#include "game/physics/PhysicsCallbacks.h"

namespace zyn {

namespace {
bool g_installed = false;
}

void ObjectFamilyFragment(Instance&, const void*) {}

void InstallGamePhysicsCallbacks() { g_installed = true; }
bool AreGamePhysicsCallbacksInstalled() { return g_installed; }

}  // namespace zyn
