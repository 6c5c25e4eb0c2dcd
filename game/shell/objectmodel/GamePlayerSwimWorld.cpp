#include "game/shell/objectmodel/GamePlayerSwimWorld.h"

#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/core/variables/GameValues.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/player/services/world/PlayerSwimWorld.h"
#include "game/sound/ObjectSounds.h"

namespace zyn {

namespace {

// True when the volume's box holds the point and the point lies below the surface.
bool Holds(const WaterVolume& volume, const Vector3& p) {
  const Vector3& c = volume.boxCentre;
  const Vector3& half = volume.boxHalfExtents;
  if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f)) return false;
  return std::fabs(p.x - c.x) <= half.x && std::fabs(p.y - c.y) <= half.y && p.z >= c.z - half.z &&
         p.z <= volume.level;
}

const WaterVolume* VolumeHolding(const Vector3& point) {
  WaterVolumeStore& volumes = WaterVolumeArray();
  for (uint16_t slot = volumes.FirstUsedSlot(); slot != kNoLink; slot = volumes.NextUsedSlot(slot)) {
    const WaterVolume* volume = volumes.FindUnchecked(slot);
    if (volume->owner != nullptr && Holds(*volume, point)) return volume;
  }
  return nullptr;
}

class WaterVolumeSwimWorld final : public PlayerSwimWorld {
 public:
  Instance* WaterVolumeOf(Instance& player) override {
    const WaterVolume* volume = VolumeHolding(player.position);
    return volume != nullptr ? volume->owner : nullptr;
  }
  uint32_t WaterFlags(Instance& volume) override {
    const WaterVolume* v = FindWaterVolume(&volume);
    return v != nullptr ? v->data.flags66 : 0;
  }
  Vector3 CurrentAt(Instance& volume, const Vector3& point) override {
    const WaterVolume* v = FindWaterVolume(&volume);
    return v != nullptr ? v->ComputeForce(point, WaterVolumeUnitOrigin(*v)) : Vector3{};
  }
  bool SurfaceAt(Instance& volume, const Vector3&, WaterSurfaceSample* out) override {
    const WaterVolume* v = FindWaterVolume(&volume);
    if (v == nullptr) return false;
    *out = {v->level, 0.0f, 0.0f};
    return true;
  }
  // The surface of the volume she is in; out of the water, her own height.
  float ReferenceHeight(Instance& player) override {
    const WaterVolume* volume = VolumeHolding(player.position);
    return volume != nullptr ? volume->level : player.position.z;
  }
  // How deep her position lies below the surface of the volume she is in; both depths read
  // that one measure until her water update tells her body's depths apart. Out of the water: dry.
  PlayerImmersion Immersion(Instance& player) override {
    const WaterVolume* volume = VolumeHolding(player.position);
    if (volume == nullptr) return {};
    const float depth = volume->level - player.position.z;
    return {depth, depth, 0};
  }
  bool BoneMatrix(Instance& player, int32_t bone, Matrix* out) override {
    const TransformComponent* transform = TransformComponent::Of(&player);
    if (bone < 0 || transform == nullptr || transform->current == nullptr ||
        static_cast<uint32_t>(bone) >= transform->matrixCount)
      return false;
    *out = transform->current[bone];
    return true;
  }
  bool CastRay(Instance& player, const Vector3& from, const Vector3& to, uint32_t mask, Vector3* hit) override {
    SimpleRayHit result = {};
    if (!RayCastGameWorld(mask, from, to, &result, &player)) return false;
    *hit = result.hit.point;
    return true;
  }
  void SetGlobalValue(uint32_t slot, float value) override { SetGameValue(slot, value, true); }
  // The sound follows her, bound to her sound component (made when missing).
  void PlaySound(Instance& player, uint32_t soundId) override {
    InstanceSoundStart start;
    start.soundId = soundId;
    start.follow = true;
    StartInstanceSound(player, start);
  }
  bool SwimInput(Instance&, uint32_t[2], float*) override { return false; }
  void SetLayerPlaybackMode(Instance&, uint32_t, uint8_t) override {}
};

}  // namespace

PlayerSwimWorld& GamePlayerSwimWorld() {
  static WaterVolumeSwimWorld world;
  return world;
}

}  // namespace zyn
