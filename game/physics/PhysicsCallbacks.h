#pragma once
// The game's physics contact and collision-query callbacks (four query callbacks and the
// bullet-strike hook), installed by the object-model set-up, and the families' fragment
// handler. Physics-driven components are not built yet: the least installation only
// records that it happened.
//
//   zyn::InstallGamePhysicsCallbacks();

namespace zyn {

class Instance;

/// The object families' fragment-command handler (command 1041); applies nothing yet.
void ObjectFamilyFragment(Instance& instance, const void* fragment);
/// Installs the callbacks.
void InstallGamePhysicsCallbacks();
/// True once installed.
bool AreGamePhysicsCallbacksInstalled();

}  // namespace zyn
