/*
 * Boarding starts from the start's intro record: its flags tell whether it has a path, and its
 * unique id finds the instance that may already ride it. The restore pass runs the same boarding
 * over the player list, then puts back the position that boarding changed, so that only the place
 * along the path is new.
 */
#include "game/player/respawn/StartPathRide.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceSplineParts.h"
#include "engine/instance/components/uberjoints/UberTrackParts.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/respawn/PlayerSpawner.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/services/PlayerSpawnService.h"

namespace zyn {

bool RideStartPath(Instance& rider, const IntroRecord& start) {
  if ((start.birthFlags & kIntroFollowsSpline) == 0) return false;
  InstanceSplineParts& paths = InstanceSplinePartsSlot().Get();
  Instance* placed = FindInstanceByIntroID(start.uniqueId);
  // Done before the rider boards, since the path has one play position; when the rider is herself
  // the placed instance there is nothing to take away.
  if (placed != nullptr && placed != &rider) paths.Destroy(*placed);
  paths.CreateAtBirth(rider, start);
  return true;
}

uint32_t RideStartPathsAgain() {
  PlayerSpawnService& shell = GetPlayerSpawnService();
  if (!shell.RidesStartPaths()) return 0;
  const StreamUnit* unit = FindStreamUnitByName(shell.StartUnitName());
  PlayerList& players = GetPlayerList();
  uint32_t riders = 0;
  for (uint32_t i = 0; i < players.Count(); ++i) {
    Player& player = players.At(i);
    Instance* instance = player.instance;
    if (player.controlKind != Player::kControlLocal || instance == nullptr || instance->spline != nullptr) continue;
    const PlayerInfo* record = GetPlayerInfoList().FindByPlayer(&player);
    const IntroRecord* start = ChoosePlayerStart(unit, record != nullptr ? record->startIndex : 0, 0);
    // Copied before boarding, which moves the instance.
    const Vector3 at = instance->position;
    if (start == nullptr || !RideStartPath(*instance, *start)) continue;
    // Boarding places her at the path's start: she goes on from where she was saved instead.
    UberTrackPartsSlot().Get().MoveToProjection(*instance, at);
    // Both positions are set, so the difference between them is zero and the return does not look
    // like movement.
    instance->position = at;
    instance->previousPosition = at;
    ++riders;
  }
  return riders;
}

}  // namespace zyn
