/*
 * Answers the player's locomotion queries about ground height, water and ray hits, and publishes
 * her speed to the sound layer. Queries return false when there is nothing to report and write
 * their output just before returning true, so callers must test the result before reading it.
 * Water lookups share the swim world's volume search, which keeps wading and swimming in agreement
 * about the volume she is in.
 */
#include "game/shell/objectmodel/GamePlayerLocomotionWorld.h"

#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "engine/sound/SoundOwner.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"
#include "game/player/services/world/PlayerSwimWorld.h"
#include "game/shell/objectmodel/GamePlayerSwimWorld.h"
#include "game/shell/probes/InstanceProbes.h"
#include "game/shell/probes/ObjectFamilyInstances.h"
#include "game/shell/utilities/GroundContacts.h"

namespace zyn {

namespace {

// The global sound variable that carries her movement speed.
constexpr uint32_t kSpeedSoundVariable = 13;

class GameLocomotionWorld final : public PlayerLocomotionWorld {
 public:
  bool GroundElementHeight(Instance& player, int32_t index, float* height) override {
    ObjectFamilyInstances* record = FindInstanceProbes(player);
    // The sign test must precede the cast and the array access below: index -1 would otherwise
    // read before the definitions. With three definitions, 0 to 2 pass.
    if (record == nullptr || index < 0 || static_cast<uint32_t>(index) >= record->definitionCount) return false;
    if (record->definitions[index].enabled == 0) return false;
    // The refresh comes after the enabled test, so a disabled element costs no probe work here.
    const ProbeState* state = record->RefreshElement(static_cast<uint32_t>(index), false);
    if (state == nullptr) return false;
    *height = state->point.z;
    return true;
  }
  bool WaterWaveOffset(Instance& player, float* wave) override {
    if (GamePlayerSwimWorld().WaterVolumeOf(player) == nullptr) return false;
    *wave = 0.0f;
    return true;
  }
  // The instance is ignored: there is one global variable, and the last write wins whoever made
  // it.
  void SetSpeedSoundVariable(Instance&, float value) override { GetSoundVariable(kSpeedSoundVariable) = value; }
  bool CastRay(Instance& player, const Vector3& from, const Vector3& to, uint32_t mask, Vector3* hit) override {
    SimpleRayHit result = {};
    if (!RayCastGameWorld(mask, from, to, &result, &player)) return false;
    *hit = result.hit.point;
    return true;
  }
  bool CastRayHit(Instance& player, const Vector3& from, const Vector3& to, uint32_t mask,
                  PlayerRayHit* hit) override {
    SimpleRayHit result = {};
    if (!RayCastGameWorld(mask, from, to, &result, &player)) return false;
    GroundHit described;
    // The raw result gives the point and kind; the owner and record type come from this
    // description, so it must run before the hit is assembled.
    GroundContactsSlot().Get().DescribeHit(result, described);
    *hit = {result.hit.point, result.hit.kind, described.owner, described.recordType};
    return true;
  }
};

}  // namespace

PlayerLocomotionWorld& GamePlayerLocomotionWorld() {
  static GameLocomotionWorld world;
  return world;
}

}  // namespace zyn
