#include "game/shell/objectmodel/GamePlayerSwimWorld.h"

#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/player/services/PlayerSwimWorld.h"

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
    return v != nullptr ? GetCurrentForce(*v, point) : Vector3{};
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
  // Her water update does not measure immersion depths yet: she reads as dry.
  PlayerImmersion Immersion(Instance&) override { return {}; }
  bool BoneMatrix(Instance&, int32_t, Matrix*) override { return false; }
  bool CastRay(Instance& player, const Vector3& from, const Vector3& to, uint32_t mask, Vector3* hit) override {
    SimpleRayHit result = {};
    if (!RayCastGameWorld(mask, from, to, &result, &player)) return false;
    *hit = result.hit.point;
    return true;
  }
  void SetGlobalValue(uint32_t, float) override {}
  void PlaySound(Instance&, uint32_t) override {}
  bool SwimInput(Instance&, uint32_t[2], float*) override { return false; }
  void SetLayerPlaybackMode(Instance&, uint32_t, uint8_t) override {}
};

}  // namespace

PlayerSwimWorld& GamePlayerSwimWorld() {
  static WaterVolumeSwimWorld world;
  return world;
}

}  // namespace zyn
