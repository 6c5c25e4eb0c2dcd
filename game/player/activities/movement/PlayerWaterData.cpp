/*
 * Looks up the water volume a player is in, samples its surface at her position and writes three
 * fields of her locomotion record, which the wading update reads.
 */
#include "game/player/activities/movement/PlayerWaterData.h"

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/movement/PlayerLocomotion.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/world/PlayerSwimWorld.h"

namespace zyn {

void RefreshWaterData(Player& player, PlayerSwimWorld& water) {
  PlayerLocomotion& locomotion = player.locomotion;
  Instance* volume = player.instance != nullptr ? water.WaterVolumeOf(*player.instance) : nullptr;
  WaterSurfaceSample surface;
  // Without an instance the volume stays null, so the short circuit keeps her position from being
  // read.
  if (volume == nullptr || !water.SurfaceAt(*volume, player.instance->position, &surface)) {
    locomotion.inWater = false;
    locomotion.waterDepth = 0.0f;
    locomotion.waterSurface = PlayerLocomotion::kNoWaterSurface;
    return;
  }
  locomotion.inWater = true;
  locomotion.waterSurface = surface.baseHeight;
  // Measured from her position upward: a surface at 120 with her at 95 gives 25.
  locomotion.waterDepth = surface.baseHeight - player.instance->position.z;
}

void RefreshPlayerWaterData() {
  PlayerSwimWorld& water = GetPlayerSwimWorld();
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) RefreshWaterData(players.At(i), water);
}

}  // namespace zyn
