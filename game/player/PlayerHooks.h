#pragma once
// What the player layer hands the world at game initialisation: the HUD's lookup of an
// instance by name, the lookup of a player's instance, the markup slope tests, the melee
// listener of the inventory's slot deactivation, and the vehicle family's rider hooks.
//
//   zyn::InstallPlayerHooks(zyn::GetWorldLayer());

#include <cstdint>

namespace zyn {

class Instance;
class WorldLayer;

/// Installs both lookups in the world, the markup slope tests (MarkupGeometry.h), the melee
/// listener of the inventory (MeleeItemDeactivation.h) and the vehicle family's rider hooks
/// (VehicleRiding.h).
void InstallPlayerHooks(WorldLayer& world);
/// The instance of player `index` of the player layer, or null.
Instance* FindPlayerInstance(int32_t index);
/// The HUD's instance by name; the least HUD follows no instance and answers null.
Instance* FindHudInstanceByName(const char* name);

}  // namespace zyn
