/*
 * Computes the player's float variables for the graph: camera, movement, head room, water,
 * pushable and inventory. Each getter takes the variable context as a void pointer, resolves the
 * player from it and, where it serves several names, picks the value by the context's symbol.
 * Missing players, failed reads and unknown names end in a fixed fallback rather than an error.
 * The camera getter also packs some values into the player's network record, so evaluating those
 * variables has a side effect.
 */
#include "game/player/handlers/graph/PlayerGraphValueGetters.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/graph/PlayerGraphNames.h"
#include "game/player/handlers/graph/PlayerGraphVariableGetters.h"
#include "game/player/handlers/PlayerHelpers.h"
#include "game/player/services/camera/PlayerGraphCamera.h"
#include "game/player/services/reads/PlayerGraphSync.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"
#include "game/player/statecontrol/PlayerAnimationVariables.h"

namespace zyn {

namespace value_getters {

constexpr float kGraphDegreesPerRadian = 57.295776f;
constexpr float kDegreesPerHalfTurn = 180.0f;
/// The ceiling height without a hit.
constexpr float kNoCeiling = 1e12f;
/// The pushable distance without a hit or a probe.
constexpr float kNoPushable = -1.0f;
/// `PlayerTuning`: the ceiling probe element (16-bit) and the pushable probe element (32-bit).
constexpr uint32_t kTuningCeilingElement = 1808;
constexpr uint32_t kTuningPushableElement = 4528;
/// The weapon queries: the ammunition loaded, the magazine size, the ammunition carried.
constexpr uint32_t kQueryAmmoCarried = 88;
constexpr uint32_t kQueryAmmoLoaded = 89;
constexpr uint32_t kQueryMagazine = 90;

const PlayerVariableContext* ContextOf(void* data) { return static_cast<const PlayerVariableContext*>(data); }

// A non-null player also proves the context non-null, so the getters read its symbol after testing
// the player alone.
Player* PlayerOfContext(void* data) {
  const PlayerVariableContext* context = ContextOf(data);
  return context != nullptr ? Player::Of(context->instance) : nullptr;
}

/// A query's answer as the signed count it carries.
float QueryCount(Instance* weapon, uint32_t query, bool withData) {
  const uintptr_t answer = withData ? Instance::QueryWithData(weapon, query, nullptr) : Instance::Query(weapon, query);
  // The low 32 bits are read as signed before the conversion, so 0xFFFFFFFF gives -1, not
  // 4294967295.
  return static_cast<float>(static_cast<int32_t>(answer));
}

float EulerX(const Quaternion& q) {
  Euler e;
  e.FromQuaternion(q);
  return e.x;
}

float EulerZ(const Quaternion& q) {
  Euler e;
  e.FromQuaternion(q);
  return e.z;
}

/// The yaw turned from the previous state to this one, taken the short way across +-pi.
float InputYawRadians(const PlayerGraphCameraStates& states) {
  const float before = EulerZ(states.previousRotation);
  float now = EulerZ(states.rotation);
  // From 3.0 to -3.0 the second yaw becomes about 3.28, so the turn is 0.28 and not -6.0.
  if (before > kHalfPi && now < -kHalfPi) now += kTwoPi;
  if (before < -kHalfPi && now > kHalfPi) now -= kTwoPi;
  return now - before;
}

}  // namespace value_getters

namespace PlayerVars {

float GetCameraValue(void* data) {
  static GraphNames names({"player_camera_worldpitch", "player_camera_yawoffset", "player_camera_inputpitchrotation",
                           "player_camera_inputyawrotation", "player_aim_pitch"});
  Player* player = value_getters::PlayerOfContext(data);
  if (player == nullptr) return 0.0f;
  Instance& owner = *player->instance;
  PlayerGraphCameraStates states;
  // A failed read ends here, before the network record is touched; this covers the aim pitch too,
  // though that value does not come from the camera.
  if (!GetPlayerGraphCamera().Read(owner, player->viewIndex, &states)) return 0.0f;
  bool follower = false;
  PlayerNetGraphRecord* net = GetPlayerGraphSync().NetRecord(owner, &follower);
  switch (names.IndexOf(value_getters::ContextOf(data)->symbol)) {
    case 0: {
      const float pitch = states.isDefault != 0 ? 0.0f : states.viewAxis.z;
      // The record gets a packed copy; the graph keeps the full float.
      if (net != nullptr) net->cameraWorldPitch = PlayerHelpers::PackAngleToByte(pitch);
      return pitch;
    }
    case 1: {
      float offset = 0.0f;
      if (states.isDefault == 0) {
        const Vector3 forward = QuaternionRotate(owner.GetRotationQuaternion(), {0.0f, -1.0f, 0.0f, 0.0f});
        // Expressed in half turns: a quarter turn between the camera and her forward axis (local
        // -y) gives 0.5 or -0.5.
        offset = WrapAnglePi(HeadingOf(states.viewAxis) - HeadingOf(forward)) / kPi;
      }
      if (net != nullptr) PlayerHelpers::PackFloatToByte127(net->cameraYawOffset, offset);
      return offset;
    }
    case 2: return (value_getters::EulerX(states.rotation) - value_getters::EulerX(states.previousRotation)) * value_getters::kGraphDegreesPerRadian;
    case 3: return value_getters::InputYawRadians(states) * value_getters::kGraphDegreesPerRadian;
    case 4: {
      const float pitch = player->graphInputs.aimPitch;
      if (net != nullptr) net->aimPitch = PlayerHelpers::PackAngleToByte(pitch);
      return pitch;
    }
    default: return 0.0f;
  }
}

float GetMoveScalar(void* data) {
  const Player* player = value_getters::PlayerOfContext(data);
  int32_t group = -1, part = 0;
  if (player == nullptr || !FindMoveName(value_getters::ContextOf(data)->symbol, &group, &part)) return 0.0f;
  const Vector3 v = ToOwnerFrame(*player->instance, MoveGroupWorldVector(*player, group));
  switch (part) {
    // In her own frame forward is -y and right is -x, so (0, -3, 0) reads 3 forward.
    case kMoveForward: return -v.y;
    case kMoveRight: return -v.x;
    case kMoveUp: return v.z;
    case kMoveAngle: {
      // The angle sets sideways motion against combined forward and vertical motion, so a straight
      // climb reads 0. For v = (-1, -1, 0), u is about (-0.71, -0.71, 0) and s is 0.71, which
      // gives -45: motion to her right is negative. A zero vector is left as it is and gives 0.
      Vector3 u = v;
      if (u.IsNormalizable()) u.Normalize();
      const float forward = -u.y;
      const float up = u.z;
      float s = std::sqrt(forward * forward + up * up);
      // The larger of the two decides the sign (forward when they are equal).
      if ((std::fabs(forward) >= std::fabs(up) ? forward : up) < 0.0f) s = -s;
      return WrapAnglePi(std::atan2(u.x, s)) * value_getters::kDegreesPerHalfTurn / kPi;
    }
    case kMoveSpeed: return v.Length();
    default: return 0.0f;
  }
}

float GetCeilingHeight(void* data) {
  const Player* player = value_getters::PlayerOfContext(data);
  if (player == nullptr) return value_getters::kNoCeiling;
  PlayerProbeResult probe;
  const int32_t element = activity::TuningI16(*player, value_getters::kTuningCeilingElement);
  // No ceiling and no answer from the probe read alike, as a very large height.
  if (!GetPlayerGroundProbes().RefreshElement(*player->instance, element, false, &probe) || probe.hit == 0) {
    return value_getters::kNoCeiling;
  }
  return probe.point.z - player->instance->position.z;
}

float GetWaterDepth(void* data) {
  const Player* player = value_getters::PlayerOfContext(data);
  if (player == nullptr) return 0.0f;
  float wave = 0.0f;
  const float depth = player->locomotion.waterDepth;
  // The wave offset is added only when the world reports one; otherwise the stored depth stands
  // alone.
  return GetPlayerLocomotionWorld().WaterWaveOffset(*player->instance, &wave) ? depth + wave : depth;
}

float GetDistanceToPushable(void* data) {
  const Player* player = value_getters::PlayerOfContext(data);
  // A null player becomes element -1, so the one test below covers both it and a negative tuning
  // value before the player is dereferenced.
  const int32_t element = player != nullptr ? activity::TuningInt(*player, value_getters::kTuningPushableElement) : -1;
  PlayerProbeResult probe;
  if (element < 0 || !GetPlayerGroundProbes().RefreshElement(*player->instance, element, false, &probe)) return value_getters::kNoPushable;
  return probe.hit != 0 ? probe.distance : value_getters::kNoPushable;
}

float GetInventoryValue(void* data) {
  // The order matters: indices 0 to 2 are ammunition values, and 3 to 6 map to the marker array by
  // subtracting 3.
  static GraphNames names({"player_inventory_currentweaponammocount", "player_inventory_totalammocount",
                           "player_inventory_CurrentWeaponAmmoAmountUntilReloadDone",
                           "player_inventory_currentitemreadyprimarymarkerindex",
                           "player_inventory_currentitemawayprimarymarkerindex",
                           "inventory_currentitemreadysecondarymarkerindex",
                           "inventory_currentitemawaysecondarymarkerindex"});
  static constexpr int32_t kFirstMarkerName = 3;
  const Player* player = value_getters::PlayerOfContext(data);
  const int32_t index = player != nullptr ? names.IndexOf(value_getters::ContextOf(data)->symbol) : -1;
  if (index < 0 || player->inventory == nullptr) return 0.0f;
  const InventoryComponent& inventory = *player->inventory;
  if (index < kFirstMarkerName) {
    Instance* weapon = inventory.GetEquippedWeapon();
    if (weapon == nullptr) return 0.0f;
    const float loaded = value_getters::QueryCount(weapon, value_getters::kQueryAmmoLoaded, false);
    // This name answers an empty-weapon flag, not a count: 1 with nothing loaded, 0 otherwise.
    if (index == 0) return loaded == 0.0f ? 1.0f : 0.0f;
    const float carried = value_getters::QueryCount(weapon, value_getters::kQueryAmmoCarried, true);
    if (index == 1) return carried;
    // With 20 carried, a magazine of 6 and 2 loaded this gives 6 - 2 = 4; with only 3 carried it
    // gives 3 - 2 = 1.
    return std::min(carried, value_getters::QueryCount(weapon, value_getters::kQueryMagazine, false)) - loaded;
  }
  PlayerGraphSync& sync = GetPlayerGraphSync();
  // A carried portable replaces the selected item for all four marker names, and each of them then
  // reads the same index.
  if (Instance* portable = player->GetCarriedPortable()) {
    int32_t marker = 0;
    return sync.PortableMarkerIndex(*portable, &marker) ? static_cast<float>(marker) : 0.0f;
  }
  Instance* item = inventory.GetSlotInstance(inventory.selectedSlotKey);
  // ItemMarkerIndices has to fill these in name order: primary ready, primary away, secondary
  // ready, secondary away. Index 5 reads markers[2].
  int16_t markers[4] = {};
  if (item == nullptr || !sync.ItemMarkerIndices(*item, markers)) return 0.0f;
  return static_cast<float>(markers[index - kFirstMarkerName]);
}

}  // namespace PlayerVars

}  // namespace zyn
