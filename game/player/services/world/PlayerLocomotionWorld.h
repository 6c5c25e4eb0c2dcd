#pragma once
// What the player's locomotion activities ask of the world around her that lives above the
// player: the ground-contact probe element of her object-family record, the water volume she
// wades in, sound variable 13, a ray along a wall (and one that also says what it hit) and the
// downward probes that lift her clear.
// The least world has no element, no water and no hits, and keeps sound variable 13 without
// playing it.
//
//   float ground = 0.0f;
//   if (zyn::GetPlayerLocomotionWorld().GroundElementHeight(*owner, index, &ground)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// What a ray hit: the point, the hit kind (RayHitKind: 1 static, 2 an instance's body), and
/// for a body its owner and the type byte of the collision record hit.
struct PlayerRayHit {
  Vector3 point = {};
  int32_t kind = 0;
  Instance* instance = nullptr;
  int32_t recordType = 0;
};

class PlayerLocomotionWorld {
 public:
  virtual ~PlayerLocomotionWorld() = default;
  /// The point height of element `index` of her object-family record, refreshed; false when
  /// the element is missing or not active.
  virtual bool GroundElementHeight(Instance& player, int32_t index, float* height) = 0;
  /// The wave offset of the water volume she is in at her position; false when she is in none.
  virtual bool WaterWaveOffset(Instance& player, float* wave) = 0;
  /// Sets sound variable 13 (her movement speed) of her sound.
  virtual void SetSpeedSoundVariable(Instance& player, float value) = 0;
  /// A ray from `from` to `to` against the world (collision mask, ignoring her); true on a hit,
  /// whose point is written.
  virtual bool CastRay(Instance& player, const Vector3& from, const Vector3& to, uint32_t mask, Vector3* hit) = 0;
  /// As CastRay, telling what was hit.
  virtual bool CastRayHit(Instance& player, const Vector3& from, const Vector3& to, uint32_t mask,
                          PlayerRayHit* hit) = 0;
};

class LeastPlayerLocomotionWorld final : public PlayerLocomotionWorld {
 public:
  bool GroundElementHeight(Instance&, int32_t, float*) override { return false; }
  bool WaterWaveOffset(Instance&, float*) override { return false; }
  /// Keeps the value until the sound layer takes it.
  void SetSpeedSoundVariable(Instance&, float value) override { speedSoundVariable = value; }
  bool CastRay(Instance&, const Vector3&, const Vector3&, uint32_t, Vector3*) override { return false; }
  bool CastRayHit(Instance&, const Vector3&, const Vector3&, uint32_t, PlayerRayHit*) override { return false; }

  float speedSoundVariable = 0.0f;  ///< the last value of sound variable 13
};

ServiceSlot<PlayerLocomotionWorld>& PlayerLocomotionWorldSlot();
inline PlayerLocomotionWorld& GetPlayerLocomotionWorld() { return PlayerLocomotionWorldSlot().Get(); }

}  // namespace zyn
