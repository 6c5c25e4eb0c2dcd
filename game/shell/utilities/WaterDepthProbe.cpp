/*
 * Works out how deep an instance stands in its player's water volume and has the contacts service
 * classify it. SurfaceHeight gives the surface or a sentinel height, ProbeWaterDepth turns that
 * into a depth, with a ray down from the surface where needed, and the filled record goes to
 * ClassifyWater last.
 */
#include "game/shell/utilities/WaterDepthProbe.h"

#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/utilities/GroundContacts.h"
#include "game/shell/utilities/ProbeRayMasks.h"

namespace zyn {

namespace {

float SurfaceHeight(Instance& instance, GroundContacts& contacts) {
  Player* player = GetPlayerList().FindPlayerOf(instance);
  if (player == nullptr) return kNoWaterSurface;
  Instance* volume = contacts.PlayerWaterVolume(*player);
  if (volume != nullptr && volume->objectData != nullptr && volume->objectData->objectId == kWaterVolumeObjectId) {
    return contacts.WaterSurfaceHeight(*volume);
  }
  contacts.ForgetWaterVolume(*player);
  return kNoWaterSurface;
}

}  // namespace

uint32_t ProbeWaterDepth(Instance& instance, WaterDepthRecord& record, uint32_t mode) {
  GroundContacts& contacts = GroundContactsSlot().Get();
  const float height = SurfaceHeight(instance, contacts);
  const float unprobed = height - instance.position.z;
  float depth = unprobed;
  bool probed = false;
  // The sentinel heights are sorted out first, since subtracting a position from them gives no
  // real depth.
  if (height == kNoWaterSurface) {
    depth = 0.0f;
  } else if (height == kEverywhereWater) {
    depth = kEverywhereWater;
  } else if (record.forceTest != 0 || depth < 0.0f) {
    probed = true;
    contacts.ClearContact(instance);
    const float reach = 2.0f * record.halfHeight;
    RayQuery query = {};
    query.start = {instance.position.x, instance.position.y, height, 0.0f};
    query.end = {instance.position.x, instance.position.y, height - reach, 0.0f};
    GetCollisionWorld().RayCastQuery(WaterProbeMask(contacts.WorldModeFlag()), &query, &instance);
    if (query.kind != RayQuery::kNothing) {
      // After a hit the end is read as the contact point: surface 100 and bottom 70 give a depth
      // of 30.
      depth = height - query.end.z;
    } else {
      // No bottom within reach: an unprobed depth of -10 with a half height of 40 gives 70.
      depth += reach;
    }
  }
  if (!probed) {
    record.depth = depth;
    record.probedDepth = depth;
  } else if ((mode & kWaterProbeKeepBoth) != 0) {
    record.depth = unprobed;
    record.probedDepth = depth;
  }
  record.surfaceHeight = height;
  record.result = contacts.ClassifyWater(instance, record);
  return record.result;
}

}  // namespace zyn
