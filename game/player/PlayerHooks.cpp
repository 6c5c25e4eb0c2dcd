/*
 * Connects the world layer to the player code at initialisation and answers its two instance
 * lookups, one by index from the player list and one by name that finds nothing.
 */
#include "game/player/PlayerHooks.h"

#include "engine/world/WorldLayer.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/handlers/locomotion/VehicleRiding.h"
#include "game/player/melee/MeleeItemDeactivation.h"

namespace zyn {

void InstallPlayerHooks(WorldLayer& world) {
  world.SetInstanceLookups(&FindHudInstanceByName, &FindPlayerInstance);
  MarkupGeometry::InstallMarkupSlopeTests();
  InstallMeleeItemDeactivation();
  VehicleRide::InstallRiderHooks();
}

Instance* FindPlayerInstance(int32_t index) {
  PlayerList& players = GetPlayerList();
  // The sign is tested first, because a negative index cast to unsigned would turn into a huge
  // number.
  if (index < 0 || static_cast<uint32_t>(index) >= players.Count()) return nullptr;
  return players.At(static_cast<uint32_t>(index)).instance;
}

Instance* FindHudInstanceByName(const char*) { return nullptr; }

}  // namespace zyn
