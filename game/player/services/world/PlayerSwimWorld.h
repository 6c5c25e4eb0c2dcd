#pragma once
// What the swimming activities ask of the world above the player: the water volume she is
// in with its flags, current, surface and waves, the reference height she swims at, a bone's
// world matrix, her immersion depths, rays against the world, the air meter's global value, the surfacing sound
// and the reaction a drowning step plays. The least world has no water, no bones and no hits,
// is silent and keeps no global values.
//
//   zyn::PlayerSwimWorld& water = zyn::GetPlayerSwimWorld();
//   if (zyn::Instance* volume = water.WaterVolumeOf(*owner)) v = v + water.CurrentAt(*volume, p);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The water surface at a point: the water component's base height, the wave height there
/// and the rate the wave rises there (per frame).
struct WaterSurfaceSample {
  float baseHeight = 0.0f;
  float waveHeight = 0.0f;
  float waveRise = 0.0f;
};

/// How deep she stands in water, as her water update measured it: two immersion depths and
/// the water state's flag word.
struct PlayerImmersion {
  /// The flag that holds her at the dry level whatever the depths.
  static constexpr uint32_t kForcedDry = 0x400;
  float depthA = 0.0f;
  float depthB = 0.0f;
  uint32_t flags = 0;
};

class PlayerSwimWorld {
 public:
  /// The bit of a water volume's flags that marks fast water.
  static constexpr uint32_t kFastWaterFlag = 1u << 3;
  /// The global value slot of the air meter (percent).
  static constexpr uint32_t kAirMeterSlot = 35;

  virtual ~PlayerSwimWorld() = default;
  /// The water volume she is in; null in none.
  virtual Instance* WaterVolumeOf(Instance& player) = 0;
  /// The volume's flag word.
  virtual uint32_t WaterFlags(Instance& volume) = 0;
  /// The velocity of the volume's current at a point (zero without one).
  virtual Vector3 CurrentAt(Instance& volume, const Vector3& point) = 0;
  /// The surface of the volume's water component at a point; false without a water component.
  virtual bool SurfaceAt(Instance& volume, const Vector3& point, WaterSurfaceSample* out) = 0;
  /// The height she keeps in the water (the surface she swims at, before waves).
  virtual float ReferenceHeight(Instance& player) = 0;
  /// Her immersion depths and water flags (all zero out of water).
  virtual PlayerImmersion Immersion(Instance& player) = 0;
  /// The world matrix of bone `bone` of her skeleton; false without it.
  virtual bool BoneMatrix(Instance& player, int32_t bone, Matrix* out) = 0;
  /// A ray from `from` to `to` (collision mask, ignoring her); true on a hit, whose point is written.
  virtual bool CastRay(Instance& player, const Vector3& from, const Vector3& to, uint32_t mask, Vector3* hit) = 0;
  /// Stores a global value and runs the slot's notification.
  virtual void SetGlobalValue(uint32_t slot, float value) = 0;
  /// Plays a sound by id through her sound component, creating it when missing.
  virtual void PlaySound(Instance& player, uint32_t soundId) = 0;
  /// Her two button words and her vertical swim input; false (outs untouched) without input.
  virtual bool SwimInput(Instance& player, uint32_t buttons[2], float* vertical) = 0;
  /// Sets the playback mode byte of her animation layer `layer`.
  virtual void SetLayerPlaybackMode(Instance& player, uint32_t layer, uint8_t mode) = 0;
};

class LeastPlayerSwimWorld final : public PlayerSwimWorld {
 public:
  Instance* WaterVolumeOf(Instance&) override { return nullptr; }
  uint32_t WaterFlags(Instance&) override { return 0; }
  Vector3 CurrentAt(Instance&, const Vector3&) override { return {}; }
  bool SurfaceAt(Instance&, const Vector3&, WaterSurfaceSample*) override { return false; }
  float ReferenceHeight(Instance&) override { return 0.0f; }
  PlayerImmersion Immersion(Instance&) override { return {}; }
  bool BoneMatrix(Instance&, int32_t, Matrix*) override { return false; }
  bool CastRay(Instance&, const Vector3&, const Vector3&, uint32_t, Vector3*) override { return false; }
  void SetGlobalValue(uint32_t, float) override {}
  void PlaySound(Instance&, uint32_t) override {}
  bool SwimInput(Instance&, uint32_t[2], float*) override { return false; }
  void SetLayerPlaybackMode(Instance&, uint32_t, uint8_t) override {}
};

ServiceSlot<PlayerSwimWorld>& PlayerSwimWorldSlot();
/// The swim world in force; never null.
inline PlayerSwimWorld& GetPlayerSwimWorld() { return PlayerSwimWorldSlot().Get(); }

}  // namespace zyn
